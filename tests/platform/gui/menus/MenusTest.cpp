/*
 * Checks the menu layer built on Qt: converting short-cuts to text and back, removing hotkey
 * marks, and TMainMenu items from a layout becoming a QMenuBar with QMenu sub-menus and QActions.
 * The checks also cover a layout that writes and reads back unchanged, check, radio and AutoCheck
 * states, enabled and visible states, and short-cut keys reaching items through the form. Further
 * checks cover hints on hover, exceptions in handlers shown as message boxes, items added in code,
 * sub-menus clicking their parent item, the bar surviving RecreateWnd, the MDI window list, and
 * pop-up menus. MenuTest shows one form built from MenuLayout per test. FrameMenuTest uses an MDI
 * frame whose WindowMenu is Window1.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/controls/CustomControl.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/menus/Menus.h"
#include "platform/rtl/Exceptions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace {

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

// ------------------------------------------------------------ short-cuts

struct ShortCutCase {
    // Each case is checked both ways, value to text and text to value.
    TShortCut Value;
    const char* Text;
};

TEST(ShortCutTextTest, NamesKeysAndShiftStatesTheWayMenusShowThem)
{
    const ShortCutCase cases[] = {
        {scCtrl | 'N', "Ctrl+N"},
        {scCtrl | scAlt | 'L', "Ctrl+Alt+L"},
        {scShift | scCtrl | scAlt | (VK_F1 + 3), "Shift+Ctrl+Alt+F4"},
        {VK_DELETE, "Del"},
        {VK_F1 + 5, "F6"},
        {scCtrl | (VK_F1 + 11), "Ctrl+F12"},
        {scCtrl | (VK_F1 + 3), "Ctrl+F4"},
        {scCtrl | (VK_F1 + 5), "Ctrl+F6"},
        {VK_ADD, "Num +"},
        {VK_NUMPAD0 + 7, "Num 7"},
        {scShift | VK_INSERT, "Shift+Ins"},
        {VK_BACK, "BkSp"},
        {VK_RETURN, "Enter"},
        {VK_ESCAPE, "Esc"},
        {scCtrl | '5', "Ctrl+5"},
        {VK_OEM_MINUS, "-"},
    };
    for (const ShortCutCase& c : cases) {
        EXPECT_EQ(ShortCutToText(c.Value), c.Text);
        // The text is streamed so a failing case can be told apart.
        EXPECT_EQ(TextToShortCut(c.Text), c.Value) << c.Text;
    }
    // Zero gives empty text. So does a key code with no name, even with Ctrl added.
    EXPECT_EQ(ShortCutToText(0), "");
    EXPECT_EQ(ShortCutToText(scCtrl | 0x07), "");
}

TEST(ShortCutTextTest, ReadingTextIgnoresCaseAndTakesCaretForCtrl)
{
    // Reading ignores case, and the order of shift names does not matter. "^" reads as Ctrl.
    EXPECT_EQ(TextToShortCut("ctrl+shift+a"), scCtrl | scShift | 'A');
    EXPECT_EQ(TextToShortCut("^A"), scCtrl | 'A');
    // Empty text, a lone shift name and an unknown key name all read as 0.
    EXPECT_EQ(TextToShortCut(""), 0);
    EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
    EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), 0);
    // Every named key comes back from its own text.
    for (WORD key = 8; key <= 255; ++key) {
        const AnsiString text = ShortCutToText(TShortCut(scAlt | key));
        if (!text.empty()) {
            EXPECT_EQ(TextToShortCut(text), scAlt | key) << text;
        }
    }
}

TEST(ShortCutTextTest, ShortCutAndKeyConvertBothWays)
{
    // ShortCut joins a key and a TShiftState into one value.
    EXPECT_EQ(ShortCut('S', ssCtrl | ssShift), scCtrl | scShift | 'S');
    EXPECT_EQ(ShortCut(0x1FF, ssCtrl), 0); // not a key
    WORD key = 0;
    TShiftState shift = 0;
    // ShortCutToKey splits a value back into key and shift state.
    ShortCutToKey(scAlt | VK_F1, key, shift);
    EXPECT_EQ(key, VK_F1);
    EXPECT_EQ(shift, TShiftState(ssAlt));
}

TEST(StripHotkeyTest, RemovesMarksAndKeepsDoubledAmpersands)
{
    // A single & is removed, "&&" becomes a literal &, and a trailing & is dropped. In "&&&Open"
    // the pair gives one & and the third is a mark.
    const std::pair<const char*, const char*> cases[] = {
        {"&File", "File"}, {"Save &as", "Save as"}, {"Fish && Chips", "Fish & Chips"},
        {"End&", "End"},   {"&&&Open", "&Open"},    {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StripHotkey(in), out) << in;
}

// ----------------------------------------------------------------- menus

const char* const MenuLayout = R"(object Form1: TForm
  Left = 10
  Top = 10
  Width = 400
  Height = 300
  Menu = MainMenu1
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object New1: TMenuItem
        Caption = '&New'
        Hint = 'New|Makes a new label'
        ShortCut = 16462
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
      end
    end
    object View1: TMenuItem
      Caption = '&View'
      object Grid1: TMenuItem
        AutoCheck = True
        Caption = 'Grid'
        Checked = True
      end
      object Thin1: TMenuItem
        Caption = '0.5 mm'
        Checked = True
        GroupIndex = 1
        RadioItem = True
      end
      object Thick1: TMenuItem
        Caption = '1 mm'
        GroupIndex = 1
        RadioItem = True
      end
    end
    object Edit1: TMenuItem
      Caption = '&Edit'
      object Copy1: TMenuItem
        Caption = '&Copy'
        ShortCut = 16451
      end
    end
  end
end
)";

// Item looks up a menu item of the shown form by its layout name.
class MenuTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TTextLayoutForm(Application, MenuLayout);
        Form->AfterConstruction();
        Form->Show();
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    TMenuItem* Item(const char* name) { return Find<TMenuItem>(Form, name); }
    TForm* Form = nullptr;
};

TEST_F(MenuTest, LayoutBuildsTheBarWithItemsShortCutTextsAndSeparators)
{
    auto* menu = Find<TMainMenu>(Form, "MainMenu1");
    ASSERT_NE(menu->MenuBar(), nullptr);
    // The form's menu bar widget is the bar built by its main menu.
    EXPECT_EQ(Form->MenuBarWidget(), menu->MenuBar());
    const QList<QAction*> top = menu->MenuBar()->actions();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), "&File");
    // Each top-level QAction opens the QMenu that belongs to its item.
    EXPECT_EQ(top[0]->menu(), Item("File1")->SubMenu());

    TMenuItem* file = Item("File1");
    ASSERT_EQ(file->Count(), 3);
    EXPECT_EQ(file->Items(0), Item("New1"));
    EXPECT_EQ(Item("New1")->GetParentMenu(), menu);
    EXPECT_EQ(Item("New1")->QtAction()->text(), "&New\tCtrl+N");
    EXPECT_TRUE(Item("N1")->IsLine());
    // A caption of '-' makes a separator, both on the item and in Qt.
    EXPECT_TRUE(Item("N1")->QtAction()->isSeparator());
    // The separator counts among the sub-menu's actions: New, the line and Exit.
    EXPECT_EQ(file->SubMenu()->actions().size(), 3);
    // FindItem searches the whole menu, so Copy1 is found under Edit by its short-cut.
    EXPECT_EQ(menu->FindItem(scCtrl | 'C', fkShortCut), Item("Copy1"));
    EXPECT_EQ(menu->FindItem(Item("Exit1")->Command(), fkCommand), Item("Exit1"));
    // Find ignores case and the hotkey mark, so "exit" matches "E&xit".
    EXPECT_EQ(file->Find("exit"), Item("Exit1"));
    EXPECT_EQ(file->Find("Nothing"), nullptr);
}

TEST_F(MenuTest, AMenuWrittenToALayoutReadsBackTheSame)
{
    const std::string text = WriteComponentLayoutText(Form);
    // Owned by no one: the original keeps its name among the application's.
    auto* copy = new TTextLayoutForm(nullptr, text);
    auto* menu = Find<TMainMenu>(copy, "MainMenu1");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(copy->GetMenu(), menu);
    // Item by item, in order, with what each one is.
    std::function<void(TMenuItem*, TMenuItem*)> same = [&](TMenuItem* a, TMenuItem* b) {
        EXPECT_EQ(a->GetName(), b->GetName());
        EXPECT_EQ(a->GetCaption(), b->GetCaption());
        EXPECT_EQ(a->GetShortCut(), b->GetShortCut());
        // The name is streamed so a differing item can be located in the failure output.
        EXPECT_EQ(a->GetChecked(), b->GetChecked()) << a->GetName();
        EXPECT_EQ(a->GetRadioItem(), b->GetRadioItem());
        EXPECT_EQ(a->GetGroupIndex(), b->GetGroupIndex());
        EXPECT_EQ(a->GetAutoCheck(), b->GetAutoCheck());
        EXPECT_EQ(a->GetHint(), b->GetHint());
        // A failed ASSERT returns only from this call of the lambda, so comparing the other
        // branches goes on.
        ASSERT_EQ(a->Count(), b->Count()) << a->GetName();
        for (int i = 0; i < a->Count(); ++i)
            same(a->Items(i), b->Items(i));
    };
    // Comparing starts from the two root items, so every level is walked.
    same(Find<TMainMenu>(Form, "MainMenu1")->Items(), menu->Items());
    // The copy has no owner and must be deleted here.
    delete copy;
}

TEST_F(MenuTest, TopLevelItemsShowNoShortCutText)
{
    TMenuItem* file = Item("File1");
    file->SetShortCut(scAlt | 'F');
    // A top-level item on the bar shows no short-cut text, even with one set.
    EXPECT_EQ(file->QtAction()->text(), "&File");
    // Without sub-items a short-cut shows only below the bar.
    TMenuItem* exit = Item("Exit1");
    exit->SetShortCut(scAlt | (VK_F1 + 3));
    // The same kind of short-cut on an item inside a sub-menu shows after a tab.
    EXPECT_EQ(exit->QtAction()->text(), "E&xit\tAlt+F4");
}

TEST_F(MenuTest, RadioItemsOfAGroupExcludeEachOtherAndAutoCheckToggles)
{
    TMenuItem* thin = Item("Thin1");
    TMenuItem* thick = Item("Thick1");
    EXPECT_TRUE(thin->GetChecked());
    // Radio items of one group exclude each other, and the Qt check states follow.
    thick->SetChecked(true);
    EXPECT_FALSE(thin->GetChecked());
    EXPECT_TRUE(thick->QtAction()->isChecked());
    EXPECT_FALSE(thin->QtAction()->isChecked());

    TMenuItem* grid = Item("Grid1");
    int clicks = 0;
    grid->OnClick = [&](TObject*) { ++clicks; };
    // Grid has AutoCheck and starts checked. A Qt trigger toggles it off and runs OnClick.
    grid->QtAction()->trigger();
    EXPECT_FALSE(grid->GetChecked());
    EXPECT_FALSE(grid->QtAction()->isChecked());
    // Click toggles AutoCheck the same way and counts as the second click.
    grid->Click();
    EXPECT_TRUE(grid->GetChecked());
    EXPECT_EQ(clicks, 2);

    // A checkable item without AutoCheck keeps its state when Qt flips it.
    thin->QtAction()->trigger();
    EXPECT_FALSE(thin->GetChecked());
    EXPECT_FALSE(thin->QtAction()->isChecked());
}

TEST_F(MenuTest, DisabledAndHiddenItemsShowSoAndADisabledItemDoesNothing)
{
    TMenuItem* exit = Item("Exit1");
    int clicks = 0;
    exit->OnClick = [&](TObject*) { ++clicks; };
    exit->SetEnabled(false);
    EXPECT_FALSE(exit->QtAction()->isEnabled());
    // A disabled item ignores Click.
    exit->Click();
    EXPECT_EQ(clicks, 0);
    exit->SetVisible(false);
    EXPECT_FALSE(exit->QtAction()->isVisible());
    exit->SetEnabled(true);
    // Hidden but enabled, the item still runs its OnClick through Click.
    exit->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MenuTest, ShortCutKeysClickTheirItemThroughTheForm)
{
    int news = 0, copies = 0;
    Item("New1")->OnClick = [&](TObject*) { ++news; };
    Item("Copy1")->OnClick = [&](TObject*) { ++copies; };
    QWidget* client = ClientWidgetOf(Form->Handle());
    guitest::PressKey(client, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(news, 1);
    // N without Ctrl matches no short-cut.
    guitest::PressKey(client, Qt::Key_N);
    EXPECT_EQ(news, 1);
    // A disabled menu leaves the keys of its items alone.
    Item("Edit1")->SetEnabled(false);
    guitest::PressKey(client, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 0);
    Item("Edit1")->SetEnabled(true);
    guitest::PressKey(client, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);
}

TEST_F(MenuTest, HoveringAnItemShowsItsLongHint)
{
    Item("New1")->QtAction()->hover();
    // Only the part of the hint after '|' becomes the application hint. Exit has no hint, so
    // hovering it clears the hint.
    EXPECT_EQ(Application->GetHint(), "Makes a new label");
    Item("Exit1")->QtAction()->hover();
    EXPECT_EQ(Application->GetHint(), "");
}

TEST_F(MenuTest, AnExceptionInAClickHandlerIsShownAndTheMenuGoesOn)
{
    int clicks = 0;
    Item("Exit1")->OnClick = [&](TObject*) {
        ++clicks;
        throw EConvertError("'x' is not a valid integer value");
    };
    Item("Exit1")->QtAction()->trigger();
    // The exception becomes one message box in Boxes, with a full stop added to its text.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(WideToAnsi(Boxes[0].Text), "'x' is not a valid integer value.");
    // The item still works after the exception and runs its handler again.
    Item("Exit1")->QtAction()->trigger();
    EXPECT_EQ(clicks, 2);
}

TEST_F(MenuTest, ItemsAddedInCodeAppearAndRemovedOnesGo)
{
    TMenuItem* file = Item("File1");
    auto* recent = NewItem("&1. ", 0, false, true, nullptr, 0, "Recent1");
    // Inserting at 2 puts the item before Exit, and its QAction goes to the same place in the Qt
    // sub-menu.
    file->Insert(2, recent);
    EXPECT_EQ(file->IndexOf(recent), 2);
    EXPECT_EQ(file->SubMenu()->actions().at(2), recent->QtAction());
    // Adding an item that is already in the menu throws EMenuError.
    EXPECT_THROW(file->Add(recent), EMenuError);
    recent->SetCaption("&1. c:\\labels\\a.vnl");
    EXPECT_EQ(recent->QtAction()->text(), "&1. c:\\labels\\a.vnl");
    // SetMenuIndex moves the item within its parent, as the lookup at index 0 shows.
    recent->SetMenuIndex(0);
    EXPECT_EQ(file->Items(0), recent);
    // Deleting the item takes it out of both the item list and the Qt sub-menu.
    delete recent;
    EXPECT_EQ(file->Count(), 3);
    EXPECT_EQ(file->SubMenu()->actions().size(), 3);
}

TEST_F(MenuTest, OpeningASubMenuClicksItsParentItem)
{
    int opened = 0;
    Item("View1")->OnClick = [&](TObject*) { ++opened; };
    // The signal is emitted directly instead of opening the menu. Showing a sub-menu clicks its
    // parent item.
    Q_EMIT Item("View1")->SubMenu()->aboutToShow();
    EXPECT_EQ(opened, 1);
}

TEST_F(MenuTest, TheBarComesBackWhenTheFormWindowIsMadeAnew)
{
    auto* menu = Find<TMainMenu>(Form, "MainMenu1");
    // After the form's window is made anew, the form again uses the menu's bar with all three top
    // actions.
    Form->RecreateWnd();
    ASSERT_NE(menu->MenuBar(), nullptr);
    EXPECT_EQ(Form->MenuBarWidget(), menu->MenuBar());
    EXPECT_EQ(menu->MenuBar()->actions().size(), 3);
    Form->SetMenu(nullptr);
    // Clearing Menu removes the form's bar widget.
    EXPECT_EQ(Form->MenuBarWidget(), nullptr);
}

// ---------------------------------------------------------- MDI frames

const char* const FrameLayout = R"(object Frame1: TForm
  Width = 500
  Height = 400
  FormStyle = fsMDIForm
  Menu = MainMenu1
  WindowMenu = Window1
  object MainMenu1: TMainMenu
    object Window1: TMenuItem
      Caption = '&Window'
      object Next1: TMenuItem
        Caption = '&Next'
        ShortCut = 16501
      end
    end
  end
end
)";

// MdiFrameTest provides Frame, MakeFrame and AddChild. The layout makes Window1 the frame's window
// menu.
class FrameMenuTest : public guitest::MdiFrameTest {
protected:
    void SetUp() override
    {
        MdiFrameTest::SetUp();
        MakeFrame(FrameLayout);
    }
};

TEST_F(FrameMenuTest, TheWindowMenuListsTheChildrenWithTheActiveOneChecked)
{
    AddChild("Untitled1");
    TForm* second = AddChild("Untitled2");
    second->BringToFrontAndActivate();
    // Settles so that the second child is the active one before the list is built.
    guitest::Settle();
    TMenuItem* window = Find<TMenuItem>(Frame, "Window1");
    QMenu* menu = window->SubMenu();
    // Showing the window menu builds the child list after its own items.
    Q_EMIT menu->aboutToShow();
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4); // Next, a line and two windows
    EXPECT_TRUE(actions[1]->isSeparator());
    // Children are numbered with a hotkey in the order they were added, and only the active one is
    // checked.
    EXPECT_EQ(actions[2]->text(), "&1 Untitled1");
    EXPECT_EQ(actions[3]->text(), "&2 Untitled2");
    EXPECT_TRUE(actions[3]->isChecked());
    EXPECT_FALSE(actions[2]->isChecked());
    // Triggering a list entry activates that child.
    actions[2]->trigger();
    guitest::Settle();
    EXPECT_EQ(Frame->ActiveMDIChild()->GetCaption(), "Untitled1");
    // Shown again, the list is made anew rather than added to.
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(menu->actions().size(), 4);
}

TEST_F(FrameMenuTest, KeysInAChildReachTheFramesMenu)
{
    TForm* child = AddChild("Untitled1");
    guitest::Settle();
    int nexts = 0;
    Find<TMenuItem>(Frame, "Next1")->OnClick = [&](TObject*) { ++nexts; };
    // Ctrl+F6 pressed in the child's client widget clicks the frame's Next1, so keys pressed in a
    // child reach the frame's menu.
    guitest::PressKey(ClientWidgetOf(child->Handle()), Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(nexts, 1);
}

// ------------------------------------------------------------ pop-ups

class PopupTarget : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

// The pop-up is built in code. Its second item starts hidden and is made visible only by OnPopup.
TEST_F(MenuTest, APopupMenuRunsOnPopupShowsAndClicksTheChosenItem)
{
    auto* popup = new TPopupMenu(Form);
    auto* cut = new TMenuItem(Form);
    cut->SetCaption("Cu&t");
    cut->SetShortCut(scCtrl | 'X');
    popup->Items()->Add(cut);
    auto* hidden = new TMenuItem(Form);
    hidden->SetCaption("Hidden");
    hidden->SetVisible(false);
    popup->Items()->Add(hidden);
    int popups = 0, cuts = 0;
    popup->OnPopup = [&](TObject*) {
        ++popups;
        hidden->SetVisible(true);
    };
    cut->OnClick = [&](TObject*) { ++cuts; };

    auto* target = new PopupTarget(Form);
    target->SetParent(Form);
    target->SetBounds(10, 10, 100, 50);
    target->SetPopupMenu(popup);
    // A context-menu message carrying the target's handle and a point runs OnPopup and records the
    // target and that point on the menu.
    target->Perform(WM_CONTEXTMENU, WPARAM(target->Handle()), MakeLParam(50, 60));
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(popup->PopupComponent, target);
    EXPECT_EQ(popup->PopupPoint, TPoint(50, 60));
    // The pop-up widget shows asynchronously, so events are pumped until it is visible.
    ASSERT_TRUE(guitest::PumpUntil([&] { return popup->PopupWidget()->isVisible(); }));
    // OnPopup ran before the menu showed, so the item it made visible is shown.
    EXPECT_TRUE(hidden->QtAction()->isVisible());
    EXPECT_EQ(cut->QtAction()->text(), "Cu&t\tCtrl+X");
    cut->QtAction()->trigger();
    EXPECT_EQ(cuts, 1);
    // Hidden so that the next part starts with the menu closed.
    popup->PopupWidget()->hide();

    // Without AutoPopup a right-click leaves the menu to the program.
    popup->SetAutoPopup(false);
    target->Perform(WM_CONTEXTMENU, WPARAM(target->Handle()), MakeLParam(50, 60));
    // OnPopup did not run again, so the count is still 1.
    EXPECT_EQ(popups, 1);
}

TEST_F(MenuTest, AnEmptyPopupMenuDoesNotShow)
{
    auto* popup = new TPopupMenu(Form);
    int popups = 0;
    popup->OnPopup = [&](TObject*) { ++popups; };
    // Popup on an empty menu still runs OnPopup but shows no widget.
    popup->Popup(5, 5);
    EXPECT_EQ(popups, 1);
    guitest::Settle();
    EXPECT_FALSE(popup->PopupWidget()->isVisible());
}

} // namespace
