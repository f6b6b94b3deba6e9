/*
 * Tests the code-page layer behind the Win32 text calls: MultiByteToWideChar and
 * WideCharToMultiByte, the ANSI and OEM page queries, page info, charset translation, and the
 * helpers that step through or join the bytes of 8-bit text. Most tests pass bytes or UTF-16 units
 * through the conversion pair and compare them with table rows, often converting back to check a
 * round trip. The ANSI page is process-wide state. AnsiPage sets it for one scope, and the chosen
 * page persists across tests, so a test that changes it must restore it. Error codes are read with
 * GetLastError after a failing call.
 */
#include "platform/os/CodePages.h"
#include "platform/os/LastError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Converts through the Win32 call in its two passes (size, then text).
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0)
{
    // The first call has a null buffer and zero size, so it only returns the number of UTF-16
    // units needed. The string is sized to that number and filled by the second call, which must
    // report the same count. If the first call fails it returns 0 and no second call is made, so
    // under MB_ERR_INVALID_CHARS an invalid input comes back as an empty string.
    int size = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string out(size, u'\0');
    if (size > 0) {
        EXPECT_EQ(size, MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                                            out.data(), size));
    }
    return out;
}

// Works in the same two passes in the other direction. The used-default flag and the default
// character go to both calls, so the flag is written by each pass that runs.
std::string ToBytes(UINT codePage, const std::u16string& units, BOOL* usedDefault = nullptr,
                    const char* defaultChar = nullptr)
{
    int size = WideCharToMultiByte(codePage, 0, units.data(), static_cast<int>(units.size()), nullptr, 0,
                                   defaultChar, usedDefault);
    std::string out(size, '\0');
    if (size > 0) {
        EXPECT_EQ(size, WideCharToMultiByte(codePage, 0, units.data(), static_cast<int>(units.size()),
                                            out.data(), size, defaultChar, usedDefault));
    }
    return out;
}

// Scope guard for the ANSI page behind CP_ACP. The constructor expects the page to be accepted.
// The destructor passes 0, which returns to the page chosen at start, not always 1252, as
// TheProgramChoosesThePageAtStart checks.
class AnsiPage {
public:
    explicit AnsiPage(UINT page) { EXPECT_TRUE(SetAnsiCodePageForTesting(page)); }
    ~AnsiPage() { SetAnsiCodePageForTesting(0); }
};

TEST(CodePages, Windows1252IsTheDefaultAnsiPage)
{
    // With no setting the ANSI page is 1252 and the OEM page is 437. MultiByteToWide, called
    // without a page, decodes through 1252.
    EXPECT_EQ(1252u, GetACP());
    EXPECT_EQ(437u, GetOEMCP());
    EXPECT_EQ(u"\u20AC", MultiByteToWide("\x80"));
}

TEST(CodePages, SettingNamesTheAnsiPage)
{
    // Names, bare numbers and "cp" or "Windows-" prefixes in any case select ANSI pages, including
    // 874, 932 and 65001. Null, empty, the OEM page 437, 65000, 42, 1361, a bare prefix, trailing
    // junk, a number too large and a leading sign all fall back to 1252.
    struct Row {
        const char* Value;
        UINT Page;
    } rows[] = {
        {nullptr, 1252},        {"", 1252},      {"1251", 1251},     {"cp1250", 1250},
        {"Windows-1253", 1253}, {"CP932", 932},  {"65001", 65001},   {"874", 874},
        {"437", 1252},          {"65000", 1252}, {"42", 1252},       {"1361", 1252},
        {"cp", 1252},           {"12x", 1252},   {"99999999", 1252}, {"-1252", 1252},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.Page, AnsiCodePageFromSetting(row.Value)) << (row.Value ? row.Value : "(null)");
}

// Windows gives the five bytes iconv leaves undefined the C1 control of the same
// value, both ways, so every byte survives a round trip.
TEST(CodePages, Windows1252UndefinedBytesAreC1Controls)
{
    // Each byte must decode strictly to the unit of equal value and encode back to itself without
    // the default character. The flag starts TRUE so a call that never writes it fails the check.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(std::u16string(1, char16_t(b)), ToWide(1252, byte, MB_ERR_INVALID_CHARS));
        BOOL used = TRUE;
        EXPECT_EQ(byte, ToBytes(1252, std::u16string(1, char16_t(b)), &used));
        EXPECT_FALSE(used);
    }
}

// In the CP_SYMBOL row, 0x20 and 0x41 map to U+F020 and U+F041 while 0x1F keeps its own value.
TEST(CodePages, SingleByteCharacters)
{
    struct Row {
        UINT Page;
        std::string Bytes;
        std::u16string Units;
    } rows[] = {
        {1252, "\x80\x9F\xE9\xFF", u"\u20AC\u0178\u00E9\u00FF"},
        {1250, "\x8A\xB9\xE8", u"\u0160\u0105\u010D"},
        {1251, "\xC0\xE0\xA8", u"\u0410\u0430\u0401"},
        {1253, "\xC1\xE1", u"\u0391\u03B1"},
        {1254, "\xD0\xFD", u"\u011E\u0131"},
        {1255, "\xE0", u"\u05D0"},
        {1256, "\xC7", u"\u0627"},
        {1257, "\xC0", u"\u0104"},
        {874, "\xA1", u"\u0E01"},
        {437, "\x82\xDB", u"\u00E9\u2588"},
        {850, "\x82\xD5", u"\u00E9\u0131"},
        {866, "\x80", u"\u0410"},
        {CP_SYMBOL, "\x1F\x20\x41", u"\u001F\uF020\uF041"},
    };
    // Checking both directions makes each row test the decoder and also that the encoder picks
    // exactly those bytes back.
    for (const auto& row : rows) {
        EXPECT_EQ(row.Units, ToWide(row.Page, row.Bytes)) << row.Page;
        EXPECT_EQ(row.Bytes, ToBytes(row.Page, row.Units)) << row.Page;
    }
}

TEST(CodePages, EveryDefinedByteOfEverySingleBytePageRoundTrips)
{
    // For every listed page, each of the 256 bytes must either decode strictly to one unit that
    // re-encodes to the same byte without the default flag, or fail with
    // ERROR_NO_UNICODE_TRANSLATION.
    for (UINT page :
         {874u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 437u, 737u, 775u,
          850u, 852u,  855u,  857u,  858u,  860u,  861u,  862u,  863u,  864u,  865u, 866u, 869u}) {
        ASSERT_TRUE(IsValidCodePage(page)) << page;
        for (int b = 0; b < 256; ++b) {
            char byte = static_cast<char>(b);
            WideChar unit = 0;
            // Cleared first so that, after a failure, GetLastError shows only this call's error.
            SetLastError(ERROR_SUCCESS);
            if (MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, &byte, 1, &unit, 1) != 1) {
                EXPECT_EQ(ERROR_NO_UNICODE_TRANSLATION, GetLastError()) << page << " " << b;
                continue;
            }
            char back = 0;
            BOOL used = FALSE;
            ASSERT_EQ(1, WideCharToMultiByte(page, 0, &unit, 1, &back, 1, nullptr, &used));
            EXPECT_EQ(byte, back) << page << " byte " << b;
            EXPECT_FALSE(used);
        }
    }
}

TEST(CodePages, UndefinedBytesGiveTheDefaultOrFailWhenStrict)
{
    // 0xAA has no character in Windows-1253.
    EXPECT_EQ(u"a?b", ToWide(1253, "a\xAA"
                                   "b"));
    // The same byte under MB_ERR_INVALID_CHARS fails the whole call with 0 instead of being
    // replaced by '?'.
    WideChar out[4];
    EXPECT_EQ(0, MultiByteToWideChar(1253, MB_ERR_INVALID_CHARS, "a\xAA", 2, out, 4));
    EXPECT_EQ(ERROR_NO_UNICODE_TRANSLATION, GetLastError());
}

TEST(CodePages, UnmappableCharactersBecomeTheDefaultCharacter)
{
    // A null DefaultChar means '?'. Only the first byte of a longer default is used: "#!" gives
    // "#". A surrogate pair gives one default byte, and so does a lone high surrogate. U+0100 gets
    // '?' rather than a best-fit 'A'. Used must be TRUE exactly when a default was put in.
    struct Row {
        UINT Page;
        std::u16string Units;
        const char* DefaultChar;
        std::string Bytes;
        BOOL Used;
    } rows[] = {
        {1252, u"A\u4E2DB", nullptr, "A?B", TRUE},
        {1252, u"A\u4E2DB", "*", "A*B", TRUE},
        {1252, u"A\u4E2DB", "#!", "A#B", TRUE},
        {1252, u"\u0100", nullptr, "?", TRUE},         // no best fit to "A"
        {1252, u"x\U0001F600y", nullptr, "x?y", TRUE}, // one character, one "?"
        {1252, u"\xD800z", nullptr, "?z", TRUE},
        {1252, u"plain", nullptr, "plain", FALSE},
        {1251, u"\u00E9", nullptr, "?", TRUE},
        {932, u"\u0E01", nullptr, "?", TRUE},
        {932, u"a\U0001F600", nullptr, "a?", TRUE},
    };
    for (const auto& row : rows) {
        // Starts at -1 so that a row expecting FALSE also fails if the call never writes the flag.
        BOOL used = -1;
        EXPECT_EQ(row.Bytes, ToBytes(row.Page, row.Units, &used, row.DefaultChar)) << row.Page;
        EXPECT_EQ(row.Used, used) << row.Page;
    }
    // The bool form uses CP_ACP, which is 1252 here, so the CJK character has no byte and becomes
    // '?'.
    bool used = false;
    EXPECT_EQ("?", WideToMultiByte(u"\u4E2D", CP_ACP, &used));
    EXPECT_TRUE(used);
}

TEST(CodePages, MinusOneLengthConvertsAndCountsTheTerminator)
{
    WideChar wide[8];
    // With length -1 the input runs through its terminating NUL, and the counts include it. "abc"
    // needs 4 units, the fourth being 0. On the wide side, two accented letters, 'z' and the NUL
    // give 4 bytes.
    EXPECT_EQ(4, MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0));
    EXPECT_EQ(4, MultiByteToWideChar(1252, 0, "abc", -1, wide, 8));
    EXPECT_EQ(std::u16string(u"abc\0", 4), std::u16string(wide, 4));

    char bytes[8];
    EXPECT_EQ(4, WideCharToMultiByte(1252, 0, u"\u00E9\u00E8z", -1, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(4, WideCharToMultiByte(1252, 0, u"\u00E9\u00E8z", -1, bytes, 8, nullptr, nullptr));
    EXPECT_EQ(std::string("\xE9\xE8z\0", 4), std::string(bytes, 4));
}

TEST(CodePages, ExplicitLengthKeepsInnerNulsAndAddsNoTerminator)
{
    // Prefilled with 'x' so the test can see that exactly 3 units are written. The inner NUL
    // converts like any other byte, and the fourth slot keeps its 'x'.
    WideChar wide[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(3, MultiByteToWideChar(1252, 0, "a\0b", 3, wide, 4));
    EXPECT_EQ(std::u16string(u"a\0bx", 4), std::u16string(wide, 4));
}

TEST(CodePages, TooSmallABufferFailsWithInsufficientBuffer)
{
    WideChar wide[3];
    SetLastError(ERROR_SUCCESS);
    // Four units into room for three fails with 0 and ERROR_INSUFFICIENT_BUFFER. Room for exactly
    // the result succeeds.
    EXPECT_EQ(0, MultiByteToWideChar(1252, 0, "abcd", 4, wide, 3));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
    EXPECT_EQ(3, MultiByteToWideChar(1252, 0, "abc", 3, wide, 3));

    char bytes[2];
    SetLastError(ERROR_SUCCESS);
    // In UTF-8, U+00E9 takes two bytes, so a one-byte buffer fails the same way.
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", 1, bytes, 1, nullptr, nullptr));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
    EXPECT_EQ(2, WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", 1, bytes, 2, nullptr, nullptr));
}

TEST(CodePages, BadArgumentsFailWithInvalidParameter)
{
    WideChar wide[4];
    char bytes[4];
    BOOL used;
    // Each call runs while the table is built, before any check, and every one must return 0. Zero
    // length is an error, unlike -1. CP_UTF8 rejects both a default character and a used-default
    // flag, and CP_UTF7 and unknown pages are refused.
    struct Row {
        const char* What;
        int Result;
    } rows[] = {
        {"empty input", MultiByteToWideChar(1252, 0, "abc", 0, wide, 4)},
        {"length below -1", MultiByteToWideChar(1252, 0, "abc", -2, wide, 4)},
        {"null input", MultiByteToWideChar(1252, 0, nullptr, 3, wide, 4)},
        {"null output with a size", MultiByteToWideChar(1252, 0, "abc", 3, nullptr, 4)},
        {"negative output size", MultiByteToWideChar(1252, 0, "abc", 3, wide, -1)},
        {"unknown page", MultiByteToWideChar(12345, 0, "abc", 3, wide, 4)},
        {"UTF-7 is left to the widget layer", MultiByteToWideChar(CP_UTF7, 0, "abc", 3, wide, 4)},
        {"wide empty input", WideCharToMultiByte(1252, 0, u"abc", 0, bytes, 4, nullptr, nullptr)},
        {"wide null input", WideCharToMultiByte(1252, 0, nullptr, 3, bytes, 4, nullptr, nullptr)},
        {"wide null output", WideCharToMultiByte(1252, 0, u"abc", 3, nullptr, 4, nullptr, nullptr)},
        {"UTF-8 with a default", WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, bytes, 4, "?", nullptr)},
        {"UTF-8 with a used flag", WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, bytes, 4, nullptr, &used)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(0, row.Result) << row.What;
    // The zero-length case is run again on its own because the table's calls all ran before any
    // check, so GetLastError would only reflect the last of them.
    SetLastError(ERROR_SUCCESS);
    MultiByteToWideChar(1252, 0, "abc", 0, wide, 4);
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
    EXPECT_FALSE(IsValidCodePage(CP_UTF7));
    EXPECT_FALSE(IsValidCodePage(12345));
}

TEST(CodePages, UnsupportedFlagsFailWithInvalidFlags)
{
    WideChar wide[4];
    char bytes[4];
    struct Row {
        const char* What;
        int Result;
    } rows[] = {
        {"composite", MultiByteToWideChar(1252, MB_COMPOSITE, "abc", 3, wide, 4)},
        {"UTF-8 glyph chars", MultiByteToWideChar(CP_UTF8, MB_USEGLYPHCHARS, "abc", 3, wide, 4)},
        {"symbol takes no flags", MultiByteToWideChar(CP_SYMBOL, MB_ERR_INVALID_CHARS, "abc", 3, wide, 4)},
        {"composite check",
         WideCharToMultiByte(1252, WC_COMPOSITECHECK, u"abc", 3, bytes, 4, nullptr, nullptr)},
        {"strict is UTF-8 only",
         WideCharToMultiByte(1252, WC_ERR_INVALID_CHARS, u"abc", 3, bytes, 4, nullptr, nullptr)},
    };
    for (const auto& row : rows) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(0, row.Result) << row.What;
    }
    SetLastError(ERROR_SUCCESS);
    // One case is re-run to check ERROR_INVALID_FLAGS. MB_USEGLYPHCHARS is accepted with 1252
    // though not with UTF-8, and WC_NO_BEST_FIT_CHARS is accepted.
    EXPECT_EQ(0, MultiByteToWideChar(1252, MB_COMPOSITE, "abc", 3, wide, 4));
    EXPECT_EQ(ERROR_INVALID_FLAGS, GetLastError());
    EXPECT_EQ(3, MultiByteToWideChar(1252, MB_PRECOMPOSED | MB_USEGLYPHCHARS, "abc", 3, wide, 4));
    EXPECT_EQ(3, WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, u"abc", 3, bytes, 4, nullptr, nullptr));
}

TEST(CodePages, Utf8Decoding)
{
    // The lenient decode replaces invalid input with U+FFFD. An overlong pair, an encoded
    // surrogate and a sequence above U+10FFFF give one replacement per byte: 2, 3 and 4. A
    // sequence cut short gives a single replacement for the whole prefix, so "a\xE2\x82" gives 'a'
    // plus one. Invalid rows must fail strictly with ERROR_NO_UNICODE_TRANSLATION.
    struct Row {
        const char* What;
        std::string Bytes;
        std::u16string Units;
        bool Valid;
    } rows[] = {
        {"ascii", "abc", u"abc", true},
        {"two bytes", "\xC3\xA9", u"\u00E9", true},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC", true},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600", true},
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD", false},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        {"cut at the end", "a\xE2\x82", u"a\uFFFD", false},
        {"cut by ascii", "\xE2\x82z", u"\uFFFDz", false},
        {"lone continuation", "\x80", u"\uFFFD", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"invalid byte", "\xFF", u"\uFFFD", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.Units, ToWide(CP_UTF8, row.Bytes)) << row.What;
        WideChar out[8];
        SetLastError(ERROR_SUCCESS);
        int strict = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, row.Bytes.data(),
                                         static_cast<int>(row.Bytes.size()), out, 8);
        EXPECT_EQ(row.Valid, strict > 0) << row.What;
        if (!row.Valid) {
            EXPECT_EQ(ERROR_NO_UNICODE_TRANSLATION, GetLastError()) << row.What;
        }
    }
}

TEST(CodePages, Utf8Encoding)
{
    // A surrogate pair encodes as one four-byte sequence. A lone low surrogate becomes the three
    // bytes of U+FFFD, unless WC_ERR_INVALID_CHARS is given, in which case the call fails.
    EXPECT_EQ("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", ToBytes(CP_UTF8, u"a\u00E9\u20AC\U0001F600"));
    EXPECT_EQ("\xEF\xBF\xBDx", ToBytes(CP_UTF8, u"\xDC00x"));
    char bytes[8];
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(0,
              WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\xD800", 1, bytes, 8, nullptr, nullptr));
    EXPECT_EQ(ERROR_NO_UNICODE_TRANSLATION, GetLastError());
}

TEST(CodePages, DoubleBytePagesGoThroughIconv)
{
    // In the 932 row, 'a' and the backslash byte decode to themselves after two double-byte
    // characters.
    struct Row {
        UINT Page;
        std::string Bytes;
        std::u16string Units;
    } rows[] = {
        {932,
         "\x93\xFA\x96\x7B"
         "a\\",
         u"\u65E5\u672Ca\\"},
        {932, "\xB1", u"\uFF71"}, // half-width katakana is one byte
        {936, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
        {949, "\xC7\xD1", u"\uD55C"},
        {950, "\xA4\xA4", u"\u4E2D"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.Units, ToWide(row.Page, row.Bytes)) << row.Page;
        EXPECT_EQ(row.Bytes, ToBytes(row.Page, row.Units)) << row.Page;
    }
}

// Text of ASCII bytes alone is converted without the converter where the
// page keeps ASCII as it is; beside a double-byte character (which takes the
// converter) every byte and character must come out the same, and a page
// that reads a byte below 0x80 otherwise (JOHAB's won sign) keeps doing so.
TEST(CodePages, AsciiTextConvertsAsBesideADoubleByteCharacter)
{
    // Covers bytes 1 to 0x7F. units widens each byte to the unit of equal value, which is what
    // ASCII must decode to beside a double-byte character.
    std::string ascii;
    for (int b = 1; b < 0x80; ++b)
        ascii.push_back(static_cast<char>(b));
    const std::u16string units(ascii.begin(), ascii.end());
    const struct {
        UINT Page;
        std::string Character;
        std::u16string Unit;
    } rows[] = {{932, "\x93\xFA", u"\u65E5"},
                {936, "\xD6\xD0", u"\u4E2D"},
                {949, "\xC7\xD1", u"\uD55C"},
                {950, "\xA4\xA4", u"\u4E2D"},
                {1361, "\x88\x61", u"\uAC00"}};
    for (const auto& row : rows) {
        // Decoding 127 ASCII bytes plus one double-byte character must give 128 units. The ASCII
        // part must match a decode of ASCII alone, and encoding with and without the extra
        // character must give the same prefix. Each page is compared with itself, so 1361 passes
        // even though it reads one of these bytes differently.
        const std::u16string beside = ToWide(row.Page, ascii + row.Character);
        ASSERT_EQ(units.size() + 1, beside.size()) << row.Page;
        EXPECT_EQ(row.Unit, beside.substr(units.size())) << row.Page;
        EXPECT_EQ(beside.substr(0, units.size()), ToWide(row.Page, ascii)) << row.Page;
        const std::string written = ToBytes(row.Page, units + row.Unit);
        EXPECT_EQ(written.substr(0, written.size() - row.Character.size()), ToBytes(row.Page, units))
            << row.Page;
    }
    // Alone, the backslash byte decodes to U+20A9 in 1361 but stays a backslash in 932, so
    // ASCII-only input still follows the page.
    EXPECT_EQ(u"\u20A9", ToWide(1361, "\\"));
    EXPECT_EQ(u"\\", ToWide(932, "\\"));
}

TEST(CodePages, BrokenDoubleByteInputGivesTheDefaultOrFailsWhenStrict)
{
    // A lead byte with nothing after it.
    EXPECT_EQ(u"a\u30FB", ToWide(932, "a\x93"));
    // A lead byte before a byte that cannot follow it keeps that byte.
    EXPECT_EQ(u"\u30FB1", ToWide(932, "\x93"
                                      "1"));
    // Under MB_ERR_INVALID_CHARS, the dangling lead byte fails the whole call.
    WideChar out[4];
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(0, MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "a\x93", 2, out, 4));
    EXPECT_EQ(ERROR_NO_UNICODE_TRANSLATION, GetLastError());
}

TEST(CodePages, AnsiCodePageFollowsTheSetting)
{
    // With 1251, the OEM page follows as 866, and both CP_ACP and WideToMultiByte without a page
    // use 1251. 437 is refused as an ANSI page, and the page stays 1251.
    AnsiPage page(1251);
    EXPECT_EQ(1251u, GetACP());
    EXPECT_EQ(866u, GetOEMCP());
    EXPECT_EQ(u"\u0410", ToWide(CP_ACP, "\xC0"));
    EXPECT_EQ("\xC0", WideToMultiByte(u"\u0410"));
    EXPECT_FALSE(SetAnsiCodePageForTesting(437));
    EXPECT_EQ(1251u, GetACP());
}

// The program's choice at start: an ANSI page is taken, anything else
// leaves the page as it was; the environment's page wins over the choice.
TEST(CodePages, TheProgramChoosesThePageAtStart)
{
    // A page named by the environment wins over ChooseAnsiCodePage, so the expectations below
    // cannot hold and the test is skipped.
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    const struct {
        UINT Page;
        bool Taken;
    } cases[] = {{1250, true}, {932, true}, {437, false}, {1361, false}, {12345, false}, {1251, true}};
    // current tracks the expected page. Accepted choices replace it, while 437, 1361 and 12345 are
    // refused and leave it alone. After the last case it is 1251.
    UINT current = GetACP();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page);
        EXPECT_EQ(ChooseAnsiCodePage(c.Page), c.Taken);
        if (c.Taken)
            current = c.Page;
        EXPECT_EQ(GetACP(), current);
    }
    EXPECT_EQ("\xC0", WideToMultiByte(u"\u0410"));
    {
        // Leaving this scope passes 0, which returns to the chosen 1251 rather than 1252.
        AnsiPage forced(1250);
        EXPECT_EQ(GetACP(), 1250u);
    }
    EXPECT_EQ(GetACP(), 1251u);
    // The choice persists for the rest of the process, so the page is set back to 1252 for later
    // tests.
    ChooseAnsiCodePage(1252);
}

TEST(CodePages, CodePageInfo)
{
    // For 1252: one byte per character, '?' as the default, and a lead-byte list that is empty
    // from its first entry. For 932: the range bounds 0x81–0x9F and 0xE0–0xFC, ended by zeros.
    // IsDBCSLeadByte checks the ANSI page (1252 here), so 0x93 is no lead byte there.
    CPINFO info;
    ASSERT_TRUE(GetCPInfo(1252, &info));
    EXPECT_EQ(1u, info.MaxCharSize);
    EXPECT_EQ('?', info.DefaultChar[0]);
    EXPECT_EQ(0, info.LeadByte[0]);
    ASSERT_TRUE(GetCPInfo(932, &info));
    EXPECT_EQ(2u, info.MaxCharSize);
    EXPECT_EQ((std::vector<BYTE>{0x81, 0x9F, 0xE0, 0xFC, 0, 0}),
              std::vector<BYTE>(info.LeadByte, info.LeadByte + 6));
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x93));
    EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA1));
    EXPECT_FALSE(IsDBCSLeadByte(0x93));
    EXPECT_FALSE(GetCPInfo(CP_UTF7, &info));
}

// Stepping through 8-bit text: a lead byte takes the byte after it, whatever
// that byte is ("@" and "\\" included); a lead byte at the end stands alone.
TEST(CodePages, CharacterSizeStepsOverWholeCharacters)
{
    // Starts holds the offset where each character begins. In 1252, 0x83 is one byte. In 932 it
    // takes the '@' after it, and 0x95 takes the first backslash. In 936 the final lone lead byte
    // stands alone. In 65001 each byte is a step of its own.
    struct Row {
        UINT Page;
        std::string Text;
        std::vector<size_t> Starts;
    } rows[] = {
        {1252, "a\x83@", {0, 1, 2}},       {932, "\x83@a", {0, 2}}, // ァ, whose second byte is that of "@"
        {932, "\x95\\\\", {0, 2}},                                  // 表 (95 5C), then a backslash
        {936, "a\xD6\xD0\xB9", {0, 1, 3}},                          // a lead byte at the end stands alone
        {65001, "\xC3\xA9", {0, 1}}, // UTF-8 has no lead bytes of two-byte pages
    };
    for (const Row& row : rows) {
        std::vector<size_t> starts;
        // The loop ends only if CharacterSize always returns at least 1.
        for (size_t i = 0; i < row.Text.size(); i += CharacterSize(row.Page, row.Text, i))
            starts.push_back(i);
        EXPECT_EQ(starts, row.Starts) << row.Page << " " << row.Text;
    }
}

// Typed bytes that come one at a time are joined into the page's characters:
// each byte's result in turn (empty while a character waits for more).
TEST(CodePages, TypedBytesJoinIntoWholeCharacters)
{
    // Given holds the result after each byte, and pending carries the unfinished bytes between
    // calls; it must be empty after every row. In 932 a lead byte followed by '1' is dropped,
    // leaving just "1". In UTF-8 a new start byte or ASCII drops the pending bytes without a
    // replacement, and a lone continuation byte or 0xC0 gives U+FFFD at once.
    struct Row {
        const char* Name;
        UINT Page;
        const char* Bytes;
        std::vector<std::u16string> Given;
    } rows[] = {
        {"one byte a character", 1250, "a\xBF", {u"a", u"\u017C"}},
        {"lead and trail byte",
         932,
         "\x8A\xBF"
         "a",
         {u"", u"\u6F22", u"a"}},
        {"a lead byte no trail follows",
         932,
         "\x8A"
         "1\x8A\xBF",
         {u"", u"1", u"", u"\u6F22"}},
        {"UTF-8 of two, three and four bytes",
         CP_UTF8,
         "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
         {u"", u"\u00E9", u"", u"", u"\u4E2D", u"", u"", u"", u"\U0001F600"}},
        {"a UTF-8 sequence broken off",
         CP_UTF8,
         "\xE4\xB8"
         "a\xC5\xBC",
         {u"", u"", u"a", u"", u"\u017C"}},
        {"a UTF-8 start after a start", CP_UTF8, "\xC3\xC3\xA9", {u"", u"", u"\u00E9"}},
        {"a byte that begins no UTF-8 character", CP_UTF8, "\xA9\xC0", {u"\uFFFD", u"\uFFFD"}},
        {"an overlong UTF-8 start", CP_UTF8, "\xE0\x80", {u"", u"\uFFFD"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        std::string pending;
        std::vector<std::u16string> given;
        for (const char* b = row.Bytes; *b; ++b)
            given.push_back(JoinTypedByte(pending, static_cast<BYTE>(*b), row.Page));
        EXPECT_EQ(given, row.Given);
        EXPECT_TRUE(pending.empty());
    }
    // CP_ACP is the page the program runs in.
    AnsiPage utf8(CP_UTF8);
    std::string pending;
    EXPECT_EQ(JoinTypedByte(pending, 0xC5), u"");
    EXPECT_EQ(JoinTypedByte(pending, 0xBC), u"\u017C");
}

TEST(CodePages, CharsetsTranslateToCodePages)
{
    // Each charset must map to its page, back again through TCI_SRCCODEPAGE, and back once more
    // through the font-signature bits in fs.fsCsb[0]. DEFAULT, OEM and the unknown 99 fail with
    // ERROR_INVALID_PARAMETER.
    struct Row {
        UINT Charset;
        UINT CodePage;
    } rows[] = {
        {ANSI_CHARSET, 1252},   {EASTEUROPE_CHARSET, 1250}, {RUSSIAN_CHARSET, 1251},
        {GREEK_CHARSET, 1253},  {TURKISH_CHARSET, 1254},    {HEBREW_CHARSET, 1255},
        {ARABIC_CHARSET, 1256}, {BALTIC_CHARSET, 1257},     {VIETNAMESE_CHARSET, 1258},
        {THAI_CHARSET, 874},    {SHIFTJIS_CHARSET, 932},    {GB2312_CHARSET, 936},
        {HANGUL_CHARSET, 949},  {CHINESEBIG5_CHARSET, 950}, {JOHAB_CHARSET, 1361},
        {SYMBOL_CHARSET, 42},
    };
    for (const auto& row : rows) {
        CHARSETINFO info;
        // With TCI_SRCCHARSET and TCI_SRCCODEPAGE the value itself travels in the pointer
        // argument, cast through uintptr_t. TCI_SRCFONTSIG instead takes a real pointer to the
        // signature array.
        ASSERT_TRUE(
            TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t(row.Charset)), &info, TCI_SRCCHARSET))
            << row.Charset;
        EXPECT_EQ(row.CodePage, info.ciACP);
        EXPECT_TRUE(IsValidCodePage(info.ciACP)) << info.ciACP;
        CHARSETINFO back;
        ASSERT_TRUE(
            TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t(row.CodePage)), &back, TCI_SRCCODEPAGE));
        EXPECT_EQ(row.Charset, back.ciCharset);
        DWORD signature[2] = {info.fs.fsCsb[0], 0};
        ASSERT_TRUE(TranslateCharsetInfo(signature, &back, TCI_SRCFONTSIG));
        EXPECT_EQ(row.Charset, back.ciCharset);
    }
    CHARSETINFO info;
    for (UINT charset : {DEFAULT_CHARSET, OEM_CHARSET, 99u}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(
            TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t(charset)), &info, TCI_SRCCHARSET));
        EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
    }
}

} // namespace
