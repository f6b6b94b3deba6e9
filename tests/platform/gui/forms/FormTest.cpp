// Forms made from their layouts: reading, modal dialogs and their results,
// closing, exceptions in event handlers.
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/platform/gui/TestDialog.h"

#include "platform/gui/forms/Frame.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/forms/Timer.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <memory>

namespace {

using guitest::GuiTest;

using guitest::When;

// Runs Action once the form is on the screen (inside its modal loop).
void WhenShown(TCustomForm* Form, std::function<void()> Action)
{
    // Form is captured by pointer, so the form has to stay alive until its GetShowing turns true
    // and the action has run.
    When([Form] { return Form->GetShowing(); }, std::move(Action));
}

// Maps a control's handle to its Qt widget, which is what guitest's Click, Key and Type are given.
QWidget* WidgetOfControl(TWinControl* Control)
{
    return WidgetOf(Control->Handle());
}

// Each test gets a fresh TTestDialog, owned by Application, built in SetUp and deleted in
// TearDown.
class FormTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Dialog = NewForm<TTestDialog>(Application);
    }
    void TearDown() override
    {
        // The dialog goes before the base fixture's teardown. Tests that delete it themselves set
        // Dialog to null, and deleting null does nothing.
        delete Dialog;
        GuiTest::TearDown();
    }
    TTestDialog* Dialog = nullptr;
};

TEST_F(FormTest, TheLayoutGivesTheFormItsPropertiesAndControls)
{
    EXPECT_EQ(Dialog->GetName(), "TestDialog");
    EXPECT_EQ(Dialog->GetCaption(), "Test dialog");
    EXPECT_EQ(Dialog->GetBorderStyle(), bsDialog);
    EXPECT_TRUE(Dialog->GetKeyPreview());
    EXPECT_EQ(Dialog->GetClientWidth(), 320);
    EXPECT_EQ(Dialog->GetClientHeight(), 180);
    // Both the parent and the owner of a layout's control are the form the layout was read into.
    EXPECT_EQ(Dialog->EditName->GetParent(), Dialog);
    EXPECT_EQ(Dialog->EditName->Owner, Dialog);
    EXPECT_EQ(Dialog->EditName->GetMaxLength(), 10);
    EXPECT_EQ(Dialog->LabelName->GetFocusControl(), Dialog->EditName);
    // Three items with the second chosen (index 1), laid out in two columns.
    EXPECT_EQ(Dialog->RadioGroupMode->GetItems()->Count(), 3);
    EXPECT_EQ(Dialog->RadioGroupMode->GetItemIndex(), 1);
    EXPECT_EQ(Dialog->RadioGroupMode->GetColumns(), 2);
    EXPECT_TRUE(Dialog->ButtonOK->GetDefault());
    EXPECT_TRUE(Dialog->ButtonCancel->Cancel);
    EXPECT_EQ(Dialog->ButtonOK->ModalResult, mrOk);
    EXPECT_EQ(Dialog->ButtonCancel->ModalResult, mrCancel);
    // The layout's tab order, not the order of the controls in it.
    EXPECT_EQ(Dialog->ButtonCancel->GetTabOrder(), 3);
    EXPECT_EQ(Dialog->ButtonOK->GetTabOrder(), 4);
    // A form read from its layout stays hidden until Show or ShowModal.
    EXPECT_FALSE(Dialog->GetVisible());
}

TEST_F(FormTest, AFormWithoutALayoutIsRefused)
{
    // No layout of that name exists, so the constructor throws EResNotFound.
    EXPECT_THROW(TForm(Application, "NoSuchLayout"), EResNotFound);
}

TEST_F(FormTest, ASecondFormOfTheSameLayoutGetsAFreeName)
{
    // The fixture's Dialog already holds "TestDialog", so these two get the suffixes _1 and _2.
    // Both are freed at the end of the test, before TearDown deletes Dialog.
    std::unique_ptr<TTestDialog> second(NewForm<TTestDialog>(Application));
    std::unique_ptr<TTestDialog> third(NewForm<TTestDialog>(Application));
    EXPECT_EQ(second->GetName(), "TestDialog_1");
    EXPECT_EQ(third->GetName(), "TestDialog_2");
    // The numbered name is the one registered under Application.
    EXPECT_EQ(Application->FindComponent("TestDialog_1"), second.get());
    // Each form builds its own controls from the layout.
    EXPECT_NE(second->EditName, Dialog->EditName);
}

TEST_F(FormTest, OnCreateRunsAfterTheConstructorHasBoundItsEvents)
{
    // OnCreate is bound only in the derived constructor, after TTestDialog's has finished. It
    // still runs, and it sees the caption from the layout. Had it never run, CaptionAtCreate would
    // keep "not run".
    struct TCreated : TTestDialog {
        explicit TCreated(TComponent* owner) : TTestDialog(owner)
        {
            OnCreate = [this](TObject*) { CaptionAtCreate = GetCaption(); };
        }
        AnsiString CaptionAtCreate = "not run";
    };
    std::unique_ptr<TCreated> form(NewForm<TCreated>(Application));
    EXPECT_EQ(form->CaptionAtCreate, "Test dialog");
}

// Name labels the trace and the test. Act runs while the dialog is up in its modal loop. Expected
// is what ShowModal has to return.
struct ModalCase {
    const char* Name;
    std::function<void(TTestDialog*)> Act;
    int Expected;
};

class ModalResultTest : public FormTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(ModalResultTest, ShowModalReturnsTheResultOfWhatEndedIt)
{
    const ModalCase& c = GetParam();
    SCOPED_TRACE(std::string(c.Name) + " is to end the dialog's modal loop");
    // c is taken by reference. GetParam's case outlives ShowModal, which only returns after Act
    // has run.
    WhenShown(Dialog, [this, &c] { c.Act(Dialog); });
    EXPECT_EQ(Dialog->ShowModal(), c.Expected);
    // Both the form's Visible flag and its window have to be hidden once the loop ends.
    EXPECT_FALSE(Dialog->GetVisible());
    EXPECT_FALSE(IsWindowVisible(Dialog->WindowHandle()));
}

// The last lambda turns each case's Name into the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, ModalResultTest,
    ::testing::Values(
        ModalCase{"ClickOK", [](TTestDialog* d) { guitest::Click(WidgetOfControl(d->ButtonOK)); }, mrOk},
        ModalCase{"ClickCancel", [](TTestDialog* d) { guitest::Click(WidgetOfControl(d->ButtonCancel)); },
                  mrCancel},
        ModalCase{"EnterTakesTheDefaultButton",
                  [](TTestDialog* d) {
                      // The key goes to the edit widget that has the focus. ButtonOK is the
                      // layout's default button.
                      d->EditName->SetFocus();
                      guitest::Key(Qt::Key_Return, Qt::NoModifier, "\r", WidgetOfControl(d->EditName));
                  },
                  mrOk},
        ModalCase{"EscapeTakesTheCancelButton",
                  [](TTestDialog* d) {
                      d->EditName->SetFocus();
                      guitest::Key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)),
                                   WidgetOfControl(d->EditName));
                  },
                  mrCancel},
        ModalCase{"EscapeClosesADialogWithoutACancelButton",
                  [](TTestDialog* d) {
                      // With Cancel cleared, the layout has no cancel button left, yet Escape must
                      // still end the loop with mrCancel.
                      d->ButtonCancel->Cancel = false;
                      d->CheckBoxKeep->SetFocus();
                      guitest::Key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)),
                                   WidgetOfControl(d->CheckBoxKeep));
                  },
                  mrCancel},
        ModalCase{"ClosingTheWindowCancels", [](TTestDialog* d) { WidgetOfControl(d)->close(); }, mrCancel},
        ModalCase{"TheProgramSetsTheResult", [](TTestDialog* d) { d->SetModalResult(mrYes); }, mrYes}),
    [](const ::testing::TestParamInfo<ModalCase>& info) { return std::string(info.param.Name); });

// An edit whose Return does something of its own there keeps it from the
// default button; Return elsewhere still presses that button.
TEST_F(FormTest, AnEditThatWantsReturnKeepsItFromTheDefaultButton)
{
    // WantReturns lets the edit take Return for itself.
    Dialog->EditName->WantReturns = true;
    int returns = 0;
    // The handler counts a Return and sets key to 0, so the key is used up.
    Dialog->EditName->OnKeyPress = [&](TObject*, char& key) {
        if (key == '\r') {
            ++returns;
            key = 0;
        }
    };
    // Return in the edit must leave the loop running. Return from the check box then goes to the
    // default button and ends it with mrOk.
    WhenShown(Dialog, [this, &returns] {
        Dialog->EditName->SetFocus();
        guitest::Key(Qt::Key_Return, Qt::NoModifier, "\r", WidgetOfControl(Dialog->EditName));
        EXPECT_EQ(returns, 1);
        EXPECT_EQ(Dialog->GetModalResult(), mrNone) << "Return in the edit pressed the default button";
        Dialog->CheckBoxKeep->SetFocus();
        guitest::Key(Qt::Key_Return, Qt::NoModifier, "\r", WidgetOfControl(Dialog->CheckBoxKeep));
    });
    EXPECT_EQ(Dialog->ShowModal(), mrOk);
    // Still 1: the second Return, from the check box, never reached the edit's OnKeyPress.
    EXPECT_EQ(returns, 1);
}

// A dialog shown again starts where it started the first time, not on the
// control that had the focus when it closed: keys typed at once go there.
TEST_F(FormTest, ADialogShownAgainStartsWithTheFocusWhereItFirstHadIt)
{
    // Records which widget held the focus when the dialog first came up.
    QWidget* first = nullptr;
    WhenShown(Dialog, [this, &first] {
        ASSERT_TRUE(guitest::PumpUntil([] { return GetFocus() != nullptr; }));
        first = WidgetOf(GetFocus());
        // Moving the focus before closing lets the second showing tell restored focus from kept
        // focus.
        Dialog->CheckBoxKeep->SetFocus();
        ASSERT_TRUE(guitest::PumpUntil([this] { return Dialog->CheckBoxKeep->Focused(); }));
        guitest::Key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)),
                     WidgetOfControl(Dialog->CheckBoxKeep));
    });
    ASSERT_EQ(Dialog->ShowModal(), mrCancel);
    ASSERT_EQ(first, WidgetOfControl(Dialog->EditName)) << "the first in the tab order";
    WhenShown(Dialog, [this] {
        EXPECT_TRUE(guitest::PumpUntil([this] { return Dialog->EditName->Focused(); }))
            << "the focus stayed where the dialog closed";
        EXPECT_EQ(Dialog->GetActiveControl(), Dialog->EditName);
        // Typed to whatever has the focus. The text check below passes only if that is the edit,
        // and the check box has to stay unchecked.
        guitest::Type("ab", WidgetOf(GetFocus()));
        // Ends the second modal loop with mrOk.
        Dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(Dialog->ShowModal(), mrOk);
    EXPECT_EQ(Dialog->EditName->GetText(), "ab");
    EXPECT_FALSE(Dialog->CheckBoxKeep->IsChecked());
}

// Where Tab moved the focus shows: a check box with the focus is drawn with
// a mark it does not have without it.
TEST_F(FormTest, ACheckBoxTheKeyboardFocusedIsDrawnWithAFocusMark)
{
    // Shown modelessly, so the test drives the focus itself without a modal loop.
    Dialog->Show();
    Dialog->EditName->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([this] { return Dialog->EditName->Focused(); }));
    QWidget* box = WidgetOfControl(Dialog->CheckBoxKeep);
    // Taken while the edit has the focus, so this image is the unfocused look.
    const QImage without = box->grab().toImage();
    // Tab to the radio group's chosen button, then to the check box.
    auto tab = [] { guitest::Key(Qt::Key_Tab, Qt::NoModifier, "\t", WidgetOf(GetFocus())); };
    tab();
    ASSERT_TRUE(guitest::PumpUntil([this] { return !Dialog->EditName->Focused(); }));
    tab();
    ASSERT_TRUE(guitest::PumpUntil([this] { return Dialog->CheckBoxKeep->Focused(); }));
    // Lets pending repaints finish before the widget is grabbed.
    guitest::Settle();
    const QImage with = box->grab().toImage();
    EXPECT_NE(with, without) << "the focused check box looks as it did without the focus";
    tab();
    ASSERT_TRUE(guitest::PumpUntil([this] { return !Dialog->CheckBoxKeep->Focused(); }));
    guitest::Settle();
    // Once the focus has moved on, the box has to look exactly as it did before.
    EXPECT_EQ(box->grab().toImage(), without) << "the mark stayed when the focus went on";
    Dialog->Hide();
}

TEST_F(FormTest, ARefusedCloseQueryKeepsTheDialogOpenUntilItAgrees)
{
    int asked = 0;
    // Refuses on the first ask (asked = 1) and agrees on the second (asked = 2).
    Dialog->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++asked >= 2; };
    std::vector<TCloseAction> closes;
    // Records the close action of each close that goes ahead. Exactly one, caHide, is expected.
    Dialog->OnClose = [&](TObject*, TCloseAction& action) { closes.push_back(action); };
    // OK's mrOk is refused by the close query, so the result falls back to mrNone and the dialog
    // stays up. Then Cancel is clicked and the second ask agrees.
    WhenShown(Dialog, [this, &asked] {
        guitest::Click(WidgetOfControl(Dialog->ButtonOK));
        // Once the first close was refused, the dialog is still there.
        When([this, &asked] { return asked == 1 && Dialog->GetModalResult() == mrNone; },
             [this] {
                 EXPECT_TRUE(Dialog->GetVisible());
                 guitest::Click(WidgetOfControl(Dialog->ButtonCancel));
             });
    });
    EXPECT_EQ(Dialog->ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
    // OnClose ran only for the close that was let through.
    EXPECT_EQ(closes, std::vector<TCloseAction>{caHide});
}

TEST_F(FormTest, ShowModalOnAVisibleFormIsRefused)
{
    Dialog->Show();
    // A form already shown cannot go modal, and ShowModal throws EInvalidOperation.
    EXPECT_THROW(Dialog->ShowModal(), EInvalidOperation);
    Dialog->Hide();
}

TEST_F(FormTest, AFormBeingDestroyedDoesNotBecomeTheFocusedFormAgain)
{
    // Taking the children's windows down moves the focus; the dying form must
    // not be stored as the screen's focused or active form on the way.
    auto* other = NewForm<TTestDialog>(Application);
    // Another focused form gives the focus somewhere live to go once Dialog is deleted.
    other->Show();
    other->EditName->SetFocus();
    Dialog->Show();
    Dialog->EditName->SetFocus();
    ASSERT_EQ(Screen->FocusedForm(), Dialog);
    // Kept only to compare addresses, and never dereferenced.
    const TCustomForm* dying = Dialog;
    delete Dialog;
    // Keeps TearDown from deleting the form a second time.
    Dialog = nullptr;
    EXPECT_NE(Screen->FocusedForm(), dying);
    EXPECT_NE(Screen->ActiveForm(), dying);
    // The next focus change reads the screen's forms: it must find live ones.
    other->EditName->SetFocus();
    EXPECT_EQ(Screen->FocusedForm(), other);
    delete other;
}

TEST_F(FormTest, OnShowAndOnHideFollowTheVisibility)
{
    std::vector<std::string> events;
    Dialog->OnShow = [&](TObject*) { events.push_back("show"); };
    Dialog->OnHide = [&](TObject*) { events.push_back("hide"); };
    Dialog->Show();
    EXPECT_TRUE(IsWindowVisible(Dialog->WindowHandle()));
    Dialog->Hide();
    Dialog->Show();
    // Close hides the form and fires OnHide just as Hide does.
    Dialog->Close();
    EXPECT_EQ(events, (std::vector<std::string>{"show", "hide", "show", "hide"}));
}

TEST_F(FormTest, AnExceptionInAClickHandlerIsShownAndTheProgramGoesOn)
{
    int clicks = 0;
    // Only the first click throws, so the second tells whether the control still works.
    Dialog->CheckBoxKeep->OnClick = [&](TObject*) {
        if (++clicks == 1)
            throw EConvertError("'abc' is not a valid integer value");
    };
    Dialog->Show();
    QWidget* box = WidgetOfControl(Dialog->CheckBoxKeep);
    guitest::Click(box);
    ASSERT_EQ(Boxes.size(), 1u);
    // The box shows the exception's message with a period added, and a stop icon.
    EXPECT_EQ(Boxes[0].Text, u"'abc' is not a valid integer value.");
    EXPECT_EQ(Boxes[0].Flags & MB_ICONMASK, MB_ICONSTOP);
    // The next click is handled as usual.
    guitest::Click(box);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Boxes.size(), 1u);
    Dialog->Hide();
}

TEST_F(FormTest, OnExceptionTakesTheExceptionInsteadOfTheBoxAndEAbortIsSilent)
{
    std::vector<std::string> seen;
    // With a handler set, the handler gets the exception instead of a box being shown.
    Application->OnException = [&](TObject* sender, Exception* e) {
        seen.push_back(e->Message);
        // The button reports its click to the form, whose window procedure catches it.
        EXPECT_EQ(sender, Dialog);
    };
    int n = 0;
    Dialog->ButtonOK->OnClick = [&](TObject*) {
        // The first click throws a plain Exception. Every later click throws EAbort.
        if (n++ == 0)
            throw Exception("first");
        throw EAbort("quiet");
    };
    Dialog->Show();
    guitest::Click(WidgetOfControl(Dialog->ButtonOK));
    guitest::Click(WidgetOfControl(Dialog->ButtonOK));
    // Cleared before the checks, so the handler, which refers to locals, is not left behind on
    // Application.
    Application->OnException = nullptr;
    // Only "first": EAbort reached neither the handler nor a box.
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    EXPECT_TRUE(Boxes.empty());
    Dialog->Hide();
}

TEST_F(FormTest, AnExceptionInATimerIsShownAndTheTimerGoesOn)
{
    // No owner. The timer fires every millisecond and lives only in this scope.
    TTimer timer(nullptr);
    timer.SetInterval(1);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        if (++ticks == 1)
            throw Exception("tick failed");
    };
    // Three ticks show the timer kept firing after the first one threw.
    ASSERT_TRUE(guitest::PumpUntil([&] { return ticks >= 3; }));
    // Stopped before timer and ticks go out of scope.
    timer.SetEnabled(false);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, u"tick failed.");
}

TEST_F(FormTest, FramesOfOneLayoutLiveSideBySideOnOneOwner)
{
    std::unique_ptr<TForm> host(new TForm(Application));
    // Two frames from the same layout, both under the same owner and parent.
    auto* first = new TFrame(host.get(), "TestFrame");
    auto* second = new TFrame(host.get(), "TestFrame");
    first->SetParent(host.get());
    second->SetParent(host.get());
    EXPECT_EQ(first->GetName(), "TestFrame");
    EXPECT_EQ(second->GetName(), "TestFrame_1");
    // The components of each frame's layout are its own.
    auto* edit1 = qobject_cast<TEdit*>(first->FindComponent("EditValue"));
    auto* edit2 = qobject_cast<TEdit*>(second->FindComponent("EditValue"));
    ASSERT_NE(edit1, nullptr);
    ASSERT_NE(edit2, nullptr);
    EXPECT_NE(edit1, edit2);
    // The edit sits inside a container of the frame, not directly on it.
    EXPECT_EQ(edit1->GetParent()->GetParent(), first);
}

} // namespace

namespace {

TEST_F(FormTest, AMenuBarTakesItsRoomFromTheClientArea)
{
    std::unique_ptr<TForm> form(new TForm(Application));
    form->SetBounds(10, 10, 300, 200);
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    // alClient makes the panel follow the client height, which shows whether the panel is
    // re-aligned after the bar takes its room.
    panel->SetAlign(alClient);
    form->Show();
    const TRect window = form->BoundsRect();
    const int clientHeight = form->GetClientHeight();
    auto* bar = new QWidget;
    form->SetMenuBarWidget(bar);
    // The client height lost to the bar, for example 200 before and 180 after gives 20.
    const int menu = clientHeight - form->GetClientHeight();
    EXPECT_GE(menu, GetSystemMetrics(SM_CYMENU));
    // The outer bounds are unchanged, so the room came from inside the window.
    EXPECT_EQ(form->BoundsRect(), window);
    EXPECT_EQ(panel->GetHeight(), form->GetClientHeight());
    // The bar goes on the form's outer widget, and the client widget moves down by exactly the
    // room it lost.
    EXPECT_EQ(bar->parentWidget(), WidgetOf(form->Handle()));
    EXPECT_EQ(ClientWidgetOf(form->Handle())->y(), menu);
}

} // namespace
