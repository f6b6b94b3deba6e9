/*
 * Tests the null-terminated wide-string helpers: allocation, copying and concatenation bounded by
 * a size or count, searching, collation-based comparison, in-place case mapping, quoting, and the
 * editor text search SearchBuf. Most checks read results back with WStrPas, so they rely on each
 * helper leaving a terminator. The SearchBuf table gives each case a buffer, selection start and
 * length, the text, options and the expected index. The last test drives Uni_ReplaceSelection
 * through a FakeEdit that records what it is sent.
 */
#include "widgets/core/WStrUtils.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(WStrBuffers, AllocateSizeAndDispose)
{
    WideChar* p = WStrAlloc(10);
    // The buffer size is what was asked for, 10 units; WStrNew's copy of abc gets 4, the text plus
    // its terminator.
    EXPECT_EQ(WStrBufSize(p), 10u);
    WStrDispose(p);
    // Disposing null does nothing, and copying null gives null.
    WStrDispose(nullptr);
    EXPECT_EQ(WStrNew(nullptr), nullptr);
    WideChar* copy = WStrNew(u"abc");
    EXPECT_EQ(WStrPas(copy), u"abc");
    EXPECT_EQ(WStrBufSize(copy), 4u);
    WStrDispose(copy);
}

TEST(WStrBuffers, LengthsEndsAndMoves)
{
    EXPECT_EQ(WStrLen(u"hello"), 5u);
    // A null string counts as length 0.
    EXPECT_EQ(WStrLen(nullptr), 0u);
    const WideChar* s = u"ab";
    EXPECT_EQ(WStrEnd(s), s + 2);
    WideChar overlap[] = u"abcdef";
    // Source and destination overlap; moving abc one place right still gives aabc followed by the
    // untouched ef.
    WStrMove(overlap + 1, overlap, 3);
    EXPECT_EQ(WStrPas(overlap), u"aabcef");
}

TEST(WStrCopies, AreBoundedByTheDestination)
{
    std::array<WideChar, 6> buffer;
    buffer.fill(u'#');
    // The size counts the terminator: six units hold five characters, so abcdefgh is cut to abcde.
    WStrCopy(buffer.data(), u"abcdefgh", buffer.size());
    EXPECT_EQ(WStrPas(buffer.data()), u"abcde");

    buffer.fill(u'#');
    // A count of 0 writes only the terminator and leaves the next unit as it was.
    WStrLCopy(buffer.data(), u"abcdefgh", 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], u'#');

    WStrLCopy(buffer.data(), u"abcdefgh", 3);
    EXPECT_EQ(WStrPas(buffer.data()), u"abc");
    // WStrPLCopy stops at the source's end when that comes before the count.
    WStrPLCopy(buffer.data(), u"xy", 5);
    EXPECT_EQ(WStrPas(buffer.data()), u"xy");
    WStrPCopy(buffer.data(), u"123456789", buffer.size());
    EXPECT_EQ(WStrPas(buffer.data()), u"12345");

    // WStrECopy returns the terminator's address: index 3 after abc, index 5 after the truncated
    // copy.
    WideChar* end = WStrECopy(buffer.data(), u"abc", buffer.size());
    EXPECT_EQ(end, buffer.data() + 3);
    EXPECT_EQ(*end, 0);
    end = WStrECopy(buffer.data(), u"abcdefgh", buffer.size());
    EXPECT_EQ(end, buffer.data() + 5);

    WStrCopy(buffer.data(), u"ab", buffer.size());
    // The destination's size bounds the whole result: ab plus cde fills the six units.
    WStrCat(buffer.data(), u"cdefgh", buffer.size());
    EXPECT_EQ(WStrPas(buffer.data()), u"abcde");
    WStrCopy(buffer.data(), u"ab", buffer.size());
    // The count limits the total length, not the amount appended: ab grows to abc, and a later
    // append at length 3 adds nothing.
    WStrLCat(buffer.data(), u"cdefgh", 3);
    EXPECT_EQ(WStrPas(buffer.data()), u"abc");
    WStrLCat(buffer.data(), u"zz", 2);
    EXPECT_EQ(WStrPas(buffer.data()), u"abc");
}

TEST(WStrSearch, ScanAndPos)
{
    const WideChar* s = u"a,b,c";
    // Scan finds the first comma at 1 and RScan the last at 3; scanning for 0 finds the terminator
    // at 5.
    EXPECT_EQ(WStrScan(s, u','), s + 1);
    EXPECT_EQ(WStrRScan(s, u','), s + 3);
    EXPECT_EQ(WStrScan(s, u'x'), nullptr);
    EXPECT_EQ(WStrScan(s, 0), s + 5);
    EXPECT_EQ(WStrRScan(s, 0), s + 5);
    EXPECT_EQ(WStrPos(s, u"b,c"), s + 2);
    EXPECT_EQ(WStrPos(s, u"c,d"), nullptr);
    // An empty pattern, or an empty string to search, gives null.
    EXPECT_EQ(WStrPos(s, u""), nullptr);
    EXPECT_EQ(WStrPos(u"", u"a"), nullptr);
    EXPECT_EQ(Uni_WStrPos(s, u"a"), s);
}

TEST(WStrCompare, ByCollationWithAndWithoutCase)
{
    EXPECT_EQ(WStrComp(u"abc", u"abc"), 0);
    EXPECT_LT(WStrComp(u"abc", u"abd"), 0);
    EXPECT_GT(WStrComp(u"b", u"a"), 0);
    EXPECT_LT(WStrComp(u"a", u"B"), 0); // by collation, not by code
    EXPECT_NE(WStrComp(u"abc", u"ABC"), 0);
    EXPECT_EQ(WStrIComp(u"abc", u"ABC"), 0);
    EXPECT_EQ(WStrLComp(u"abcX", u"abcY", 3), 0);
    EXPECT_NE(WStrLComp(u"abcX", u"abcY", 4), 0);
    // Only the first three characters are compared, and the case-blind compare folds accented
    // capitals too, so the differing fourth character is ignored.
    EXPECT_EQ(WStrLIComp(u"\u00E9T\u00C9x", u"\u00C9t\u00E9y", 3), 0);
    EXPECT_EQ(Uni_WStrComp(u"x", u"x"), 0);
}

TEST(WStrCase, InPlace)
{
    WideChar text[] = u"abc\u00E9\u0434z";
    // Case mapping works in place and returns the same pointer; accented Latin and Cyrillic
    // letters map as well as ASCII.
    EXPECT_EQ(WStrUpper(text), text);
    EXPECT_EQ(WStrPas(text), u"ABC\u00C9\u0414Z");
    WStrLower(text);
    EXPECT_EQ(WStrPas(text), u"abc\u00E9\u0434z");
}

TEST(WideLastChar, PointsIntoTheString)
{
    WideString s = u"abc";
    *WideLastChar(s) = u'x';
    EXPECT_EQ(s, u"abx");
    WideString empty;
    EXPECT_EQ(WideLastChar(empty), nullptr);
}

TEST(Quoting, QuoteExtractAndDequote)
{
    // Embedded quote characters are doubled, and an empty string becomes just the two quotes.
    EXPECT_EQ(WideQuotedStr(u"it's", u'\''), u"'it''s'");
    EXPECT_EQ(WideQuotedStr(u"", u'"'), u"\"\"");

    // A doubled quote inside gives one quote; text not starting with the quote gives an empty
    // result and leaves the pointer at 0; after a closing quote the pointer sits just past it, 7
    // for 'it''s'.
    struct {
        std::u16string Text;
        std::u16string Result;
        size_t After; // where the pointer is left
    } cases[] = {
        {u"'it''s' rest", u"it's", 7},
        {u"\"abc", u"abc", 4}, // no closing quote: every character is kept
        {u"\"a", u"a", 2},
        {u"\"\"", u"", 2},
        {u"\"a\"\"\"", u"a\"", 5},
        {u"x\"y\"", u"", 0},
        {u"\"\u4E2D\"z", u"\u4E2D", 3},
    };
    for (const auto& c : cases) {
        // Apostrophe when the text starts with one, double quote otherwise.
        const WideChar quote = c.Text.find(u'\'') == 0 ? u'\'' : u'"';
        const WideChar* p = c.Text.c_str();
        // The failure message narrows each UTF-16 unit to one char for display.
        EXPECT_EQ(WideExtractQuotedStr(p, quote), c.Result) << std::string(c.Text.begin(), c.Text.end());
        EXPECT_EQ(size_t(p - c.Text.c_str()), c.After);
    }
    const WideChar* none = nullptr;
    // A null pointer gives an empty result.
    EXPECT_EQ(WideExtractQuotedStr(none, u'"'), u"");

    // A pair of quotes with nothing between comes back unchanged, and so does unquoted text, while
    // a quoted value with content loses its quotes.
    EXPECT_EQ(WideDequotedStr(u"\"\"", u'"'), u"\"\"");
    EXPECT_EQ(WideDequotedStr(u"x", u'"'), u"x");
    EXPECT_EQ(WideDequotedStr(u"\"a b\"", u'"'), u"a b");
}

struct SearchCase {
    std::u16string Buffer;
    int SelStart, SelLength;
    std::u16string Text;
    TStringSearchOptions Options;
    int Found; // -1 for nothing
};

class SearchBufTable : public testing::TestWithParam<SearchCase> {};

TEST_P(SearchBufTable, FindsWhereExpected)
{
    const SearchCase& c = GetParam();
    // The returned pointer into the buffer becomes an index, or -1 for null.
    const WideChar* found =
        SearchBuf(c.Buffer.data(), int(c.Buffer.size()), c.SelStart, c.SelLength, c.Text, c.Options);
    EXPECT_EQ(found ? int(found - c.Buffer.data()) : -1, c.Found);
}

// With soDown the search runs forward from SelStart + SelLength, so start 3 with length 3 skips
// concat's cat and finds 7; without it the search runs back and a match must end by SelStart, so
// cat cat from 4 finds 0. soWholeWord rejects matches touching letters, as in cats, xcat or xone,
// and a start past the buffer, empty text or an empty buffer give -1.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchBufTable,
    testing::Values(SearchCase{u"concat cat", 0, 0, u"cat", soDown | soWholeWord, 7},
                    SearchCase{u"concat cat", 0, 0, u"cat", soDown, 3},
                    SearchCase{u"concat cat", 0, 0, u"CAT", soDown | soMatchCase, -1},
                    SearchCase{u"concat cat", 0, 0, u"CAT", soDown, 3},
                    SearchCase{u"concat cat", 3, 3, u"cat", soDown, 7},
                    SearchCase{u"cat cat", 7, 0, u"cat", 0, 4}, SearchCase{u"cat cat", 4, 0, u"cat", 0, 0},
                    SearchCase{u"cats cat", 8, 0, u"cat", soWholeWord, 5},
                    SearchCase{u"xcat cat", 8, 0, u"cat", soWholeWord, 5},
                    SearchCase{u"abc", 0, 0, u"abcd", soDown, -1}, SearchCase{u"abc", 5, 0, u"c", soDown, -1},
                    SearchCase{u"abc", 12, 0, u"c", 0, -1}, SearchCase{u"abc", 0, 0, u"", soDown, -1},
                    SearchCase{u"", 0, 0, u"a", soDown, -1},
                    SearchCase{u"\u00E9t\u00C9", 0, 0, u"\u00C9T\u00C9", soDown, 0},
                    SearchCase{u"a\u4E2Db \u4E2D", 0, 0, u"\u4E2D", soDown | soWholeWord, 4},
                    SearchCase{u"end cat", 0, 0, u"cat", soDown | soWholeWord, 4},
                    // A whole word one character after the start of the search.
                    SearchCase{u"\u4E2D\u6587 two", 2, 0, u"two", soDown | soWholeWord, 3},
                    SearchCase{u"one two", 3, 0, u"two", soDown | soWholeWord, 4},
                    SearchCase{u"one two", 2, 1, u"two", soDown | soWholeWord, 4},
                    SearchCase{u"one, two", 3, 0, u"two", soDown | soWholeWord, 5},
                    SearchCase{u"one twos two", 3, 0, u"two", soDown | soWholeWord, 9},
                    SearchCase{u"one xtwo", 3, 0, u"two", soDown | soWholeWord, -1},
                    // Up, the same gap before the search's start, and a whole
                    // word at the start of the buffer.
                    SearchCase{u"two \u4E2D", 4, 0, u"two", soWholeWord, 0},
                    SearchCase{u"one two x", 8, 0, u"two", soWholeWord, 4},
                    SearchCase{u"one two xx", 8, 0, u"one", soWholeWord, 0},
                    SearchCase{u"xone two", 8, 0, u"one", soWholeWord, -1},
                    SearchCase{u"one two", 7, 0, u"one", soWholeWord, 0}));

struct FakeEdit {
    unsigned Message = 0;
    intptr_t WParam = -1;
    WideString Text;
    // Stores the message, the wParam and a copy of the wide text lParam points to, in place of an
    // edit control's Perform.
    intptr_t Perform(unsigned Msg, uintptr_t W, intptr_t L)
    {
        Message = Msg;
        WParam = intptr_t(W);
        Text = reinterpret_cast<const WideChar*>(L);
        return 0;
    }
};

TEST(ReplaceSelection, SendsTheReplaceMessage)
{
    FakeEdit edit;
    Uni_ReplaceSelection(&edit, u"\u4E2D!");
    // Expects message number 194, wParam 0 and the given text passed through unchanged.
    EXPECT_EQ(edit.Message, 194u);
    EXPECT_EQ(edit.WParam, 0);
    EXPECT_EQ(edit.Text, u"\u4E2D!");
}

} // namespace
