// The main window as a user first sees it: every tool bar shows pictures, not
// short captions. The screenshot is kept as "main-window-icons.png".
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// Pixels near a colour of our icon set inside a band of the shot.
int PixelsNear(const QImage& shot, QRgb colour, QRect band)
{
    band &= shot.rect();
    int count = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            count += std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40 &&
                     std::abs(qBlue(p) - qBlue(colour)) < 40;
        }
    return count;
}

TEST(MainWindowIcons, TheToolBarsShowPictures)
{
    testsupport::TempHome home;
    std::ofstream(home.Home() / "Port.ini") << "[Slot1]\r\nName=Line 1\r\nPrinter=Zelt "
                                               "64e\r\nAddress=127.0.0.1\r\nSettings=9100\r\nTimeout=10\r\n";
    std::ofstream(home.Config() / "Varnimo.INI")
        << "[Communications]\r\nFavourite=Line 1\r\n[General]\r\nCrosshairs=FALSE\r\nGrid=TRUE\r\n"
           "Properties=TRUE\r\n";
    QProcess program;
    e2e::X11Session x;
    e2e::StartProgram(program);
    ASSERT_TRUE(program.waitForStarted(10000));
    const uint32_t window = x.WaitForWindow("Varnimo", 20000);
    ASSERT_NE(window, 0u);
    // A label open too, so that the label tools are enabled.
    x.PressKey(window, 'n', {0xFFE3});
    QImage shot;
    const QRgb accent = qRgb(0x2a, 0x7b, 0xd1), ink = qRgb(0x26, 0x32, 0x3d);
    e2e::WaitUntil(
        [&] {
            shot = x.Grab(window);
            return PixelsNear(shot, accent, QRect(0, 0, shot.width(), 110)) > 150;
        },
        10000);
    e2e::Save(shot, "main-window-icons.png");
    // The top tool bars and the shapes bar on the left hold our pictures'
    // colours; captions alone would be black text on grey.
    EXPECT_GT(PixelsNear(shot, accent, QRect(0, 0, shot.width(), 110)), 150);
    EXPECT_GT(PixelsNear(shot, ink, QRect(0, 100, 80, 400)), 300);
    program.kill();
    program.waitForFinished(5000);
}

} // namespace
