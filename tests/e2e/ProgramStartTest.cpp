#include "tests/e2e/X11Session.h"
#include "tests/support/HostilePeer.h"
#include "tests/support/TempHome.h"

#include <QProcess>
#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ProgramStart, MainWindowOpensFromItsLayoutAndClosesCleanly)
{
    QProcess program;
    e2e::StartProgram(program);
    ASSERT_TRUE(program.waitForStarted(e2e::StartMs));

    e2e::X11Session x;
    uint32_t window = x.WaitForWindow("Varnimo", e2e::StartBound);
    ASSERT_NE(window, 0u) << "no window titled Varnimo appeared";

    QImage shot = x.Grab(window);
    ASSERT_FALSE(shot.isNull());
    // The window's client area has the size its layout (FormMain.form) gives it
    // (it asks to be maximised, which takes a window manager; the test server has none).
    EXPECT_EQ(shot.width(), 1100);
    EXPECT_EQ(shot.height(), 700);
    EXPECT_TRUE(shot.save(QString::fromStdString((testsupport::TestOutput() / "main-window.png").string())));

    x.Close(window);
    ASSERT_TRUE(program.waitForFinished(10000)) << "the program did not end after its window closed";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// Starts the program with the session bus at `address` (served by `bus`):
// its main window shows while the bus still holds its lines, and the
// program ends when the window is closed (as the desktop's Alt+F4 closes it).
// The program spoke to the bus once, to look at it, and then left it aside:
// nothing of it waited on a bus that does not answer as one.
void WindowShowsAndClosesBesideBus(const std::string& address, const testsupport::HostilePeer& bus)
{
    QProcess program;
    e2e::StopOnExit stop(program);
    e2e::StartProgram(program, {}, e2e::ProgramPath(),
                      {QString::fromStdString("DBUS_SESSION_BUS_ADDRESS=" + address)});
    ASSERT_TRUE(program.waitForStarted(e2e::StartMs));

    e2e::X11Session x;
    const uint32_t window = x.WaitForWindow("Varnimo", e2e::StartBound);
    ASSERT_NE(window, 0u) << "no main window beside the bus";
    EXPECT_FALSE(bus.LifetimeOver()) << "the bus closed its lines before the window showed";
    EXPECT_GE(bus.Connections(), 1) << "the program never spoke to the bus";

    x.Close(window);
    ASSERT_TRUE(program.waitForFinished(e2e::StartMs)) << "the program did not end after its window closed";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(bus.Connections(), 1) << "the program went on to use a bus that does not answer as one";
}

// A session bus that takes the connection and never answers (a bus daemon
// that hangs, or is stopped) holds no part of the start: the main window
// shows while the bus is still silent, and the program ends when it is
// closed.
TEST(ProgramStart, TheWindowShowsWhileTheSessionBusTakesTheConnectionAndNeverAnswers)
{
    // Silent for longer than the test waits for the window: the line is
    // never closed under the program while it waits.
    testsupport::HostilePeer bus(testsupport::HostilePeer::Unix, testsupport::PeerScript(),
                                 3 * e2e::StartBound);
    WindowShowsAndClosesBesideBus("unix:path=" + bus.SocketPath(), bus);
}

// Buses that take the connection and then fail the program in other ways:
// one that lets the client in and then never answers its first call (a
// daemon that hangs half-way), one that sends garbage, and an address list
// whose first place has nothing listening and whose next is a silent bus.
// Each time the window shows within the start's bound, and closing it ends
// the program.
TEST(ProgramStart, TheWindowShowsBesideABusThatHangsAfterItsFirstAnswerOrSendsGarbage)
{
    using testsupport::HostilePeer;
    using testsupport::PeerScript;
    // A port on 127.0.0.1 where nothing listens: a peer's, closed.
    int closedPort = 0;
    {
        HostilePeer gone(HostilePeer::Tcp, PeerScript(), std::chrono::seconds(1));
        closedPort = gone.Port();
    }
    struct Case {
        const char* what;
        PeerScript script;
        bool afterClosedPort;
    } cases[] = {
        {"lets the client in, then hangs",
         PeerScript().ReceiveUntil("\r\n").Send("OK 0123456789abcdef0123456789abcdef\r\n"), false},
        {"sends garbage", PeerScript().ReceiveUntil("\r\n").Send("\x16\x03\x01 garbage \xFF\xFE"), false},
        {"silent, behind a place nothing listens at", PeerScript(), true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostilePeer bus(HostilePeer::Unix, c.script, 3 * e2e::StartBound);
        std::string address = "unix:path=" + bus.SocketPath();
        if (c.afterClosedPort)
            address = "tcp:host=127.0.0.1,port=" + std::to_string(closedPort) + ";" + address;
        WindowShowsAndClosesBesideBus(address, bus);
    }
}

} // namespace
