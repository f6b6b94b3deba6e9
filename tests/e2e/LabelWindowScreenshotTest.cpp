#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A label window holding a text, every shape, a picture and four barcodes,
// photographed on a real X server.
TEST(LabelWindow, ShowsEveryKindOfObjectOnItsLabel)
{
    QProcess program;
    e2e::StartProgram(program, {}, e2e::ProgramPath("LABEL_WINDOW_SHOW"));
    ASSERT_TRUE(program.waitForStarted(e2e::StartMs));
    // Whatever happens below, the program does not outlive the test.
    struct Stop {
        QProcess& Program;
        ~Stop()
        {
            if (Program.state() != QProcess::NotRunning) {
                Program.kill();
                Program.waitForFinished(5000);
            }
        }
    } stop{program};

    e2e::X11Session x;
    const uint32_t window = x.WaitForWindow("Label window test", e2e::StartBound);
    ASSERT_NE(window, 0u) << "the label window's frame did not appear";
    // The grey work area, the white label and black ink on it, once the
    // label window has painted.
    int silver = 0, white = 0, black = 0;
    const QImage shot = e2e::PictureWhen(
        x, window,
        [&](const QImage& picture) {
            silver = white = black = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int px = 0; px < picture.width(); ++px) {
                    const QRgb p = picture.pixel(px, y) & 0xFFFFFF;
                    silver += p == 0xC0C0C0;
                    white += p == 0xFFFFFF;
                    black += p == 0x000000;
                }
            return silver > picture.width() * picture.height() / 10;
        },
        "the work area painted");
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString((testsupport::TestOutput() / "label-window.png").string())));
    EXPECT_GT(silver, shot.width() * shot.height() / 10);
    EXPECT_GT(white, 100 * 100);
    EXPECT_GT(black, 5000);

    x.Close(window);
    program.waitForFinished(10000);
}

} // namespace
