#pragma once
// TApplication: the program's message loop on Qt. It owns the Qt
// application, creates the forms (the first is the main form; closing it
// ends the program), turns keyboard and mouse input from Qt into the window
// messages of the focused control (OnMessage first, then menu short-cuts and
// dialog keys, then WM_KEYDOWN / WM_CHAR / WM_KEYUP with form key preview),
// shows hints after a pause, and shows an exception that escapes an event
// handler in a message box (or gives it to OnException) and goes on.
#include "platform/gui/controls/Control.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/windows/DialogMessages.h"
#include "platform/rtl/Exceptions.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QEventLoop;
class QTimer;
class TIcon;
class THintWindow;

// The first posted message of the calling thread for Wnd (null: any of its
// windows) within [MsgFilterMin, MsgFilterMax] (both 0: any), taken off the
// queue with PM_REMOVE; false when there is none. Input that Qt has not
// delivered yet is not seen: it becomes messages only when routed.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
BOOL PeekMessage(MSG* Msg, HWND Wnd, UINT MsgFilterMin, UINT MsgFilterMax, UINT RemoveMsg);

// What a hint is about to show; CM_HINTSHOW and OnShowHint may change it.
struct THintInfo {
    TControl* HintControl = nullptr;
    // The class of the window that shows it (THintWindow or a descendant
    // registered in the class registry).
    const QMetaObject* HintWindowClass = nullptr;
    TPoint HintPos;
    int HintMaxWidth = 0;
    TColor HintColor = clInfoBk;
    TRect CursorRect;
    TPoint CursorPos;
    int ReshowTimeout = 0;
    int HideTimeout = 0;
    AnsiString HintStr;
    void* HintData = nullptr;
};

using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;
using TExceptionEvent = std::function<void(TObject* Sender, Exception* E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TShowHintEvent = std::function<void(AnsiString& HintStr, bool& CanShow, THintInfo& HintInfo)>;
// A help request (HELP_ command and its data); true when it was answered,
// CallHelp false when the handler answered it itself.
using THelpEvent = std::function<bool(WORD Command, intptr_t Data, bool& CallHelp)>;
constexpr WORD HELP_CONTEXT = 0x0001;
constexpr WORD HELP_HELPONHELP = 0x0004;
constexpr WORD HELP_FINDER = 0x000B;
constexpr WORD HELP_PARTIALKEY = 0x0105;
// A procedure that sees the application window's messages first; true when
// it handled the message.
using TWindowHook = std::function<bool(TMessage& Message)>;
class TBasicAction;

class TApplication : public TComponent {
    Q_OBJECT
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Makes the Qt application when there is none yet (tests and the
    // program entry call it first) and starts routing its input.
    void Initialize();
    void Initialize(int& argc, char** argv);
    // Constructs a form of class T owned by the application, runs its
    // OnCreate; the first form made is the main form.
    template <class T> void CreateForm(T*& Reference)
    {
        Reference = new T(this);
        Reference->AfterConstruction();
        if (!MainForm)
            MainForm = Reference;
    }
    // Shows the main form and runs the message loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles what is waiting and returns.
    void ProcessMessages();
    // Waits for at least one event and handles it (idle work when none comes).
    void HandleMessage();
    // Shows (or gives to OnException) the exception being handled; for use
    // inside a catch block.
    void HandleException(TObject* Sender);
    void ShowException(Exception* E);
    int MessageBox(const char* Text, const char* Caption, UINT Flags = 0);
    // Destroys the forms and the Qt application (at the end of the program).
    void Shutdown();

    AnsiString GetTitle() const { return Title; }
    void SetTitle(const AnsiString& Value);
    TIcon* GetIcon() const { return Icon; }
    AnsiString ExeName() const;
    HWND Handle() const;
    bool Active() const { return FActive; }
    // The modeless dialog (a find dialog) whose keys the loop gives
    // IsDialogMessage, so that Tab, Enter and Escape work in it.
    HWND GetDialogHandle() const { return FDialogHandle; }
    void SetDialogHandle(HWND Value) { FDialogHandle = Value; }
    // Hooks on the application window's messages, newest first; the number
    // returned unhooks it.
    int HookMainWindow(TWindowHook Hook);
    void UnhookMainWindow(int HookId);
    // Offers an action to the application window's hooks (CM_ACTIONEXECUTE /
    // CM_ACTIONUPDATE with the action in lParam); true when one took it.
    bool ExecuteAction(TBasicAction* Action);
    bool UpdateAction(TBasicAction* Action);

    // Hints.
    AnsiString GetHint() const { return Hint; }
    void SetHint(const AnsiString& Value);
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    TColor HintColor = clInfoBk;
    // Hints of controls with an action show the action's short-cut too.
    bool HintShortCuts = true;
    int HintPause = 500;
    int HintShortPause = 50;
    int HintHidePause = 2500;
    // The window class hints are shown in (THintWindow by default).
    const QMetaObject* HintWindowClass = nullptr;
    void CancelHint();
    // Help goes to OnHelp; there is no help viewer of the system's here, so
    // without a handler nothing is shown and false is returned.
    bool HelpCommand(WORD Command, intptr_t Data);
    bool HelpContext(int Context) { return HelpCommand(HELP_CONTEXT, Context); }
    THelpEvent OnHelp;
    void HideHint();
    // Shows the hint of the control under the given screen point now.
    void ActivateHint(const TPoint& CursorPos);
    THintWindow* HintWindow() const { return FHintWindow; }
    TControl* MouseControl() const { return FMouseControl; }

    TCustomForm* MainForm = nullptr;
    bool ShowMainForm = true;

    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TMessageEvent OnMessage;
    TExceptionEvent OnException;
    TIdleEvent OnIdle;
    TNotifyEvent OnHint;
    TShowHintEvent OnShowHint;
    // Work for idle time besides OnIdle (action lists update here).
    std::vector<std::function<void()>> IdleHooks;
    // See every message the loop takes (input and posted messages) before
    // OnMessage, as a message hook of the thread does; a hook that returns
    // true has dealt with the message and the loop leaves it alone.
    std::vector<std::function<bool(MSG& Msg)>> MessageHooks;

    // The message-loop steps for a message taken from the queue: OnMessage,
    // hints, key messages to CN_ handlers; true when handled there.
    bool ProcessMessage(MSG& Msg);
    // Called by the Qt input routing; public for the tests' sake.
    bool RouteEvent(QObject* Receiver, QEvent* Event);
    void ControlDestroyed(TControl* Control);

private:
    class Router;
    class AppWindow;
    void DispatchKey(QEvent* Event, QWidget* Receiver);
    void DispatchInputMethod(class QInputMethodEvent* Event, QWidget* Receiver);
    void DispatchMouse(QEvent* Event, QWidget* Receiver);
    void MouseMoved(TWinControl* Control, const TPoint& ClientPos, const TPoint& ScreenPos);
    void SetMouseControl(TControl* Control);
    void HintTimerExpired();
    void Idle();
    void AppWndProc(TMessage& Message);
    void UpdateCursor(QWidget* Widget, TControl* Control);

    std::vector<std::pair<int, TWindowHook>> WindowHooks;
    int NextWindowHook = 1;
    std::unique_ptr<QApplication> OwnApplication;
    Router* FRouter = nullptr;
    AppWindow* FAppWindow = nullptr;
    QEventLoop* MainLoop = nullptr;
    bool FTerminated = false;
    HWND FDialogHandle = nullptr;
    bool FActive = false;
    bool HandlingException = false;
    AnsiString Title;
    TIcon* Icon;
    AnsiString Hint;
    bool FShowHint = true;
    TControl* FMouseControl = nullptr;
    TControl* FHintControl = nullptr;
    THintWindow* FHintWindow = nullptr;
    QTimer* HintTimer = nullptr;
    QTimer* HideTimer = nullptr;
    bool HintActive = false;
    TPoint LastCursor;
};

// The one application object.
extern TApplication* Application;

// The part of a hint before "|" (all of it when there is none), and after it.
AnsiString GetShortHint(const AnsiString& Hint);
AnsiString GetLongHint(const AnsiString& Hint);
// The first non-empty Hint of the control and its parents.
AnsiString GetHint(TControl* Control);
