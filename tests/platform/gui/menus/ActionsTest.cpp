/*
 * Checks that actions loaded from a text layout drive the menu items and controls linked to them.
 * The checks cover values passed from action to client (caption, hint, short-cut, enabled,
 * checked, visible) and every path that executes an action: a Qt trigger, Click, Execute, the
 * list's OnExecute and a short-cut key. They also check that OnUpdate runs at idle time or through
 * UpdateAllActionLists, and that freeing an action unlinks its clients. ActionTest builds one form
 * per test and looks up ActionPrint and its item Print1. WindowActionTest does the same for the
 * window actions on an MDI frame that has child forms.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/controls/CustomControl.h"
#include "platform/gui/forms/StdActns.h"
#include "platform/gui/menus/ActnList.h"

#include <QAction>
#include <QTimer>

namespace {

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

// Inherits TCustomControl's constructors unchanged, so a test can place a plain control on the
// form and link it to an action.
class ActionClient : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

// ActionThin and ActionThick share GroupIndex 1 with Thin checked, and only Thin has a menu item.
// Print1 and Thin1 set no values of their own and get everything through Action.
const char* const ActionLayout = R"(object Form1: TForm
  Width = 300
  Height = 200
  Menu = MainMenu1
  object ActionList1: TActionList
    object ActionPrint: TAction
      Caption = '&Print'
      Hint = 'Print|Prints the label'
      ShortCut = 16464
    end
    object ActionThin: TAction
      Caption = 'Thin'
      GroupIndex = 1
      Checked = True
    end
    object ActionThick: TAction
      Caption = 'Thick'
      GroupIndex = 1
    end
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Print1: TMenuItem
        Action = ActionPrint
      end
      object Thin1: TMenuItem
        Action = ActionThin
      end
    end
  end
end
)";

class ActionTest : public GuiTest {
protected:
    // Every test works on the form built here and on the two components looked up by their layout
    // names.
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TTextLayoutForm(Application, ActionLayout);
        Form->AfterConstruction();
        Print = Find<TAction>(Form, "ActionPrint");
        Item = Find<TMenuItem>(Form, "Print1");
    }
    void TearDown() override
    {
        // The form is freed before the base class tears down.
        delete Form;
        GuiTest::TearDown();
    }
    TForm* Form = nullptr;
    TAction* Print = nullptr;
    TMenuItem* Item = nullptr;
};

TEST_F(ActionTest, ALinkedMenuItemTakesTheActionsValuesAndFollowsTheirChanges)
{
    EXPECT_EQ(Item->GetAction(), Print);
    EXPECT_EQ(Item->GetCaption(), "&Print");
    // The short-cut comes from the action and is read back as Ctrl+P.
    EXPECT_EQ(Item->GetShortCut(), scCtrl | 'P');
    EXPECT_EQ(Item->GetHint(), "Print|Prints the label");
    // The Qt text is the caption, then a tab, then the short-cut text.
    EXPECT_EQ(Item->QtAction()->text(), "&Print\tCtrl+P");
    Print->SetCaption("&Print label");
    Print->SetEnabled(false);
    EXPECT_EQ(Item->GetCaption(), "&Print label");
    EXPECT_FALSE(Item->GetEnabled());
    // A value changed on the item itself no longer follows the action.
    Item->SetCaption("Mine");
    Print->SetCaption("Theirs");
    EXPECT_EQ(Item->GetCaption(), "Mine");
    // Only the caption stopped following: enabled still comes from the action after the item's own
    // SetCaption.
    Print->SetEnabled(true);
    EXPECT_TRUE(Item->GetEnabled());
}

TEST_F(ActionTest, ClickingALinkedItemExecutesTheActionForIt)
{
    TComponent* executedFor = nullptr;
    int executed = 0;
    Print->OnExecute = [&](TObject* sender) {
        ++executed;
        executedFor = static_cast<TBasicAction*>(static_cast<TAction*>(sender))->ActionComponent;
    };
    Item->QtAction()->trigger();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(executedFor, Item);
    EXPECT_EQ(Print->ActionComponent, nullptr);
    // An OnClick of the item's own runs instead.
    int clicks = 0;
    Item->OnClick = [&](TObject*) { ++clicks; };
    Item->Click();
    EXPECT_EQ(clicks, 1);
    // The count stays 1, so the item's OnClick replaced the action's execution instead of running
    // alongside it.
    EXPECT_EQ(executed, 1);
}

TEST_F(ActionTest, ADisabledActionDoesNotExecute)
{
    int executed = 0;
    Print->OnExecute = [&](TObject*) { ++executed; };
    // Execute runs OnUpdate first. Here that disables the action, so Execute returns false,
    // OnExecute never runs and the linked item is disabled too.
    Print->OnUpdate = [&](TObject*) { Print->SetEnabled(false); };
    EXPECT_FALSE(Print->Execute());
    EXPECT_EQ(executed, 0);
    EXPECT_FALSE(Item->GetEnabled());
}

TEST_F(ActionTest, ActionsOfAGroupExcludeEachOtherAndTheirItemsFollow)
{
    auto* thin = Find<TAction>(Form, "ActionThin");
    auto* thick = Find<TAction>(Form, "ActionThick");
    auto* thinItem = Find<TMenuItem>(Form, "Thin1");
    EXPECT_TRUE(thinItem->GetChecked());
    // Checking Thick unchecks Thin in the same group, and Thin's item follows even though Thick
    // has no item.
    thick->SetChecked(true);
    EXPECT_FALSE(thin->GetChecked());
    EXPECT_FALSE(thinItem->GetChecked());
}

TEST_F(ActionTest, TheListsOnExecuteCanTakeTheActionOver)
{
    auto* list = Find<TActionList>(Form, "ActionList1");
    int own = 0, byList = 0;
    Print->OnExecute = [&](TObject*) { ++own; };
    list->OnExecute = [&](TBasicAction* action, bool& handled) {
        ++byList;
        // Handled is set only for Print. Execute then reports true without calling the action's
        // own OnExecute.
        handled = action == Print;
    };
    EXPECT_TRUE(Print->Execute());
    EXPECT_EQ(byList, 1);
    EXPECT_EQ(own, 0);
    // Suspended, nothing executes.
    list->SetState(asSuspended);
    // Neither the list's handler nor the action's handler runs while the list is suspended.
    EXPECT_FALSE(Print->Execute());
    EXPECT_EQ(byList, 1);
}

TEST_F(ActionTest, OnUpdateRunsWhenTheApplicationIsIdle)
{
    bool allowed = false;
    Print->OnExecute = [](TObject*) {};
    // OnUpdate copies allowed into Enabled, so the idle update first disables the action.
    Print->OnUpdate = [&](TObject*) { Print->SetEnabled(allowed); };
    Form->Show();
    // An event a little later lets the loop go idle before it arrives.
    bool woke = false;
    QTimer::singleShot(20, [&] { woke = true; });
    while (!woke)
        Application->HandleMessage();
    // The idle pass in the loop above ran OnUpdate with allowed false, and the item follows.
    EXPECT_FALSE(Item->GetEnabled());
    allowed = true;
    // Runs the updates directly instead of waiting for another idle pass.
    UpdateAllActionLists();
    EXPECT_TRUE(Item->GetEnabled());
}

TEST_F(ActionTest, AnActionWithoutAnyHandlerIsDisabledByItsUpdate)
{
    EXPECT_TRUE(Print->GetEnabled());
    Print->Update();
    // An action with neither OnExecute nor OnUpdate is disabled by its own Update.
    EXPECT_FALSE(Print->GetEnabled());
    Print->OnExecute = [](TObject*) {};
    // Re-enabled by hand, because the previous Update left it disabled. With OnExecute set, Update
    // keeps it enabled.
    Print->SetEnabled(true);
    Print->Update();
    EXPECT_TRUE(Print->GetEnabled());
}

TEST_F(ActionTest, TheActionsShortCutExecutesItFromTheForm)
{
    Form->SetMenu(nullptr); // only the action list may take the key
    int executed = 0;
    Print->OnExecute = [&](TObject*) { ++executed; };
    Form->Show();
    QWidget* client = ClientWidgetOf(Form->Handle());
    // The key goes to the form's client widget and reaches the action through its list.
    guitest::PressKey(client, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(executed, 1);
    // The next press runs OnUpdate first, which disables the action, so the count stays 1.
    Print->OnUpdate = [&](TObject*) { Print->SetEnabled(false); };
    guitest::PressKey(client, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(executed, 1);
}

TEST_F(ActionTest, AControlLinkedToAnActionShowsItAndExecutesItOnClick)
{
    auto* control = new ActionClient(Form);
    control->SetParent(Form);
    // Linking copies caption and hint at once. Later changes, such as Visible below, follow.
    control->SetAction(Print);
    EXPECT_EQ(control->GetCaption(), "&Print");
    EXPECT_EQ(control->GetHint(), "Print|Prints the label");
    Print->SetVisible(false);
    EXPECT_FALSE(control->GetVisible());
    int executed = 0;
    Print->OnExecute = [&](TObject*) { ++executed; };
    control->Click();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(control->GetAction(), Print);
    control->SetAction(nullptr);
    EXPECT_EQ(control->GetAction(), nullptr);
    // With the action unlinked, Click has nothing to execute and the count stays at 1.
    control->Click();
    EXPECT_EQ(executed, 1);
}

TEST_F(ActionTest, FreeingAnActionUnlinksItsClients)
{
    delete Print;
    EXPECT_EQ(Item->GetAction(), nullptr);
    Item->Click(); // nothing to execute, nothing breaks
    // The list had three actions, and freeing one removes it from the list.
    EXPECT_EQ(Find<TActionList>(Form, "ActionList1")->ActionCount(), 2);
}

// ------------------------------------------------------- window actions

const char* const FrameActionLayout = R"(object Frame1: TForm
  Width = 600
  Height = 400
  FormStyle = fsMDIForm
  object ActionList1: TActionList
    object WindowCascade1: TWindowCascade
      Caption = '&Cascade'
    end
    object WindowTileHorizontal1: TWindowTileHorizontal
      Caption = 'Tile &Horizontally'
    end
    object WindowTileVertical1: TWindowTileVertical
      Caption = '&Tile Vertically'
    end
    object WindowClose1: TWindowClose
      Caption = 'Cl&ose'
      ShortCut = 16499
    end
  end
end
)";

// Builds the MDI frame from FrameActionLayout. Frame and AddChild come from MdiFrameTest.
class WindowActionTest : public guitest::MdiFrameTest {
protected:
    void SetUp() override
    {
        MdiFrameTest::SetUp();
        MakeFrame(FrameActionLayout);
    }
};

TEST_F(WindowActionTest, WindowActionsAreEnabledOnlyWhileTheFrameHasChildren)
{
    auto* cascade = Find<TWindowCascade>(Frame, "WindowCascade1");
    auto* close = Find<TWindowClose>(Frame, "WindowClose1");
    // Updates are run by hand before each check. With no children, both the tile or cascade action
    // and the close action are disabled.
    UpdateAllActionLists();
    EXPECT_FALSE(cascade->GetEnabled());
    EXPECT_FALSE(close->GetEnabled());
    AddChild("Child");
    UpdateAllActionLists();
    EXPECT_TRUE(cascade->GetEnabled());
    EXPECT_TRUE(close->GetEnabled());
}

TEST_F(WindowActionTest, TileAndCloseActOnTheFrameAndItsActiveChild)
{
    AddChild("Child");
    TForm* second = AddChild("Child");
    second->BringToFrontAndActivate();
    // Lets the activation land so that ActiveMDIChild is the second form.
    guitest::Settle();
    auto* tile = Find<TWindowTileVertical>(Frame, "WindowTileVertical1");
    EXPECT_TRUE(tile->Execute());
    // Each tile action sets the frame's tile mode, and a later tile action overrides an earlier
    // one.
    EXPECT_EQ(Frame->GetTileMode(), tbVertical);
    EXPECT_TRUE(Find<TWindowTileHorizontal>(Frame, "WindowTileHorizontal1")->Execute());
    EXPECT_EQ(Frame->GetTileMode(), tbHorizontal);
    EXPECT_TRUE(Find<TWindowCascade>(Frame, "WindowCascade1")->Execute());

    // Tiling and cascading leave both children open.
    EXPECT_EQ(Frame->MDIChildCount(), 2);
    TCustomForm* active = Frame->ActiveMDIChild();
    ASSERT_NE(active, nullptr);
    bool closed = false;
    active->OnClose = [&](TObject*, TCloseAction& action) {
        closed = true;
        // caFree lets the child close. Closed shows that WindowClose acted on the active child.
        action = caFree;
    };
    EXPECT_TRUE(Find<TWindowClose>(Frame, "WindowClose1")->Execute());
    EXPECT_TRUE(closed);
}

} // namespace
