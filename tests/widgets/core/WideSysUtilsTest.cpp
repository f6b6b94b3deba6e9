/*
 * Checks the wide-string system helpers against expected values: replacing, line-break conversion,
 * wrapping, searching, null-separated lists, character classes, path splitting and relative paths,
 * file and directory calls in a scratch folder, date, time and currency reading and writing, and
 * error checks. Parameterised suites take one test instance per row of a table of case structs.
 * Tests that change the global FormatSettings save it first and restore it at the end. The file
 * tests pass names that begin with the scratch folder's name, and these resolve against the
 * current directory, which holds that folder.
 */
#include "widgets/core/WideSysUtils.h"
#include "platform/os/CodePages.h"
#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/widgets/core/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// One replacement row: Text is searched for Old, matches become New under Flags and the whole-word
// setting, and Expected is the exact result.
struct ReplaceCase {
    std::u16string Text, Old, New;
    TReplaceFlags Flags;
    bool WholeWord;
    std::u16string Expected;
};

class Replacing : public testing::TestWithParam<ReplaceCase> {};

TEST_P(Replacing, Replaces)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(Uni_WideStringReplace(c.Text, c.Old, c.New, c.Flags, c.WholeWord), c.Expected);
}

// With flags 0 only the first match changes ('cat cat' gives 'dog cat'). Whole-word matching skips
// a 'cat' inside 'concat' and treats punctuation as a boundary, so 'catcat' has no match. Replaced
// text is not searched again, so 'aaa' with a to aa gives six a's. An empty Old leaves the text as
// it is. rfIgnoreCase also folds letters outside ASCII: 'ÉT' matches the first two characters of
// 'éTÉ'.
INSTANTIATE_TEST_SUITE_P(
    Table, Replacing,
    testing::Values(ReplaceCase{u"cat concat", u"cat", u"dog", rfReplaceAll, true, u"dog concat"},
                    ReplaceCase{u"cat concat", u"cat", u"dog", rfReplaceAll, false, u"dog condog"},
                    ReplaceCase{u"cat cat", u"cat", u"dog", 0, false, u"dog cat"},
                    ReplaceCase{u"concat cat", u"cat", u"dog", 0, true, u"concat dog"},
                    ReplaceCase{u"CAT Cat", u"cat", u"x", rfReplaceAll | rfIgnoreCase, false, u"x x"},
                    ReplaceCase{u"CAT Cat", u"cat", u"x", rfReplaceAll, false, u"CAT Cat"},
                    ReplaceCase{u"(cat),cat.", u"cat", u"\u4E2D", rfReplaceAll, true, u"(\u4E2D),\u4E2D."},
                    ReplaceCase{u"catcat", u"cat", u"x", rfReplaceAll, true, u"catcat"},
                    ReplaceCase{u"aaa", u"a", u"aa", rfReplaceAll, false, u"aaaaaa"},
                    ReplaceCase{u"abc", u"", u"x", rfReplaceAll, false, u"abc"},
                    ReplaceCase{u"\u00E9T\u00C9", u"\u00C9t", u"-", rfIgnoreCase, false, u"-\u00C9"}));

// The input mixes CR, LF, U+2028 and CRLF, and each of these counts as one break of the chosen
// style.
TEST(LineBreaks, EveryKindBecomesTheChosenStyle)
{
    const WideString text = u"a\rb\nc\u2028d\r\ne";
    EXPECT_EQ(UniAdjustLineBreaks(text, tlbsCRLF), u"a\r\nb\r\nc\r\nd\r\ne");
    EXPECT_EQ(UniAdjustLineBreaks(text, tlbsLF), u"a\nb\nc\nd\ne");
    EXPECT_EQ(UniAdjustLineBreaks(text, tlbsCR), u"a\rb\rc\rd\re");
    // CR followed by LF is one break, not two, so CRLF followed by U+2028 gives two LFs.
    EXPECT_EQ(UniAdjustLineBreaks(u"\r\n\u2028", tlbsLF), u"\n\n");
    // Five letters plus four two-character CRLF breaks gives 13, the length of the first
    // conversion's result.
    EXPECT_EQ(UniAdjustLineBreaksLength(text, tlbsCRLF), 13u);
    EXPECT_EQ(UniAdjustLineBreaks(u"", tlbsCRLF), u"");
}

struct WrapCase {
    std::u16string Line;
    int MaxCol;
    std::u16string Expected;
};

class Wrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksAtBlanksOutsideQuotes)
{
    EXPECT_EQ(WideWrapText(GetParam().Line, GetParam().MaxCol), GetParam().Expected);
}

// A CRLF is inserted after the blank or hyphen where a line would pass MaxCol, so 'The quick brown
// fox' at 10 breaks after 'The quick '. Text between single quotes stays whole even past the
// limit, and a word longer than MaxCol stays unbroken. Lines that are already separated by CRLF
// and fit the limit are left alone.
INSTANTIATE_TEST_SUITE_P(
    Table, Wrapping,
    testing::Values(WrapCase{u"The quick brown fox", 10, u"The quick \r\nbrown fox"},
                    WrapCase{u"short", 10, u"short"}, WrapCase{u"one-two-three", 5, u"one-\r\ntwo-\r\nthree"},
                    WrapCase{u"say 'a b c d e f' now", 5, u"say \r\n'a b c d e f' \r\nnow"},
                    WrapCase{u"aa bb\r\ncc dd", 7, u"aa bb\r\ncc dd"},
                    WrapCase{u"abcdefghij klm", 4, u"abcdefghij \r\nklm"}, WrapCase{u"", 4, u""}));

TEST(Wrapping, OwnBreakTextAndCharacters)
{
    // The break text goes after the break character: 'a;' fits in 3 columns, so '|' follows it.
    EXPECT_EQ(WideWrapText(u"a;b;c;d", u"|", u";", 3), u"a;|b;c;d");
    EXPECT_EQ(WideWrapText(u"aa;bb;cc;dd", u"|", u";", 4), u"aa;|bb;|cc;dd");
    // The text fits in 20 columns, so a '|' already in it is left alone.
    EXPECT_EQ(WideWrapText(u"ab|cd ef", u"|", u" ", 20), u"ab|cd ef");
}

// Positions are 1-based and 0 means not found. The offset is where the search starts, so offset 3
// in 'abab' finds the second b at 4, and offset 5 lies past the end. The Text variants ignore
// case, so 'ÉT' matches 'ét' at 2.
TEST(Positions, PosExAndTextPos)
{
    EXPECT_EQ(WidePosEx(u"b", u"abab", 1), 2);
    EXPECT_EQ(WidePosEx(u"b", u"abab", 3), 4);
    EXPECT_EQ(WidePosEx(u"b", u"abab", 5), 0);
    EXPECT_EQ(WidePosEx(u"x", u"abab"), 0);
    EXPECT_EQ(WideTextPos(u"\u00C9T", u"x\u00E9t"), 2);
    EXPECT_EQ(WideTextPosEx(u"A", u"aXa", 2), 3);
}

TEST(StringArrays, NullSeparatedLists)
{
    // Entries are NUL-terminated, and an empty entry (a second NUL) ends the list.
    const WideChar list[] = u"one\0two\0\0";
    // The whole block is returned, including the NUL after the last entry: 8 characters, without
    // the empty terminating entry.
    EXPECT_EQ(ExtractStringArrayStr(list), WideString(u"one\0two\0", 8));
    // Each call returns one entry and moves the pointer past it; at the terminating empty entry it
    // returns empty.
    const WideChar* p = list;
    EXPECT_EQ(ExtractStringFromStringArray(p), u"one");
    EXPECT_EQ(ExtractStringFromStringArray(p), u"two");
    EXPECT_EQ(ExtractStringFromStringArray(p), u"");
    EXPECT_EQ(ExtractStringsFromStringArray(list), (std::vector<WideString>{u"one", u"two"}));
    // With a separator, an empty entry ends the list, so 'c' after ';;' is never reached.
    EXPECT_EQ(ExtractStringsFromStringArray(u"a;b;;c", u';'), (std::vector<WideString>{u"a", u"b"}));
    const WideChar* q = u"x;y";
    EXPECT_EQ(ExtractStringFromStringArray(q, u';'), u"x");
    EXPECT_EQ(ExtractStringFromStringArray(q, u';'), u"y");
    // After a last entry without a trailing separator, the pointer rests on the string's own
    // terminating NUL.
    EXPECT_EQ(*q, 0);
}

TEST(SmallTests, MappingRtfLastCharAndCase)
{
    // é and € map to ANSI and 中 does not; a single unmappable character (г) makes the whole string
    // fail.
    EXPECT_TRUE(IsWideCharMappableToAnsi(u'\u00E9'));
    EXPECT_TRUE(IsWideCharMappableToAnsi(u'\u20AC'));
    EXPECT_FALSE(IsWideCharMappableToAnsi(u'\u4E2D'));
    EXPECT_TRUE(IsWideStringMappableToAnsi(u"caf\u00E9"));
    EXPECT_FALSE(IsWideStringMappableToAnsi(u"caf\u00E9\u0433"));
    // Only the start of the text is checked: a leading blank or a cut-off '{\rt' fails, while
    // '{URTF' also counts.
    EXPECT_TRUE(IsRTF(u"{\\rtf1\\ansi}"));
    EXPECT_TRUE(IsRTF(u"{URTF"));
    EXPECT_FALSE(IsRTF(u"{\\rt"));
    EXPECT_FALSE(IsRTF(u" {\\rtf"));
    EXPECT_EQ(UniWideLastChar(u"ab"), u'b');
    EXPECT_EQ(UniWideLastChar(u""), 0);
    // ß has no single-character capital, so it stays as it is and the length is unchanged.
    EXPECT_EQ(Uni_WideUpperCase(u"stra\u00DFe"), u"STRA\u00DFE");
    EXPECT_EQ(Uni_WideLowerCase(u"\u0414A"), u"\u0434a");
}

TEST(SmallTests, EnglishFloats)
{
    // Writing uses '.' whatever FormatSettings holds. Reading also accepts the current decimal
    // separator, as the ',' cases after the change show, but any other separator throws
    // EConvertError.
    EXPECT_EQ(ENG_US_FloatToStr(1.5), u"1.5");
    EXPECT_DOUBLE_EQ(ENG_US_StrToFloat(u"2.25"), 2.25);
    EXPECT_THROW(ENG_US_StrToFloat(u"x"), EConvertError);
    const TFormatSettings saved = FormatSettings;
    FormatSettings.DecimalSeparator = ',';
    EXPECT_EQ(ENG_US_FloatToStr(1.5), u"1.5");
    EXPECT_DOUBLE_EQ(ENG_US_StrToFloat(u"2,5"), 2.5);
    EXPECT_DOUBLE_EQ(ENG_US_StrToFloat(u"2.5"), 2.5);
    EXPECT_THROW(ENG_US_StrToFloat(u"2;5"), EConvertError);
    // Restored so later tests see the global settings unchanged.
    FormatSettings = saved;
}

TEST(CharacterClasses, OfSingleCharacters)
{
    // Classes follow Unicode rather than ASCII: É is upper, the Arabic-Indic digit counts as a
    // digit, ¿ is punctuation and 中 is alpha. Blank covers tab but not newline.
    EXPECT_TRUE(IsWideCharUpper(u'\u00C9'));
    EXPECT_FALSE(IsWideCharUpper(u'\u00E9'));
    EXPECT_TRUE(IsWideCharLower(u'\u0434'));
    EXPECT_TRUE(IsWideCharDigit(u'7'));
    EXPECT_TRUE(IsWideCharDigit(u'\u0663')); // Arabic-Indic three
    EXPECT_TRUE(IsWideCharSpace(u'\n'));
    EXPECT_TRUE(IsWideCharPunct(u'+'));
    EXPECT_TRUE(IsWideCharPunct(u'\u00BF'));
    EXPECT_TRUE(IsWideCharCntrl(u'\x7F'));
    EXPECT_TRUE(IsWideCharBlank(u'\t'));
    EXPECT_FALSE(IsWideCharBlank(u'\n'));
    EXPECT_TRUE(IsWideCharXDigit(u'f'));
    EXPECT_FALSE(IsWideCharXDigit(u'g'));
    EXPECT_TRUE(IsWideCharAlpha(u'\u4E2D'));
    EXPECT_TRUE(IsWideCharAlphaNumeric(u'9'));
    EXPECT_FALSE(IsWideCharAlphaNumeric(u'-'));
}

// One name with each extractor's expected result. Path keeps the trailing delimiter, and Dir drops
// it except at a drive root. Drive is either a letter with its colon or a UNC server and share.
struct PathCase {
    std::u16string Name, Path, Dir, Drive, FileName, Ext;
};

class PathParts : public testing::TestWithParam<PathCase> {};

TEST_P(PathParts, SplitAsTheRuntimeDoes)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(WideExtractFilePath(c.Name), c.Path);
    EXPECT_EQ(WideExtractFileDir(c.Name), c.Dir);
    EXPECT_EQ(WideExtractFileDrive(c.Name), c.Drive);
    EXPECT_EQ(WideExtractFileName(c.Name), c.FileName);
    EXPECT_EQ(WideExtractFileExt(c.Name), c.Ext);
}

// Both '\\' and '/' delimit. A dot in a folder name is no extension, so 'a.b\\c' has none. 'C:x.y'
// has its drive as both path and dir.
INSTANTIATE_TEST_SUITE_P(Table, PathParts,
                         testing::Values(PathCase{u"C:\\", u"C:\\", u"C:\\", u"C:", u"", u""},
                                         PathCase{u"C:\\a\\", u"C:\\a\\", u"C:\\a", u"C:", u"", u""},
                                         PathCase{u"C:\\a\\b.txt", u"C:\\a\\", u"C:\\a", u"C:", u"b.txt",
                                                  u".txt"},
                                         PathCase{u"\\\\server\\share\\dir\\f", u"\\\\server\\share\\dir\\",
                                                  u"\\\\server\\share\\dir", u"\\\\server\\share", u"f", u""},
                                         PathCase{u"/home/\u4E2D/\u00E9t\u00E9.vnl", u"/home/\u4E2D/",
                                                  u"/home/\u4E2D", u"", u"\u00E9t\u00E9.vnl", u".vnl"},
                                         PathCase{u"a.b\\c", u"a.b\\", u"a.b", u"", u"c", u""},
                                         PathCase{u"C:x.y", u"C:", u"C:", u"C:", u"x.y", u".y"}));

TEST(Paths, ChangeIncludeExcludeAndDelimiters)
{
    // Only the last component is searched for an extension, so 'a.b\\c' gains '.x' instead of
    // losing '.b\\c'.
    EXPECT_EQ(WideChangeFileExt(u"a.b\\c", u".x"), u"a.b\\c.x");
    EXPECT_EQ(WideChangeFileExt(u"a\\b.txt", u".vnl"), u"a\\b.vnl");
    // An empty new extension removes the old one together with its dot.
    EXPECT_EQ(WideChangeFileExt(u"\u00E9.txt", u""), u"\u00E9");
    EXPECT_EQ(WideIncludeTrailingPathDelimiter(u"C:\\a"), u"C:\\a\\");
    EXPECT_EQ(WideIncludeTrailingBackslash(u"C:\\a\\"), u"C:\\a\\");
    EXPECT_EQ(WideIncludeTrailingPathDelimiter(u"/home/\u00E9"), u"/home/\u00E9/");
    EXPECT_EQ(WideExcludeTrailingPathDelimiter(u"C:\\a\\"), u"C:\\a");
    EXPECT_EQ(WideExcludeTrailingBackslash(u"a"), u"a");
    // The index is 1-based: 2 is the backslash, while 4 (past the end) and 0 (before the start)
    // both give false.
    EXPECT_TRUE(WideIsPathDelimiter(u"a\\b", 2));
    EXPECT_FALSE(WideIsPathDelimiter(u"a\\b", 4));
    EXPECT_FALSE(WideIsPathDelimiter(u"a\\b", 0));
    EXPECT_TRUE(WideIsDelimiter(u";\u00E9", u"x\u00E9", 2));
    // Returns the 1-based index of the last character from the set; in 'C:\\a\\b' that is the
    // backslash at 5, and 0 when none is found.
    EXPECT_EQ(WideLastDelimiter(u"\\:", u"C:\\a\\b"), 5);
    EXPECT_EQ(WideLastDelimiter(u"\\", u"abc"), 0);
}

TEST(Paths, RelativePaths)
{
    EXPECT_EQ(WideExtractRelativePath(u"C:\\a\\b\\x.txt", u"C:\\a\\c\\y.txt"), u"..\\c\\y.txt");
    EXPECT_EQ(WideExtractRelativePath(u"C:\\a\\x.txt", u"C:\\a\\y.txt"), u"y.txt");
    EXPECT_EQ(WideExtractRelativePath(u"c:\\A\\x.txt", u"C:\\a\\B\\y.txt"), u"B\\y.txt");
    EXPECT_EQ(WideExtractRelativePath(u"C:\\a\\b\\c\\", u"C:\\d\\y.txt"), u"..\\..\\..\\d\\y.txt");
    EXPECT_EQ(WideExtractRelativePath(u"C:\\a\\x.txt", u"D:\\a\\y.txt"), u"D:\\a\\y.txt");
    EXPECT_EQ(WideExtractRelativePath(u"/home/u/labels/", u"/home/u/fonts/\u4E2D.ttf"),
              u"../fonts/\u4E2D.ttf");
}

// Each test gets a fresh scratch folder. Root is declared after Folder, so it binds to an already
// built member and lives exactly as long as it.
class WideFiles : public testing::Test {
protected:
    ScratchFolder Folder{"widefiles"};
    const fs::path& Root = Folder.Path;
};

TEST_F(WideFiles, CreateOpenExistsAndAge)
{
    HANDLE h = WideFileCreate(u"widefiles\\\u4E2D.txt");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Created without sharing.
    EXPECT_EQ(WideFileOpen(u"widefiles\\\u4E2D.txt", 0x20), INVALID_HANDLE_VALUE);
    Uni_CloseHandle(h);
    // Once the creating handle is closed, a shared open succeeds, and a second one in the same
    // mode succeeds beside it. Mode 0x12 is refused while the reader stays open.
    HANDLE reader = WideFileOpen(u"widefiles\\\u4E2D.txt", 0x20);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_NE(WideFileOpen(u"widefiles\\\u4E2D.txt", 0x20), INVALID_HANDLE_VALUE);
    EXPECT_EQ(WideFileOpen(u"widefiles\\\u4E2D.txt", 0x12), INVALID_HANDLE_VALUE);
    Uni_CloseHandle(reader);

    EXPECT_TRUE(WideFileExists(u"widefiles\\\u4E2D.txt"));
    EXPECT_FALSE(WideFileExists(u"widefiles"));
    EXPECT_TRUE(WideDirectoryExists(u"widefiles"));
    EXPECT_FALSE(WideDirectoryExists(u"widefiles\\\u4E2D.txt"));
    // The age comes both through the out parameter as a TDateTime and as a return value above
    // zero. A folder returns -1, and a missing file returns false.
    TDateTime age = 0;
    EXPECT_TRUE(WideFileAge(u"widefiles\\\u4E2D.txt", age));
    // Within 1/24 of a day, that is one hour, of now, since the file was just created.
    EXPECT_NEAR(age, Now(), 1.0 / 24);
    EXPECT_GT(WideFileAge(u"widefiles\\\u4E2D.txt"), 0);
    EXPECT_EQ(WideFileAge(u"widefiles"), -1);
    EXPECT_FALSE(WideFileAge(u"widefiles\\none", age));

    EXPECT_FALSE(WideFileIsReadOnly(u"widefiles\\\u4E2D.txt"));
    // Setting and clearing the flag shows through WideFileIsReadOnly. A missing file gives
    // attribute -1, and setting the flag on it reports false.
    EXPECT_TRUE(WideFileSetReadOnly(u"widefiles\\\u4E2D.txt", true));
    EXPECT_TRUE(WideFileIsReadOnly(u"widefiles\\\u4E2D.txt"));
    EXPECT_TRUE(WideFileSetReadOnly(u"widefiles\\\u4E2D.txt", false));
    EXPECT_FALSE(WideFileIsReadOnly(u"widefiles\\\u4E2D.txt"));
    EXPECT_EQ(WideFileGetAttr(u"widefiles\\none"), -1);
    EXPECT_FALSE(WideFileSetReadOnly(u"widefiles\\none", true));

    // Copy, rename and delete run in a chain on one copy; the second delete fails because the file
    // is gone.
    EXPECT_TRUE(WideCopyFile(u"widefiles\\\u4E2D.txt", u"widefiles\\copy.txt", true));
    EXPECT_TRUE(WideRenameFile(u"widefiles\\copy.txt", u"widefiles\\moved.txt"));
    EXPECT_TRUE(WideDeleteFile(u"widefiles\\moved.txt"));
    EXPECT_FALSE(WideDeleteFile(u"widefiles\\moved.txt"));
}

TEST_F(WideFiles, ForceDirectoriesAndSearch)
{
    // A trailing delimiter is accepted, and every missing level is created, including a non-ASCII
    // one.
    EXPECT_TRUE(WideForceDirectories(u"widefiles\\a\\\u00E9\\c\\"));
    EXPECT_TRUE(fs::is_directory(Root / "a" / u8"\u00E9" / "c"));
    // A folder that already exists counts as success.
    EXPECT_TRUE(WideForceDirectories(u"widefiles\\a"));
    // Short names and absolute paths are created too.
    EXPECT_TRUE(WideForceDirectories(u"widefiles\\b"));
    EXPECT_TRUE(WideForceDirectories((Root / "x" / "y").u16string()));
    EXPECT_TRUE(fs::is_directory(Root / "x" / "y"));
    // An empty path throws EUniGeneralError with this message instead of returning false.
    try {
        WideForceDirectories(u"");
        ADD_FAILURE();
    } catch (const EUniGeneralError& e) {
        EXPECT_EQ(e.Message, "Unable to create directory");
    }
    std::ofstream(Root / "file") << "x";
    // A path that runs through an existing file cannot be created and gives false.
    EXPECT_FALSE(WideForceDirectories(u"widefiles\\file\\sub"));

    std::ofstream(Root / "a" / "found.txt") << "x";
    // The search path is split at ';' and empty entries are skipped. The first folder that holds
    // the file wins, and the result joins that folder with the name.
    EXPECT_EQ(WideFileSearch(u"found.txt", u";widefiles\\b;;widefiles\\a"), u"widefiles\\a\\found.txt");
    EXPECT_EQ(WideFileSearch(u"found.txt", u"widefiles\\b\\"), u"");
    // With an empty search path, a name that exists relative to the current directory is returned
    // as given.
    EXPECT_EQ(WideFileSearch(u"widefiles\\file", u""), u"widefiles\\file");

    EXPECT_TRUE(WideCreateDir(u"widefiles\\new"));
    // Unlike WideForceDirectories, creating a folder that already exists fails.
    EXPECT_FALSE(WideCreateDir(u"widefiles\\new"));
    EXPECT_TRUE(WideRemoveDir(u"widefiles\\new"));
    const fs::path old = fs::current_path();
    EXPECT_TRUE(WideSetCurrentDir(u"widefiles"));
    EXPECT_EQ(WideGetCurrentDir(), Root.u16string());
    // The old directory is restored so that relative names in later steps and tests still reach
    // the scratch folder.
    fs::current_path(old);
    // '..' is resolved, and the result is made absolute against the current directory.
    EXPECT_EQ(WideExpandFileName(u"widefiles\\a\\..\\b"), (Root / "b").u16string());
    EXPECT_EQ(WideExtractShortPathName(u"widefiles\\a"), u"widefiles\\a");
    EXPECT_EQ(WideExtractShortPathName(u"widefiles\\none"), u"");
}

TEST_F(WideFiles, FindFirstSkipsWhatIsNotAsked)
{
    std::ofstream(Root / "one.txt") << "12345";
    std::ofstream(Root / ".hidden.txt") << "";
    fs::create_directories(Root / "dir.txt");
    // Collects the names that *.txt matches for one attribute mask. It calls FindNext until a
    // nonzero code, which must be ERROR_NO_MORE_FILES, and calls FindClose even then.
    auto names = [](int attr) {
        std::set<WideString> found;
        TSearchRecW rec;
        int result = WideFindFirst(u"widefiles\\*.txt", attr, rec);
        while (result == 0) {
            found.insert(rec.Name);
            result = WideFindNext(rec);
        }
        EXPECT_EQ(result, int(ERROR_NO_MORE_FILES));
        WideFindClose(rec);
        return found;
    };
    // Mask 0 gives plain files only, faDirectory adds the folder dir.txt, and only faAnyFile
    // brings in .hidden.txt.
    EXPECT_EQ(names(0), (std::set<WideString>{u"one.txt"}));
    EXPECT_EQ(names(faDirectory), (std::set<WideString>{u"one.txt", u"dir.txt"}));
    EXPECT_EQ(names(faAnyFile), (std::set<WideString>{u"one.txt", u"dir.txt", u".hidden.txt"}));

    TSearchRecW rec;
    ASSERT_EQ(WideFindFirst(u"widefiles\\one.txt", faAnyFile, rec), 0);
    // Size is the 5 bytes written, and Time matches WideFileAge for the same file.
    EXPECT_EQ(rec.Size, 5);
    EXPECT_EQ(rec.Attr, faArchive);
    EXPECT_EQ(rec.Time, WideFileAge(u"widefiles\\one.txt"));
    WideFindClose(rec);
    // A pattern that matches nothing gives ERROR_FILE_NOT_FOUND. A match that the mask filters out
    // gives ERROR_NO_MORE_FILES and leaves the record's handle invalid.
    EXPECT_EQ(WideFindFirst(u"widefiles\\*.none", faAnyFile, rec), int(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(WideFindFirst(u"widefiles\\dir.txt", 0, rec), int(ERROR_NO_MORE_FILES));
    EXPECT_EQ(rec.FindHandle, INVALID_HANDLE_VALUE);
}

TEST(Dates, ReadInTheLocaleAndTheRuntimeForms)
{
    struct {
        std::u16string Text;
        TDateTime Value;
    } cases[] = {
        {u"2024-12-31", EncodeDate(2024, 12, 31)},
        {u"12/31/2024", EncodeDate(2024, 12, 31)},
        {u"December 31, 2024", EncodeDate(2024, 12, 31)},
        {u"Dec 31, 2024 10:30 PM", EncodeDate(2024, 12, 31) + EncodeTime(22, 30, 0, 0)},
        {u"2024-12-31T08:15:30", EncodeDate(2024, 12, 31) + EncodeTime(8, 15, 30, 0)},
        {u"Tuesday, December 31, 2024", EncodeDate(2024, 12, 31)},
    };
    // Each form must parse to within 1e-9 of a day of its value. The failure message narrows the
    // text one character at a time.
    for (const auto& c : cases) {
        TDateTime value = -1;
        EXPECT_TRUE(UniTryStrToDateTime(c.Text, value)) << std::string(c.Text.begin(), c.Text.end());
        EXPECT_NEAR(value, c.Value, 1e-9) << std::string(c.Text.begin(), c.Text.end());
    }
    TDateTime value;
    // The date reader keeps the date and drops the time. The time reader keeps the time and drops
    // the date, so 06:00 is a quarter day, 0.25.
    EXPECT_TRUE(UniTryStrToDate(u"2024-12-31 10:30", value));
    EXPECT_DOUBLE_EQ(value, EncodeDate(2024, 12, 31));
    EXPECT_TRUE(UniTryStrToTime(u"10:30 PM", value));
    EXPECT_NEAR(value, EncodeTime(22, 30, 0, 0), 1e-9);
    EXPECT_TRUE(UniTryStrToTime(u"2024-12-31 06:00", value));
    EXPECT_NEAR(value, 0.25, 1e-9);
    EXPECT_FALSE(UniTryStrToDate(u"31st of never", value));
    EXPECT_FALSE(ValidDateTimeStr(u"2024-13-45"));
    EXPECT_TRUE(ValidDateStr(u"1/2/2003"));
    EXPECT_TRUE(ValidTimeStr(u"23:59:59"));
    EXPECT_DOUBLE_EQ(UniStrToDateDef(u"x", 7.0), 7.0);
    EXPECT_DOUBLE_EQ(UniStrToTimeDef(u"x", 0.5), 0.5);
    EXPECT_DOUBLE_EQ(UniStrToDateTimeDef(u"1/2/2003", 0), EncodeDate(2003, 1, 2));
    // In the narrow error message the CJK character shows as '?'.
    try {
        UniStrToDate(u"\u4E2D");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Type mismatch.\r\n'?' is not a valid date");
    }
    EXPECT_THROW(UniStrToTime(u"99:99"), EConvertError);
    try {
        UniStrToDateTime(u"soon");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Type mismatch.\r\n'soon' is not a valid date and time");
    }
}

TEST(Currency, WrittenAndReadInTheLocale)
{
    // Written from the locale: '$' symbol, ',' grouping, two decimals, and negatives in
    // parentheses.
    EXPECT_EQ(UniCurrToStr(1234.5), u"$1,234.50");
    EXPECT_EQ(UniCurrToStr(-0.25), u"($0.25)");
    EXPECT_EQ(UniCurrToStr(0), u"$0.00");
    // The default format can be edited and passed back. With another symbol and PositiveOrder 3,
    // the symbol follows the number after a blank.
    CURRENCYFMTW format = GetDefaultCurrencyFmt();
    EXPECT_EQ(format.NumDigits, 2u);
    EXPECT_EQ(format.Grouping, 3u);
    EXPECT_EQ(WideString(format.lpCurrencySymbol), u"$");
    format.lpCurrencySymbol = u"\u20AC";
    format.PositiveOrder = 3;
    EXPECT_EQ(UniCurrToStr(5, &format), u"5.00 \u20AC");

    // Sign before, after or inside the symbol and parentheses all read as negative, and
    // surrounding blanks are ignored. 0.00005 reads as 0.0001, rounded to four decimals.
    struct {
        std::u16string Text;
        double Value;
    } good[] = {{u"$1,234.50", 1234.5}, {u"1234.5", 1234.5}, {u"($0.25)", -0.25},
                {u"-$3", -3},           {u"3-", -3},         {u" 7 ", 7},
                {u"0.00005", 0.0001},   {u"$-1", -1}};
    for (const auto& c : good) {
        EXPECT_TRUE(ValidCurrencyStr(c.Text));
        EXPECT_DOUBLE_EQ(UniStrToCurr(c.Text), c.Value);
    }
    // Rejected: empty text, the symbol alone, two points, letters, an inner blank, an exponent,
    // and a value too large to hold. The Def variant returns its default for each of these.
    for (const char16_t* bad : {u"", u"$", u"1.2.3", u"abc", u"1 2", u"1e5", u"99999999999999999"}) {
        EXPECT_FALSE(ValidCurrencyStr(bad));
        EXPECT_DOUBLE_EQ(UniStrToCurrDef(bad, 9), 9);
    }
    try {
        UniStrToCurr(u"x");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Type mismatch.\r\n'x' is not a valid currency value");
    }
    // The thread locale gives '$', and locale 0x0407 gives the fallback '?'.
    EXPECT_EQ(WideGetLocaleStr(GetThreadLocale(), LOCALE_SCURRENCY, u"?"), u"$");
    EXPECT_EQ(WideGetLocaleStr(0x0407, LOCALE_SCURRENCY, u"?"), u"?");
}

// With changed runtime settings (symbol after the number with a blank, minus in front, '.'
// grouping and ',' decimals), -1234.5 is written in that form and read back to the same value.
TEST(Currency, FollowsTheRuntimeSettings)
{
    const TFormatSettings saved = FormatSettings;
    FormatSettings.CurrencyString = "\x80";
    FormatSettings.CurrencyFormat = 3;
    FormatSettings.NegCurrFormat = 8;
    FormatSettings.DecimalSeparator = ',';
    FormatSettings.ThousandSeparator = '.';
    EXPECT_EQ(UniCurrToStr(-1234.5), u"-1.234,50 \u20AC");
    EXPECT_DOUBLE_EQ(UniStrToCurr(u"-1.234,50 \u20AC"), -1234.5);
    FormatSettings = saved;
}

TEST(Errors, MessagesChecksAndModules)
{
    EXPECT_EQ(WideSysErrorMessage(ERROR_ACCESS_DENIED), u"Access is denied.");
    // An unknown code yields a generic message that names the code and its source.
    EXPECT_EQ(WideSysErrorMessage(99999), u"Unspecified error (99999) from system.");
    EXPECT_EQ(WideLibraryErrorMessage(u"lib\u00E9", 0, 99999), u"Unspecified error (99999) from lib\u00E9.");
    // Nonzero values come back unchanged. Zero throws EOSError carrying the code set just before
    // the call.
    EXPECT_EQ(WinCheckH(5), 5u);
    SetLastError(ERROR_FILE_NOT_FOUND);
    try {
        WinCheckH(0);
        ADD_FAILURE();
    } catch (const EOSError& e) {
        EXPECT_EQ(e.ErrorCode, ERROR_FILE_NOT_FOUND);
    }
    int x = 0;
    EXPECT_EQ(WinCheckP(&x), &x);
    EXPECT_THROW(WinCheckP(nullptr), EOSError);
    // The file-handle check passes valid handles through and throws only for INVALID_HANDLE_VALUE.
    EXPECT_EQ(WinCheckFileH(3), 3);
    EXPECT_THROW(WinCheckFileH(INVALID_HANDLE_VALUE), EOSError);
    // The name given for module 0 must be an existing file.
    EXPECT_TRUE(fs::exists(fs::path(WideGetModuleFileName(0))));
    // Loading by name must give a nonzero handle, which is then freed.
    const HMODULE library = WideSafeLoadLibrary(u"libm.so.6");
    EXPECT_NE(library, 0u);
    Uni_FreeLibrary(library);
}

} // namespace
