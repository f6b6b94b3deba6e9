#include "tests/widgets/controls/UniTestSupport.h"

#include "widgets/controls/UniListView.h"
#include "widgets/core/UniErrors.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QHelpEvent>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QToolTip>
#include <QTreeView>

#include <functional>

namespace {

using namespace unitest;

const WideString Cyrillic = u"\u0416\u0443\u0440\u043D\u0430\u043B";

class UniListViewTest : public UniTest {
protected:
    void SetUp() override
    {
        UniTest::SetUp();
        List = Make<TUniListView>(8, 8, 300, 150);
        List->SetViewStyle(vsReport);
    }
    TUniListItem* AddItem(const WideString& Caption)
    {
        TUniListItem* item = List->GetItems()->Add();
        item->SetCaption(Caption);
        return item;
    }
    std::vector<WideString> Captions()
    {
        std::vector<WideString> result;
        for (int i = 0; i < List->GetItems()->Count(); ++i)
            result.push_back(List->GetItems()->Item(i)->GetCaption());
        return result;
    }
    TUniListView* List = nullptr;
};

TEST_F(UniListViewTest, CaptionsStayInStepWhicheverSideChanges)
{
    TUniListItem* item = AddItem(Mixed);
    TUniListColumn* column = List->GetColumns()->Add();
    column->SetCaption(Cyrillic);
    EXPECT_EQ(item->TListItem::GetCaption(), "?\x80 x") << "the class library holds the 8-bit form";
    EXPECT_EQ(column->TListColumn::GetCaption(), "??????");
    item->TListItem::SetCaption("plain \x80");
    column->TListColumn::SetCaption("col");
    EXPECT_EQ(item->GetCaption(), u"plain \u20AC") << "a new 8-bit caption shows in the wide one";
    EXPECT_EQ(List->DisplayText(item, 0), u"plain \u20AC");
    EXPECT_EQ(column->GetCaption(), u"col");
    EXPECT_EQ(List->ColumnText(0), u"col");
    // Another wide text with the same 8-bit form still reaches the window.
    item->SetCaption(u"\u4E2D");
    item->SetCaption(u"\u6587");
    EXPECT_EQ(List->DisplayText(item, 0), u"\u6587");
}

TEST_F(UniListViewTest, WideSubItemsAreMirroredOnTheEightBitOnes)
{
    TUniListItem* item = AddItem(u"item");
    TWideSubItems* sub = item->GetSubItems();
    TStrings* ansi = item->TListItem::GetSubItems();
    TObject marker;
    struct Row {
        const char* Name;
        std::function<void()> Act;
        std::vector<WideString> Wide;
        std::vector<AnsiString> Ansi;
    } rows[] = {
        {"add", [&] { sub->Add(Cyrillic); }, {Cyrillic}, {"??????"}},
        {"add with object",
         [&] { sub->AddObject(u"\u20AC", &marker); },
         {Cyrillic, u"\u20AC"},
         {"??????", "\x80"}},
        {"insert", [&] { sub->Insert(0, u"a"); }, {u"a", Cyrillic, u"\u20AC"}, {"a", "??????", "\x80"}},
        {"put", [&] { sub->Put(1, u"\u4E2D"); }, {u"a", u"\u4E2D", u"\u20AC"}, {"a", "?", "\x80"}},
        {"exchange", [&] { sub->Exchange(0, 2); }, {u"\u20AC", u"\u4E2D", u"a"}, {"\x80", "?", "a"}},
        {"delete", [&] { sub->Delete(1); }, {u"\u20AC", u"a"}, {"\x80", "a"}},
        {"clear", [&] { sub->Clear(); }, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        row.Act();
        ASSERT_EQ(sub->Count(), int(row.Wide.size()));
        ASSERT_EQ(ansi->Count(), int(row.Ansi.size()));
        for (size_t i = 0; i < row.Wide.size(); ++i) {
            EXPECT_EQ(sub->Get(int(i)), row.Wide[i]);
            EXPECT_EQ(ansi->Get(int(i)), row.Ansi[i]);
            EXPECT_EQ(List->DisplayText(item, int(i) + 1), row.Wide[i]) << "the window shows the wide text";
        }
        if (std::string(row.Name) == "add with object") {
            EXPECT_EQ(ansi->GetObject(1), &marker) << "the object lives in the 8-bit list";
            EXPECT_EQ(sub->GetObject(1), &marker);
        }
    }
    // An 8-bit sub-item changed behind the wide list shows as it is now.
    sub->Add(u"\u4E2D");
    ansi->Put(0, "new");
    EXPECT_EQ(List->DisplayText(item, 1), u"new");
    EXPECT_EQ(List->DisplayText(item, 5), u"") << "past the sub-items: empty";
    // Sub-items added behind the wide list join it before a wide change.
    ansi->Add("more");
    item->GetSubItems()->Add(Cyrillic);
    EXPECT_EQ(item->GetSubItems()->Text(), u"new\r\nmore\r\n" + Cyrillic + u"\r\n");
    EXPECT_EQ(ansi->Text(), "new\r\nmore\r\n??????\r\n");
}

// While a wide text is being changed, what the 8-bit side holds on the way
// is not taken back: a handler of OnChange never sees a half-made caption.
// Outside such a change an 8-bit text comes into the wide copies at once.
TEST_F(UniListViewTest, AWideChangeIsNeverUndoneByTheEightBitTextsOnItsWay)
{
    TUniListItem* item = AddItem(u"\u6587\u4EF6");
    // Two captions of one 8-bit form: the 8-bit caption is emptied first so
    // that the window hears of the change.
    ASSERT_EQ(WideToAnsi(u"\u6587\u4EF6"), WideToAnsi(u"\u6587\u672C"));
    std::vector<WideString> seen;
    std::vector<int> subItemCounts;
    List->OnChange = [&](TObject*, TListItem* changed, TItemChange) {
        auto* uni = static_cast<TUniListItem*>(changed);
        seen.push_back(uni->GetCaption());
        subItemCounts.push_back(uni->GetSubItems()->Count());
    };
    item->SetCaption(u"\u6587\u672C");
    EXPECT_FALSE(seen.empty());
    for (const WideString& caption : seen)
        EXPECT_FALSE(caption.empty()) << "a half-made caption was read";
    EXPECT_EQ(item->GetCaption(), u"\u6587\u672C");
    EXPECT_EQ(List->DisplayText(item, 0), u"\u6587\u672C");

    // A caption set through the 8-bit side is the wide one at once: a wide
    // change that follows (a sub-item) shows it to OnChange.
    auto handler = List->OnChange;
    List->OnChange = nullptr;
    item->TListItem::SetCaption("plain");
    List->OnChange = handler;
    seen.clear();
    subItemCounts.clear();
    item->GetSubItems()->Add(Cyrillic);
    EXPECT_EQ(seen, std::vector<WideString>{u"plain"});
    EXPECT_EQ(subItemCounts, std::vector<int>{1});
    EXPECT_EQ(item->GetSubItems()->Get(0), Cyrillic);
    List->OnChange = nullptr;

    // Begin and End nest, and an End too many leaves none open.
    List->EndChangingWideItem();
    EXPECT_FALSE(List->ChangingWideItem());
    List->BeginChangingWideItem();
    List->BeginChangingWideItem();
    List->EndChangingWideItem();
    EXPECT_TRUE(List->ChangingWideItem());
    List->EndChangingWideItem();
    EXPECT_FALSE(List->ChangingWideItem());
}

TEST_F(UniListViewTest, SortingComparesWideCaptionsUnlessOnCompareDecides)
{
    // All three are "?" in the code page: only the wide texts can order them.
    AddItem(u"\u4E2D");
    AddItem(u"\u0416");
    AddItem(u"\u03A9");
    List->AlphaSort();
    EXPECT_EQ(Captions(), (std::vector<WideString>{u"\u03A9", u"\u0416", u"\u4E2D"}));
    List->OnCompare = [](TObject*, TListItem* A, TListItem* B, int, int& Compare) {
        Compare = -QString::compare(Q(static_cast<TUniListItem*>(A)->GetCaption()),
                                    Q(static_cast<TUniListItem*>(B)->GetCaption()));
    };
    List->AlphaSort();
    EXPECT_EQ(Captions(), (std::vector<WideString>{u"\u4E2D", u"\u0416", u"\u03A9"}));
    // A sorted list keeps its place for each wide caption set.
    List->OnCompare = nullptr;
    List->GetItems()->Clear();
    List->SetSortType(stText);
    AddItem(u"\u4E2D");
    AddItem(u"\u0416");
    TUniListItem* last = AddItem(u"\u03A9");
    EXPECT_EQ(Captions(), (std::vector<WideString>{u"\u03A9", u"\u0416", u"\u4E2D"}));
    last->SetCaption(u"\u6587");
    EXPECT_EQ(Captions(), (std::vector<WideString>{u"\u0416", u"\u4E2D", u"\u6587"}));
}

TEST_F(UniListViewTest, FindCaptionSearchesWideCaptions)
{
    AddItem(u"\u0416\u0443\u0440");   // 0
    AddItem(u"alpha");                // 1
    AddItem(u"\u0436\u0443\u0440 2"); // 2
    struct Row {
        const char* Name;
        int Start;
        WideString Value;
        bool Partial, Inclusive, Wrap;
        int Found;
    } rows[] = {
        {"exact, case ignored", 0, u"\u0436\u0443\u0440", false, true, false, 0},
        {"exact, not inclusive", 0, u"\u0416\u0443\u0440", false, false, false, -1},
        {"partial finds the next", 0, u"\u0416\u0443", true, false, false, 2},
        {"wraps round to the start", 2, u"\u0416\u0443", true, false, true, 0},
        {"no wrap, nothing after", 2, u"alpha", false, false, false, -1},
        {"the code page's \"?\" matches nothing", -1, u"???", true, true, true, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TUniListItem* found = List->FindCaption(row.Start, row.Value, row.Partial, row.Inclusive, row.Wrap);
        EXPECT_EQ(found ? found->GetIndex() : -1, row.Found);
    }
}

// An owner-data list holds no items: OnData fills the one item shown, and
// searches go to OnDataFind with the wide text.
TEST_F(UniListViewTest, OwnerDataFindGetsTheWideSearchText)
{
    const std::vector<WideString> data = {u"\u4E2D\u6587", u"\u0416\u0443\u0440",
                                          u"\u0416\u0443\u0440\u043D\u0430\u043B"};
    List->SetOwnerData(true);
    List->OnData = [&](TObject*, TListItem* Item) {
        auto* item = static_cast<TUniListItem*>(Item);
        item->SetCaption(data[size_t(item->GetIndex())]);
        item->GetSubItems()->Add(u"#" + data[size_t(item->GetIndex())]);
    };
    List->GetItems()->SetCount(int(data.size()));
    EXPECT_EQ(List->DisplayText(List->GetItems()->Item(1), 0), data[1]);
    EXPECT_EQ(List->DisplayText(List->GetItems()->Item(2), 1), u"#" + data[2]);

    WideString asked;
    TItemFind askedFind = TCustomListView::ifNearest;
    List->OnDataFind = [&](TObject*, TItemFind Find, const WideString& FindString, const TPoint&, void*,
                           int StartIndex, TSearchDirection, bool Wrap, int& Index) {
        asked = FindString;
        askedFind = Find;
        for (int n = 0; n < int(data.size()); ++n) {
            const int i = (StartIndex + n) % int(data.size());
            if (!Wrap && i < StartIndex)
                break;
            const WideString& caption = data[size_t(i)];
            if (Find == TCustomListView::ifExactString ? caption == FindString
                                                       : caption.rfind(FindString, 0) == 0) {
                Index = i;
                return;
            }
        }
    };
    struct Row {
        const char* Name;
        int Start;
        WideString Value;
        bool Partial, Wrap;
        TItemFind Find;
        int Found;
    } rows[] = {
        {"exact", 0, data[1], false, false, TCustomListView::ifExactString, 1},
        {"partial from the start", -1, u"\u0416\u0443", true, false, TCustomListView::ifPartialString, 1},
        {"partial after the first match", 1, u"\u0416\u0443", true, false, TCustomListView::ifPartialString,
         2},
        {"none", 0, u"\u4E2D\u4E2D", false, true, TCustomListView::ifExactString, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TUniListItem* found = List->FindCaption(row.Start, row.Value, row.Partial, false, row.Wrap);
        EXPECT_EQ(asked, row.Value) << "the whole wide text, not its 8-bit form";
        EXPECT_EQ(askedFind, row.Find);
        ASSERT_EQ(found != nullptr, row.Found >= 0);
        if (found) {
            EXPECT_EQ(found->GetIndex(), row.Found);
            EXPECT_EQ(found->GetCaption(), data[size_t(row.Found)]);
        }
    }
    // A search by data has no text.
    asked.assign(1, u'x');
    List->FindData(0, &asked, true, false);
    EXPECT_EQ(asked, u"");
    EXPECT_EQ(askedFind, TCustomListView::ifData);

    // Without the wide handler the 8-bit one gets the 8-bit text.
    List->OnDataFind = nullptr;
    AnsiString ansiAsked;
    List->TCustomListView::OnDataFind = [&](TObject*, TItemFind, const AnsiString& FindString, const TPoint&,
                                            void*, int, TSearchDirection, bool, int& Index) {
        ansiAsked = FindString;
        Index = 0;
    };
    TUniListItem* found = List->FindCaption(0, u"\u20AC\u4E2D", false, true, false);
    EXPECT_EQ(ansiAsked, "\x80?");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetIndex(), 0);
}

// A run of rows of an owner-data list selected or cleared at once comes as
// one state change; single rows come as before, item by item.
TEST_F(UniListViewTest, OwnerDataRangesOfStateComeAsOneChange)
{
    List->SetOwnerData(true);
    List->SetMultiSelect(true);
    List->OnData = [](TObject*, TListItem* Item) {
        static_cast<TUniListItem*>(Item)->SetCaption(u"row " +
                                                     WideString(1, char16_t(u'0' + Item->GetIndex())));
    };
    List->GetItems()->SetCount(8);
    struct Change {
        int Start, End;
        TCustomListView::TItemStates Old, New;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;
    List->OnDataStateChange = [&](TObject* Sender, int Start, int End, TCustomListView::TItemStates Old,
                                  TCustomListView::TItemStates New) {
        EXPECT_EQ(Sender, List);
        changes.push_back({Start, End, Old, New});
    };
    auto* view = qobject_cast<QTreeView*>(WidgetOf(List->Handle()));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    auto rows = [&](int first, int last) {
        return QItemSelection(model->index(first, 0), model->index(last, 0));
    };
    constexpr auto Selected = TCustomListView::isSelected, None = TCustomListView::isNone;

    // The user takes rows 2 to 5 with Shift, then row 7 alone.
    view->selectionModel()->select(rows(2, 5), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(rows(7, 7), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(changes, (std::vector<Change>{{2, 5, None, Selected}}));
    EXPECT_EQ(List->SelCount(), 5);
    // Clearing 3 to 7 leaves row 2: the rows that changed are 3, 4, 5 and 7.
    changes.clear();
    view->selectionModel()->select(rows(3, 7), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_EQ(changes, (std::vector<Change>{{3, 5, Selected, None}}));
    EXPECT_EQ(List->SelCount(), 1);
}

// OnCreateItemClass chooses the class of every item the list makes; a
// class not derived from the Unicode item is refused with the layer's error.
TEST_F(UniListViewTest, TheItemClassHookMakesTheItems)
{
    struct MarkedItem : TUniListItem {
        using TUniListItem::TUniListItem;
        int Mark = 7;
    };
    List->OnCreateItemClass = [](TObject*, TCustomListView::TListItemClass& itemClass) {
        itemClass = [](TListItems* owner) -> TListItem* { return new MarkedItem(owner); };
    };
    AddItem(Cyrillic);
    AddItem(u"plain");
    int marked = 0;
    for (TUniListItem* item : List->GetItems()->GetEnumerator())
        if (auto* m = dynamic_cast<MarkedItem*>(item))
            marked += m->Mark == 7;
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(Captions(), (std::vector<WideString>{Cyrillic, u"plain"}));

    List->OnCreateItemClass = [](TObject*, TCustomListView::TListItemClass& itemClass) {
        itemClass = [](TListItems* owner) { return new TListItem(owner); };
    };
    try {
        List->GetItems()->Add();
        ADD_FAILURE() << "a plain item was made";
    } catch (const EUniInternalError& error) {
        EXPECT_EQ(error.Message,
                  "Internal Error: OnCreateItemClass.ItemClass must inherit from TUniListItem.");
    }
    EXPECT_EQ(List->GetItems()->Count(), 2);
}

// The enumerator gives the items in order, an owner-data list's as OnData
// fills them.
TEST_F(UniListViewTest, TheEnumeratorGivesTheItemsInOrder)
{
    const std::vector<WideString> captions = {Cyrillic, Mixed, u"\u4E2D"};
    for (const WideString& caption : captions)
        AddItem(caption);
    TUniListItemsEnumerator enumerator = List->GetItems()->GetEnumerator();
    std::vector<WideString> seen;
    while (enumerator.MoveNext())
        seen.push_back(enumerator.GetCurrent()->GetCaption());
    EXPECT_EQ(seen, captions);
    EXPECT_FALSE(enumerator.MoveNext());

    List->SetOwnerData(true);
    List->OnData = [&](TObject*, TListItem* Item) {
        static_cast<TUniListItem*>(Item)->SetCaption(captions[size_t(Item->GetIndex())]);
    };
    List->GetItems()->SetCount(3);
    seen.clear();
    for (TUniListItem* item : List->GetItems()->GetEnumerator())
        seen.push_back(item->GetCaption());
    EXPECT_EQ(seen, captions);
    List->GetItems()->SetCount(0);
    EXPECT_FALSE(List->GetItems()->GetEnumerator().MoveNext());
}

// One item at a time is the target of a drag, shown highlighted and found
// by its state; it follows its item when others come and go.
TEST_F(UniListViewTest, TheDropTargetIsOneItemShownHighlighted)
{
    TUniListItem* first = AddItem(u"first");
    TUniListItem* second = AddItem(Cyrillic);
    auto* view = qobject_cast<QTreeView*>(WidgetOf(List->Handle()));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    auto background = [&](int row) { return model->data(model->index(row, 0), Qt::BackgroundRole); };
    EXPECT_EQ(List->GetDropTarget(), nullptr);

    List->SetDropTarget(second);
    EXPECT_EQ(List->GetDropTarget(), second);
    EXPECT_TRUE(second->GetDropTarget());
    EXPECT_EQ(background(1).value<QBrush>(), QApplication::palette().brush(QPalette::Highlight));
    EXPECT_FALSE(background(0).isValid());
    EXPECT_EQ(List->GetNextItem(nullptr, TCustomListView::sdAll, TCustomListView::isDropHilited), second);

    // An item put before it: the target stays the same item.
    List->GetItems()->Insert(0)->SetCaption(u"new");
    EXPECT_EQ(List->GetDropTarget(), second);
    first->SetDropTarget(true);
    EXPECT_EQ(List->GetDropTarget(), first);
    EXPECT_FALSE(second->GetDropTarget());
    first->Delete();
    EXPECT_EQ(List->GetDropTarget(), nullptr);
    EXPECT_EQ(List->GetNextItem(nullptr, TCustomListView::sdAll, TCustomListView::isDropHilited), nullptr);
}

// What the user types to find an item is told whole, wide, while the
// search goes on; the search finds the item by its wide caption.
TEST_F(UniListViewTest, TheSearchStringIsWhatTheUserTyped)
{
    AddItem(u"plain");
    TUniListItem* journal = AddItem(Cyrillic);
    EXPECT_EQ(List->GetSearchString(), u"");
    auto* view = qobject_cast<QTreeView*>(WidgetOf(List->Handle()));
    ASSERT_NE(view, nullptr);
    // A generous pause between keys: a busy machine does not end the search.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(60000);
    view->keyboardSearch(Q(Cyrillic.substr(0, 1)));
    view->keyboardSearch(Q(Cyrillic.substr(1, 1)));
    EXPECT_EQ(List->GetSearchString(), Cyrillic.substr(0, 2));
    EXPECT_EQ(List->TCustomListView::GetSearchString(), "??");
    EXPECT_EQ(List->GetItemFocused(), journal);
    // An empty search ends it.
    view->keyboardSearch(QString());
    EXPECT_EQ(List->GetSearchString(), u"");
    QApplication::setKeyboardInputInterval(interval);
}

TEST_F(UniListViewTest, AnEditedCaptionGoesThroughTheWideOrTheEightBitHandler)
{
    TUniListItem* item = AddItem(u"old");
    struct Row {
        const char* Name;
        bool Wide;
        bool Ansi;
        WideString Typed;
        WideString Result;
    } rows[] = {
        {"no handler", false, false, Cyrillic, Cyrillic},
        {"wide handler", true, true, Cyrillic, Cyrillic + u"!"},
        {"8-bit handler only", false, true, u"\u20AC\u4E2D", u"\u20AC?!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        List->OnEdited = nullptr;
        List->TCustomListView::OnEdited = nullptr;
        if (row.Wide)
            List->OnEdited = [](TObject*, TUniListItem*, WideString& S) { S += u"!"; };
        if (row.Ansi)
            List->TCustomListView::OnEdited = [](TObject*, TListItem*, AnsiString& S) { S += "!"; };
        QAbstractItemModel* model = qobject_cast<QTreeView*>(WidgetOf(List->Handle()))->model();
        model->setData(model->index(0, 0), Q(row.Typed), Qt::EditRole);
        EXPECT_EQ(item->GetCaption(), row.Result);
    }
}

TEST_F(UniListViewTest, ItemsAndColumnsCopyTheirWideTexts)
{
    TUniListItem* item = AddItem(Cyrillic);
    item->GetSubItems()->Add(u"\u4E2D");
    item->SetImageIndex(3);
    item->SetChecked(true);
    TUniListItem* copy = List->GetItems()->AddItem(item);
    EXPECT_EQ(copy->GetCaption(), Cyrillic);
    EXPECT_EQ(copy->GetSubItems()->Get(0), u"\u4E2D");
    EXPECT_EQ(copy->TListItem::GetSubItems()->Get(0), "?");
    EXPECT_EQ(copy->GetImageIndex(), 3);
    EXPECT_TRUE(copy->GetChecked());

    TUniListColumn* wide = List->GetColumns()->Add();
    wide->SetCaption(Cyrillic);
    TUniListColumn* column = List->GetColumns()->Add();
    column->Assign(wide);
    EXPECT_EQ(column->GetCaption(), Cyrillic);
    TListColumns plainColumns(List);
    TListColumn* plain = plainColumns.Add();
    plain->SetCaption("\x80 5");
    column->Assign(plain);
    EXPECT_EQ(column->GetCaption(), u"\u20AC 5");

    // The selected items go to another Unicode list with their wide captions.
    auto* other = Make<TUniListView>(8, 200, 100, 60);
    item->SetSelected(true);
    List->CopySelection(other);
    ASSERT_EQ(other->GetItems()->Count(), 1);
    EXPECT_EQ(other->GetItems()->Item(0)->GetCaption(), Cyrillic);
}

// The tip of an item where the pointer rests: its caption when the column
// cuts it, as the handlers change it, wide through the wide handler and in
// the code page through the class library's.
TEST_F(UniListViewTest, InfoTipsShowCutCaptionsAndWhatTheHandlersSay)
{
    List->GetColumns()->Add()->SetWidth(60);
    List->GetColumns()->Add()->SetWidth(60);
    TUniListItem* fits = AddItem(u"ab");
    const WideString long_ = Cyrillic + u" " + Cyrillic + u" " + Cyrillic;
    TUniListItem* cut = AddItem(long_);
    cut->GetSubItems()->Add(u"sub");
    auto* view = qobject_cast<QTreeView*>(WidgetOf(List->Handle()));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    auto tip = [&](int row, int column) { return model->data(model->index(row, column), Qt::ToolTipRole); };

    EXPECT_FALSE(tip(0, 0).isValid()) << "a caption that fits needs no tip";
    EXPECT_EQ(tip(1, 0).toString(), Q(long_));
    EXPECT_FALSE(tip(1, 1).isValid()) << "only the caption's cell, unless whole rows select";
    List->SetRowSelect(true);
    EXPECT_EQ(tip(1, 1).toString(), Q(long_));

    // The class library's handler sees the 8-bit form.
    std::vector<TListItem*> asked;
    List->TCustomListView::OnInfoTip = [&](TObject*, TListItem* item, AnsiString& text) {
        asked.push_back(item);
        text += item == fits ? "fits" : " \x80";
    };
    EXPECT_EQ(tip(0, 0).toString(), "fits");
    EXPECT_EQ(tip(1, 0).toString(), "?????? ?????? ?????? \u20AC");
    EXPECT_EQ(asked, (std::vector<TListItem*>{fits, cut}));

    // The wide handler takes its place and keeps every character.
    asked.clear();
    List->OnInfoTipWide = [&](TObject* sender, TUniListItem* item, WideString& text) {
        EXPECT_EQ(sender, List);
        text = item->GetCaption() + u" \u2116" + (item == cut ? WideString(2000, u'x') : WideString());
    };
    const QString shown = tip(1, 0).toString();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(shown.left(int(long_.size()) + 2), Q(long_ + u" \u2116"));
    EXPECT_EQ(shown.size(), 1023) << "cut to what the system's tip holds";

    // Resting the pointer on the item shows the tip.
    List->OnInfoTipWide = [](TObject*, TUniListItem*, WideString& text) { text = u"\u4E2D tip"; };
    const QRect rect = view->visualRect(model->index(1, 0));
    QHelpEvent rest(QEvent::ToolTip, rect.center(), view->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(view->viewport(), &rest);
    EXPECT_EQ(QToolTip::text(), "\u4E2D tip");
    QToolTip::hideText();
}

} // namespace
