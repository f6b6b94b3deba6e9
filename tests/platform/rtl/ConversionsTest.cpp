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

TEST(Conversions, TheFirstCharacterTheCodePageCannotHoldIsNamed)
{
    const struct {
        const char16_t* Text;
        const char16_t* Outside;
    } cases[] = {
        {u"", u""},
        {u"Admin caf\u00E9 \u20AC", u""},
        {u"\u043F\u0430\u0440\u043E\u043B\u044C", u"\u043F"},
        {u"ok\u79D8\u5BC6", u"\u79D8"},
        {u"ab\U0001F600", u"\U0001F600"},
        // A text already made of question marks is held: it is what was typed.
        {u"??????", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstCharacterOutsideCodePage(c.Text), WideString(c.Outside)) << WideToAnsi(c.Text);

    ASSERT_TRUE(SetAnsiCodePageForTesting(1251));
    EXPECT_EQ(FirstCharacterOutsideCodePage(u"\u043F\u0430\u0440\u043E\u043B\u044C"), u"");
    EXPECT_EQ(FirstCharacterOutsideCodePage(u"\u043F\u00E9"), u"\u00E9");
    ASSERT_TRUE(SetAnsiCodePageForTesting(0));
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

TEST(Conversions, WhatTheCodePageCannotHoldIsFoundBeforeItBecomesQuestionMarks)
{
    struct Case {
        UINT Page;
        WideString Text;
        bool Held;
        WideString First;
    };
    const Case cases[] = {
        {1252, u"caf\u00E9 \u20AC?", true, u""},
        {1252, u"", true, u""},
        {1252, u"\u043F\u0430\u0440\u043E\u043B\u044C", false, u"\u043F"},
        {1252, u"ab\u79D8\u5BC6", false, u"\u79D8"},
        {1252, u"x\U0001F600", false, u"\U0001F600"},
        {1251, u"\u043F\u0430\u0440\u043E\u043B\u044C", true, u""},
        {1251, u"\u043F\u00E9", false, u"\u00E9"},
        {932, u"\u79D8\u5BC6", true, u""},
        {932, u"\uD55C", false, u"\uD55C"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        EXPECT_EQ(FirstCharacterOutsideCodePage(c.Text), c.First) << c.Page;
        // What it says agrees with what the conversion does.
        EXPECT_EQ(AnsiToWide(WideToAnsi(c.Text)) == c.Text, c.Held) << c.Page;
    }
    SetAnsiCodePageForTesting(0);
    // A page given, whatever the ANSI page of the run.
    EXPECT_EQ(FirstCharacterOutsideCodePage(u"\u017Baneta", 1250), u"");
    EXPECT_EQ(FirstCharacterOutsideCodePage(u"\u017Baneta", 1251), u"\u017B");
    EXPECT_EQ(FirstCharacterOutsideCodePage(u"\u82B1\u5B50", 932), u"");
}

// Bytes written in another language's page show as no text of the page: in a
// double-byte page a lead byte without its trail, in a single-byte page a
// byte it has no letter for (a Japanese label's 0x90 or 0x8F in 1252).
TEST(Conversions, TextOfTheCodePageIsToldFromOtherBytes)
{
    struct Case {
        UINT Page;
        const char* Bytes;
        bool Text;
    };
    const Case cases[] = {
        {932, "", true},
        {932, "LABEL_TITLE Shelf", true},
        {932, "\x82\xA0\x88\xA2", true}, // two kanji
        {932, "ab\x82", false},          // a lead byte at the end, without its trail
        {932, "\x82 x", false},          // a lead byte before a byte no trail can be
        {932,
         "Zaj\xB9"
         "c",
         true}, // a Polish letter's byte is a half-width kana here
        {936, "\xC4\xE3\xBA\xC3", true},
        {936, "\xC4", false},
        {949, "\xB0\xA1", true},
        {949, "\xB0\x0D\x0A", false},
        {1250,
         "Zaj\xB9"
         "c \x82 \x84",
         true},
        {1250, "Zaj\xB9 \x81", false}, // 0x81 is no letter of 1250
        {1251, "\x98", false},
        {1251, "\xC3\xEE\xE4\xE5\xED \xE4\xEE", true},
        {1252, "\x80 \x8A \x9F \xE9", true},
        // Japanese "製造日" and "賞味期限" as the Japanese page wrote them
        {1252, "\x90\xBB\x91\xA2\x93\xFA", false},
        {1252, "\x8F\xDC\x96\xA1\x8A\xFA\x8C\xC0", false},
        {1252, "\x8D", false},
        {1252, "\x9D", false},
        {1253, "\xC1\xE8\xDE\xED\xE1", true},
        {1253, "\xAA", false}, // undefined above the C1 range too
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        EXPECT_EQ(IsCodePageText(c.Bytes), c.Text) << c.Page << " " << c.Bytes;
    }
    SetAnsiCodePageForTesting(0);
}

namespace {

// The decoding rules written out another way, by the code point each lead
// byte announces: a sequence counts when all its continuation bytes are
// there and its value needs its length and is at most U+10FFFF (surrogates
// count); anything else is one bad byte. The fast decoder must agree with it
// on every input, valid or not.
WideString ReferenceUtf8Decode(const AnsiString& S)
{
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    WideString out;
    const size_t n = S.size();
    auto byte = [&](size_t i) { return char32_t(static_cast<unsigned char>(S[i])); };
    for (size_t i = 0; i < n;) {
        const char32_t b = byte(i);
        const size_t len = b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 0;
        bool valid = len > 0 && i + len <= n;
        char32_t c = len < 2 ? b : b & (0x7F >> len);
        for (size_t k = 1; valid && k < len; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        if (!valid || c < least[len] || c > 0x10FFFF) {
            out += char16_t(0xFFFD);
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += len;
    }
    return out;
}

// The UTF-8 form of one code point, surrogates included.
AnsiString Utf8Of(char32_t c)
{
    if (c < 0x80)
        return AnsiString(1, char(c));
    if (c < 0x800)
        return {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    if (c < 0x10000)
        return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    return {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
            char(0x80 | (c & 0x3F))};
}

} // namespace

TEST(Conversions, Utf8DecodeAgreesWithTheReferenceOnEveryCodePoint)
{
    AnsiString all;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        all += Utf8Of(c);
    const WideString decoded = UTF8Decode(all);
    ASSERT_EQ(decoded.size(), ReferenceUtf8Decode(all).size());
    EXPECT_TRUE(decoded == ReferenceUtf8Decode(all));
}

TEST(Conversions, Utf8DecodeAgreesWithTheReferenceOnValidAndBrokenText)
{
    // Pieces that a fast decoder might take differently: valid sequences of
    // every length, byte-order marks, U+FFFD written in the text, and every
    // kind of fault (cut short, over-long, surrogate halves, beyond U+10FFFF,
    // stray continuation bytes, bytes never used).
    const AnsiString parts[] = {"a",
                                "Lot 42\r\n",
                                "\xC3\xA9",
                                "\xE2\x82\xAC",
                                "\xF0\x9F\x98\x80",
                                "\xF4\x8F\xBF\xBF",
                                "\xEF\xBB\xBF",
                                "\xEF\xBF\xBD",
                                "\xEF\xBF\xBF",
                                "\xED\x9F\xBF",
                                "\xEE\x80\x80",
                                std::string(1, '\0'),
                                "\xC3",
                                "\xE2\x82",
                                "\xF0\x9F\x98",
                                "\xC0\xAF",
                                "\xC1\xBF",
                                "\xE0\x80\xAF",
                                "\xF0\x80\x80\xAF",
                                "\xED\xA0\x80",
                                "\xED\xBF\xBF",
                                "\xED\xA0\xBD\xED\xB8\x80",
                                "\xF4\x90\x80\x80",
                                "\xF5\x80\x80\x80",
                                "\x80",
                                "\xBF",
                                "\xFE",
                                "\xFF"};
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> pick(0, std::size(parts) - 1);
    std::uniform_int_distribution<int> length(0, 120000), kind(0, 9);
    for (int round = 0; round < 60; ++round) {
        AnsiString text;
        const int target = round < 20 ? length(random) % 200 : length(random);
        while (int(text.size()) < target) {
            // Mostly valid text, as files hold, with faults sprinkled in.
            const size_t part = kind(random) < 8 ? pick(random) % 11 : pick(random);
            text += parts[part];
        }
        ASSERT_TRUE(UTF8Decode(text) == ReferenceUtf8Decode(text)) << "round " << round;
    }
}

TEST(Conversions, Utf8DecodeKeepsByteOrderMarksAndFaultsAtEveryPlace)
{
    // A mark or a fault at every offset around where a long text is taken in
    // pieces; a mark is a character like any other, at the start too.
    for (const AnsiString& insert : {"\xEF\xBB\xBF"s, "\xE2\x82"s, "\xED\xA0\x80"s, "\xEF\xBF\xBD"s}) {
        for (size_t at : {size_t(0), size_t(1), size_t(32767), size_t(32768), size_t(32769), size_t(65534),
                          size_t(65535), size_t(65536), size_t(65537), size_t(65538)}) {
            AnsiString text;
            while (text.size() < 100000)
                text += "Caf\xC3\xA9 \xE6\x89\x93\xE5\x8D\xB0 ";
            text.insert(at, insert);
            ASSERT_TRUE(UTF8Decode(text) == ReferenceUtf8Decode(text)) << "at " << at;
        }
    }
    EXPECT_EQ(UTF8Decode("\xEF\xBB\xBFx"), u"\uFEFFx");
    EXPECT_EQ(UTF8Decode("\xEF\xBB\xBF\xEF\xBB\xBF"), u"\uFEFF\uFEFF");
}
