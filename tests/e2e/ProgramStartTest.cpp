#include "tests/e2e/X11Session.h"
#include "tests/support/HostilePeer.h"
#include "tests/support/TempHome.h"

#include <QProcess>
#include <gtest/gtest.h>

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
    QProcess program;
    e2e::StopOnExit stop(program);
    e2e::StartProgram(program, {}, e2e::ProgramPath(),
                      {QString::fromStdString("DBUS_SESSION_BUS_ADDRESS=unix:path=" + bus.SocketPath())});
    ASSERT_TRUE(program.waitForStarted(e2e::StartMs));

    e2e::X11Session x;
    const uint32_t window = x.WaitForWindow("Varnimo", e2e::StartBound);
    ASSERT_NE(window, 0u) << "no main window while the session bus stays silent";
    EXPECT_FALSE(bus.LifetimeOver()) << "the bus closed its lines before the window showed";
    EXPECT_GE(bus.Connections(), 1) << "the program never spoke to the bus";

    x.Close(window);
    ASSERT_TRUE(program.waitForFinished(e2e::StartMs)) << "the program did not end after its window closed";
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
