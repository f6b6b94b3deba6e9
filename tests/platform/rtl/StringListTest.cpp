/*
 * Checks the string list: splitting and joining Text and delimited text, name=value access, sorted
 * lists under each duplicate policy, sorting and moving with attached objects, index errors,
 * batched change events, copying between lists, and loading and saving through files and streams.
 * ErrorOf turns an EStringListError into its message so tests can compare the text, and gives "no
 * error" when nothing is thrown. A randomised test compares Text splitting with a byte-by-byte
 * reference.
 */
#include "platform/rtl/StringList.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Only EStringListError is caught; any other exception escapes and fails the test.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EStringListError& e) {
        return e.Message;
    }
    return "no error";
}

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(StringList, TextEndsEveryLineWithCrLfAndSplitsOnAnyLineBreak)
{
    TStringList list;
    list.Add("x");
    list.Add("y");
    // Every item, the last included, ends with CR LF.
    EXPECT_EQ(list.Text(), "x\r\ny\r\n");
    // Each case gives a text and the CommaText of the list it makes. A line ends at CR, LF or CR
    // LF, so "a\n\rb" has an empty middle item: LF then CR are two breaks. A final break adds no
    // empty item. "\n" alone makes one empty item, written as "", while "" makes none.
    struct Case {
        const char* Text;
        const char* Comma;
    } cases[] = {
        {"x\r\ny\r\n", "x,y"}, {"a\nb", "a,b"}, {"a\rb\r", "a,b"},  {"a\r\n\r\nb", "a,,b"},
        {"\n", "\"\""},        {"", ""},        {"a\n\rb", "a,,b"}, {"one", "one"},
    };
    for (const Case& c : cases) {
        list.SetText(c.Text);
        EXPECT_EQ(list.CommaText(), c.Comma) << c.Text;
    }
}

TEST(StringList, TextSplitsAsTheReferenceForAnyTextAndLength)
{
    // Breaks at every position of long and short lines, next to bytes with
    // the high bit set and to other control bytes; the reference goes one
    // byte at a time (a line ends at CR or LF, then one CR and one LF are skipped).
    const char pieces[] = {'a', '\r', '\n', '\x8D', '\x8A', '\xE9', '\x0B', '\0', ' '};
    // The fixed seed makes all 300 rounds repeatable.
    std::mt19937 random(3);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 400), plain(0, 40);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int target = length(random);
        while (int(text.size()) < target) {
            // Before each piece, about half the time, comes a run of up to 40 'x' bytes. So breaks
            // fall both inside long lines and back to back.
            text.append(size_t(plain(random) < 20 ? plain(random) : 0), 'x');
            text += pieces[pick(random)];
        }
        std::vector<std::string> expected;
        // After each line, at most one CR and then at most one LF are skipped, so CR LF is a
        // single break while LF CR is two. A text ending in a break adds no empty item, because
        // the loop stops at the end.
        for (size_t i = 0; i < text.size();) {
            const size_t end = std::min(text.find_first_of("\r\n", i), text.size());
            expected.push_back(text.substr(i, end - i));
            i = end;
            for (char skip : {'\r', '\n'})
                if (i < text.size() && text[i] == skip)
                    ++i;
        }
        TStringList list;
        list.SetText(text);
        std::vector<std::string> items;
        for (int i = 0; i < list.Count(); ++i)
            items.push_back(list.Strings(i));
        // ASSERT stops at the first failing round and names it.
        ASSERT_EQ(items, expected) << "round " << round;
    }
}

TEST(StringList, DelimitedTextQuotesWhatNeedsItAndSplitsLikeTheClassLibrary)
{
    TStringList list;
    list.Add("a");
    list.Add("b c");
    list.Add("d");
    // Only the item containing a space is quoted.
    EXPECT_EQ(list.DelimitedText(), "a,\"b c\",d");
    list.Clear();
    list.Add("");
    // One empty item is written as "" so it differs from an empty list.
    EXPECT_EQ(list.CommaText(), "\"\"") << "one empty item";

    // Each case gives a comma text and the items it must yield. Unquoted spaces split items just
    // as commas do, and spaces around items are dropped. A trailing or leading comma adds an empty
    // item. A doubled quote inside quotes stands for one, and an unclosed quote takes the rest.
    struct Case {
        const char* Text;
        std::vector<std::string> Items;
    } cases[] = {
        {"a b,c", {"a", "b", "c"}},
        {"a,", {"a", ""}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"  x ,  y  ", {"x", "y"}},
        {"\"a, b\",c", {"a, b", "c"}},
        {",a", {"", "a"}},
        {"", {}},
        {"\"open", {"open"}},
    };
    for (const Case& c : cases) {
        list.SetCommaText(c.Text);
        std::vector<std::string> items;
        for (int i = 0; i < list.Count(); ++i)
            items.push_back(list.Strings(i));
        EXPECT_EQ(items, c.Items) << c.Text;
    }

    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    // With ';' as delimiter and ''' as quote, 'x;y' stays one item. CommaText still joins with ','
    // and leaves "x;y" unquoted.
    list.SetDelimitedText("'x;y';z");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(0), "x;y");
    EXPECT_EQ(list.CommaText(), "x;y,z");
    EXPECT_EQ(list.GetDelimiter(), ';') << "reading CommaText leaves the list's own delimiter";
}

TEST(StringList, DelimitedTextWithAZeroEndsThereOutsideQuotes)
{
    // Setting such a text used to add empty items without end.
    struct Case {
        // Each case gives a text containing a zero byte, the delimiter and the expected items.
        // Outside quotes a zero ends the whole text, but inside quotes it is kept as data
        // ("x\0y"). After a closing quote it also ends parsing, so ",z" is dropped. When the
        // delimiter is itself zero, it separates "a" from "b".
        std::string Text;
        char Delimiter;
        std::vector<std::string> Items;
    } cases[] = {
        {std::string("a\0b", 3), ',', {"a"}},
        {std::string("a b\0,c", 6), ',', {"a", "b"}},
        {std::string("a,\0b", 4), ',', {"a", ""}},
        {std::string("\"x\0y\",z", 8), ',', {std::string("x\0y", 3), "z"}},
        {std::string("\"x\"\0,z", 7), ',', {"x"}},
        {std::string("a\0b", 3), '\0', {"a", "b"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetDelimiter(c.Delimiter);
        list.SetDelimitedText(c.Text);
        std::vector<std::string> items;
        for (int i = 0; i < list.Count(); ++i)
            items.push_back(list.Strings(i));
        EXPECT_EQ(items, c.Items) << c.Text.size();
    }
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    // "plain" has no separator, so its name is empty.
    list.SetText("Port=COM1\r\nspeed=9600\r\nplain\r\n=x\r\n");
    EXPECT_EQ(list.Names(0), "Port");
    EXPECT_EQ(list.Names(2), "");
    // Values returns the value of the first item whose name matches without case.
    EXPECT_EQ(list.Values("SPEED"), "9600") << "names compare without case";
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.ValueFromIndex(1), "9600");
    // An out-of-range index gives empty instead of an error.
    EXPECT_EQ(list.ValueFromIndex(-1), "");
    EXPECT_EQ(list.IndexOfName("port"), 0);

    // SetValues replaces an existing value in place, appends name=value when the name is absent,
    // and deletes the item for an empty value. After Port goes, speed sits at index 0.
    list.SetValues("speed", "19200");
    EXPECT_EQ(list.Strings(1), "speed=19200");
    list.SetValues("new", "v");
    EXPECT_EQ(list.Strings(list.Count() - 1), "new=v");
    list.SetValues("Port", "");
    EXPECT_EQ(list.IndexOfName("Port"), -1) << "an empty value deletes the item";
    list.SetValueFromIndex(0, "4800");
    EXPECT_EQ(list.Strings(0), "speed=4800");

    // After the change, names are split at ':' so "key:value" is read.
    list.SetNameValueSeparator(':');
    list.Add("key:value");
    EXPECT_EQ(list.Values("key"), "value");
}

TEST(StringList, SortedListsFindInsertAndRefuseByPolicy)
{
    TStringList list;
    // Sorted with the default dupIgnore drops "apple" as equal to "Apple", since comparison
    // ignores case.
    list.SetSorted(true);
    for (const char* s : {"pear", "Apple", "fig", "apple"})
        list.Add(s);
    EXPECT_EQ(list.CommaText(), "Apple,fig,pear") << "dupIgnore keeps the first, without case";
    EXPECT_EQ(list.Add("APPLE"), 0) << "the index of the existing item";
    int index;
    // Find searches the sorted order. On a miss the index gets the insertion point, here 2,
    // between fig and pear.
    EXPECT_TRUE(list.Find("FIG", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find("grape", index));
    EXPECT_EQ(index, 2) << "where it would go";
    EXPECT_EQ(list.IndexOf("Pear"), 2);
    EXPECT_EQ(list.IndexOf("kiwi"), -1);

    // Insert at a given index and SetStrings could break the order, so a sorted list refuses both.
    EXPECT_EQ(ErrorOf([&] { list.Insert(0, "x"); }), "Operation not allowed on sorted string list");
    EXPECT_EQ(ErrorOf([&] { list.SetStrings(0, "x"); }), "Operation not allowed on sorted string list");
    // dupError throws on an equal item, while dupAccept stores it beside the existing one.
    list.SetDuplicates(dupError);
    EXPECT_EQ(ErrorOf([&] { list.Add("fig"); }), "String list does not allow duplicates");
    list.SetDuplicates(dupAccept);
    list.Add("fig");
    EXPECT_EQ(list.CommaText(), "Apple,fig,fig,pear");
    EXPECT_TRUE(list.Find("fig", index));
    EXPECT_EQ(index, 1) << "the first of equal items with dupAccept";

    // SetText on a sorted list sorts the lines into a=1, ab=3, b=2, so ab is at 1 and b at 2.
    list.SetText("a=1\r\nb=2\r\nab=3\r\n");
    EXPECT_EQ(list.IndexOfName("ab"), 1);
    EXPECT_EQ(list.IndexOfName("b"), 2);
    EXPECT_EQ(list.IndexOfName("c"), -1);
}

TEST(StringList, CaseSensitivityReSortsASortedList)
{
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupAccept);
    for (const char* s : {"b", "B", "a", "A"})
        list.Add(s);
    // Turning on CaseSensitive re-sorts, so "b" and "B" become distinct. The loop checks that
    // adjacent items follow CompareStrings.
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("B") >= 0, true);
    EXPECT_EQ(list.IndexOf("b") != list.IndexOf("B"), true);
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LE(list.CompareStrings(list.Strings(i - 1), list.Strings(i)), 0) << list.CommaText();
}

TEST(StringList, SortCustomSortExchangeMoveKeepObjects)
{
    TObject one, two, three;
    TStringList list;
    // AddObject ties an object pointer to each string, and Sort, CustomSort, Exchange and Move
    // carry it along.
    list.AddObject("c", &three);
    list.AddObject("a", &one);
    list.AddObject("b", &two);
    list.Sort();
    EXPECT_EQ(list.CommaText(), "a,b,c");
    EXPECT_EQ(list.Objects(0), &one);
    EXPECT_EQ(list.IndexOfObject(&three), 2);
    // Negating CompareStrings gives descending order.
    list.CustomSort(
        [](TStringList* l, int i, int j) { return -l->CompareStrings(l->Strings(i), l->Strings(j)); });
    EXPECT_EQ(list.CommaText(), "c,b,a");
    list.Exchange(0, 2);
    EXPECT_EQ(list.CommaText(), "a,b,c");
    EXPECT_EQ(list.Objects(2), &three);
    // Move(0,2) takes out the item at 0 and puts it at 2: a,b,c becomes b,c,a.
    list.Move(0, 2);
    EXPECT_EQ(list.CommaText(), "b,c,a");
    EXPECT_EQ(list.Objects(2), &one);
    // Setting Sorted puts the list back to a,b,c, and CustomSort then leaves that order in place.
    list.SetSorted(true);
    list.CustomSort([](TStringList*, int, int) { return 1; });
    EXPECT_EQ(list.CommaText(), "a,b,c") << "CustomSort does nothing on a sorted list";

    // Many equal keys: a classic quick sort must neither loop nor lose items.
    TStringList many;
    // 500 items share only seven distinct keys, "0" to "6".
    for (int i = 0; i < 500; ++i)
        many.Add(std::to_string(i % 7));
    many.Sort();
    EXPECT_EQ(many.Count(), 500);
    for (int i = 1; i < many.Count(); ++i)
        EXPECT_LE(many.Strings(i - 1), many.Strings(i));
}

TEST(StringList, IndexErrorsNameTheIndex)
{
    TStringList list;
    list.Add("a");
    // The message names the bad index. For Exchange that is 1, the second argument, since 0 is
    // valid.
    EXPECT_EQ(ErrorOf([&] { list.Strings(1); }), "List index out of bounds (1)");
    EXPECT_EQ(ErrorOf([&] { list.Delete(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(ErrorOf([&] { list.Insert(3, "x"); }), "List index out of bounds (3)");
    EXPECT_EQ(ErrorOf([&] { list.Objects(5); }), "List index out of bounds (5)");
    EXPECT_EQ(ErrorOf([&] { list.Exchange(0, 1); }), "List index out of bounds (1)");
    // Insert accepts Count, here 1, as an index and appends there.
    list.Insert(1, "end");
    EXPECT_EQ(list.CommaText(), "a,end");
}

TEST(StringList, ChangeNotificationsAreBatchedByUpdates)
{
    TStringList list;
    std::vector<std::string> events;
    // OnChanging fires before a change and OnChange after it, both with the list as sender.
    list.OnChanging = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        events.push_back("changing");
    };
    list.OnChange = [&](TObject*) { events.push_back("change:" + std::to_string(list.Count())); };
    list.Add("a");
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change:1"}));
    events.clear();
    // Nested BeginUpdate and EndUpdate pairs hold events until the outer EndUpdate. So three
    // changes give one pair of events, by which point Count is 2 (b and c).
    list.BeginUpdate();
    list.Add("b");
    list.BeginUpdate();
    list.Delete(0);
    list.EndUpdate();
    list.Add("c");
    list.EndUpdate();
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change:2"}));
    events.clear();
    list.SetText("x\r\ny\r\nz\r\n");
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change:3"})) << "setting Text is one change";
    events.clear();
    TStringList empty;
    empty.OnChange = [&](TObject*) { events.push_back("empty changed"); };
    // Clear on an empty list fires no event.
    empty.Clear();
    EXPECT_TRUE(events.empty()) << "clearing an empty list changes nothing";
}

TEST(StringList, AssignAddStringsAndEquals)
{
    TStringList a, b;
    a.SetCommaText("x,y");
    // Assign replaces b's items, so "old" is gone, and also copies the delimiter.
    a.SetDelimiter(';');
    b.Add("old");
    b.Assign(&a);
    EXPECT_TRUE(b.Equals(&a));
    EXPECT_EQ(b.GetDelimiter(), ';');
    // AddStrings appends, giving 2+2=4 items.
    b.AddStrings(&a);
    EXPECT_EQ(b.Count(), 4);
    EXPECT_FALSE(b.Equals(&a));
    TStringList upper;
    upper.SetCommaText("X,Y");
    // Equals compares items exactly, so "X,Y" differs from "x,y" even though IndexOf ignores case.
    EXPECT_FALSE(upper.Equals(&a)) << "Equals compares exactly";
    EXPECT_EQ(a.IndexOf("Y"), 1) << "IndexOf compares without case";
}

// A save that cannot be completed (here: the disk is "full") raises and
// leaves the file that was there whole, with nothing beside it.
TEST(StringList, AFailedSaveLeavesTheOldFile)
{
    testsupport::TempHome home;
    auto path = (home.Root / "labels.vns").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "[List]\r\nLabel1=a.vnl\r\n";
    }
    TStringList list;
    // Forty lines of 33 or 34 bytes each are more than the limit in the next block lets the save
    // write, so it fails with EFCreateError.
    for (int i = 0; i < 40; ++i)
        list.Add("Label" + std::to_string(i) + "=some label file name.vnl");
    {
        testsupport::FileSizeLimit limit(100);
        EXPECT_THROW(list.SaveToFile(path), EFCreateError);
    }
    EXPECT_EQ(FileBytes(path), "[List]\r\nLabel1=a.vnl\r\n");
    // Counting entries shows no temporary or partial file was left beside the list.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home.Root))
        ++files;
    EXPECT_EQ(files, 3) << "home, config and the list only";
}

TEST(StringList, FilesAndStreams)
{
    testsupport::TempHome home;
    auto path = (home.Root / "list.txt").string();
    TStringList list;
    // \xE9 is written unchanged, and each line gets CR LF.
    list.SetText("caf\xE9\r\nline two\r\n");
    list.SaveToFile(path);
    EXPECT_EQ(FileBytes(path), "caf\xE9\r\nline two\r\n");

    {
        std::ofstream out(home.Root / "unix.txt", std::ios::binary);
        // LF-only breaks with no final break give 4 items, and the empty third line is kept.
        out << "one\ntwo\n\nfour";
    }
    TStringList read;
    read.LoadFromFile((home.Root / "unix.txt").string());
    EXPECT_EQ(read.Count(), 4);
    EXPECT_EQ(read.Strings(3), "four");

    TStringStream stream("ignored|a\r\nb");
    // LoadFromStream starts at position 8, past "ignored|".
    stream.SetPosition(8);
    read.LoadFromStream(&stream);
    EXPECT_EQ(read.CommaText(), "a,b") << "from the stream's position on";
    TStringStream out;
    read.SaveToStream(&out);
    EXPECT_EQ(out.DataString(), "a\r\nb\r\n");

    try {
        // The failed load throws EFOpenError and the existing items stay as they were.
        read.LoadFromFile((home.Root / "missing.txt").string());
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message, "Cannot open file \"" + (home.Root / "missing.txt").string() +
                                 "\". No such file or directory");
    }
    EXPECT_EQ(read.CommaText(), "a,b") << "a failed load keeps the items";
}

} // namespace
