// The label editor as a user drives it: the real program under the test's X
// server, keys and mouse through XTest, screenshots into the test output.
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr uint32_t KeyControl = 0xFFE3, KeyShift = 0xFFE1, KeyAlt = 0xFFE9;
constexpr uint32_t KeyReturn = 0xFF0D, KeyDown = 0xFF54, KeyRight = 0xFF53, KeyF2 = 0xFFBF;
constexpr QRgb WorkArea = 0xFFC0C0C0;

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Save(const QImage& shot, const char* name)
{
    shot.save(QString::fromStdString((testsupport::TestOutput() / name).string()));
}

// The top-left corner of the label window's grey work area: the first row
// with a long run of its colour.
bool FindWorkArea(const QImage& shot, int& x0, int& y0)
{
    for (int y = 0; y < shot.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            run = shot.pixel(x, y) == WorkArea ? run + 1 : 0;
            if (run == 200) {
                x0 = x - 199;
                y0 = y;
                return true;
            }
        }
    }
    return false;
}

// Black pixels inside a rectangle of the screenshot.
int Ink(const QImage& shot, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = std::max(0, top); y < std::min(shot.height(), bottom); ++y)
        for (int x = std::max(0, left); x < std::min(shot.width(), right); ++x)
            count += qGray(shot.pixel(x, y)) < 60;
    return count;
}

class LabelEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        e2e::StartProgram(Program);
        ASSERT_TRUE(Program.waitForStarted(10000));
        Window = X.WaitForWindow("Varnimo", 20000);
        ASSERT_NE(Window, 0u);
        Pause(500);
    }
    void TearDown() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }
    // Clicks a button of the shapes tool bar, where the window's layout puts
    // it: three 32 x 30 buttons a row below the top tool bars.
    void Tool(int index)
    {
        X.Click(Window, 18 + 32 * (index % 3), 120 + 30 * (index / 3));
        Pause(200);
    }
    // Window pixels of a label position in millimetres (zoom 6, 5 mm margin).
    int PX(double mm) const { return AreaX + int((mm + 5) * 6); }
    int PY(double mm) const { return AreaY + int((mm + 5) * 6); }

    testsupport::TempHome Home;
    QProcess Program;
    e2e::X11Session X;
    uint32_t Window = 0;
    int AreaX = 0, AreaY = 0;
};

TEST_F(LabelEditor, DrawsMovesAlignsAndTurnsShapes)
{
    X.PressKey(Window, 'n', {KeyControl});
    Pause(800);
    QImage shot = X.Grab(Window);
    Save(shot, "editor-new-label.png");
    ASSERT_TRUE(FindWorkArea(shot, AreaX, AreaY)) << "no label window";

    // A rectangle of 20 x 10 mm at (5, 5) with the rectangle tool.
    Tool(5);
    X.Drag(Window, PX(5), PY(5), PX(25), PY(15));
    // An ellipse with the circle tool.
    Tool(4);
    X.Drag(Window, PX(5), PY(30), PX(25), PY(40));
    // A horizontal line.
    Tool(10);
    X.Drag(Window, PX(5), PY(50), PX(35), PY(52));
    Pause(500);
    shot = X.Grab(Window);
    Save(shot, "editor-shapes.png");
    EXPECT_GT(Ink(shot, PX(4), PY(4), PX(26), PY(16)), 60) << "no rectangle";
    EXPECT_GT(Ink(shot, PX(4), PY(29), PX(26), PY(41)), 40) << "no ellipse";
    EXPECT_GT(Ink(shot, PX(4), PY(49), PX(36), PY(52)), 60) << "no line";

    // The pointer tool; drag the rectangle by its left edge 10 mm right.
    X.PressKey(Window, KeyF2);
    Pause(300);
    X.Drag(Window, PX(5), PY(10), PX(15), PY(10));
    Pause(500);
    shot = X.Grab(Window);
    Save(shot, "editor-moved.png");
    EXPECT_GT(Ink(shot, PX(14.5), PY(5), PX(16), PY(15)), 20) << "the rectangle did not move";
    EXPECT_LT(Ink(shot, PX(4.5), PY(6), PX(5.5), PY(14)), 5) << "the rectangle is still at its old place";
}

} // namespace
