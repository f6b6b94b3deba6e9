// The standard actions on their targets: the edit commands follow the
// focused edit's selection and act on it, help goes to the application's
// help handler, and a dialog action runs its dialog and reports the answer.
#include "tests/platform/gui/ControlTestSupport.h"
#include "tests/platform/gui/TestDialog.h"

#include "platform/gui/controls/Actions.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/forms/StdActns.h"
#include "platform/rtl/Conversions.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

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
    void Focus(TWinControl* Control) { guitest::FocusAndWait(Control); }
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

// The search actions open their dialog on the focused edit; the answerer
// plays the user pressing the dialog's buttons.
TEST_F(StdActnsTest, SearchActionsFindAndReplaceInTheFocusedEditThroughTheirDialogs)
{
    auto* find = Add<TSearchFind>();
    auto* first = Add<TSearchFindFirst>();
    auto* replace = Add<TSearchReplace>();
    auto* next = Add<TSearchFindNext>();
    next->SetSearchFind(find);
    std::vector<AnsiString> messages;
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& Request) {
        messages.push_back(WideToAnsi(Request.Text));
        return int(mrOk);
    });
    TEdit* edit = Dialog->EditName;
    edit->SetMaxLength(0);
    Focus(edit);
    edit->SetText("");
    List->UpdateActions();
    EXPECT_FALSE(find->GetEnabled());
    edit->SetText("one two One two");
    List->UpdateActions();
    EXPECT_TRUE(find->GetEnabled());
    // Nothing to repeat before the dialog has a text.
    EXPECT_FALSE(next->GetEnabled());
    EXPECT_EQ(find->GetDialog()->GetName(), "FindDialog");

    edit->SetSelStart(0);
    edit->SetSelLength(0);
    std::vector<std::pair<int, int>> selections;
    auto selection = [&] { selections.emplace_back(edit->GetSelStart(), edit->GetSelLength()); };
    SetCommonDialogAnswerer([&](TCommonDialog* D) {
        auto* d = dynamic_cast<TFindDialog*>(D);
        d->SetFindText("two");
        d->ClickFindNext();
        selection();
        d->ClickFindNext();
        selection();
        // Past the last one: the selection stays, the user is told.
        d->ClickFindNext();
        selection();
        d->SetFindText("one");
        d->SetOptions(d->GetOptions() | TFindDialog::frMatchCase);
        d->ClickFindNext();
        return true;
    });
    ASSERT_TRUE(find->Execute());
    selection();
    EXPECT_EQ(find->GetControl(), edit);
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{4, 3}, {12, 3}, {12, 3}, {12, 3}}));
    EXPECT_EQ(messages, (std::vector<AnsiString>{"Search string 'two' not found", "Search string 'one' not found"}));

    // Find next repeats the last search from the selection.
    find->FindDialog()->SetFindText("one");
    find->FindDialog()->SetOptions(TFindDialog::frDown);
    edit->SetSelStart(0);
    edit->SetSelLength(0);
    List->UpdateActions();
    EXPECT_TRUE(next->GetEnabled());
    ASSERT_TRUE(next->Execute());
    EXPECT_EQ(edit->GetSelStart(), 0);
    ASSERT_TRUE(next->Execute());
    EXPECT_EQ(edit->GetSelStart(), 8);

    // Find first starts at the top whatever is selected.
    SetCommonDialogAnswerer([&](TCommonDialog* D) {
        auto* d = dynamic_cast<TFindDialog*>(D);
        d->SetFindText("one");
        d->ClickFindNext();
        return true;
    });
    ASSERT_TRUE(first->Execute());
    EXPECT_EQ(edit->GetSelStart(), 0);

    // Replace takes the selection in any case and selects the next match;
    // Replace All replaces every remaining one and says nothing.
    messages.clear();
    edit->SetSelStart(8);
    edit->SetSelLength(3);
    SetCommonDialogAnswerer([&](TCommonDialog* D) {
        auto* d = dynamic_cast<TReplaceDialog*>(D);
        d->SetFindText("ONE");
        d->SetReplaceText("1");
        d->ClickReplace();
        EXPECT_EQ(edit->GetText(), "one two 1 two");
        d->SetFindText("two");
        d->SetReplaceText("2");
        d->ClickReplaceAll();
        return false;
    });
    ASSERT_TRUE(replace->Execute());
    EXPECT_FALSE(replace->ExecuteResult);
    EXPECT_EQ(edit->GetText(), "one 2 1 2");
    EXPECT_TRUE(messages.empty());

    // Replace All whose only match is the one selected replaced something:
    // no "not found".
    edit->SetText("two x");
    edit->SetSelStart(0);
    edit->SetSelLength(3);
    SetCommonDialogAnswerer([&](TCommonDialog* D) {
        auto* d = dynamic_cast<TReplaceDialog*>(D);
        d->SetFindText("two");
        d->SetReplaceText("2");
        d->ClickReplaceAll();
        return false;
    });
    ASSERT_TRUE(replace->Execute());
    EXPECT_EQ(edit->GetText(), "2 x");
    EXPECT_TRUE(messages.empty());
    SetCommonDialogAnswerer({});
    SetMessageBoxAnswerer({});
}

// A dialog freed behind the action's back is replaced by a fresh one.
TEST_F(StdActnsTest, ADialogActionGetsAFreshDialogWhenItsDialogIsFreed)
{
    auto* font = Add<TFontEdit>();
    Focus(Dialog->EditName);
    delete font->GetDialog();
    ASSERT_NE(font->GetDialog(), nullptr);
    EXPECT_EQ(font->GetDialog()->GetName(), "FontDialog");
    SetCommonDialogAnswerer([](TCommonDialog*) { return true; });
    ASSERT_TRUE(font->Execute());
    EXPECT_TRUE(font->ExecuteResult);
    SetCommonDialogAnswerer({});
}

// The 8-bit open dialog holds a name outside the code page only with "?"
// in it: Open With says it cannot open that file and starts nothing,
// rather than handing a program a different name.
TEST_F(StdActnsTest, OpenWithRefusesANameTheEightBitDialogCouldNotHold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.path() + QString::fromStdU16String(u"/\u4E2D.vnl");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto* openWith = Add<TFileOpenWith>();
    EXPECT_EQ(openWith->GetCaption(), "Open with...");
    // A program that would leave a mark if it ran.
    openWith->SetProgram("/bin/touch");
    const QString mark = dir.path() + "/?.vnl";
    int accepted = 0;
    openWith->OnAccept = [&](TObject*) { ++accepted; };
    std::vector<AnsiString> messages;
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& Request) {
        messages.push_back(WideToAnsi(Request.Text));
        return int(mrOk);
    });
    SetCommonDialogAnswerer([&](TCommonDialog* D) {
        static_cast<TOpenDialog*>(D)->UserChoseWide({name.toStdU16String()}, 1);
        return true;
    });
    Focus(Dialog->EditName);
    ASSERT_TRUE(openWith->Execute());
    SetCommonDialogAnswerer({});
    SetMessageBoxAnswerer({});
    EXPECT_FALSE(openWith->ExecuteResult);
    EXPECT_EQ(accepted, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Cannot open \"" + openWith->Dialog()->GetFileName() + "\".");
    EXPECT_NE(openWith->Dialog()->GetFileName().find('?'), AnsiString::npos);
    EXPECT_FALSE(QFile::exists(mark));
}

} // namespace
