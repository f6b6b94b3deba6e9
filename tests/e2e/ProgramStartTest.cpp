#include "tests/e2e/X11Session.h"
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

} // namespace
