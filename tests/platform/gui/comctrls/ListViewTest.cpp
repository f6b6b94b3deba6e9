/*
 * Tests the report-style list view read from layout text: a fixture builds a form with four
 * columns, records every OnSelectItem call, and shows the form before each test. Rows are added
 * through the control's items and then checked both on the control and on the Qt tree view that
 * shows it, through that view's model, header and selection model. Clicks and keys go through the
 * application's event routing, so selection, editing and header resizing take the path user input
 * takes. Further tests cover sorting, searching, owner data, owner drawing and a subclass that
 * supplies the shown texts.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/stdctrls/ListBox.h"
#include "platform/rtl/Exceptions.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

#include <string>
#include <vector>

namespace {

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

// Four columns of 120, 80, 120 and 60 pixels, 380 in all, read-only with row select in report
// style; the checks below rely on these numbers and on the fourth column being right-aligned.
const char* const FavouritesLayout = R"(object FormFavourites: TForm
  Width = 520
  Height = 300
  object ListViewFavourites: TListView
    Left = 8
    Top = 8
    Width = 480
    Height = 200
    Columns = <
      item
        Caption = 'Name'
        Width = 120
      end
      item
        Caption = 'Printer'
        Width = 80
      end
      item
        Caption = 'Address'
        Width = 120
      end
      item
        Alignment = taRightJustify
        Caption = 'Timeout'
        Width = 60
      end>
    ReadOnly = True
    RowSelect = True
    TabOrder = 0
    ViewStyle = vsReport
  end
end
)";

// One OnSelectItem call: the item and whether it became selected; defaulted equality lets whole
// recorded sequences be compared at once.
struct TSelectEvent {
    TListItem* Item;
    bool Selected;
    bool operator==(const TSelectEvent&) const = default;
};

class ListViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Owned by Application but deleted in TearDown, so each test starts from a fresh list with
        // no rows.
        Form = new TTextLayoutForm(Application, FavouritesLayout);
        Form->AfterConstruction();
        List = Find<TListView>(Form, "ListViewFavourites");
        // Every selection change, from code or from clicks, is appended here; tests clear it
        // between steps to look at one step at a time.
        List->OnSelectItem = [this](TObject*, TListItem* Item, bool Selected) {
            Selections.push_back({Item, Selected});
        };
        guitest::ShowAligned(Form);
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    // The caption fills column 0 and the three sub-items fill columns 1 to 3 in order.
    TListItem* AddRow(const AnsiString& Name, const AnsiString& Printer, const AnsiString& Address,
                      const AnsiString& Timeout)
    {
        TListItem* item = List->GetItems()->Add();
        item->SetCaption(Name);
        item->GetSubItems()->Add(Printer);
        item->GetSubItems()->Add(Address);
        item->GetSubItems()->Add(Timeout);
        return item;
    }
    // Looked up on each call, so a call after the window is remade sees the new tree view.
    QTreeView* View() const { return dynamic_cast<QTreeView*>(WidgetOf(List->Handle())); }
    QString Shown(int Row, int Column) const { return View()->model()->index(Row, Column).data().toString(); }
    // Aims at the middle of the row's cell in column 1 and clicks on the viewport, the widget that
    // receives the mouse input for rows.
    void ClickRow(int Row, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTreeView* view = View();
        guitest::ClickAt(view->viewport(), view->visualRect(view->model()->index(Row, 1)).center(),
                         Modifiers);
    }
    TForm* Form = nullptr;
    TListView* List = nullptr;
    std::vector<TSelectEvent> Selections;
};

TEST_F(ListViewTest, RowsShowCaptionAndSubItemsUnderTheLayoutsColumns)
{
    AddRow("Line 1", "Zelt 64e", "192.168.1.20", "5000");
    AddRow("Line 2", "Zelt 28e", "COM1", "");
    QTreeView* view = View();
    ASSERT_NE(view, nullptr);
    // All four layout columns reach the model, with the header shown.
    EXPECT_EQ(view->model()->columnCount(), 4);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Printer");
    EXPECT_EQ(view->header()->sectionSize(0), 120);
    EXPECT_FALSE(view->isHeaderHidden());
    EXPECT_EQ(Shown(0, 0), "Line 1");
    EXPECT_EQ(Shown(0, 2), "192.168.1.20");
    EXPECT_EQ(Shown(1, 3), "");
    // Only the horizontal alignment bits are compared, so any vertical flag in the role does not
    // matter.
    EXPECT_EQ(view->model()->index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignRight));
    // Changes reach the window.
    List->GetItems()->Item(1)->GetSubItems()->Put(1, "COM2");
    // Sub-item 1 shows in column 2, because the caption takes column 0.
    EXPECT_EQ(Shown(1, 2), "COM2");
    List->GetItems()->Item(0)->SetCaption("Packing");
    EXPECT_EQ(Shown(0, 0), "Packing");
    List->Column(1)->SetCaption("Model");
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Model");
    // The texts are the control's: a new window shows them all again.
    List->GetItems()->Item(1)->SetSelected(true);
    // Changing the border style remakes the window; the selection made just before must be carried
    // into it too.
    List->SetBorderStyle(bsNone);
    EXPECT_EQ(Shown(1, 2), "COM2");
    EXPECT_EQ(List->GetSelected(), List->GetItems()->Item(1));
    EXPECT_TRUE(View()->selectionModel()->isRowSelected(1, QModelIndex()));
}

TEST_F(ListViewTest, SelectionFromCodeOrUserTellsOnSelectItemDeselectingFirst)
{
    TListItem* a = AddRow("A", "", "", "");
    TListItem* b = AddRow("B", "", "", "");
    std::vector<TItemChange> changes;
    List->OnChange = [&](TObject*, TListItem*, TItemChange Change) { changes.push_back(Change); };
    a->SetSelected(true);
    // Selecting from code raises OnSelectItem once and OnChange once with ctState.
    EXPECT_EQ(Selections, (std::vector<TSelectEvent>{{a, true}}));
    EXPECT_EQ(changes, std::vector<TItemChange>{ctState});
    EXPECT_TRUE(View()->selectionModel()->isRowSelected(0, QModelIndex()));
    Selections.clear();
    ClickRow(1);
    // A click on another row reports the old row's deselection before the new row's selection.
    EXPECT_EQ(Selections, (std::vector<TSelectEvent>{{a, false}, {b, true}}));
    EXPECT_EQ(List->GetSelected(), b);
    EXPECT_EQ(List->GetItemIndex(), 1);
    EXPECT_EQ(List->GetItemFocused(), b);
    EXPECT_FALSE(a->GetSelected());
    Selections.clear();
    // Selecting what is selected tells nothing.
    b->SetSelected(true);
    EXPECT_TRUE(Selections.empty());
    List->SetSelected(nullptr);
    // Passing nullptr clears the selection, reported as b's deselection.
    EXPECT_EQ(Selections, (std::vector<TSelectEvent>{{b, false}}));
    EXPECT_EQ(List->GetSelected(), nullptr);
    EXPECT_EQ(List->GetItemIndex(), -1);
    // Only indices 0 and 1 exist, so 2 throws EListError.
    EXPECT_THROW(List->SetItemIndex(2), EListError);
    List->OnChange = nullptr;
}

TEST_F(ListViewTest, MultiSelectKeepsSeveralRows)
{
    List->SetMultiSelect(true);
    for (const char* name : {"A", "B", "C", "D"})
        AddRow(name, "", "", "");
    ClickRow(0);
    // Control-click adds row 2 to row 0 instead of replacing it.
    ClickRow(2, Qt::ControlModifier);
    EXPECT_EQ(List->SelCount(), 2);
    // Searching on from the first selected item for the next selected one skips unselected row 1
    // and finds row 2.
    EXPECT_EQ(List->GetNextItem(List->GetSelected(), sdAll, TCustomListView::isSelected),
              List->GetItems()->Item(2));
    List->SelectAll();
    EXPECT_EQ(List->SelCount(), 4);
    std::vector<AnsiString> deleted;
    List->OnDeletion = [&](TObject*, TListItem* Item) { deleted.push_back(Item->GetCaption()); };
    List->GetItems()->Item(1)->SetSelected(false);
    List->DeleteSelected();
    // With B deselected, deletion runs from the last selected item upward: D, C, then A, each
    // reported through OnDeletion.
    EXPECT_EQ(deleted, (std::vector<AnsiString>{"D", "C", "A"}));
    ASSERT_EQ(List->GetItems()->Count(), 1);
    EXPECT_EQ(Shown(0, 0), "B");
    // Back to one selected item: the first stays.
    List->GetItems()->Add()->SetCaption("E");
    List->SelectAll();
    // Of B and E both selected, turning multi-select off keeps only the first, B.
    List->SetMultiSelect(false);
    EXPECT_EQ(List->SelCount(), 1);
    EXPECT_EQ(List->GetSelected()->GetCaption(), "B");
    List->OnDeletion = nullptr;
}

TEST_F(ListViewTest, DeletingAnItemKeepsTheOthersSelectionAndFocus)
{
    TListItem* a = AddRow("A", "", "", "");
    AddRow("B", "", "", "");
    TListItem* c = AddRow("C", "", "", "");
    c->SetSelected(true);
    c->SetFocused(true);
    // Deleting row 0 moves C from index 2 to 1; selection and focus follow the item, not the
    // index.
    a->Delete();
    EXPECT_EQ(List->GetSelected(), c);
    EXPECT_EQ(List->GetItemFocused(), c);
    EXPECT_TRUE(View()->selectionModel()->isRowSelected(1, QModelIndex()));
    // Inserted above, the selection moves along.
    List->GetItems()->Insert(0)->SetCaption("Z");
    // Z inserted at 0 pushes C from 1 to 2.
    EXPECT_EQ(List->GetItemIndex(), 2);
    EXPECT_TRUE(View()->selectionModel()->isRowSelected(2, QModelIndex()));
    // Freed directly, an item leaves its list.
    delete c;
    EXPECT_EQ(List->GetItems()->Count(), 2);
    // C was the selected item, so freeing it leaves no selection.
    EXPECT_EQ(List->GetSelected(), nullptr);
    EXPECT_EQ(View()->model()->rowCount(), 2);
}

TEST_F(ListViewTest, CheckBoxesAreTheItemsCheckedState)
{
    List->SetCheckboxes(true);
    TListItem* a = AddRow("A", "", "", "");
    std::vector<TItemChange> changes;
    List->OnChange = [&](TObject*, TListItem*, TItemChange Change) { changes.push_back(Change); };
    a->SetChecked(true);
    EXPECT_EQ(View()->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(changes, std::vector<TItemChange>{ctState});
    // The user's check through the window: even of a read-only list.
    EXPECT_TRUE(
        View()->model()->setData(View()->model()->index(0, 0), int(Qt::Unchecked), Qt::CheckStateRole));
    // The model's setData writes back to the item and raises a second OnChange.
    EXPECT_FALSE(a->GetChecked());
    EXPECT_EQ(changes.size(), 2U);
    List->OnChange = nullptr;
}

TEST_F(ListViewTest, SortTypeKeepsItemsInOrderByCaptionOrOnCompare)
{
    List->SetSortType(stText);
    for (const char* name : {"pear", "Apple", "mango"})
        AddRow(name, "", "", "");
    // Added as pear, Apple, mango, the rows show as Apple, mango, pear.
    EXPECT_EQ(Shown(0, 0), "Apple");
    EXPECT_EQ(Shown(2, 0), "pear");
    TListItem* mango = List->GetItems()->Item(1);
    mango->SetSelected(true);
    // Renaming moves the selected item to its sorted place, index 2, and the selection goes with
    // it in the window.
    mango->SetCaption("zucchini");
    EXPECT_EQ(Shown(2, 0), "zucchini");
    EXPECT_EQ(List->GetItemIndex(), 2);
    EXPECT_TRUE(View()->selectionModel()->isRowSelected(2, QModelIndex()));
    // A comparison of its own: by the timeout column, as numbers.
    List->SetSortType(stNone);
    List->GetItems()->Item(0)->GetSubItems()->Add("");
    const char* timeouts[] = {"500", "20", "1000"};
    for (int i = 0; i < 3; ++i) {
        TStrings* sub = List->GetItems()->Item(i)->GetSubItems();
        // Pads each item to at least three sub-items so that index 2, the Timeout column, exists.
        while (sub->Count() < 3)
            sub->Add("");
        sub->Put(2, timeouts[i]);
    }
    List->OnCompare = [](TObject*, TListItem* A, TListItem* B, int, int& Compare) {
        // Compares as numbers: 20, 500, 1000, where text order would put 1000 before 500.
        Compare = std::stoi(A->GetSubItems()->Get(2)) - std::stoi(B->GetSubItems()->Get(2));
    };
    List->AlphaSort();
    EXPECT_EQ(Shown(0, 3), "20");
    EXPECT_EQ(Shown(2, 3), "1000");
    // A comparison that fails leaves the items as they were.
    List->OnCompare = [](TObject*, TListItem*, TListItem*, int, int&) { throw EConvertError("no number"); };
    // The exception leaves AlphaSort, and the earlier order with 20 first remains.
    EXPECT_THROW(List->AlphaSort(), EConvertError);
    EXPECT_EQ(List->GetItems()->Count(), 3);
    EXPECT_EQ(Shown(0, 3), "20");
    List->OnCompare = nullptr;
    // The callback returns B's index minus A's, reversing 20, 500, 1000 into 1000, 500, 20.
    EXPECT_TRUE(List->CustomSort(
        [](TListItem* A, TListItem* B, LPARAM) { return B->GetIndex() - A->GetIndex(); }, 0));
    EXPECT_EQ(Shown(0, 3), "1000");
}

// A list view whose window text comes from elsewhere, as the Unicode layer's.
class TShoutingListView : public TListView {
public:
    using TListView::TListView;
    // Every cell's text passes through here, uppercased, so the window shows FAST although the
    // item stores fast.
    WideString DisplayText(TListItem* Item, int SubItem) override
    {
        return QStringToWide(WideToQString(TListView::DisplayText(Item, SubItem)).toUpper());
    }
    // Header captions get a leading # in the window only.
    WideString ColumnText(int Index) override { return u"#" + TListView::ColumnText(Index); }
};

TEST_F(GuiTest, TheWindowAsksTheControlForEveryText)
{
    auto* form = new TForm(Application);
    auto* list = new TShoutingListView(form);
    list->SetParent(form);
    list->SetViewStyle(vsReport);
    list->GetColumns()->Add()->SetCaption("Name");
    list->GetColumns()->Add()->SetCaption("Value");
    TListItem* item = list->GetItems()->Add();
    item->SetCaption("speed");
    item->GetSubItems()->Add("fast");
    form->Show();
    auto* view = dynamic_cast<QTreeView*>(WidgetOf(list->Handle()));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), "FAST");
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "#Name");
    // Another style shows only the captions.
    list->SetViewStyle(vsList);
    // In vsList only the caption column remains and the header is hidden.
    EXPECT_EQ(view->model()->columnCount(), 1);
    EXPECT_TRUE(view->isHeaderHidden());
    delete form;
}

TEST_F(ListViewTest, EditingACaptionAsksOnEditingAndOnEdited)
{
    TListItem* a = AddRow("Line 1", "", "", "");
    // Read-only: no editing.
    EXPECT_FALSE(a->EditCaption());
    List->SetReadOnly(false);
    bool allow = false;
    List->OnEditing = [&](TObject*, TListItem*, bool& Allow) { Allow = allow; };
    // OnEditing refusing blocks the editor even though the list now allows editing.
    EXPECT_FALSE(a->EditCaption());
    allow = true;
    // OnEdited may change the text before it becomes the caption.
    List->OnEdited = [](TObject*, TListItem*, AnsiString& S) { S += " (edited)"; };
    ASSERT_TRUE(a->EditCaption());
    EXPECT_TRUE(List->IsEditing());
    auto* editor = View()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Line 9");
    guitest::PressKey(editor, Qt::Key_Return);
    // The editor hands its text over once the key is done with.
    EXPECT_TRUE(guitest::PumpUntil([&] { return !List->IsEditing(); }));
    EXPECT_EQ(a->GetCaption(), "Line 9 (edited)");
    // Given up: the caption stays.
    ASSERT_TRUE(a->EditCaption());
    View()->findChild<QLineEdit*>()->setText("gone");
    // CancelEdit drops whatever the editor holds.
    a->CancelEdit();
    EXPECT_EQ(a->GetCaption(), "Line 9 (edited)");
    List->OnEditing = nullptr;
    List->OnEdited = nullptr;
}

TEST_F(ListViewTest, ColumnsTellOfClicksAndFollowTheUsersWidths)
{
    TListColumn* clicked = nullptr;
    List->OnColumnClick = [&](TObject*, TListColumn* Column) { clicked = Column; };
    QHeaderView* header = View()->header();
    // Clicks 10 pixels inside section 2, in the header viewport's coordinates.
    guitest::ClickAt(header->viewport(),
                     QPoint(header->sectionViewportPosition(2) + 10, header->height() / 2));
    EXPECT_EQ(clicked, List->Column(2));
    // A width set on the header, as a user's drag sets it, is read back by the column.
    header->resizeSection(1, 99);
    EXPECT_EQ(List->Column(1)->GetWidth(), 99);
    // A width that fits the column's texts.
    AddRow("A rather long name for a line", "", "", "");
    // ColumnTextWidth asks for a width fitted to the column's texts; it must exceed the width of
    // part of the long caption and match the header section.
    List->Column(0)->SetWidth(TListColumn::ColumnTextWidth);
    EXPECT_GT(List->Column(0)->GetWidth(), List->StringWidth("A rather long name"));
    EXPECT_EQ(header->sectionSize(0), List->Column(0)->GetWidth());
    List->OnColumnClick = nullptr;
}

TEST_F(ListViewTest, ItemPlacesAndTheItemAtAPointAgree)
{
    for (const char* name : {"A", "B", "C"})
        AddRow(name, "", "", "");
    TListItem* b = List->GetItems()->Item(1);
    const TRect r = b->DisplayRect(TListItem::drBounds);
    ASSERT_GT(r.Height(), 0);
    // The row spans all columns, 380 pixels, so bounds wider than 300 show it covers more than the
    // caption column.
    EXPECT_GT(r.Width(), 300);
    // Rows start below the column header.
    EXPECT_GE(List->GetItems()->Item(0)->DisplayRect(TListItem::drBounds).Top, View()->header()->height());
    EXPECT_EQ(List->GetItemAt(r.Left + 150, (r.Top + r.Bottom) / 2), b);
    // A point a hundred rows below the second row lies past the three rows, so no item is there.
    EXPECT_EQ(List->GetItemAt(5, r.Top + 100 * r.Height()), nullptr);
    EXPECT_EQ(List->GetTopItem(), List->GetItems()->Item(0));
    EXPECT_GE(List->VisibleRowCount(), 3);
}

TEST_F(ListViewTest, FindCaptionSearchesFromAStartWithOrWithoutWrapping)
{
    for (const char* name : {"Alpha", "beta", "Alphabet", "Gamma"})
        AddRow(name, "", "", "");
    struct Case {
        int Start;
        const char* Text;
        bool Partial, Inclusive, Wrap;
        int Expected;
    };
    // From 0, inclusive finds Alpha itself and exclusive finds no exact match after it, while
    // partial finds Alphabet at 2; from 3, BETA is found at 1 only by wrapping; from -1, partial
    // gam finds Gamma at 3.
    const Case cases[] = {
        {0, "alpha", false, true, false, 0},  {0, "alpha", false, false, false, -1},
        {0, "alpha", true, false, false, 2},  {3, "BETA", false, false, true, 1},
        {3, "BETA", false, false, false, -1}, {-1, "gam", true, false, false, 3},
    };
    for (const Case& c : cases) {
        TListItem* found = List->FindCaption(c.Start, c.Text, c.Partial, c.Inclusive, c.Wrap);
        EXPECT_EQ(found ? found->GetIndex() : -1, c.Expected) << c.Start << " " << c.Text;
    }
    int marker = 0;
    List->GetItems()->Item(3)->SetData(&marker);
    // FindData matches the stored pointer, so item 3 is found.
    EXPECT_EQ(List->FindData(0, &marker, true, false), List->GetItems()->Item(3));
}

TEST_F(ListViewTest, CopySelectionGivesCaptionsAndDataToAnotherList)
{
    auto* target = new TListBox(Form);
    target->SetParent(Form);
    int data = 0;
    AddRow("A", "", "", "")->SetData(&data);
    AddRow("B", "", "", "");
    List->GetItems()->Item(0)->SetSelected(true);
    List->CopySelection(target);
    ASSERT_EQ(target->GetItems()->Count(), 1);
    EXPECT_EQ(target->GetItems()->Get(0), "A");
    // The item's data pointer goes over as the list box entry's object.
    EXPECT_EQ(static_cast<void*>(target->GetItems()->GetObject(0)), &data);
}

TEST_F(ListViewTest, AnOwnerDataListAsksOnDataForEachItem)
{
    List->SetOwnerData(true);
    std::vector<int> asked;
    List->OnData = [&](TObject*, TListItem* Item) {
        asked.push_back(Item->GetIndex());
        Item->SetCaption("Row " + std::to_string(Item->GetIndex()));
        Item->GetSubItems()->Add("printer " + std::to_string(Item->GetIndex()));
    };
    // Setting the count alone makes 1000 rows, each filled by OnData when it is read.
    List->GetItems()->SetCount(1000);
    EXPECT_EQ(View()->model()->rowCount(), 1000);
    EXPECT_EQ(Shown(500, 1), "printer 500");
    EXPECT_EQ(List->GetItems()->Item(42)->GetCaption(), "Row 42");
    // The item holds only the one sub-item OnData added.
    EXPECT_EQ(List->GetItems()->Item(42)->GetSubItems()->Count(), 1);
    // Rows come only from the count, so adding throws.
    EXPECT_THROW(List->GetItems()->Add(), EListError);
    List->GetItems()->Item(7)->SetSelected(true);
    ASSERT_FALSE(Selections.empty());
    EXPECT_TRUE(Selections.back().Selected);
    EXPECT_EQ(List->GetItemIndex(), 7);
    EXPECT_TRUE(View()->selectionModel()->isRowSelected(7, QModelIndex()));
    // Searching is the program's.
    List->OnDataFind = [](TObject*, TItemFind Find, const AnsiString& Text, const TPoint&, void*, int Start,
                          TSearchDirection, bool, int& Index) {
        // Index is set only for a partial search for Row 9; for any other text it stays as given,
        // and FindCaption returns nullptr.
        if (Find == TCustomListView::ifPartialString && Text == "Row 9")
            Index = std::max(Start, 9);
    };
    TListItem* found = List->FindCaption(0, "Row 9", true, true, false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetIndex(), 9);
    EXPECT_EQ(List->FindCaption(0, "Row 1", true, true, false), nullptr);
    List->GetItems()->SetCount(5);
    // Shrinking the count to 5 drops selected row 7, so no index remains.
    EXPECT_EQ(List->GetItemIndex(), -1);
    List->OnData = nullptr;
    List->OnDataFind = nullptr;
}

TEST_F(ListViewTest, OwnerDrawnRowsAreDrawnByOnDrawItem)
{
    AddRow("A", "x", "", "");
    AddRow("B", "y", "", "");
    List->SetOwnerDraw(true);
    std::vector<std::pair<TListItem*, TRect>> drawn;
    List->OnDrawItem = [&](TCustomListView* Sender, TListItem* Item, TRect Rect, TOwnerDrawState) {
        drawn.push_back({Item, Rect});
        Sender->GetCanvas()->Brush->SetColor(clRed);
        Sender->GetCanvas()->FillRect(Rect);
    };
    // Grabbing the viewport paints it, which calls OnDrawItem once for each of the two rows.
    const QImage shot = View()->viewport()->grab().toImage();
    ASSERT_EQ(drawn.size(), 2U);
    EXPECT_EQ(drawn[1].first, List->GetItems()->Item(1));
    // The row, across all its columns.
    EXPECT_GE(drawn[1].second.Width(), 120 + 80 + 120 + 60 - 1);
    const TRect row = drawn[1].second;
    // Five pixels in from the row's right end lies in the last column, which must be red as well.
    EXPECT_EQ(shot.pixelColor(row.Right - 5, (row.Top + row.Bottom) / 2), QColor(Qt::red));
    List->OnDrawItem = nullptr;
}

} // namespace
