#pragma once
#include "tests/support/WaitUntil.h"

#include <QImage>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct xcb_connection_t;
class QProcess;

namespace e2e {

// How long a test waits for a program it started to start and show its
// first window before it takes it as hung: a guard against a hang, far beyond
// what a start takes on a machine under any load, never a measure of speed.
inline constexpr std::chrono::milliseconds StartBound = testsupport::PeerStartBound;
inline constexpr int StartMs = int(StartBound.count());

// The program a test starts, as CTest names it in the environment variable
// (VARNIMO_EXE the program under test; the test programs' CMakeLists name the others).
QString ProgramPath(const char* variable = "VARNIMO_EXE");

// Starts the real program (or another test program) on the test's X server.
// The platform is named explicitly: a QT_QPA_PLATFORM=offscreen inherited
// from the shell (as unit tests use) would give a program without windows.
// `environment` adds variables ("QT_SCALE_FACTOR=2") to the test's own.
void StartProgram(QProcess& program, const QStringList& arguments = {},
                  const QString& executable = ProgramPath(), const QStringList& environment = {});

// Whatever happens in the test, the program it started does not outlive it.
class StopOnExit {
public:
    explicit StopOnExit(QProcess& Program) : Program(Program) {}
    ~StopOnExit();
    StopOnExit(const StopOnExit&) = delete;
    StopOnExit& operator=(const StopOnExit&) = delete;

private:
    QProcess& Program;
};

// A client on the test's X server that finds the program's windows by title,
// photographs them, types into them and closes them the way a window manager
// would (WM_DELETE_WINDOW), so the program sees a real close request.
class X11Session {
public:
    X11Session();
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // The waits below end at the bound against a hang (WaitUntil.h), or at
    // the bound a step gives.
    // The first top-level window whose title equals `title`, once it is
    // mapped; 0 when none appears.
    uint32_t WaitForWindow(const std::string& title,
                           std::chrono::milliseconds bound = testsupport::HangBound);
    // Waits for no mapped window titled `title` to be left.
    ::testing::AssertionResult WaitForWindowGone(const std::string& title,
                                                 std::chrono::milliseconds bound = testsupport::HangBound);
    // Whether the window is still on the screen (mapped and viewable).
    bool Viewable(uint32_t window);
    // Waits for the window to leave the screen.
    ::testing::AssertionResult WaitUntilGone(uint32_t window,
                                             std::chrono::milliseconds bound = testsupport::HangBound);
    // Whether the window (or one inside it) has the input focus.
    bool HasFocus(uint32_t window);
    // Waits until the window is on the screen with the input focus, which the
    // program gives a window it has shown and made active: keys typed then
    // reach it, and a window that never gets there will not take them.
    ::testing::AssertionResult WaitForFocus(uint32_t window,
                                            std::chrono::milliseconds bound = testsupport::HangBound);
    // Whether a pop-up of the program is on the screen: an opened list or
    // menu, a window the window manager is told to leave alone (tooltips
    // not counted). While one is, it holds the pointer, and a click meant
    // for a window beneath only closes it.
    bool PopupShown();
    // The titles of the top-level windows on the screen, the program's
    // message boxes among them: what a test lists when a step finds
    // something else in the way.
    std::vector<std::string> VisibleTitles();
    // The whole screen.
    QImage GrabScreen() { return Grab(Root); }
    // Every mapped window whose title equals `title`, in stacking order.
    std::vector<uint32_t> Windows(const std::string& title);
    std::string Title(uint32_t window);
    QImage Grab(uint32_t window);
    void Close(uint32_t window);
    // Asks the window to close, again every few seconds while it stays (the
    // program takes no input while an exchange with a printer waits, a close
    // included), until it has left the screen.
    ::testing::AssertionResult CloseUntilGone(uint32_t window,
                                              std::chrono::milliseconds bound = testsupport::HangBound);
    // The input below returns once the X server has taken it (a round trip),
    // so that the program gets it in the order given; what the input does in
    // the program a test waits for on the screen.
    // Types text into the window as key presses (the characters of the
    // keyboard's first two levels and "\r" for Return), after giving it the
    // input focus; window 0 types into whatever has the focus.
    void TypeText(uint32_t window, const std::string& text);
    // Types characters of any script as key events of their keysyms (the
    // Latin-1 keysym of a character below 256, else its Unicode keysym), as
    // a keyboard or xdotool sends them: a character the keyboard has no key
    // for is given a key code of its own that has none, kept until the
    // session ends (a key code changed back while the program still reads
    // the keys before it would change what they type).
    void TypeCharacters(uint32_t window, const std::u32string& text);
    // Presses a key (an X keysym: 0xFFBE for F1, 0xFF52 for Up...) with
    // modifier keys held (keysyms too: 0xFFE3 Control, 0xFFE1 Shift, 0xFFE9 Alt).
    void PressKey(uint32_t window, uint32_t keysym, std::initializer_list<uint32_t> modifiers = {});
    // The window's top-left corner on the screen.
    void Origin(uint32_t window, int& x, int& y);
    // The pointer, in the window's coordinates: moved, pressed and released
    // (button 1 left, 3 right), a click, and a drag in steps with modifiers held.
    void MoveMouse(uint32_t window, int x, int y);
    void Button(bool press, int button = 1);
    void Click(uint32_t window, int x, int y, int button = 1, std::initializer_list<uint32_t> modifiers = {});
    void Drag(uint32_t window, int x1, int y1, int x2, int y2,
              std::initializer_list<uint32_t> modifiers = {});
    // The text on the clipboard (its owner asked for UTF-8, as a paste
    // asks); empty when nobody holds one or the owner gives none.
    std::string ClipboardText();

private:
    uint32_t FindWindow(uint32_t parent, const std::string& title);
    void FindWindows(uint32_t parent, const std::string& title, std::vector<uint32_t>& found);
    // The key code of a keysym (0 when the keyboard has none), and in
    // `shifted` whether it needs Shift (its second level).
    int KeyCode(uint32_t keysym, bool* shifted = nullptr);
    void Key(bool press, uint32_t keysym);
    // Presses each keysym's key (with Shift for its second level); one the
    // keyboard has no key for is lent a key code when `lend`, else left out.
    void TypeKeysyms(uint32_t window, const std::vector<uint32_t>& keysyms, bool lend);
    // A key code without keysyms, given `keysym`; 0 when none is free.
    int LendKeyCode(uint32_t keysym);
    // Returns once the X server has carried out every request sent so far.
    void Sync();
    uint32_t Atom(const char* name);
    // The key codes lent to characters, given back when the session ends.
    std::vector<uint8_t> Lent;
    xcb_connection_t* Connection = nullptr;
    uint32_t Root = 0;
    // The last click, so that a second one at its place is not taken for a
    // double click.
    struct {
        int X = -1, Y = -1, Button = 0;
        std::chrono::steady_clock::time_point At;
    } LastClick;
};

} // namespace e2e
