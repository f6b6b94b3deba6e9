/*
 * Exercises the wide-character wrappers named Uni_ against the real file system and system: file
 * creation and sharing, case-blind lookup, folders, moves, copies, attributes, path and volume
 * queries, find enumeration, modules, computer and user names, shell execution, string comparison,
 * character types, case mapping, the string table and currency formatting. The UniFiles fixture
 * owns a scratch folder, and relative names starting "unifiles" land in that folder at Root.
 * Results are checked both by return value and by GetLastError, so each error check has to follow
 * directly after the call it inspects.
 */
#include "widgets/core/UniApi.h"
// The window calls and the wide calls share their show commands: both headers
// build together.
#include "platform/gui/windows/WindowObject.h"
#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/widgets/core/ScratchFolder.h"
#include "widgets/core/WStrUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Fixture whose Write and Read take paths built from Root and make them relative before handing
// them to the scratch folder, whose own helpers work with relative paths.
class UniFiles : public testing::Test {
protected:
    ScratchFolder Folder{"unifiles"};
    // Root refers to Folder.Path, so Folder must stay declared above it to be built first.
    const fs::path& Root = Folder.Path;
    void Write(const fs::path& path, const std::string& bytes)
    {
        Folder.Write(path.lexically_relative(Root), bytes);
    }
    std::string Read(const fs::path& path) { return Folder.Read(path.lexically_relative(Root)); }
};

TEST_F(UniFiles, CreateOpenAndShare)
{
    // A name outside every 8-bit code page, written the program's way.
    const WideString name = u"unifiles\\\u4E2D\u6587 \u00E9.txt";
    HANDLE h = Uni_CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // The same name checked through std::filesystem with a UTF-8 literal, so the name on disk is
    // the full Unicode one.
    EXPECT_TRUE(fs::exists(Root / u8"\u4E2D\u6587 \u00E9.txt"));
    // Not shared: nobody else gets in.
    EXPECT_EQ(Uni_CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(Uni_CloseHandle(h));

    // Readers sharing reading get in together; a writer that shares nothing does not.
    HANDLE r1 = Uni_CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    HANDLE r2 = Uni_CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    EXPECT_NE(r1, INVALID_HANDLE_VALUE);
    EXPECT_NE(r2, INVALID_HANDLE_VALUE);
    // Both readers shared only reading, so any open asking for write access is refused while they
    // stay open.
    EXPECT_EQ(Uni_CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0),
              INVALID_HANDLE_VALUE);
    Uni_CloseHandle(r1);
    Uni_CloseHandle(r2);

    // Creating over an existing file empties it and says it existed.
    Write(Root / u8"\u4E2D\u6587 \u00E9.txt", "old");
    h = Uni_CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
    // A successful call still sets ERROR_ALREADY_EXISTS here, so callers can tell truncation from
    // creation.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    Uni_CloseHandle(h);
    EXPECT_EQ(Read(Root / u8"\u4E2D\u6587 \u00E9.txt"), "");

    EXPECT_EQ(Uni_CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(Uni_CreateFileW(u"unifiles\\missing", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A missing intermediate folder gives ERROR_PATH_NOT_FOUND, while a missing last component
    // gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(Uni_CreateFileW(u"unifiles\\no\\missing", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // Opening a folder as a file is refused with ERROR_ACCESS_DENIED rather than a not-found code.
    EXPECT_EQ(Uni_CreateFileW(u"unifiles", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(UniFiles, FindsExistingNamesWhateverTheirCase)
{
    // Stored as "Label.VNL", then opened as "UNIFILES/label.vnl": each path component matches
    // regardless of case, and a forward slash works as a separator.
    Write(Root / "Label.VNL", "x");
    HANDLE h =
        Uni_CreateFileW(u"UNIFILES/label.vnl", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    Uni_CloseHandle(h);
}

TEST_F(UniFiles, FoldersMovesCopiesAndAttributes)
{
    EXPECT_TRUE(Uni_CreateDirectoryW(u"unifiles\\\u00E9", nullptr));
    // Creating an existing folder fails and sets ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(Uni_CreateDirectoryW(u"unifiles\\\u00E9", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(Uni_GetFileAttributesW(u"unifiles\\\u00E9") & FILE_ATTRIBUTE_DIRECTORY,
              FILE_ATTRIBUTE_DIRECTORY);

    Write(Root / "a.txt", "alpha");
    Write(Root / "b.txt", "beta");
    // A move never overwrites: the target exists, so it fails and a.txt stays put for the next
    // move.
    EXPECT_FALSE(Uni_MoveFileW(u"unifiles\\a.txt", u"unifiles\\b.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(Uni_MoveFileW(u"unifiles\\a.txt", u"unifiles\\\u00E9\\c.txt"));
    EXPECT_EQ(Read(Root / u8"\u00E9" / "c.txt"), "alpha");
    // Another case of the same name renames to that case.
    EXPECT_TRUE(Uni_MoveFileW(u"unifiles\\b.txt", u"unifiles\\B.TXT"));
    EXPECT_TRUE(fs::exists(Root / "B.TXT"));

    // With the fail-if-exists flag TRUE the copy reports ERROR_FILE_EXISTS; with FALSE it
    // overwrites c.txt, whose content goes from "alpha" to "beta".
    EXPECT_FALSE(Uni_CopyFileW(u"unifiles\\B.TXT", u"unifiles\\\u00E9\\c.txt", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_TRUE(Uni_CopyFileW(u"unifiles\\B.TXT", u"unifiles\\\u00E9\\c.txt", FALSE));
    EXPECT_EQ(Read(Root / u8"\u00E9" / "c.txt"), "beta");
    EXPECT_FALSE(Uni_CopyFileW(u"unifiles\\none", u"unifiles\\x", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    Write(Root / "ro.txt", "r");
    // A freshly written file reports ARCHIVE alone; setting READONLY adds to it and setting NORMAL
    // drops back to ARCHIVE, so ARCHIVE shows whatever was set.
    EXPECT_EQ(Uni_GetFileAttributesW(u"unifiles\\ro.txt"), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_TRUE(Uni_SetFileAttributesW(u"unifiles\\ro.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Uni_GetFileAttributesW(u"unifiles\\ro.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(Uni_SetFileAttributesW(u"unifiles\\ro.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(Uni_GetFileAttributesW(u"unifiles\\ro.txt"), FILE_ATTRIBUTE_ARCHIVE);
    // A name starting with a dot reports HIDDEN.
    Write(Root / ".hidden", "");
    EXPECT_TRUE(Uni_GetFileAttributesW(u"unifiles\\.hidden") & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(Uni_GetFileAttributesW(u"unifiles\\none"), INVALID_FILE_ATTRIBUTES);

    EXPECT_FALSE(Uni_DeleteFileW(u"unifiles\\\u00E9"));
    EXPECT_FALSE(Uni_RemoveDirectoryW(u"unifiles\\\u00E9"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(Uni_DeleteFileW(u"unifiles\\\u00E9\\c.txt"));
    EXPECT_TRUE(Uni_RemoveDirectoryW(u"unifiles\\\u00E9\\"));
    EXPECT_FALSE(fs::exists(Root / u8"\u00E9"));
}

TEST_F(UniFiles, PathsAndFolders)
{
    WideChar buffer[MAX_PATH];
    WideChar* filePart = nullptr;
    // The ".." cancels "x" lexically, so "x" need not exist; filePart points into buffer at the
    // last component.
    const DWORD n = Uni_GetFullPathNameW(u"unifiles\\x\\..\\f.txt", MAX_PATH, buffer, &filePart);
    const WideString full(buffer, n);
    EXPECT_EQ(full, fs::path(Root / "f.txt").u16string());
    ASSERT_NE(filePart, nullptr);
    EXPECT_EQ(WStrPas(filePart), u"f.txt");
    // Too small: the size needed, terminator included.
    EXPECT_EQ(Uni_GetFullPathNameW(u"unifiles\\f.txt", 3, buffer, nullptr), full.size() + 1);

    // The short name of a missing path fails, while an existing name comes back unchanged, with
    // the 8 characters of "unifiles".
    EXPECT_EQ(Uni_GetShortPathNameW(u"unifiles\\none", buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Uni_GetShortPathNameW(u"unifiles", buffer, MAX_PATH), 8u);
    EXPECT_EQ(WStrPas(buffer), u"unifiles");

    const fs::path old = fs::current_path();
    EXPECT_TRUE(Uni_SetCurrentDirectoryW(u"unifiles"));
    const DWORD length = Uni_GetCurrentDirectoryW(MAX_PATH, buffer);
    EXPECT_EQ(WideString(buffer, length), Root.u16string());
    // A buffer of exactly length characters leaves no room for the terminator, so length + 1 is
    // returned.
    EXPECT_EQ(Uni_GetCurrentDirectoryW(length, buffer), length + 1);
    // Restored through std::filesystem so later tests still resolve "unifiles" names from the
    // original folder.
    fs::current_path(old);

    const DWORD windows = Uni_GetWindowsDirectoryW(buffer, MAX_PATH);
    EXPECT_EQ(WideString(buffer, windows), fs::path(WindowsDir()).u16string());
    EXPECT_GT(Uni_GetTempPathW(MAX_PATH, buffer), 1u);
    // The temp path ends in '/', not a backslash.
    EXPECT_EQ(WStrPas(buffer).back(), u'/');

    WideChar temp[MAX_PATH];
    // Only the first three prefix characters are used: "unifiles" (8) + "\\" (1) + "vnl" (3) gives
    // the 12 characters checked. With unique 0 the call picks a number and the file exists
    // afterwards.
    const UINT unique = Uni_GetTempFileNameW(u"unifiles", u"vnlabc", 0, temp);
    ASSERT_NE(unique, 0u);
    const WideString tempName = WStrPas(temp);
    EXPECT_EQ(tempName.substr(0, 12), u"unifiles\\vnl");
    EXPECT_EQ(tempName.substr(tempName.size() - 4), u".tmp");
    EXPECT_NE(Uni_GetFileAttributesW(temp), INVALID_FILE_ATTRIBUTES);
    // A non-zero unique value is returned as is and written in hexadecimal: prefix "x" + "1AB" +
    // ".tmp".
    EXPECT_EQ(Uni_GetTempFileNameW(u"unifiles", u"x", 0x1AB, temp), 0x1ABu);
    EXPECT_EQ(WStrPas(temp), u"unifiles\\x1AB.tmp");

    DWORD sectors = 0, bytes = 0, free = 0, total = 0;
    EXPECT_TRUE(Uni_GetDiskFreeSpaceW(u"unifiles", &sectors, &bytes, &free, &total));
    // The bytes-per-sector value reported is 512.
    EXPECT_EQ(bytes, 512u);
    EXPECT_GT(total, 0u);
    WideChar volume[64], system[64];
    DWORD maxComponent = 0;
    EXPECT_TRUE(
        Uni_GetVolumeInformationW(u"unifiles", volume, 64, nullptr, &maxComponent, nullptr, system, 64));
    EXPECT_GE(maxComponent, 255u);
    EXPECT_FALSE(WStrPas(system).empty());
}

TEST_F(UniFiles, FindFirstAndNext)
{
    // "Two.TXT" differs in case and the folder "sub.txt" is not a file, yet both match "*.txt";
    // only "three.dat" is left out.
    for (const char* name : {"one.txt", "Two.TXT", "three.dat"})
        Write(Root / name, "12345");
    fs::create_directories(Root / "sub.txt");
    std::set<WideString> names;
    WIN32_FIND_DATAW data;
    HANDLE h = Uni_FindFirstFileW(u"unifiles\\*.txt", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do {
        names.insert(data.cFileName);
        if (WStrPas(data.cFileName) == u"one.txt") {
            EXPECT_EQ(data.nFileSizeLow, 5u);
            // A plain file reports ARCHIVE alone, as Uni_GetFileAttributesW does.
            EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
            WORD date = 0, time = 0;
            EXPECT_TRUE(FileTimeToLocalDosDateTime(data.ftLastWriteTime, date, time));
            EXPECT_GT(date, 0);
        }
    } while (Uni_FindNextFileW(h, &data));
    // The loop ends when FindNext fails with ERROR_NO_MORE_FILES, not with another error.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(Uni_FindClose(h));
    EXPECT_EQ(names, (std::set<WideString>{u"one.txt", u"Two.TXT", u"sub.txt"}));

    names.clear();
    h = Uni_FindFirstFileW(u"unifiles\\*.*", &data);
    do
        names.insert(data.cFileName);
    while (Uni_FindNextFileW(h, &data));
    Uni_FindClose(h);
    EXPECT_EQ(names.size(), 6u); // ".", ".." and the four entries
    // '?' stands for one character and matching ignores case, so "Two.TXT" answers "t?o.*".
    EXPECT_EQ(Uni_FindFirstFileW(u"unifiles\\t?o.*", &data) != INVALID_HANDLE_VALUE, true);
    // No match gives ERROR_FILE_NOT_FOUND; a missing folder in the pattern gives
    // ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(Uni_FindFirstFileW(u"unifiles\\*.xyz", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Uni_FindFirstFileW(u"nowhere\\*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A value that FindFirst never returned is refused.
    EXPECT_FALSE(Uni_FindClose(12345));
}

TEST(UniSystem, ModulesAndNames)
{
    WideChar buffer[4096];
    // Module 0 is the running executable; the path returned names a file that exists.
    const DWORD length = Uni_GetModuleFileNameW(0, buffer, 4096);
    ASSERT_GT(length, 0u);
    EXPECT_TRUE(fs::exists(fs::path(WideString(buffer, length))));
    WideChar small[4] = {u'#', u'#', u'#', u'#'};
    // With room for 3 characters the name is cut to exactly 3 and no terminator is written, so
    // small[3] keeps its '#'.
    EXPECT_EQ(Uni_GetModuleFileNameW(0, small, 3), 3u);
    EXPECT_EQ(small[3], u'#'); // cut, without a terminator

    // A library loaded by name yields a module whose file name can be queried like the
    // executable's.
    const HMODULE library = Uni_LoadLibraryW(u"libm.so.6");
    ASSERT_NE(library, 0u);
    EXPECT_GT(Uni_GetModuleFileNameW(library, buffer, 4096), 0u);
    EXPECT_TRUE(Uni_FreeLibrary(library));
    // A failed load returns 0 and sets last error 126.
    EXPECT_EQ(Uni_LoadLibraryW(u"no-such-library.so"), 0u);
    EXPECT_EQ(GetLastError(), 126u);

    DWORD size = 0;
    // A null buffer fails and stores the size needed; with that size the call succeeds and leaves
    // in size the length without the terminator.
    EXPECT_FALSE(Uni_GetComputerNameW(nullptr, &size));
    EXPECT_GT(size, 1u);
    std::vector<WideChar> name(size);
    EXPECT_TRUE(Uni_GetComputerNameW(name.data(), &size));
    EXPECT_EQ(WStrLen(name.data()), size);

    size = 1;
    WideChar one[1];
    // GetUserNameW differs: a 1-character buffer sets ERROR_INSUFFICIENT_BUFFER, and on success
    // size counts the terminator, one more than WStrLen.
    EXPECT_FALSE(Uni_GetUserNameW(one, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::vector<WideChar> user(size);
    EXPECT_TRUE(Uni_GetUserNameW(user.data(), &size));
    EXPECT_EQ(WStrLen(user.data()) + 1, size);
}

TEST(UniSystem, ShellExecuteRefusesWhatItCannotOpen)
{
    // A missing document gives SE_ERR_FNF, the "print" verb SE_ERR_NOASSOC, and a null verb with
    // an empty name SE_ERR_FNF; success is any value above 32.
    EXPECT_EQ(Uni_ShellExecuteW(nullptr, u"open", u"unifiles\\missing.pdf", nullptr, nullptr, SW_SHOWNORMAL),
              SE_ERR_FNF);
    EXPECT_EQ(Uni_ShellExecuteW(nullptr, u"print", u"x", nullptr, nullptr, SW_SHOWNORMAL), SE_ERR_NOASSOC);
    EXPECT_EQ(Uni_ShellExecuteW(nullptr, nullptr, u"", nullptr, nullptr, SW_SHOWNORMAL), SE_ERR_FNF);
    // A program runs with its parameters as arguments, never through a shell.
    EXPECT_GT(
        Uni_ShellExecuteW(nullptr, u"open", u"/bin/true", u"\"a b\" ; rm -rf x", nullptr, SW_SHOWNORMAL), 32);
}

TEST(UniText, CompareAndCharacterTypes)
{
    // Length -1 means null-terminated; explicit lengths of 3 compare only "abc", so the differing
    // X and Y are never seen.
    EXPECT_EQ(Uni_CompareStringW(0x409, 0, u"abc", -1, u"abd", -1), CSTR_LESS_THAN);
    EXPECT_EQ(Uni_CompareStringW(0x409, 0, u"abcX", 3, u"abcY", 3), CSTR_EQUAL);
    EXPECT_EQ(Uni_CompareStringW(0x409, NORM_IGNORECASE, u"ABC", -1, u"abc", -1), CSTR_EQUAL);
    EXPECT_EQ(Uni_CompareStringW(0x409, 0, u"b", -1, u"a", -1), CSTR_GREATER_THAN);
    // A null string fails with 0 instead of any CSTR_ value.
    EXPECT_EQ(Uni_CompareStringW(0x409, 0, nullptr, -1, u"a", -1), 0);

    // Eleven characters plus the terminator fill the 12 types; the tab is space, blank and control
    // at once, é is lower-case alpha but no hex digit, and U+3000 counts as a blank space.
    const WideChar text[] = u"aZ5 \t!\x01\u00E9\u4E2Df\u3000";
    WORD types[12] = {};
    ASSERT_TRUE(Uni_GetStringTypeExW(0x409, CT_CTYPE1, text, 12, types));
    EXPECT_EQ(types[0], C1_LOWER | C1_ALPHA | C1_XDIGIT | C1_DEFINED);
    EXPECT_EQ(types[1], C1_UPPER | C1_ALPHA | C1_DEFINED);
    EXPECT_EQ(types[2], C1_DIGIT | C1_XDIGIT | C1_DEFINED);
    EXPECT_EQ(types[3], C1_SPACE | C1_BLANK | C1_DEFINED);
    EXPECT_EQ(types[4], C1_SPACE | C1_BLANK | C1_CNTRL | C1_DEFINED);
    EXPECT_EQ(types[5], C1_PUNCT | C1_DEFINED);
    EXPECT_EQ(types[6], C1_CNTRL | C1_DEFINED);
    EXPECT_EQ(types[7], C1_LOWER | C1_ALPHA | C1_DEFINED);
    EXPECT_EQ(types[8], C1_ALPHA | C1_DEFINED);
    EXPECT_EQ(types[10], C1_SPACE | C1_BLANK | C1_DEFINED);
    // Info type 2 is refused and reports ERROR_INVALID_FLAGS.
    EXPECT_FALSE(Uni_GetStringTypeExW(0x409, 2, text, 1, types));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

TEST(UniText, CaseMappingKeepsTheLength)
{
    // Upper-casing keeps the length: ß stays as it is instead of growing to two letters, and the
    // surrogate pair maps as one character to another pair.
    WideChar text[] = u"stra\u00DFe \u00E9\U00010428";
    EXPECT_EQ(Uni_CharUpperW(text), text);
    EXPECT_EQ(WStrPas(text), u"STRA\u00DFE \u00C9\U00010400");
    // Only the first 4 units are lowered, so "STRA" becomes "stra" and the rest stays upper case;
    // the count processed is returned.
    EXPECT_EQ(Uni_CharLowerBuffW(text, 4), 4u);
    EXPECT_EQ(WStrPas(text), u"stra\u00DFE \u00C9\U00010400");
    // One character in the low word of the pointer.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Uni_CharUpperW(reinterpret_cast<WideChar*>(uintptr_t(u'\u00E9')))),
              uintptr_t(u'\u00C9'));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Uni_CharLowerW(reinterpret_cast<WideChar*>(uintptr_t(u'Q')))),
              uintptr_t(u'q'));
}

TEST(UniText, StringTable)
{
    WideChar buffer[8];
    // Eight units hold 7 characters plus the terminator, so the string is cut and 7 returned; with
    // no buffer or length 0 the full length, 15, is returned, and an unknown id gives 0.
    EXPECT_EQ(Uni_LoadStringW(MainInstance, 65529, buffer, 8), 7);
    EXPECT_EQ(WStrPas(buffer), u"Buffer ");
    EXPECT_EQ(Uni_LoadStringW(MainInstance, 65529, nullptr, 0), 15);
    EXPECT_EQ(Uni_LoadStringW(MainInstance, 65529, buffer, 0), 15);
    EXPECT_EQ(Uni_LoadStringW(MainInstance, 1, buffer, 8), 0);
}

// One row of the table: Digits, LeadingZero, Grouping, Negative and Positive go straight into the
// matching CURRENCYFMTW fields.
struct CurrencyCase {
    std::u16string Value;
    UINT Digits, LeadingZero, Grouping, Negative, Positive;
    std::u16string Expected;
};

class CurrencyFormat : public testing::TestWithParam<CurrencyCase> {};

TEST_P(CurrencyFormat, LaysOutTheNumber)
{
    const CurrencyCase& c = GetParam();
    CURRENCYFMTW format;
    format.NumDigits = c.Digits;
    format.LeadingZero = c.LeadingZero;
    format.Grouping = c.Grouping;
    format.lpDecimalSep = u",";
    format.lpThousandSep = u"\u00A0";
    format.NegativeOrder = c.Negative;
    format.PositiveOrder = c.Positive;
    format.lpCurrencySymbol = u"\u20AC";
    WideChar buffer[64];
    const int n = Uni_GetCurrencyFormatW(0x409, 0, c.Value.c_str(), &format, buffer, 64);
    ASSERT_GT(n, 0);
    // The count returned includes the terminator, hence n - 1 characters.
    EXPECT_EQ(WideString(buffer, size_t(n - 1)), c.Expected);
}

// Grouping 3 groups every three digits, 32 groups three then pairs (12 34 56 789), 30 groups three
// once (123456 789), 0 never. 9.995 rounds up with a carry to 10,00, and -0.001 rounds to zero and
// loses its sign. LeadingZero 0 drops the zero before ",5".
INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyFormat,
    testing::Values(CurrencyCase{u"1234567.891", 2, 1, 3, 0, 0, u"\u20AC1\u00A0234\u00A0567,89"},
                    CurrencyCase{u"-1234.5", 2, 1, 3, 0, 0, u"(\u20AC1\u00A0234,50)"},
                    CurrencyCase{u"-1234.5", 2, 1, 3, 8, 3, u"-1\u00A0234,50 \u20AC"},
                    CurrencyCase{u"-1", 0, 1, 3, 15, 0, u"(1 \u20AC)"},
                    CurrencyCase{u"0.5", 1, 0, 3, 0, 1, u",5\u20AC"},
                    CurrencyCase{u"0.5", 1, 1, 3, 0, 2, u"\u20AC 0,5"},
                    CurrencyCase{u"123456789", 0, 1, 32, 0, 0, u"\u20AC12\u00A034\u00A056\u00A0789"},
                    CurrencyCase{u"123456789", 0, 1, 30, 0, 0, u"\u20AC123456\u00A0789"},
                    CurrencyCase{u"123456789", 0, 1, 0, 0, 0, u"\u20AC123456789"},
                    CurrencyCase{u"9.995", 2, 1, 3, 0, 0, u"\u20AC10,00"},
                    CurrencyCase{u"-0.001", 2, 1, 3, 0, 0, u"\u20AC0,00"}));

TEST(UniText, CurrencyFormatOfTheProgramLocaleAndFailures)
{
    WideChar buffer[64];
    // LOCALE_USER_DEFAULT with no format uses the program's own settings, which put negatives in
    // parentheses.
    int n = Uni_GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, u"-1234.5", nullptr, buffer, 64);
    EXPECT_EQ(WideString(buffer, size_t(n - 1)), u"($1,234.50)");
    // Without a buffer the size needed comes back, terminator included; a buffer of 5 is one short
    // and fails with ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(Uni_GetCurrencyFormatW(0x409, 0, u"1", nullptr, nullptr, 0), 6);
    EXPECT_EQ(Uni_GetCurrencyFormatW(0x409, 0, u"1", nullptr, buffer, 5), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // An exponent, grouping separators, a double sign, letters, a lone dot or an empty string each
    // fail with ERROR_INVALID_PARAMETER; the length printed tells which input failed.
    for (const WideChar* bad : {u"", u"1e5", u"1,000", u"--1", u"abc", u"."}) {
        EXPECT_EQ(Uni_GetCurrencyFormatW(0x409, 0, bad, nullptr, buffer, 64), 0) << WStrLen(bad);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // A different locale id with no format given fails with 0.
    EXPECT_EQ(Uni_GetCurrencyFormatW(0x0407, 0, u"1", nullptr, buffer, 64), 0);
}

} // namespace
