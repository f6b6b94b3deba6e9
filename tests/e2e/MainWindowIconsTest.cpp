// The main window as a user first sees it: every tool bar shows pictures, not
// short captions, and on a screen scaled by 2 (QT_SCALE_FACTOR=2) what the
// program paints itself (tool bar pictures, bevels, text) is drawn with the
// screen's own pixels, not as a picture of the unscaled window blown up. The
// screenshots are kept as "main-window-icons.png" and "main-window-scale2.png".
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/SharpSquares.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using e2e::PixelsNear;
using testsupport::SharpSquares;

// Colours of our icon set.
constexpr QRgb Accent = qRgb(0x2a, 0x7b, 0xd1), Ink = qRgb(0x26, 0x32, 0x3d);

class MainWindowIcons : public ::testing::Test {
protected:
    // The program with a favourite printer and a new label open, so that the
    // label tools are enabled; false when its window does not come.
    bool StartWithALabel(const QStringList& environment = {})
    {
        e2e::ChooseFavouritePrinter(Home);
        e2e::StartProgram(Program, {}, e2e::ProgramPath(), environment);
        if (!Program.waitForStarted(e2e::StartMs) || !(Window = X.WaitForWindow("Varnimo", e2e::StartBound)))
            return false;
        X.PressKey(Window, 'n', {0xFFE3});
        return true;
    }
    testsupport::TempHome Home;
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
};

TEST_F(MainWindowIcons, TheToolBarsShowPictures)
{
    ASSERT_TRUE(StartWithALabel());
    // The label open (its work area shows) and so the shapes bar enabled,
    // before its pixels are counted: a busy machine may take its time.
    const QRect topBars(0, 0, 10000, 110), shapesBar(0, 100, 80, 400);
    QImage shot;
    const bool ready = e2e::WaitUntil(
        [&] {
            shot = X.Grab(Window);
            return e2e::FindWorkArea(shot).has_value() && PixelsNear(shot, Accent, topBars) > 150 &&
                   PixelsNear(shot, Ink, shapesBar) > 300;
        },
        "a label open and the tool bars' pictures shown");
    e2e::Save(shot, "main-window-icons.png");
    ASSERT_TRUE(e2e::FindWorkArea(shot).has_value()) << "no label opened";
    // The top tool bars and the shapes bar on the left hold our pictures'
    // colours; captions alone would be black text on grey.
    EXPECT_TRUE(ready);
    EXPECT_GT(PixelsNear(shot, Accent, topBars), 150);
    EXPECT_GT(PixelsNear(shot, Ink, shapesBar), 300);
}

TEST_F(MainWindowIcons, AreSharpOnAScreenScaledByTwo)
{
    ASSERT_TRUE(StartWithALabel({"QT_SCALE_FACTOR=2"}));
    // Twice the size, the window reaches past the test's screen: what of it
    // is on the screen.
    auto grab = [&] {
        int left = 0, top = 0;
        X.Origin(Window, left, top);
        const QImage screen = X.GrabScreen();
        return screen.copy(QRect(left, top, screen.width() - left, screen.height() - top));
    };
    // The shapes bar on the left, below the top bars: only buttons the
    // program paints itself (text boxes and menus are Qt's own, sharp anyway).
    const QRect shapesBar(0, 2 * 110, 2 * 66, 2 * 280);
    QImage shot;
    e2e::WaitUntil(
        [&] {
            shot = grab();
            return e2e::FindWorkArea(shot).has_value() && PixelsNear(shot, Ink, shapesBar) > 4 * 300;
        },
        "a label open and the shapes bar's pictures shown");
    e2e::Save(shot, "main-window-scale2.png");
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(PixelsNear(shot, Ink, shapesBar), 4 * 300) << "no pictures on the shapes bar";
    // The pictures' edges fall between the pixels of one point (drawn at
    // half the resolution and doubled, there would be no such square here).
    EXPECT_GT(SharpSquares(shot, shapesBar), 400);
    // So do the top bars' pictures and bevels, below the menu bar and left
    // of the property boxes (a few squares there are Qt's own: the arrows of
    // the drop-down buttons).
    EXPECT_GT(SharpSquares(shot, QRect(0, 2 * 20, 2 * 470, 2 * 75)), 1000);
}

} // namespace
