/*
 * Bridges Qt's event loop to the class library's Windows-style messages. A static initializer
 * creates the global Application and Screen. Initialize installs a Router event filter on qApp
 * that turns Qt key, input-method and mouse events for routable widgets into MSG values and passes
 * each through ProcessMessage: message hooks, OnMessage, hint cancelling, the control's CN_BASE
 * notification and dialog navigation. Anything not handled there is sent to the window. Mouse
 * moves drive the mouse control, the cursor and the hint timers, which later show the hint window.
 * Exceptions from dispatch, timers and the application window go to HandleException, which shows
 * each one once.
 */
#include "platform/gui/forms/Application.h"

#include "platform/gui/controls/Actions.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/forms/FormHooks.h"
#include "platform/gui/forms/HintWindow.h"
#include "platform/gui/forms/RegisterControls.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Icon.h"
#include "platform/gui/windows/CodePageInput.h"
#include "platform/os/PostedMessages.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ShownText.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <cstdlib>
#include <filesystem>
#include <vector>

// Both are set once by the initializer below; the callbacks here test Application for null before
// using it.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

// The application and screen objects exist from the start, as in the class library.
const bool Started = [] {
    Application = new TApplication(nullptr);
    // Screen gets Application as its owner.
    Screen = new TScreen(Application);
    return true;
}();

// The wParams of the character messages that bring one character (a UTF-16
// unit, or a surrogate pair) to window h, as Windows sends them: a Unicode
// window gets its units; an ANSI window its bytes in the code page, a
// character of several bytes whole, one message a byte, lead byte first, or,
// from the input method, a double-byte one as one WM_IME_CHAR with the lead
// byte high. None when the program refuses a character the code page cannot
// hold (it is reported instead).
std::vector<WPARAM> CharacterParameters(HWND h, const WideString& character, bool inputMethod)
{
    // A Unicode window takes the UTF-16 units as they are, so a surrogate pair gives two wParams,
    // one per unit.
    if (IsWindowUnicode(h))
        return {character.begin(), character.end()};
    const WideString refused = CharactersToRefuse(character);
    if (!refused.empty()) {
        ReportRefusedCharacters(h, refused);
        return {};
    }
    const AnsiString bytes = WideToAnsi(character);
    // For a two-byte character from the input method whose first byte is a lead byte, the result
    // is one wParam with the lead byte in bits 8 to 15 and the trail byte in bits 0 to 7, e.g.
    // bytes 0x82 and 0xA0 give 0x82A0. Typed from the keyboard, the same bytes come as two
    // wParams, lead byte first.
    if (bytes.size() == 2 && inputMethod && IsDBCSLeadByte(static_cast<BYTE>(bytes[0])))
        return {WPARAM(static_cast<unsigned char>(bytes[0])) << 8 | static_cast<unsigned char>(bytes[1])};
    std::vector<WPARAM> parameters;
    // The cast through unsigned char makes bytes above 0x7F give 0x80 to 0xFF instead of
    // sign-extended values.
    for (char byte : bytes)
        parameters.push_back(static_cast<unsigned char>(byte));
    return parameters;
}

// Exceptions that reach Qt's event dispatch are shown there; the program goes on.
class TQtApplication : public QApplication {
public:
    TQtApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    // Catching here keeps an exception from unwinding through Qt's event dispatch; false tells Qt
    // the event was not handled.
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (Application)
                Application->HandleException(Application);
            return false;
        }
    }
};

bool IsKeyMessage(UINT msg)
{
    // A key message is any whose number lies from WM_KEYDOWN to 0x0108 inclusive; ProcessMessage
    // uses this both for the CN_BASE notification and for dialog navigation.
    return msg >= WM_KEYDOWN && msg <= 0x0108;
}

// Whether Qt's event for this widget is the window's own input (not a frame,
// title bar, scroll bar or menu bar around it).
bool Routable(TWindowObject* w, QWidget* widget, bool key)
{
    // Without a client widget the window has no input area, so nothing is routed to it.
    if (!w || !w->Client)
        return false;
    if (widget == w->Client || w->Client->isAncestorOf(widget))
        return true;
    // A window whose Painted flag is false also takes events aimed at its outer widget or at
    // anything inside it.
    if (!w->Painted && (widget == w->Widget || (w->Widget && w->Widget->isAncestorOf(widget))))
        return true;
    // Keys of a form without a focused control (its top-level widget, an
    // MDI child's sub-window) go to the form.
    return key && widget == w->Widget;
}

} // namespace

AnsiString GetShortHint(const AnsiString& Hint)
{
    // Example: "Open|Opens a file" gives "Open" here and "Opens a file" from GetLongHint; "Open"
    // with no bar gives "Open" from both.
    const size_t bar = Hint.find('|');
    return bar == AnsiString::npos ? Hint : Hint.substr(0, bar);
}

AnsiString GetLongHint(const AnsiString& Hint)
{
    const size_t bar = Hint.find('|');
    return bar == AnsiString::npos ? Hint : Hint.substr(bar + 1);
}

AnsiString GetHint(TControl* Control)
{
    // The first non-empty hint up the parent chain wins, so a control without a hint of its own
    // shows its parent's; the result is empty when no control in the chain has one.
    for (TControl* c = Control; c; c = c->GetParent())
        if (!c->GetHint().empty())
            return c->GetHint();
    return {};
}

// ------------------------------------------------------------- helpers

class TApplication::Router : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // True swallows the event, so Qt's own widget never sees it; once Application is gone,
        // every event goes to Qt as usual.
        return Application && Application->RouteEvent(receiver, event);
    }
};

class TApplication::AppWindow : public MessageWindow {
public:
    void WndProc(TMessage& Message) override
    {
        // Messages that arrive with no Application are dropped; exceptions from AppWndProc are
        // shown instead of propagating.
        if (!Application)
            return;
        try {
            Application->AppWndProc(Message);
        } catch (...) {
            Application->HandleException(Application);
        }
    }
};

// ---------------------------------------------------------- TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), Icon(new TIcon(this))
{
    InstallApplicationHooks();
    HintWindowClass = &THintWindow::staticMetaObject;
    // Title defaults to the executable's name without its extension, e.g. "/usr/bin/editor" gives
    // "editor"; it is empty when ExeName fails.
    Title = std::filesystem::path(ExeName()).stem().string();
    // The icon goes to Qt only when a Qt application exists and the icon holds a picture;
    // Initialize does the same for an icon set before it ran.
    Icon->OnChange = [this](TObject*) {
        if (qApp && !Icon->Empty())
            QApplication::setWindowIcon(Icon->ToQIcon());
    };
}

TApplication::~TApplication()
{
    // Deleting FRouter also deletes the two hint timers, which are its Qt children.
    delete FRouter;
    delete FAppWindow;
}

void TApplication::Initialize()
{
    // The storage is static because QApplication keeps referring to argc and argv for its whole
    // life.
    static int argc = 1;
    static char name[] = "varnimo";
    static char* argv[] = {name, nullptr};
    Initialize(argc, argv);
}

void TApplication::Initialize(int& argc, char** argv)
{
    InstallFormHooks();
    RegisterGuiClasses();
    // The class library draws its menu bars in their windows. Told before the
    // first menu bar is made, the toolkit does not ask the desktop's session
    // bus for a menu service of its own while the main window is built.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // A Qt application made elsewhere is reused; only one created here is owned, and Shutdown
    // resets it.
    if (!QCoreApplication::instance())
        OwnApplication = std::make_unique<TQtApplication>(argc, argv);
    // Run calls Initialize itself, so a program that already called it stops here without a second
    // router, timers or hooks.
    if (FRouter)
        return;
    // Closing the last window does not end the loop; the program ends through Terminate or through
    // a quit message that QuitPending sees.
    QApplication::setQuitOnLastWindowClosed(false);
    FRouter = new Router;
    qApp->installEventFilter(FRouter);
    FAppWindow = new AppWindow;
    // Both timers are single-shot: HintTimer shows the hint after the pause, and HideTimer hides
    // it after the hint's timeout.
    HintTimer = new QTimer(FRouter);
    HintTimer->setSingleShot(true);
    QObject::connect(HintTimer, &QTimer::timeout, FRouter, [this] { HintTimerExpired(); });
    HideTimer = new QTimer(FRouter);
    HideTimer->setSingleShot(true);
    QObject::connect(HideTimer, &QTimer::timeout, FRouter, [this] { CancelHint(); });
    // Qt's application state becomes WM_ACTIVATEAPP to the application window, with wParam 1 when
    // active; AppWndProc turns it into FActive and OnActivate or OnDeactivate.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, FRouter,
                     [this](Qt::ApplicationState s) {
                         ::SendMessage(Handle(), WM_ACTIVATEAPP, s == Qt::ApplicationActive, 0);
                     });
    // Idle runs each time the event loop is about to wait for more events.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, FRouter, [this] { Idle(); });
    // Posted messages pass through ProcessMessage first, and true means handled, so the message is
    // not delivered. Otherwise the hooks may have altered the message, so its number, wParam and
    // lParam are written back before normal delivery. An exception counts as handled, so a
    // reported message is not delivered afterwards.
    PostedMessageHook = [this](HWND Wnd, TMessage& Message) {
        MSG msg{Wnd, Message.Msg, Message.WParam, Message.LParam, 0, {}};
        try {
            if (ProcessMessage(msg))
                return true;
        } catch (...) {
            HandleException(this);
            return true;
        }
        Message.Msg = msg.message;
        Message.WParam = msg.wParam;
        Message.LParam = msg.lParam;
        return false;
    };
    if (!Icon->Empty())
        QApplication::setWindowIcon(Icon->ToQIcon());
}

HWND TApplication::Handle() const
{
    // Null before Initialize and after Shutdown.
    return FAppWindow ? FAppWindow->Handle() : nullptr;
}

AnsiString TApplication::ExeName() const
{
    std::error_code ec;
    // Reads the /proc/self/exe link, so the name is found only where the proc file system has it;
    // any error gives an empty name.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? AnsiString() : exe.string();
}

void TApplication::SetTitle(const AnsiString& Value)
{
    Title = Value;
}

void TApplication::Run()
{
    Initialize();
    // A Terminate before Run keeps the main form hidden and the loop from running.
    if (MainForm && ShowMainForm && !FTerminated)
        MainForm->Show();
    QEventLoop loop;
    MainLoop = &loop;
    // Each pass waits for Qt events, then handles sent messages, then checks for a posted quit;
    // FTerminated set by Terminate ends the loop after the current pass.
    while (!FTerminated) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
        ProcessSentMessages();
        if (QuitPending())
            FTerminated = true;
    }
    // MainLoop points at a local, so it is cleared before the loop object goes out of scope.
    MainLoop = nullptr;
}

void TApplication::Terminate()
{
    // FTerminated is set directly as well as through the quit message, so Run's loop stops after
    // its current pass either way.
    FTerminated = true;
    PostQuitMessage(0);
}

void TApplication::ProcessMessages()
{
    // Unlike HandleMessage, this does not wait: it handles what is pending and returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ProcessSentMessages();
    if (QuitPending())
        FTerminated = true;
}

void TApplication::HandleMessage()
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ProcessSentMessages();
    if (QuitPending())
        FTerminated = true;
}

void TApplication::Idle()
{
    // The static guard keeps Idle from re-entering when OnIdle or a hook runs a nested loop that
    // blocks again.
    static bool inIdle = false;
    if (inIdle)
        return;
    inIdle = true;
    try {
        bool done = true;
        if (OnIdle)
            OnIdle(this, done);
        UpdateAllActionLists();
        // The hooks run from a copy, so one may add or remove idle hooks without breaking the
        // iteration.
        for (const auto& hook : std::vector<std::function<void()>>(IdleHooks))
            hook();
    } catch (...) {
        // The guard is cleared before HandleException, because the message box runs an event loop
        // that calls Idle again.
        inIdle = false;
        HandleException(this);
        return;
    }
    inIdle = false;
}

void TApplication::Shutdown()
{
    // The hint goes first, since its window and timers are destroyed below.
    CancelHint();
    delete FHintWindow;
    FHintWindow = nullptr;
    // Forms go last made first, while Qt is still there.
    for (int i = ComponentCount() - 1; i >= 0; --i) {
        TComponent* c = Components(i);
        if (qobject_cast<TCustomForm*>(c))
            delete c;
    }
    MainForm = nullptr;
    delete FRouter;
    FRouter = nullptr;
    // The timers were children of FRouter and are already gone; nulling them keeps CancelHint from
    // touching freed objects.
    HintTimer = HideTimer = nullptr;
    delete FAppWindow;
    FAppWindow = nullptr;
    // The hook captures this, so it is cleared with the rest.
    PostedMessageHook = nullptr;
    // The Qt application goes last, after every object that holds widgets.
    OwnApplication.reset();
}

void TApplication::HandleException(TObject* Sender)
{
    // Mouse capture is released first, so the message box can take clicks.
    if (GetCaptureControl())
        SetCaptureControl(nullptr);
    std::exception_ptr error = std::current_exception();
    // Called outside a catch block, there is no exception to show.
    if (!error)
        return;
    // An exception while one is shown is not shown again.
    if (HandlingException)
        return;
    HandlingException = true;
    auto show = [&](Exception& e) {
        try {
            if (OnException)
                OnException(Sender, &e);
            else
                ShowException(&e);
        } catch (...) {
        }
    };
    try {
        // Rethrowing sorts the exception: EAbort is silent, class-library exceptions are shown as
        // they are, standard ones are wrapped with their what() text, and anything else becomes an
        // Exception with an empty message.
        std::rethrow_exception(error);
    } catch (EAbort&) {
    } catch (Exception& e) {
        show(e);
    } catch (std::exception& e) {
        Exception wrapped(e.what());
        show(wrapped);
    } catch (...) {
        Exception wrapped("");
        show(wrapped);
    }
    HandlingException = false;
}

void TApplication::ShowException(Exception* E)
{
    // An exception's message may quote what came from outside: it is shown
    // by the same rule as any such text, however it was made, unless it
    // quotes by that rule already (masked again, its own words after a
    // masked password would be taken for the password).
    WideString text = !E                ? WideString()
                      : E->MessageShown ? AnsiToWide(E->Message)
                                        : ShownText(E->Message, TShownLines::Kept);
    // A full stop is added only when the text ends with a character above '.' that is not an
    // ellipsis: "File not found" becomes "File not found.", while "Done.", "Stop!" and "(none)"
    // stay as they are, since '!' and ')' lie below '.'.
    if (!text.empty() && text.back() > u'.' && text.back() != u'\u2026')
        text += u'.';
    // The box is owned by the main form's window when there is one and is titled with the
    // application's Title.
    MessageBoxW(MainForm ? MainForm->WindowHandle() : nullptr, text.c_str(), AnsiToWide(Title).c_str(),
                MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const char* Text, const char* Caption, UINT Flags)
{
    return MessageBoxA(MainForm ? MainForm->WindowHandle() : nullptr, Text, Caption, Flags);
}

bool TApplication::HelpCommand(WORD Command, intptr_t Data)
{
    bool callHelp = true;
    // Without OnHelp, no help is given and the result is false.
    return OnHelp && OnHelp(Command, Data, callHelp);
}

int TApplication::HookMainWindow(TWindowHook Hook)
{
    // Ids only grow from NextWindowHook and are never reused, so UnhookMainWindow removes exactly
    // the hook it is given; an unknown id removes nothing.
    const int id = NextWindowHook++;
    WindowHooks.emplace_back(id, std::move(Hook));
    return id;
}

void TApplication::UnhookMainWindow(int HookId)
{
    WindowHooks.erase(std::remove_if(WindowHooks.begin(), WindowHooks.end(),
                                     [HookId](const auto& h) { return h.first == HookId; }),
                      WindowHooks.end());
}

bool TApplication::ExecuteAction(TBasicAction* Action)
{
    // Both action calls go through AppWndProc, so main-window hooks can take the action. The
    // message starts with Result 0, and the default branch keeps it 0, so the result is true only
    // when a hook set Result.
    TMessage m{CM_ACTIONEXECUTE, 0, LPARAM(Action), 0};
    AppWndProc(m);
    return m.Result != 0;
}

bool TApplication::UpdateAction(TBasicAction* Action)
{
    TMessage m{CM_ACTIONUPDATE, 0, LPARAM(Action), 0};
    AppWndProc(m);
    return m.Result != 0;
}

void TApplication::AppWndProc(TMessage& Message)
{
    // The newest hook first; a hook may unhook itself meanwhile.
    const auto hooks = WindowHooks;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        if (it->second(Message))
            return;
    switch (Message.Msg) {
    case WM_ACTIVATEAPP:
        // Activation ends no hint; deactivation cancels any hint before OnDeactivate runs.
        FActive = Message.WParam != 0;
        if (FActive) {
            if (OnActivate)
                OnActivate(this);
        } else {
            CancelHint();
            if (OnDeactivate)
                OnDeactivate(this);
        }
        break;
    default:
        Message.Result = 0;
        break;
    }
}

// -------------------------------------------------------------- routing

bool TApplication::ProcessMessage(MSG& Msg)
{
    // Message hooks come first, then OnMessage, and either can end processing. The hooks run from
    // a copy, so one may change the list meanwhile.
    for (const auto& hook : std::vector<std::function<bool(MSG&)>>(MessageHooks))
        if (hook(Msg))
            return true;
    bool handled = false;
    if (OnMessage)
        OnMessage(Msg, handled);
    if (handled)
        return true;
    // A key or a click ends a hint.
    switch (Msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        CancelHint();
        break;
    default:
        break;
    }
    if (IsKeyMessage(Msg.message)) {
        HWND wnd = Msg.hwnd;
        // Keys aimed at the main form's client area are redirected to the form's own window, so
        // the form handles them.
        if (MainForm && wnd && wnd == MainForm->ClientHandle())
            wnd = MainForm->WindowHandle();
        // The control gets the key first as CN_BASE plus the message; a nonzero result means it
        // consumed the key, and the message goes no further.
        if (FindControl(wnd) && ::SendMessage(wnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0)
            return true;
    }
    // A dialog handle whose window is gone is forgotten before use.
    if (FDialogHandle && !IsWindow(FDialogHandle))
        FDialogHandle = nullptr;
    // True only for key messages that the current modeless dialog takes for its own navigation.
    return FDialogHandle && IsKeyMessage(Msg.message) && IsDialogMessageW(FDialogHandle, &Msg);
}

bool TApplication::RouteEvent(QObject* Receiver, QEvent* Event)
{
    // Events already past routing and receivers that are not widgets go to Qt untouched.
    if (DeliveringPastRouting(Event) || !Receiver->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(Receiver);
    switch (Event->type()) {
    case QEvent::ShortcutOverride:
        // Short-cuts are the menus' business (IsShortCut), not Qt's.
        if (Routable(WindowFromWidget(widget), widget, true)) {
            Event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (!Routable(WindowFromWidget(widget), widget, true))
            return false;
        try {
            DispatchKey(Event, widget);
        } catch (...) {
            HandleException(this);
        }
        // True even after an exception, so Qt never handles a routed key a second time.
        return true;
    case QEvent::InputMethod:
        if (!Routable(WindowFromWidget(widget), widget, true))
            return false;
        try {
            DispatchInputMethod(static_cast<QInputMethodEvent*>(Event), widget);
        } catch (...) {
            HandleException(this);
        }
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        if (!Routable(WindowFromWidget(widget), widget, false))
            return false;
        try {
            DispatchMouse(Event, widget);
        } catch (...) {
            HandleException(this);
        }
        return true;
    case QEvent::Leave:
        // Leaving the client widget clears the mouse control when it is this window's control or a
        // direct child of it, which sends CM_MOUSELEAVE; the event still goes on to Qt.
        if (TWindowObject* w = WindowFromWidget(widget); w && widget == w->Client)
            if (FMouseControl && FindControl(w->Handle()) &&
                (FMouseControl == FindControl(w->Handle()) ||
                 FMouseControl->GetParent() == FindControl(w->Handle())))
                SetMouseControl(nullptr);
        return false;
    default:
        return false;
    }
}

void TApplication::DispatchKey(QEvent* Event, QWidget* Receiver)
{
    auto* key = static_cast<QKeyEvent*>(Event);
    TWindowObject* w = WindowFromWidget(Receiver);
    const HWND h = w->Handle();
    TRoutedInput input(Event, Receiver, key->modifiers());
    const bool press = Event->type() == QEvent::KeyPress;
    const bool alt = key->modifiers() & Qt::AltModifier;
    const WORD vk = VirtualKeyFromQt(key->key());
    // Builds the keystroke lParam: repeat count 1, AltMask while Alt is down, bits 30 and 31 set
    // for a release and bit 30 for an auto-repeat press.
    LPARAM data = 1 | (alt ? AltMask : 0);
    if (!press)
        data |= LPARAM(0xC0000000u);
    else if (key->isAutoRepeat())
        data |= 0x40000000;
    if (!press) {
        MSG msg{h, alt ? WM_SYSKEYUP : WM_KEYUP, vk, data, 0, {}};
        // With Alt held, a release becomes WM_SYSKEYUP; a key with no virtual-key code (vk 0)
        // sends nothing.
        if (vk && !ProcessMessage(msg))
            ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        return;
    }
    if (vk) {
        MSG msg{h, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, data, 0, {}};
        if (ProcessMessage(msg))
            return;
        ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        // The key handler may have destroyed the window, and then no characters follow.
        if (!IsWindow(h))
            return;
    }
    // The characters the key makes, as TranslateMessage would post them.
    QString text = key->text();
    // Keys for which Qt gives no text get the control character a translation would make, e.g.
    // Ctrl+C gives 3 (Key_C minus Key_A plus 1) and Alt+F gives 'f' as WM_SYSCHAR.
    if (text.isEmpty()) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            text = QStringLiteral("\r");
            break;
        case Qt::Key_Backspace:
            text = QStringLiteral("\b");
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            text = QStringLiteral("\t");
            break;
        case Qt::Key_Escape:
            text = QString(QChar(27));
            break;
        default:
            if ((key->modifiers() & Qt::ControlModifier) && key->key() >= Qt::Key_A &&
                key->key() <= Qt::Key_Z)
                text = QString(QChar(char16_t(key->key() - Qt::Key_A + 1)));
            else if (alt && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
                text = QString(QChar(char16_t(key->key() - Qt::Key_A + 'a')));
            break;
        }
    }
    for (const WideString& c : TextCharacters(QStringToWide(text))) {
        // DEL is skipped, and so is every remaining character once the window is gone.
        if (c == u"\x7F" || !IsWindow(h))
            continue;
        for (WPARAM ch : CharacterParameters(h, c, false)) {
            MSG msg{h, alt ? WM_SYSCHAR : WM_CHAR, ch, data, 0, {}};
            if (!ProcessMessage(msg))
                ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            if (!IsWindow(h))
                break;
        }
    }
}

void TApplication::DispatchInputMethod(QInputMethodEvent* Event, QWidget* Receiver)
{
    // What the input method composed comes as WM_IME_CHAR, one UTF-16 unit
    // each (for an ANSI window the code page's bytes, a double-byte
    // character whole in one); a composition still going on is the input
    // method's own business.
    const HWND h = WindowFromWidget(Receiver)->Handle();
    TRoutedInput input(Event, Receiver, Qt::NoModifier);
    for (const WideString& c : TextCharacters(QStringToWide(Event->commitString()))) {
        if (!IsWindow(h))
            break;
        for (WPARAM ch : CharacterParameters(h, c, true)) {
            // lParam 1 is a repeat count of one; there is no key data for composed text.
            MSG msg{h, WM_IME_CHAR, ch, 1, 0, {}};
            if (!ProcessMessage(msg))
                ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        }
    }
    Event->accept();
}

void TApplication::DispatchMouse(QEvent* Event, QWidget* Receiver)
{
    TWindowObject* w = WindowFromWidget(Receiver);
    const HWND h = w->Handle();
    QPointF global;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    UINT msg = WM_MOUSEMOVE;
    WPARAM extra = 0;
    if (Event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(Event);
        global = wheel->globalPosition();
        buttons = wheel->buttons();
        modifiers = wheel->modifiers();
        // A wheel turned more sideways than up or down (a tilt wheel, a
        // touchpad swiped across) scrolls sideways; toolkit deltas count
        // leftwards as positive, the message rightwards.
        const QPoint angle = wheel->angleDelta();
        // Example: angleDelta (120, 30) is sideways and gives WM_MOUSEHWHEEL with -120 in the high
        // word; (0, -120) gives WM_MOUSEWHEEL with -120, stored as 0xFF88, in the high word.
        const bool sideways = std::abs(angle.x()) > std::abs(angle.y());
        msg = sideways ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
        extra = WPARAM(WORD(short(sideways ? -angle.x() : angle.y()))) << 16;
    } else {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        global = mouse->globalPosition();
        buttons = mouse->buttons();
        modifiers = mouse->modifiers();
        const Qt::MouseButton button = mouse->button();
        // Any button other than right or middle counts as left; release is base plus 1 and double
        // click base plus 2.
        const UINT base = button == Qt::RightButton    ? WM_RBUTTONDOWN
                          : button == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                       : WM_LBUTTONDOWN;
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
            msg = base;
            break;
        case QEvent::MouseButtonDblClick: {
            WNDCLASS wc;
            // A double click becomes a DBLCLK message only when the window's class has CS_DBLCLKS;
            // otherwise it comes as another down message.
            const bool dbl = GetClassInfo(w->ClassName, &wc) && (wc.style & CS_DBLCLKS);
            msg = dbl ? base + 2 : base;
            break;
        }
        case QEvent::MouseButtonRelease:
            msg = base + 1;
            break;
        default:
            msg = WM_MOUSEMOVE;
            break;
        }
    }
    WPARAM keys = extra;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    // Button and move messages carry the position relative to the client widget, which is where
    // the control draws.
    const QPoint local = w->Client->mapFromGlobal(global.toPoint());
    const QPoint screen = global.toPoint();
    TRoutedInput input(Event, Receiver, modifiers);
    MSG m{h,    msg,
          keys, MakeLParam(WORD(short(local.x())), WORD(short(local.y()))),
          0,    TPoint(screen.x(), screen.y())};
    // Wheel messages carry screen coordinates in lParam instead.
    if (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL)
        m.lParam = MakeLParam(WORD(short(screen.x())), WORD(short(screen.y())));
    if (!ProcessMessage(m))
        ::SendMessage(m.hwnd, m.message, m.wParam, m.lParam);
    if (!IsWindow(h))
        return;
    // After a right-button release that leaves the window alive, WM_CONTEXTMENU follows with the
    // screen position.
    if (msg == WM_RBUTTONUP)
        ::SendMessage(h, WM_CONTEXTMENU, WPARAM(h),
                      MakeLParam(WORD(short(screen.x())), WORD(short(screen.y()))));
    // Only moves update the mouse control, the cursor and the hint.
    if (msg == WM_MOUSEMOVE)
        MouseMoved(FindControl(h), TPoint(local.x(), local.y()), TPoint(screen.x(), screen.y()));
}

void TApplication::UpdateCursor(QWidget* Widget, TControl* Control)
{
    if (!Widget)
        return;
    TCursor cursor = crDefault;
    // A control that keeps the default cursor takes its parent's; the walk stops at the first
    // windowed control.
    for (TControl* c = Control; c && cursor == crDefault; c = c->GetParent()) {
        cursor = c->GetCursor();
        if (c->IsWindowed())
            break;
    }
    if (cursor == crDefault)
        Widget->unsetCursor();
    else
        Widget->setCursor(CursorToQt(cursor));
}

void TApplication::MouseMoved(TWinControl* Control, const TPoint& ClientPos, const TPoint& ScreenPos)
{
    LastCursor = ScreenPos;
    TControl* target = Control;
    // The target is the child control under the point, if there is one, else the windowed control
    // itself.
    if (Control)
        if (TControl* child = Control->ControlAtPos(ClientPos, true))
            target = child;
    if (Control)
        UpdateCursor(ClientWidgetOf(Control->WindowHandle()), target);
    SetMouseControl(target);
    // The long hint (for a status bar) updates on every move, even when no hint pops up.
    SetHint(GetLongHint(::GetHint(target)));
    // The control whose hint shows: the first up the parents with ShowHint.
    TControl* hintControl = target;
    while (hintControl && !hintControl->GetShowHint())
        hintControl = hintControl->GetParent();
    // The hint is cancelled when no control in the chain has ShowHint, hints are off, or the short
    // hint is empty.
    if (!hintControl || !FShowHint || GetShortHint(::GetHint(hintControl)).empty()) {
        CancelHint();
        return;
    }
    // Moving within the same hint control does not restart the timer.
    if (hintControl == FHintControl)
        return;
    FHintControl = hintControl;
    // While a hint is showing, the next one follows after the shorter HintShortPause; otherwise it
    // waits HintPause.
    if (HintTimer)
        HintTimer->start(HintActive ? HintShortPause : HintPause);
}

void TApplication::SetMouseControl(TControl* Control)
{
    // Setting the same control again sends nothing.
    if (Control == FMouseControl)
        return;
    TControl* old = FMouseControl;
    FMouseControl = Control;
    if (old)
        old->Perform(CM_MOUSELEAVE, 0, 0);
    // Checked again because the leave handler may have changed the mouse control; enter is sent
    // only if it did not.
    if (Control && Control == FMouseControl)
        Control->Perform(CM_MOUSEENTER, 0, 0);
}

void TApplication::HintTimerExpired()
{
    try {
        ActivateHint(LastCursor);
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::SetHint(const AnsiString& Value)
{
    // An unchanged hint sends no notification.
    if (Hint == Value)
        return;
    Hint = Value;
    if (OnHint) {
        OnHint(this);
        return;
    }
    // Without a handler the hint goes out as an action, so that a status
    // bar of the active form shows it.
    THintAction action(nullptr);
    action.SetHint(Value);
    action.Execute();
}

void TApplication::SetShowHint(bool Value)
{
    FShowHint = Value;
    if (!Value)
        CancelHint();
}

void TApplication::HideHint()
{
    // Only the window's handle is released; the object stays for reuse by ActivateHint.
    if (FHintWindow)
        FHintWindow->ReleaseHandle();
    HintActive = false;
}

void TApplication::CancelHint()
{
    if (HintTimer)
        HintTimer->stop();
    if (HideTimer)
        HideTimer->stop();
    HideHint();
    FHintControl = nullptr;
}

void TApplication::ActivateHint(const TPoint& CursorPos)
{
    // Without a control set by MouseMoved, the control under the cursor is used, or its first
    // parent with ShowHint.
    if (!FHintControl) {
        TControl* under = FindDragTarget(CursorPos, true);
        while (under && !under->GetShowHint())
            under = under->GetParent();
        FHintControl = under;
    }
    if (!FHintControl || !FShowHint)
        return;
    THintInfo info;
    info.HintControl = FHintControl;
    info.HintWindowClass = HintWindowClass;
    // The hint appears 20 pixels below the cursor, at most as wide as the screen, or 1024 pixels
    // without a screen.
    info.HintPos = TPoint(CursorPos.X, CursorPos.Y + 20);
    info.HintMaxWidth = Screen ? Screen->Width() : 1024;
    info.HintColor = HintColor;
    info.CursorRect = FHintControl->GetClientRect();
    info.CursorPos = FHintControl->ScreenToClient(CursorPos);
    info.HideTimeout = HintHidePause;
    info.HintStr = GetShortHint(::GetHint(FHintControl));
    // A nonzero CM_HINTSHOW result from the control vetoes the hint; OnShowHint may then veto it
    // too or change its text, position or window class.
    bool canShow = FHintControl->Perform(CM_HINTSHOW, 0, LPARAM(&info)) == 0;
    if (canShow && OnShowHint)
        OnShowHint(info.HintStr, canShow, info);
    if (!canShow || info.HintStr.empty()) {
        HideHint();
        return;
    }
    const QMetaObject* wanted = info.HintWindowClass ? info.HintWindowClass : &THintWindow::staticMetaObject;
    // The hint window is made again when the wanted class differs; when the registry has no such
    // class or the class makes no THintWindow, a plain THintWindow is used.
    if (!FHintWindow || FHintWindow->metaObject() != wanted) {
        delete FHintWindow;
        FHintWindow = nullptr;
        TPersistentClass cls = GetClassOf(wanted);
        FHintWindow = cls ? qobject_cast<THintWindow*>(cls->Create(this)) : nullptr;
        if (!FHintWindow)
            FHintWindow = new THintWindow(this);
    }
    FHintWindow->SetColor(info.HintColor);
    TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    // The rectangle is measured at the origin, then moved to HintPos.
    OffsetRect(r, info.HintPos.X, info.HintPos.Y);
    FHintWindow->ActivateHintData(r, info.HintStr, info.HintData);
    HintActive = true;
    // A HideTimeout of zero or less leaves the hint up until it is cancelled.
    if (HideTimer && info.HideTimeout > 0)
        HideTimer->start(info.HideTimeout);
}

void TApplication::ControlDestroyed(TControl* Control)
{
    // Every pointer the application keeps to the control being destroyed is dropped, so no later
    // event or timer uses it.
    if (FMouseControl == Control)
        FMouseControl = nullptr;
    if (FHintControl == Control)
        CancelHint();
    if (FHintWindow == Control)
        FHintWindow = nullptr;
    if (MainForm == Control)
        MainForm = nullptr;
}

BOOL PeekMessage(MSG* Msg, HWND Wnd, UINT MsgFilterMin, UINT MsgFilterMax, UINT RemoveMsg)
{
    HWND target = nullptr;
    TMessage message;
    // A null Msg or no matching posted message gives false; with PM_REMOVE the message is taken
    // off the queue, and hwnd becomes the window it was posted to.
    if (!Msg || !PeekPostedMessage(Wnd, MsgFilterMin, MsgFilterMax, RemoveMsg & PM_REMOVE, target, message))
        return false;
    *Msg = MSG{target, message.Msg, message.WParam, message.LParam, 0, {}};
    return true;
}
