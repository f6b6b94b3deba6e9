// Waiting for a printer in the diagnostics window: while a command waits for
// an answer the status line offers Stop, and Stop or Escape ends the wait at
// once, without the time-out's message, leaving the link free for the next
// command; a reply that trickles in goes on painting the windows until Stop
// ends it; a box that comes up while the busy cursor shows has the normal
// cursor. Against the printer simulator, through the program's own wait.
#include "tests/diagnostics/DiagnosticsTestSupport.h"

#include "diagnostics/DiagnosticsValues.h"
#include "diagnostics/ScopeFile.h"
#include "link/KeywordCrc.h"
#include "platform/gui/forms/Screen.h"
#include "tests/support/HostilePeer.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <chrono>
#include <filesystem>
#include <functional>

using namespace diagtest;

namespace {

// Input as the window system hands it to the program (spontaneous): what
// the link's wait holds back or lets through. (Sending an event makes it
// one of the program's own; the application is given it directly.)
void AsFromTheUser(QWidget* widget, QEvent& event)
{
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(widget, &event);
}

void UserKey(QWidget* widget, int key)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        AsFromTheUser(widget, event);
    }
}

void UserClick(QWidget* widget)
{
    const QPointF at = widget->rect().center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    AsFromTheUser(widget, press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    AsFromTheUser(widget, release);
}

// The main window's share of an exchange: the busy cursor on the screen (as
// the main window sets it) and the progress of a long reply.
struct TScreenDisplay : TLinkDisplay {
    void SetBusyCursor(bool busy) override { Screen->SetCursor(busy ? crHourGlass : crDefault); }
    void SetProgress(int percent) override
    {
        Progress = percent;
        if (WhenProgress)
            WhenProgress(percent);
    }
    // The count-down counts while the printer is asked.
    void SetCountdown(int seconds) override
    {
        if (seconds > 0 && WhileCounting)
            WhileCounting();
    }
    int Progress = 0;
    // Told of each change of the progress, as the reply comes.
    std::function<void(int)> WhenProgress;
    std::function<void()> WhileCounting;
};

// Counts the paintings of a window's widgets.
class TPaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
    int Paints = 0;
};

class WaitForPrinter : public DiagnosticsTest {
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        // A printer given half a minute to answer: a wait that ends sooner
        // and says nothing of it was stopped.
        AddFavourite("Patient", PrinterTypeOf(1), "127.0.0.1", std::to_string(Sim->Port()), "30");
        ::SelectPrinter(CurrentFavourite = u"Patient");
        SavedDisplay = PrinterLink.Display;
        PrinterLink.Display = &Display;
        // The program's wait, on a clock that waits for the user's Stop.
        UseClock(linktest::TSimulatorClock::TWait::Program, false);
    }
    void TearDown() override
    {
        Display.WhenProgress = nullptr;
        Watch.stop();
        PrinterLink.Display = SavedDisplay;
        Screen->SetCursor(crDefault);
        DiagnosticsTest::TearDown();
    }

    // Runs `step` from the event loop, as soon as `ready` holds, once.
    void When(std::function<bool()> ready, std::function<void()> step)
    {
        Watch.stop();
        Watch.disconnect();
        Watch.setInterval(10);
        QObject::connect(&Watch, &QTimer::timeout, [this, ready, step] {
            if (!ready())
                return;
            Watch.stop();
            step();
        });
        Watch.start();
    }
    // Once the printer has a request whose body is `body`.
    std::function<bool()> Asked(const std::string& body)
    {
        return [this, body] {
            for (const testsupport::SimRequest& request : Sim->Requests())
                if (request.Body == body)
                    return true;
            return false;
        };
    }
    QWidget* StopWidget() const { return WidgetOf(Window->StopButton->Button()->Handle()); }
    WideString Status() const { return Window->_StatusBarDiagnostics->GetSimpleText(); }

    TScreenDisplay Display;
    TLinkDisplay* SavedDisplay = nullptr;
    QTimer Watch;
};

TEST_F(WaitForPrinter, StopInTheStatusLineEndsTheWaitForASilentPrinter)
{
    Sim->Misbehave("times=1 TEST_FORMAT_1 noreply");
    bool offered = false;
    WideString waiting;
    When(Asked("TEST_FORMAT_1"), [&] {
        offered = Window->StopButton->Shown() && StopWidget()->isVisible();
        waiting = Status();
        UserClick(StopWidget());
    });
    Window->ToolButtonTestFormat[0]->Click();
    EXPECT_TRUE(offered) << "no Stop while the printer was asked";
    EXPECT_EQ(waiting, SendingStatusText("TEST_FORMAT_1", u"Patient"));
    EXPECT_EQ(Status(), StoppedStatusText("TEST_FORMAT_1", u"Patient"));
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_FALSE(Window->StopButton->Shown());
    EXPECT_FALSE(PrinterLink.Exchanging());

    // The link is free: the next command is answered.
    Window->SpeedButtonServiceData->Click();
    EXPECT_EQ(Window->_LabelPrintCycles->GetCaption(), u"12480");
    EXPECT_FALSE(Window->StopButton->Shown());
}

TEST_F(WaitForPrinter, EscapeEndsTheWaitAndThenClosesTheWindow)
{
    Sim->Misbehave("times=1 READ_PRINTS_DONE noreply");
    const std::string asked = "READ_PRINTS_DONE\r\nREAD_SERVICE_TIME";
    When(Asked(asked), [&] { UserKey(WidgetOf(Window->Handle()), Qt::Key_Escape); });
    Window->SpeedButtonServiceData->Click();
    EXPECT_EQ(Status(), StoppedStatusText(asked, u"Patient"));
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_TRUE(Window->GetVisible()) << "Escape while the printer was asked closed the window";

    // Escape when nothing waits closes the window, as it closes a dialog.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(Window->Handle()), &escape);
    EXPECT_FALSE(Window->GetVisible()) << "Escape left the window open";
}

TEST_F(WaitForPrinter, StopEndsEveryExchangeOfTheTimingsNotOnlyTheOneThatWaits)
{
    // The print-cycle timings ask nineteen questions on one link.
    Sim->Misbehave("* noreply");
    When([this] { return RequestCount() == 1; }, [&] { UserClick(StopWidget()); });
    Window->ToolButtonGetPrintcyleInformation->Click();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(RequestCount(), 1u) << "questions went on after Stop";
    EXPECT_FALSE(Window->StopButton->Shown());
    EXPECT_FALSE(PrinterLink.Exchanging());
    Sim->ClearMisbehaviour();
    Window->SpeedButtonServiceData->Click();
    EXPECT_EQ(Window->_LabelPrintCycles->GetCaption(), u"12480");
}

// A printer that answers a test format with ten megabytes at full speed,
// every time: Escape pressed while the first answer streams (once a few
// percent of it have come; the key waits in the event queue, as the user's
// does) ends that command, and the same command asked again is answered
// whole.
TEST_F(WaitForPrinter, EscapeWhileAnAnswerStreamsEndsThatCommandNotTheNext)
{
    using namespace std::chrono_literals;
    const std::string body(9999999, 'f');
    const uint32_t check = KeywordCrc(body);
    testsupport::HostilePeer peer(testsupport::HostilePeer::Tcp,
                                  testsupport::PeerScript()
                                      .ReceiveUntil("TEST_FORMAT_1")
                                      .Send("^R.CS9999999" + body + char(check >> 8) + char(check & 0xFF)),
                                  300s);
    AddFavourite("Streaming", PrinterTypeOf(1), "127.0.0.1", std::to_string(peer.Port()), "30");
    ::SelectPrinter(CurrentFavourite = u"Streaming");
    int command = 1, seenDuring = 0;
    bool pressed = false;
    Display.WhenProgress = [&](int percent) {
        if (percent < 3 || pressed)
            return;
        pressed = true;
        QMetaObject::invokeMethod(
            QApplication::instance(),
            [&] {
                seenDuring = command;
                UserKey(WidgetOf(Window->Handle()), Qt::Key_Escape);
            },
            Qt::QueuedConnection);
    };
    Window->ToolButtonTestFormat[0]->Click();
    EXPECT_EQ(seenDuring, 1) << "Escape was seen only after the answer had ended";
    EXPECT_EQ(Status(), StoppedStatusText("TEST_FORMAT_1", u"Streaming"));
    EXPECT_TRUE(Window->GetVisible());
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();

    command = 2;
    Window->ToolButtonTestFormat[0]->Click();
    EXPECT_FALSE(PrinterLink.Stopped());
    EXPECT_EQ(PrinterLink.LastEnd(), TPrinterLink::TExchangeEnd::Answered);
    EXPECT_NE(Status(), StoppedStatusText("TEST_FORMAT_1", u"Streaming"));
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(peer.Connections(), 2);
}

// A scope trace of 9.6 MB that trickles in at 21 KB a second would take
// seven and a half minutes: the windows paint meanwhile, and Stop ends it.
TEST_F(WaitForPrinter, AReplyThatTricklesInGoesOnPaintingUntilStopEndsIt)
{
    Sim->Set("SCOPE_RECORDS", "1600000");
    Sim->Misbehave("times=1 READ_SCOPE_DATA trickle 21000");
    Window->ScopeCapturePauseMs = 0;
    TPaintCounter painted;
    int paintsBefore = -1;
    bool trickling = false, paintedWhileReading = false, stopTook = false;
    // However it goes, the wait is stopped within a minute of the first bytes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    When([&] { return Display.Progress >= 1 || std::chrono::steady_clock::now() > giveUp; },
         [&] {
             // Part of the trace is in: the window is asked to paint, and paints.
             trickling = Display.Progress >= 1 && PrinterLink.Exchanging();
             QApplication::instance()->installEventFilter(&painted);
             paintsBefore = painted.Paints;
             Window->Invalidate();
             When([&] { return painted.Paints > paintsBefore || std::chrono::steady_clock::now() > giveUp; },
                  [&] {
                      paintedWhileReading = painted.Paints > paintsBefore && PrinterLink.Exchanging();
                      QApplication::instance()->removeEventFilter(&painted);
                      UserClick(StopWidget());
                      stopTook = PrinterLink.Stopped();
                      // Bounded all the same.
                      PrinterLink.CancelExchange();
                  });
         });
    Window->ToolButtonScopeData->Click();
    EXPECT_TRUE(stopTook) << "Stop did not end the trickle";
    EXPECT_TRUE(trickling) << "the trace did not come in";
    EXPECT_TRUE(paintedWhileReading) << "the window did not paint while the trace came in";
    EXPECT_EQ(Status(), StoppedStatusText("READ_SCOPE_DATA", u"Patient"));
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_FALSE(std::filesystem::exists(Home->Home() / ScopeFileName)) << "a trace cut off was kept";
    // The printer and the link go on.
    Window->SpeedButtonServiceData->Click();
    EXPECT_EQ(Window->_LabelPrintCycles->GetCaption(), u"12480");
}

// "Printer did not respond" comes up while the link's busy cursor is on the
// screen: the box, and its OK, show the normal cursor. The printer's 5 s
// pass on the link's clock, which jumps over the wait for a silent printer.
TEST_F(WaitForPrinter, TheBoxOfAPrinterThatDidNotRespondHasTheNormalCursor)
{
    AddFavourite("Hasty", PrinterTypeOf(1), "127.0.0.1", std::to_string(Sim->Port()), "5");
    ::SelectPrinter(CurrentFavourite = u"Hasty");
    Clock->SetJumps(true);
    Sim->Misbehave("times=1 READ_PRINTS_DONE noreply");
    // A real box, answered with its OK button.
    SetMessageBoxAnswerer({});
    auto shape = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? cursor->shape() : Qt::ArrowCursor;
    };
    Qt::CursorShape waiting = Qt::ArrowCursor, overBox = Qt::WaitCursor;
    QString said;
    Display.WhileCounting = [&] { waiting = shape(); };
    When([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
         [&] {
             auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
             said = box->text();
             overBox = shape();
             box->button(QMessageBox::Ok)->click();
         });
    Window->SpeedButtonServiceData->Click();
    EXPECT_EQ(waiting, Qt::WaitCursor) << "no busy cursor while the printer was asked";
    EXPECT_EQ(said.toStdString(), "Printer did not respond");
    EXPECT_EQ(overBox, Qt::ArrowCursor) << "the busy cursor stayed over the box";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor outlived the exchange";
}

} // namespace
