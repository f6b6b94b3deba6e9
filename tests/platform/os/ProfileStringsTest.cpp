#include "platform/os/ProfileStrings.h"

#include "platform/os/CodePages.h"
#include "platform/os/Folders.h"
#include "platform/os/IniDocument.h"
#include "platform/os/LastError.h"
#include "tests/platform/os/OsTestSupport.h"
#include "tests/support/FileReplaceWatch.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NoFileAccessOverride.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using ostest::ReadFile;
using ostest::Utf16LE;
using ostest::WriteFile;

namespace {

// The Parts read with buffers of 499 and 200 characters.
constexpr DWORD IniBuffer = 499;
constexpr DWORD SmallIniBuffer = 200;

std::string Utf8(const std::u16string& text)
{
    return WideToMultiByte(text, CP_UTF8);
}

class ProfileStrings : public ::testing::Test {
protected:
    testsupport::TempHome Temp;
    fs::path Data = Temp.Home();
    fs::path Config = Temp.Config();

    // Reads a value as the Parts do; the result is the text up to the NUL.
    std::string Read(const char* section, const char* key, const std::string& file, const char* def = "",
                     DWORD size = IniBuffer, DWORD* returned = nullptr)
    {
        std::vector<char> buffer(size + 1, '#');
        DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file.c_str());
        if (returned)
            *returned = n;
        EXPECT_EQ('#', buffer[size]) << "wrote past the buffer";
        return std::string(buffer.data(), std::min<size_t>(n, size));
    }

    std::u16string ReadW(const char16_t* section, const char16_t* key, const std::u16string& file)
    {
        std::vector<char16_t> buffer(IniBuffer);
        DWORD n = GetPrivateProfileStringW(section, key, u"", buffer.data(), IniBuffer, file.c_str());
        return std::u16string(buffer.data(), n);
    }

    // A name list as one string, NULs included, and the return value.
    std::pair<std::string, DWORD> List(const char* section, const std::string& file, DWORD size)
    {
        std::vector<char> buffer(size + 1, '#');
        DWORD n = GetPrivateProfileStringA(section, nullptr, "unused", buffer.data(), size, file.c_str());
        EXPECT_EQ('#', buffer[size]);
        return {std::string(buffer.data(), size), n};
    }
};

TEST_F(ProfileStrings, BareNamesLiveInTheWindowsDirectory)
{
    EXPECT_TRUE(WritePrivateProfileStringA("Settings", "Language", "ENGLISH", "Varnimo.INI"));
    EXPECT_EQ("[Settings]\r\nLanguage=ENGLISH\r\n", ReadFile(Config / "Varnimo.INI"));
    EXPECT_EQ("ENGLISH", Read("settings", "language", "varnimo.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("Settings", "Zoom", "2", "VARNIMO.ini"));
    EXPECT_FALSE(fs::exists(Config / "VARNIMO.ini"));
    EXPECT_EQ("2", Read("Settings", "Zoom", "Varnimo.INI"));
}

TEST_F(ProfileStrings, PathsWithFoldersAreProgramPaths)
{
    WriteFile(Data / "Language" / "Language.ini", "[Language]\r\nFRENCH=TRUE\r\n");
    EXPECT_EQ("TRUE", Read("Language", "FRENCH", "language\\language.ini"));
    EXPECT_EQ("TRUE", Read("Language", "FRENCH", (Data / "LANGUAGE/Language.INI").string()));
    EXPECT_TRUE(WritePrivateProfileStringA("Language", "GERMAN", "TRUE", "Language\\Language.ini"));
    EXPECT_EQ("[Language]\r\nFRENCH=TRUE\r\nGERMAN=TRUE\r\n", ReadFile(Data / "Language" / "Language.ini"));
}

TEST_F(ProfileStrings, LongValuesAreCutToTheBuffer)
{
    std::string file = (Data / "long.ini").string();
    struct Row {
        size_t Length;
        DWORD Size;
        size_t Returned;
    } rows[] = {
        {600, IniBuffer, 498},
        {499, IniBuffer, 498},
        {498, IniBuffer, 498},
        {10, IniBuffer, 10},
        {600, SmallIniBuffer, 199},
        {199, SmallIniBuffer, 199},
        {0, 1, 0},
        {5, 1, 0},
    };
    for (const auto& row : rows) {
        std::string value(row.Length, 'v');
        if (row.Length)
            value[0] = 'A';
        ASSERT_TRUE(WritePrivateProfileStringA("S", "k", value.c_str(), file.c_str()));
        DWORD returned = 0;
        SetLastError(ERROR_SUCCESS);
        std::string read = Read("S", "k", file, "", row.Size, &returned);
        EXPECT_EQ(row.Returned, returned) << row.Length << " in " << row.Size;
        EXPECT_EQ(value.substr(0, row.Returned), read);
        EXPECT_EQ(row.Returned < row.Length ? ERROR_MORE_DATA : ERROR_SUCCESS, GetLastError());
    }
}

TEST_F(ProfileStrings, DefaultsForWhatIsMissing)
{
    WriteFile(Data / "d.ini", "[S]\r\nk=v\r\n");
    std::string file = (Data / "d.ini").string();
    struct Row {
        const char* What;
        const char* Section;
        const char* Key;
        const char* Default;
        std::string File;
        std::string Expected;
    } rows[] = {
        {"missing key", "S", "x", "fallback", file, "fallback"},
        {"missing section", "T", "k", "fallback", file, "fallback"},
        {"missing file", "S", "k", "fallback", (Data / "none.ini").string(), "fallback"},
        {"trailing blanks of the default", "S", "x", "fallback   ", file, "fallback"},
        {"leading blanks stay", "S", "x", "  fallback", file, "  fallback"},
        {"no default", "S", "x", nullptr, file, ""},
        {"found wins", "S", "k", "fallback", file, "v"},
    };
    for (const auto& row : rows) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(row.Expected, Read(row.Section, row.Key, row.File, row.Default)) << row.What;
        if (row.Expected != "v") {
            EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError()) << row.What;
        }
    }
    DWORD returned = 0;
    EXPECT_EQ("fall", Read("S", "x", file, "fallback", 5, &returned));
    EXPECT_EQ(4u, returned);
}

TEST_F(ProfileStrings, HandMadeFileWithOddSpacingCommentsAndDuplicates)
{
    WriteFile(Data / "Printers.ini", "; printer geometry\r\n"
                                     "\r\n"
                                     "   [Printer1]   \r\n"
                                     "Name   =   Zelt 53   \r\n"
                                     "\tDots\t=\t12\r\n"
                                     ";Name=commented out\r\n"
                                     "NAME=duplicate\r\n"
                                     "[printer2]\r\n"
                                     "Name=\"Zelt 107 \"\r\n"
                                     "Width=107");
    std::string file = (Data / "Printers.ini").string();
    EXPECT_EQ("Zelt 53", Read("PRINTER1", "name", file));
    EXPECT_EQ("12", Read("Printer1", "Dots", file));
    EXPECT_EQ("Zelt 107 ", Read("Printer2", "Name", file));
    EXPECT_EQ("107", Read("Printer2", "Width", file));
    EXPECT_EQ("", Read("Printer3", "Name", file));
    EXPECT_EQ(12u, GetPrivateProfileIntA("Printer1", "Dots", 0, file.c_str()));
}

TEST_F(ProfileStrings, ListsOfSectionAndKeyNames)
{
    WriteFile(Data / "l.ini", "[One]\r\nalpha=1\r\nbeta=2\r\n[Two]\r\n[one]\r\ngamma=3\r\nALPHA=4\r\n");
    std::string file = (Data / "l.ini").string();
    EXPECT_EQ(std::make_pair(std::string("One\0Two\0\0#", 10), DWORD(8)), List(nullptr, file, 10));
    EXPECT_EQ(std::make_pair(std::string("alpha\0beta\0gamma\0\0", 18), DWORD(17)), List("ONE", file, 18));
    // Too small: the last name is cut and the list still ends in two NULs.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(std::make_pair(std::string("alpha\0be\0\0", 10), DWORD(8)), List("One", file, 10));
    EXPECT_EQ(ERROR_MORE_DATA, GetLastError());
    EXPECT_EQ(std::make_pair(std::string("\0\0", 2), DWORD(0)), List("Two", file, 2));
    EXPECT_EQ(std::make_pair(std::string("\0\0#", 3), DWORD(0)), List("None", file, 3));
    EXPECT_EQ(std::make_pair(std::string("\0\0", 2), DWORD(0)), List(nullptr, (Data / "no.ini").string(), 2));

    std::vector<char> buffer(64);
    EXPECT_EQ(8u, GetPrivateProfileSectionNamesA(buffer.data(), 64, file.c_str()));
    EXPECT_EQ(std::string("One\0Two\0\0", 9), std::string(buffer.data(), 9));
    EXPECT_EQ(31u, GetPrivateProfileSectionA("one", buffer.data(), 64, file.c_str()));
    EXPECT_EQ(std::string("alpha=1\0beta=2\0gamma=3\0ALPHA=4\0\0", 32), std::string(buffer.data(), 32));
    std::vector<char16_t> wide(64);
    std::u16string widePath(file.begin(), file.end());
    EXPECT_EQ(8u, GetPrivateProfileSectionNamesW(wide.data(), 64, widePath.c_str()));
    EXPECT_EQ(std::u16string(u"One\0Two\0\0", 9), std::u16string(wide.data(), 9));
    EXPECT_EQ(0u, GetPrivateProfileSectionW(u"TWO", wide.data(), 64, widePath.c_str()));
}

TEST_F(ProfileStrings, WritingKeepsTheRestOfTheFile)
{
    std::string original = "; Settings made by hand\r\n"
                           "[Window]\r\n"
                           "Left = 10   ; comment-like text stays\r\n"
                           "\r\n"
                           "[Recent]\n" // mixed line ends are kept as they are
                           "File1=a.vnl\n"
                           "File2=b.vnl";
    WriteFile(Config / "Varnimo.INI", original);
    EXPECT_TRUE(WritePrivateProfileStringA("Window", "Top", "20", "Varnimo.INI"));
    EXPECT_TRUE(WritePrivateProfileStringA("recent", "file2", "c.vnl", "Varnimo.INI"));
    EXPECT_TRUE(WritePrivateProfileStringA("Tools", "Visible", "TRUE", "Varnimo.INI"));
    EXPECT_EQ("; Settings made by hand\r\n"
              "[Window]\r\n"
              "Left = 10   ; comment-like text stays\r\n"
              "Top=20\r\n"
              "\r\n"
              "[Recent]\n"
              "File1=a.vnl\n"
              "File2=c.vnl\r\n"
              "[Tools]\r\n"
              "Visible=TRUE\r\n",
              ReadFile(Config / "Varnimo.INI"));
}

TEST_F(ProfileStrings, NullKeyDeletesTheSectionAndNullValueTheKey)
{
    WriteFile(Data / "Users.INI", "[1]\r\nName=ann\r\nLevel=1\r\n[2]\r\nName=bob\r\nLevel=2\r\n");
    std::string file = (Data / "Users.INI").string();
    EXPECT_TRUE(WritePrivateProfileStringA("1", "Level", nullptr, file.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("2", nullptr, nullptr, file.c_str()));
    EXPECT_EQ("[1]\r\nName=ann\r\n", ReadFile(Data / "Users.INI"));
    EXPECT_TRUE(WritePrivateProfileStringA("9", nullptr, nullptr, file.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("1", "None", nullptr, file.c_str()));
    EXPECT_EQ("[1]\r\nName=ann\r\n", ReadFile(Data / "Users.INI"));
    // Deleting from a missing file creates nothing.
    EXPECT_TRUE(WritePrivateProfileStringA("1", nullptr, nullptr, (Data / "none.ini").c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("1", "k", nullptr, (Data / "none.ini").c_str()));
    EXPECT_FALSE(fs::exists(Data / "none.ini"));
}

TEST_F(ProfileStrings, LineBreaksCannotBeWrittenIntoTheFile)
{
    std::string file = (Data / "inject.ini").string();
    ASSERT_TRUE(WritePrivateProfileStringA("Visit Details", "Engineer", "ann", file.c_str()));
    std::string before = ReadFile(file);
    const char* bad[][3] = {
        {"Visit Details", "Engineer", "bob\r\n[Security]\r\nPassword=x"},
        {"Visit Details", "Engi\nneer", "bob"},
        {"Visit\rDetails", "Engineer", "bob"},
    };
    for (const auto& row : bad) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(WritePrivateProfileStringA(row[0], row[1], row[2], file.c_str()));
        EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
    }
    EXPECT_EQ(before, ReadFile(file));
}

TEST_F(ProfileStrings, BadCallsFailCleanly)
{
    char buffer[8];
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, "x.ini"));
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", "x.ini"));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", nullptr));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", ""));
    EXPECT_EQ(0u, GetPrivateProfileStringA("S", "k", "d", buffer, 0, "x.ini"));
    EXPECT_EQ(0u, GetPrivateProfileStringA("S", "k", "d", nullptr, 8, "x.ini"));
    EXPECT_EQ(1u, GetPrivateProfileStringA("S", "k", "d", buffer, 8, nullptr));
    EXPECT_STREQ("d", buffer);
    EXPECT_FALSE(fs::exists(Config / "x.ini"));
}

TEST_F(ProfileStrings, WritesNeedTheFolder)
{
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", "missing folder\\file.ini"));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
    EXPECT_FALSE(fs::exists(Data / "missing folder"));
}

TEST_F(ProfileStrings, ABatchOfWritesReplacesEachFileOnce)
{
    const fs::path path = Data / "Port.ini", other = Data / "Other.ini";
    const std::string before = "; kept\r\n[Slot1]\r\nName=Line 1\r\n";
    WriteFile(path, before);
    testsupport::FileReplaceWatch replaced(Data);
    ASSERT_TRUE(replaced.Watching());
    std::string expected;
    {
        // The same writes one by one, into a copy, for the bytes to expect.
        const fs::path single = Data / "single.ini";
        WriteFile(single, before);
        for (int slot = 1; slot <= 60; ++slot)
            for (const char* key : {"Name", "Printer", "Address"})
                WritePrivateProfileStringA(("Slot" + std::to_string(slot)).c_str(), key,
                                           (std::string(key) + std::to_string(slot)).c_str(), single.c_str());
        WritePrivateProfileStringA("Slot7", nullptr, nullptr, single.c_str());
        WritePrivateProfileStringA("Slot8", "Address", nullptr, single.c_str());
        expected = ReadFile(single);
        fs::remove(single);
    }
    replaced.Renamed();
    {
        TProfileWriteBatch batch;
        for (int slot = 1; slot <= 60; ++slot)
            for (const char* key : {"Name", "Printer", "Address"})
                EXPECT_TRUE(WritePrivateProfileStringA(("Slot" + std::to_string(slot)).c_str(), key,
                                                       (std::string(key) + std::to_string(slot)).c_str(),
                                                       path.c_str()));
        EXPECT_TRUE(WritePrivateProfileStringA("Slot7", nullptr, nullptr, path.c_str()));
        EXPECT_TRUE(WritePrivateProfileStringA("Slot8", "Address", nullptr, path.c_str()));
        EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", other.c_str()));
        {
            // An inner batch leaves the writing to the outer one.
            TProfileWriteBatch inner;
            EXPECT_TRUE(WritePrivateProfileStringA("S", "j", "w", other.c_str()));
            EXPECT_TRUE(inner.Commit());
        }
        // Nothing on disk yet, but reads see the pending writes.
        EXPECT_EQ(ReadFile(path), before);
        EXPECT_FALSE(fs::exists(other));
        EXPECT_EQ(Read("Slot60", "Printer", path.string()), "Printer60");
        EXPECT_EQ(Read("Slot7", "Name", path.string(), "gone"), "gone");
        EXPECT_EQ(Read("S", "j", other.string()), "w");
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(ReadFile(other), "[S]\r\nk=v\r\nj=w\r\n");
    EXPECT_EQ(replaced.Renamed(), (std::map<std::string, int>{{"Port.ini", 1}, {"Other.ini", 1}}));
    // A batch that changes nothing writes nothing.
    {
        TProfileWriteBatch batch;
        EXPECT_TRUE(WritePrivateProfileStringA("Slot60", "Name", "Name60", path.c_str()));
    }
    EXPECT_TRUE(replaced.Renamed().empty());
}

TEST_F(ProfileStrings, ABatchThatCannotBeWrittenLeavesTheOldFile)
{
    const fs::path path = Data / "Varnimo.INI";
    const std::string before = "[General]\r\nGrid=TRUE\r\n";
    WriteFile(path, before);
    TProfileWriteBatch batch;
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(WritePrivateProfileStringA("Recent Files", std::to_string(i).c_str(),
                                               std::string(40, 'x').c_str(), path.c_str()));
    {
        testsupport::FileSizeLimit full(100);
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(ReadFile(path), before);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Data))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(ProfileStrings, AFolderInPlaceOfTheFileIsLeftAlone)
{
    fs::create_directories(Data / "folder.ini");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", (Data / "folder.ini").c_str()));
    EXPECT_EQ("d", Read("S", "k", (Data / "folder.ini").string(), "d"));
    EXPECT_TRUE(fs::is_directory(Data / "folder.ini"));
}

TEST_F(ProfileStrings, WritesKeepPermissionsAndLeaveNoTemporaryFiles)
{
    fs::path path = Data / "Users.INI";
    WriteFile(path, "[1]\r\nName=ann\r\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(WritePrivateProfileStringA("1", "Level", "2", path.c_str()));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write,
              fs::status(path).permissions() & fs::perms::all);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Data))
        ++files;
    EXPECT_EQ(1, files);
}

TEST_F(ProfileStrings, WritesThroughASymbolicLinkUpdateItsTarget)
{
    fs::create_directories(Data / "real");
    WriteFile(Data / "real" / "Port.ini", "[Favourite1]\r\n");
    fs::create_symlink(Data / "real" / "Port.ini", Data / "Port.ini");
    EXPECT_TRUE(WritePrivateProfileStringA("Favourite1", "Name", "Line 4", (Data / "Port.ini").c_str()));
    EXPECT_TRUE(fs::is_symlink(Data / "Port.ini"));
    EXPECT_EQ("[Favourite1]\r\nName=Line 4\r\n", ReadFile(Data / "real" / "Port.ini"));
}

// A write that fails half-way (here: the file-size limit) leaves the old file whole.
TEST_F(ProfileStrings, AFailedWriteLeavesTheOldFile)
{
    fs::path path = Data / "Network.ini";
    std::string original = "[Screen]\r\nLeft=1\r\n";
    WriteFile(path, original);
    std::string big(200, 'x');
    BOOL written;
    {
        testsupport::FileSizeLimit limit(64);
        written = WritePrivateProfileStringA("Screen", "Picture", big.c_str(), path.c_str());
    }
    EXPECT_FALSE(written);
    EXPECT_NE(ERROR_SUCCESS, GetLastError());
    EXPECT_EQ(original, ReadFile(path));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Data))
        ++files;
    EXPECT_EQ(1, files);
}

// Reads of a file that has not changed for a while are served from memory;
// any change to it must still be seen.
TEST_F(ProfileStrings, ChangesToAFileAreSeenAtOnce)
{
    fs::path path = Data / "language" / "FormAbout.ini";
    auto settle = [&] {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    WriteFile(path, "[FormAbout Caption]\r\nENGLISH=About one\r\n");
    settle();
    EXPECT_EQ("About one", Read("FormAbout Caption", "ENGLISH", "language\\FormAbout.ini"));
    EXPECT_EQ("About one", Read("FormAbout Caption", "ENGLISH", "language\\FormAbout.ini"));

    // Changed in place by another program, same size, time stamp put back.
    auto stamp = fs::last_write_time(path);
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(std::string("[FormAbout Caption]\r\nENGLISH=About ").size());
        out << "two";
    }
    fs::last_write_time(path, stamp);
    EXPECT_EQ("About two", Read("FormAbout Caption", "ENGLISH", "language\\FormAbout.ini"));

    // Changed through the profile calls.
    settle();
    EXPECT_TRUE(
        WritePrivateProfileStringA("FormAbout Caption", "ENGLISH", "About six", "language\\FormAbout.ini"));
    EXPECT_EQ("About six", Read("FormAbout Caption", "ENGLISH", "language\\FormAbout.ini"));

    // Replaced by another file, and removed.
    settle();
    EXPECT_EQ("About six", Read("FormAbout Caption", "ENGLISH", "language\\FormAbout.ini"));
    WriteFile(Data / "other.ini", "[FormAbout Caption]\r\nENGLISH=About ten\r\n");
    fs::rename(Data / "other.ini", path);
    EXPECT_EQ("About ten", Read("FormAbout Caption", "ENGLISH", "language\\FormAbout.ini"));
    fs::remove(path);
    EXPECT_EQ("gone", Read("FormAbout Caption", "ENGLISH", "language\\FormAbout.ini", "gone"));
}

// A file dated in the future (copied from a computer whose clock was ahead)
// is parsed once like any other: reading a knowledge base of such files
// value by value must not parse each file for every value. A change to it
// is still seen at once.
TEST_F(ProfileStrings, AFileDatedInTheFutureIsParsedOnceAndItsChangesSeen)
{
    const fs::path path = Data / "future.ini";
    const std::string file = path.string();
    auto dateInTheFuture = [&](std::chrono::hours ahead) {
        fs::last_write_time(path, fs::file_time_type::clock::now() + ahead);
    };
    WriteFile(path, "[Item]\r\nName=one\r\n");
    dateInTheFuture(std::chrono::hours(24 * 365));
    const auto first = ReadProfileDocument(file.c_str());
    ASSERT_TRUE(first);
    EXPECT_EQ(first, ReadProfileDocument(file.c_str())) << "parsed a second time";
    EXPECT_EQ("one", Read("Item", "Name", file));
    EXPECT_EQ(first, ReadProfileDocument(file.c_str())) << "parsed a second time";

    // Changed in place, same size, the same date in the future put back.
    const auto stamp = fs::last_write_time(path);
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(std::string("[Item]\r\nName=").size());
        out << "two";
    }
    fs::last_write_time(path, stamp);
    const auto changed = ReadProfileDocument(file.c_str());
    EXPECT_NE(first, changed);
    EXPECT_EQ("two", Read("Item", "Name", file));
    EXPECT_EQ(changed, ReadProfileDocument(file.c_str())) << "the changed file is not kept";

    // Rewritten longer, dated further ahead.
    WriteFile(path, "[Item]\r\nName=three\r\n");
    dateInTheFuture(std::chrono::hours(24 * 400));
    EXPECT_EQ("three", Read("Item", "Name", file));
    EXPECT_EQ(ReadProfileDocument(file.c_str()), ReadProfileDocument(file.c_str()));

    // Just written, stamped now: read from the file each time, as a coarse
    // clock could hide a second change.
    WriteFile(path, "[Item]\r\nName=four\r\n");
    EXPECT_EQ("four", Read("Item", "Name", file));
    EXPECT_NE(ReadProfileDocument(file.c_str()), ReadProfileDocument(file.c_str()));
}

TEST_F(ProfileStrings, WideCallsAndUtf16Files)
{
    // A language file as a translator's editor saves it: UTF-16LE with a mark.
    WriteFile(Data / "language" / "FormMain.ini",
              Utf16LE(u"[FormMain Caption]\r\nENGLISH=Label "
                      u"editor\r\nRUSSIAN=\u0420\u0435\u0434\u0430\u043A\u0442\u043E\u0440\r\n"));
    EXPECT_EQ(u"\u0420\u0435\u0434\u0430\u043A\u0442\u043E\u0440",
              ReadW(u"FormMain Caption", u"russian", u"Language\\FormMain.ini"));
    EXPECT_EQ("Label editor", Read("FormMain Caption", "ENGLISH", "Language\\FormMain.ini"));
    EXPECT_EQ("????????", Read("FormMain Caption", "RUSSIAN", "Language\\FormMain.ini"));
    EXPECT_TRUE(WritePrivateProfileStringW(u"FormMain Caption", u"CHINESE", u"\u6807\u7B7E",
                                           u"language\\FormMain.ini"));
    EXPECT_EQ(u"\u6807\u7B7E", ReadW(u"FormMain Caption", u"CHINESE", u"language\\FormMain.ini"));
    EXPECT_EQ(Utf16LE(u"[FormMain Caption]\r\nENGLISH=Label "
                      u"editor\r\nRUSSIAN=\u0420\u0435\u0434\u0430\u043A\u0442\u043E\u0440\r\n"
                      u"CHINESE=\u6807\u7B7E\r\n"),
              ReadFile(Data / "language" / "FormMain.ini"));
}

TEST_F(ProfileStrings, WideCallsOnEightBitFiles)
{
    // Written by the 8-bit developer tools, read by the wide language reader;
    // a new file, not the one the program installs into its data folder.
    ProgramDataDir();
    fs::create_directories(Data / "language");
    fs::remove(Data / "language" / "FormParameters.ini");
    EXPECT_TRUE(WritePrivateProfileStringA(" Extra Text82", "FRENCH", "Probl\xE8me \x80",
                                           "language\\FormParameters.ini"));
    EXPECT_EQ("[ Extra Text82]\r\nFRENCH=Probl\xE8me \x80\r\n",
              ReadFile(Data / "language" / "FormParameters.ini"));
    EXPECT_EQ(u"Probl\u00E8me \u20AC", ReadW(u" Extra Text82", u"FRENCH", u"language\\FormParameters.ini"));
    // A wide write the code page can hold keeps the file 8-bit ...
    EXPECT_TRUE(WritePrivateProfileStringW(u" Extra Text82", u"GERMAN", u"Problem \u00FC",
                                           u"language\\FormParameters.ini"));
    EXPECT_EQ("[ Extra Text82]\r\nFRENCH=Probl\xE8me \x80\r\nGERMAN=Problem \xFC\r\n",
              ReadFile(Data / "language" / "FormParameters.ini"));
    // ... one it cannot hold makes it UTF-16 instead of losing the text.
    EXPECT_TRUE(WritePrivateProfileStringW(u" Extra Text82", u"KOREAN", u"\uBB38\uC81C",
                                           u"language\\FormParameters.ini"));
    EXPECT_EQ(u"\uBB38\uC81C", ReadW(u" Extra Text82", u"KOREAN", u"language\\FormParameters.ini"));
    EXPECT_EQ("Probl\xE8me \x80", Read(" Extra Text82", "FRENCH", "language\\FormParameters.ini"));
    EXPECT_EQ(Utf16LE(u"[ Extra Text82]\r\nFRENCH=Probl\u00E8me \u20AC\r\nGERMAN=Problem "
                      u"\u00FC\r\nKOREAN=\uBB38\uC81C\r\n"),
              ReadFile(Data / "language" / "FormParameters.ini"));
}

TEST_F(ProfileStrings, NewFilesTakeTheEncodingOfTheCall)
{
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"v", u"wide.ini"));
    EXPECT_EQ(Utf16LE(u"[S]\r\nk=v\r\n"), ReadFile(Config / "wide.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", "narrow.ini"));
    EXPECT_EQ("[S]\r\nk=v\r\n", ReadFile(Config / "narrow.ini"));
}

// The program's own files are written in a Unicode form, so that they read
// back with their letters whatever code page a later run has: a batch for
// them turns an 8-bit file into UTF-8 (its text taken in the code page it
// was written in, as every 8-bit file is read) and makes new files UTF-8.
TEST_F(ProfileStrings, ABatchForTheProgramsOwnFilesWritesUtf8)
{
    const UINT polish = 1250, russian = 1251, japanese = 932;
    ASSERT_TRUE(SetAnsiCodePageForTesting(polish));
    // An older program's file: 8-bit text of the Polish page.
    WriteFile(Data / "Port.ini", "[Slot1]\r\nName=Drukarka \xA3\xF3"
                                 "d\x9F\r\n");
    EXPECT_EQ(u"Drukarka \u0141\u00F3d\u017A", ReadW(u"Slot1", u"Name", u".\\Port.ini"));
    {
        // A batch that writes its values again as they were still converts it.
        TProfileWriteBatch batch(TProfileFileForm::Unicode);
        EXPECT_TRUE(
            WritePrivateProfileStringW(u"Slot1", u"Name", u"Drukarka \u0141\u00F3d\u017A", u".\\Port.ini"));
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ("\xEF\xBB\xBF[Slot1]\r\nName=Drukarka \xC5\x81\xC3\xB3"
              "d\xC5\xBA\r\n",
              ReadFile(Data / "Port.ini"));
    // A new file, and letters of no single page side by side.
    {
        TProfileWriteBatch batch(TProfileFileForm::Unicode);
        EXPECT_TRUE(WritePrivateProfileStringW(
            u"Users", u"1", u"\u017Baneta \u0416\u0435\u043D\u044F \u82B1\u5B50", u".\\Users.INI"));
    }
    EXPECT_EQ("\xEF\xBB\xBF[Users]\r\n", ReadFile(Data / "Users.INI").substr(0, 12));
    // Read in runs of other pages, everything comes back whole.
    for (UINT page : {russian, japanese, 1252u}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(SetAnsiCodePageForTesting(page));
        EXPECT_EQ(u"Drukarka \u0141\u00F3d\u017A", ReadW(u"Slot1", u"Name", u".\\Port.ini"));
        EXPECT_EQ(u"\u017Baneta \u0416\u0435\u043D\u044F \u82B1\u5B50",
                  ReadW(u"Users", u"1", u".\\Users.INI"));
        // A value of the program's own words reads through the 8-bit call too.
        WritePrivateProfileStringW(u"General", u"Language", u"POLISH", u".\\Port.ini");
        EXPECT_EQ("POLISH", Read("General", "Language", ".\\Port.ini"));
    }
    // Outside such a batch a file keeps its encoding, as before.
    WriteFile(Data / "Other.ini", "[S]\r\nk=v\r\n");
    {
        TProfileWriteBatch batch;
        EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"w", u".\\Other.ini"));
    }
    EXPECT_EQ("[S]\r\nk=w\r\n", ReadFile(Data / "Other.ini"));
    SetAnsiCodePageForTesting(0);
}

// The program's own files as an older version left them, 8-bit in the page
// it ran in, made UTF-8 all at once, in the page given, whatever page this
// run has, each with a copy of its old bytes beside it. A file without a mark
// is the earlier version's whatever its bytes look like: one whose bytes
// would also be UTF-8 is converted from the page too.
TEST_F(ProfileStrings, TheProgramsOwnFilesOfOlderFormsAreConvertedTogether)
{
    const std::u16string favourite = u"Drukarka \u0141\u00F3d\u017A", line = u"Linia \u017C\u00F3\u0142w";
    const std::string favouriteBytes = std::string("Drukarka \xA3\xF3") + "d\x9F";
    ASSERT_TRUE(SetAnsiCodePageForTesting(1251));
    WriteFile(Data / "Port.ini", "[Slot1]\r\nName=" + favouriteBytes + "\r\n");
    WriteFile(Data / "Network.ini", "[Printer 0]\r\nFavourite=" + favouriteBytes + "\r\n");
    const std::string users = "[1]\r\nName=" + Utf8(line) + "\r\n";
    WriteFile(Data / "Users.INI", users);
    WriteFile(Config / "Varnimo.INI",
              "[Communications]\r\nFavourite=" + favouriteBytes + "\r\n[General]\r\nLanguage=POLISH\r\n");
    WriteFile(Data / "Utf16.ini", Utf16LE(u"\uFEFF[S]\r\nk=\u017C\r\n"));
    std::vector<std::string> converted;
    auto note = [&](const char* name) {
        return [&converted, name](TIniDocument&, UINT page) {
            converted.push_back(std::string(name) + " " + std::to_string(page));
        };
    };
    const TOwnFilesConversion conversion = ConvertOwnProfileFiles({{".\\Port.ini", note("Port.ini")},
                                                                   {".\\Users.INI", note("Users.INI")},
                                                                   {".\\Network.ini", note("Network.ini")},
                                                                   {".\\Missing.ini", note("Missing.ini")},
                                                                   {".\\Utf16.ini", note("Utf16.ini")},
                                                                   {"Varnimo.INI", note("Varnimo.INI")}},
                                                                  1250);
    EXPECT_TRUE(conversion.Problems.empty());
    std::vector<std::string> named;
    for (const TOwnFileConverted& file : conversion.Converted) {
        named.push_back(file.FileName);
        EXPECT_EQ(file.CodePage, 1250u);
        EXPECT_EQ(fs::path(file.Copy), fs::path(file.Path + ".cp1250"));
    }
    EXPECT_EQ(named,
              (std::vector<std::string>{".\\Port.ini", ".\\Users.INI", ".\\Network.ini", "Varnimo.INI"}));
    EXPECT_EQ("[Slot1]\r\nName=" + favouriteBytes + "\r\n", ReadFile(Data / "Port.ini.cp1250"));
    EXPECT_EQ("[Communications]\r\nFavourite=" + favouriteBytes + "\r\n[General]\r\nLanguage=POLISH\r\n",
              ReadFile(Config / "Varnimo.INI.cp1250"));
    EXPECT_EQ(users, ReadFile(Data / "Users.INI.cp1250"));
    // Only the 8-bit ones were taken from a page.
    EXPECT_EQ(converted, (std::vector<std::string>{"Port.ini 1250", "Users.INI 1250", "Network.ini 1250",
                                                   "Varnimo.INI 1250"}));
    const std::string mark = "\xEF\xBB\xBF";
    EXPECT_EQ(mark + "[Slot1]\r\nName=" + Utf8(favourite) + "\r\n", ReadFile(Data / "Port.ini"));
    EXPECT_EQ(mark + "[Printer 0]\r\nFavourite=" + Utf8(favourite) + "\r\n", ReadFile(Data / "Network.ini"));
    const std::u16string usersLine = MultiByteToWide(Utf8(line), 1250);
    EXPECT_EQ(mark + "[1]\r\nName=" + Utf8(usersLine) + "\r\n", ReadFile(Data / "Users.INI"));
    EXPECT_EQ(mark + "[Communications]\r\nFavourite=" + Utf8(favourite) +
                  "\r\n[General]\r\nLanguage=POLISH\r\n",
              ReadFile(Config / "Varnimo.INI"));
    EXPECT_EQ(Utf16LE(u"\uFEFF[S]\r\nk=\u017C\r\n"), ReadFile(Data / "Utf16.ini"));
    EXPECT_FALSE(fs::exists(Data / "Missing.ini"));
    for (UINT page : {1251u, 932u, 1252u}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(SetAnsiCodePageForTesting(page));
        EXPECT_EQ(favourite, ReadW(u"Slot1", u"Name", u".\\Port.ini"));
        EXPECT_EQ(favourite, ReadW(u"Communications", u"Favourite", u"Varnimo.INI"));
        EXPECT_EQ(usersLine, ReadW(u"1", u"Name", u".\\Users.INI"));
    }
    // Converted once: a second start finds nothing to do.
    converted.clear();
    ConvertOwnProfileFiles({{".\\Port.ini", note("Port.ini")}}, 1251);
    EXPECT_TRUE(converted.empty());
    EXPECT_EQ(mark + "[Slot1]\r\nName=" + Utf8(favourite) + "\r\n", ReadFile(Data / "Port.ini"));
    SetAnsiCodePageForTesting(0);
}

// A file without a mark that appears while the program runs (a folder of
// the earlier version copied in) is that version's text: read in its page,
// and written back in UTF-8 with its mark once a copy of its old bytes is
// kept; its bytes being UTF-8 too changes nothing. A tool's UTF-8 carries the
// mark and is read as it is.
TEST_F(ProfileStrings, OwnFilesWithoutAMarkWrittenWhileRunningAreTheEarlierVersions)
{
    ASSERT_TRUE(SetAnsiCodePageForTesting(1250));
    ConvertOwnProfileFiles({{".\\Port.ini", {}}}, 1250);
    const std::u16string line = u"Linia \u017C\u00F3\u0142w";
    const std::u16string paged = MultiByteToWide(Utf8(line), 1250);
    const std::string old = "[Slot1]\r\nName=" + Utf8(line) + "\r\n";
    WriteFile(Data / "Port.ini", old);
    EXPECT_EQ(paged, ReadW(u"Slot1", u"Name", u".\\Port.ini"));
    EXPECT_TRUE(WritePrivateProfileStringW(u"Slot1", u"Printer", u"Zelt 64e", u".\\Port.ini"));
    EXPECT_EQ("\xEF\xBB\xBF[Slot1]\r\nName=" + Utf8(paged) + "\r\nPrinter=Zelt 64e\r\n",
              ReadFile(Data / "Port.ini"));
    EXPECT_EQ(old, ReadFile(Data / "Port.ini.cp1250"));
    EXPECT_EQ(paged, ReadW(u"Slot1", u"Name", u".\\Port.ini"));
    // A tool's UTF-8 with its mark is read whole and written as it is.
    WriteFile(Data / "Port.ini", "\xEF\xBB\xBF[Slot1]\r\nName=" + Utf8(line) + "\r\n");
    EXPECT_EQ(line, ReadW(u"Slot1", u"Name", u".\\Port.ini"));
    EXPECT_TRUE(WritePrivateProfileStringW(u"Slot1", u"Printer", u"Zelt 64e", u".\\Port.ini"));
    EXPECT_EQ("\xEF\xBB\xBF[Slot1]\r\nName=" + Utf8(line) + "\r\nPrinter=Zelt 64e\r\n",
              ReadFile(Data / "Port.ini"));
    // Another program's file keeps the old rule: 8-bit text in the page.
    WriteFile(Data / "Other.ini", "[S]\r\nk=" + Utf8(line) + "\r\n");
    EXPECT_EQ(MultiByteToWide(Utf8(line), 1250), ReadW(u"S", u"k", u".\\Other.ini"));
    SetAnsiCodePageForTesting(0);
}

// What is no text in an own file is named with its line and never written
// over, by a single write, a batch or a writer of the whole file.
TEST_F(ProfileStrings, OwnFilesThatAreNoTextAreNamedAndLeftAsTheyAre)
{
    struct Row {
        const char* What;
        std::string Bytes;
        size_t Line;
    } rows[] = {
        {"a byte that is not UTF-8", "\xEF\xBB\xBF[Slot1]\r\nName=ok\r\nPrinter=Zelt \xFF\r\n", 3},
        {"a cut character at the end", "\xEF\xBB\xBF[Slot1]\r\nName=\xC5", 2},
        {"an overlong form", "\xEF\xBB\xBF[Slot1]\n\nName=\xC0\xAF\n", 3},
        {"a surrogate", "\xEF\xBB\xBF[Slot1]\rName=\xED\xA0\x80\r", 2},
        {"a NUL in UTF-8", std::string("\xEF\xBB\xBF[Slot1]\r\nName=a\0b\r\n", 21), 2},
        {"a NUL in 8-bit text", std::string("[Slot1]\r\nName=\xA3\0\r\n", 18), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        WriteFile(Data / "Port.ini", row.Bytes);
        const auto problems = ConvertOwnProfileFiles({{".\\Port.ini", {}}}, 1250).Problems;
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].Kind, TOwnFileProblem::TKind::NotText);
        EXPECT_EQ(problems[0].Line, row.Line);
        EXPECT_EQ(problems[0].FileName, ".\\Port.ini");
        EXPECT_EQ(fs::path(problems[0].Path), Data / "Port.ini");
        EXPECT_EQ(row.Bytes, ReadFile(Data / "Port.ini"));
        EXPECT_FALSE(WritePrivateProfileStringW(u"Slot1", u"Name", u"x", u".\\Port.ini"));
        EXPECT_EQ(ERROR_INVALID_DATA, GetLastError());
        {
            TProfileWriteBatch batch(TProfileFileForm::Unicode);
            EXPECT_FALSE(WritePrivateProfileStringW(u"Slot1", u"Name", u"x", u".\\Port.ini"));
        }
        EXPECT_FALSE(OwnProfileFileReplaceable(".\\Port.ini"));
        EXPECT_EQ(row.Bytes, ReadFile(Data / "Port.ini"));
    }
    WriteFile(Data / "Port.ini", "\xEF\xBB\xBF[Slot1]\r\nName=ok\r\n");
    EXPECT_TRUE(OwnProfileFileReplaceable(".\\Port.ini"));
    EXPECT_TRUE(WritePrivateProfileStringW(u"Slot1", u"Name", u"x", u".\\Port.ini"));
}

// A pipe in place of a file, or a file beyond the limit: refused at once,
// named, left as it is.
TEST_F(ProfileStrings, OwnFilesThatCannotBeReadAreNamed)
{
    ASSERT_EQ(0, mkfifo((Data / "Port.ini").c_str(), 0600));
    std::string big = "[S]\r\nk=v\r\n";
    big.resize(ProfileFileSizeLimit + 1, ';');
    WriteFile(Data / "Network.ini", big);
    // Neither the reads nor the check wait for a writer of the pipe.
    EXPECT_EQ(u"", ReadW(u"Slot1", u"Name", u".\\Port.ini"));
    EXPECT_FALSE(WritePrivateProfileStringW(u"Slot1", u"Name", u"x", u".\\Port.ini"));
    const auto problems =
        ConvertOwnProfileFiles({{".\\Port.ini", {}}, {".\\Network.ini", {}}}, 1250).Problems;
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].Kind, TOwnFileProblem::TKind::NotAFile);
    EXPECT_EQ(problems[1].Kind, TOwnFileProblem::TKind::TooLarge);
    EXPECT_TRUE(fs::is_fifo(Data / "Port.ini"));
    EXPECT_EQ(big.size(), fs::file_size(Data / "Network.ini"));
}

// An own file without a mark is the earlier version's text in its page,
// wherever it comes from: before this version wrote any of the files and
// after, whether or not its bytes would also be UTF-8 (Polish capitals whose
// bytes happen to be UTF-8 of letters the page lacks, or of letters it has).
// No test of the bytes decides it; ASCII alone reads the same either way and
// is left as it is. What is converted keeps its old bytes in a copy beside
// it, and nothing is called no text.
TEST_F(ProfileStrings, AFileWithoutAMarkIsTakenByWhereItComesFrom)
{
    const std::string mark = "\xEF\xBB\xBF";
    auto paged = [](const std::string& bytes) { return MultiByteToWide(bytes, 1250); };
    struct Row {
        const char* What;
        bool Written; // this version has written another of the files
        std::string Name;
        std::u16string Read;
        bool Converted;
        size_t NotTextLine;
    } rows[] = {
        {"STÓŁ 2 of the earlier version", false, "ST\xD3\xA3 2", u"ST\u00D3\u0141 2", true, 0},
        {"KÓŁKO", false, "K\xD3\xA3KO", u"K\u00D3\u0141KO", true, 0},
        {"PÓŁKA", false, "P\xD3\xA3KA", u"P\u00D3\u0141KA", true, 0},
        {"WĘŻE", false,
         "W\xCA\xAF"
         "E",
         u"W\u0118\u017BE", true, 0},
        {"Łódź, which is no UTF-8", false,
         "\xA3\xF3"
         "d\x9F",
         u"\u0141\u00F3d\u017A", true, 0},
        {"bytes that are also UTF-8 of the page's letters", false, Utf8(u"Linia \u017C\u00F3\u0142w"),
         paged(Utf8(u"Linia \u017C\u00F3\u0142w")), true, 0},
        {"plain ASCII", false, "Line 1", u"Line 1", false, 0},
        {"STÓŁ 2 once this version wrote", true, "ST\xD3\xA3 2", u"ST\u00D3\u0141 2", true, 0},
        {"bytes that are also UTF-8 once this version wrote", true, Utf8(u"\u041B\u0438\u043D\u0438\u044F"),
         paged(Utf8(u"\u041B\u0438\u043D\u0438\u044F")), true, 0},
        {"UTF-8 and a stray byte once this version wrote", true, Utf8(u"\u017Baneta") + "\r\nNote=\xB3",
         paged(Utf8(u"\u017Baneta")), true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        for (const char* name : {"Port.ini", "Port.ini.cp1250", "Users.INI"})
            fs::remove(Data / name);
        if (row.Written)
            WriteFile(Data / "Users.INI", mark + "[1]\r\nName=x\r\n");
        const std::string old = "[Slot1]\r\nName=" + row.Name + "\r\n";
        WriteFile(Data / "Port.ini", old);
        ASSERT_TRUE(SetAnsiCodePageForTesting(1252));
        const TOwnFilesConversion conversion =
            ConvertOwnProfileFiles({{".\\Port.ini", {}}, {".\\Users.INI", {}}}, 1250);
        // Read whole in any page.
        ASSERT_TRUE(SetAnsiCodePageForTesting(1251));
        EXPECT_EQ(row.Read, ReadW(u"Slot1", u"Name", u".\\Port.ini"));
        if (row.Converted) {
            ASSERT_EQ(conversion.Converted.size(), 1u);
            EXPECT_EQ(conversion.Converted[0].CodePage, 1250u);
            EXPECT_EQ(mark + Utf8(paged(old)), ReadFile(Data / "Port.ini"));
            EXPECT_EQ(old, ReadFile(Data / "Port.ini.cp1250"));
        } else {
            EXPECT_TRUE(conversion.Converted.empty());
            EXPECT_EQ(old, ReadFile(Data / "Port.ini"));
            EXPECT_FALSE(fs::exists(Data / "Port.ini.cp1250"));
        }
        if (row.NotTextLine) {
            ASSERT_EQ(conversion.Problems.size(), 1u);
            EXPECT_EQ(conversion.Problems[0].Kind, TOwnFileProblem::TKind::NotText);
            EXPECT_EQ(conversion.Problems[0].Line, row.NotTextLine);
            EXPECT_FALSE(WritePrivateProfileStringW(u"Slot1", u"Name", u"x", u".\\Port.ini"));
            EXPECT_FALSE(OwnProfileFileReplaceable(".\\Port.ini"));
            EXPECT_EQ(old, ReadFile(Data / "Port.ini"));
        } else {
            EXPECT_TRUE(conversion.Problems.empty());
        }
    }
    SetAnsiCodePageForTesting(0);
}

// An earlier version's file that the user made read-only is not replaced:
// it is named once and read in its page, and the copy of its bytes tells
// later starts, once this version has written its other files, what it is.
// Made writable again, it is converted from that copy's page, without a
// second copy.
TEST_F(ProfileStrings, AReadOnlyFileOfTheEarlierVersionIsLeftAndReadInItsPage)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string old = "[Slot1]\r\nName=ST\xD3\xA3 2\r\n";
    const std::u16string name = u"ST\u00D3\u0141 2";
    WriteFile(Data / "Port.ini", old);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(Data / "Port.ini", readOnly);
    auto convert = [] { return ConvertOwnProfileFiles({{".\\Port.ini", {}}, {"Varnimo.INI", {}}}, 1250); };
    ASSERT_TRUE(SetAnsiCodePageForTesting(1251));

    TOwnFilesConversion conversion = convert();
    EXPECT_TRUE(conversion.Converted.empty());
    ASSERT_EQ(conversion.Problems.size(), 1u);
    EXPECT_EQ(conversion.Problems[0].Kind, TOwnFileProblem::TKind::ReadOnly);
    EXPECT_EQ(conversion.Problems[0].CodePage, 1250u);
    EXPECT_EQ(old, ReadFile(Data / "Port.ini"));
    EXPECT_EQ(old, ReadFile(Data / "Port.ini.cp1250"));
    EXPECT_EQ(fs::status(Data / "Port.ini.cp1250").permissions(), readOnly);
    EXPECT_EQ(name, ReadW(u"Slot1", u"Name", u".\\Port.ini"));

    // This version has written its settings since.
    WriteFile(Config / "Varnimo.INI", mark + "[General]\r\nCrosshairs=TRUE\r\n");
    conversion = convert();
    EXPECT_TRUE(conversion.Converted.empty());
    EXPECT_TRUE(conversion.Problems.empty());
    EXPECT_EQ(name, ReadW(u"Slot1", u"Name", u".\\Port.ini"));
    EXPECT_EQ(old, ReadFile(Data / "Port.ini"));

    fs::permissions(Data / "Port.ini", fs::perms::owner_write, fs::perm_options::add);
    conversion = convert();
    EXPECT_TRUE(conversion.Problems.empty());
    ASSERT_EQ(conversion.Converted.size(), 1u);
    EXPECT_EQ(fs::path(conversion.Converted[0].Copy), Data / "Port.ini.cp1250");
    EXPECT_EQ(mark + "[Slot1]\r\nName=" + Utf8(name) + "\r\n", ReadFile(Data / "Port.ini"));
    EXPECT_EQ(old, ReadFile(Data / "Port.ini.cp1250"));
    int copies = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(Data))
        copies += entry.path().filename().string().starts_with("Port.ini.") ? 1 : 0;
    EXPECT_EQ(copies, 1);
    SetAnsiCodePageForTesting(0);
}

// Names of an earlier version's page whose bytes happen to be UTF-8 too,
// made at random for double-byte and 8-bit pages (the seed is said on a
// failure): each is read as the page's letters after the conversion, never
// as the UTF-8 its bytes would also be.
TEST_F(ProfileStrings, NamesWhoseBytesLookLikeUtf8AreThePages)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string mark = "\xEF\xBB\xBF";
    for (UINT page : {932u, 936u, 949u, 1250u, 1251u, 1252u}) {
        SCOPED_TRACE(page);
        // The page's characters whose bytes are a two-byte UTF-8 character.
        std::vector<std::string> characters;
        for (int lead = 0xC2; lead <= 0xDF; ++lead)
            for (int trail = 0x80; trail <= 0xBF; ++trail) {
                const std::string bytes{char(lead), char(trail)};
                const std::u16string text = MultiByteToWide(bytes, page);
                bool lost = false;
                if (text.find(u'\uFFFD') == std::u16string::npos &&
                    WideToMultiByte(text, page, &lost) == bytes && !lost)
                    characters.push_back(bytes);
            }
        ASSERT_FALSE(characters.empty());
        for (int round = 0; round < 8; ++round) {
            std::string name;
            const int count = 1 + int(random() % 4);
            for (int i = 0; i < count; ++i) {
                // Blanks only inside: the reader trims a value's ends.
                if (i > 0 && random() % 2)
                    name += char('A' + random() % 26);
                if (i > 0 && random() % 3 == 0)
                    name += ' ';
                name += characters[random() % characters.size()];
            }
            SCOPED_TRACE(name);
            const std::u16string expected = MultiByteToWide(name, page);
            ASSERT_NE(expected, MultiByteToWide(name, CP_UTF8));
            for (const fs::directory_entry& entry : fs::directory_iterator(Data))
                if (entry.path().filename().string().starts_with("Port.ini"))
                    fs::remove(entry.path());
            const std::string old = "[Slot1]\r\nName=" + name + "\r\n";
            WriteFile(Data / "Port.ini", old);
            const TOwnFilesConversion conversion = ConvertOwnProfileFiles({{".\\Port.ini", {}}}, page);
            EXPECT_TRUE(conversion.Problems.empty());
            ASSERT_EQ(conversion.Converted.size(), 1u);
            EXPECT_EQ(conversion.Converted[0].CodePage, page);
            EXPECT_EQ(old, ReadFile(Data / ("Port.ini.cp" + std::to_string(page))));
            EXPECT_EQ(mark + "[Slot1]\r\nName=" + Utf8(expected) + "\r\n", ReadFile(Data / "Port.ini"));
            ASSERT_TRUE(SetAnsiCodePageForTesting(1252));
            EXPECT_EQ(expected, ReadW(u"Slot1", u"Name", u".\\Port.ini"));
        }
    }
    SetAnsiCodePageForTesting(0);
}

// Only a copy the conversion made decides the page an earlier version's file
// is taken in, and only a record of its own the page of a conversion under
// way: a symbolic link or a second name of the file itself, a link to a file
// elsewhere, or a record that is a link, says nothing. The file is converted
// in the page of this start.
TEST_F(ProfileStrings, OnlyACopyOfOursDecidesThePage)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string old = "[Slot1]\r\nName=ST\xD3\xA3 2\r\n";
    const std::u16string name = u"ST\u00D3\u0141 2";
    const fs::path port = Data / "Port.ini", record = Config / OwnFilesConversionRecord,
                   elsewhere = Data / "elsewhere";
    const std::string recorded = mark + "[Conversion]\r\nCode Page=1252\r\n";
    struct Row {
        const char* What;
        std::function<void()> Make;
    } rows[] = {
        {"a link to the file itself", [&] { fs::create_symlink("Port.ini", Data / "Port.ini.cp1252"); }},
        {"a second name of the file", [&] { fs::create_hard_link(port, Data / "Port.ini.cp1252"); }},
        {"a link to the same bytes elsewhere",
         [&] {
             WriteFile(elsewhere, old);
             fs::create_symlink(elsewhere, Data / "Port.ini.cp1252");
         }},
        {"a record that is a link",
         [&] {
             WriteFile(elsewhere, recorded);
             fs::create_symlink(elsewhere, record);
         }},
    };
    ASSERT_TRUE(SetAnsiCodePageForTesting(1251));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        for (const fs::directory_entry& entry : fs::directory_iterator(Data))
            if (entry.path().filename().string().starts_with("Port.ini"))
                fs::remove(entry.path());
        fs::remove(record);
        fs::remove(elsewhere);
        WriteFile(port, old);
        row.Make();
        const TOwnFilesConversion conversion = ConvertOwnProfileFiles({{".\\Port.ini", {}}}, 1250);
        EXPECT_TRUE(conversion.Problems.empty());
        ASSERT_EQ(conversion.Converted.size(), 1u);
        EXPECT_EQ(conversion.Converted[0].CodePage, 1250u);
        EXPECT_EQ(fs::path(conversion.Converted[0].Copy), Data / "Port.ini.cp1250");
        EXPECT_EQ(old, ReadFile(Data / "Port.ini.cp1250"));
        EXPECT_EQ(name, ReadW(u"Slot1", u"Name", u".\\Port.ini"));
        EXPECT_EQ(mark + "[Slot1]\r\nName=" + Utf8(name) + "\r\n", ReadFile(port));
        // The record went with the conversion; what a link pointed to stays.
        EXPECT_FALSE(fs::exists(fs::symlink_status(record)));
        if (fs::exists(elsewhere))
            EXPECT_TRUE(ReadFile(elsewhere) == old || ReadFile(elsewhere) == recorded);
    }
    SetAnsiCodePageForTesting(0);
}

namespace {

// An earlier version's four own files, in the Polish page.
struct TOlderFiles {
    const char* Name;
    fs::path Path;
    std::string Bytes;
};

std::vector<TOlderFiles> OlderPolishFiles(const fs::path& data, const fs::path& config, size_t padding = 0)
{
    return {
        {".\\Port.ini", data / "Port.ini", "[Slot1]\r\nName=ST\xD3\xA3 2\r\n"},
        {".\\Users.INI", data / "Users.INI", "[1]\r\nName=K\xD3\xA3KO\r\n"},
        {".\\Network.ini", data / "Network.ini",
         "[Printer 0]\r\nFavourite=ST\xD3\xA3 2\r\n" + std::string(padding, ';') + "\r\n"},
        {"Varnimo.INI", config / "Varnimo.INI",
         "[Recent Files]\r\n1=P\xD3\xA3KA.VNL\r\n" + std::string(padding, ';') + "\r\n"},
    };
}

void PutOlderFiles(const std::vector<TOlderFiles>& files, const fs::path& data, const fs::path& config)
{
    for (const fs::path& folder : {data, config})
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                fs::remove(entry.path());
    for (const TOlderFiles& file : files)
        WriteFile(file.Path, file.Bytes);
}

std::vector<TOwnProfileFile> OwnFilesOf(const std::vector<TOlderFiles>& files)
{
    std::vector<TOwnProfileFile> own;
    for (const TOlderFiles& file : files)
        own.push_back({file.Name, {}});
    return own;
}

// After the start that finishes the conversion: every file is UTF-8 with its
// mark and holds the Polish letters, beside exactly one copy of its old bytes.
void ExpectAllConverted(const std::vector<TOlderFiles>& files)
{
    for (const TOlderFiles& file : files) {
        SCOPED_TRACE(file.Path);
        EXPECT_EQ("\xEF\xBB\xBF" + Utf8(MultiByteToWide(file.Bytes, 1250)), ReadFile(file.Path));
        EXPECT_EQ(file.Bytes, ReadFile(file.Path.string() + ".cp1250"));
        int copies = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(file.Path.parent_path()))
            copies +=
                entry.path().filename().string().starts_with(file.Path.filename().string() + ".") ? 1 : 0;
        EXPECT_EQ(copies, 1);
    }
}

} // namespace

// A conversion whose process is killed after any file is finished by the
// next start in the page it began with, although that start would take
// another: each file converted once, with one copy of its old bytes, nothing
// called no text, and no record left behind.
TEST_F(ProfileStrings, AConversionKilledAfterAnyFileIsFinishedInItsPage)
{
    const std::vector<TOlderFiles> files = OlderPolishFiles(Data, Config);
    const fs::path record = Config / OwnFilesConversionRecord;
    ASSERT_TRUE(SetAnsiCodePageForTesting(1250));
    for (size_t cut = 0; cut < files.size(); ++cut) {
        SCOPED_TRACE("killed while converting file " + std::to_string(cut + 1));
        PutOlderFiles(files, Data, Config);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Killed once the copy of file `cut` is kept, before it is replaced.
            std::vector<TOwnProfileFile> own = OwnFilesOf(files);
            own[cut].Converted = [](TIniDocument&, UINT) { raise(SIGKILL); };
            ConvertOwnProfileFiles(own, 1250);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(ReadFile(files[i].Path).starts_with("\xEF\xBB\xBF"), i < cut) << files[i].Path;
        EXPECT_TRUE(fs::is_regular_file(record));

        // The next start's own page would be the Russian one.
        ASSERT_TRUE(SetAnsiCodePageForTesting(1251));
        const TOwnFilesConversion next = ConvertOwnProfileFiles(OwnFilesOf(files), 1251);
        EXPECT_TRUE(next.Problems.empty());
        ASSERT_EQ(next.Converted.size(), files.size() - cut);
        for (const TOwnFileConverted& converted : next.Converted)
            EXPECT_EQ(converted.CodePage, 1250u);
        ExpectAllConverted(files);
        EXPECT_FALSE(fs::exists(fs::symlink_status(record)));
        EXPECT_EQ(u"ST\u00D3\u0141 2", ReadW(u"Slot1", u"Name", u".\\Port.ini"));
        EXPECT_EQ(u"P\u00D3\u0141KA.VNL", ReadW(u"Recent Files", u"1", u"Varnimo.INI"));
        EXPECT_TRUE(WritePrivateProfileStringW(u"General", u"Crosshairs", u"TRUE", u"Varnimo.INI"));
    }
    SetAnsiCodePageForTesting(0);
}

// A conversion that a full disk or a folder it may not write cuts off leaves
// the files it did not reach named as not converted (never as no text), read
// in their page; the first start that has the room or the right finishes it,
// in the page on record. Where not even the record could be written, nothing
// was begun and that start converts them in its own page.
TEST_F(ProfileStrings, AConversionCutOffByAFullDiskOrAReadOnlyFolderIsFinishedLater)
{
    using TKind = TOwnFileProblem::TKind;
    const fs::path record = Config / OwnFilesConversionRecord;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    struct Row {
        const char* What;
        size_t Padding;   // makes Network.ini and Varnimo.INI too big for the full disk
        fs::path Locked;  // a folder that cannot be written
        size_t Converted; // files the cut-off start converted
        bool Recorded;    // whether it could put its page on record
        UINT NextPage;    // the page the next start would take of its own
    } rows[] = {
        {"a full disk", 8192, {}, 2, true, 1251},
        {"the data folder read-only", 0, Data, 1, true, 1251},
        {"the settings folder read-only", 0, Config, 0, false, 1250},
    };
    ASSERT_TRUE(SetAnsiCodePageForTesting(1250));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        const std::vector<TOlderFiles> files = OlderPolishFiles(Data, Config, row.Padding);
        PutOlderFiles(files, Data, Config);
        TOwnFilesConversion first;
        {
            std::optional<testsupport::FileSizeLimit> full;
            if (row.Padding)
                full.emplace(4096);
            std::optional<testsupport::NoFileAccessOverride> asUser;
            if (!row.Locked.empty()) {
                asUser.emplace();
                fs::permissions(row.Locked, readOnly);
            }
            first = ConvertOwnProfileFiles(OwnFilesOf(files), 1250);
            if (!row.Locked.empty())
                fs::permissions(row.Locked, fs::perms::owner_all);
        }
        EXPECT_EQ(first.Converted.size(), row.Converted);
        EXPECT_EQ(first.Problems.size(), files.size() - row.Converted);
        for (const TOwnFileProblem& problem : first.Problems) {
            EXPECT_EQ(problem.Kind, TKind::NotConverted) << problem.FileName;
            EXPECT_EQ(problem.CodePage, 1250u);
        }
        EXPECT_EQ(u"ST\u00D3\u0141 2", ReadW(u"Slot1", u"Name", u".\\Port.ini"));
        EXPECT_EQ(u"P\u00D3\u0141KA.VNL", ReadW(u"Recent Files", u"1", u"Varnimo.INI"));
        EXPECT_EQ(fs::is_regular_file(record), row.Recorded);

        ASSERT_TRUE(SetAnsiCodePageForTesting(row.NextPage));
        const TOwnFilesConversion next = ConvertOwnProfileFiles(OwnFilesOf(files), row.NextPage);
        EXPECT_TRUE(next.Problems.empty());
        EXPECT_EQ(next.Converted.size(), files.size() - row.Converted);
        ExpectAllConverted(files);
        EXPECT_FALSE(fs::exists(fs::symlink_status(record)));
        EXPECT_EQ(u"P\u00D3\u0141KA.VNL", ReadW(u"Recent Files", u"1", u"Varnimo.INI"));
        EXPECT_TRUE(WritePrivateProfileStringW(u"General", u"Crosshairs", u"TRUE", u"Varnimo.INI"));
        ASSERT_TRUE(SetAnsiCodePageForTesting(1250));
    }
    SetAnsiCodePageForTesting(0);
}

// A write that would take a file beyond the limit the reader holds it to
// fails, and the file stays as it was: one key, a batch, or the conversion
// of an 8-bit file whose letters take more bytes in UTF-8 (which is named,
// read in its page and kept in its copy).
TEST_F(ProfileStrings, WritesBeyondTheSizeLimitLeaveTheFile)
{
    std::string near = "[S]\r\nk=v\r\n";
    near.resize(ProfileFileSizeLimit - 4, ';');
    WriteFile(Config / "near.ini", near);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "longer value", "near.ini"));
    EXPECT_EQ(ERROR_FILE_TOO_LARGE, GetLastError());
    {
        TProfileWriteBatch batch;
        EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "longer value", "near.ini"));
        EXPECT_FALSE(batch.Commit());
        EXPECT_EQ(ERROR_FILE_TOO_LARGE, GetLastError());
    }
    EXPECT_EQ(near, ReadFile(Config / "near.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "w", "near.ini"));

    ASSERT_TRUE(SetAnsiCodePageForTesting(1250));
    std::string letters = "[S]\r\nk=v\r\n;";
    letters.resize(ProfileFileSizeLimit / 2 + 16, '\xB3');
    WriteFile(Data / "Port.ini", letters);
    const TOwnFilesConversion conversion = ConvertOwnProfileFiles({{".\\Port.ini", {}}}, 1250);
    EXPECT_TRUE(conversion.Converted.empty());
    ASSERT_EQ(conversion.Problems.size(), 1u);
    EXPECT_EQ(conversion.Problems[0].Kind, TOwnFileProblem::TKind::NotConverted);
    EXPECT_EQ(conversion.Problems[0].Error, ERROR_FILE_TOO_LARGE);
    EXPECT_EQ(conversion.Problems[0].CodePage, 1250u);
    EXPECT_EQ(letters, ReadFile(Data / "Port.ini"));
    EXPECT_EQ(letters, ReadFile(Data / "Port.ini.cp1250"));
    ASSERT_TRUE(SetAnsiCodePageForTesting(1251));
    EXPECT_EQ(u"v", ReadW(u"S", u"k", u".\\Port.ini"));
    SetAnsiCodePageForTesting(0);
}

TEST_F(ProfileStrings, IntegerValues)
{
    WriteFile(Config / "int.ini",
              "[S]\r\na=42\r\nb= -7\r\nc=0x1F\r\nd=12abc\r\ne=abc\r\nf=\r\ng=\"5\"\r\nh=+3\r\n");
    struct Row {
        const char* Key;
        UINT Value;
    } rows[] = {
        {"a", 42},       {"b", static_cast<UINT>(-7)},
        {"c", 31},       {"d", 12},
        {"e", 0},        {"f", 99},
        {"g", 5},        {"h", 3},
        {"missing", 99},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.Value, GetPrivateProfileIntA("S", row.Key, 99, "int.ini")) << row.Key;
    EXPECT_EQ(31u, GetPrivateProfileIntW(u"s", u"C", 99, u"int.ini"));
}

TEST_F(ProfileStrings, GarbledFilesGiveDefaults)
{
    std::string junk;
    for (int i = 0; i < 100000; ++i)
        junk.push_back(static_cast<char>((i * 2654435761u) >> 24));
    struct Row {
        const char* What;
        std::string Bytes;
    } rows[] = {
        {"binary junk", junk},
        {"lone CRs", "[Other]\rk=v\r\r"},
        {"a very long line", "[Other]\r\n" + std::string(1 << 20, 'k') + "=v\r\n"},
        {"NULs", std::string("[S\0]\r\nk\0=v\r\n", 12)},
        {"half a UTF-16 mark", "\xFF"},
        {"UTF-16 mark only", "\xFF\xFE"},
    };
    for (const auto& row : rows) {
        WriteFile(Config / "garbled.ini", row.Bytes);
        EXPECT_EQ("default", Read("S", "k", "garbled.ini", "default")) << row.What;
        EXPECT_EQ(u"", ReadW(u"S", u"k", u"garbled.ini")) << row.What;
        EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", "garbled.ini")) << row.What;
        EXPECT_EQ("v", Read("S", "k", "garbled.ini")) << row.What;
    }
}

TEST_F(ProfileStrings, FilesAboveTheSizeLimitAreRefusedWhole)
{
    const std::string head = "[S]\r\nk=v\r\n";
    auto padded = [&](size_t size, char fill) {
        std::string bytes = head;
        bytes.resize(size - 6, fill);
        return bytes + "\rm=end";
    };
    struct Row {
        const char* What;
        std::string Bytes;
        bool Refused;
    } rows[] = {
        {"comments at the limit", padded(ProfileFileSizeLimit, ';'), false},
        {"bare CRs at the limit", padded(ProfileFileSizeLimit, '\r'), false},
        {"one byte above", padded(ProfileFileSizeLimit + 1, ';'), true},
        {"bare CRs above", padded(ProfileFileSizeLimit + 4096, '\r'), true},
    };
    for (const auto& row : rows) {
        WriteFile(Config / "big.ini", row.Bytes);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(row.Refused ? "none" : "v", Read("S", "k", "big.ini", "none")) << row.What;
        EXPECT_EQ(row.Refused ? "none" : "end", Read("S", "m", "big.ini", "none")) << row.What;
        EXPECT_EQ(row.Refused ? ERROR_FILE_TOO_LARGE : ERROR_SUCCESS, GetLastError()) << row.What;
        auto [names, length] = List(nullptr, "big.ini", 8);
        EXPECT_EQ(row.Refused ? std::string() : std::string("S\0", 2), names.substr(0, length)) << row.What;
        EXPECT_EQ(row.Refused ? FALSE : TRUE, WritePrivateProfileStringA("S", "k", "w", "big.ini"))
            << row.What;
        if (row.Refused) {
            EXPECT_EQ(ERROR_FILE_TOO_LARGE, GetLastError()) << row.What;
            EXPECT_EQ(row.Bytes, ReadFile(Config / "big.ini")) << row.What;
        }
    }
}

TEST_F(ProfileStrings, WritersInSeveralThreadsLoseNothing)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i) {
                std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
                WritePrivateProfileStringA("S", key.c_str(), "v", "threads.ini");
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::vector<char> buffer(4096);
    GetPrivateProfileStringA("S", nullptr, "", buffer.data(), 4096, "threads.ini");
    int keys = 0;
    for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1)
        ++keys;
    EXPECT_EQ(100, keys);
}

} // namespace
