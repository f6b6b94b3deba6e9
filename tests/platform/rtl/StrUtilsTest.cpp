/*
 * Checks the narrow and wide string helpers: trimming, ASCII-only case mapping and comparison,
 * one-based Pos and PosEx, the clamping rules of Copy, Delete and Insert, delimiter lookups, and
 * Pascal-style quoting that doubles the quote character. Each test pairs ordinary input with edge
 * cases, such as empty strings, offsets of zero or past the end, and missing closing quotes.
 */
#include "platform/rtl/StrUtils.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(StrUtils, TrimRemovesBlanksAndControlCharactersAtTheEndsOnly)
{
    // The s suffix keeps the embedded zero byte, which a plain literal would end on. Trim strips
    // every byte at or below space from both ends, including \0, \x01 and \n, but keeps the inner
    // space.
    const AnsiString text = " \t\r\n\0a b\x01 \n"s;
    EXPECT_EQ(Trim(text), "a b");
    EXPECT_EQ(TrimLeft(text), "a b\x01 \n");
    EXPECT_EQ(TrimRight(text), " \t\r\n\0a b"s);
    // A string of blanks only trims to empty.
    EXPECT_EQ(Trim("   "), "");
    // Bytes above 127 are text in the code page, not blanks.
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");
    // Wide Trim also strips only code points up to space: the trailing space goes but U+00A0
    // stays.
    EXPECT_EQ(Trim(u"\t x \u00A0 "), u"x \u00A0");
}

TEST(StrUtils, AsciiCaseAndComparisonLeaveOtherBytesAlone)
{
    // Only a to z and A to Z change, so \xE9 and \xC9 pass through untouched.
    EXPECT_EQ(UpperCase("abz\xE9!"), "ABZ\xE9!");
    EXPECT_EQ(LowerCase("ABZ\xC9!"), "abz\xC9!");
    EXPECT_LT(CompareStr("a", "b"), 0);
    EXPECT_GT(CompareStr("b", "a"), 0);
    // CompareStr is case-sensitive by byte value: 'A' is 65 and 'a' is 97. A prefix sorts before
    // the longer string.
    EXPECT_LT(CompareStr("A", "a"), 0);
    EXPECT_LT(CompareStr("ab", "abc"), 0);
    // Bytes compare as unsigned: \xE9 (233) sorts after 'z' (122).
    EXPECT_GT(CompareStr("\xE9", "z"), 0);
    EXPECT_EQ(CompareStr("same", "same"), 0);
    // CompareText folds ASCII case only, so "abc" against "ABD" comes down to c < d.
    EXPECT_EQ(CompareText("HeLLo", "hello"), 0);
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_TRUE(SameText("Label_Title", "LABEL_TITLE"));
    EXPECT_FALSE(SameText("\xE9", "\xC9"));
}

TEST(StrUtils, PositionsAreOneBasedAndClamped)
{
    // Each row is a substring, a text, a one-based start offset and the expected one-based hit, or
    // 0 for none. Starting at 3 in "abcb" skips the hit at 2 and finds 4. Offset 5 past the end,
    // offset 0, an empty substring and one longer than the text all give 0.
    struct Row {
        const char* sub;
        const char* text;
        int offset;
        int expected;
    } rows[] = {
        {"b", "abcb", 1, 2}, {"b", "abcb", 3, 4}, {"b", "abcb", 5, 0},   {"b", "abcb", 0, 0},
        {"", "abc", 1, 0},   {"x", "abc", 1, 0},  {"abcd", "abc", 1, 0}, {"c", "abc", 3, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.sub) + " in " + r.text + " from " + std::to_string(r.offset));
        EXPECT_EQ(PosEx(r.sub, r.text, r.offset), r.expected);
    }
    // Pos reports the first match only, so the second "=" at 10 is not returned.
    EXPECT_EQ(Pos("=", "KEY=value=x"), 4);
    // Wide positions count UTF-16 units, and é is the fourth.
    EXPECT_EQ(Pos(u"\u00E9", u"caf\u00E9"), 4);
}

TEST(StrUtils, CopyDeleteAndInsertNeverLeaveTheString)
{
    // Each row gives an index and a count applied to "abcde", the expected Copy, and the string
    // after Delete with the same arguments. Copy raises an index below 1 to 1 without shortening
    // the count, so (0,2) gives "ab". Delete leaves the string alone for such an index. A count
    // past the end is clipped, so (4,100) gives "de". An index beyond the length, or a count of
    // zero or less, affects nothing.
    struct Row {
        int index, count;
        const char* copy;
        const char* afterDelete;
    } rows[] = {
        {1, 2, "ab", "cde"}, {0, 2, "ab", "abcde"}, {-5, 1, "a", "abcde"}, {4, 100, "de", "abc"},
        {5, 1, "e", "abcd"}, {6, 1, "", "abcde"},   {2, 0, "", "abcde"},   {2, -1, "", "abcde"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.index) + "," + std::to_string(r.count));
        EXPECT_EQ(Copy("abcde", r.index, r.count), r.copy);
        AnsiString s = "abcde";
        Delete(s, r.index, r.count);
        EXPECT_EQ(s, r.afterDelete);
    }
    AnsiString s = "abc";
    // Insert puts the text before the character at the index: 2 in "abc" gives "aXbc". Index 0
    // clamps to the front and 99 appends.
    Insert("X", s, 2);
    EXPECT_EQ(s, "aXbc");
    Insert("<", s, 0);
    EXPECT_EQ(s, "<aXbc");
    Insert(">", s, 99);
    EXPECT_EQ(s, "<aXbc>");
    WideString w = u"ac";
    Insert(u"b", w, 2);
    EXPECT_EQ(w, u"abc");
    EXPECT_EQ(Copy(w, 2, 5), u"bc");
    EXPECT_EQ(StringOfChar('0', 3), "000");
    EXPECT_EQ(StringOfChar('0', -1), "");
    EXPECT_EQ(StringOfChar(u'\u00E9', 2), u"\u00E9\u00E9");
}

TEST(StrUtils, Delimiters)
{
    // LastDelimiter returns the one-based position of the last byte from the set: the backslash at
    // 7 beats the colon at 2. It returns 0 when no byte matches.
    EXPECT_EQ(LastDelimiter("\\:", "C:\\dir\\file"), 7);
    EXPECT_EQ(LastDelimiter("\\:", "file"), 0);
    // IsDelimiter tests a single one-based position. Index 0 and index 4, past "a;b", give false
    // instead of failing.
    EXPECT_TRUE(IsDelimiter(",;", "a;b", 2));
    EXPECT_FALSE(IsDelimiter(",;", "a;b", 1));
    EXPECT_FALSE(IsDelimiter(",;", "a;b", 4));
    EXPECT_FALSE(IsDelimiter(",;", "a;b", 0));
}

TEST(StrUtils, QuotingDoublesTheQuoteAndReadsItBack)
{
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");

    // Each row gives the text, the quote, the extracted result and where the source pointer ends.
    // Extraction only starts when the text opens with the quote, so "x'a'" returns empty and the
    // pointer stays put. Each doubled quote inside stands for one, so "'a''''b'" yields a''b. A
    // lone quote returns empty and moves to the end.
    struct Row {
        const char* text;
        char quote;
        const char* result;
        const char* rest; // what Src points at afterwards
    } rows[] = {
        {"'it''s' tail", '\'', "it's", " tail"},
        {"\"a,b\",c", '"', "a,b", ",c"},
        {"''", '\'', "", ""},
        {"'", '\'', "", ""},
        {"\"abc", '"', "ab", ""}, // no closing quote: the last character goes
        {"x'a'", '\'', "", "x'a'"},
        {"'a''''b'", '\'', "a''b", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const char* src = r.text;
        EXPECT_EQ(AnsiExtractQuotedStr(src, r.quote), r.result);
        EXPECT_STREQ(src, r.rest);
    }
    // A null source pointer gives an empty result.
    const char* none = nullptr;
    EXPECT_EQ(AnsiExtractQuotedStr(none, '\''), "");

    // AnsiDequotedStr returns unquoted input unchanged, and "''" also comes back as given instead
    // of empty.
    EXPECT_EQ(AnsiDequotedStr("'a''b'", '\''), "a'b");
    EXPECT_EQ(AnsiDequotedStr("x", '\''), "x");
    EXPECT_EQ(AnsiDequotedStr("''", '\''), "''");
    // Round trip of awkward texts.
    for (AnsiString text : {"plain", "it's", "''", "a'b'c'", " spaced "}) {
        AnsiString quoted = QuotedStr(text);
        const char* p = quoted.c_str();
        // The pointer must rest on the terminating zero, which shows the closing quote was the
        // last byte consumed.
        EXPECT_EQ(AnsiExtractQuotedStr(p, '\''), text);
        EXPECT_EQ(*p, '\0');
    }
}
