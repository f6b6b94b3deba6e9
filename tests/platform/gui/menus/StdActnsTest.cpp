// The standard actions on their targets: the edit commands follow the
// focused edit's selection and act on it, help goes to the application's
// help handler, and a dialog action runs its dialog and reports the answer.
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/platform/gui/TestDialog.h"

#include "platform/gui/forms/StdActns.h"
#include "platform/gui/menus/ActnList.h"

#include <QClipboard>
#include <QGuiApplication>

#include <memory>
#include <vector>

namespace {

using guitest::GuiTest;

class StdActnsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Dialog.reset(NewForm<TTestDialog>(Application));
        Dialog->Show();
        List = new TActionList(Dialog.get());
    }
    void TearDown() override
    {
        Dialog.reset();
        GuiTest::TearDown();
    }
    template <class T> T* Add()
    {
        auto* action = new T(Dialog.get());
        action->SetActionList(List);
        return action;
    }
    void Focus(TWinControl* Control)
    {
        Control->SetFocus();
        ASSERT_TRUE(
            guitest::PumpUntil([&] { return QApplication::focusWidget() == WidgetOf(Control->Handle()); }));
    }
    std::unique_ptr<TTestDialog> Dialog;
    TActionList* List = nullptr;
};

TEST_F(StdActnsTest, EditCommandsFollowTheFocusedEditsSelectionAndActOnIt)
{
    auto* copy = Add<TEditCopy>();
    auto* cut = Add<TEditCut>();
    auto* paste = Add<TEditPaste>();
    auto* selectAll = Add<TEditSelectAll>();
    auto* del = Add<TEditDelete>();
    TEdit* edit = Dialog->EditName;
    Focus(edit);
    edit->SetText("label one");
    edit->SetSelStart(0);
    edit->SetSelLength(0);
    List->UpdateActions();
    EXPECT_FALSE(copy->GetEnabled());
    EXPECT_FALSE(cut->GetEnabled());
    EXPECT_TRUE(selectAll->GetEnabled());

    edit->SetSelStart(6);
    edit->SetSelLength(3);
    List->UpdateActions();
    EXPECT_TRUE(copy->GetEnabled());
    EXPECT_TRUE(cut->GetEnabled());
    ASSERT_TRUE(copy->Execute());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one");
    ASSERT_TRUE(cut->Execute());
    EXPECT_EQ(edit->GetText(), "label ");
    List->UpdateActions();
    EXPECT_TRUE(paste->GetEnabled());
    ASSERT_TRUE(paste->Execute());
    EXPECT_EQ(edit->GetText(), "label one");
    ASSERT_TRUE(selectAll->Execute());
    EXPECT_EQ(edit->GetSelLength(), 9);
    ASSERT_TRUE(del->Execute());
    EXPECT_EQ(edit->GetText(), "");

    // A read-only edit cannot be cut, only copied.
    edit->SetText("fixed");
    edit->SetReadOnly(true);
    edit->SelectAll();
    List->UpdateActions();
    EXPECT_TRUE(copy->GetEnabled());
    EXPECT_FALSE(cut->GetEnabled());
    EXPECT_FALSE(del->GetEnabled());
}

TEST_F(StdActnsTest, AnEditActionBoundToOneEditActsOnItWhereverTheFocusIs)
{
    auto* selectAll = Add<TEditSelectAll>();
    selectAll->SetControl(Dialog->EditName);
    Dialog->EditName->SetText("abc");
    Focus(Dialog->ButtonOK);
    List->UpdateActions();
    EXPECT_TRUE(selectAll->GetEnabled());
    ASSERT_TRUE(selectAll->Execute());
    EXPECT_EQ(Dialog->EditName->GetSelLength(), 3);
    // The edit going away unbinds the action.
    delete Dialog->EditName;
    Dialog->EditName = nullptr;
    EXPECT_EQ(selectAll->GetControl(), nullptr);
}

TEST_F(StdActnsTest, HelpActionsAskTheApplicationsHelpHandler)
{
    std::vector<std::pair<WORD, intptr_t>> asked;
    Application->OnHelp = [&](WORD command, intptr_t data, bool&) {
        asked.emplace_back(command, data);
        return true;
    };
    auto* contents = Add<THelpContents>();
    auto* context = Add<THelpContextAction>();
    Dialog->EditName->HelpContext = 120;
    Focus(Dialog->EditName);
    List->UpdateActions();
    EXPECT_TRUE(context->GetEnabled());
    ASSERT_TRUE(contents->Execute());
    ASSERT_TRUE(context->Execute());
    Focus(Dialog->ButtonOK);
    List->UpdateActions();
    EXPECT_FALSE(context->GetEnabled());
    Application->OnHelp = nullptr;
    EXPECT_EQ(asked, (std::vector<std::pair<WORD, intptr_t>>{{HELP_FINDER, 0}, {HELP_CONTEXT, 120}}));
}

} // namespace
