#pragma once
// Window handles and window messages without a screen: a MessageWindow is a
// QObject that stands for a window of one thread. Messages posted to it arrive
// in posting order in that thread; messages sent to it from the same thread
// are direct calls, from another thread they wait until the owning thread
// handles them (and are handled while the sender itself waits for a reply).
// The visible windows of the class library derive from it too, so every
// handle answers PostMessage and SendMessage the same way.
#include "platform/os/WinTypes.h"

#include <QObject>

#include <functional>

struct HWND__;
// A window handle. Handles are never reused within a run, so a message meant
// for a destroyed window never reaches a newer one.
using HWND = HWND__*;

// One window message with its result, laid out as the class library's record.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;

    WORD WParamLo() const { return WORD(WParam & 0xFFFF); }
    WORD WParamHi() const { return WORD((WParam >> 16) & 0xFFFF); }
    WORD LParamLo() const { return WORD(LParam & 0xFFFF); }
    WORD LParamHi() const { return WORD((uintptr_t(LParam) >> 16) & 0xFFFF); }
};

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// SendMessageTimeout flags.
constexpr UINT SMTO_NORMAL = 0x0000;
constexpr UINT SMTO_BLOCK = 0x0001;
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;
// Once the receiver has begun handling the message the sender waits for it to
// finish, whatever the time-out.
constexpr UINT SMTO_NOTIMEOUTIFNOTHUNG = 0x0008;

constexpr WPARAM MakeWParam(WORD lo, WORD hi)
{
    return WPARAM(lo) | (WPARAM(hi) << 16);
}
constexpr LPARAM MakeLParam(WORD lo, WORD hi)
{
    return LPARAM(DWORD(lo) | (DWORD(hi) << 16));
}

class MessageWindow : public QObject {
    Q_OBJECT
public:
    // Belongs to the calling thread (its QObject thread affinity).
    explicit MessageWindow(QObject* parent = nullptr);
    ~MessageWindow() override;
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND Handle() const { return WindowHandle; }
    // Takes the handle out of service now (IsWindow false, messages refused
    // or dropped) for an object that is deleted later.
    void Retire();

    // Runs for every message, posted or sent. Unknown messages are left alone
    // (Result 0), as the default window procedure does.
    virtual void WndProc(TMessage& Message);

protected:
    bool event(QEvent* e) override;
    // A posted message's turn has come; by default it goes to WndProc.
    virtual void PostedMessage(TMessage& Message) { WndProc(Message); }

private:
    HWND WindowHandle = nullptr;
    bool Retired = false;
};

// A hidden window whose procedure is a function, as the class library's
// AllocateHWnd makes one for a method.
using TWndMethod = std::function<void(TMessage& Message)>;
HWND AllocateHWnd(TWndMethod Method);
void DeallocateHWnd(HWND Wnd);

// The window behind a handle, or nullptr once it is destroyed. Only the
// owning thread may use the pointer.
MessageWindow* FindMessageWindow(HWND Wnd);
BOOL IsWindow(HWND Wnd);

// Queues the message for the window's thread; false (ERROR_INVALID_WINDOW_HANDLE)
// when the window does not exist. A null handle posts to the calling thread's
// queue, which here only WM_QUIT understands.
BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Delivers the message and returns its result; 0 when the window does not exist.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// As SendMessage, but gives up after `timeoutMs` when the window belongs to
// another thread that does not handle it in time. Returns false on time-out
// (ERROR_TIMEOUT) or for an invalid window; the result goes to *result.
BOOL SendMessageTimeout(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                        DWORD_PTR* result);
// Handles the messages that other threads sent to windows of the calling
// thread and that are still waiting; returns how many ran. Event loops do this
// by themselves; a thread that waits without one can call it.
int ProcessSentMessages();

// A message number of its own for `name`, the same for the same name
// (compared without case) during the run; from 0xC000 up. 0 for an empty name.
UINT RegisterWindowMessage(const char* name);

// WM_QUIT has no place in Qt's queue: the calling thread remembers that it
// was asked to quit, with the exit code, and its event loop is woken.
void PostQuitMessage(int exitCode);
// True when the calling thread was asked to quit; the code goes to *exitCode.
bool QuitPending(int* exitCode = nullptr);
void ClearQuitPending();
