// The Unicode combo box and list box: wide items shown whole and kept
// across a new window with their objects, selection and text; the combo's
// auto-search and auto-complete on typed keys; the list box's replace,
// exchange and move keeping objects and selection; virtual list texts.
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniListBox.h"
#include "widgets/core/UniErrors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <vector>

namespace {

using namespace unitest;

// Reads the wide items in index order through Get, so comparing against a vector checks count and
// order together; an empty list gives an empty vector.
std::vector<WideString> ItemsOf(TUniStrings* Items)
{
    std::vector<WideString> items;
    for (int i = 0; i < Items->GetCount(); ++i)
        items.push_back(Items->Get(i));
    return items;
}

// Turns a small integer into an object pointer that these tests only compare as a marker and never
// dereference, so each item's object can be traced through moves and new windows.
TObject* Tag(intptr_t N)
{
    return reinterpret_cast<TObject*>(N);
}

// A WM_CHAR of a wide character through the control's window, as typed.
void TypeChars(TWinControl* Control, const WideString& Text)
{
    // Each UTF-16 code unit goes as its own WM_CHAR to the window, so a character outside the
    // basic plane would arrive as two surrogate messages.
    for (const char16_t ch : Text)
        SendMessageW(Control->Handle(), WM_CHAR, WPARAM(ch), 0);
}

// Four items in Chinese, Latin with a sharp s, Cyrillic and ASCII; the fixtures tag item i with i
// + 1, so no item ever carries a null object.
const std::vector<WideString> Words = {u"\u4E2D\u6587", u"Stra\u00DFe", u"\u0416\u0443\u043A", u"apple"};

class UniListsTest : public UniTest {
protected:
    void SetUp() override
    {
        UniTest::SetUp();
        // A fixed clock makes the combo's auto-search delay deterministic: tests move time forward
        // only by adding to Clock.
        Clock = 100000;
        UniCombo_TickCount = [this] { return Clock; };
    }
    void TearDown() override
    {
        // The hook is put back before the base tear-down, so a later fixture starts from the clock
        // that was in place before this one.
        UniCombo_TickCount = SavedClock;
        UniTest::TearDown();
    }
    TUniComboBox* Combo(TComboBoxStyle Style)
    {
        // The style is set before the items are added, and the items get tags 1 to 4 in the order
        // of Words.
        auto* combo = Make<TUniComboBox>(8, 8, 160, 24);
        combo->SetStyle(Style);
        for (size_t i = 0; i < Words.size(); ++i)
            combo->GetItems()->AddObject(Words[i], Tag(intptr_t(i + 1)));
        return combo;
    }
    int64_t Clock = 0;
    // The member initializer runs when the fixture is built, before SetUp replaces the hook, so
    // this holds the earlier clock.
    std::function<int64_t()> SavedClock = UniCombo_TickCount;
};

// ------------------------------------------------------------------ combo

TEST_F(UniListsTest, ComboItemsAreWideInTheWindowAndSurviveANewWindowWithIndexAndText)
{
    // Each style gets a fresh combo that is deleted at the end of its pass, so no state carries
    // from one style to the next.
    for (const TComboBoxStyle style : {csDropDown, csSimple, csDropDownList}) {
        SCOPED_TRACE(int(style));
        TUniComboBox* combo = Combo(style);
        combo->HandleNeeded();
        auto* widget = qobject_cast<QComboBox*>(WidgetOf(combo->Handle()));
        ASSERT_NE(widget, nullptr);
        ASSERT_EQ(widget->count(), 4);
        EXPECT_EQ(widget->itemText(0), Q(Words[0]));
        EXPECT_EQ(combo->GetItems()->IndexOf(Words[2]), 2);
        combo->SetItemIndex(2);
        // A drop-down list has no edit text of its own; its text is the chosen item's, so only
        // editable styles set one.
        if (style != csDropDownList)
            combo->SetText(u"x\u4E2D");
        const WideString text = combo->GetText();

        // The window is destroyed and made again; items, objects, index and text must all come
        // back from what the control kept.
        combo->RecreateWnd();
        combo->HandleNeeded();
        EXPECT_EQ(ItemsOf(combo->GetItems()), Words);
        EXPECT_EQ(combo->GetItems()->GetObject(3), Tag(4));
        EXPECT_EQ(combo->GetItemIndex(), 2);
        EXPECT_EQ(combo->GetText(), text);
        // The 8-bit items see the code page's form.
        EXPECT_EQ(static_cast<TCustomComboBox*>(combo)->GetItems()->Get(0), "??");
        delete combo;
    }
}

// An item chosen before the list has a window (its parent hidden) is the
// item it shows once the window is made.
TEST_F(UniListsTest, ADropDownListChosenBeforeItsWindowKeepsTheChoice)
{
    {
        // The combo has an owner but no parent, so no window can be made yet and the index set
        // below has to be held until one exists.
        auto* combo = new TUniComboBox(Form);
        combo->SetStyle(csDropDownList);
        for (const WideString& word : Words)
            combo->GetItems()->Add(word);
        combo->SetItemIndex(1);
        EXPECT_FALSE(combo->HandleAllocated());
        combo->SetParent(Form);
        combo->HandleNeeded();
        EXPECT_EQ(combo->GetItemIndex(), 1);
        EXPECT_EQ(combo->GetText(), Words[1]);
        delete combo;
    }
}

TEST_F(UniListsTest, ComboItemsAddedBeforeAnyWindowReachItWide)
{
    auto* combo = new TUniComboBox(Form);
    combo->GetItems()->Add(Mixed);
    combo->GetItems()->AddObject(Chinese, Tag(7));
    EXPECT_EQ(combo->GetItems()->GetCount(), 2);
    combo->SetParent(Form);
    combo->HandleNeeded();
    EXPECT_EQ(ItemsOf(combo->GetItems()), (std::vector<WideString>{Mixed, Chinese}));
    EXPECT_EQ(combo->GetItems()->GetObject(1), Tag(7));
}

TEST_F(UniListsTest, ClearingTheComboItemsKeepsTheWideText)
{
    TUniComboBox* combo = Combo(csDropDown);
    combo->SetText(Mixed);
    combo->GetItems()->Clear();
    EXPECT_EQ(combo->GetItems()->GetCount(), 0);
    EXPECT_EQ(combo->GetText(), Mixed);
}

// The expected state after typing: SelStart and SelLength mark the completed tail that the combo
// selects after the typed letters.
struct TAutoCompleteCase {
    const char* Name;
    TComboBoxStyle Style;
    WideString Typed;
    WideString Text;
    int ItemIndex;
    int SelStart;
    int SelLength;
};

TEST_F(UniListsTest, ComboAutoCompletesWhatIsTypedAtTheEnd)
{
    const std::vector<TAutoCompleteCase> cases = {
        // The letters as typed, the rest of the item selected.
        {"other case", csDropDown, u"sTR", u"sTRa\u00DFe", 1, 3, 3},
        {"wide letters", csDropDown, u"\u0436", u"\u0436\u0443\u043A", 2, 1, 2},
        {"Chinese", csSimple, u"\u4E2D", u"\u4E2D\u6587", 0, 1, 1},
        {"whole item", csDropDown, u"apple", u"apple", 3, 5, 0},
        // No item begins so: the text as typed, nothing selected.
        {"no match", csDropDown, u"xy", u"xy", -1, 2, 0},
    };
    for (const TAutoCompleteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TUniComboBox* combo = Combo(c.Style);
        TypeChars(combo, c.Typed);
        EXPECT_EQ(combo->GetText(), c.Text);
        EXPECT_EQ(combo->GetItemIndex(), c.ItemIndex);
        EXPECT_EQ(combo->GetSelStart(), c.SelStart);
        EXPECT_EQ(combo->GetSelLength(), c.SelLength);
        // The selected text must be exactly the completed tail; with length 0 it is empty.
        EXPECT_EQ(combo->GetSelText(), c.Text.substr(size_t(c.SelStart), size_t(c.SelLength)));
        delete combo;
    }
}

TEST_F(UniListsTest, KeysTypedIntoTheComboWidgetCompleteAndEnterClosesAnOpenList)
{
    TUniComboBox* combo = Combo(csDropDown);
    Form->Show();
    combo->SetFocus();
    auto* widget = qobject_cast<QComboBox*>(WidgetOf(combo->Handle()));
    ASSERT_TRUE(widget && widget->lineEdit());
    // This key goes through the widget's own line edit rather than a WM_CHAR sent to the control,
    // and must complete the same way.
    guitest::PressKey(widget->lineEdit(), Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0436)));
    EXPECT_EQ(combo->GetText(), u"\u0436\u0443\u043A");
    EXPECT_EQ(combo->GetItemIndex(), 2);
    // Enter closes the open list and goes no further.
    combo->SetDroppedDown(true);
    TypeChars(combo, u"\r");
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetText(), u"\u0436\u0443\u043A");
}

TEST_F(UniListsTest, TypingInTheMiddleOfTheComboTextNeverCompletes)
{
    TUniComboBox* combo = Combo(csDropDown);
    combo->SetText(u"ale");
    // The caret sits after the first letter, not at the end, so the typed "p" is inserted, giving
    // "aple", and no completion or item choice follows.
    combo->SetSelStart(1);
    combo->SetSelLength(0);
    TypeChars(combo, u"p");
    EXPECT_EQ(combo->GetText(), u"aple");
    EXPECT_EQ(combo->GetItemIndex(), -1);
    // The selection is replaced by wide text; a list style has none.
    combo->SetSelStart(1);
    combo->SetSelLength(2);
    combo->SetSelText(Chinese);
    EXPECT_EQ(combo->GetText(), u"a\u4E2De");
    combo->SetStyle(csDropDownList);
    EXPECT_EQ(combo->GetSelText(), u"");
}

TEST_F(UniListsTest, ComboAutoSearchJoinsLettersTypedWithinItsDelay)
{
    TUniComboBox* combo = Combo(csDropDownList);
    // Added as index 4, this is the only item that starts with the two letters typed below.
    combo->GetItems()->Add(u"\u0436\u0430\u0440");
    // "ж" then "а" at once: the item "жар".
    TypeChars(combo, u"\u0436");
    // A lone lowercase letter finds the capitalised Cyrillic item at index 2, so the search
    // ignores case.
    EXPECT_EQ(combo->GetItemIndex(), 2);
    // 500 ticks is within the delay, so the next letter joins the first and the search string has
    // two letters.
    Clock += 500;
    TypeChars(combo, u"\u0430");
    EXPECT_EQ(combo->GetItemIndex(), 4);
    EXPECT_EQ(combo->GetText(), u"\u0436\u0430\u0440");
    // After the delay a letter searches alone.
    Clock += UniComboAutoSearchDelay;
    TypeChars(combo, u"\u4E2D");
    EXPECT_EQ(combo->GetItemIndex(), 0);
    EXPECT_EQ(combo->GetText(), Words[0]);
    // Within the delay, "中" + "a" fits nothing: the selection stays.
    Clock += 10;
    TypeChars(combo, u"q");
    EXPECT_EQ(combo->GetItemIndex(), 0);
}

TEST_F(UniListsTest, ComboWithoutAutoCompleteTakesTheTextAsTyped)
{
    TUniComboBox* combo = Combo(csDropDown);
    // Switched off through the Qt property system, the typed text is taken as it is and no item is
    // chosen.
    combo->setProperty("AutoComplete", false);
    TypeChars(combo, u"ap");
    EXPECT_EQ(combo->GetText(), u"ap");
    EXPECT_EQ(combo->GetItemIndex(), -1);
}

TEST_F(UniListsTest, UniqueMatchSearchRefusesAPrefixOfTwoItems)
{
    TUniComboBox* combo = Combo(csDropDown);
    combo->GetItems()->Add(u"\u4E2D\u56FD");
    combo->HandleNeeded();
    EXPECT_EQ(UniCombo_FindItem(combo, u"\u4E2D", -1, false), 0);
    EXPECT_EQ(UniCombo_FindItem(combo, u"\u4E2D", -1, true), -1);
    EXPECT_EQ(UniCombo_FindItem(combo, u"\u4E2D\u56FD", -1, true), 4);
    EXPECT_EQ(UniCombo_FindItem(combo, u"\u4E2D", 0, false), 4);
}

TEST_F(UniListsTest, AutoCompleteOnAListStyleComboIsAnInternalError)
{
    TUniComboBox* combo = Combo(csDropDownList);
    // A list-style combo has no edit box to complete in, so calling auto-complete on it must throw
    // rather than act.
    TMessage m{WM_CHAR, 'a', 0, 0};
    EXPECT_THROW(UniCombo_AutoCompleteKeyPress(combo, combo->GetItems(), m, false, true), EUniInternalError);
}

TEST_F(UniListsTest, PickingAComboItemShowsItsWideTextAndClicks)
{
    TUniComboBox* combo = Combo(csDropDown);
    int clicks = 0, changes = 0;
    combo->OnClick = [&clicks](TObject*) { ++clicks; };
    combo->OnChange = [&changes](TObject*) { ++changes; };
    auto* widget = qobject_cast<QComboBox*>(WidgetOf(combo->Handle()));
    // Changing the widget's current item must reach the control once as a click and once as a
    // change.
    widget->setCurrentIndex(2);
    EXPECT_EQ(combo->GetText(), Words[2]);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 1);
}

// -------------------------------------------------------------- list box

TEST_F(UniListsTest, ListBoxItemsAreWideAndSurviveANewWindowWithTopRowAndSelection)
{
    auto* list = Make<TUniListBox>(8, 8, 160, 60);
    // Item i is word i % 4 plus digit i % 10 with tag i + 1; for example item 13 is Words[1] + "3"
    // with tag 14.
    for (int i = 0; i < 20; ++i)
        list->GetItems()->AddObject(Words[size_t(i % 4)] + WideString(1, char16_t(u'0' + i % 10)),
                                    Tag(i + 1));
    auto* widget = qobject_cast<QListWidget*>(WidgetOf(list->Handle()));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->item(0)->text(), Q(Words[0] + u"0"));
    list->SetItemIndex(13);
    list->SetTopIndex(10);
    const std::vector<WideString> before = ItemsOf(list->GetItems());
    // The top row read back, not the one asked for, is what must survive the new window.
    const int top = list->GetTopIndex();

    list->RecreateWnd();
    list->HandleNeeded();
    EXPECT_EQ(ItemsOf(list->GetItems()), before);
    EXPECT_EQ(list->GetItems()->GetObject(19), Tag(20));
    EXPECT_EQ(list->GetItemIndex(), 13);
    EXPECT_EQ(list->GetTopIndex(), top);
}

struct TListEditCase {
    const char* Name;
    std::function<void(TUniStrings*)> Edit;
    std::vector<WideString> Items;
    std::vector<intptr_t> Objects;
    int ItemIndex;
};

TEST_F(UniListsTest, ReplacingExchangingAndMovingListItemsKeepObjectsAndSelection)
{
    // Objects move with their items; the selection follows the selected item (index 1), so
    // exchanging 1 and 3 moves it to 3 and moving 0 to 3 shifts it to 0.
    const std::vector<TListEditCase> cases = {
        {"put",
         [](TUniStrings* s) { s->Put(1, u"\u20AC"); },
         {Words[0], u"\u20AC", Words[2], Words[3]},
         {1, 2, 3, 4},
         1},
        {"exchange selected",
         [](TUniStrings* s) { s->Exchange(1, 3); },
         {Words[0], Words[3], Words[2], Words[1]},
         {1, 4, 3, 2},
         3},
        {"exchange other",
         [](TUniStrings* s) { s->Exchange(0, 2); },
         {Words[2], Words[1], Words[0], Words[3]},
         {3, 2, 1, 4},
         1},
        {"move",
         [](TUniStrings* s) { s->Move(0, 3); },
         {Words[1], Words[2], Words[3], Words[0]},
         {2, 3, 4, 1},
         0},
    };
    for (const TListEditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* list = Make<TUniListBox>(8, 8, 160, 80);
        // The window exists before the items are added, so every edit below goes through it.
        list->HandleNeeded();
        for (size_t i = 0; i < Words.size(); ++i)
            list->GetItems()->AddObject(Words[i], Tag(intptr_t(i + 1)));
        list->SetItemIndex(1);
        c.Edit(list->GetItems());
        EXPECT_EQ(ItemsOf(list->GetItems()), c.Items);
        for (size_t i = 0; i < c.Objects.size(); ++i)
            EXPECT_EQ(list->GetItems()->GetObject(int(i)), Tag(c.Objects[i])) << i;
        EXPECT_EQ(list->GetItemIndex(), c.ItemIndex);
        delete list;
    }
}

TEST_F(UniListsTest, AListItemOutsideTheListIsAListIndexError)
{
    auto* list = Make<TUniListBox>();
    list->GetItems()->Add(Chinese);
    // Both one past the end and -1 are outside the list and raise the string-list error.
    EXPECT_THROW(list->GetItems()->Get(1), EStringListError);
    EXPECT_THROW(list->GetItems()->Get(-1), EStringListError);
}

TEST_F(UniListsTest, AVirtualListTakesItsWideTextsFromOnDataAndAnswersErrOutsideItsCount)
{
    auto* list = Make<TUniListBox>(8, 8, 160, 80);
    list->SetStyle(lbVirtual);
    list->OnData = [](TWinControl*, int Index, WideString& Data) {
        // The text is built from the index, so index 2 gives Chinese followed by "c".
        Data = Chinese + WideString(1, u'a' + Index);
    };
    list->SetCount(3);
    EXPECT_EQ(list->GetItems()->GetCount(), 3);
    EXPECT_EQ(list->GetItems()->Get(2), Chinese + u"c");
    // The window answers LB_ERR for an index at the count and for -1, rather than calling OnData.
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETTEXTLEN, 3, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETTEXTLEN, WPARAM(-1), 0), LB_ERR);
    EXPECT_THROW(list->GetItems()->Get(3), EStringListError);
    // The class library's own data event serves when the wide one is not set.
    list->OnData = nullptr;
    // With only the 8-bit handler set, its code-page text is converted: "\x80" reads back as the
    // euro sign.
    static_cast<TCustomListBox*>(list)->OnData = [](TWinControl*, int, AnsiString& Data) { Data = "\x80"; };
    EXPECT_EQ(list->GetItems()->Get(0), Euro);
    // The count of a virtual list must survive a new window, as it holds no items to copy.
    list->RecreateWnd();
    EXPECT_EQ(list->GetItems()->GetCount(), 3);
}

TEST_F(UniListsTest, CopyingTheSelectionHandsWideItemsOn)
{
    auto* from = Make<TUniListBox>(8, 8, 160, 80);
    auto* to = Make<TUniListBox>(8, 100, 160, 80);
    auto* combo = Make<TUniComboBox>(8, 200, 160, 24);
    for (size_t i = 0; i < Words.size(); ++i)
        from->GetItems()->AddObject(Words[i], Tag(intptr_t(i + 1)));
    from->SetMultiSelect(true);
    from->SetSelected(0, true);
    from->SetSelected(2, true);
    from->CopySelection(to);
    EXPECT_EQ(ItemsOf(to->GetItems()), (std::vector<WideString>{Words[0], Words[2]}));
    EXPECT_EQ(to->GetItems()->GetObject(1), Tag(3));
    to->SetItemIndex(1);
    // A copy with no destination is called; the test goes on to check that later copies still
    // append.
    to->CopySelection(nullptr);
    // The combo holds only this item, so index 0 chooses it and copying appends it to the list at
    // index 2.
    combo->AddItem(Words[1], Tag(9));
    combo->SetItemIndex(0);
    combo->CopySelection(to);
    EXPECT_EQ(to->GetItems()->Get(2), Words[1]);
}

TEST_F(UniListsTest, ALayoutFillsTheWideListsWhole)
{
    // The item strings in the layout are written as UTF-8 bytes; the lists must hold them as the
    // wide characters compared below.
    const std::string layout = "object Form1: TUniForm\n"
                               "  object List1: TUniListBox\n"
                               "    Items.Strings = ( '\xE4\xB8\xAD' 'b' )\n"
                               "  end\n"
                               "  object Combo1: TUniComboBox\n"
                               "    Items.Strings = ( '\xD0\x96' '\xE2\x82\xAC' )\n"
                               "  end\n"
                               "end\n";
    // The form is built from the layout text without an owner, and the controls are then found by
    // their names.
    TUniTextLayoutForm form(nullptr, layout);
    auto* list = guitest::Find<TUniListBox>(&form, "List1");
    auto* combo = guitest::Find<TUniComboBox>(&form, "Combo1");
    ASSERT_TRUE(list && combo);
    EXPECT_EQ(ItemsOf(list->GetItems()), (std::vector<WideString>{Chinese, u"b"}));
    EXPECT_EQ(ItemsOf(combo->GetItems()), (std::vector<WideString>{u"\u0416", Euro}));
}

} // namespace
