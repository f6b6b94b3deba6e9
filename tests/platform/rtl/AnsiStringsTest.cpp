/*
 * Checks case mapping and ordering of byte strings under an ANSI code page, their UTF-16
 * counterparts, and StringReplace. Results depend on the process's ANSI page, which
 * SetAnsiCodePageForTesting changes. Tests that switch pages pass 0 afterwards, and the check
 * after that expects the default page's mappings again. CodePageLowerCase takes its page as an
 * argument, so its results must not change with the run's page.
 */
#include "platform/rtl/AnsiStrings.h"
#include "platform/os/CodePages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(AnsiStrings, CaseFollowsTheCodePage)
{
    struct Row {
        const char* text;
        const char* upper;
        const char* lower;
    } rows[] = {
        {"caf\xE9", "CAF\xC9", "caf\xE9"},
        {"\xC0\xC9\xD6", "\xC0\xC9\xD6", "\xE0\xE9\xF6"},
        {"\xFF", "\x9F", "\xFF"},             // y with diaeresis pairs with 0x9F
        {"\x9A\x8A", "\x8A\x8A", "\x9A\x9A"}, // s with caron
        {"\xDF", "\xDF", "\xDF"},             // sharp s has no single capital here
        {"\xB5", "\xB5", "\xB5"},             // micro sign: its capital is not in the page
        {"Label_1", "LABEL_1", "label_1"},
    };
    // SCOPED_TRACE names the row's text, so a failure shows which row broke.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(AnsiUpperCase(r.text), r.upper);
        EXPECT_EQ(AnsiLowerCase(r.text), r.lower);
    }
}

TEST(AnsiStrings, CaseInAnotherCodePage)
{
    // The same byte maps differently in another page; the lower-case check after passing 0 shows
    // the other page's mapping.
    ASSERT_TRUE(SetAnsiCodePageForTesting(1251));
    EXPECT_EQ(AnsiLowerCase("\xC6"), "\xE6"); // Cyrillic Zhe
    EXPECT_EQ(AnsiUpperCase("\xE6z"), "\xC6Z");
    SetAnsiCodePageForTesting(0);
    EXPECT_EQ(AnsiLowerCase("\xC6"), "\xE6"); // Latin AE in Windows-1252
}

// Lower case of text in a page given, whatever the ANSI page of the run: a
// name typed in one language's page keeps its lower case in another run.
TEST(AnsiStrings, LowerCaseOfTextInAGivenCodePage)
{
    // The run's page changes on each pass, but every expected result stays the same, since each
    // call names its own page.
    for (UINT run : {1250u, 1251u, 932u}) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(SetAnsiCodePageForTesting(run));
        EXPECT_EQ(CodePageLowerCase("\xAF"
                                    "ANETA",
                                    1250),
                  "\xBF"
                  "aneta"); // Polish Z with dot above
        EXPECT_EQ(CodePageLowerCase("\xAF"
                                    "ANETA",
                                    1251),
                  "\xBF"
                  "aneta"); // Ukrainian Yi
        EXPECT_EQ(CodePageLowerCase("\xC6", 1252), "\xE6");
        // Page 932 has two-byte characters, so the pair is lowered as one unit, while the trailing
        // B is lowered as plain ASCII.
        EXPECT_EQ(CodePageLowerCase("\x82\x60"
                                    "B",
                                    932),
                  "\x82\x81"
                  "b"); // full-width A
    }
    ASSERT_TRUE(SetAnsiCodePageForTesting(1251));
    // CP_ACP stands for the run's current page, so the result matches AnsiLowerCase under that
    // page.
    EXPECT_EQ(CodePageLowerCase("\xC6", CP_ACP), AnsiLowerCase("\xC6"));
    SetAnsiCodePageForTesting(0);
}

TEST(AnsiStrings, ComparisonSortsLikeWords)
{
    // Lower case comes just before upper case of the same letter, yet letter order comes first:
    // "A" sorts before "b".
    EXPECT_LT(AnsiCompareStr("a", "A"), 0);
    EXPECT_LT(AnsiCompareStr("A", "b"), 0);
    // The accented e sorts between e and f rather than after all plain letters.
    EXPECT_LT(AnsiCompareStr("e", "\xE9"), 0);
    EXPECT_LT(AnsiCompareStr("\xE9", "f"), 0);
    EXPECT_GT(AnsiCompareStr("b", "a"), 0);
    EXPECT_EQ(AnsiCompareStr("same", "same"), 0);
    // The Text forms ignore case, accented letters included.
    EXPECT_EQ(AnsiCompareText("Label", "lABEL"), 0);
    EXPECT_EQ(AnsiCompareText("CAF\xC9", "caf\xE9"), 0);
    // Ignoring case does not ignore accents.
    EXPECT_NE(AnsiCompareText("cafe", "caf\xE9"), 0);
    EXPECT_LT(AnsiCompareText("apple", "Banana"), 0);
    EXPECT_TRUE(AnsiSameText("Port.INI", "port.ini"));
    EXPECT_FALSE(AnsiSameStr("Port.INI", "port.ini"));

    // Sorting needs AnsiCompareStr to be a strict weak order; the expected order groups by letter,
    // with lower case first.
    std::vector<AnsiString> words{"b", "B", "\xE9", "a", "A", "e", "f"};
    std::sort(words.begin(), words.end(),
              [](const AnsiString& x, const AnsiString& y) { return AnsiCompareStr(x, y) < 0; });
    EXPECT_EQ(words, (std::vector<AnsiString>{"a", "A", "b", "B", "e", "\xE9", "f"}));
}

TEST(AnsiStrings, ComparisonIsATotalOrder)
{
    // Texts that collate alike still compare unequal unless they are equal
    // (ignoring case for the Text forms), so sorted lists and binary searches
    // stay consistent.
    const AnsiString texts[] = {"co-op", "coop", "co op", "Coop", "COOP", "c\x01oop", "", "a", "A"};
    // Every ordered pair is checked, each text against itself included.
    for (const AnsiString& x : texts)
        for (const AnsiString& y : texts) {
            SCOPED_TRACE(x + " / " + y);
            int xy = AnsiCompareStr(x, y), yx = AnsiCompareStr(y, x);
            // Zero means exactly byte-equal, and the sign flips when the operands are swapped.
            EXPECT_EQ(xy == 0, x == y);
            EXPECT_EQ(xy<0, yx> 0);
            int text = AnsiCompareText(x, y);
            // For the Text forms, zero means exactly that the upper-case forms are equal.
            EXPECT_EQ(text == 0, AnsiUpperCase(x) == AnsiUpperCase(y));
            EXPECT_EQ(text<0, AnsiCompareText(y, x)> 0);
        }
}

TEST(AnsiStrings, WideForms)
{
    // Sharp s stays as it is in upper case, having no single-character capital, while Cyrillic and
    // accented Latin letters are mapped.
    EXPECT_EQ(WideUpperCase(u"stra\u00DFe \u0436 \u00E9"), u"STRA\u00DFE \u0416 \u00C9");
    // A character written as a surrogate pair is lowered as well.
    EXPECT_EQ(WideLowerCase(u"\u0416\u00C9\U00010400"), u"\u0436\u00E9\U00010428");
    EXPECT_EQ(WideCompareText(u"\u0416ab", u"\u0436AB"), 0);
    EXPECT_LT(WideCompareStr(u"a", u"A"), 0);
    EXPECT_LT(WideCompareStr(u"\u00E9", u"f"), 0);
    EXPECT_TRUE(WideSameText(u"Caption", u"CAPTION"));
    EXPECT_FALSE(WideSameStr(u"Caption", u"CAPTION"));
}

TEST(AnsiStrings, StringReplace)
{
    // Without rfReplaceAll only the first match is replaced. An empty from leaves the text
    // unchanged. Inserted text is not scanned again, so "aaa" becomes six a's.
    struct Row {
        const char* text;
        const char* from;
        const char* to;
        TReplaceFlags flags;
        const char* result;
    } rows[] = {
        {"Hello hello", "hello", "bye", rfReplaceAll | rfIgnoreCase, "bye bye"},
        {"Hello hello", "hello", "bye", rfReplaceAll, "Hello bye"},
        {"Hello hello", "hello", "bye", rfIgnoreCase, "bye hello"},
        {"aaa", "a", "aa", rfReplaceAll, "aaaaaa"},
        {"abc", "", "x", rfReplaceAll, "abc"},
        {"abc", "abc", "", 0, ""},
        {"a.b.c", ".", "\\", rfReplaceAll, "a\\b\\c"},
        {"CAF\xC9 caf\xE9", "caf\xE9", "x", rfReplaceAll | rfIgnoreCase, "x x"},
        {"@MONTH@@MONTH@", "@MONTH@", "03", rfReplaceAll, "0303"},
    };
    // rfIgnoreCase follows the code page's case mapping, so accented capitals match too.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(StringReplace(r.text, r.from, r.to, r.flags), r.result);
    }
}
