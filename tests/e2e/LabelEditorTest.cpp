// The label editor as a user drives it: the real program under the test's X
// server, keys and mouse through XTest, screenshots into the test output.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using e2e::Bytes;
using e2e::Save;
using e2e::WaitUntil;
using e2e::WorkArea;

// The work area's corner into `x0`, `y0`; false when the shot shows none.
bool FindWorkArea(const QImage& shot, int& x0, int& y0)
{
    const std::optional<QPoint> corner = e2e::FindWorkArea(shot);
    if (corner) {
        x0 = corner->x();
        y0 = corner->y();
    }
    return corner.has_value();
}

constexpr uint32_t KeyControl = 0xFFE3, KeyShift = 0xFFE1, KeyAlt = 0xFFE9;
constexpr uint32_t KeyReturn = 0xFF0D, KeyDown = 0xFF54, KeyRight = 0xFF53, KeyF2 = 0xFFBF;
// Drop-down buttons of the arrange tool bar, where the layout puts them.
constexpr std::pair<int, int> AlignButton{56, 72}, RotateButton{161, 72};
// Their arrows, which open the menu as the button goes down; the zoom
// buttons at the end of the arrange tool bar.
constexpr std::pair<int, int> ArrangeArrow{130, 72}, RotateArrow{182, 72};
constexpr std::pair<int, int> ZoomInButton{351, 72}, ZoomOutButton{383, 72};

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
        e2e::WriteFavouritePrinter(Home, "Grid=TRUE\r\nProperties=TRUE\r\n");
        Window = e2e::StartMainWindow(Program, X);
        ASSERT_NE(Window, 0u);
    }
    // Clicks a button of the shapes tool bar, where the window's layout puts
    // it: two 32 x 30 buttons a row below the top tool bars.
    void Tool(int index) { X.Click(Window, e2e::ShapeTool(index).x(), e2e::ShapeTool(index).y()); }
    // Opens a drop-down button's menu and, once it is on the screen, chooses
    // its item `index` (from 1) with the keys.
    void DropDown(std::pair<int, int> button, int index)
    {
        ASSERT_TRUE(e2e::ChooseFromMenu(X, Window, button,
                                        [&] {
                                            std::vector<uint32_t> keys(size_t(index), KeyDown);
                                            keys.push_back(KeyReturn);
                                            return keys;
                                        }()))
            << "the drop-down's menu did not open and close";
    }
    // The label window's picture once `ready` holds for it (or, for the
    // checks that follow to fail with, once the bound passed): a loaded
    // machine may take its time.
    QImage ShotWhen(const std::function<bool(const QImage&)>& ready,
                    const std::string& what = "the picture the checks that follow look for")
    {
        return e2e::PictureWhen(X, Window, ready, what);
    }
    // The label window's picture once a label window shows, its work area found.
    bool NewLabelShown(QImage* shot = nullptr)
    {
        const QImage picture = ShotWhen([&](const QImage& s) { return FindWorkArea(s, AreaX, AreaY); });
        if (shot)
            *shot = picture;
        return FindWorkArea(picture, AreaX, AreaY);
    }
    // Window pixels of a label position in millimetres (zoom 6, 5 mm margin).
    int PX(double mm) const { return AreaX + int((mm + 5) * 6); }
    int PY(double mm) const { return AreaY + int((mm + 5) * 6); }

    testsupport::TempHome Home;
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
    int AreaX = 0, AreaY = 0;
};

TEST_F(LabelEditor, DrawsMovesAlignsAndTurnsShapes)
{
    X.PressKey(Window, 'n', {KeyControl});
    QImage shot;
    ASSERT_TRUE(NewLabelShown(&shot)) << "no label window";
    Save(shot, "editor-new-label.png");

    // A rectangle of 20 x 10 mm at (5, 5) with the rectangle tool.
    Tool(5);
    X.Drag(Window, PX(5), PY(5), PX(25), PY(15));
    // An ellipse with the circle tool.
    Tool(4);
    X.Drag(Window, PX(5), PY(30), PX(25), PY(40));
    // A horizontal line.
    Tool(10);
    X.Drag(Window, PX(5), PY(50), PX(35), PY(52));
    shot = ShotWhen([&](const QImage& s) {
        return Ink(s, PX(4), PY(4), PX(26), PY(16)) > 60 && Ink(s, PX(4), PY(29), PX(26), PY(41)) > 40 &&
               Ink(s, PX(4), PY(49), PX(36), PY(52)) > 60;
    });
    Save(shot, "editor-shapes.png");
    EXPECT_GT(Ink(shot, PX(4), PY(4), PX(26), PY(16)), 60) << "no rectangle";
    EXPECT_GT(Ink(shot, PX(4), PY(29), PX(26), PY(41)), 40) << "no ellipse";
    EXPECT_GT(Ink(shot, PX(4), PY(49), PX(36), PY(52)), 60) << "no line";

    // The pointer tool; drag the rectangle by its left edge 10 mm right.
    X.PressKey(Window, KeyF2);
    X.Drag(Window, PX(5), PY(10), PX(15), PY(10));
    shot = ShotWhen([&](const QImage& s) {
        return Ink(s, PX(14.5), PY(5), PX(16), PY(15)) > 20 && Ink(s, PX(4.5), PY(6), PX(5.5), PY(14)) < 5;
    });
    Save(shot, "editor-moved.png");
    EXPECT_GT(Ink(shot, PX(14.5), PY(5), PX(16), PY(15)), 20) << "the rectangle did not move";
    EXPECT_LT(Ink(shot, PX(4.5), PY(6), PX(5.5), PY(14)), 5) << "the rectangle is still at its old place";

    // The ellipse becomes current, the rectangle joins with Shift; align left
    // to the ellipse from the Align drop-down (its third item).
    X.Click(Window, PX(5), PY(35));
    X.MoveMouse(Window, PX(25), PY(7));
    X.Click(Window, PX(25), PY(5.2), 1, {KeyShift});
    DropDown(AlignButton, 3);
    shot = ShotWhen([&](const QImage& s) { return Ink(s, PX(4.5), PY(6), PX(5.5), PY(14)) > 20; });
    Save(shot, "editor-aligned.png");
    EXPECT_GT(Ink(shot, PX(4.5), PY(6), PX(5.5), PY(14)), 20)
        << "the rectangle is not aligned with the ellipse";

    // The arrow key nudges the current object (the ellipse) and the selection
    // (the rectangle) half a millimetre at a time.
    for (int i = 0; i < 4; ++i)
        X.PressKey(Window, KeyRight);
    shot = ShotWhen([&](const QImage& s) {
        return Ink(s, PX(4.5), PY(33), PX(5.5), PY(37)) < 3 && Ink(s, PX(6.5), PY(33), PX(7.5), PY(37)) > 3;
    });
    EXPECT_LT(Ink(shot, PX(4.5), PY(33), PX(5.5), PY(37)), 3) << "the ellipse did not move";
    EXPECT_GT(Ink(shot, PX(6.5), PY(33), PX(7.5), PY(37)), 3) << "the ellipse is not 2 mm further right";

    // A click on the blank label clears the selection; a quarter turn of the
    // line alone from the Rotate drop-down makes it vertical about its centre.
    X.Click(Window, PX(40), PY(70));
    X.Click(Window, PX(20), PY(50.2));
    DropDown(RotateButton, 1);
    shot = ShotWhen([&](const QImage& s) {
        return Ink(s, PX(5), PY(49), PX(12), PY(52)) < 10 && Ink(s, PX(19), PY(37), PX(21), PY(63)) > 100 &&
               Ink(s, PX(6.5), PY(6), PX(7.5), PY(14)) > 20;
    });
    Save(shot, "editor-rotated.png");
    EXPECT_LT(Ink(shot, PX(5), PY(49), PX(12), PY(52)), 10) << "the line is still horizontal";
    EXPECT_GT(Ink(shot, PX(19), PY(37), PX(21), PY(63)), 100) << "no vertical line through the old centre";
    // The rectangle, nudged with the ellipse as part of the selection, stays at 7 mm.
    EXPECT_GT(Ink(shot, PX(6.5), PY(6), PX(7.5), PY(14)), 20) << "the rectangle turned with the line";
}

// White pixels across a row of the label window: the label's width there,
// less the grid's dots.
int WhiteAcross(const QImage& shot, int row)
{
    int count = 0;
    for (int x = 0; row >= 0 && row < shot.height() && x < shot.width(); ++x)
        count += (shot.pixel(x, row) & 0xFFFFFF) == 0xFFFFFF;
    return count;
}

// A drop-down of the arrange tool bar, once an item of it is chosen, leaves
// the bar's next click to the button clicked: Z+ and Z- zoom at once.
TEST_F(LabelEditor, AfterAnArrangeDropDownTheBarsButtonsTakeTheirOwnClicks)
{
    X.PressKey(Window, 'n', {KeyControl});
    ASSERT_TRUE(NewLabelShown()) << "no label window";
    Tool(5);
    X.Drag(Window, PX(5), PY(20), PX(25), PY(30));
    X.PressKey(Window, KeyF2);
    X.Click(Window, PX(15), PY(20.2));
    // A row across the label below the rectangle, off the grid's rows at zoom 6 to 8.
    const int row = AreaY + 47;
    const int atZoom6 =
        WhiteAcross(ShotWhen([&](const QImage& s) { return WhiteAcross(s, row) > 200; }), row);
    ASSERT_GT(atZoom6, 200);
    int step = 0;
    for (const auto& dropDown : {RotateArrow, ArrangeArrow}) {
        SCOPED_TRACE(dropDown == RotateArrow ? "after Rotate" : "after Arrange");
        // The menu's first item, chosen with the mouse just below the arrow
        // once the menu is on the screen (before, the click would land on the
        // window beneath); Z+ is clicked once the menu has gone (while it is
        // there, it takes the click to close itself).
        X.Click(Window, dropDown.first, dropDown.second);
        ASSERT_TRUE(WaitUntil([&] { return X.PopupShown(); }, "the drop-down's menu shown"))
            << "the drop-down's menu did not open";
        X.Click(Window, dropDown.first - 10, dropDown.second + 30);
        ASSERT_TRUE(WaitUntil([&] { return !X.PopupShown(); }, "the drop-down's menu closed"))
            << "the drop-down's menu stayed open";
        X.Click(Window, ZoomInButton.first, ZoomInButton.second);
        const QImage shot = ShotWhen([&](const QImage& s) { return WhiteAcross(s, row) > atZoom6 + 30; });
        Save(shot, "editor-zoom-after-drop-down-" + std::to_string(++step) + ".png");
        EXPECT_GT(WhiteAcross(shot, row), atZoom6 + 30) << "Z+ did not zoom in";
        X.Click(Window, ZoomOutButton.first, ZoomOutButton.second);
        EXPECT_NEAR(
            WhiteAcross(ShotWhen([&](const QImage& s) { return WhiteAcross(s, row) < atZoom6 + 10; }), row),
            atZoom6, 10)
            << "Z- did not zoom out";
    }
}

// Pixels that match inside a rectangle of the screenshot.
template <class Match> int Count(const QImage& shot, Match match, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = std::max(0, top); y < std::min(shot.height(), bottom); ++y)
        for (int x = std::max(0, left); x < std::min(shot.width(), right); ++x)
            count += match(shot.pixel(x, y));
    return count;
}
int Colour(const QImage& shot, QRgb colour, int left, int top, int right, int bottom)
{
    return Count(
        shot, [colour](QRgb p) { return (p & 0xFFFFFF) == (colour & 0xFFFFFF); }, left, top, right, bottom);
}
// Black ink of the objects (not the blue of a band).
int Black(const QImage& shot, int left, int top, int right, int bottom)
{
    return Count(
        shot, [](QRgb p) { return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80; }, left, top, right,
        bottom);
}
// The red marks of a drag, drawn with the not-xor pen on the cream ruler.
int Reddish(const QImage& shot, int left, int top, int right, int bottom)
{
    return Count(
        shot, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }, left, top, right,
        bottom);
}

// The band and the outlines are blue on the white label; a current object's
// handles light blue.
constexpr QRgb Band = qRgb(0, 0, 255), Handle = qRgb(0x3D, 0x95, 0xFF);

// What a user sees while the mouse moves: the frame of a new object, the
// band that spans a selection, the outline of a moved and of a resized
// object follow the pointer before the button goes up, and nothing of them
// stays afterwards.
TEST_F(LabelEditor, BandsAndOutlinesFollowTheMouseAndLeaveNothingBehind)
{
    X.PressKey(Window, 'n', {KeyControl});
    QImage empty;
    ASSERT_TRUE(NewLabelShown(&empty)) << "no label window";
    // Pressed, moved in steps, photographed before the release.
    auto dragTo = [&](int x1, int y1, int x2, int y2) {
        X.MoveMouse(Window, x1, y1);
        X.Button(true);
        for (int i = 1; i <= 6; ++i)
            X.MoveMouse(Window, x1 + (x2 - x1) * i / 6, y1 + (y2 - y1) * i / 6);
    };
    auto release = [&] { X.Button(false); };
    // Blue along a horizontal edge between two x positions.
    auto edge = [&](const QImage& shot, int x1, int x2, int y) {
        return Colour(shot, Band, x1, y - 2, x2, y + 3);
    };

    // The frame of a new rectangle.
    Tool(5);
    dragTo(PX(5), PY(5), PX(25), PY(15));
    QImage shot = ShotWhen([&](const QImage& s) {
        return edge(s, PX(7), PX(23), PY(5)) > 50 && edge(s, PX(7), PX(23), PY(15)) > 50;
    });
    Save(shot, "feedback-new-object.png");
    EXPECT_GT(edge(shot, PX(7), PX(23), PY(5)), 50) << "no frame's top edge while drawing";
    EXPECT_GT(edge(shot, PX(7), PX(23), PY(15)), 50) << "no frame's bottom edge while drawing";
    // Only the grid's dots are black there yet.
    EXPECT_LE(Black(shot, PX(4), PY(4), PX(26), PY(16)), Black(empty, PX(4), PY(4), PX(26), PY(16)))
        << "the object is there before the release";
    // Looked at until the rectangle is drawn and the frame gone: a busy
    // machine may paint the two apart.
    release();
    shot = ShotWhen([&](const QImage& s) {
        return Ink(s, PX(4), PY(4), PX(26), PY(16)) > 60 &&
               Colour(s, Band, AreaX, AreaY, AreaX + 400, AreaY + 500) == 0;
    });
    EXPECT_GT(Ink(shot, PX(4), PY(4), PX(26), PY(16)), 60) << "no rectangle";
    EXPECT_EQ(Colour(shot, Band, AreaX, AreaY, AreaX + 400, AreaY + 500), 0) << "the frame stayed";

    // The outline of the rectangle moved 10 mm right and down, with the drag's
    // marks on the rulers; the rectangle itself stays until the release.
    X.PressKey(Window, KeyF2);
    // Taken by its left edge above the middle handle.
    dragTo(PX(5), PY(7), PX(15), PY(17));
    shot = ShotWhen([&](const QImage& s) {
        return edge(s, PX(17), PX(33), PY(15)) > 50 && edge(s, PX(17), PX(33), PY(25)) > 50 &&
               Reddish(s, AreaX, AreaY - 32, AreaX + 400, AreaY) > 3;
    });
    Save(shot, "feedback-drag.png");
    EXPECT_GT(edge(shot, PX(17), PX(33), PY(15)), 50) << "no outline's top edge while dragging";
    EXPECT_GT(edge(shot, PX(17), PX(33), PY(25)), 50) << "no outline's bottom edge while dragging";
    EXPECT_GT(Black(shot, PX(4.5), PY(6), PX(5.5), PY(14)), 20) << "the rectangle moved before the release";
    EXPECT_GT(Reddish(shot, AreaX, AreaY - 32, AreaX + 400, AreaY), 3) << "no mark on the top ruler";
    release();
    shot = ShotWhen([&](const QImage& s) {
        return Ink(s, PX(14.5), PY(16), PX(15.5), PY(24)) > 20 &&
               Colour(s, Band, AreaX, AreaY, AreaX + 400, AreaY + 500) == 0 &&
               Reddish(s, AreaX, AreaY - 32, AreaX + 400, AreaY) == 0;
    });
    EXPECT_GT(Ink(shot, PX(14.5), PY(16), PX(15.5), PY(24)), 20) << "the rectangle did not move";
    EXPECT_EQ(Colour(shot, Band, AreaX, AreaY, AreaX + 400, AreaY + 500), 0) << "the outline stayed";
    EXPECT_EQ(Reddish(shot, AreaX, AreaY - 32, AreaX + 400, AreaY), 0) << "a ruler mark stayed";

    // The outline of the rectangle made larger by its bottom-right handle.
    const int handleX = PX(35) + 2, handleY = PY(25) + 2;
    dragTo(handleX, handleY, PX(45) + 2, PY(35) + 2);
    shot = ShotWhen([&](const QImage& s) { return edge(s, PX(20), PX(42), PY(35)) > 50; });
    Save(shot, "feedback-resize.png");
    EXPECT_GT(edge(shot, PX(20), PX(42), PY(35)), 50) << "no outline's new bottom edge while resizing";
    release();
    shot = ShotWhen([&](const QImage& s) { return Ink(s, PX(20), PY(34.5), PX(42), PY(35.5)) > 50; });
    EXPECT_GT(Ink(shot, PX(20), PY(34.5), PX(42), PY(35.5)), 50) << "the rectangle did not grow";

    // A click beside it releases it: no handle stays behind.
    X.Click(Window, PX(45), PY(70));
    shot = ShotWhen(
        [&](const QImage& s) { return Colour(s, Handle, AreaX, AreaY, AreaX + 400, AreaY + 500) == 0; });
    EXPECT_EQ(Colour(shot, Handle, AreaX, AreaY, AreaX + 400, AreaY + 500), 0) << "a handle stayed behind";

    // The band that spans a selection, from the blank label over the rectangle.
    dragTo(PX(48), PY(60), PX(10), PY(20));
    shot = ShotWhen([&](const QImage& s) { return edge(s, PX(12), PX(46), PY(60)) > 50; });
    Save(shot, "feedback-selection-band.png");
    EXPECT_GT(edge(shot, PX(12), PX(46), PY(60)), 50) << "no band while spanning a selection";
    release();
    shot = ShotWhen([&](const QImage& s) {
        return Colour(s, Handle, AreaX, AreaY, AreaX + 400, AreaY + 500) > 20 &&
               Colour(s, Band, AreaX, AreaY, AreaX + 400, AreaY + 500) == 0;
    });
    EXPECT_GT(Colour(shot, Handle, AreaX, AreaY, AreaX + 400, AreaY + 500), 20)
        << "the band selected nothing";
    EXPECT_EQ(Colour(shot, Band, AreaX, AreaY, AreaX + 400, AreaY + 500), 0) << "the band stayed";
}

// The runs of one colour at least `least` long along a row (or a column).
std::vector<std::pair<int, int>> Runs(const QImage& shot, QRgb colour, int least, int row, int column = -1)
{
    std::vector<std::pair<int, int>> runs;
    const int length = column < 0 ? shot.width() : shot.height();
    int start = -1;
    for (int i = 0; i <= length; ++i) {
        const bool match = i < length && (shot.pixel(column < 0 ? i : column, column < 0 ? row : i) &
                                          0xFFFFFF) == (colour & 0xFFFFFF);
        if (match && start < 0)
            start = i;
        if (!match && start >= 0) {
            if (i - start >= least)
                runs.emplace_back(start, i - start);
            start = -1;
        }
    }
    return runs;
}

// The plain cream band along the top of each label window's top ruler.
constexpr QRgb RulerCream = qRgb(0xFF, 0xFB, 0xF0);
// The main window's "Window" menu on its menu bar.
constexpr std::pair<int, int> WindowMenu{354, 8};

// The first row whose cream runs reach `least` pixels, and those runs.
std::pair<int, std::vector<std::pair<int, int>>> RulerRow(const QImage& shot, int least)
{
    for (int y = 100; y < shot.height(); ++y) {
        auto runs = Runs(shot, RulerCream, least, y);
        if (!runs.empty())
            return {y, runs};
    }
    return {-1, {}};
}

// The lowest row whose cream runs reach `least` pixels: the bottom of the
// frontmost window's ruler band when windows overlap.
std::pair<int, std::vector<std::pair<int, int>>> LowestRulerRow(const QImage& shot, int least)
{
    for (int y = shot.height() - 1; y >= 100; --y) {
        auto runs = Runs(shot, RulerCream, least, y);
        if (!runs.empty())
            return {y, runs};
    }
    return {-1, {}};
}

// The rows of an area that are black for 100 pixels on end: a window that
// shows nothing of its own is black in row after row (a ruler's edge is one
// black line, ticks and grid dots are short).
int BlackRows(const QImage& shot, const QRect& area)
{
    int rows = 0;
    const QRect inside = area & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int run = 0;
        for (int x = inside.left(); x <= inside.right() && run < 100; ++x)
            run = (shot.pixel(x, y) & 0xFFFFFF) == 0 ? run + 1 : 0;
        rows += run >= 100;
    }
    return rows;
}

// Window > Cascade and the two tilings: the three label windows stay large
// and visible, one title bar apart, or share the room side by side or one
// above the other.
TEST_F(LabelEditor, CascadeAndTileGiveVisibleWindowsOfTheirSizes)
{
    X.PressKey(Window, 'n', {KeyControl});
    QImage shot;
    ASSERT_TRUE(NewLabelShown(&shot));
    // One label, maximised: its top ruler across the whole room.
    const auto [maxRow, maxRuns] = LowestRulerRow(shot, 300);
    ASSERT_EQ(maxRuns.size(), 1u);
    const int roomLeft = maxRuns[0].first, roomWidth = maxRuns[0].second;
    // Two more in quick succession, as a user presses Ctrl+N twice: the
    // second is asked for while the first is still being made and maximised.
    const QImage before = X.Grab(Window);
    X.PressKey(Window, 'n', {KeyControl});
    X.PressKey(Window, 'n', {KeyControl});
    e2e::PictureChangedFrom(X, Window, before, "another label window shown");
    auto arrange = [&](const char* letter) { return e2e::ChooseFromMenu(X, Window, WindowMenu, letter); };

    const int lowest = maxRow; // a lambda may not capture a structured binding (clang 14)
    const QRect room(roomLeft, maxRow, roomWidth, 400);
    // The three windows cascaded: the front one lower, two behind it, and
    // none of them black. A window a busy machine made only after the
    // cascade is cascaded with the others once it is there; a black one
    // fails at once.
    ::testing::AssertionResult cascaded = ::testing::AssertionFailure();
    for (int attempt = 0; attempt < 3 && !cascaded; ++attempt) {
        ASSERT_TRUE(arrange("c")) << "the Window menu did not open and close";
        shot = e2e::PictureWhen(
            X, Window,
            [&](const QImage& s) {
                const int row = LowestRulerRow(s, roomWidth / 2).first;
                return row > lowest && Runs(s, RulerCream, 5, row + 100).size() >= 3 &&
                       BlackRows(s, room) < 20;
            },
            "three windows cascaded, none black", &cascaded);
        if (BlackRows(shot, room) >= 20) {
            Save(shot, "arrange-cascade-black.png");
            FAIL() << "a label window stayed black after Cascade";
        }
    }
    if (!cascaded)
        Save(shot, "arrange-cascade-failed.png");
    ASSERT_TRUE(cascaded);
    Save(shot, "arrange-cascade.png");
    const auto [cascadeRow, cascadeRuns] = LowestRulerRow(shot, roomWidth / 2);
    ASSERT_EQ(cascadeRuns.size(), 1u) << "the top window is not at least half as wide as the room";
    // Two title bars down and right of where the first window stands.
    EXPECT_GT(cascadeRow - maxRow, 30);
    EXPECT_GT(cascadeRuns[0].first - roomLeft, 30);
    // The windows behind show the cream edges of their left rulers, one
    // title bar apart, left of the front window's.
    const auto edges = Runs(shot, RulerCream, 5, cascadeRow + 100);
    ASSERT_GE(edges.size(), 3u) << "the windows behind are not seen";
    EXPECT_NEAR(edges[2].first - edges[1].first, edges[1].first - edges[0].first, 2);
    EXPECT_GT(edges[1].first - edges[0].first, 15);

    ASSERT_TRUE(arrange("v")) << "the Window menu did not open and close";
    shot = ShotWhen([&](const QImage& s) { return RulerRow(s, 150).second.size() == 3; });
    Save(shot, "arrange-tile-vertically.png");
    const auto [sideRow, sideRuns] = RulerRow(shot, 150);
    ASSERT_EQ(sideRuns.size(), 3u) << "not three windows side by side";
    for (const auto& run : sideRuns)
        EXPECT_NEAR(run.second, sideRuns[0].second, 4);
    EXPECT_GT(sideRuns[2].first + sideRuns[2].second - sideRuns[0].first, roomWidth * 3 / 4);

    ASSERT_TRUE(arrange("h")) << "the Window menu did not open and close";
    shot = ShotWhen([&](const QImage& s) { return Runs(s, RulerCream, 5, 0, roomLeft + 100).size() == 3; });
    Save(shot, "arrange-tile-horizontally.png");
    const auto stacked = Runs(shot, RulerCream, 5, 0, roomLeft + 100);
    ASSERT_EQ(stacked.size(), 3u) << "not three windows one above the other";
    const int spacing = stacked[1].first - stacked[0].first;
    EXPECT_GT(spacing, 100) << "the windows are too low";
    EXPECT_NEAR(stacked[2].first - stacked[1].first, spacing, 4);
    // Each as wide as the room.
    EXPECT_GT(Runs(shot, RulerCream, roomWidth / 2, stacked[0].first + 2).size(), 0u);
}

// The first white pixel of a row between two columns: where the label
// begins in a window's strip of the screen; -1 when none is there.
int FirstWhite(const QImage& shot, int row, int from, int to)
{
    for (int x = std::max(0, from); x < std::min(to, shot.width()); ++x)
        if ((shot.pixel(x, row) & 0xFFFFFF) == 0xFFFFFF)
            return x;
    return -1;
}

// Label windows tiled side by side, each narrower than its label, scroll
// sideways with a sideways wheel and with their horizontal scroll bar.
TEST_F(LabelEditor, TiledWindowsNarrowerThanTheirLabelScrollSideways)
{
    // The menu below comes after the keys, and so after the labels.
    for (int i = 0; i < 4; ++i)
        X.PressKey(Window, 'n', {KeyControl});
    ASSERT_TRUE(NewLabelShown());
    ASSERT_TRUE(e2e::ChooseFromMenu(X, Window, WindowMenu, "v")) << "the Window menu did not open and close";
    QImage shot = ShotWhen([&](const QImage& s) { return RulerRow(s, 100).second.size() == 4; });
    Save(shot, "tile-narrow-windows.png");
    const auto [rulerRow, rulers] = RulerRow(shot, 100);
    ASSERT_EQ(rulers.size(), 4u) << "not four windows side by side";
    // The first window: where its label begins a little below its ruler.
    const int left = rulers[0].first, right = rulers[0].first + rulers[0].second;
    const int row = rulerRow + 100;
    const int labelStart = FirstWhite(shot, row, left + 1, right);
    ASSERT_GT(labelStart, left) << "no label in the first window";
    ASSERT_LT(right - left, 320 + 32) << "the window is not narrower than its label";

    // A tilt wheel over the label (X buttons 7 and 6: right and left): three
    // notches right move the view right, three left bring it back.
    const int middle = (left + right) / 2;
    for (int i = 0; i < 3; ++i)
        X.Click(Window, middle, row, 7);
    shot = ShotWhen([&](const QImage& s) { return FirstWhite(s, row, left + 1, right) < labelStart - 10; });
    Save(shot, "tile-narrow-wheel-right.png");
    EXPECT_LT(FirstWhite(shot, row, left + 1, right), labelStart - 10) << "the sideways wheel did not scroll";
    for (int i = 0; i < 3; ++i)
        X.Click(Window, middle, row, 6);
    shot = ShotWhen([&](const QImage& s) { return FirstWhite(s, row, left + 1, right) == labelStart; });
    Save(shot, "tile-narrow-wheel-left.png");
    EXPECT_EQ(FirstWhite(shot, row, left + 1, right), labelStart)
        << "the wheel to the left did not scroll back";

    // The scroll bar along the window's foot: a click near its right end
    // moves the view a page right. The foot is the lowest row of the work
    // area's grey in the window's strip, and the bar lies just below it.
    int foot = -1;
    for (int y = row; y < shot.height(); ++y)
        if ((shot.pixel(left + 15, y) & 0xFFFFFF) == (e2e::WorkArea & 0xFFFFFF))
            foot = y;
    ASSERT_GT(foot, row);
    X.Click(Window, right - 30, foot + 8);
    shot = ShotWhen([&](const QImage& s) { return FirstWhite(s, row, left + 1, right) < labelStart - 10; });
    Save(shot, "tile-narrow-scroll-bar.png");
    EXPECT_LT(FirstWhite(shot, row, left + 1, right), labelStart - 10) << "the scroll bar did not scroll";
}

// The label area of a screenshot (the white label and a little around it).
QImage LabelArea(const QImage& shot, int x, int y)
{
    return shot.copy(x + 25, y + 25, 330, 420);
}

// The pixels in which two pictures differ (all of them when the sizes do),
// and for a failure message their count and bounding box.
int DifferingPixels(const QImage& a, const QImage& b, std::string* where = nullptr)
{
    if (a.size() != b.size()) {
        if (where)
            *where = "different sizes";
        return std::max(a.width() * a.height(), b.width() * b.height());
    }
    int count = 0, left = a.width(), top = a.height(), right = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++count;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (where)
        *where = std::to_string(count) + " pixels differ in (" + std::to_string(left) + ", " +
                 std::to_string(top) + ") - (" + std::to_string(right) + ", " + std::to_string(bottom) + ")";
    return count;
}

// A file the program writes, complete: there, not empty, and no longer growing.
bool WaitForWrittenFile(const std::filesystem::path& path, const std::string& other = {})
{
    std::string last;
    return bool(WaitUntil(
        [&] {
            std::string now = std::filesystem::exists(path) ? Bytes(path) : std::string();
            const bool settled = !now.empty() && now == last && now != other;
            last = std::move(now);
            return settled;
        },
        "the file " + path.string() + " written"));
}

class LabelEditorScenario : public LabelEditor {
protected:
    // A window the program opens, such as a dialog; with the titles on the
    // screen and a picture of it when another window is in the way.
    uint32_t Dialog(const std::string& title)
    {
        const uint32_t dialog = X.WaitForWindow(title);
        LastDialog = dialog;
        if (!dialog) {
            std::string titles;
            for (const std::string& t : X.VisibleTitles())
                titles += " " + t;
            Save(X.GrabScreen(), ("editor-no-" + title + ".png").c_str());
            ADD_FAILURE() << "no window \"" << title << "\"; on the screen:" << titles;
        }
        return dialog;
    }
    // Presses a dialog's "&Ok" with its key and waits for the dialog to go.
    bool Ok(uint32_t dialog)
    {
        X.PressKey(dialog, 'o', {KeyAlt});
        return bool(X.WaitUntilGone(dialog));
    }
    // The label window's picture once the box shows more than `ink` black
    // dots, as the checks after it ask: a shot taken while the change is
    // still being drawn may hold exactly as many.
    QImage WaitForInk(int left, int top, int right, int bottom, int ink)
    {
        return ShotWhen([&](const QImage& s) { return Ink(s, left, top, right, bottom) > ink; });
    }
    // A message box: titled with the program's title, as the main window is,
    // but another window than the main window; 0 when none comes.
    uint32_t MessageBox() { return e2e::WaitForMessageBox(X, Window); }
    // A file dialog: its name typed where the focus is and Return.
    // Types the name into the file dialog that came last once it has the
    // input focus (a busy machine may map it before it takes the keys): the
    // dialog goes with the name. A dialog still there long after is one
    // whose name field was not yet ready for the keys (a busy machine shows
    // the field empty): the name is typed again over whatever it holds, a
    // few times at most.
    void ChooseFile(const std::filesystem::path& file)
    {
        if (!LastDialog) {
            X.TypeText(0, file.string() + "\r");
            return;
        }
        ASSERT_TRUE(X.WaitForFocus(LastDialog)) << "the file dialog took no focus";
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0)
                X.PressKey(LastDialog, 'a', {KeyControl});
            X.TypeText(LastDialog, file.string() + "\r");
            if (X.WaitUntilGone(LastDialog, std::chrono::seconds(20)))
                return;
        }
        FAIL() << "the file dialog did not take the name";
    }

    uint32_t LastDialog = 0;
};

TEST_F(LabelEditorScenario, PlacesEveryKindSavesClosesAndReopens)
{
    const std::filesystem::path file = Home.Home() / "shelf.vnl";
    X.PressKey(Window, 'n', {KeyControl});
    QImage shot;
    ASSERT_TRUE(NewLabelShown(&shot)) << "no label window";
    Tool(5);
    X.Drag(Window, PX(5), PY(5), PX(25), PY(15));
    // A filled circle.
    Tool(7);
    X.Drag(Window, PX(30), PY(5), PX(40), PY(15));
    WaitForInk(PX(33), PY(8), PX(37), PY(12), 100);

    // A date with the text tool: the date-and-time kind of field, then day,
    // month and year from the Date / Time page.
    Tool(1);
    X.Click(Window, PX(28), PY(22));
    uint32_t dialog = Dialog("Text field");
    ASSERT_NE(dialog, 0u);
    X.Click(dialog, 33, 152);
    X.Click(dialog, 140, 20);
    for (std::pair<int, int> button : {std::pair{381, 110}, {296, 326}, {381, 137}, {296, 326}, {449, 191}})
        X.Click(dialog, button.first, button.second);
    Save(X.Grab(dialog), "editor-date-field.png");
    ASSERT_TRUE(Ok(dialog)) << "the date field was refused";
    // A counter: the sequential kind of field as it comes.
    Tool(1);
    X.Click(Window, PX(28), PY(29));
    dialog = Dialog("Text field");
    ASSERT_NE(dialog, 0u);
    X.Click(dialog, 33, 125);
    Save(X.Grab(dialog), "editor-counter-field.png");
    ASSERT_TRUE(Ok(dialog)) << "the counter was refused";

    // An EAN-13 with the barcode tool: the symbology chosen with the keys, at
    // its number 13 in the list (the list holds every type at its number, 0
    // for none; its name typed would be found only if the keys came within the
    // list's search interval), the twelve digits typed into the content.
    Tool(2);
    X.Drag(Window, PX(28), PY(37), PX(50), PY(47));
    dialog = Dialog("Barcode");
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(e2e::ChooseInList(X, dialog, QPoint(167, 73), 13))
        << "the symbology list did not open and close";
    // The digits typed into the content box once it shows the focus the
    // click gave it (its caret), once.
    const QRect content(392, 115, 296, 16);
    const QImage unfocused = X.Grab(dialog);
    X.Click(dialog, 540, 122);
    e2e::PictureChangedFrom(X, dialog, unfocused, "the content box focused", content);
    X.PressKey(dialog, 'a', {KeyControl});
    X.TypeText(dialog, "590123412345");
    const bool typed = bool(WaitUntil([&] { return Ink(X.Grab(dialog), 392, 115, 688, 131) > 40; },
                                      "the digits in the content box"));
    Save(X.Grab(dialog), "editor-barcode.png");
    ASSERT_TRUE(typed) << "the content box took no digits";
    ASSERT_TRUE(Ok(dialog)) << "the barcode was refused";
    shot = WaitForInk(PX(28), PY(37), PX(52), PY(51), 300);
    Save(shot, "editor-texts-barcode.png");
    EXPECT_GT(Ink(shot, PX(27), PY(21), PX(50), PY(28)), 20) << "no date";
    EXPECT_GT(Ink(shot, PX(27), PY(28.5), PX(50), PY(35)), 10) << "no counter";
    EXPECT_GT(Ink(shot, PX(28), PY(37), PX(52), PY(51)), 300) << "no barcode";

    // A picture with the graphics tool: chosen in the picture dialog, turned
    // black and white in the conversion window (Return takes its OK).
    const std::filesystem::path picture = Home.Home() / "square.bmp";
    QImage square(120, 120, QImage::Format_RGB32);
    square.fill(Qt::white);
    for (int y = 20; y < 100; ++y)
        for (int x = 20; x < 100; ++x)
            square.setPixel(x, y, qRgb(0, 0, 0));
    ASSERT_TRUE(square.save(QString::fromStdString(picture.string()), "BMP"));
    Tool(3);
    X.Drag(Window, PX(5), PY(50), PX(20), PY(65));
    ASSERT_NE(Dialog("Open"), 0u);
    ChooseFile(picture);
    dialog = Dialog("Choose method to convert image to monochrome");
    X.TypeText(dialog, "\r");
    EXPECT_TRUE(X.WaitUntilGone(dialog));
    // 80 black dots of 120 at 300 dpi: a 6.8 mm square from 1.7 mm into the picture.
    shot = WaitForInk(PX(7.5), PY(52.5), PX(11.5), PY(56.5), 400);
    Save(shot, "editor-picture.png");
    EXPECT_GT(Ink(shot, PX(7.5), PY(52.5), PX(11.5), PY(56.5)), 400) << "no picture";

    // The filled circle made larger by its bottom-right handle.
    X.PressKey(Window, KeyF2);
    X.Click(Window, PX(35), PY(10));
    X.Drag(Window, PX(40) + 2, PY(15) + 2, PX(43) + 2, PY(18) + 2);
    shot = WaitForInk(PX(39), PY(16), PX(42), PY(17.5), 20);
    Save(shot, "editor-resized.png");
    EXPECT_GT(Ink(shot, PX(39), PY(16), PX(42), PY(17.5)), 20) << "the circle did not grow";

    // Copy the rectangle and paste it with the pointer at (5, 30) mm.
    X.Click(Window, PX(5), PY(10));
    X.PressKey(Window, 'c', {KeyControl});
    X.MoveMouse(Window, PX(5), PY(30));
    X.PressKey(Window, 'v', {KeyControl});
    shot = WaitForInk(PX(4.5), PY(30), PX(5.5), PY(40), 20);
    Save(shot, "editor-pasted.png");
    EXPECT_GT(Ink(shot, PX(4.5), PY(30), PX(5.5), PY(40)), 20) << "no pasted rectangle under the pointer";

    // A click on the blank label leaves nothing selected; then save. The
    // label is photographed once the pasted rectangle's handles have gone
    // (a busy machine may show two equal pictures before it takes the click).
    X.Click(Window, PX(45), PY(70));
    QImage previous;
    const QImage before =
        LabelArea(ShotWhen([&](const QImage& s) {
                      const QImage area = LabelArea(s, AreaX, AreaY);
                      const bool settled = area == previous;
                      previous = area;
                      return settled && Colour(area, Handle, 0, 0, area.width(), area.height()) == 0;
                  }),
                  AreaX, AreaY);
    EXPECT_EQ(Colour(before, Handle, 0, 0, before.width(), before.height()), 0) << "still selected";
    Save(before, "editor-before-save.png");
    X.PressKey(Window, 's', {KeyControl});
    ASSERT_NE(Dialog("Save As"), 0u);
    ChooseFile(file);
    ASSERT_TRUE(WaitForWrittenFile(file)) << "the label was not saved";
    const std::string saved = Bytes(file);
    std::filesystem::copy_file(file, testsupport::TestOutput() / "editor-saved.vnl",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_NE(saved.find("@DATE_TIME@"), std::string::npos);
    EXPECT_NE(saved.find("@COUNTER@"), std::string::npos);
    EXPECT_NE(saved.find("590123412345"), std::string::npos);

    // Close the label (nothing to ask: it is saved) and open the file again.
    X.PressKey(Window, 0xFFC1, {KeyControl});
    ASSERT_TRUE(WaitUntil([&] { return !FindWorkArea(X.Grab(Window), AreaX, AreaY); }, "the label closed"))
        << "the label did not close";
    X.PressKey(Window, 'o', {KeyControl});
    ASSERT_NE(Dialog("Open"), 0u);
    ChooseFile(file);
    // A label drawn from its file matches the one drawn as it was made.
    std::string where;
    QImage after;
    WaitUntil(
        [&] {
            const QImage previous = after;
            shot = X.Grab(Window);
            after = FindWorkArea(shot, AreaX, AreaY) ? LabelArea(shot, AreaX, AreaY) : QImage();
            return !after.isNull() && after == previous && after == before;
        },
        "the label opened again as it was");
    Save(shot, "editor-reopened.png");
    ASSERT_FALSE(after.isNull()) << "the label did not open again";
    Save(after, "editor-after-reopen.png");
    EXPECT_EQ(DifferingPixels(after, before, &where), 0) << "the reopened label looks different: " << where;

    // Saving again writes the same bytes.
    std::filesystem::remove(file);
    X.PressKey(Window, 's', {KeyControl});
    ASSERT_TRUE(WaitForWrittenFile(file)) << "the label was not saved again";
    EXPECT_EQ(Bytes(file), saved);

    // The program ends with the window, and starts again with the file named on its command line.
    X.Close(Window);
    ASSERT_TRUE(Program.waitForFinished(int(testsupport::Stretched(testsupport::HangBound).count())));
    e2e::StartProgram(Program, {QString::fromStdString(file.string())});
    ASSERT_TRUE(Program.waitForStarted(e2e::StartMs));
    Window = X.WaitForWindow("Varnimo", e2e::StartBound);
    ASSERT_NE(Window, 0u);
    WaitUntil(
        [&] {
            shot = X.Grab(Window);
            return FindWorkArea(shot, AreaX, AreaY) && LabelArea(shot, AreaX, AreaY) == after;
        },
        "the label of the command line shown as it was");
    Save(shot, "editor-command-line.png");
    ASSERT_TRUE(FindWorkArea(shot, AreaX, AreaY)) << "the file on the command line did not open";
    // The same file draws the same whichever way it is opened.
    EXPECT_EQ(DifferingPixels(LabelArea(shot, AreaX, AreaY), after, &where), 0)
        << "the label opened from the command line looks different: " << where;
}

// Hints of the tool buttons show as tool tips when the pointer rests on them.
TEST_F(LabelEditorScenario, AToolButtonsHintShowsWhenThePointerRestsOnIt)
{
    // The main tool bar's "New" button, then beside it "Open".
    X.MoveMouse(Window, 20, 38);
    const uint32_t tip = X.WaitForWindow("New label (Ctrl+N)");
    ASSERT_NE(tip, 0u) << "no tool tip for New";
    const QImage picture = e2e::PictureWhen(
        X, tip, [](const QImage& shot) { return Ink(shot, 0, 0, shot.width(), shot.height()) > 30; },
        "the tool tip's text");
    Save(picture, "tooltip-new.png");
    EXPECT_GT(Ink(picture, 0, 0, picture.width(), picture.height()), 30) << "an empty tool tip";
    int tipX = 0, tipY = 0, windowX = 0, windowY = 0;
    X.Origin(tip, tipX, tipY);
    X.Origin(Window, windowX, windowY);
    EXPECT_NEAR(tipX - windowX, 20, 40) << "the tool tip is not by the pointer";
    EXPECT_GT(tipY - windowY, 38);
    X.MoveMouse(Window, 52, 38);
    EXPECT_NE(X.WaitForWindow("Open a label (Ctrl+O)"), 0u) << "no tool tip for Open";
    // Away from the tool bars the tip goes.
    X.MoveMouse(Window, 600, 400);
    EXPECT_TRUE(X.WaitForWindowGone("Open a label (Ctrl+O)"));
}

// The lines between a menu's groups of items are plain lines, with no "-"
// before them.
TEST_F(LabelEditorScenario, MenuSeparatorsAreLinesWithoutADash)
{
    X.Click(Window, 20, 8);
    // The File menu's window: named after the program, as Qt names pop-ups.
    uint32_t menu = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (uint32_t window : X.Windows("varnimo"))
                if (X.Grab(window).height() > 100)
                    menu = window;
            return menu != 0;
        },
        "the File menu shown"))
        << "the File menu did not open";
    const QImage picture = e2e::PictureWhen(
        X, menu, [](const QImage& shot) { return Ink(shot, 0, 0, shot.width(), shot.height()) > 200; },
        "the File menu's items painted");
    Save(picture, "menu-file.png");
    X.PressKey(Window, 0xFF1B);
    // A separator: a row of one colour across the middle of the menu.
    int separators = 0;
    for (int y = 2; y + 2 < picture.height(); ++y) {
        const QRgb line = picture.pixel(picture.width() / 2, y);
        if (qGray(line) > 240)
            continue;
        bool across = true;
        for (int x = picture.width() / 4; x < picture.width() * 3 / 4 && across; ++x)
            across = picture.pixel(x, y) == line;
        if (!across)
            continue;
        ++separators;
        // Left of the line's middle part nothing dark, the text of a "-".
        EXPECT_LT(Ink(picture, 1, y - 4, picture.width() / 4, y + 5), 1)
            << "a dash by the separator at row " << y;
        y += 3;
    }
    EXPECT_GE(separators, 2) << "no separators found in the File menu";
}

// A save into a folder that cannot be written says so in a box titled with
// the program's title, and the label keeps its name and its changes: Save
// asks for a name again, and closing asks whether to save.
TEST_F(LabelEditorScenario, AFailedSaveKeepsTheLabelsNameAndItsChanges)
{
    X.PressKey(Window, 'n', {KeyControl});
    ASSERT_TRUE(NewLabelShown()) << "no label window";
    Tool(5);
    X.Drag(Window, PX(5), PY(5), PX(25), PY(15));
    WaitForInk(PX(4), PY(4), PX(26), PY(16), 60);

    const std::filesystem::path missing = Home.Home() / "missing" / "shelf.vnl";
    X.PressKey(Window, 's', {KeyControl});
    ASSERT_NE(Dialog("Save As"), 0u);
    ChooseFile(missing);
    const uint32_t box = MessageBox();
    ASSERT_NE(box, 0u) << "no message box titled with the program's title";
    Save(X.Grab(box), "save-failed.png");
    X.PressKey(box, KeyReturn);
    ASSERT_TRUE(X.WaitUntilGone(box));
    EXPECT_FALSE(std::filesystem::exists(missing));

    // Still modified: closing asks.
    X.PressKey(Window, 0xFFC1, {KeyControl});
    const uint32_t ask = X.WaitForWindow("Confirm");
    ASSERT_NE(ask, 0u) << "closing the label asked nothing: it lost its changes";
    X.PressKey(ask, 0xFF1B);
    ASSERT_TRUE(X.WaitUntilGone(ask));
    // Still without a file: Save asks for a name again.
    const std::filesystem::path file = Home.Home() / "shelf.vnl";
    X.PressKey(Window, 's', {KeyControl});
    ASSERT_NE(Dialog("Save As"), 0u) << "Save did not ask for a name: the label took the file never written";
    ChooseFile(file);
    ASSERT_TRUE(WaitForWrittenFile(file));
    EXPECT_NE(Bytes(file).find("DRAW_RECTANGLE"), std::string::npos);
}

// A text field that cannot be drawn (a counter whose start is no number)
// says so once, not again at every repaint of its window.
TEST_F(LabelEditorScenario, AFieldThatCannotBeDrawnSaysSoOnce)
{
    const std::string esc = "\x1B";
    const std::filesystem::path file = Home.Home() / "broken.vnl";
    // 40 mm wide, narrower than a new label, so that the two are told apart.
    std::ofstream(file, std::ios::binary) << "LABEL_TITLE Broken\r\nLABEL_WIDTH 400\r\nLABEL_HEIGHT 900\r\n"
                                             "FIELD 0\r\nDRAW_TEXT\r\n  TEXT=@COUNTER@SOFTWARE"
                                          << esc << "12x" << esc << "99" << esc << "1" << esc << "1" << esc
                                          << "0" << esc << "0" << esc << esc << esc << "10" << esc
                                          << "\r\n  X=5.000\r\n  Y=5.000\r\n  ANGLE=0\r\n  FONT=INTERNAL5\r\n"
                                             "  BOLD=FALSE\r\n  ITALIC=FALSE\r\n  UNDERLINE=FALSE\r\n"
                                             "  INVERSE=FALSE\r\n  SIZE=12\r\n";
    X.Close(Window);
    ASSERT_TRUE(Program.waitForFinished(int(testsupport::Stretched(testsupport::HangBound).count())));
    e2e::StartProgram(Program, {QString::fromStdString(file.string())});
    ASSERT_TRUE(Program.waitForStarted(e2e::StartMs));
    // The label opens while the main window first shows: the box may come
    // before it. Both carry the program's title; the box is the small one.
    uint32_t box = 0;
    WaitUntil(
        [&] {
            for (uint32_t window : X.Windows("Varnimo"))
                if (X.Grab(window).width() < 600)
                    box = window;
            return box != 0;
        },
        "the broken field's box", e2e::StartBound);
    ASSERT_NE(box, 0u) << "the broken field said nothing";
    Save(X.Grab(box), "text-error.png");
    X.PressKey(box, KeyReturn);
    ASSERT_TRUE(X.WaitUntilGone(box));
    Window = 0;
    WaitUntil(
        [&] {
            for (uint32_t window : X.Windows("Varnimo"))
                if (X.Grab(window).width() >= 600)
                    Window = window;
            return Window != 0;
        },
        "the main window");
    ASSERT_NE(Window, 0u) << "no main window";
    // Repaints, a second label and back: the label window is drawn again and
    // activated again, and nothing more is said. Each key is seen taken
    // first: the new label (wider than the broken one) in front, then the
    // broken label again, drawn anew.
    auto labelWhite = [&](const QImage& shot) {
        return FindWorkArea(shot, AreaX, AreaY) ? WhiteAcross(shot, AreaY + 60) : -1;
    };
    const int broken =
        labelWhite(ShotWhen([&](const QImage& s) { return labelWhite(s) > 100; }, "the broken label"));
    ASSERT_GT(broken, 100) << "the broken label does not show";
    X.PressKey(Window, 'n', {KeyControl});
    EXPECT_TRUE(WaitUntil([&] { return std::abs(labelWhite(X.Grab(Window)) - broken) > 20; },
                          "the second label open and in front"));
    X.PressKey(Window, 0xFFC3, {KeyControl}); // Ctrl+F6: the next label
    EXPECT_TRUE(WaitUntil([&] { return std::abs(labelWhite(X.Grab(Window)) - broken) <= 2; },
                          "the broken label in front again"));
    X.Click(Window, 600, 400);
    // The box would come as the label is drawn, which the test has seen,
    // and as the click's repaint comes at once: a second holds several.
    EXPECT_TRUE(testsupport::NotWithin(
        [&] {
            for (uint32_t window : X.Windows("Varnimo"))
                if (window != Window)
                    return true;
            return false;
        },
        "the error said again", std::chrono::seconds(1)));
}

} // namespace
