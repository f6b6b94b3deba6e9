// The program's wait: while an exchange waits for a printer, the program's
// events go on (a timer fires, as a click or a repaint would), a second
// exchange asked for meanwhile does nothing, and a cancel ends the exchange
// that waits at once, with no message: against the printer simulator.
#include "tests/link/LinkTestSupport.h"

#include "link/LinkWait.h"

#include "tests/support/EventPump.h"
#include "tests/support/HostilePeer.h"
#include "tests/support/PrinterSim.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>

#include <unistd.h>

namespace {

using namespace linktest;
using testsupport::PrinterSim;
using testsupport::PrinterSimOptions;

class LinkWaitTest : public ::testing::Test {
protected:
    LinkWaitTest()
    {
        testsupport::EnsureCoreApplication();
        Link.Controls = &Settings;
        Link.Display = &Display;
        Link.Messages = &Messages;
        Link.UseEventLoopWait();
        Link.NetworkTimeout = Link.SerialTimeout = 10000;
        SavedClass = PrinterModelClass;
        SavedFavourite = CurrentFavourite;
        PrinterModelClass = 1;
        CurrentFavourite = u"Line 1";
    }
    ~LinkWaitTest() override
    {
        PrinterModelClass = SavedClass;
        CurrentFavourite = SavedFavourite;
    }

    TPrinterLink Link;
    TLinkSettings Settings;
    TRecordingDisplay Display;
    TRecordingMessages Messages;

private:
    int SavedClass;
    WideString SavedFavourite;
};

TEST_F(LinkWaitTest, EventsRunWhileAnExchangeWaitsAndACancelEndsIt)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1).WithRule("READ_* late 8000"));
    PointAt(Settings, true, sim.Port(), "");
    int ticks = 0;
    bool busy = false, refused = true;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (sim.Requests().empty())
            return;
        // The printer has the command and has not answered: the link waits.
        busy = Link.Exchanging() && Display.Busy;
        AnsiString other;
        refused = !Link.SendAndLookForReply("READ_PRINTER_VERSION", other) && other.empty();
        timer.stop();
        Link.CancelExchange();
    });
    timer.start(20);
    AnsiString reply;
    EXPECT_FALSE(Link.SendAndLookForReply("READ_PRINTER_TYPE", reply));
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(busy);
    EXPECT_TRUE(refused);
    EXPECT_EQ(reply, "");
    // Stopped, not failed: nothing to tell, and the link is free again.
    EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front();
    EXPECT_FALSE(Link.Exchanging());
    EXPECT_FALSE(Display.Busy);
    EXPECT_EQ(sim.Requests().size(), 1u);

    // The next exchange is whole again.
    sim.Control("clear");
    EXPECT_TRUE(Link.SendAndLookForReply("READ_PRINTER_TYPE", reply));
    EXPECT_NE(reply.find("READ_PRINTER_TYPE="), AnsiString::npos);
    // A cancel between exchanges changes nothing.
    Link.CancelExchange();
    EXPECT_TRUE(Link.SendAndLookForReply("READ_PRINTER_TYPE", reply));
}

// A picture announced at ten megabytes and trickled: Stop ends the read at
// once, long before the link's own deadline, and says nothing.
TEST_F(LinkWaitTest, StopEndsATrickledReplyThatMayBeLong)
{
    using namespace std::chrono_literals;
    const AnsiString command = "READ_POSTVIEW_1TO1";
    testsupport::HostilePeer peer(testsupport::HostilePeer::Tcp,
                                  testsupport::PeerScript()
                                      .ReceiveUntil(command)
                                      .Send("^R.CS9999999")
                                      .Trickle(std::string(100000, 'p'), 1ms),
                                  120s);
    PointAt(Settings, true, peer.Port(), "");
    Link.NetworkTimeout = 60000;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Some of the reply has come: the link is reading it.
        if (peer.Received().find(command) == std::string::npos || !Link.Exchanging())
            return;
        timer.stop();
        Link.CancelExchange();
    });
    timer.start(200);
    AnsiString reply;
    EXPECT_FALSE(Link.SendAndLookForReply(command, reply));
    EXPECT_TRUE(Link.Stopped());
    EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front();
    EXPECT_FALSE(peer.LifetimeOver());
    EXPECT_LT(reply.size(), 100000u);
}

// The user presses Stop once a few percent of a long reply have come: the
// press waits in the event queue, as the user's click does, until the link
// lets the program's events run.
struct TStopWhileStreaming : TRecordingDisplay {
    explicit TStopWhileStreaming(TPrinterLink& link) : Link(link) {}
    void SetProgress(int percent) override
    {
        TRecordingDisplay::SetProgress(percent);
        if (percent < 3 || Pressed)
            return;
        Pressed = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                SeenDuring = Exchange;
                Link.CancelExchange();
            },
            Qt::QueuedConnection);
    }
    TPrinterLink& Link;
    bool Pressed = false;
    // The exchange under way, and the one during which the press was seen.
    int Exchange = 0, SeenDuring = 0;
};

// Two exchanges of one operation, each answered with ten megabytes at full
// speed (no read command, so the reply may be that long): the Stop pressed
// while the first reply streams ends the first, stopped by the user, and the
// second is answered whole.
TEST_F(LinkWaitTest, StopWhileAReplyStreamsAtFullSpeedEndsThatExchangeNotTheNext)
{
    using namespace std::chrono_literals;
    const AnsiString command = "PRINT_LABEL_COPIES 1";
    const std::string body(9999999, 'b');
    testsupport::HostilePeer peer(
        testsupport::HostilePeer::Tcp,
        testsupport::PeerScript().ReceiveUntil(command).Send("^R.CS9999999" + body + CheckValue(body)), 300s);
    PointAt(Settings, true, peer.Port(), "");
    TStopWhileStreaming stopping(Link);
    Link.Display = &stopping;

    stopping.Exchange = 1;
    AnsiString first;
    EXPECT_FALSE(Link.SendAndLookForReply(command, first));
    EXPECT_EQ(stopping.SeenDuring, 1) << "the Stop was seen only after the reply had ended";
    EXPECT_TRUE(Link.Stopped());
    EXPECT_EQ(Link.LastEnd(), TPrinterLink::TExchangeEnd::Unanswered);
    EXPECT_LT(first.size(), body.size());
    EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front();

    stopping.Exchange = 2;
    AnsiString second;
    EXPECT_TRUE(Link.SendAndLookForReply(command, second));
    EXPECT_FALSE(Link.Stopped());
    EXPECT_EQ(Link.LastEnd(), TPrinterLink::TExchangeEnd::Answered);
    EXPECT_EQ(second.size(), body.size());
    EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front();
    EXPECT_FALSE(peer.LifetimeOver());
    Link.Display = &Display;
}

// A wait interrupted at the moment its descriptor became ready ends as one
// whose time ran out: 0, nothing marked ready, whichever way it waits.
TEST(LinkWaitInterrupt, AnInterruptedWaitReportsNothingReady)
{
    testsupport::EnsureCoreApplication();
    for (const int timeoutMs : {0, 60000}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // Queued, so it runs inside the wait's turn of the events.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                ASSERT_EQ(write(ends[1], "r", 1), 1);
                InterruptLinkWait();
            },
            Qt::QueuedConnection);
        pollfd fd{ends[0], POLLIN, 0};
        EXPECT_EQ(EventLoopPoll(&fd, 1, timeoutMs), 0) << "a wait of " << timeoutMs << " ms";
        EXPECT_EQ(fd.revents, 0) << "a wait of " << timeoutMs << " ms";
        // Not interrupted, the same byte is seen.
        EXPECT_EQ(EventLoopPoll(&fd, 1, timeoutMs), 1);
        close(ends[0]);
        close(ends[1]);
    }
}

} // namespace
