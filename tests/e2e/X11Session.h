#pragma once
#include <QImage>
#include <QStringList>

#include <cstdint>
#include <string>

struct xcb_connection_t;
class QProcess;

namespace e2e {

// Starts the real program (or another test program) on the test's X server.
// The platform is named explicitly: a QT_QPA_PLATFORM=offscreen inherited
// from the shell (as unit tests use) would give a program without windows.
void StartProgram(QProcess& program, const QStringList& arguments = {},
                  const QString& executable = VARNIMO_EXE);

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

    // The first top-level window whose title equals `title`, waiting up to
    // `timeoutMs` for it to be mapped; 0 when none appears.
    uint32_t WaitForWindow(const std::string& title, int timeoutMs);
    std::string Title(uint32_t window);
    QImage Grab(uint32_t window);
    void Close(uint32_t window);
    // Types text into the window as key presses (lower-case letters, digits,
    // blanks and "\r" for Return), after giving it the input focus.
    void TypeText(uint32_t window, const std::string& text);

private:
    uint32_t FindWindow(uint32_t parent, const std::string& title);
    uint32_t Atom(const char* name);
    xcb_connection_t* Connection = nullptr;
    uint32_t Root = 0;
};

} // namespace e2e
