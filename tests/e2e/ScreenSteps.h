#pragma once

// Steps the end-to-end tests share: each waits for the state it needs (a
// window, a menu, a picture on the screen) with the tests' one wait
// (WaitUntil); keeping screenshots in the test output, reading back what the
// program wrote, finding the label window's work area and our pictures'
// colours on a screenshot, and a favourite printer chosen before the program
// starts.

#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QProcess>
#include <QRect>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using testsupport::WaitUntil;

// The grey of the label window's work area around the label.
constexpr QRgb WorkArea = 0xFFC0C0C0;

// Where the main window's layout puts a button of the shapes tool bar, in
// its client coordinates: two 32 x 30 buttons a row, under the top tool bars
// (the main and the arrange tool bar, and the properties tool bar on a row
// of its own, as the window's 1100 pixels do not hold it beside the arrange one).
inline QPoint ShapeTool(int index)
{
    return QPoint(18 + 32 * (index % 2), 152 + 30 * (index / 2));
}

// Dark pixels (text, lines, ink) inside a rectangle of a picture.
inline int DarkPixels(const QImage& shot, const QRect& area)
{
    int dark = 0;
    for (int y = std::max(area.top(), 0); y <= area.bottom() && y < shot.height(); ++y)
        for (int x = std::max(area.left(), 0); x <= area.right() && x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    return dark;
}

// The window's picture once `ready` holds for it: a window paints what a
// step changed when its program comes to it, which a busy machine delays.
// When it never holds, the last picture (for the checks to fail with), and
// a failure that names `what` in `came` when asked for.
inline QImage PictureWhen(X11Session& x, uint32_t window, const std::function<bool(const QImage&)>& ready,
                          const std::string& what, ::testing::AssertionResult* came = nullptr)
{
    QImage shot;
    auto result = WaitUntil(
        [&] {
            shot = x.Grab(window);
            return !shot.isNull() && ready(shot);
        },
        what);
    if (came)
        *came = result;
    return shot;
}

// The window's picture once `area` of it (all of it when empty) looks other
// than in `before`: the step before has shown its effect.
inline QImage PictureChangedFrom(X11Session& x, uint32_t window, const QImage& before,
                                 const std::string& what, const QRect& area = {})
{
    const QRect part = area.isEmpty() ? before.rect() : area;
    return PictureWhen(
        x, window, [&](const QImage& shot) { return shot.copy(part) != before.copy(part); }, what);
}

// Starts the real program (with `environment`'s "NAME=value" settings added
// to the test's) and waits for its main window to be up; 0 when none comes.
inline uint32_t StartMainWindow(QProcess& program, X11Session& x, const QStringList& environment = {})
{
    StartProgram(program, {}, ProgramPath(), environment);
    if (!program.waitForStarted(e2e::StartMs))
        return 0;
    return x.WaitForWindow("Varnimo", e2e::StartBound);
}

// A favourite printer "Line 1" (a Zelt 64e on 127.0.0.1:9100), chosen by the
// settings file, so that New makes labels; `settings` follows in the
// settings file's "General" section.
inline void WriteFavouritePrinter(const testsupport::TempHome& home, const std::string& settings = "")
{
    std::ofstream(home.Home() / "Port.ini") << "[Slot1]\r\nName=Line 1\r\nPrinter=Zelt "
                                               "64e\r\nAddress=127.0.0.1\r\nSettings=9100\r\nTimeout=10\r\n";
    std::ofstream(home.Config() / "Varnimo.INI")
        << "[Communications]\r\nFavourite=Line 1\r\n[General]\r\nCrosshairs=FALSE\r\n"
        << settings;
}

// Keeps a screenshot under `name` in the test output.
inline void Save(const QImage& shot, const std::string& name)
{
    shot.save(QString::fromStdString((testsupport::TestOutput() / name).string()));
}

inline std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opens a menu of the main window's menu bar (at `menu`, in its client
// coordinates) and takes an item by its underlined letter once the menu is
// on the screen (a letter that came before would go to the window beneath,
// and the menu would stay open); true once the menu has closed again.
inline ::testing::AssertionResult ChooseFromMenu(X11Session& x, uint32_t main, std::pair<int, int> menu,
                                                 const char* letter)
{
    x.Click(main, menu.first, menu.second);
    if (auto shown = WaitUntil([&] { return x.PopupShown(); }, "the menu shown"); !shown)
        return shown;
    x.TypeText(0, letter);
    return WaitUntil([&] { return !x.PopupShown(); },
                     std::string("the menu closed by its item \"") + letter + "\"");
}

// The same with keys pressed in the menu once it is on the screen (Left to
// the menu beside it, Down to an item, Return), for menus whose items'
// letters a test does not know.
inline ::testing::AssertionResult ChooseFromMenu(X11Session& x, uint32_t main, std::pair<int, int> menu,
                                                 const std::vector<uint32_t>& keys)
{
    x.Click(main, menu.first, menu.second);
    if (auto shown = WaitUntil([&] { return x.PopupShown(); }, "the menu shown"); !shown)
        return shown;
    for (uint32_t key : keys)
        x.PressKey(main, key);
    return WaitUntil([&] { return !x.PopupShown(); }, "the menu closed by its item");
}

// A window the program has just opened, once the program has painted it:
// until then it shows what the screen held beneath it (`screen`, the whole
// screen before the step that opened it). The picture a screenshot keeps.
inline QImage PaintedPicture(X11Session& x, uint32_t window, const QImage& screen)
{
    int left = 0, top = 0;
    x.Origin(window, left, top);
    return PictureWhen(
        x, window,
        [&](const QImage& shot) {
            return shot != screen.copy(left, top, shot.width(), shot.height()) &&
                   DarkPixels(shot, shot.rect()) > 0;
        },
        "the window painted");
}

// Chooses an item of a menu of the main window's menu bar, as ChooseFromMenu
// does, once, and waits for the window titled `title` it opens. 0 when none
// came: the program lost the choice.
inline uint32_t OpenFromMenu(X11Session& x, uint32_t main, std::pair<int, int> menu, const char* letter,
                             const std::string& title)
{
    if (!ChooseFromMenu(x, main, menu, letter))
        return 0;
    return x.WaitForWindow(title);
}

// Chooses the item `index` (from 0) of a drop-down list as a user does with
// the keys: a click on the box at `box` (in the window's coordinates) opens
// the list, and once it is on the screen, Home, Down and Return choose the
// item counted from the first (whatever item the pointer rests on). Keys that
// came before the list was there would go to the closed box, Return to the
// window's default button: a busy machine may open the list late. The click
// comes once, on a window on the screen. True once the list has closed again.
inline bool ChooseInList(X11Session& x, uint32_t window, QPoint box, int index)
{
    constexpr uint32_t KeyHome = 0xFF50, KeyDown = 0xFF54, KeyReturn = 0xFF0D;
    if (!x.Viewable(window))
        return false;
    x.Click(window, box.x(), box.y());
    if (!WaitUntil([&] { return x.PopupShown(); }, "the list open"))
        return false;
    x.PressKey(window, KeyHome);
    for (int i = 0; i < index; ++i)
        x.PressKey(window, KeyDown);
    x.PressKey(window, KeyReturn);
    return bool(WaitUntil([&] { return !x.PopupShown(); }, "the list closed"));
}

// The top-left corner of the label window's grey work area: the first row
// with a long run of its colour.
inline std::optional<QPoint> FindWorkArea(const QImage& shot)
{
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0, run = 0; x < shot.width(); ++x) {
            run = shot.pixel(x, y) == WorkArea ? run + 1 : 0;
            if (run == 200)
                return QPoint(x - 199, y);
        }
    return std::nullopt;
}

// Black pixels (the objects' ink: not the blue of a band or a handle, nor
// the work area's grey) inside a rectangle of a picture.
inline int BlackPixels(const QImage& shot, const QRect& area)
{
    int black = 0;
    for (int y = std::max(area.top(), 0); y <= area.bottom() && y < shot.height(); ++y)
        for (int x = std::max(area.left(), 0); x <= area.right() && x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            black += qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    return black;
}

// The buttons of the shapes tool bar that draw a shape with a drag.
constexpr int CircleTool = 4, RectangleTool = 5;

// A shape drawn with a tool of the shapes bar from one corner of its box to
// the other, in millimetres of the label.
struct TShape {
    int Tool;
    QPointF From, To;
};

// Where a point of the label (in millimetres) shows in the main window, the
// work area's corner at `area`: a new label's zoom of 6 pixels a millimetre,
// and its margin of 5 mm.
inline QPoint LabelPoint(QPoint area, QPointF mm)
{
    return QPoint(area.x() + int((mm.x() + 5) * 6), area.y() + int((mm.y() + 5) * 6));
}

// A new label (Ctrl+N) in the main window, and on it each shape drawn with
// its tool; each is waited for on the screen (black ink along its box, more
// than the grid's dots there), so that the next step finds it drawn. The
// work area's corner; nothing, with the step that failed, when a step failed.
inline std::optional<QPoint> NewLabelWith(X11Session& x, uint32_t window,
                                          std::initializer_list<TShape> shapes)
{
    constexpr uint32_t KeyControl = 0xFFE3;
    x.PressKey(window, 'n', {KeyControl});
    std::optional<QPoint> area;
    QImage shot = PictureWhen(
        x, window, [&](const QImage& s) { return (area = FindWorkArea(s)).has_value(); },
        "a new label's work area");
    if (!area) {
        ADD_FAILURE() << "New made no label window";
        return std::nullopt;
    }
    for (const TShape& shape : shapes) {
        const QPoint from = LabelPoint(*area, shape.From), to = LabelPoint(*area, shape.To);
        const QRect box = QRect(from, to).normalized().adjusted(-3, -3, 3, 3);
        const int before = BlackPixels(shot, box), ink = (box.width() + box.height()) / 2;
        x.Click(window, ShapeTool(shape.Tool).x(), ShapeTool(shape.Tool).y());
        x.Drag(window, from.x(), from.y(), to.x(), to.y());
        ::testing::AssertionResult drawn = ::testing::AssertionSuccess();
        shot = PictureWhen(
            x, window, [&](const QImage& s) { return BlackPixels(s, box) >= before + ink; },
            "the shape of tool " + std::to_string(shape.Tool) + " drawn", &drawn);
        if (!drawn) {
            ADD_FAILURE() << drawn.message();
            return std::nullopt;
        }
    }
    return area;
}

// Pixels near a colour of our icon set inside a band of the shot.
inline int PixelsNear(const QImage& shot, QRgb colour, QRect band)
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

// A favourite printer ("Line 1", a Zelt 64e on the network) that the
// settings choose, so that New makes labels; the grid and the properties
// shown, the crosshairs not.
inline void ChooseFavouritePrinter(const testsupport::TempHome& home)
{
    std::ofstream(home.Home() / "Port.ini") << "[Slot1]\r\nName=Line 1\r\nPrinter=Zelt "
                                               "64e\r\nAddress=127.0.0.1\r\nSettings=9100\r\nTimeout=10\r\n";
    std::ofstream(home.Config() / "Varnimo.INI")
        << "[Communications]\r\nFavourite=Line 1\r\n[General]\r\nCrosshairs=FALSE\r\nGrid=TRUE\r\n"
           "Properties=TRUE\r\n";
}

// A message box: titled with the program's title, as the main window `main`
// is, but another window; 0 when none comes.
inline uint32_t WaitForMessageBox(X11Session& x, uint32_t main)
{
    uint32_t box = 0;
    WaitUntil(
        [&] {
            for (uint32_t window : x.Windows("Varnimo"))
                if (window != main)
                    box = window;
            return box != 0;
        },
        "a message box titled \"Varnimo\"");
    return box;
}

} // namespace e2e
