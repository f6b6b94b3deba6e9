/*
 * Tests conversions between wide strings and UTF-7, UTF-8, UCS-2 and code-page text, together with
 * code-page lookup by character set, locale and key, platform version flags, resource string
 * loading and the wide command line. Table-driven suites list inputs with expected outputs; the
 * UTF-7 encoding table is checked in both directions, and a separate table adds inputs for the
 * decoder alone. Tests that change the ANSI code page hold an AnsiCodePage guard, whose destructor
 * resets the setting when the test ends, whatever its expectations found. The resource string test
 * installs the WideCustomLoadResString hook and clears it again before finishing.
 */
#include "widgets/core/WideConversions.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemInfo.h"
#include "widgets/core/LocaleInfo.h"
#include "widgets/core/ResourceStrings.h"
#include "widgets/core/UniErrors.h"
#include "widgets/core/UniPlatform.h"
#include "widgets/core/WideCommandLine.h"
#include "widgets/core/WideSysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Restores the ANSI code page a test changes.
struct AnsiCodePage {
    // EXPECT_TRUE records a failure if the page cannot be set, without stopping the test.
    explicit AnsiCodePage(UINT page) { EXPECT_TRUE(SetAnsiCodePageForTesting(page)); }
    // Passing 0 undoes the test's setting whenever the guard leaves scope.
    ~AnsiCodePage() { SetAnsiCodePageForTesting(0); }
};

struct Utf7Case {
    std::u16string Wide;
    std::string Utf7;
};

class Utf7Encoding : public testing::TestWithParam<Utf7Case> {};

TEST_P(Utf7Encoding, EncodesAndDecodesBack)
{
    // Each row is encoded and the expected text decoded back, so every row must be an exact round
    // trip.
    EXPECT_EQ(WideStringToUTF7(GetParam().Wide), GetParam().Utf7);
    EXPECT_EQ(UTF7ToWideString(GetParam().Utf7), GetParam().Wide);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf7Encoding,
    testing::Values(Utf7Case{u"", ""}, Utf7Case{u"A+B", "A+-B"}, Utf7Case{u"+", "+-"},
                    Utf7Case{u" \u00E9 ", " +AOk "}, Utf7Case{u"\u00E9a", "+AOk-a"},
                    Utf7Case{u"x\u00E9", "x+AOk"}, Utf7Case{u"\u00E9-", "+AOk--"}, Utf7Case{u"~", "+AH4"},
                    Utf7Case{u"\\", "+AFw"}, Utf7Case{u"!@#$%&*;<=>[]^_`{|}\"", "!@#$%&*;<=>[]^_`{|}\""},
                    Utf7Case{u"Hi Mom -\u263A-!", "Hi Mom -+Jjo--!"},
                    Utf7Case{u"\u65E5\u672C\u8A9E", "+ZeVnLIqe"}, Utf7Case{u"\u00E9\u00E9", "+AOkA6Q"},
                    Utf7Case{u"a\tb\r\nc", "a\tb\r\nc"}, Utf7Case{std::u16string(1, u'\0'), "+AAA"},
                    Utf7Case{u"\U0001F600", "+2D3eAA"}, Utf7Case{u"\u00E9+", "+AOkAKw"},
                    Utf7Case{u"a+\u00E9", "a+-+AOk"}));

TEST(Utf7, OtherEncoderModes)
{
    // With the first flag set, optional punctuation such as '!' is encoded too; with the second,
    // every run is closed by '-', even before a space or at the end. Both together still decode
    // back.
    EXPECT_EQ(WideStringToUTF7Ex(u"a!b", true, false), "a+ACE-b");
    EXPECT_EQ(WideStringToUTF7Ex(u"\u00E9 ", false, true), "+AOk- ");
    EXPECT_EQ(WideStringToUTF7Ex(u"\u00E9", false, true), "+AOk-");
    EXPECT_EQ(UTF7ToWideString(WideStringToUTF7Ex(u"!\u00E9!", true, true)), u"!\u00E9!");
}

struct DecodeCase {
    std::string Utf7;
    std::u16string Wide;
};

class Utf7Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf7Decoding, Decodes)
{
    EXPECT_EQ(UTF7ToWideString(GetParam().Utf7), GetParam().Wide);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf7Decoding,
                         testing::Values(DecodeCase{"+-", u"+"}, DecodeCase{"+AOk-", u"\u00E9"},
                                         DecodeCase{"+AOk", u"\u00E9"}, DecodeCase{"+AOk.", u"\u00E9."},
                                         DecodeCase{"+AAAA-", std::u16string(1, u'\0')},
                                         DecodeCase{"~\\", u"~\\"}, DecodeCase{"+AOkA6Q-", u"\u00E9\u00E9"}));

class Utf7Invalid : public testing::TestWithParam<std::string> {};

TEST_P(Utf7Invalid, RaisesInvalidUtf7)
{
    try {
        UTF7ToWideString(GetParam());
        FAIL() << "no exception for " << GetParam();
    } catch (const EUniGeneralError& e) {
        EXPECT_EQ(e.Message, "Invalid UTF7");
    }
}

// Each input throws EUniGeneralError with message Invalid UTF7: a '+' followed by neither base64
// nor '-', too few bits for a unit (++ and +A-), bytes above 0x7F anywhere, or non-zero bits left
// after the last unit. +AOl differs from +AOk only in those leftover bits, and +AAAB- leaves 8
// bits ending in 1.
INSTANTIATE_TEST_SUITE_P(Table, Utf7Invalid,
                         testing::Values("+", "a+", "++", "+!", "+AOl", "+A-", "\xE9", "a\x80z", "+AOk\x80",
                                         "+AAAB-"));

TEST(Utf8, RuntimeRulesBothWays)
{
    // A character beyond the 16-bit range becomes four UTF-8 bytes and comes back as a surrogate
    // pair.
    EXPECT_EQ(WideStringToUTF8(u"\u00E9\u20AC\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(UTF8ToWideString("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), u"\u00E9\u20AC\U0001F600");
    // A lone surrogate survives the round trip.
    const std::u16string lone(1, char16_t(0xD800));
    EXPECT_EQ(UTF8ToWideString(WideStringToUTF8(lone)), lone);
    // The invalid byte decodes to U+FFFD and the text around it is kept; the literal is split so
    // that b is not read into the hex escape.
    EXPECT_EQ(UTF8ToWideString("a\xFF"
                               "b"),
              u"a\uFFFDb");
}

TEST(CodePageConversions, ChooseTheRulesByCodePage)
{
    // CP_UTF7 and CP_UTF8 select those encodings, other numbers pick a code-page table, and page 0
    // maps 0x80 to the euro sign.
    EXPECT_EQ(StringToWideStringEx("+AOk-", CP_UTF7), u"\u00E9");
    EXPECT_EQ(StringToWideStringEx("\xC3\xA9", CP_UTF8), u"\u00E9");
    EXPECT_EQ(StringToWideStringEx("\xE9", 1252), u"\u00E9");
    EXPECT_EQ(StringToWideStringEx("\xE9", 1251), u"\u0439");
    EXPECT_EQ(StringToWideStringEx("\x80", 0), u"\u20AC");
    // Encoding to UTF-7 leaves the final run without a closing '-'; a character the target page
    // lacks becomes '?', and a double-byte page gives two bytes for one character.
    EXPECT_EQ(WideStringToStringEx(u"\u00E9", CP_UTF7), "+AOk");
    EXPECT_EQ(WideStringToStringEx(u"\u00E9", CP_UTF8), "\xC3\xA9");
    EXPECT_EQ(WideStringToStringEx(u"\u00E9\u4E2D", 1252), "\xE9?");
    EXPECT_EQ(WideStringToStringEx(u"\u4E2D", 936), "\xD6\xD0");
    EXPECT_THROW(StringToWideStringEx("+", CP_UTF7), EUniGeneralError);
    // Outside an AnsiCodePage guard, DefaultSystemCodePage reports 0.
    EXPECT_EQ(DefaultSystemCodePage(), 0u);
}

TEST(CodePageConversions, FollowTheConfiguredAnsiCodePage)
{
    AnsiCodePage page(1250);
    // DefaultSystemCodePage, KeyboardCodePage and KeyUnicode all follow the page set by the guard:
    // byte 0x8A becomes U+0160 both as text and as a key.
    EXPECT_EQ(StringToWideStringEx("\x8A", DefaultSystemCodePage()), u"\u0160");
    EXPECT_EQ(KeyboardCodePage(), 1250u);
    EXPECT_EQ(KeyUnicode(0x8A), 0x0160);
}

TEST(Ucs2, RawLittleEndianUnits)
{
    // Bytes are read in little-endian pairs and a trailing odd byte is dropped, so the single byte
    // A gives an empty string.
    EXPECT_EQ(UCS2ToWideString(std::string("A\0\xE9\0x", 5)), u"A\u00E9");
    EXPECT_EQ(UCS2ToWideString(""), u"");
    EXPECT_EQ(UCS2ToWideString("A"), u"");
    // The euro sign U+20AC is written low byte first, AC then 20.
    EXPECT_EQ(WideStringToUCS2(u"A\u20AC"), std::string("A\0\xAC\x20", 4));
    EXPECT_EQ(WideStringToUCS2(u""), "");
}

TEST(CodePageInfo, CharacterSetsLocalesAndKeys)
{
    EXPECT_EQ(CharSetToCodePage(ANSI_CHARSET), 1252u);
    EXPECT_EQ(CharSetToCodePage(RUSSIAN_CHARSET), 1251u);
    EXPECT_EQ(CharSetToCodePage(SHIFTJIS_CHARSET), 932u);
    // DEFAULT_CHARSET throws EOSError instead of returning a page.
    EXPECT_THROW(CharSetToCodePage(DEFAULT_CHARSET), EOSError);

    struct {
        LCID Locale;
        UINT CodePage;
    } locales[] = {{0x0409, 1252}, {0x0407, 1252}, {0x0415, 1250}, {0x0419, 1251}, {0x0408, 1253},
                   {0x041F, 1254}, {0x040D, 1255}, {0x0401, 1256}, {0x0426, 1257}, {0x042A, 1258},
                   {0x041E, 874},  {0x0411, 932},  {0x0804, 936},  {0x0404, 950},  {0x0412, 949},
                   {0x0C1A, 1251}, {0x081A, 1250}, {0x0439, 0},    {0x03FF, 1252}};
    // Each row pairs a locale identifier with the page expected; the identifier is printed in hex
    // on failure.
    for (auto c : locales)
        EXPECT_EQ(LCIDToCodePage(c.Locale), c.CodePage) << std::hex << c.Locale;

    // Key values below 0x100 go through the code page, 0x80 becoming the euro sign; larger values
    // come back unchanged.
    EXPECT_EQ(KeyUnicode(0x80), 0x20AC);
    EXPECT_EQ(KeyUnicode(0x41), 0x41);
    EXPECT_EQ(KeyUnicode(0x4E2D), 0x4E2D);
}

TEST(CodePageInfo, DoubleByteKeyboard)
{
    AnsiCodePage page(932);
    EXPECT_EQ(KeyboardCodePage(), 932u);
    EXPECT_EQ(KeyUnicode(0xB1), 0xFF71); // a half-width katakana byte stands alone
    EXPECT_EQ(KeyUnicode(0x41), 0x41);
}

TEST(StrSwapByteOrder, SwapsUpToTheTerminator)
{
    // The zero at index 2 stops the swap, so index 3 keeps 0x1234, while 0x4100 becomes 0x0041.
    char16_t text[] = {0x4100, 0x0042, 0, 0x1234};
    StrSwapByteOrder(text);
    EXPECT_EQ(text[0], 0x0041);
    EXPECT_EQ(text[1], 0x4200);
    EXPECT_EQ(text[3], 0x1234);
}

TEST(PlatformFlags, FollowTheVersion)
{
    // The running system sets all four flags.
    EXPECT_TRUE(Win32PlatformIsUnicode);
    EXPECT_TRUE(Win32PlatformIsXP);
    EXPECT_TRUE(Win32PlatformIs2003);
    EXPECT_TRUE(Win32PlatformIsVista);
    // Each row gives platform, major and minor version and the flags expected; each flag turns on
    // at its version and stays on for every later row, and the first row, with a different
    // platform value, has none.
    struct {
        int Platform, Major, Minor;
        bool Unicode, XP, Server2003, Vista;
    } cases[] = {{1, 4, 10, false, false, false, false}, {2, 5, 0, true, false, false, false},
                 {2, 5, 1, true, true, false, false},    {2, 5, 2, true, true, true, false},
                 {2, 6, 0, true, true, true, true},      {2, 10, 0, true, true, true, true}};
    for (auto c : cases) {
        TUniPlatformFlags f = UniPlatformFlagsFor(c.Platform, c.Major, c.Minor);
        EXPECT_EQ(f.IsUnicode, c.Unicode);
        EXPECT_EQ(f.IsXP, c.XP) << c.Major << "." << c.Minor;
        EXPECT_EQ(f.Is2003, c.Server2003) << c.Major << "." << c.Minor;
        EXPECT_EQ(f.IsVista, c.Vista) << c.Major << "." << c.Minor;
    }
    // True through 6.1 and false from 6.2, which puts the reported version at least at 6.1 and
    // below 6.2.
    EXPECT_TRUE(CheckWin32Version(5, 1));
    EXPECT_TRUE(CheckWin32Version(6, 1));
    EXPECT_FALSE(CheckWin32Version(6, 2));
    EXPECT_FALSE(CheckWin32Version(7, 0));
}

TEST(ResourceStrings, LayerMessagesAndTheHook)
{
    // Messages defined by this layer load as their English text, and a null record gives an empty
    // string.
    EXPECT_EQ(WideLoadResString(&SWideStringReadOddPos), u"Cannot read WideString from odd byte position");
    EXPECT_EQ(WideLoadResString(&SUniSpecifierCountMismatch), u"Number of format specifiers do not match.");
    EXPECT_EQ(WideLoadResString(nullptr), u"");

    const char* utf8 = "\xEF\xBB\xBF\xE2\x82\xAC";
    // With no module, the identifier is taken as the address of the text itself: a UTF-8 mark
    // selects UTF-8, text without it is read in the ANSI page, and a mark with nothing after it is
    // read as three ANSI characters.
    TResStringRec inMemory{nullptr, reinterpret_cast<uintptr_t>(utf8)};
    EXPECT_EQ(WideLoadResString(&inMemory), u"\u20AC");
    const char* ansi = "\x80";
    TResStringRec inAnsi{nullptr, reinterpret_cast<uintptr_t>(ansi)};
    EXPECT_EQ(WideLoadResString(&inAnsi), u"\u20AC");
    const char* onlyMark = "\xEF\xBB\xBF";
    TResStringRec markOnly{nullptr, reinterpret_cast<uintptr_t>(onlyMark)};
    EXPECT_EQ(WideLoadResString(&markOnly), u"\u00EF\u00BB\u00BF");

    // Static, so the records keep a valid pointer to the module value.
    static const HINSTANCE module = 0x7000;
    RegisterStringResource(module, 12, u"Twelve \u4E2D");
    TResStringRec twelve{&module, 12};
    EXPECT_EQ(WideLoadResString(&twelve), u"Twelve \u4E2D");
    // A longer string is cut to 4096 units, and an identifier never registered gives an empty
    // string.
    RegisterStringResource(module, 13, std::u16string(5000, u'x'));
    TResStringRec thirteen{&module, 13};
    EXPECT_EQ(WideLoadResString(&thirteen).size(), 4096u);
    TResStringRec missing{&module, 14};
    EXPECT_EQ(WideLoadResString(&missing), u"");

    // The hook is asked first; returning false for anything but 12 lets thirteen load normally,
    // still cut to 4096. It is reset to null so later tests load without it.
    WideCustomLoadResString = [](PResStringRec rec, WideString& value) {
        if (rec->Identifier != 12)
            return false;
        value = u"translated";
        return true;
    };
    EXPECT_EQ(WideLoadResString(&twelve), u"translated");
    EXPECT_EQ(WideLoadResString(&thirteen).size(), 4096u);
    WideCustomLoadResString = nullptr;

    // Values up to 0xFFFF count as integer resource identifiers; 0x10000 and a pointer to a real
    // string do not.
    EXPECT_TRUE(Uni_Is_IntResource(reinterpret_cast<const void*>(uintptr_t(0xFFFF))));
    EXPECT_FALSE(Uni_Is_IntResource(reinterpret_cast<const void*>(uintptr_t(0x10000))));
    EXPECT_FALSE(Uni_Is_IntResource(u"NAME"));
}

struct ParamCase {
    std::u16string Line;
    int Count;
    std::vector<std::u16string> Params;
};

class CommandLineTokens : public testing::TestWithParam<ParamCase> {};

TEST_P(CommandLineTokens, SplitAsTheRuntimeDoes)
{
    const ParamCase& c = GetParam();
    // The program name, the first token, is not counted; parameters are numbered from 1, and an
    // index past the count or below 0 gives an empty string.
    EXPECT_EQ(WideParamCountOf(c.Line), c.Count);
    for (size_t i = 0; i < c.Params.size(); ++i)
        EXPECT_EQ(WideParamStrOf(c.Line, int(i) + 1), c.Params[i]) << i;
    EXPECT_EQ(WideParamStrOf(c.Line, c.Count + 1), u"");
    EXPECT_EQ(WideParamStrOf(c.Line, -1), u"");
}

// A quoted program path with spaces is one token; runs of blanks and tabs separate tokens; quotes
// inside a token are removed and join its parts, so a"b c"d gives ab cd; an empty pair of quotes
// yields no parameter; an unterminated quote runs to the end.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTokens,
    testing::Values(ParamCase{u"prog", 0, {}}, ParamCase{u"prog a b", 2, {u"a", u"b"}},
                    ParamCase{u"\"C:\\My Programs\\prog.exe\" \"my label.vnl\"", 1, {u"my label.vnl"}},
                    ParamCase{u"prog  \t x", 1, {u"x"}}, ParamCase{u"prog a\"b c\"d e", 2, {u"ab cd", u"e"}},
                    ParamCase{u"prog \"\" x", 1, {u"x"}},
                    ParamCase{u"prog \"unterminated x", 1, {u"unterminated x"}},
                    ParamCase{u"prog \u00E9t\u00E9 \u4E2D", 2, {u"\u00E9t\u00E9", u"\u4E2D"}}));

TEST(CommandLine, ProgramNameAndTestLine)
{
    // The parameter functions below parse this line instead of the real one.
    SetCommandLineForTesting(u"test_widgets_core --flag \"two words\"");
    EXPECT_EQ(WideParamCount(), 2);
    EXPECT_EQ(WideParamStr(1), u"--flag");
    EXPECT_EQ(WideParamStr(2), u"two words");
    EXPECT_EQ(WideParamStr(3), u"");
    // The full file name of the program, whatever the command line says.
    const std::u16string self = WideParamStr(0);
    // It starts with '/' and names an existing file, rather than being test_widgets_core as
    // written on the line.
    EXPECT_EQ(self.front(), u'/');
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(std::u16string(self))));
    // After an empty test line, GetCommandLineW returns the real command line, which is not empty.
    SetCommandLineForTesting(u"");
    EXPECT_FALSE(GetCommandLineW().empty());
}

} // namespace

namespace {

TEST(LocaleIdentifiers, MacrosAndLocaleInformation)
{
    // MAKELCID puts the sort value above the 16-bit language, so 0x0804 and 0x0002 give
    // 0x00020804.
    static_assert(MAKELANGID(0x09, 0x01) == 0x0409);
    static_assert(PRIMARYLANGID(0x0C0A) == 0x0A);
    static_assert(SUBLANGID(0x0C0A) == 0x03);
    static_assert(MAKELCID(0x0804, 0x0002) == 0x00020804);
    static_assert(LANGIDFROMLCID(0x12340409) == 0x0409);
    static_assert(SORTIDFROMLCID(0xFFFF0409) == 0xFFFF); // not masked to four bits

    WideChar buffer[8];
    // The result counts the terminator: 1251 is four characters plus the zero, 5. A null buffer
    // with size 0 asks for that count, and a buffer of 4 is too small and gives 0.
    EXPECT_EQ(GetLocaleInfoW(0x0419, LOCALE_IDEFAULTANSICODEPAGE, buffer, 8), 5);
    EXPECT_EQ(std::u16string(buffer), u"1251");
    EXPECT_EQ(GetLocaleInfoW(0x0419, LOCALE_IDEFAULTANSICODEPAGE, nullptr, 0), 5);
    EXPECT_EQ(GetLocaleInfoW(0x0419, LOCALE_IDEFAULTANSICODEPAGE, buffer, 4), 0);
    // The program locale's currency without user overrides is $, two units with the terminator.
    EXPECT_EQ(GetLocaleInfoW(GetThreadLocale(), LOCALE_SCURRENCY | LOCALE_NOUSEROVERRIDE, buffer, 8), 2);
    EXPECT_EQ(std::u16string(buffer), u"$");
    EXPECT_EQ(GetLocaleInfoW(0x0419, LOCALE_SCURRENCY, buffer, 8), 0); // only the program locale's settings
    EXPECT_EQ(GetLocaleInfoW(0x03FF, LOCALE_IDEFAULTANSICODEPAGE, buffer, 8), 0);
    // The thread locale and the keyboard layout's low word are both 0x0409, and that thread locale
    // is the one whose currency was read above.
    EXPECT_EQ(GetThreadLocale(), 0x0409u);
    EXPECT_EQ(GetKeyboardLayout(0) & 0xFFFF, 0x0409u);
}

} // namespace
