/*
 * Tests the wide string lists against literal expected values. The tests cover how text splits
 * into lines and delimited fields, how names, values, sorting, duplicates and notifications
 * behave, how the item array grows, and how lists load and save with byte-order marks and code
 * pages. ReferenceLines is the plain splitter that the random-text and long-stream tests compare
 * against, and LongText and Utf16Bytes build those streams. Items turns any list into a vector, so
 * one assertion compares and prints a whole list. The WideListFiles fixture owns a scratch folder
 * that the file tests write into and read back from.
 */
#include "widgets/core/WideStrings.h"
#include "platform/os/CodePages.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exceptions.h"
#include "tests/widgets/core/ScratchFolder.h"
#include "widgets/core/WStrUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Reads every item through Strings(i) in index order, so comparing with a Texts literal checks
// both the items and their order; an empty list gives an empty vector.
std::vector<WideString> Items(const TWideStrings& list)
{
    std::vector<WideString> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list.Strings(i));
    return items;
}

using Texts = std::vector<WideString>;

TEST(WideText, LinesAndBreaks)
{
    TUniStringList list;
    list.SetText(u"x\r\ny\r\n");
    EXPECT_EQ(Items(list), (Texts{u"x", u"y"}));
    // Text writes CR LF after every line, the last one included, so a text with a trailing break
    // round-trips exactly.
    EXPECT_EQ(list.Text(), u"x\r\ny\r\n");
    list.SetText(u"a\rb\nc\u2028d\r\n\u2028e\n\rf");
    EXPECT_EQ(Items(list), (Texts{u"a", u"b", u"c", u"d", u"e", u"", u"f"}));
    list.SetText(u"");
    EXPECT_EQ(list.Count(), 0);
    list.SetText(u"\r\n");
    // The CR LF ends the first, empty line and then the text ends, so only one line results.
    EXPECT_EQ(Items(list), (Texts{u""}));
    // A 0 ends the text, as it ends the delimited text.
    list.SetText(WideString(u"a\0b", 3));
    EXPECT_EQ(Items(list), (Texts{u"a"}));
    // The length 10 counts the 0, so the text is cut at "x\r\ny" and everything after the 0 is
    // dropped.
    list.SetText(WideString(u"x\r\ny\0z\r\nw", 10));
    EXPECT_EQ(Items(list), (Texts{u"x", u"y"}));
    list.SetText(WideString(u"\0rest", 5));
    EXPECT_EQ(list.Count(), 0);

    list.SetTextW(u"p\nq");
    EXPECT_EQ(Items(list), (Texts{u"p", u"q"}));
    // The buffer from GetTextW is released with WStrDispose; it gains CR LF after the last line
    // although "p\nq" had none.
    WideChar* text = list.GetTextW();
    EXPECT_EQ(WStrPas(text), u"p\r\nq\r\n");
    WStrDispose(text);
}

// Lines split one character at a time, as the reference for the list's
// faster search: the text ends at its first 0; a line ends at CR, LF or
// U+2028, and after it at most one of each is skipped, in that order.
Texts ReferenceLines(const WideString& whole)
{
    // With no 0, find returns npos and substr keeps the whole text.
    const WideString text = whole.substr(0, whole.find(u'\0'));
    Texts lines;
    size_t i = 0;
    // The loop stops at the text's end, so a final break adds no empty line: "x\r\n" gives only
    // "x".
    while (i < text.size()) {
        WideString line;
        while (i < text.size() && text[i] != u'\r' && text[i] != u'\n' && text[i] != u'\x2028')
            line += text[i++];
        lines.push_back(line);
        // One of each in this order makes "\r\n\x2028" a single break, but "\n\r" two.
        for (char16_t skip : {u'\r', u'\n', u'\x2028'})
            if (i < text.size() && text[i] == skip)
                ++i;
    }
    return lines;
}

TEST(WideText, LinesSplitAsTheReferenceForAnyTextAndLength)
{
    // Breaks at every position of long and short lines, next to characters
    // that hold the same bytes as a break in the other half (U+0D0A, U+0A0D,
    // U+2820) or are near one (U+2029, U+000B); in some texts a 0 somewhere.
    const char16_t pieces[] = {u'a',      u'\u00E9', u'\u4E2D', u'\r',     u'\n',    u'\x2028',
                               u'\x2029', u'\x0D0A', u'\x0A0D', u'\x2820', u'\x000B'};
    // A fixed seed gives the same texts on every run, so a failing round number can be reproduced.
    std::mt19937 random(5);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 400), plain(0, 40);
    for (int round = 0; round < 300; ++round) {
        WideString text;
        const int target = length(random);
        while (int(text.size()) < target) {
            // About half the time a run of up to 40 'x' comes before the piece, which mixes long
            // lines with breaks that sit back to back.
            text.append(size_t(plain(random) < 20 ? plain(random) : 0), u'x');
            text += pieces[pick(random)];
        }
        // Every third round gets a 0 at any of size + 1 positions, the very end included.
        if (round % 3 == 0)
            text.insert(random() % (text.size() + 1), 1, u'\0');
        TUniStringList list;
        list.SetText(text);
        ASSERT_EQ(Items(list), ReferenceLines(text)) << "round " << round;
    }
}

// Example: for 5 lines, adding one by one grows the capacity from 0 to 4 to 8, so SetText must
// also report 8, not 5.
TEST(UniStringList, TextGivesTheCapacityOfAddingLineByLine)
{
    // The item array is made ready for all lines at once; what the list
    // reports still follows the growth steps of adding them one by one.
    for (int lines : {0, 1, 4, 5, 9, 65, 100, 1000, 4321}) {
        WideString text;
        for (int i = 0; i < lines; ++i)
            text += u"line\r\n";
        TUniStringList byText, byAdding;
        byText.SetText(text);
        for (int i = 0; i < lines; ++i)
            byAdding.Add(u"line");
        EXPECT_EQ(byText.Count(), lines);
        EXPECT_EQ(byText.GetCapacity(), byAdding.GetCapacity()) << lines << " lines";
        // One more Add must take the same next growth step on both lists, which shows the reported
        // capacity is the one growth continues from.
        byText.Add(u"one more");
        byAdding.Add(u"one more");
        EXPECT_EQ(byText.GetCapacity(), byAdding.GetCapacity()) << lines << " lines and one";
        // Shrinking to the count sets the capacity exactly.
        byText.SetCapacity(byText.Count());
        EXPECT_EQ(byText.GetCapacity(), byText.Count());
    }
    // A sorted list keeps one of equal lines (duplicates ignored) and grows as they come.
    TUniStringList sorted;
    sorted.SetSorted(true);
    sorted.SetText(u"b\r\na\r\nb\r\na\r\nc\r\nb\r\n");
    EXPECT_EQ(Items(sorted), (Texts{u"a", u"b", u"c"}));
    // Three distinct lines are kept, and growing as they arrive gives only the first step, 4.
    EXPECT_EQ(sorted.GetCapacity(), 4);
}

// One row of the delimited table: the input and the fields expected with the default delimiter and
// quote.
struct DelimitedCase {
    std::u16string Text;
    Texts Expected;
};

class DelimitedReading : public testing::TestWithParam<DelimitedCase> {};

TEST_P(DelimitedReading, SplitsAsTheRuntimeDoes)
{
    TUniStringList list;
    list.SetDelimitedText(GetParam().Text);
    EXPECT_EQ(Items(list), GetParam().Expected);
}

// The rows show the defaults: a space splits as a comma does, spaces around a field are dropped, a
// doubled quote inside quotes is one quote, an unterminated quote runs to the end, and a trailing
// comma adds an empty field.
INSTANTIATE_TEST_SUITE_P(
    Table, DelimitedReading,
    testing::Values(DelimitedCase{u"a b,c", {u"a", u"b", u"c"}}, DelimitedCase{u"a,", {u"a", u""}},
                    DelimitedCase{u"\"a\"\"b\"", {u"a\"b"}},
                    DelimitedCase{u"a,\"b c\",d", {u"a", u"b c", u"d"}}, DelimitedCase{u"", {}},
                    DelimitedCase{u"  x , y  ", {u"x", u"y"}}, DelimitedCase{u"a,,b", {u"a", u"", u"b"}},
                    DelimitedCase{u"\"unterminated", {u"unterminated"}}, DelimitedCase{u"\"\"", {u""}},
                    DelimitedCase{u"\u4E2D,\u00E9", {u"\u4E2D", u"\u00E9"}}));

TEST(Delimited, ReadingStopsAtTheTextsEnd)
{
    // A 0 ends the text, inside quotes too; a 0 delimiter still splits, and the
    // end of the text is not read past (it used to be, looking for the next one).
    struct {
        WideString Text;
        WideChar Delimiter;
        Texts Expected;
    } cases[] = {
        {WideString(u"a\0b", 3), u',', {u"a"}},       {WideString(u"\"x\0y\",z", 8), u',', {u"x"}},
        {WideString(u"a,\0b", 4), u',', {u"a", u""}}, {WideString(u"a\0b", 3), u'\0', {u"a", u"b"}},
        {WideString(u"a\0", 2), u'\0', {u"a", u""}},
    };
    // Each Text is built with an explicit length, since a literal would otherwise end at its 0;
    // the length is printed to tell a failing case apart.
    for (const auto& c : cases) {
        TUniStringList list;
        list.SetDelimiter(c.Delimiter);
        list.SetDelimitedText(c.Text);
        EXPECT_EQ(Items(list), c.Expected) << c.Text.size();
    }
}

TEST(Delimited, WritingQuotesWhatNeedsIt)
{
    TUniStringList list;
    list.Add(u"a");
    list.Add(u"b c");
    list.Add(u"d");
    // Only the item holding a space is quoted.
    EXPECT_EQ(list.DelimitedText(), u"a,\"b c\",d");
    EXPECT_EQ(list.CommaText(), u"a,\"b c\",d");
    list.Clear();
    EXPECT_EQ(list.CommaText(), u"");
    list.Add(u"");
    // A lone empty item is quoted, so it reads back as one empty field rather than none.
    EXPECT_EQ(list.CommaText(), u"\"\"");
    list.Add(u"it's \"x\"");
    // With a second item present, the empty first item is written as nothing before the comma; the
    // second is quoted for its space and quotes, and each inner quote is doubled.
    EXPECT_EQ(list.CommaText(), u",\"it's \"\"x\"\"\"");

    // Other delimiters and quotes; CommaText leaves them as they were.
    list.Clear();
    list.SetDelimiter(u';');
    list.SetQuoteChar(u'\'');
    list.Add(u"x;y");
    list.Add(u"a,b");
    EXPECT_EQ(list.DelimitedText(), u"'x;y';a,b");
    // CommaText quotes "a,b" with '"' because its comma now needs quoting, while "x;y" stays bare.
    EXPECT_EQ(list.CommaText(), u"x;y,\"a,b\"");
    EXPECT_EQ(list.GetDelimiter(), u';');
    EXPECT_EQ(list.GetQuoteChar(), u'\'');
    list.SetDelimitedText(u"'p;q';r");
    EXPECT_EQ(Items(list), (Texts{u"p;q", u"r"}));
    // SetCommaText, unlike CommaText, resets the delimiter and the quote to the comma defaults.
    list.SetCommaText(u"1,2");
    EXPECT_EQ(list.GetDelimiter(), u',');
    EXPECT_EQ(list.GetQuoteChar(), u'"');
}

TEST(NamesAndValues, ReadWriteAndDelete)
{
    TUniStringList list;
    list.SetText(u"k=1\r\nName=John\r\nplain\r\n=empty\r\n");
    EXPECT_EQ(list.Names(0), u"k");
    EXPECT_EQ(list.Names(2), u"");
    // Names match without case.
    EXPECT_EQ(list.Values(u"NAME"), u"John");
    EXPECT_EQ(list.Values(u""), u"empty");
    EXPECT_EQ(list.Values(u"missing"), u"");
    EXPECT_EQ(list.IndexOfName(u"name"), 1);
    EXPECT_EQ(list.ValueFromIndex(1), u"John");
    EXPECT_EQ(list.ValueFromIndex(2), u"");
    EXPECT_EQ(list.ValueFromIndex(-1), u"");

    // Setting an empty value deletes the line with that name instead of leaving "k=".
    list.SetValues(u"k", u"");
    EXPECT_EQ(list.IndexOfName(u"k"), -1);
    // An unknown name is appended as name=value.
    list.SetValues(u"new", u"v");
    EXPECT_EQ(list.Strings(list.Count() - 1), u"new=v");
    // After k was deleted, Name is at index 0.
    list.SetValues(u"Name", u"\u4E2D");
    EXPECT_EQ(list.Strings(0), u"Name=\u4E2D");
    list.SetValueFromIndex(0, u"x");
    EXPECT_EQ(list.Strings(0), u"Name=x");
    // Index -1 appends a line with an empty name.
    list.SetValueFromIndex(-1, u"y");
    EXPECT_EQ(list.Strings(list.Count() - 1), u"=y");
    const int before = list.Count();
    // An empty value set through an index deletes that line as well.
    list.SetValueFromIndex(0, u"");
    EXPECT_EQ(list.Count(), before - 1);
}

TEST(UniStringList, SortedAddFindAndDuplicates)
{
    TUniStringList list;
    list.SetSorted(true);
    // "apple" equals "Apple" without case, so the default duplicate rule drops it and four items
    // remain.
    for (const char16_t* s : {u"pear", u"Apple", u"\u00E9clair", u"banana", u"apple"})
        list.Add(s);
    // By the runtime's collation, without case.
    EXPECT_EQ(Items(list), (Texts{u"Apple", u"banana", u"\u00E9clair", u"pear"}));
    int index = -1;
    // Find returns true with the item's index, or false with the index where the text would be
    // inserted.
    EXPECT_TRUE(list.Find(u"BANANA", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find(u"cherry", index));
    EXPECT_EQ(index, 2); // before "\u00E9clair": accents sort with their letter
    EXPECT_FALSE(list.Find(u"fig", index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(list.IndexOf(u"PEAR"), 3);
    EXPECT_EQ(list.IndexOf(u"plum"), -1);

    EXPECT_EQ(list.Add(u"pear"), 3); // ignored, the index of the one there
    EXPECT_EQ(list.Count(), 4);
    // dupError throws instead of ignoring; dupAccept below keeps equal items, placing each after
    // the equal ones already there.
    list.SetDuplicates(dupError);
    try {
        list.Add(u"Pear");
        ADD_FAILURE();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message, "String list does not allow duplicates");
    }
    list.SetDuplicates(dupAccept);
    list.Add(u"PEAR");
    list.Add(u"pear");
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(Items(list), (Texts{u"Apple", u"banana", u"\u00E9clair", u"pear", u"PEAR", u"pear"}));
    EXPECT_TRUE(list.Find(u"pear", index));
    EXPECT_EQ(index, 3); // the first of the equal items

    // Both positional edits of text are refused on a sorted list; only the object at an index may
    // change.
    EXPECT_THROW(list.Insert(0, u"x"), EStringListError);
    try {
        list.Put(0, u"x");
        ADD_FAILURE();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message, "Operation not allowed on sorted string list");
    }
    list.PutObject(0, &list); // objects may change on a sorted list
    EXPECT_EQ(list.Objects(0), &list);
}

TEST(UniStringList, CaseSensitivityAndSorting)
{
    TUniStringList list;
    list.SetText(u"b\r\nB\r\na\r\nA\r\n");
    list.SetSorted(true);
    // The list was sorted without case first; turning case sensitivity on sorts it again.
    list.SetCaseSensitive(true);
    // Sorted again by the new rule: lower case before upper, by collation.
    EXPECT_EQ(Items(list), (Texts{u"a", u"A", u"b", u"B"}));
    int index;
    EXPECT_TRUE(list.Find(u"B", index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(list.Find(u"c", index));

    // CustomSort does nothing on a sorted list.
    auto reversed = [](TUniStringList* l, int i, int j) {
        // Comparing j to i inverts the list's own order.
        return l->CompareStrings(l->Strings(j), l->Strings(i));
    };
    // With Sorted on this call leaves the order as it is; after Sorted is turned off, the same
    // call reverses the case-sensitive order.
    list.CustomSort(reversed);
    EXPECT_EQ(list.Strings(0), u"a");
    list.SetSorted(false);
    list.CustomSort(reversed);
    EXPECT_EQ(Items(list), (Texts{u"B", u"b", u"A", u"a"}));

    TUniStringList names;
    names.SetText(u"z=1\r\nb=2\r\nbb=3\r\n");
    // Sorting gives b=2, bb=3, z=1; IndexOfName matches "B" without case because CaseSensitive
    // stays off on this list.
    names.SetSorted(true);
    EXPECT_EQ(names.IndexOfName(u"B"), 0);
    EXPECT_EQ(names.IndexOfName(u"bb"), 1);
    EXPECT_EQ(names.IndexOfName(u"c"), -1);
}

TEST(UniStringList, IndexErrorsAndEditing)
{
    TUniStringList list;
    list.Add(u"a");
    list.Add(u"b");
    list.Add(u"c");
    // The count is 3, so index 3 is out of range and the message names it.
    try {
        list.Get(3);
        ADD_FAILURE();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message, "List index out of bounds (3)");
    }
    EXPECT_THROW(list.Delete(-1), EStringListError);
    // Insert accepts 0 to Count, so 4 throws but 3 appends below.
    EXPECT_THROW(list.Insert(4, u"x"), EStringListError);
    EXPECT_THROW(list.Exchange(0, 3), EStringListError);
    list.Insert(3, u"d");
    int tag = 7;
    // The pointer is only stored and compared, never used as a TObject.
    list.PutObject(0, reinterpret_cast<TObject*>(&tag));
    // Exchange swaps objects along with the strings: tag moves from index 0 to index 3.
    list.Exchange(0, 3);
    EXPECT_EQ(Items(list), (Texts{u"d", u"b", u"c", u"a"}));
    EXPECT_EQ(list.Objects(3), reinterpret_cast<TObject*>(&tag));
    // Move takes "a" out of index 3 and puts it at index 1, which shifts b and c down one.
    list.Move(3, 1);
    EXPECT_EQ(Items(list), (Texts{u"d", u"a", u"b", u"c"}));
    EXPECT_EQ(list.IndexOfObject(reinterpret_cast<TObject*>(&tag)), 1);
    list.Put(0, u"D");
    // IndexOf ignores case on an unsorted list too.
    EXPECT_EQ(list.IndexOf(u"d"), 0);
    EXPECT_EQ(list.AddObject(u"e", &list), 4);
    EXPECT_EQ(list.Objects(4), &list);
    // The enumerator walks the items in index order, the same as Items.
    TWideStringsEnumerator e = list.GetEnumerator();
    Texts walked;
    while (e.MoveNext())
        walked.push_back(e.Current());
    EXPECT_EQ(walked, Items(list));
}

TEST(UniStringList, NotificationsAndUpdates)
{
    TUniStringList list;
    std::vector<std::string> events;
    list.OnChanging = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        events.push_back("changing");
    };
    list.OnChange = [&](TObject*) { events.push_back("change"); };
    // One Add outside an update gives one changing and then one change, with the list as sender.
    list.Add(u"a");
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
    events.clear();
    // In nested updates, changing fires once at the first edit; change waits for the outer
    // EndUpdate, and the inner EndUpdate fires nothing.
    list.BeginUpdate();
    list.Add(u"b");
    list.BeginUpdate();
    list.Delete(0);
    list.EndUpdate();
    list.Add(u"c");
    EXPECT_EQ(events, (std::vector<std::string>{"changing"}));
    list.EndUpdate();
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
    events.clear();
    // SetText with three lines gives one pair of events, not one pair per line.
    list.SetText(u"x\r\ny\r\nz\r\n");
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
    events.clear();
    TUniStringList empty;
    empty.OnChange = [&](TObject*) { events.push_back("empty change"); };
    // Clear on an empty list fires nothing.
    empty.Clear(); // nothing to clear: no notification
    EXPECT_TRUE(events.empty());
}

TEST(UniStringList, GrowsLikeTheClassLibrary)
{
    TUniStringList list;
    std::vector<int> capacities;
    // Records each distinct capacity. The expected steps are +4 up to 8, +16 up to 64, then a
    // quarter of the capacity: 60 + 16 = 76, 76 + 19 = 95, 95 + 23 = 118.
    for (int i = 0; i < 100; ++i) {
        list.Add(u"x");
        if (capacities.empty() || capacities.back() != list.GetCapacity())
            capacities.push_back(list.GetCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
}

TEST(AssignAndCompare, WideAndEightBitLists)
{
    TUniStringList wide;
    wide.SetText(u"caf\u00E9\r\n\u4E2D\r\n");
    wide.SetDelimiter(u';');
    TStringList ansi;
    // Assign converts each line to 8-bit: é has a byte, the CJK character does not and becomes
    // '?'; the delimiter is carried over too.
    ansi.Assign(&wide);
    EXPECT_EQ(ansi.Text(), "caf\xE9\r\n?\r\n");
    EXPECT_EQ(ansi.GetDelimiter(), ';');

    TUniStringList back;
    // Converting back cannot restore the lost character, so '?' stays.
    back.Assign(&ansi);
    EXPECT_EQ(back.Text(), u"caf\u00E9\r\n?\r\n");
    EXPECT_EQ(back.GetDelimiter(), u';');
    TUniStringList copy;
    copy.Assign(&wide);
    EXPECT_TRUE(copy.Equals(&wide));
    EXPECT_EQ(copy.GetDelimiter(), u';');
    copy.Put(1, u"\u4E2d");
    EXPECT_TRUE(copy.Equals(&wide));
    copy.Put(0, u"CAF\u00C9");
    // Only the case of the first line differs, and Equals compares exactly.
    EXPECT_FALSE(copy.Equals(&wide)); // exact, with case
    EXPECT_FALSE(copy.Equals(nullptr));

    TStringList source;
    source.SetText("x\r\ny\r\n");
    TUniStringList added;
    added.Add(u"first");
    // AddStrings appends from both an 8-bit source and a wide source, after the existing items and
    // in the source order.
    added.AddStrings(&source);
    added.AddStrings(&wide);
    EXPECT_EQ(Items(added), (Texts{u"first", u"x", u"y", u"caf\u00E9", u"\u4E2D"}));
}

TEST(AnsiView, ThroughTheAdapter)
{
    TUniStringList list;
    list.Add(u"\u20AC");
    list.Add(u"\u4E2D");
    // The adapter belongs to the list and shows its items as 8-bit strings; what is written
    // through it lands in the list as wide strings.
    TAnsiStringsForWideStringsAdapter* ansi = list.GetAnsiStrings();
    EXPECT_EQ(ansi->Count(), 2);
    EXPECT_EQ(ansi->Strings(0), "\x80");
    // The adapter's code page has no byte for this character, so it reads as '?'.
    EXPECT_EQ(ansi->Strings(1), "?");
    ansi->Add("\xE9");
    EXPECT_EQ(list.Strings(2), u"\u00E9");
    ansi->SetStrings(0, "x");
    EXPECT_EQ(list.Strings(0), u"x");
    ansi->Delete(0);
    EXPECT_EQ(list.Count(), 2);

    // A second adapter over the same list, with UTF-8; after the Delete, item 0 is the CJK line.
    TAnsiStringsForWideStringsAdapter utf8(&list, CP_UTF8);
    EXPECT_EQ(utf8.Strings(0), "\xE4\xB8\xAD");
    EXPECT_EQ(utf8.AdapterCodePage(), CP_UTF8);
    TStringStream stream("+AOk-\r\n+ZeVnLA-\r\n");
    // A load with an explicit code page replaces the list's items.
    utf8.LoadFromStreamEx(&stream, CP_UTF7);
    EXPECT_EQ(Items(list), (Texts{u"\u00E9", u"\u65E5\u672C"}));
    TStringStream out;
    // That code page has no byte for any of the three characters, so each is written as '?'.
    utf8.SaveToStreamEx(&out, 1251);
    EXPECT_EQ(out.DataString(), "?\r\n??\r\n");

    TStringList plain;
    plain.SetText("a\r\nb\r\n");
    // Assign through the adapter replaces the list's items.
    list.GetAnsiStrings()->Assign(&plain);
    EXPECT_EQ(Items(list), (Texts{u"a", u"b"}));
}

TEST(StringsAdapter, IsToldToLetGo)
{
    // Records what the list tells it: ReferenceStrings when it is attached, ReleaseStrings when it
    // is let go.
    struct Follower : IWideStringsAdapter {
        TWideStrings* Held = nullptr;
        int Released = 0;
        void ReferenceStrings(TWideStrings* S) override { Held = S; }
        void ReleaseStrings() override
        {
            Held = nullptr;
            ++Released;
        }
    };
    auto first = std::make_shared<Follower>();
    auto second = std::make_shared<Follower>();
    {
        TUniStringList list;
        list.SetStringsAdapter(first);
        EXPECT_EQ(first->Held, &list);
        list.SetStringsAdapter(second);
        // Replacing the adapter releases the first one exactly once.
        EXPECT_EQ(first->Released, 1);
        EXPECT_EQ(second->Held, &list);
    }
    // Destroying the list releases the current adapter; the shared_ptr keeps the follower alive so
    // it can be checked afterwards.
    EXPECT_EQ(second->Released, 1);
    EXPECT_EQ(second->Held, nullptr);
}

class WideListFiles : public testing::Test {
protected:
    ScratchFolder Lists{"lists"};
    // Names Lists.Path for the tests; Lists is declared above it, so it is constructed first.
    const fs::path& Folder = Lists.Path;
    void Write(const std::string& name, const std::string& bytes) { Lists.Write(name, bytes); }
    // Passes ScratchFolder a path relative to Folder.
    std::string Read(const fs::path& path) { return Lists.Read(path.lexically_relative(Folder)); }
};

TEST_F(WideListFiles, SaveWritesTheMarkAndLoadReadsEveryMark)
{
    TUniStringList list;
    list.Add(u"A");
    // The file name holds a non-ASCII character, so the test covers wide file names.
    list.SaveToFile(u"lists\\\u4E2D.txt");
    // The UTF-16 little-endian mark, then "A" and CR LF in the same order.
    EXPECT_EQ(Read(Folder / u8"\u4E2D.txt"), std::string("\xFF\xFE"
                                                         "A\0\r\0\n\0",
                                                         8));

    struct {
        std::string Bytes;
        TUniStreamCharSet CharSet;
    } files[] = {{std::string("\xFF\xFE"
                              "A\0",
                              4),
                  csUnicode},
                 {std::string("\xFE\xFF\0A", 4), csUnicodeSwapped},
                 {"\xEF\xBB\xBF"
                  "A",
                  csUtf8},
                 {"A", csAnsi}};
    // Each mark chooses the decoding, and LastFileCharSet reports which one; bytes without a mark
    // read as 8-bit.
    for (const auto& f : files) {
        Write("in.txt", f.Bytes);
        TUniStringList loaded;
        loaded.LoadFromFile(u"lists\\in.txt");
        EXPECT_EQ(Items(loaded), (Texts{u"A"}));
        EXPECT_EQ(loaded.LastFileCharSet(), f.CharSet);
    }
    Write("utf8.txt", "\xEF\xBB\xBF\xE4\xB8\xAD\r\n\xC3\xA9");
    TUniStringList utf8;
    // The name differs from the one written only in case, and the test expects the file to open.
    utf8.LoadFromFile(u"lists\\UTF8.TXT");
    EXPECT_EQ(Items(utf8), (Texts{u"\u4E2D", u"\u00E9"}));

    // The plain wide list reads and writes UTF-16 without a mark.
    struct Plain : TWideStrings {
        Texts Lines;
        WideString Get(int i) const override { return Lines.at(size_t(i)); }
        int GetCount() const override { return int(Lines.size()); }
        void Clear() override { Lines.clear(); }
        void Delete(int i) override { Lines.erase(Lines.begin() + i); }
        void Insert(int i, const WideString& s) override { Lines.insert(Lines.begin() + i, s); }
    } plain;
    plain.Add(u"\u00E9");
    plain.SaveToFile(u"lists\\plain.txt");
    // UTF-16 bytes with no mark in front.
    EXPECT_EQ(Read(Folder / "plain.txt"), std::string("\xE9\0\r\0\n\0", 6));
    plain.LoadFromFile(u"lists\\plain.txt");
    EXPECT_EQ(plain.Lines, (Texts{u"\u00E9"}));
    try {
        // A missing file raises EFOpenError, whose message quotes the file name.
        plain.LoadFromFile(u"lists\\missing.txt");
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message.find("Cannot open file \""), std::string::npos);
        EXPECT_NE(e.Message.find("missing.txt\""), std::string::npos);
    }
}

TEST_F(WideListFiles, AnsiFilesInCodePages)
{
    TUniStringList list;
    list.Add(u"\u00E9\u4E2D");
    list.GetAnsiStrings()->SaveToFileEx(u"lists\\u.txt", CP_UTF8);
    // Saving as UTF-8 writes its mark first.
    EXPECT_EQ(Read(Folder / "u.txt"), "\xEF\xBB\xBF\xC3\xA9\xE4\xB8\xAD\r\n");
    list.GetAnsiStrings()->SaveToFileEx(u"lists\\w.txt", 1252);
    // This code page has no byte for the CJK character, so it is saved as '?'.
    EXPECT_EQ(Read(Folder / "w.txt"), "\xE9?\r\n");
    Write("c.txt", "\xC6\xE9");
    // Loading with an explicit code page decodes the same bytes as that code page's characters.
    list.GetAnsiStrings()->LoadFromFileEx(u"lists\\c.txt", 1251);
    EXPECT_EQ(list.Strings(0), u"\u0416\u0439");
    // Without a code page the bytes are read in the adapter's own code page, which gives é back.
    list.GetAnsiStrings()->LoadFromFile(u"lists\\w.txt");
    EXPECT_EQ(list.Strings(0), u"\u00E9?");
    list.GetAnsiStrings()->SaveToFile(u"lists\\a.txt");
    EXPECT_EQ(Read(Folder / "a.txt"), "\xE9?\r\n");
}

TEST(BomStreams, ByteOrderMarks)
{
    // A lone 0xFF, or two of the three UTF-8 mark bytes, are not a mark and read as 8-bit
    // characters, while a UTF-16 mark with nothing after it gives no lines.
    struct {
        std::string Bytes;
        Texts Expected;
    } cases[] = {
        {std::string("\xFF\xFE"
                     "A\0",
                     4),
         {u"A"}},
        {std::string("\xFE\xFF\0A", 4), {u"A"}},
        {"\xEF\xBB\xBF"
         "A",
         {u"A"}},
        {"A", {u"A"}},
        {"", {}},
        {"\xFF", {u"\u00FF"}},
        {std::string("\xFF\xFE"
                     "A\0B",
                     5),
         {u"A"}}, // an odd last byte is ignored
        {"\xFF\xFE", {}},
        {"\xEF\xBB", {u"\u00EF\u00BB"}},
    };
    for (const auto& c : cases) {
        TStringStream stream(c.Bytes);
        TUniStringList list;
        list.LoadFromStream(&stream);
        EXPECT_EQ(Items(list), c.Expected) << c.Bytes.size();
    }
    // Without the mark flag the bytes are UTF-16.
    TStringStream raw(std::string("\xFF\xFE"
                                  "A\0",
                                  4));
    TUniStringList list;
    // With false, the two mark bytes are read as one character, U+FEFF.
    list.LoadFromStream_BOM(&raw, false);
    EXPECT_EQ(Items(list), (Texts{u"\uFEFFA"}));

    TStringStream out;
    list.SetText(u"A");
    list.SaveToStream(&out);
    // SaveToStream writes the little-endian mark; SaveToStream_BOM with false leaves it out.
    EXPECT_EQ(out.DataString(), std::string("\xFF\xFE"
                                            "A\0\r\0\n\0",
                                            8));
    TStringStream bare;
    list.SaveToStream_BOM(&bare, false);
    EXPECT_EQ(bare.DataString(), std::string("A\0\r\0\n\0", 6));
}

// A long text whose breaks fall on and around every multiple of 16,384
// units, where a reader that takes the text a piece at a time may cut it: a
// break cut in two (CR | LF, LF | U+2028), a line ending right at the cut,
// lines longer than a piece, and, with Nul, a 0 somewhere after the start.
WideString LongText(unsigned Seed, bool Nul)
{
    // Several breaks are two or three units long, so a cut can fall inside one.
    const WideString breaks[] = {u"\r\n", u"\r", u"\n", u"\x2028", u"\r\n\x2028", u"\n\r", u"\r\r\n"};
    std::mt19937 random(Seed);
    WideString text;
    for (size_t cut = 16384; cut <= 6 * 16384; cut += 16384) {
        // at runs from cut - 3 to cut + 2, so the break starts just before, on, or just after the
        // multiple.
        const size_t at = cut - 3 + random() % 6;
        while (text.size() < at)
            text += text.size() % 23 == 0 ? u'\x4E2D' : u'x';
        text += breaks[random() % std::size(breaks)];
    }
    text.append(100000, u'y'); // a line several pieces long
    text += u"\r\nlast";
    if (Nul)
        text.insert(text.size() / 2 + random() % 1000, 1, u'\0');
    return text;
}

// The text as UTF-16 bytes after its mark, big-endian with Swapped.
std::string Utf16Bytes(const WideString& text, bool Swapped)
{
    std::string bytes(Swapped ? "\xFE\xFF" : "\xFF\xFE");
    for (char16_t c : text) {
        // Each unit splits into its low and high byte, in the order Swapped sets: 0x4E2D gives 2D
        // 4E, or 4E 2D when swapped.
        const char low = char(c & 0xFF), high = char(c >> 8);
        bytes += Swapped ? high : low;
        bytes += Swapped ? low : high;
    }
    return bytes;
}

TEST(UniStringList, LoadingALongStreamGivesTheLinesOfTheWholeText)
{
    // A class of its own reads through SetTextStr, the whole text at once.
    struct Counting : TUniStringList {
        int Texts = 0;
        void SetTextStr(const WideString& Value) override
        {
            ++Texts;
            TUniStringList::SetTextStr(Value);
        }
    };
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // Seeds 3 and 6 add a 0 and even seeds are big-endian, so both byte orders are tried with
        // and without a 0.
        const bool nul = seed % 3 == 0, swapped = seed % 2 == 0;
        const WideString text = LongText(seed, nul);
        const std::string bytes = Utf16Bytes(text, swapped);
        TStringStream stream(bytes), again(bytes);
        TUniStringList list;
        list.Add(u"old");
        int changes = 0;
        list.OnChange = [&](TObject*) { ++changes; };
        list.LoadFromStream(&stream);
        // The whole load is one change, and "old" is gone because the items equal the reference
        // lines.
        EXPECT_EQ(changes, 1);
        ASSERT_EQ(Items(list), ReferenceLines(text)) << "seed " << seed;
        // The stream is read to its end even where the lines stop at a 0.
        EXPECT_EQ(stream.GetPosition(), int64_t(bytes.size())) << "read to its end past a 0 too";
        Counting counting;
        counting.LoadFromStream(&again);
        // SetTextStr is called once with the whole text, so an override sees every line at once.
        EXPECT_EQ(counting.Texts, 1);
        EXPECT_EQ(Items(counting), Items(list));
        // Loading through the override gives the same capacity.
        EXPECT_EQ(list.GetCapacity(), counting.GetCapacity());
    }
}

TEST(UniStringList, AFailedLoadKeepsTheItems)
{
    // A stream that fails after its first megabyte read.
    struct Failing : TStringStream {
        using TStringStream::TStringStream;
        int64_t Given = 0;
        // Passes reads through until more than 1 << 20 bytes have been given, then returns 0 on
        // every read.
        int Read(void* Buffer, int Count) override
        {
            if (Given > 1 << 20)
                return 0;
            const int n = TStringStream::Read(Buffer, Count);
            Given += n;
            return n;
        }
    };
    WideString text;
    // About 800,000 units, or 1.6 million bytes, which is more than the stream gives before it
    // fails.
    while (text.size() < 800000)
        text += u"a line\r\n";
    Failing stream(Utf16Bytes(text, false));
    TUniStringList list;
    list.SetText(u"kept\r\nas well");
    // The short read raises EReadError, and the list keeps its former items instead of a partial
    // load.
    EXPECT_THROW(list.LoadFromStream(&stream), EReadError);
    EXPECT_EQ(Items(list), (Texts{u"kept", u"as well"}));
}

} // namespace
