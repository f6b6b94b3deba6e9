// The application and screen objects: the message loop and its end,
// posted messages and OnMessage, activation, hints, the cursor and the forms
// of the screen, message boxes through the answerer.
#include "tests/platform/gui/GuiTestSupport.h"

#include "platform/gui/forms/HintWindow.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/stdctrls/Panel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <memory>

namespace {

using guitest::GuiTest;

// A control that answers a message of its own, as the program's windows do.
class TCounter : public TPanel {
public:
    using TPanel::TPanel;
    // The WParam of every WM_USER + 9 message that reached Dispatch, in order of arrival.
    std::vector<WPARAM> Seen;

protected:
    // WM_USER + 9 is answered here with 42 and never reaches TPanel; every other message takes the
    // panel's usual path.
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == WM_USER + 9) {
            Seen.push_back(Message.WParam);
            Message.Result = 42;
            return;
        }
        TPanel::Dispatch(Message);
    }
};

class ApplicationTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The form has no owner, so the unique_ptr alone frees it; the Counter is owned by the
        // form and goes with it.
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(10, 10, 300, 200);
        Counter = new TCounter(Form.get());
        Counter->SetParent(Form.get());
        Counter->SetBounds(10, 10, 100, 50);
        // The form is shown, so the counter has a window to post to and can take focus.
        Form->Show();
    }
    void TearDown() override
    {
        // Application outlives each test, and these handlers capture test locals by reference, so
        // every one is cleared; CancelHint stops a pending hint before the form is freed.
        Application->OnMessage = nullptr;
        Application->OnHint = nullptr;
        Application->OnShowHint = nullptr;
        Application->OnActivate = nullptr;
        Application->OnDeactivate = nullptr;
        Application->CancelHint();
        Form.reset();
        GuiTest::TearDown();
    }
    std::unique_ptr<TForm> Form;
    TCounter* Counter = nullptr;
};

TEST_F(ApplicationTest, PostedMessagesReachTheControlThroughOnMessageInOrder)
{
    std::vector<WPARAM> looked;
    // OnMessage sees each message the loop takes from the queue before it is dispatched; setting
    // handled keeps it from the control.
    Application->OnMessage = [&](MSG& msg, bool& handled) {
        if (msg.message != WM_USER + 9)
            return;
        EXPECT_EQ(msg.hwnd, Counter->Handle());
        looked.push_back(msg.wParam);
        // Only 2 is marked handled, so of 1, 2 and 3 the counter gets 1 and 3.
        handled = msg.wParam == 2;
    };
    for (WPARAM i = 1; i <= 3; ++i)
        PostMessage(Counter->Handle(), WM_USER + 9, i, 0);
    // Posting only queues a message; nothing reaches the counter until the loop runs.
    EXPECT_TRUE(Counter->Seen.empty());
    Application->ProcessMessages();
    EXPECT_EQ(looked, (std::vector<WPARAM>{1, 2, 3}));
    EXPECT_EQ(Counter->Seen, (std::vector<WPARAM>{1, 3}));
    // A sent message is a direct call, not a message of the loop.
    EXPECT_EQ(SendMessageA(Counter->Handle(), WM_USER + 9, 4, 0), 42);
    EXPECT_EQ(looked.size(), 3u);
}

TEST_F(ApplicationTest, ActivationOfTheApplicationRunsItsEvents)
{
    std::vector<std::string> events;
    Application->OnActivate = [&](TObject*) { events.push_back("activate"); };
    Application->OnDeactivate = [&](TObject*) { events.push_back("deactivate"); };
    // A zero wParam deactivates and a nonzero one activates; the events follow the order of the
    // sends, and the last send leaves the application active.
    SendMessageA(Application->Handle(), WM_ACTIVATEAPP, 0, 0);
    SendMessageA(Application->Handle(), WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"deactivate", "activate"}));
    EXPECT_TRUE(Application->Active());
}

TEST_F(ApplicationTest, TheScreenKnowsTheFormsAndTheFocusedOne)
{
    auto second = std::make_unique<TForm>(nullptr);
    // At least the fixture's form and this unshown one are counted.
    EXPECT_GE(Screen->FormCount(), 2);
    bool found = false;
    for (int i = 0; i < Screen->FormCount(); ++i)
        found = found || Screen->Forms(i) == second.get();
    EXPECT_TRUE(found);
    // The counter is made a tab stop and focused, so it is the screen's active control and its
    // form is the active form.
    Counter->SetTabStop(true);
    Counter->SetFocus();
    EXPECT_EQ(Screen->ActiveForm(), Form.get());
    EXPECT_EQ(Screen->ActiveControl(), Counter);
    // The pointer is kept only to compare addresses once the form is freed; it is never
    // dereferenced.
    TForm* gone = second.get();
    second.reset();
    for (int i = 0; i < Screen->FormCount(); ++i)
        EXPECT_NE(Screen->Forms(i), gone);
}

TEST_F(ApplicationTest, TheScreenCursorCoversEverythingUntilItIsTheDefaultAgain)
{
    // Each cursor other than the default replaces the override cursor instead of stacking on it,
    // so after two sets a single crDefault leaves none.
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crHandPoint);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ApplicationTest, AHintShowsItsShortPartAndTheApplicationHintTheLongOne)
{
    // A zero pause lets the hint show on the first mouse move.
    Application->HintPause = 0;
    Counter->SetShowHint(true);
    // The part before '|' is shown in the hint window; the part after it becomes the application's
    // hint, as reported to OnHint.
    Counter->SetHint("Count|Counts the messages it gets");
    std::vector<std::string> hints;
    Application->OnHint = [&](TObject*) { hints.push_back(Application->GetHint()); };
    QWidget* surface = ClientWidgetOf(Counter->Handle());
    guitest::MouseEvent(surface, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    ASSERT_TRUE(guitest::PumpUntil(
        [] { return Application->HintWindow() && Application->HintWindow()->GetShowing(); }));
    EXPECT_EQ(Application->HintWindow()->GetCaption(), "Count");
    EXPECT_EQ(hints, std::vector<std::string>{"Counts the messages it gets"});
    // A key ends the hint.
    Counter->SetFocus();
    // A Shift key press while the counter has focus is enough to take the hint down.
    guitest::Key(Qt::Key_Shift, Qt::ShiftModifier, QString(), surface);
    EXPECT_FALSE(Application->HintWindow()->GetShowing());
}

TEST_F(ApplicationTest, OnShowHintMayChangeOrRefuseTheHint)
{
    Application->HintPause = 0;
    Counter->SetShowHint(true);
    Counter->SetHint("Count");
    bool allow = false;
    // OnShowHint gets the text by reference and may rewrite it; a false canShow refuses the hint.
    Application->OnShowHint = [&](AnsiString& text, bool& canShow, THintInfo& info) {
        EXPECT_EQ(info.HintControl, Counter);
        text = "Changed";
        canShow = allow;
    };
    QWidget* surface = ClientWidgetOf(Counter->Handle());
    guitest::MouseEvent(surface, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    // Pending work runs; with canShow false no hint window is shown, or none exists.
    guitest::Settle();
    EXPECT_TRUE(!Application->HintWindow() || !Application->HintWindow()->GetShowing());
    allow = true;
    // Shown straight at the counter's client point 5,5 on the screen, now allowed and with the
    // rewritten text.
    Application->ActivateHint(Counter->ClientToScreen(TPoint(5, 5)));
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_EQ(Application->HintWindow()->GetCaption(), "Changed");
}

TEST_F(ApplicationTest, AHintGoesAfterItsHidePause)
{
    Application->HintPause = 0;
    // The hide pause reaches OnShowHint as HideTimeout; at 1 the hint goes almost at once, which
    // the pump waits for.
    Application->HintHidePause = 1;
    Counter->SetShowHint(true);
    Counter->SetHint("Count");
    int shown = 0;
    Application->OnShowHint = [&](AnsiString&, bool&, THintInfo& info) {
        EXPECT_EQ(info.HideTimeout, 1);
        ++shown;
    };
    QWidget* surface = ClientWidgetOf(Counter->Handle());
    guitest::MouseEvent(surface, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    ASSERT_TRUE(guitest::PumpUntil([&] { return shown == 1 && !Application->HintWindow()->GetShowing(); }));
    // Application is shared by the tests, so the hide pause is set back here.
    Application->HintHidePause = 2500;
}

TEST_F(ApplicationTest, MessageBoxesGoToTheAnswererWithTheirText)
{
    Application->SetTitle("Varnimo");
    // Answer is what each box returns, and Boxes records each request in the order made, including
    // a ShowMessage that returns nothing.
    Answer = IDNO;
    EXPECT_EQ(Application->MessageBox("Save label?", "Question", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    Answer = mrYes;
    // MessageDlg with mtConfirmation gets "Confirm" as its caption; ShowMessage takes the
    // application's title.
    EXPECT_EQ(MessageDlg("Overwrite?", mtConfirmation, mbYesNo, 0), mrYes);
    ShowMessage("Done");
    EXPECT_EQ(MessageBoxW(nullptr, u"\u4E2D", u"Wide", MB_OK), mrYes);
    ASSERT_EQ(Boxes.size(), 4u);
    EXPECT_EQ(Boxes[0].Text, u"Save label?");
    EXPECT_EQ(Boxes[0].Caption, u"Question");
    EXPECT_EQ(Boxes[0].Flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(Boxes[1].Kind, TMessageBoxRequest::MessageDlgKind);
    EXPECT_EQ(Boxes[1].Caption, u"Confirm");
    EXPECT_EQ(Boxes[1].Buttons, mbYesNo);
    EXPECT_EQ(Boxes[2].Kind, TMessageBoxRequest::ShowMessageKind);
    EXPECT_EQ(Boxes[2].Caption, u"Varnimo");
    EXPECT_EQ(Boxes[3].Text, u"\u4E2D");
}

TEST_F(ApplicationTest, AnExceptionShownByTheApplicationEndsWithAFullStop)
{
    struct Row {
        const char* Message;
        const char16_t* Shown;
    };
    // A full stop is added unless the text ends in '.' or '!': "Really?" becomes "Really?.", and
    // an empty text stays empty.
    for (const Row& row : {Row{"No printer", u"No printer."}, Row{"Done.", u"Done."},
                           Row{"Really?", u"Really?."}, Row{"Stop!", u"Stop!"}, Row{"", u""}}) {
        Exception e(row.Message);
        Application->ShowException(&e);
        ASSERT_FALSE(Boxes.empty());
        EXPECT_EQ(Boxes.back().Text, row.Shown);
    }
}

// The death test runs the body in a child process, so terminating the application there does not
// end the other tests.
TEST(ApplicationRunTest, TerminateEndsTheMessageLoop)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // In a process of its own: the application is terminated for good.
    EXPECT_EXIT(
        {
            Application->Initialize();
            SetMessageBoxAnswerer([](const TMessageBoxRequest&) { return IDOK; });
            auto* form = new TForm(Application);
            Application->MainForm = form;
            // Closing the main form ends the program.
            QTimer::singleShot(0, [form] { form->Close(); });
            Application->Run();
            std::exit(Application->Terminated() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

TEST_F(ApplicationTest, AMessageHookSeesMessagesBeforeOnMessageAndCanTakeThem)
{
    std::vector<std::string> order;
    // Hooks see each message before OnMessage; returning true takes the message, so neither
    // OnMessage nor the counter sees it.
    Application->MessageHooks.push_back([&](MSG& msg) {
        if (msg.message != WM_USER + 9)
            return false;
        order.push_back("hook " + std::to_string(msg.wParam));
        return msg.wParam == 1;
    });
    Application->OnMessage = [&](MSG& msg, bool&) {
        if (msg.message == WM_USER + 9)
            order.push_back("OnMessage " + std::to_string(msg.wParam));
    };
    PostMessage(Counter->Handle(), WM_USER + 9, 1, 0);
    PostMessage(Counter->Handle(), WM_USER + 9, 2, 0);
    Application->ProcessMessages();
    // Application keeps its hooks across tests, so this one is removed at once.
    Application->MessageHooks.clear();
    EXPECT_EQ(order, (std::vector<std::string>{"hook 1", "hook 2", "OnMessage 2"}));
    EXPECT_EQ(Counter->Seen, std::vector<WPARAM>{2});
}

} // namespace
