/*
 * Tests list boxes, a check list box and combo boxes built from a text layout. Items, index and
 * style are read from the layout before any window exists, then compared with the Qt widget behind
 * each control's handle once the form is shown. The fixture builds the form in SetUp, finds the
 * four layout controls by name and deletes the form in TearDown. The tests mostly set the same
 * state two ways: a change made from code stays quiet, while a key or mouse press runs the
 * control's events. Items, objects, index and checks must also survive RecreateWnd.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/stdctrls/CheckLst.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/ListBox.h"
#include "platform/rtl/Exceptions.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

// ListBox1 starts at index 1 of three items. ListBoxSorted mixes case, so its order shows whether
// sorting ignores case. ComboBoxList is a drop-down list at index 2, "USB". ComboBoxEdit sets only
// Text, which equals its second item, yet the tests expect its index to stay -1.
const char* const ListLayout = R"(object Form1: TForm
  Width = 400
  Height = 400
  object ListBox1: TListBox
    Left = 8
    Top = 8
    Width = 150
    Height = 120
    ItemIndex = 1
    Items.Strings = (
      'Apple'
      'Banana'
      'Cherry')
  end
  object ListBoxSorted: TListBox
    Left = 170
    Top = 8
    Width = 150
    Height = 120
    Sorted = True
    Items.Strings = (
      'pear'
      'Apple'
      'mango')
  end
  object ComboBoxList: TComboBox
    Left = 8
    Top = 140
    Width = 150
    Height = 21
    Style = csDropDownList
    ItemIndex = 2
    Items.Strings = (
      'Serial'
      'Network'
      'USB')
  end
  object ComboBoxEdit: TComboBox
    Left = 170
    Top = 140
    Width = 150
    Height = 21
    Text = 'Zelt 64e'
    Items.Strings = (
      'Zelt 28e'
      'Zelt 64e')
  end
end
)";

class ListControlTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The form is created with new, so AfterConstruction is run by hand before any control is
        // looked up by name.
        Form = new TTextLayoutForm(Application, ListLayout);
        Form->AfterConstruction();
        List = Find<TListBox>(Form, "ListBox1");
        Sorted = Find<TListBox>(Form, "ListBoxSorted");
        DropList = Find<TComboBox>(Form, "ComboBoxList");
        Edit = Find<TComboBox>(Form, "ComboBoxEdit");
    }
    void TearDown() override
    {
        // Controls that tests create with Form as owner have no delete of their own; they go with
        // the form here.
        delete Form;
        GuiTest::TearDown();
    }
    void Show()
    {
        Form->Show();
        // Settle follows Show so that the handles and Qt widgets checked right after it are
        // already in place.
        guitest::Settle();
    }
    static QListWidget* ViewOf(TWinControl* control)
    {
        // qobject_cast yields null when the widget behind the handle is not a QListWidget, so
        // callers must pass a list control.
        return qobject_cast<QListWidget*>(WidgetOf(control->Handle()));
    }
    static QComboBox* ComboOf(TWinControl* control)
    {
        return qobject_cast<QComboBox*>(WidgetOf(control->Handle()));
    }
    void ClickItem(TWinControl* control, int row)
    {
        QListWidget* view = ViewOf(control);
        // Clicks the centre of the row's visual rectangle in viewport coordinates; the row must
        // exist and be visible for the rectangle to hit it.
        guitest::ClickAt(view->viewport(), view->visualItemRect(view->item(row)).center());
    }
    TForm* Form = nullptr;
    TListBox* List = nullptr;
    TListBox* Sorted = nullptr;
    TComboBox* DropList = nullptr;
    TComboBox* Edit = nullptr;
};

// ------------------------------------------------------------ list boxes

TEST_F(ListControlTest, LayoutItemsAndIndexReachTheWindow)
{
    // No window yet, but the layout's items and index are already held by the control.
    EXPECT_FALSE(List->HandleAllocated());
    EXPECT_EQ(List->GetItems()->Count(), 3);
    EXPECT_EQ(List->GetItemIndex(), 1);
    Show();
    ASSERT_TRUE(List->HandleAllocated());
    QListWidget* view = ViewOf(List);
    ASSERT_EQ(view->count(), 3);
    EXPECT_EQ(view->item(2)->text(), "Cherry");
    EXPECT_EQ(List->GetItemIndex(), 1);
    EXPECT_TRUE(List->Selected(1));
    // The window message path reports the same count as Items.
    EXPECT_EQ(List->Perform(LB_GETCOUNT, 0, 0), 3);
}

TEST_F(ListControlTest, ASortedListPutsItemsInOrderWithoutCase)
{
    Show();
    TStrings* items = Sorted->GetItems();
    // Without case the order is Apple, mango, pear. Add returns the sorted position: Banana lands
    // at 1, and zebra at 4 of the five items. IndexOf matches whole texts without case, and
    // LB_FINDSTRING with -1 matches the prefix "ma" at mango.
    EXPECT_EQ(items->Text(), "Apple\r\nmango\r\npear\r\n");
    EXPECT_EQ(items->Add("Banana"), 1);
    EXPECT_EQ(items->Add("zebra"), 4);
    EXPECT_EQ(items->IndexOf("PEAR"), 3);
    EXPECT_EQ(items->IndexOf("pea"), -1);
    EXPECT_EQ(Sorted->Perform(LB_FINDSTRING, WPARAM(-1), LPARAM("ma")), 2);
}

TEST_F(ListControlTest, SelectingFromCodeIsQuietAndAUserClickIsReported)
{
    Show();
    int clicks = 0;
    List->OnClick = [&](TObject*) { ++clicks; };
    // Setting the index from code must not run OnClick; only the click at the next step does.
    List->SetItemIndex(2);
    EXPECT_EQ(List->GetItemIndex(), 2);
    EXPECT_EQ(clicks, 0);
    ClickItem(List, 0);
    EXPECT_EQ(List->GetItemIndex(), 0);
    EXPECT_EQ(clicks, 1);
    int doubles = 0;
    List->OnDblClick = [&](TObject*) { ++doubles; };
    QListWidget* view = ViewOf(List);
    const QPoint at = view->visualItemRect(view->item(1)).center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The double click is sent straight to the viewport rather than built from two clicks.
    QCoreApplication::sendEvent(view->viewport(), &dbl);
    EXPECT_EQ(doubles, 1);
}

TEST_F(ListControlTest, KeysMoveTheSelectionAndTypedLettersFindItems)
{
    Show();
    List->SetFocus();
    int clicks = 0;
    List->OnClick = [&](TObject*) { ++clicks; };
    QListWidget* view = ViewOf(List);
    // Down from index 1 reaches 2 and counts as a click; the typed "a" jumps to Apple, the item
    // starting with it.
    guitest::PressKey(view->viewport(), Qt::Key_Down);
    EXPECT_EQ(List->GetItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    guitest::PressKey(view->viewport(), Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(List->GetItemIndex(), 0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ListControlTest, ItemsObjectsAndSelectionSurviveANewWindow)
{
    Show();
    TObject marker;
    TStrings* items = List->GetItems();
    // The object attached to item 2 must stay with the item through Put, RecreateWnd and Exchange.
    items->PutObject(2, &marker);
    List->SetItemIndex(2);
    // Replacing a text keeps the item's object and the selection.
    items->Put(2, "Cranberry");
    EXPECT_EQ(items->GetObject(2), &marker);
    EXPECT_EQ(List->GetItemIndex(), 2);
    List->SetSorted(false);
    List->SetMultiSelect(false);
    // RecreateWnd destroys and rebuilds the window; the texts, objects and index must come back
    // from the control.
    List->RecreateWnd();
    ASSERT_TRUE(List->HandleAllocated());
    EXPECT_EQ(items->Text(), "Apple\r\nBanana\r\nCranberry\r\n");
    EXPECT_EQ(items->GetObject(2), &marker);
    EXPECT_EQ(List->GetItemIndex(), 2);
    items->Exchange(0, 2);
    EXPECT_EQ(items->Get(0), "Cranberry");
    EXPECT_EQ(items->GetObject(0), &marker);
    // Indexes outside the list raise EStringListError instead of being clamped.
    EXPECT_THROW(items->Get(7), EStringListError);
    EXPECT_THROW(items->Delete(-1), EStringListError);
}

TEST_F(ListControlTest, MultipleSelection)
{
    // MultiSelect is set before Show, so the window is created as a multi-select list.
    List->SetMultiSelect(true);
    Show();
    List->SetSelected(0, true);
    List->SetSelected(2, true);
    EXPECT_EQ(List->SelCount(), 2);
    EXPECT_TRUE(List->Selected(2));
    EXPECT_FALSE(List->Selected(1));
    int selected[3] = {};
    // The buffer holds up to 3 indexes; two are filled, {0, 2}, and the count is returned.
    EXPECT_EQ(List->Perform(LB_GETSELITEMS, 3, LPARAM(selected)), 2);
    EXPECT_EQ(selected[1], 2);
    auto* other = new TListBox(Form);
    other->SetParent(Form);
    // CopySelection adds the texts of the selected items, Apple and Cherry, to the other list.
    List->CopySelection(other);
    EXPECT_EQ(other->GetItems()->Text(), "Apple\r\nCherry\r\n");
    List->DeleteSelected();
    EXPECT_EQ(List->GetItems()->Text(), "Banana\r\n");
    List->SelectAll();
    // After DeleteSelected only Banana is left, so SelectAll selects one item.
    EXPECT_EQ(List->SelCount(), 1);
}

TEST_F(ListControlTest, AnAnsiListShowsWhatItsCodePageCannotHoldAsQuestionMarks)
{
    Show();
    const WideString text = u"Gr\u00fc\u00dfe \u4e2d";
    // The wide string goes through the wide message into a list that stores ANSI items.
    SendMessageW(List->Handle(), LB_ADDSTRING, 0, LPARAM(text.c_str()));
    // The literal is split because a hex escape would otherwise swallow the following "e". The two
    // accented letters come back as single code-page bytes; the character outside the code page
    // becomes "?".
    EXPECT_EQ(List->GetItems()->Get(3), "Gr\xfc\xdf"
                                        "e ?");
}

TEST_F(ListControlTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheProgram)
{
    auto* fonts = new TListBox(Form);
    fonts->SetParent(Form);
    fonts->SetBounds(8, 200, 200, 150);
    // With lbOwnerDrawVariable each item gets its own height from OnMeasureItem.
    fonts->SetStyle(lbOwnerDrawVariable);
    fonts->GetItems()->SetText("Arial\r\nTahoma\r\n");
    std::vector<int> measured, drawn;
    fonts->OnMeasureItem = [&](TWinControl* control, int index, int& height) {
        measured.push_back(index);
        // The height is text height + 5 + index * 10, so item 1 is exactly 10 pixels taller than
        // item 0.
        height = static_cast<TListBox*>(control)->GetCanvas()->TextHeight("Wg") + 5 + index * 10;
    };
    fonts->OnDrawItem = [&](TWinControl* control, int index, TRect rect, TOwnerDrawState) {
        drawn.push_back(index);
        TCanvas* canvas = static_cast<TListBox*>(control)->GetCanvas();
        // Item 0 is filled red and the others blue; the pixel checks below read these colours at
        // the item centres.
        canvas->Brush->SetColor(index == 0 ? clRed : clBlue);
        canvas->FillRect(rect);
    };
    Show();
    QListWidget* view = ViewOf(fonts);
    const QRect first = view->visualItemRect(view->item(0));
    const QRect second = view->visualItemRect(view->item(1));
    EXPECT_EQ(second.height(), first.height() + 10);
    // Grabbing the viewport forces a paint, so the drawn and measured lists are filled by the time
    // they are searched.
    const QImage shot = view->viewport()->grab().toImage();
    EXPECT_NE(std::find(measured.begin(), measured.end(), 1), measured.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 0), drawn.end());
    EXPECT_EQ(QColor(shot.pixel(first.center())), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(second.center())), QColor(Qt::blue));
}

TEST_F(ListControlTest, AnExceptionWhileDrawingIsShownAndDrawingGoesOn)
{
    List->SetStyle(lbOwnerDrawFixed);
    int calls = 0;
    List->OnDrawItem = [&](TWinControl*, int, TRect, TOwnerDrawState) {
        // Only the first call throws, so the check below shows the exception is reported once and
        // the other items are still drawn.
        if (++calls == 1)
            throw EConvertError("bad");
    };
    Show();
    ViewOf(List)->viewport()->grab();
    // Boxes, from the fixture base, collects the messages shown; the exception yields exactly one.
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_GE(calls, 3);
}

TEST_F(ListControlTest, AVirtualListTakesItsTextsFromOnData)
{
    auto* virt = new TListBox(Form);
    virt->SetParent(Form);
    // In lbVirtual style the list holds no strings: SetCount gives the number of items and OnData
    // supplies each text when asked.
    virt->SetStyle(lbVirtual);
    virt->OnData = [](TWinControl*, int index, AnsiString& data) { data = "Item " + std::to_string(index); };
    virt->SetCount(4);
    Show();
    EXPECT_EQ(virt->GetItems()->Count(), 4);
    EXPECT_EQ(virt->GetItems()->Get(3), "Item 3");
    // Add is refused with -1 because a virtual list's items come only from OnData.
    EXPECT_EQ(virt->GetItems()->Add("ignored"), -1);
    EXPECT_EQ(ViewOf(virt)->count(), 4);
}

// ------------------------------------------------------------ combo boxes

TEST_F(ListControlTest, ADropDownListShowsTheItemOfItsIndex)
{
    // The layout's index is already in force before the window exists.
    EXPECT_EQ(DropList->GetItemIndex(), 2);
    Show();
    EXPECT_EQ(DropList->GetItemIndex(), 2);
    EXPECT_EQ(DropList->GetText(), "USB");
    EXPECT_EQ(ComboOf(DropList)->currentText(), "USB");
    // Clearing the index clears the text of a drop-down list.
    DropList->SetItemIndex(-1);
    EXPECT_EQ(DropList->GetText(), "");
    // The text picks the matching item without case, here Network at 1.
    DropList->SetText("network");
    EXPECT_EQ(DropList->GetItemIndex(), 1);
}

TEST_F(ListControlTest, PickingAnItemRunsOnChangeButSettingTheIndexDoesNot)
{
    Show();
    int changes = 0, clicks = 0;
    DropList->OnChange = [&](TObject*) { ++changes; };
    DropList->OnClick = [&](TObject*) { ++clicks; };
    // Setting the index from code runs neither OnChange nor OnClick.
    DropList->SetItemIndex(0);
    EXPECT_EQ(changes, 0);
    DropList->SetFocus();
    // One Down press moves from 0 to 1 and runs OnChange and OnClick once each.
    guitest::PressKey(ComboOf(DropList), Qt::Key_Down);
    EXPECT_EQ(DropList->GetItemIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);
    // With OnSelect the pick goes there instead.
    int selects = 0;
    DropList->OnSelect = [&](TObject*) { ++selects; };
    // Typing "s" jumps to Serial at 0; with OnSelect assigned, OnChange stays at one.
    guitest::PressKey(ComboOf(DropList), Qt::Key_S, Qt::NoModifier, "s");
    EXPECT_EQ(DropList->GetItemIndex(), 0);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(ListControlTest, TypingIntoADropDownComboRunsOnChangeAndAKeyPressHandlerCanRefuseKeys)
{
    Show();
    EXPECT_EQ(Edit->GetText(), "Zelt 64e");
    EXPECT_EQ(Edit->GetItemIndex(), -1);
    int changes = 0;
    Edit->OnChange = [&](TObject*) { ++changes; };
    // Clearing the text from code runs no OnChange; each typed letter below runs it once.
    Edit->SetText("");
    EXPECT_EQ(changes, 0);
    Edit->SetFocus();
    QLineEdit* line = ComboOf(Edit)->lineEdit();
    guitest::PressKey(line, Qt::Key_A, Qt::NoModifier, "a");
    guitest::PressKey(line, Qt::Key_B, Qt::NoModifier, "b");
    EXPECT_EQ(Edit->GetText(), "ab");
    EXPECT_EQ(changes, 2);
    // Setting the key to 0 swallows it, so neither the text nor the change count moves.
    Edit->OnKeyPress = [](TObject*, char& key) { key = 0; };
    guitest::PressKey(line, Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_EQ(Edit->GetText(), "ab");
    EXPECT_EQ(changes, 2);
}

TEST_F(ListControlTest, ComboItemsIndexAndTextSurviveANewWindow)
{
    Show();
    TObject marker;
    DropList->GetItems()->PutObject(1, &marker);
    // The object and the index must be restored after RecreateWnd.
    DropList->SetItemIndex(1);
    DropList->RecreateWnd();
    EXPECT_EQ(DropList->GetItems()->Count(), 3);
    EXPECT_EQ(DropList->GetItems()->GetObject(1), &marker);
    EXPECT_EQ(DropList->GetItemIndex(), 1);
    Edit->SetText("Typed");
    // Turning on Sorted keeps the typed text; Alpha then sorts before both Zelt items, at 0.
    Edit->SetSorted(true);
    EXPECT_EQ(Edit->GetText(), "Typed");
    EXPECT_EQ(Edit->GetItems()->Add("Alpha"), 0);
    // Clearing the items keeps a drop-down combo's text.
    Edit->GetItems()->Clear();
    EXPECT_EQ(Edit->GetText(), "Typed");
    EXPECT_EQ(Edit->GetItems()->Count(), 0);
}

TEST_F(ListControlTest, TheEditLineSelection)
{
    Show();
    Edit->SetText("Zelt 64e");
    // Start 5 and length 2 cover "64" in "Zelt 64e", which SetSelText replaces with "128".
    Edit->SetSelStart(5);
    Edit->SetSelLength(2);
    EXPECT_EQ(Edit->GetSelStart(), 5);
    EXPECT_EQ(Edit->GetSelLength(), 2);
    EXPECT_EQ(Edit->GetSelText(), "64");
    Edit->SetSelText("128");
    EXPECT_EQ(Edit->GetText(), "Zelt 128e");
}

TEST_F(ListControlTest, DroppingTheListDownRunsOnDropDownAndOnCloseUp)
{
    Show();
    int downs = 0, ups = 0;
    DropList->OnDropDown = [&](TObject*) { ++downs; };
    DropList->OnCloseUp = [&](TObject*) { ++ups; };
    // Unlike the index, dropping down from code does run OnDropDown and OnCloseUp.
    DropList->SetDroppedDown(true);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(DropList->GetDroppedDown());
    DropList->SetDroppedDown(false);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(DropList->GetDroppedDown());
}

// The keys that open a drop-down list: F4, and Alt with Down or Up, each of
// which closes it again.
TEST_F(ListControlTest, F4AndAltWithDownOrUpOpenAndCloseTheList)
{
    Show();
    DropList->SetFocus();
    // The keys below are sent without a target widget, so the combo must hold the focus first.
    ASSERT_TRUE(guitest::PumpUntil([&] { return DropList->Focused(); }));
    int downs = 0;
    DropList->OnDropDown = [&](TObject*) { ++downs; };
    const struct {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
    } keys[] = {{"F4", Qt::Key_F4, Qt::NoModifier},
                {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
                {"Alt+Up", Qt::Key_Up, Qt::AltModifier}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.Name);
        // The first press opens the list; the second is aimed at the combo's own widget and must
        // close it again.
        guitest::Key(key.Key, key.Modifiers);
        EXPECT_TRUE(DropList->GetDroppedDown());
        guitest::Key(key.Key, key.Modifiers, QString(), WidgetOf(DropList->Handle()));
        EXPECT_FALSE(DropList->GetDroppedDown());
    }
    // One OnDropDown for each of the three keys.
    EXPECT_EQ(downs, 3);
}

TEST_F(ListControlTest, AComboBoxWithoutAWindowKeepsItsItemsAndIndexForIt)
{
    // The combo has no parent and so no window; its items and index are kept and carried into the
    // window after SetParent and Show.
    auto* combo = new TComboBox(Form);
    combo->SetStyle(csDropDownList);
    combo->GetItems()->Add("One");
    combo->GetItems()->Add("Two");
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->GetItemIndex(), 1);
    combo->SetParent(Form);
    Show();
    EXPECT_EQ(combo->GetText(), "Two");
    EXPECT_EQ(ComboOf(combo)->count(), 2);
}

TEST_F(ListControlTest, ADropDownListWithoutItsWindowHasTheTextOfItsChosenItem)
{
    // A dialog is filled before it is first shown: its lists have no window yet.
    ASSERT_FALSE(DropList->HandleAllocated());
    // Without a window the text comes from the item at ItemIndex, here 2.
    EXPECT_EQ(DropList->GetText(), "USB");
    DropList->SetItemIndex(0);
    EXPECT_EQ(DropList->GetText(), "Serial");
    DropList->SetItemIndex(-1);
    EXPECT_EQ(DropList->GetText(), "");
    // A text chooses its item, without case; one that is no item changes nothing.
    DropList->SetText("network");
    EXPECT_EQ(DropList->GetItemIndex(), 1);
    EXPECT_EQ(DropList->GetText(), "Network");
    DropList->SetText("Modem");
    EXPECT_EQ(DropList->GetItemIndex(), 1);
    EXPECT_EQ(DropList->GetText(), "Network");
    // A drop-down keeps what is typed.
    Edit->SetText("Zelt 99");
    EXPECT_EQ(Edit->GetText(), "Zelt 99");
    // The index chosen before the window existed and the typed edit text both reach the new
    // windows.
    Show();
    ASSERT_TRUE(DropList->HandleAllocated());
    EXPECT_EQ(ComboOf(DropList)->currentText(), "Network");
    EXPECT_EQ(DropList->GetText(), "Network");
    EXPECT_EQ(Edit->GetText(), "Zelt 99");
    // An empty text clears the index of a drop-down list.
    DropList->SetText("");
    EXPECT_EQ(DropList->GetItemIndex(), -1);
}

// -------------------------------------------------------- check list box

TEST_F(ListControlTest, ACheckListBoxTicksItemsFromCodeAndByTheSpaceBar)
{
    // A check is set before Show and must reach the Qt item's check state; a newly added item
    // starts unchecked.
    auto* files = new TCheckListBox(Form);
    files->SetParent(Form);
    files->SetBounds(8, 200, 200, 100);
    files->GetItems()->SetText("a.vnl\r\nb.vnl\r\nc.vnl\r\n");
    files->SetChecked(1, true);
    Show();
    EXPECT_FALSE(files->Checked(0));
    EXPECT_TRUE(files->Checked(1));
    EXPECT_EQ(ViewOf(files)->item(1)->checkState(), Qt::Checked);
    files->GetItems()->Add("d.vnl");
    EXPECT_FALSE(files->Checked(3));
    int clicks = 0;
    files->OnClickCheck = [&](TObject*) { ++clicks; };
    // Checking from code runs no OnClickCheck; the space bar on the selected item both toggles its
    // check and runs it.
    files->SetChecked(2, true);
    EXPECT_EQ(clicks, 0);
    files->SetItemIndex(0);
    files->SetFocus();
    guitest::PressKey(ViewOf(files)->viewport(), Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_TRUE(files->Checked(0));
    EXPECT_EQ(clicks, 1);
    // The checks of all items must survive a new window.
    files->RecreateWnd();
    EXPECT_TRUE(files->Checked(0));
    EXPECT_TRUE(files->Checked(2));
    EXPECT_FALSE(files->Checked(3));
    EXPECT_THROW(files->Checked(9), EStringListError);
}

} // namespace
