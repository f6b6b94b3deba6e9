#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The main window, made of the Unicode layer's classes, carries a title with
// characters outside the code page to the window system whole, and shows its
// menu bar.
TEST(UnicodeMainWindow, TitleReachesTheWindowSystemWholeAndTheMenuBarShows)
{
    QProcess program;
    e2e::StartProgram(program, {}, e2e::ProgramPath("MAIN_WINDOW_SHOW"));
    ASSERT_TRUE(program.waitForStarted(e2e::StartMs));
    e2e::StopOnExit stop(program);

    const std::string title = "Varnimo \u2014 \u4E2D\u6587 \u20AC";
    e2e::X11Session x;
    const uint32_t window = x.WaitForWindow(title, e2e::StartBound);
    ASSERT_NE(window, 0u) << "no window titled with the wide caption appeared";
    EXPECT_EQ(x.Title(window), title);

    // The menu bar is a strip across the top in the window's face colour
    // with dark text on it; the window keeps at least its layout's size.
    int dark = 0;
    const QImage shot = e2e::PictureWhen(
        x, window,
        [&](const QImage& picture) {
            dark = 0;
            for (int y = 0; y < std::min(picture.height(), 20); ++y)
                for (int px = 0; px < std::min(picture.width(), 200); ++px)
                    dark += qGray(picture.pixel(px, y)) < 100;
            return dark > 0;
        },
        "the menu bar painted");
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(
        shot.save(QString::fromStdString((testsupport::TestOutput() / "unicode-main-window.png").string())));
    EXPECT_GT(dark, 20) << "no menu text on the bar";
    EXPECT_GE(shot.width(), 800);
    EXPECT_GE(shot.height(), 600);

    x.Close(window);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
