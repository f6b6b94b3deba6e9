#include "platform/rtl/Conversions.h"
#include "platform/os/CodePages.h"

#include <gtest/gtest.h>

#include <random>

using namespace std::string_literals;

TEST(Conversions, AnsiTextGoesThroughWindows1252)
{
    EXPECT_EQ(AnsiToWide("caf\xE9 \x80 \x9F"), u"caf\u00E9 \u20AC \u0178");
    // The bytes Windows-1252 leaves undefined stand for the C1 controls.
    EXPECT_EQ(AnsiToWide("\x81\x8D\x8F\x90\x9D"), u"\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(WideToAnsi(u"caf\u00E9 \u20AC"), "caf\xE9 \x80");
    // What the code page cannot hold becomes "?", one for each character.
    EXPECT_EQ(WideToAnsi(u"a\u4E2Db\U0001F600c"), "a?b?c");
    EXPECT_EQ(AnsiToWide("a\0b"s), u"a\0b"s);
    EXPECT_EQ(WideToAnsi(u""), "");

    bool usedDefault = false;
    EXPECT_EQ(WideToCodePage(u"\u0416", 1251, &usedDefault), "\xC6");
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(WideToCodePage(u"\u0416", 1252, &usedDefault), "?");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(CodePageToWide("\xC6", 1251), u"\u0416");
}

TEST(Conversions, EveryWindows1252ByteRoundTrips)
{
    AnsiString all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(WideToAnsi(AnsiToWide(all)), all);
}

TEST(Conversions, Utf8EncodeAndDecode)
{
    struct Row {
        WideString wide;
        AnsiString utf8;
    } rows[] = {
        {u"", ""},
        {u"abc", "abc"},
        {u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {u"\u07FF\u0800\uFFFF", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {u"\0"s, "\0"s},
        // A lone surrogate is kept, as a three-byte sequence of its own.
        {u"a\xD800"s + u"b", "a\xED\xA0\x80"s + "b"},
        {WideString(1, char16_t(0xDC00)), "\xED\xB0\x80"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.utf8);
        EXPECT_EQ(UTF8Encode(r.wide), r.utf8);
        EXPECT_EQ(UTF8Decode(r.utf8), r.wide);
    }
}

TEST(Conversions, Utf8DecodeReplacesEachBadByteAndGoesOn)
{
    const WideString bad(1, char16_t(0xFFFD));
    struct Row {
        AnsiString utf8;
        WideString wide;
    } rows[] = {
        {"\xC3", bad},                               // cut short at the end
        {"\xC3x", bad + u"x"},                       // cut short before an ASCII byte
        {"\xC0\xAF", bad + bad},                     // over-long "/"
        {"\xE0\x80\xAF", bad + bad + bad},           // over-long three-byte form
        {"\xF5\x80\x80\x80", bad + bad + bad + bad}, // beyond U+10FFFF
        {"\xF4\x90\x80\x80", bad + bad + bad + bad},
        {"\x80z", bad + u"z"}, // a lone continuation byte
        {"\xFF\xFE", bad + bad},
        {"a\xE2\x82", u"a" + bad + bad},
        // Surrogates written as two three-byte sequences (as older encoders do).
        {"\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.utf8);
        EXPECT_EQ(UTF8Decode(r.utf8), r.wide);
    }
}

TEST(Conversions, AnyUtf16TextSurvivesUtf8)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> unit(0, 0xFFFF), length(0, 40), pick(0, 3);
    for (int round = 0; round < 500; ++round) {
        WideString text;
        for (int n = length(random); n > 0; --n) {
            int kind = pick(random);
            // Favour the awkward ranges: surrogates and the ASCII boundary.
            int value = kind == 0   ? 0xD800 + unit(random) % 0x800
                        : kind == 1 ? unit(random) % 0x100
                                    : unit(random);
            text += char16_t(value);
        }
        ASSERT_EQ(UTF8Decode(UTF8Encode(text)), text);
    }
}

TEST(Conversions, AnsiAndUtf8)
{
    EXPECT_EQ(AnsiToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"), "caf\xE9 \x80 ?");
}

TEST(Conversions, TheConfiguredCodePageIsUsed)
{
    ASSERT_TRUE(SetAnsiCodePageForTesting(1251));
    EXPECT_EQ(AnsiToWide("\xC6"), u"\u0416");
    EXPECT_EQ(WideToAnsi(u"\u0416\u00E9"), "\xC6?");
    SetAnsiCodePageForTesting(0);
    EXPECT_EQ(AnsiToWide("\xC6"), u"\u00C6");
}
