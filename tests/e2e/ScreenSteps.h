#pragma once

// Steps the end-to-end tests share: waiting by polling, keeping screenshots
// in the test output, reading back what the program wrote, finding the
// label window's work area and our pictures' colours on a screenshot, and a
// favourite printer chosen before the program starts.

#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace e2e {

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

inline void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Asks `done` every 50 ms until it holds or `timeoutMs` (stretched as every
// bound of these tests, see BoundStretch) has passed.
template <class Condition> bool WaitUntil(Condition done, int timeoutMs = 20000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs * BoundStretch);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        Pause(50);
    }
    return true;
}

// Starts the real program and waits for its main window to be up; 0 when
// none comes.
inline uint32_t StartMainWindow(QProcess& program, X11Session& x)
{
    StartProgram(program);
    if (!program.waitForStarted(e2e::StartMs))
        return 0;
    const uint32_t window = x.WaitForWindow("Varnimo", e2e::StartMs);
    Pause(500);
    return window;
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
// coordinates), takes an item by its underlined letter and waits for the
// window titled `title`. A program still busy starting may miss the first
// try; Escape closes what opened before the next. 0 when none came.
inline uint32_t OpenFromMenu(X11Session& x, uint32_t main, std::pair<int, int> menu, const char* letter,
                             const std::string& title)
{
    constexpr uint32_t KeyEscape = 0xFF1B;
    for (int attempt = 0; attempt < 3; ++attempt) {
        x.Click(main, menu.first, menu.second);
        Pause(500);
        x.TypeText(0, letter);
        if (uint32_t window = x.WaitForWindow(title, 10000))
            return window;
        x.PressKey(main, KeyEscape);
    }
    return 0;
}

// Chooses the item `index` (from 0) of a drop-down list as a user does with
// the keys: a click on the box at `box` (in the window's coordinates) opens
// the list, and once it is on the screen, Home, Down and Return choose the
// item counted from the first (whatever item the pointer rests on). Keys that
// came before the list was there would go to the closed box, Return to the
// window's default button: a busy machine may open the list late. The click
// is tried again when no list comes (a release taken late may close it at
// once). True once the list has closed again.
inline bool ChooseInList(X11Session& x, uint32_t window, QPoint box, int index)
{
    constexpr uint32_t KeyHome = 0xFF50, KeyDown = 0xFF54, KeyReturn = 0xFF0D;
    bool open = false;
    for (int attempt = 0; attempt < 3 && !open; ++attempt) {
        x.Click(window, box.x(), box.y());
        open = WaitUntil([&] { return x.PopupShown(); }, 10000);
    }
    if (!open)
        return false;
    x.PressKey(window, KeyHome);
    for (int i = 0; i < index; ++i)
        x.PressKey(window, KeyDown);
    x.PressKey(window, KeyReturn);
    return WaitUntil([&] { return !x.PopupShown(); }, 10000);
}

// Opens a menu of the main window's menu bar (at `menu`, in its client
// coordinates) and takes an item by its underlined letter once the menu is
// on the screen (a letter that came before would go to the window beneath,
// and the menu would stay open); true once the menu has closed again.
inline bool ChooseFromMenu(X11Session& x, uint32_t main, std::pair<int, int> menu, const char* letter)
{
    x.Click(main, menu.first, menu.second);
    if (!WaitUntil([&] { return x.PopupShown(); }, 10000))
        return false;
    x.TypeText(0, letter);
    return WaitUntil([&] { return !x.PopupShown(); }, 10000);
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
// is, but another window; 0 when none comes within `timeoutMs`.
inline uint32_t WaitForMessageBox(X11Session& x, uint32_t main, int timeoutMs = 15000)
{
    uint32_t box = 0;
    WaitUntil(
        [&] {
            for (uint32_t window : x.Windows("Varnimo"))
                if (window != main)
                    box = window;
            return box != 0;
        },
        timeoutMs);
    return box;
}

} // namespace e2e
