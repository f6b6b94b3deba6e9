/*
 * Tests the path-string helpers and the disk routines built on them. The string helpers are
 * checked as pure functions on names that use backslashes, slashes or both. The disk tests run
 * inside a temporary home folder held by the Files fixture, and relative names resolve there.
 * Names with either delimiter and any letter case must reach the one file on disk. Failing disk
 * calls are checked for both their false result and the last error they leave, and file times are
 * also checked in the packed DOS date form.
 */
#include "platform/rtl/FileRoutines.h"
#include "platform/os/LastError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TempHome.h"

#include "tests/platform/rtl/Raises.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

namespace fs = std::filesystem;

TEST(FileNames, Parts)
{
    struct Row {
        const char* name;
        const char* path;
        const char* dir;
        const char* file;
        const char* ext;
    } rows[] = {
        {"C:\\a\\b.txt", "C:\\a\\", "C:\\a", "b.txt", ".txt"},
        {"language\\FormMain.ini", "language\\", "language", "FormMain.ini", ".ini"},
        {"/home/u/label.VNL", "/home/u/", "/home/u", "label.VNL", ".VNL"},
        {"b.txt", "", "", "b.txt", ".txt"},
        {"C:b.txt", "C:", "C:", "b.txt", ".txt"},
        {"C:\\", "C:\\", "C:\\", "", ""},
        {"C:\\a\\", "C:\\a\\", "C:\\a", "", ""},
        {"/a", "/", "/", "a", ""},
        {"a/b/", "a/b/", "a/b", "", ""},
        {"a.b\\c", "a.b\\", "a.b", "c", ""},
        {"x.tar.gz", "", "", "x.tar.gz", ".gz"},
        {"log\\08-12-2026 (14-05)monitor.txt", "log\\", "log", "08-12-2026 (14-05)monitor.txt", ".txt"},
        {"\\\\server\\share\\f", "\\\\server\\share\\", "\\\\server\\share", "f", ""},
        {"ab:c", "", "", "ab:c", ""}, // ":" only counts as the drive in "X:"
        {"", "", "", "", ""},
    };
    // SCOPED_TRACE tags any failure with the name being split, so one bad row is easy to find in
    // the table.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ExtractFilePath(r.name), r.path);
        EXPECT_EQ(ExtractFileDir(r.name), r.dir);
        EXPECT_EQ(ExtractFileName(r.name), r.file);
        EXPECT_EQ(ExtractFileExt(r.name), r.ext);
    }
}

TEST(FileNames, ExtensionsDrivesAndTrailingDelimiters)
{
    // The extension is looked for only after the last delimiter, so the dot in the folder name
    // "a.b" is left alone and the new extension is appended.
    EXPECT_EQ(ChangeFileExt("a.b\\c", ".x"), "a.b\\c.x");
    EXPECT_EQ(ChangeFileExt("Shelf A.VNL", ".bak"), "Shelf A.bak");
    // An empty new extension removes the old one.
    EXPECT_EQ(ChangeFileExt("print.out", ""), "print");
    EXPECT_EQ(ChangeFileExt("dir.d/file", ".ini"), "dir.d/file.ini");

    EXPECT_EQ(ExtractFileDrive("C:\\x"), "C:");
    // For a UNC name the drive is the server and share, the two parts after the leading double
    // backslash.
    EXPECT_EQ(ExtractFileDrive("\\\\server\\share\\dir\\f"), "\\\\server\\share");
    EXPECT_EQ(ExtractFileDrive("\\\\server"), "\\\\server");
    // A POSIX absolute path has no drive part.
    EXPECT_EQ(ExtractFileDrive("/home/u"), "");

    // The delimiter added follows the one the path already uses, a backslash when it uses none;
    // nothing is added when one is already there.
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\a"), "C:\\a\\");
    EXPECT_EQ(IncludeTrailingBackslash("language"), "language\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/b"), "/a/b/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/b/"), "/a/b/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\a\\"), "C:\\a\\");
    // Even an empty path gets a delimiter, the default backslash.
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\a\\"), "C:\\a");
    EXPECT_EQ(ExcludeTrailingBackslash("/a/"), "/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("a"), "a");
    // The index is 1-based, so 2 is the middle character; an index past the end gives false
    // instead of failing.
    EXPECT_TRUE(IsPathDelimiter("a\\b", 2));
    EXPECT_TRUE(IsPathDelimiter("a/b", 2));
    EXPECT_FALSE(IsPathDelimiter("a/b", 3));
    EXPECT_FALSE(IsPathDelimiter("a/b", 9));
}

// Gives each test its own temporary home folder through TempHome; the expected ExpandFileName
// results show relative names resolving there.
class Files : public ::testing::Test {
protected:
    fs::path Home() const { return Temp.Home(); }
    // Parent folders are created first, so a file can be written at any depth; the default content
    // just makes the file non-empty.
    void Write(const fs::path& path, const std::string& text = "x")
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    testsupport::TempHome Temp;
};

TEST_F(Files, ExistingFilesAreFoundWhateverTheCase)
{
    // The file is created in mixed case on disk and then looked up with other cases and either
    // delimiter.
    Write(Home() / "Language" / "formmain.ini");
    EXPECT_TRUE(FileExists("language\\FormMain.ini"));
    EXPECT_TRUE(FileExists("LANGUAGE/FORMMAIN.INI"));
    EXPECT_TRUE(FileExists((Home() / "Language" / "formmain.ini").string()));
    EXPECT_FALSE(FileExists("language"));
    EXPECT_TRUE(DirectoryExists("language"));
    EXPECT_TRUE(DirectoryExists("language\\"));
    EXPECT_FALSE(DirectoryExists("language\\FormMain.ini"));
    EXPECT_FALSE(FileExists("language\\Other.ini"));
    // A miss leaves ERROR_FILE_NOT_FOUND as the last error, so a caller can report why.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(DirectoryExists(""));
}

TEST_F(Files, NamesInTheAnsiCodePageReachTheDisk)
{
    // The file is made with a Unicode name and found again through single-byte ANSI names, upper
    // case included, so lookups convert through the code page and fold case beyond ASCII;
    // ExpandFileName gives the ANSI form back.
    Write(Home() / "caf\u00E9.vnl");
    EXPECT_TRUE(FileExists("CAF\xC9.VNL"));
    EXPECT_EQ(ExtractFileName(ExpandFileName("caf\xE9.vnl")), "caf\xE9.vnl");
}

TEST_F(Files, FoldersAreMadeAndRemoved)
{
    EXPECT_TRUE(CreateDir("log"));
    EXPECT_TRUE(fs::is_directory(Home() / "log"));
    // A folder that already exists under another case is not created again, and
    // ERROR_ALREADY_EXISTS is left.
    EXPECT_FALSE(CreateDir("LOG"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // CreateDir makes only one level, so a missing parent gives ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(CreateDir("missing\\deeper"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // The existing "log" folder is reused despite the different case, so no second "Log" folder
    // appears; a trailing delimiter is accepted.
    EXPECT_TRUE(ForceDirectories("Log\\a\\b\\"));
    EXPECT_TRUE(fs::is_directory(Home() / "log" / "a" / "b"));
    EXPECT_FALSE(fs::exists(Home() / "Log"));
    EXPECT_TRUE(ForceDirectories("log\\a")); // already there
    Write(Home() / "plain");
    // A plain file in the way makes ForceDirectories return false, while an empty name raises an
    // exception.
    EXPECT_FALSE(ForceDirectories("plain\\sub"));
    EXPECT_TRUE(Raises<Exception>([&] { ForceDirectories(""); }, "Unable to create directory"));

    // A folder with contents is not removed, and the last error says why.
    EXPECT_FALSE(RemoveDir("log"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(RemoveDir("log\\a\\b"));
    EXPECT_FALSE(fs::exists(Home() / "log" / "a" / "b"));
}

TEST_F(Files, DeleteAndRename)
{
    Write(Home() / "print.out", "old");
    // Deletion ignores case; a second delete fails with ERROR_FILE_NOT_FOUND, and a folder is not
    // deleted as if it were a file.
    EXPECT_TRUE(DeleteFile("PRINT.OUT"));
    EXPECT_FALSE(fs::exists(Home() / "print.out"));
    EXPECT_FALSE(DeleteFile("print.out"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    CreateDir("folder");
    EXPECT_FALSE(DeleteFile("folder"));

    Write(Home() / "a.txt", "A");
    Write(Home() / "b.txt", "B");
    // As on Windows, an existing target is not replaced.
    EXPECT_FALSE(RenameFile("a.txt", "B.TXT"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(fs::exists(Home() / "a.txt"));
    EXPECT_TRUE(RenameFile("A.txt", "c.txt"));
    EXPECT_TRUE(fs::exists(Home() / "c.txt"));
    EXPECT_FALSE(fs::exists(Home() / "a.txt"));
    // Another case of the same name renames it to that case.
    EXPECT_TRUE(RenameFile("c.txt", "C.TXT"));
    EXPECT_TRUE(fs::exists(Home() / "C.TXT"));
    EXPECT_FALSE(fs::exists(Home() / "c.txt"));
    // Into an existing folder, whatever its case.
    EXPECT_TRUE(RenameFile("C.TXT", "FOLDER\\moved.txt"));
    EXPECT_TRUE(fs::exists(Home() / "folder" / "moved.txt"));
    EXPECT_FALSE(RenameFile("nothing.txt", "other.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Files, FileAgeIsTheLocalWriteTime)
{
    Write(Home() / "label.vnl");
    const TDateTime when = EncodeDate(2021, 7, 14) + EncodeTime(9, 30, 24, 0);
    // The file's write time is set from the same local wall-clock fields as the expected
    // TDateTime, converted by mktime, so the check holds in any time zone. tm_year counts from
    // 1900 and tm_mon from 0, and tm_isdst -1 lets mktime decide daylight saving.
    tm local{};
    local.tm_year = 121;
    local.tm_mon = 6;
    local.tm_mday = 14;
    local.tm_hour = 9;
    local.tm_min = 30;
    local.tm_sec = 24;
    local.tm_isdst = -1;
    utimbuf times{mktime(&local), mktime(&local)};
    ASSERT_EQ(utime((Home() / "label.vnl").c_str(), &times), 0);

    TDateTime age;
    ASSERT_TRUE(FileAge("LABEL.VNL", age));
    EXPECT_DOUBLE_EQ(age, when);
    // Without an out parameter FileAge returns the packed DOS date, and -1 for a missing file or a
    // folder.
    EXPECT_EQ(FileAge("label.vnl"), DateTimeToFileDate(when));
    EXPECT_EQ(FileDateToDateTime(FileAge("label.vnl")), when);
    EXPECT_EQ(FileAge("missing.vnl"), -1);
    EXPECT_FALSE(FileAge("missing.vnl", age));
    CreateDir("dir");
    EXPECT_EQ(FileAge("dir"), -1);
}

TEST(FileDates, DosDateAndTime)
{
    const TDateTime t = EncodeDate(2021, 7, 14) + EncodeTime(9, 30, 25, 0);
    const int packed = DateTimeToFileDate(t);
    // The DOS form packs the date in the high 16 bits (years since 1980, month, day) and the time
    // in the low 16 (hour, minute, seconds halved); so 2021 gives 41 and 25 seconds gives 12.
    EXPECT_EQ(packed, int((41u << 9 | 7u << 5 | 14u) << 16 | (9u << 11 | 30u << 5 | 12u)));
    // Seconds are kept in steps of two.
    EXPECT_EQ(FileDateToDateTime(packed), EncodeDate(2021, 7, 14) + EncodeTime(9, 30, 24, 0));
    // Dates before 1980 or past what the seven-bit year field holds give 0, and 0 cannot be turned
    // back into a date.
    EXPECT_EQ(DateTimeToFileDate(EncodeDate(1979, 12, 31)), 0);
    EXPECT_EQ(DateTimeToFileDate(EncodeDate(2108, 1, 1)), 0);
    EXPECT_THROW(FileDateToDateTime(0), EConvertError);
}

TEST_F(Files, ExpandFileNameGivesTheRealAbsolutePath)
{
    Write(Home() / "Language" / "x.ini");
    const AnsiString home = Home().string();
    // The result uses the case found on disk and forward slashes, and ".." steps are resolved; a
    // name whose file does not exist still expands.
    EXPECT_EQ(ExpandFileName("language\\X.INI"), home + "/Language/x.ini");
    EXPECT_EQ(ExpandFileName("language\\..\\print.out"), home + "/print.out");
    EXPECT_EQ(ExpandFileName("./new\\file.txt"), home + "/new/file.txt");
    EXPECT_EQ(ExpandFileName("/tmp/../etc"), "/etc");
}

TEST_F(Files, CurrentFolder)
{
    // The starting folder is kept so it can be restored at the end.
    const AnsiString before = GetCurrentDir();
    ASSERT_FALSE(before.empty());
    CreateDir("work");
    // The folder name is matched without regard to case, and GetCurrentDir reports the name as it
    // was created on disk.
    EXPECT_TRUE(SetCurrentDir("WORK"));
    EXPECT_EQ(GetCurrentDir(), Home().string() + "/work");
    EXPECT_FALSE(SetCurrentDir("no such folder"));
    EXPECT_TRUE(SetCurrentDir(before));
}
