/*
 * Keeps the registry of window classes and a table from widgets to handles, and implements the
 * Win32-style window calls on top of TWindowObject and its Qt widgets. Create finds the class,
 * builds the widget (the class's CreateWidget or a painted widget), records both the outer and the
 * client widget in WidgetWindows, then sends WM_NCCREATE and WM_CREATE and shows the window.
 * Messages sent through the A and W calls pass through Converted, which translates text and
 * characters when the caller's character set differs from the window's. TWindowObject::eventFilter
 * and a shared FocusTracker turn Qt events into window messages, and DefWindowProcImpl gives the
 * default answers. DestroyWindow tears down in order: WM_DESTROY, children, WM_NCDESTROY,
 * unlinking, then deferred deletion.
 */
#include "platform/gui/windows/WindowObject.h"

#include "platform/gui/windows/Caret.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/windows/Input.h"
#include "platform/gui/windows/PaintedWidget.h"
#include "platform/gui/windows/SystemClasses.h"
#include "platform/os/CodePages.h"
#include "platform/os/LastError.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace {

// Error codes that SetLastError gets for a bad handle and for an unknown class.
constexpr DWORD ErrorInvalidWindowHandle = 1400;
constexpr DWORD ErrorCannotFindWndClass = 1407;

// Unicode fixes the character set of the class's windows unless Dual is set.
struct ClassEntry {
    WNDCLASS Class;
    bool Unicode = false;
    // Both character sets: the creating call decides.
    bool Dual = false;
};

// Class and property names are compared without case by lowering them byte by byte; each byte goes
// to tolower as an unsigned char.
AnsiString Lower(const AnsiString& s)
{
    AnsiString out = s;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// A function-local static, so the map exists on first use from any caller.
std::map<AnsiString, ClassEntry>& Classes()
{
    static std::map<AnsiString, ClassEntry> classes;
    return classes;
}

// Each look-up first makes sure the system classes are in, so EDIT and the others are found
// without a prior registration call.
const ClassEntry* FindClassEntry(const AnsiString& name)
{
    RegisterSystemClasses();
    auto& classes = Classes();
    auto it = classes.find(Lower(name));
    return it == classes.end() ? nullptr : &it->second;
}

// An empty name fails. A name already registered, in any case, also fails and keeps the first
// entry, since emplace does not overwrite.
bool AddClass(const WNDCLASS& wc, bool unicode, bool dual = false)
{
    RegisterSystemClasses();
    if (wc.lpszClassName.empty())
        return false;
    return Classes().emplace(Lower(wc.lpszClassName), ClassEntry{wc, unicode, dual}).second;
}

// Maps both the outer widget and the client widget of each window to its handle; WindowFromWidget
// walks up parent widgets through it.
QHash<const QWidget*, HWND>& WidgetWindows()
{
    static QHash<const QWidget*, HWND> map;
    return map;
}

// Focus moves between windows as WM_KILLFOCUS and WM_SETFOCUS, whatever
// moved it (a click, Tab, code).
class FocusTracker : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A focus event on any widget makes the tracker look again at the application's focus
        // widget, so focus moving between widgets of one window sends nothing.
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
            watched->isWidgetType())
            FocusMoved();
        return false;
    }
    void FocusMoved()
    {
        HWND now = nullptr;
        if (TWindowObject* w = WindowFromWidget(QApplication::focusWidget()))
            now = w->Handle();
        if (now == Last)
            return;
        HWND old = Last;
        Last = now;
        // WM_KILLFOCUS goes to the old window before WM_SETFOCUS goes to the new one, each
        // carrying the other's handle. A handle that is no longer a window is skipped.
        if (old && IsWindow(old))
            ::SendMessage(old, WM_KILLFOCUS, WPARAM(now), 0);
        if (now && IsWindow(now))
            ::SendMessage(now, WM_SETFOCUS, WPARAM(old), 0);
    }
    // The handle that last got WM_SETFOCUS; SetFocus and DestroyWindow also write it.
    HWND Last = nullptr;
};

// Made on the first call once a QApplication exists, owned by it, and filtering every event of the
// application. Before that it returns null, so each caller checks.
FocusTracker* TheFocusTracker()
{
    static FocusTracker* tracker = nullptr;
    if (!tracker && qApp) {
        tracker = new FocusTracker;
        tracker->setParent(qApp);
        qApp->installEventFilter(tracker);
    }
    return tracker;
}

// Runs a message written in one character set through `deliver`, which
// expects the other, converting the text it carries both ways.
using Deliver = std::function<LRESULT(UINT, WPARAM, LPARAM)>;

// Messages registered with RegisterTextInMessage; their lParam is a text converted like
// WM_SETTEXT's.
std::set<UINT>& TextInMessages()
{
    static std::set<UINT> messages;
    return messages;
}

// Item-text message -> its length message, and the other way round.
std::map<UINT, UINT>& ItemTextMessages()
{
    static std::map<UINT, UINT> messages;
    return messages;
}
std::map<UINT, UINT>& ItemTextLengthMessages()
{
    static std::map<UINT, UINT> messages;
    return messages;
}

// An item's text read in the window's character set, as UTF-16.
WideString ItemTextFromWindow(bool windowUnicode, UINT GetText, UINT GetTextLength, WPARAM item,
                              const Deliver& deliver)
{
    // Asks for the length first, in the window's own units, and sizes the buffer one unit larger
    // for the terminator. A negative length gives empty text. The copied count is clamped to [0,
    // length], so an odd answer cannot grow the string.
    const LRESULT length = deliver(GetTextLength, item, 0);
    if (length < 0)
        return {};
    if (windowUnicode) {
        WideString buffer(size_t(length) + 1, u'\0');
        const LRESULT n = deliver(GetText, item, LPARAM(buffer.data()));
        buffer.resize(size_t(std::clamp<LRESULT>(n, 0, length)));
        return buffer;
    }
    std::string buffer(size_t(length) + 1, '\0');
    const LRESULT n = deliver(GetText, item, LPARAM(buffer.data()));
    buffer.resize(size_t(std::clamp<LRESULT>(n, 0, length)));
    return AnsiToWide(buffer);
}

// A message whose lParam is a text for the window.
LRESULT ConvertedTextIn(bool callerUnicode, UINT Msg, WPARAM wParam, LPARAM lParam, const Deliver& deliver)
{
    // A null text passes on as null.
    if (!lParam)
        return deliver(Msg, wParam, 0);
    // The converted copy is a local, valid only while deliver runs.
    if (callerUnicode) {
        const AnsiString text = WideToAnsi(reinterpret_cast<const WideChar*>(lParam));
        return deliver(Msg, wParam, LPARAM(text.c_str()));
    }
    const WideString text = AnsiToWide(reinterpret_cast<const char*>(lParam));
    return deliver(Msg, wParam, LPARAM(text.c_str()));
}

// A character message to an ANSI window from a Unicode caller: a character
// of several bytes goes whole, one message a byte, lead byte first, as
// Windows delivers it (WM_IME_CHAR of a double-byte page: one message with the
// lead byte high).
LRESULT CharToAnsiWindow(UINT Msg, WideChar ch, LPARAM lParam, const Deliver& deliver)
{
    const AnsiString bytes = WideToAnsi(WideString(1, ch));
    // A character that converts to no bytes goes as '?'; a single byte goes as one message.
    if (bytes.size() < 2)
        return deliver(Msg, WPARAM(static_cast<unsigned char>(bytes.empty() ? '?' : bytes[0])), lParam);
    if (Msg == WM_IME_CHAR && bytes.size() == 2 && IsDBCSLeadByte(static_cast<BYTE>(bytes[0])))
        return deliver(
            Msg, WPARAM(static_cast<unsigned char>(bytes[0])) << 8 | static_cast<unsigned char>(bytes[1]),
            lParam);
    // Several bytes give one message each, and the answer to the last one is returned.
    LRESULT result = 0;
    for (char byte : bytes)
        result = deliver(Msg, static_cast<unsigned char>(byte), lParam);
    return result;
}

// A character message to a Unicode window from an ANSI caller: the bytes of a
// character wait in the window until it is whole, and WM_IME_CHAR of a
// double-byte page carries both of its bytes. A character beyond U+FFFF
// reaches the window as its two surrogates.
LRESULT CharToUnicodeWindow(TWindowObject* window, UINT Msg, WPARAM wParam, LPARAM lParam,
                            const Deliver& deliver)
{
    // A non-zero high byte marks an input-method double-byte character. Both bytes convert
    // together, and anything other than exactly one UTF-16 unit goes as '?'.
    if (Msg == WM_IME_CHAR && (wParam & 0xFF00)) {
        const char pair[2] = {char((wParam >> 8) & 0xFF), char(wParam & 0xFF)};
        const WideString wide = AnsiToWide(AnsiString(pair, 2));
        return deliver(Msg, WPARAM(wide.size() == 1 ? wide[0] : u'?'), lParam);
    }
    // Without a window object the bytes go into a throw-away string, so nothing carries over
    // between messages.
    std::string noWindow;
    LRESULT result = 0;
    for (WideChar unit :
         JoinTypedByte(window ? window->PendingBytes : noWindow, static_cast<BYTE>(wParam & 0xFF)))
        result = deliver(Msg, WPARAM(unit), lParam);
    return result;
}

// When caller and window share a character set, the message passes untouched. Otherwise,
// text-carrying messages are rewritten into the window's set and their answers are brought back
// into the caller's, so buffers and lengths come back in the caller's units.
LRESULT Converted(TWindowObject* window, bool callerUnicode, bool windowUnicode, UINT Msg, WPARAM wParam,
                  LPARAM lParam, const Deliver& deliver)
{
    if (callerUnicode == windowUnicode)
        return deliver(Msg, wParam, lParam);
    switch (Msg) {
    case WM_SETTEXT:
    case EM_REPLACESEL:
        return ConvertedTextIn(callerUnicode, Msg, wParam, lParam, deliver);
    case WM_GETTEXT: {
        if (!lParam || wParam == 0)
            return 0;
        WideString text;
        if (callerUnicode) {
            // A double-byte code page may need two bytes per character.
            std::string buffer(wParam * 2 + 1, '\0');
            // E.g. a Unicode caller's buffer of 10 asks the ANSI window for 21 bytes, then keeps
            // at most 9 UTF-16 units plus the terminator.
            LRESULT n = deliver(Msg, WPARAM(buffer.size()), LPARAM(buffer.data()));
            buffer.resize(size_t(std::clamp<LRESULT>(n, 0, LRESULT(buffer.size()))));
            text = AnsiToWide(buffer);
            const size_t count = std::min(text.size(), size_t(wParam - 1));
            auto* out = reinterpret_cast<WideChar*>(lParam);
            std::copy_n(text.data(), count, out);
            out[count] = 0;
            return LRESULT(count);
        }
        // A Unicode window is given one unit more than the caller's buffer; its ANSI form is then
        // cut to wParam - 1 bytes and terminated.
        WideString buffer(wParam + 1, u'\0');
        LRESULT n = deliver(Msg, WPARAM(buffer.size()), LPARAM(buffer.data()));
        buffer.resize(size_t(std::clamp<LRESULT>(n, 0, LRESULT(buffer.size()))));
        const AnsiString ansi = WideToAnsi(buffer);
        const size_t count = std::min(ansi.size(), size_t(wParam - 1));
        auto* out = reinterpret_cast<char*>(lParam);
        std::memcpy(out, ansi.data(), count);
        out[count] = 0;
        return LRESULT(count);
    }
    case WM_GETTEXTLENGTH: {
        // The window's own length sizes a buffer for a full WM_GETTEXT, and the length of the
        // converted text is returned. E.g. an ANSI text of 3 bytes that holds one double-byte
        // character and one single byte gives 2 to a Unicode caller. Zero or a negative answer
        // passes through.
        LRESULT n = deliver(Msg, wParam, lParam);
        if (n <= 0)
            return n;
        // The exact length in the caller's character set.
        if (callerUnicode) {
            std::string buffer(size_t(n) + 1, '\0');
            n = deliver(WM_GETTEXT, WPARAM(buffer.size()), LPARAM(buffer.data()));
            buffer.resize(size_t(std::clamp<LRESULT>(n, 0, LRESULT(buffer.size()))));
            return LRESULT(AnsiToWide(buffer).size());
        }
        WideString buffer(size_t(n) + 1, u'\0');
        n = deliver(WM_GETTEXT, WPARAM(buffer.size()), LPARAM(buffer.data()));
        buffer.resize(size_t(std::clamp<LRESULT>(n, 0, LRESULT(buffer.size()))));
        return LRESULT(WideToAnsi(buffer).size());
    }
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_IME_CHAR: {
        // A value with bits above the low 16 is passed on unconverted.
        if ((wParam >> 16) != 0)
            return deliver(Msg, wParam, lParam);
        return callerUnicode ? CharToAnsiWindow(Msg, WideChar(wParam & 0xFFFF), lParam, deliver)
                             : CharToUnicodeWindow(window, Msg, wParam, lParam, deliver);
    }
    default:
        break;
    }
    // Registered text-in messages convert like WM_SETTEXT.
    if (TextInMessages().count(Msg))
        return ConvertedTextIn(callerUnicode, Msg, wParam, lParam, deliver);
    // The length message goes first, with lParam 0; a negative answer leaves the message
    // unconverted. Otherwise the item is read in the window's set and written in the caller's with
    // a terminator. The caller's buffer is given no size, so it must hold the whole text.
    if (auto it = ItemTextMessages().find(Msg); it != ItemTextMessages().end()) {
        if (deliver(it->second, wParam, 0) < 0)
            return deliver(Msg, wParam, lParam);
        const WideString text = ItemTextFromWindow(windowUnicode, Msg, it->second, wParam, deliver);
        if (!lParam)
            return 0;
        if (callerUnicode) {
            auto* out = reinterpret_cast<WideChar*>(lParam);
            std::copy(text.begin(), text.end(), out);
            out[text.size()] = 0;
            return LRESULT(text.size());
        }
        const AnsiString ansi = WideToAnsi(text);
        std::memcpy(reinterpret_cast<char*>(lParam), ansi.c_str(), ansi.size() + 1);
        return LRESULT(ansi.size());
    }
    if (auto it = ItemTextLengthMessages().find(Msg); it != ItemTextLengthMessages().end()) {
        if (deliver(Msg, wParam, lParam) < 0)
            return deliver(Msg, wParam, lParam);
        const WideString text = ItemTextFromWindow(windowUnicode, it->second, Msg, wParam, deliver);
        return callerUnicode ? LRESULT(text.size()) : LRESULT(WideToAnsi(text).size());
    }
    return deliver(Msg, wParam, lParam);
}

// A handle without a window object goes straight to ::SendMessage; otherwise the window's own
// Unicode flag decides the conversion.
LRESULT SendConverted(bool callerUnicode, HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return ::SendMessage(Wnd, Msg, wParam, lParam);
    return Converted(w, callerUnicode, w->Unicode, Msg, wParam, lParam,
                     [Wnd](UINT m, WPARAM a, LPARAM b) { return ::SendMessage(Wnd, m, a, b); });
}

// Calls the given procedure rather than sending. An unknown handle counts as ANSI, and an empty
// Proc falls back to DefWindowProcA.
LRESULT CallConverted(bool callerUnicode, const WNDPROC& Proc, HWND Wnd, UINT Msg, WPARAM wParam,
                      LPARAM lParam)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    const bool windowUnicode = w ? w->Unicode : false;
    return Converted(w, callerUnicode, windowUnicode, Msg, wParam, lParam, [&](UINT m, WPARAM a, LPARAM b) {
        return Proc ? Proc(Wnd, m, a, b) : DefWindowProcA(Wnd, m, a, b);
    });
}

HWND Create(bool CallerUnicode, DWORD ExStyle, const AnsiString& ClassName, const WideString& Name,
            DWORD Style, int X, int Y, int Width, int Height, HWND Parent, LONG_PTR Id)
{
    // An unknown class fails with ErrorCannotFindWndClass, and a parent handle that is not a
    // window fails with ErrorInvalidWindowHandle; neither case makes an object.
    const ClassEntry* entry = FindClassEntry(ClassName);
    if (!entry) {
        SetLastError(ErrorCannotFindWndClass);
        return nullptr;
    }
    TWindowObject* parent = nullptr;
    if (Parent) {
        parent = WindowFromHandle(Parent);
        if (!parent) {
            SetLastError(ErrorInvalidWindowHandle);
            return nullptr;
        }
    }
    // The focus tracker is installed here, once an application exists.
    TheFocusTracker();
    // A dual (system) class takes the caller's set: e.g. CreateWindowExA of "EDIT" gives an ANSI
    // edit.
    const bool unicode = entry->Dual ? CallerUnicode : entry->Unicode;
    auto* w = new TWindowObject(entry->Class.lpszClassName, unicode);
    const HWND handle = w->Handle();
    w->Style = Style;
    w->ExStyle = ExStyle;
    w->Id = Id;
    w->Proc = entry->Class.lpfnWndProc;
    // Negative sizes become 0.
    w->WindowRect = Bounds(X, Y, std::max(Width, 0), std::max(Height, 0));
    // An ANSI window keeps only what the code page can hold, so its name takes the round trip
    // first.
    w->Text = unicode ? Name : ThroughCodePage(Name);

    QMdiArea* area = nullptr;
    // An MDI child of an MDI client is built with no parent widget and added to the area. The
    // sub-window becomes the outer Widget, and the built widget becomes the Client unless
    // CreateWidget already set one.
    if ((ExStyle & WS_EX_MDICHILD) && parent)
        area = qobject_cast<QMdiArea*>(parent->Widget.data());
    // A top-level window's widget gets no parent; a child's widget goes inside the parent's client
    // widget.
    QWidget* parentWidget = area ? nullptr : parent && w->IsChild() ? parent->Client.data() : nullptr;
    QWidget* widget = entry->Class.CreateWidget ? entry->Class.CreateWidget(w, parentWidget)
                                                : CreatePaintedWidget(w, parentWidget);
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(widget);
        // Closing the sub-window does not delete it; deletion is left to DestroyWindow.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        if (!w->Client)
            w->Client = widget;
        widget = sub;
    }
    w->Widget = widget;
    if (!w->Client)
        w->Client = widget;
    // A class without CreateWidget gets a painted widget, drawn through the backing image.
    if (!entry->Class.CreateWidget)
        w->Painted = true;
    WidgetWindows().insert(w->Widget, handle);
    WidgetWindows().insert(w->Client, handle);
    if (parent) {
        w->ParentWnd = Parent;
        parent->Children.push_back(handle);
    }
    // The object filters the events of both widgets, and eventFilter turns them into messages.
    w->Widget->installEventFilter(w);
    if (w->Client != w->Widget)
        w->Client->installEventFilter(w);
    // A window hears the pointer move without a button held, as on Windows:
    // hints, hover cursors and the pointer read-out depend on it.
    w->Widget->setMouseTracking(true);
    w->Client->setMouseTracking(true);
    if (!w->IsChild() || area)
        w->Widget->setWindowTitle(WideToQString(w->Text));
    // ShowText runs only for a non-empty name, so a window made with no text keeps its widget as
    // built.
    if (w->ShowText && !w->Text.empty())
        w->ShowText(w->Text);
    w->PlaceWidget();
    // A child made without WS_VISIBLE stays hidden when its parent shows, as
    // a window does there, until it is shown itself.
    if (w->IsChild() && !area && !(Style & WS_VISIBLE))
        w->Widget->hide();
    if (Style & WS_DISABLED)
        w->Widget->setEnabled(false);

    // If either creation message answers -1, the window is destroyed and Create fails; WM_CREATE
    // is not sent once WM_NCCREATE has refused.
    if (::SendMessage(handle, WM_NCCREATE, 0, 0) == -1 || ::SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // A handler may have destroyed the window during creation, hence the IsWindow checks.
    // WS_MAXIMIZE shows the window maximised.
    if (IsWindow(handle) && (Style & WS_VISIBLE))
        ShowWindow(handle, (Style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    return IsWindow(handle) ? handle : nullptr;
}

} // namespace

void RegisterTextInMessage(UINT Msg)
{
    TextInMessages().insert(Msg);
}

// Both directions are stored, so Converted recognises either message of the pair.
void RegisterItemTextMessages(UINT GetText, UINT GetTextLength)
{
    ItemTextMessages()[GetText] = GetTextLength;
    ItemTextLengthMessages()[GetTextLength] = GetText;
}

// A round trip through the ANSI code page; characters the page cannot hold come back changed.
WideString ThroughCodePage(const WideString& Text)
{
    return AnsiToWide(WideToAnsi(Text));
}

BOOL RegisterClassA(const WNDCLASS& WndClass)
{
    return AddClass(WndClass, false);
}

BOOL RegisterClassW(const WNDCLASS& WndClass)
{
    return AddClass(WndClass, true);
}

// System classes register as dual, so each window's character set follows the call that creates
// it.
BOOL RegisterSystemClass(const WNDCLASS& WndClass)
{
    return AddClass(WndClass, true, true);
}

// The system classes are registered first, so unregistering one of them takes effect and is not
// undone by a later look-up.
BOOL UnregisterClass(const AnsiString& ClassName)
{
    RegisterSystemClasses();
    return Classes().erase(Lower(ClassName)) > 0;
}

// WndClass may be null, to test only whether the class exists.
BOOL GetClassInfo(const AnsiString& ClassName, WNDCLASS* WndClass)
{
    const ClassEntry* entry = FindClassEntry(ClassName);
    if (!entry)
        return false;
    if (WndClass)
        *WndClass = entry->Class;
    return true;
}

// A dual class reports its registered flag (true for the system classes), not the set of any one
// of its windows.
bool IsClassUnicode(const AnsiString& ClassName)
{
    const ClassEntry* entry = FindClassEntry(ClassName);
    return entry && entry->Unicode;
}

// A handle whose message window is not a TWindowObject gives null.
TWindowObject* WindowFromHandle(HWND Wnd)
{
    return Wnd ? dynamic_cast<TWindowObject*>(FindMessageWindow(Wnd)) : nullptr;
}

// Walks up from the widget to the nearest one in WidgetWindows, so an inner widget of a window's
// widget still finds that window.
TWindowObject* WindowFromWidget(const QWidget* Widget)
{
    for (const QWidget* w = Widget; w; w = w->parentWidget()) {
        auto it = WidgetWindows().constFind(w);
        if (it != WidgetWindows().constEnd())
            return WindowFromHandle(it.value());
    }
    return nullptr;
}

void RaiseWidget(QWidget* Widget)
{
    if (!Widget)
        return;
    if (Widget->isWindow() && QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    Widget->raise();
}

QWidget* WidgetOf(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    return w ? w->Widget.data() : nullptr;
}

QWidget* ClientWidgetOf(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    return w ? w->Client.data() : nullptr;
}

TWindowObject::TWindowObject(const AnsiString& className, bool unicode)
    : ClassName(className), Unicode(unicode)
{
}

// Removes both widget entries from the table; removing entries that DestroyWindow already took out
// changes nothing.
TWindowObject::~TWindowObject()
{
    WidgetWindows().remove(Widget);
    WidgetWindows().remove(Client);
}

// When set and returning true, the hook takes a posted message, and the window procedure never
// sees it.
std::function<bool(HWND Wnd, TMessage& Message)> PostedMessageHook;

void TWindowObject::PostedMessage(TMessage& Message)
{
    if (PostedMessageHook && PostedMessageHook(Handle(), Message))
        return;
    WndProc(Message);
}

// Without a procedure (DestroyWindow clears it), messages get the default handling.
void TWindowObject::WndProc(TMessage& Message)
{
    Message.Result = Proc ? Proc(Handle(), Message.Msg, Message.WParam, Message.LParam)
                          : DefWindowProcA(Handle(), Message.Msg, Message.WParam, Message.LParam);
}

// A top-level window also adds the menu bar's height at the top.
TRect TWindowObject::NonClient() const
{
    TRect m = NonClientFor(Style, ExStyle, Painted);
    if (!IsChild())
        m.Top += MenuHeight;
    return m;
}

// Pixel margins around the client area. E.g. a top-level WS_CAPTION|WS_THICKFRAME window: top 19 +
// 4 = 23, the other sides 4. A painted child with WS_BORDER|WS_VSCROLL: 1 on every side plus 16 on
// the right. A child that is not painted has no margins.
TRect TWindowObject::NonClientFor(DWORD Style, DWORD ExStyle, bool Painted)
{
    TRect m;
    auto add = [&m](int n) {
        m.Left += n;
        m.Top += n;
        m.Right += n;
        m.Bottom += n;
    };
    if (!(Style & WS_CHILD)) {
        if ((Style & WS_CAPTION) == WS_CAPTION)
            m.Top += (ExStyle & WS_EX_TOOLWINDOW) ? 15 : GetSystemMetrics(SM_CYCAPTION);
        if (Style & WS_THICKFRAME)
            add(GetSystemMetrics(SM_CXFRAME));
        else if (Style & (WS_DLGFRAME | WS_BORDER))
            add(GetSystemMetrics(SM_CXDLGFRAME));
    } else if (Painted) {
        if (Style & WS_BORDER)
            add(GetSystemMetrics(SM_CXBORDER));
        if (ExStyle & WS_EX_CLIENTEDGE)
            add(GetSystemMetrics(SM_CXEDGE));
    }
    if (Painted && (Style & WS_VSCROLL))
        m.Right += GetSystemMetrics(SM_CXVSCROLL);
    if (Painted && (Style & WS_HSCROLL))
        m.Bottom += GetSystemMetrics(SM_CYHSCROLL);
    return m;
}

// Only painted children have an inner frame. Border and client edge add up alike on each side;
// e.g. both together give 1 + 2 = 3.
TRect TWindowObject::InnerFrame() const
{
    TRect m;
    if (!IsChild() || !Painted)
        return m;
    int n = 0;
    if (Style & WS_BORDER)
        n += GetSystemMetrics(SM_CXBORDER);
    if (ExStyle & WS_EX_CLIENTEDGE)
        n += GetSystemMetrics(SM_CXEDGE);
    return TRect(n, n, n, n);
}

// Places the client widget inside the frame widget, after the inner frame and the menu, with the
// scroll bars beside it. E.g. a 200x100 frame with border 1 and a vertical bar gives a 182x98
// client at (1,1) and the bar at x 183.
void TWindowObject::LayoutFrame(QWidget* Frame)
{
    if (!Frame || !Client)
        return;
    const TRect f = InnerFrame();
    const int menu = IsChild() ? 0 : MenuHeight;
    const int vs = (Style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int hs = (Style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    const int w = std::max(Frame->width() - f.Left - f.Right - vs, 0);
    const int h = std::max(Frame->height() - f.Top - f.Bottom - menu - hs, 0);
    const DWORD style = Style;
    Client->setGeometry(f.Left, f.Top + menu, w, h);
    // The client's new size may have shown or hidden a scroll bar, which laid
    // the frame out again while this was under way: that layout stands.
    if (Style != style)
        return;
    if (ScrollBars[SB_VERT]) {
        ScrollBars[SB_VERT]->setGeometry(f.Left + w, f.Top + menu, vs, h);
        ScrollBars[SB_VERT]->setVisible(vs > 0);
    }
    if (ScrollBars[SB_HORZ]) {
        ScrollBars[SB_HORZ]->setGeometry(f.Left, f.Top + menu + h, w, hs);
        ScrollBars[SB_HORZ]->setVisible(hs > 0);
    }
}

bool TWindowObject::EnsureBacking()
{
    if (!Painted || !Client)
        return false;
    // The image has the screen's pixels (twice as many each way at a scale
    // of 2); what is drawn on it stays in the window's own coordinates.
    const QSize size = Client->size().expandedTo(QSize(1, 1));
    const qreal ratio = std::max<qreal>(Client->devicePixelRatioF(), 1.0);
    // At least 1x1 in window units. E.g. a 101x50 client at ratio 1.5 gets a 152x75 image (each
    // side rounded up).
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    // Nothing changes while size and ratio stay the same; the function returns true only when a
    // new image was made.
    if (Backing.size() == pixels && Backing.devicePixelRatio() == ratio && !Backing.isNull())
        return false;
    // BeforeBackingChange runs while the old image is still in place.
    if (BeforeBackingChange)
        BeforeBackingChange();
    Backing = QImage(pixels, QImage::Format_RGB32);
    Backing.setDevicePixelRatio(ratio);
    Backing.fill(Qt::white);
    // The generation counter changes with each new image, and the whole client becomes invalid, so
    // the next paint fills it.
    ++BackingGeneration;
    Invalid = QRegion(0, 0, size.width(), size.height());
    return true;
}

void TWindowObject::PlaceWidget()
{
    if (!Widget)
        return;
    // Placing marks the geometry change as this object's own, so WidgetGeometryChanged ignores the
    // resize and move events that setGeometry raises.
    Placing = true;
    const TRect& r = WindowRect;
    if (IsChild() || qobject_cast<QMdiSubWindow*>(Widget.data())) {
        Widget->setGeometry(r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
    } else {
        // The window manager draws caption and border; the widget holds the rest.
        const TRect nc = NonClientFor(Style & ~(WS_HSCROLL | WS_VSCROLL), ExStyle, false);
        Widget->setGeometry(r.Left + nc.Left, r.Top + nc.Top, std::max(r.Width() - nc.Left - nc.Right, 0),
                            std::max(r.Height() - nc.Top - nc.Bottom, 0));
    }
    Placing = false;
}

// The reverse of PlaceWidget: turns the widget's geometry back into WindowRect (adding the frame
// for a top-level window), then sends WM_WINDOWPOSCHANGED, WM_SIZE when the size changed, and
// WM_MOVE. It stops when a handler has destroyed the window.
void TWindowObject::WidgetGeometryChanged()
{
    if (Placing || !Widget)
        return;
    const QRect g = Widget->geometry();
    TRect r;
    if (IsChild() || qobject_cast<QMdiSubWindow*>(Widget.data())) {
        r = TRect::FromQRect(g);
    } else {
        const TRect nc = NonClientFor(Style & ~(WS_HSCROLL | WS_VSCROLL), ExStyle, false);
        r = TRect(g.left() - nc.Left, g.top() - nc.Top, g.left() + g.width() + nc.Right,
                  g.top() + g.height() + nc.Bottom);
    }
    if (r == WindowRect)
        return;
    const bool sized = r.Width() != WindowRect.Width() || r.Height() != WindowRect.Height();
    WindowRect = r;
    const HWND h = Handle();
    ::SendMessage(h, WM_WINDOWPOSCHANGED, 0, 0);
    if (!IsWindow(h))
        return;
    if (sized) {
        TRect client;
        GetClientRect(h, &client);
        WPARAM kind = Widget->isMaximized()   ? SIZE_MAXIMIZED
                      : Widget->isMinimized() ? SIZE_MINIMIZED
                                              : SIZE_RESTORED;
        // Recorded so that the MDI client resize in eventFilter skips a size already reported.
        // Each value is packed into 16 bits.
        ReportedClientSize = QSize(client.Right, client.Bottom);
        ::SendMessage(h, WM_SIZE, kind, MakeLParam(WORD(client.Right), WORD(client.Bottom)));
    }
    if (IsWindow(h))
        ::SendMessage(h, WM_MOVE, 0, MakeLParam(WORD(r.Left), WORD(r.Top)));
}

bool TWindowObject::eventFilter(QObject* Watched, QEvent* Event)
{
    const HWND h = Handle();
    switch (Event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
        if (Watched == Widget) {
            WidgetGeometryChanged();
        } else if (Watched == Client && Event->type() == QEvent::Resize &&
                   qobject_cast<QMdiSubWindow*>(Widget.data())) {
            // An MDI child's client area is laid out in its frame after the
            // sub-window has changed (tiled, cascaded, a scroll bar shown),
            // and its client size is the client widget's: the window hears
            // the new size then, or it would keep the old one.
            const QSize size = static_cast<QResizeEvent*>(Event)->size();
            if (size != ReportedClientSize) {
                ReportedClientSize = size;
                ::SendMessage(h, WM_SIZE, Widget && Widget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED,
                              MakeLParam(WORD(size.width()), WORD(size.height())));
            }
        }
        break;
    case QEvent::Close:
        if (Watched == Widget) {
            // The window procedure decides (a form may refuse, hide or free itself).
            Event->ignore();
            ::SendMessage(h, WM_CLOSE, 0, 0);
            return true;
        }
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // Only top-level windows get WM_ACTIVATE, with lParam 0.
        if (Watched == Widget && !IsChild())
            ::SendMessage(h, WM_ACTIVATE, Event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE,
                          0);
        break;
    case QEvent::WindowStateChange:
        // Style mirrors the widget's maximised and minimised states, so GetWindowLongPtr reports
        // them.
        if (Watched == Widget) {
            if (Widget->isMaximized())
                Style |= WS_MAXIMIZE;
            else
                Style &= ~WS_MAXIMIZE;
            if (Widget->isMinimized())
                Style |= WS_MINIMIZE;
            else
                Style &= ~WS_MINIMIZE;
        }
        break;
    default:
        break;
    }
    // Every event goes on to Qt, except a close of the outer widget.
    return false;
}

// A null name becomes empty; the ANSI name is converted before Create.
HWND CreateWindowExA(DWORD ExStyle, const AnsiString& ClassName, const char* WindowName, DWORD Style, int X,
                     int Y, int Width, int Height, HWND Parent, LONG_PTR Id, void*)
{
    return Create(false, ExStyle, ClassName, AnsiToWide(WindowName ? WindowName : ""), Style, X, Y, Width,
                  Height, Parent, Id);
}

// A null name becomes empty.
HWND CreateWindowExW(DWORD ExStyle, const AnsiString& ClassName, const WideChar* WindowName, DWORD Style,
                     int X, int Y, int Width, int Height, HWND Parent, LONG_PTR Id, void*)
{
    return Create(true, ExStyle, ClassName, WindowName ? WideString(WindowName) : WideString(), Style, X, Y,
                  Width, Height, Parent, Id);
}

BOOL DestroyWindow(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w) {
        SetLastError(ErrorInvalidWindowHandle);
        return false;
    }
    // The caret goes first if this window owns it.
    if (CaretOwner() == Wnd)
        DestroyCaret();
    ::SendMessage(Wnd, WM_DESTROY, 0, 0);
    // Children go after their parent was told, before its widget goes.
    if ((w = WindowFromHandle(Wnd)) == nullptr)
        return true;
    // The children are iterated over a copy, because each child that is destroyed erases itself
    // from this list.
    for (HWND child : std::vector<HWND>(w->Children))
        DestroyWindow(child);
    // Each handler may destroy the window itself, so the handle is looked up again after each
    // step; if it is gone, the work is done.
    if ((w = WindowFromHandle(Wnd)) == nullptr)
        return true;
    ::SendMessage(Wnd, WM_NCDESTROY, 0, 0);
    if ((w = WindowFromHandle(Wnd)) == nullptr)
        return true;
    if (TWindowObject* parent = WindowFromHandle(w->ParentWnd))
        std::erase(parent->Children, Wnd);
    // A tracker still pointing here is cleared, so that GetFocus and the next focus move do not
    // name a dead handle.
    if (FocusTracker* tracker = TheFocusTracker(); tracker && tracker->Last == Wnd)
        tracker->Last = nullptr;
    QWidget* widget = w->Widget;
    WidgetWindows().remove(w->Widget);
    WidgetWindows().remove(w->Client);
    if (widget) {
        widget->removeEventFilter(w);
        if (w->Client)
            w->Client->removeEventFilter(w);
        widget->hide();
        // Later: the widget may be inside one of its own event handlers now.
        widget->deleteLater();
    }
    // With Proc cleared, a message that reaches the object before it is deleted gets the default
    // handling.
    w->Proc = nullptr;
    w->Retire();
    w->deleteLater();
    return true;
}

BOOL IsWindowUnicode(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    return w && w->Unicode;
}

// Unicode: the low 16 bits. ANSI: the low byte, converted on its own through AnsiCharToWide.
QChar CharOfMessage(HWND Wnd, WPARAM wParam)
{
    if (IsWindowUnicode(Wnd))
        return QChar(char16_t(wParam & 0xFFFF));
    return QChar(AnsiCharToWide(char(wParam & 0xFF)));
}

// For an ANSI window, bytes are joined in PendingBytes across messages, so one message may give
// empty text and a later one the whole character.
QString TypedTextOfMessage(HWND Wnd, WPARAM wParam)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w || w->Unicode)
        return QString(CharOfMessage(Wnd, wParam));
    return WideToQString(JoinTypedByte(w->PendingBytes, static_cast<BYTE>(wParam & 0xFF)));
}

AnsiString GetWindowClassName(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    return w ? w->ClassName : AnsiString();
}

// Copies at most MaxCount - 1 bytes and adds a terminator. E.g. "BUTTON" with MaxCount 4 gives
// "BUT" and returns 3.
int GetClassName(HWND Wnd, char* Buffer, int MaxCount)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w || !Buffer || MaxCount <= 0)
        return 0;
    const int n = std::min(int(w->ClassName.size()), MaxCount - 1);
    std::memcpy(Buffer, w->ClassName.data(), size_t(n));
    Buffer[n] = 0;
    return n;
}

// The A and W calls differ only in the caller's character set handed to SendConverted.
LRESULT SendMessageA(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return SendConverted(false, Wnd, Msg, wParam, lParam);
}

LRESULT SendMessageW(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return SendConverted(true, Wnd, Msg, wParam, lParam);
}

// No conversion at all: the procedure gets the arguments as given.
LRESULT CallWindowProc(const WNDPROC& Proc, HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return Proc ? Proc(Wnd, Msg, wParam, lParam) : DefWindowProcA(Wnd, Msg, wParam, lParam);
}

LRESULT CallWindowProcA(const WNDPROC& Proc, HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return CallConverted(false, Proc, Wnd, Msg, wParam, lParam);
}

LRESULT CallWindowProcW(const WNDPROC& Proc, HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return CallConverted(true, Proc, Wnd, Msg, wParam, lParam);
}

// Reads lParam as text in the window's own character set; null gives empty text.
WideString MessageTextOf(HWND Wnd, LPARAM Text)
{
    if (!Text)
        return {};
    if (IsWindowUnicode(Wnd))
        return WideString(reinterpret_cast<const WideChar*>(Text));
    return AnsiToWide(reinterpret_cast<const char*>(Text));
}

// Writes at most BufferSize - 1 units (bytes for an ANSI window) and a terminator, and returns the
// count without it. E.g. "hello" into a buffer of 3 gives "he" and returns 2.
LRESULT CopyTextToBuffer(HWND Wnd, const WideString& Text, WPARAM BufferSize, LPARAM Buffer)
{
    if (!Buffer || BufferSize == 0)
        return 0;
    if (IsWindowUnicode(Wnd)) {
        const size_t n = std::min(Text.size(), size_t(BufferSize - 1));
        auto* out = reinterpret_cast<WideChar*>(Buffer);
        std::copy_n(Text.data(), n, out);
        out[n] = 0;
        return LRESULT(n);
    }
    const AnsiString ansi = WideToAnsi(Text);
    const size_t n = std::min(ansi.size(), size_t(BufferSize - 1));
    auto* out = reinterpret_cast<char*>(Buffer);
    std::memcpy(out, ansi.data(), n);
    out[n] = 0;
    return LRESULT(n);
}

// Bytes of the ANSI form for an ANSI window, UTF-16 units otherwise.
LRESULT TextLengthFor(HWND Wnd, const WideString& Text)
{
    return IsWindowUnicode(Wnd) ? LRESULT(Text.size()) : LRESULT(WideToAnsi(Text).size());
}

namespace {

LRESULT DefWindowProcImpl(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    // A handle without a window object gets 0 for every message.
    if (!w)
        return 0;
    switch (Msg) {
    case WM_NCCREATE:
        // Answering 1 lets creation go on.
        return 1;
    case WM_IME_CHAR:
        // A character composed by the input method arrives as a typed one;
        // an ANSI window gets a double-byte one as its lead byte and then
        // its trail byte.
        if (!w->Unicode && (wParam & 0xFF00)) {
            ::SendMessage(Wnd, WM_CHAR, (wParam >> 8) & 0xFF, lParam);
            // The trail byte goes only if the handler of the lead byte left the window alive.
            return IsWindow(Wnd) ? ::SendMessage(Wnd, WM_CHAR, wParam & 0xFF, lParam) : 0;
        }
        return ::SendMessage(Wnd, WM_CHAR, wParam, lParam);
    case WM_SETTEXT: {
        // An ANSI window holds only what the code page can.
        w->Text = MessageTextOf(Wnd, lParam);
        // The text is stored before ShowText runs. A top-level window's widget, or an MDI child's
        // sub-window, also shows it as its title.
        if (w->ShowText)
            w->ShowText(w->Text);
        if (w->Widget && !w->IsChild())
            w->Widget->setWindowTitle(WideToQString(w->Text));
        else if (auto* sub = qobject_cast<QMdiSubWindow*>(w->Widget.data()))
            sub->setWindowTitle(WideToQString(w->Text));
        return 1;
    }
    case WM_GETTEXT:
        // ReadText, where the class set it (an edit), takes precedence over the stored Text, so
        // typed text is read.
        return CopyTextToBuffer(Wnd, w->ReadText ? w->ReadText() : w->Text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return TextLengthFor(Wnd, w->ReadText ? w->ReadText() : w->Text);
    case WM_CLOSE:
        // The default answer to a close is to destroy the window; eventFilter turns a widget's
        // close into WM_CLOSE.
        DestroyWindow(Wnd);
        return 0;
    case WM_PAINT:
        // The default paint validates the whole window, so the same region is not painted again.
        w->Invalid = QRegion();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SYSCHAR: {
        // Alt and a letter that no control took: the top-level window opens
        // its menu by that letter (an MDI child's is the frame's).
        HWND root = Wnd;
        // Climbs while the window is a child with a parent, stopping at the first window that is
        // not a child or whose parent has no object.
        for (TWindowObject* r = w; r && r->IsChild() && GetParent(root); r = WindowFromHandle(root))
            root = GetParent(root);
        // lParam carries the typed character as UTF-16.
        return ::SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(CharOfMessage(Wnd, wParam).unicode()));
    }
    case WM_MOUSEHWHEEL:
        // Passed up to the window that scrolls (over a ruler panel of a label, say).
        if (HWND parent = w->IsChild() ? GetParent(Wnd) : HWND())
            return ::SendMessage(parent, Msg, wParam, lParam);
        return 0;
    case WM_SETFONT:
        // wParam is the QFont the window's widget shows its text in.
        if (wParam && w->Widget && !w->Painted)
            w->Widget->setFont(*reinterpret_cast<const QFont*>(wParam));
        return 0;
    default:
        return 0;
    }
}

} // namespace

// Both character sets share one default procedure; the A and W send calls convert before it runs.
LRESULT DefWindowProcA(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcImpl(Wnd, Msg, wParam, lParam);
}

LRESULT DefWindowProcW(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcImpl(Wnd, Msg, wParam, lParam);
}

WNDPROC GetWindowProc(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    return w ? w->Proc : WNDPROC();
}

// Returns the previous procedure so that a replacement can chain to it with CallWindowProc.
WNDPROC SetWindowProc(HWND Wnd, WNDPROC Proc)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return {};
    WNDPROC old = std::move(w->Proc);
    w->Proc = std::move(Proc);
    return old;
}

// A null text sets empty text; success is a non-zero answer to WM_SETTEXT.
BOOL SetWindowTextA(HWND Wnd, const char* Text)
{
    return SendMessageA(Wnd, WM_SETTEXT, 0, LPARAM(Text ? Text : "")) != 0;
}

BOOL SetWindowTextW(HWND Wnd, const WideChar* Text)
{
    return SendMessageW(Wnd, WM_SETTEXT, 0, LPARAM(Text ? Text : u"")) != 0;
}

// MaxCount includes the terminator.
int GetWindowTextA(HWND Wnd, char* Buffer, int MaxCount)
{
    if (!Buffer || MaxCount <= 0)
        return 0;
    return int(SendMessageA(Wnd, WM_GETTEXT, WPARAM(MaxCount), LPARAM(Buffer)));
}

int GetWindowTextW(HWND Wnd, WideChar* Buffer, int MaxCount)
{
    if (!Buffer || MaxCount <= 0)
        return 0;
    return int(SendMessageW(Wnd, WM_GETTEXT, WPARAM(MaxCount), LPARAM(Buffer)));
}

int GetWindowTextLengthA(HWND Wnd)
{
    return int(SendMessageA(Wnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetWindowTextLengthW(HWND Wnd)
{
    return int(SendMessageW(Wnd, WM_GETTEXTLENGTH, 0, 0));
}

// Sizes the buffer at the length plus the terminator, then trims it to what WM_GETTEXT copied. A
// negative length counts as 0 and gives empty text.
AnsiString GetWindowTextAnsi(HWND Wnd)
{
    std::string buffer(size_t(std::max(GetWindowTextLengthA(Wnd), 0)) + 1, '\0');
    buffer.resize(size_t(GetWindowTextA(Wnd, buffer.data(), int(buffer.size()))));
    return buffer;
}

WideString GetWindowTextWide(HWND Wnd)
{
    WideString buffer(size_t(std::max(GetWindowTextLengthW(Wnd), 0)) + 1, u'\0');
    buffer.resize(size_t(GetWindowTextW(Wnd, buffer.data(), int(buffer.size()))));
    return buffer;
}

// Names are compared without case, and setting a name again overwrites its value.
BOOL SetProp(HWND Wnd, const AnsiString& Name, LPARAM Data)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return false;
    w->Props[Lower(Name)] = Data;
    return true;
}

// A missing property and one set to 0 both read 0.
LPARAM GetProp(HWND Wnd, const AnsiString& Name)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return 0;
    auto it = w->Props.find(Lower(Name));
    return it == w->Props.end() ? 0 : it->second;
}

LPARAM RemoveProp(HWND Wnd, const AnsiString& Name)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return 0;
    auto it = w->Props.find(Lower(Name));
    if (it == w->Props.end())
        return 0;
    LPARAM value = it->second;
    w->Props.erase(it);
    return value;
}

// Only style, extended style and id are kept; any other index reads 0.
LONG_PTR GetWindowLongPtr(HWND Wnd, int Index)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return 0;
    switch (Index) {
    case GWL_STYLE:
        return LONG_PTR(w->Style);
    case GWL_EXSTYLE:
        return LONG_PTR(w->ExStyle);
    case GWL_ID:
        return w->Id;
    default:
        return 0;
    }
}

// Only the stored value changes; the widget does not follow, and other indexes are not stored.
LONG_PTR SetWindowLongPtr(HWND Wnd, int Index, LONG_PTR Value)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(Wnd, Index);
    switch (Index) {
    case GWL_STYLE:
        w->Style = DWORD(Value);
        break;
    case GWL_EXSTYLE:
        w->ExStyle = DWORD(Value);
        break;
    case GWL_ID:
        w->Id = Value;
        break;
    default:
        break;
    }
    return old;
}

HWND GetParent(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    return w ? w->ParentWnd : nullptr;
}

// A null new parent leaves the window without one; a non-null handle that is not a window fails
// with null. The child list of each parent is kept up to date.
HWND SetParent(HWND Wnd, HWND NewParent)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    TWindowObject* parent = WindowFromHandle(NewParent);
    if (!w || (NewParent && !parent))
        return nullptr;
    HWND old = w->ParentWnd;
    if (TWindowObject* oldParent = WindowFromHandle(old))
        std::erase(oldParent->Children, Wnd);
    w->ParentWnd = NewParent;
    if (parent)
        parent->Children.push_back(Wnd);
    // Qt hides a widget it reparents, so the child's widget is placed again and reshown according
    // to WS_VISIBLE.
    if (w->Widget && w->IsChild()) {
        const bool visible = (w->Style & WS_VISIBLE) != 0;
        w->Widget->setParent(parent ? parent->Client.data() : nullptr);
        w->PlaceWidget();
        w->Widget->setVisible(visible);
    }
    return old;
}

// Walks up through every ancestor, so a grandchild counts too.
BOOL IsChild(HWND Parent, HWND Wnd)
{
    for (HWND h = GetParent(Wnd); h; h = GetParent(h))
        if (h == Parent)
            return true;
    return false;
}

// WS_VISIBLE and WM_SHOWWINDOW follow only whether CmdShow is SW_HIDE; the widget call then picks
// the state. Returns the previous visibility. A handler may destroy the window, which is checked
// before the widget is touched.
BOOL ShowWindow(HWND Wnd, int CmdShow)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w || !w->Widget)
        return false;
    const bool wasVisible = (w->Style & WS_VISIBLE) != 0;
    const bool show = CmdShow != SW_HIDE;
    if (show)
        w->Style |= WS_VISIBLE;
    else
        w->Style &= ~WS_VISIBLE;
    if (show != wasVisible)
        ::SendMessage(Wnd, WM_SHOWWINDOW, show, 0);
    if ((w = WindowFromHandle(Wnd)) == nullptr || !w->Widget)
        return wasVisible;
    QWidget* widget = w->Widget;
    switch (CmdShow) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        widget->showMinimized();
        break;
    case SW_RESTORE:
        widget->showNormal();
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        // The widget is shown without taking activation, then the attribute is reset so that later
        // shows activate as usual.
        widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
        widget->show();
        widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    default:
        widget->show();
        break;
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    return w && w->Widget && w->Widget->isVisible();
}

// Returns whether the window was disabled before. WM_ENABLE goes only on a real change: e.g.
// enabling a disabled window has wasDisabled true equal to Enable true, so it is sent.
BOOL EnableWindow(HWND Wnd, BOOL Enable)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return false;
    const bool wasDisabled = (w->Style & WS_DISABLED) != 0;
    if (Enable)
        w->Style &= ~WS_DISABLED;
    else
        w->Style |= WS_DISABLED;
    if (w->Widget)
        w->Widget->setEnabled(Enable);
    if (wasDisabled == bool(Enable))
        ::SendMessage(Wnd, WM_ENABLE, Enable, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    return w && w->Widget && w->Widget->isEnabled();
}

BOOL IsIconic(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    return w && w->Widget && w->Widget->isMinimized();
}

BOOL IsZoomed(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    return w && w->Widget && w->Widget->isMaximized();
}

// A move keeps the size, and a resize keeps the top-left corner; negative sizes become 0.
BOOL SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int Width, int Height, UINT Flags)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return false;
    TRect r = w->WindowRect;
    if (!(Flags & SWP_NOMOVE))
        r = Bounds(X, Y, r.Width(), r.Height());
    if (!(Flags & SWP_NOSIZE))
        r = Bounds(r.Left, r.Top, std::max(Width, 0), std::max(Height, 0));
    const bool moved = r.Left != w->WindowRect.Left || r.Top != w->WindowRect.Top;
    const bool sized = r.Width() != w->WindowRect.Width() || r.Height() != w->WindowRect.Height();
    w->WindowRect = r;
    if (moved || sized)
        w->PlaceWidget();
    // HWND_BOTTOM lowers the window, HWND_TOP raises it, and any other window stacks this one
    // under it; a null InsertAfter leaves the order.
    if (!(Flags & SWP_NOZORDER) && w->Widget) {
        if (InsertAfter == HWND_BOTTOM)
            w->Widget->lower();
        else if (InsertAfter == HWND_TOP)
            RaiseWidget(w->Widget);
        else if (QWidget* after = WidgetOf(InsertAfter))
            w->Widget->stackUnder(after);
    }
    if (Flags & SWP_SHOWWINDOW)
        ShowWindow(Wnd, SW_SHOWNA);
    if (Flags & SWP_HIDEWINDOW)
        ShowWindow(Wnd, SW_HIDE);
    // Messages go only on a real change, and WM_SIZE here reports SIZE_RESTORED.
    if (moved || sized) {
        ::SendMessage(Wnd, WM_WINDOWPOSCHANGED, 0, 0);
        if (sized && IsWindow(Wnd)) {
            TRect client;
            GetClientRect(Wnd, &client);
            ::SendMessage(Wnd, WM_SIZE, SIZE_RESTORED, MakeLParam(WORD(client.Right), WORD(client.Bottom)));
        }
        if (moved && IsWindow(Wnd))
            ::SendMessage(Wnd, WM_MOVE, 0, MakeLParam(WORD(r.Left), WORD(r.Top)));
    }
    return true;
}

// The repaint flag is ignored.
BOOL MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, BOOL)
{
    return SetWindowPos(Wnd, nullptr, X, Y, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A child's or MDI child's WindowRect is relative to its parent widget, so it is shifted by that
// widget's screen origin; a top-level rect is already in screen coordinates.
BOOL GetWindowRect(HWND Wnd, TRect* Rect)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w || !Rect)
        return false;
    *Rect = w->WindowRect;
    if (w->IsChild() || qobject_cast<QMdiSubWindow*>(w->Widget.data())) {
        TPoint origin(0, 0);
        if (w->Widget && w->Widget->parentWidget()) {
            const QPoint p = w->Widget->parentWidget()->mapToGlobal(QPoint(0, 0));
            origin = TPoint(p.x(), p.y());
        }
        OffsetRect(*Rect, origin.X, origin.Y);
    }
    return true;
}

// An MDI child reports its client widget's size. Any other window reports its WindowRect less
// NonClient, not below 0, with the top-left at 0,0.
BOOL GetClientRect(HWND Wnd, TRect* Rect)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w || !Rect)
        return false;
    if (qobject_cast<QMdiSubWindow*>(w->Widget.data()) && w->Client) {
        *Rect = TRect(0, 0, w->Client->width(), w->Client->height());
        return true;
    }
    const TRect nc = w->NonClient();
    *Rect = TRect(0, 0, std::max(w->WindowRect.Width() - nc.Left - nc.Right, 0),
                  std::max(w->WindowRect.Height() - nc.Top - nc.Bottom, 0));
    return true;
}

// Maps through the client widget, so the client origin is the point 0,0.
BOOL ClientToScreen(HWND Wnd, TPoint* Point)
{
    QWidget* client = ClientWidgetOf(Wnd);
    if (!client || !Point)
        return false;
    const QPoint p = client->mapToGlobal(QPoint(Point->X, Point->Y));
    *Point = TPoint(p.x(), p.y());
    return true;
}

BOOL ScreenToClient(HWND Wnd, TPoint* Point)
{
    QWidget* client = ClientWidgetOf(Wnd);
    if (!client || !Point)
        return false;
    const QPoint p = client->mapFromGlobal(QPoint(Point->X, Point->Y));
    *Point = TPoint(p.x(), p.y());
    return true;
}

namespace {

// The focus a key moves (Tab, an arrow, a hot key) is marked on its window
// from then on, as the toolkit's styles mark it only after keyboard
// navigation: a keyboard user sees where it went, on a check box or a radio
// button too. Keys reach the controls as messages, past the toolkit's own
// navigation, so the window is told here.
void MarkKeyboardFocus(QWidget* target)
{
    const TRoutedInput* input = CurrentInput();
    // Acts only while a key press is being routed to a widget in the same top-level window as the
    // target; focus set after a click or by code leaves Qt's own marking alone.
    if (!input || !input->Event || input->Event->type() != QEvent::KeyPress || !input->Receiver ||
        !input->Receiver->isWidgetType())
        return;
    QWidget* window = target->window();
    if (static_cast<QWidget*>(input->Receiver)->window() == window)
        window->setAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace

// Returns the previous focus even when the new handle is not a window.
HWND SetFocus(HWND Wnd)
{
    HWND old = GetFocus();
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w || !w->Widget)
        return old;
    // A painted window takes the keys on its client area (it need not take
    // the focus by a click to get it from the program).
    QWidget* target = w->Painted && w->Client ? w->Client.data() : w->Widget.data();
    // An inactive but visible top-level window is activated first, so the focus can land in it.
    if (QWidget* window = target->window(); window && !window->isActiveWindow() && window->isVisible())
        window->activateWindow();
    MarkKeyboardFocus(target);
    target->setFocus(Qt::OtherFocusReason);
    // Focus events do not come while the window is inactive; the window
    // still has the focus as far as the program is concerned.
    if (FocusTracker* tracker = TheFocusTracker();
        tracker && tracker->Last != Wnd && QApplication::focusWidget() != target) {
        // Reached only when Qt did not move the focus at once; otherwise FocusTracker has already
        // sent the messages.
        HWND previous = tracker->Last;
        tracker->Last = Wnd;
        if (previous && IsWindow(previous))
            ::SendMessage(previous, WM_KILLFOCUS, WPARAM(Wnd), 0);
        ::SendMessage(Wnd, WM_SETFOCUS, WPARAM(previous), 0);
    }
    return old;
}

// Prefers the tracker's record, which SetFocus keeps even while Qt's focus has not moved, and
// falls back to Qt's focus widget.
HWND GetFocus()
{
    if (FocusTracker* tracker = TheFocusTracker(); tracker && tracker->Last && IsWindow(tracker->Last))
        return tracker->Last;
    TWindowObject* w = WindowFromWidget(QApplication::focusWidget());
    return w ? w->Handle() : nullptr;
}

HWND GetActiveWindow()
{
    TWindowObject* w = WindowFromWidget(QApplication::activeWindow());
    return w ? w->Handle() : nullptr;
}

// Raises and activates; returns false only for an unknown handle.
BOOL SetForegroundWindow(HWND Wnd)
{
    QWidget* widget = WidgetOf(Wnd);
    if (!widget)
        return false;
    RaiseWidget(widget);
    widget->activateWindow();
    return true;
}

// A null rect invalidates the whole client. The region is recorded only for painted windows, and
// the widget is scheduled for repaint either way. The erase flag is ignored.
BOOL InvalidateRect(HWND Wnd, const TRect* Rect, BOOL)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w || !w->Client)
        return false;
    const QRect r = Rect ? Rect->ToQRect() : w->Client->rect();
    if (w->Painted)
        w->Invalid += r;
    w->Client->update(r);
    return true;
}

// A null rect validates the whole window.
BOOL ValidateRect(HWND Wnd, const TRect* Rect)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return false;
    if (Rect)
        w->Invalid -= Rect->ToQRect();
    else
        w->Invalid = QRegion();
    return true;
}

// A widget-based window repaints at once if it is visible; a painted window goes through WM_PAINT
// below.
BOOL UpdateWindow(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w || !w->Client)
        return false;
    if (!w->Painted) {
        if (w->Client->isVisible())
            w->Client->repaint();
        return true;
    }
    // Paint into the backing image now, whether or not the window is on the
    // screen yet; the widget shows the image when it is.
    w->EnsureBacking();
    if (!w->Invalid.isEmpty()) {
        // The region is copied before WM_PAINT, whose default handling clears Invalid, so the
        // widget still repaints what was invalid.
        const QRegion region = w->Invalid;
        ::SendMessage(Wnd, WM_PAINT, 0, 0);
        if ((w = WindowFromHandle(Wnd)) == nullptr || !w->Client)
            return true;
        // On the screen now, as UpdateWindow promises: also while the caller
        // holds the event loop up (the printer link counting its time-out
        // down). Inside a paint of the same widget Qt cannot paint again.
        if (w->Client->isVisible() && !w->Client->testAttribute(Qt::WA_WState_InPaintEvent))
            w->Client->repaint(region);
        else
            w->Client->update(region);
    }
    return true;
}

namespace {

// With make false this only finds a bar. A bar is made only for a window whose client differs from
// its outer widget.
QScrollBar* ScrollBarOf(TWindowObject* w, int bar, bool make)
{
    if (!w || (bar != SB_HORZ && bar != SB_VERT) || !w->Widget)
        return nullptr;
    if (!w->ScrollBars[bar] && make && w->Client != w->Widget) {
        // Beside the client area, in the frame that holds it: for an MDI
        // child that is the form's frame inside the sub-window, not the
        // sub-window with its title bar.
        QWidget* frame =
            w->Client && w->Client->parentWidget() ? w->Client->parentWidget() : w->Widget.data();
        auto* sb = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, frame);
        const HWND h = w->Handle();
        const UINT msg = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
        // Each slider action becomes WM_HSCROLL or WM_VSCROLL with the matching code; any other
        // action goes as SB_THUMBPOSITION. The position is clamped to 0..65535 to fit the high
        // word.
        QObject::connect(sb, &QScrollBar::actionTriggered, sb, [h, msg, sb](int action) {
            WORD code = SB_THUMBPOSITION;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                code = SB_LINEDOWN;
                break;
            case QAbstractSlider::SliderSingleStepSub:
                code = SB_LINEUP;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                code = SB_PAGEDOWN;
                break;
            case QAbstractSlider::SliderPageStepSub:
                code = SB_PAGEUP;
                break;
            case QAbstractSlider::SliderMove:
                code = SB_THUMBTRACK;
                break;
            default:
                break;
            }
            // The window sets the position itself (SetScrollInfo); Qt's own move is undone.
            const int target = sb->sliderPosition();
            ::SendMessage(h, msg, MakeWParam(code, WORD(std::clamp(target, 0, 0xFFFF))), 0);
        });
        w->ScrollBars[bar] = sb;
    }
    return w->ScrollBars[bar];
}

} // namespace

// The style bits follow the request, and hiding never makes a bar. When the style changed, the
// frame is laid out again through Relayout, and the new client size goes out as WM_SIZE.
BOOL ShowScrollBar(HWND Wnd, int Bar, BOOL Show)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    if (!w)
        return false;
    const DWORD old = w->Style;
    auto apply = [&](int bar, DWORD style) {
        if (Show)
            w->Style |= style;
        else
            w->Style &= ~style;
        ScrollBarOf(w, bar, Show);
    };
    if (Bar == SB_HORZ || Bar == SB_BOTH)
        apply(SB_HORZ, WS_HSCROLL);
    if (Bar == SB_VERT || Bar == SB_BOTH)
        apply(SB_VERT, WS_VSCROLL);
    if (old != w->Style) {
        if (w->Relayout)
            w->Relayout();
        TRect client;
        GetClientRect(Wnd, &client);
        w->ReportedClientSize = QSize(client.Right, client.Bottom);
        ::SendMessage(Wnd, WM_SIZE, SIZE_RESTORED, MakeLParam(WORD(client.Right), WORD(client.Bottom)));
    }
    return true;
}

int SetScrollInfo(HWND Wnd, int Bar, const SCROLLINFO* Info, BOOL)
{
    QScrollBar* sb = ScrollBarOf(WindowFromHandle(Wnd), Bar, true);
    if (!sb || !Info)
        return 0;
    const QSignalBlocker block(sb);
    // The page is applied before the range, so the range uses the new page. Qt's maximum is the
    // last top position, so nMax is stored less page - 1: e.g. range 0..99 with page 10 gives a Qt
    // range of 0..90. Signals are blocked, so no scroll message is sent; the position after the
    // change is returned.
    if (Info->fMask & SIF_PAGE)
        sb->setPageStep(int(Info->nPage));
    if (Info->fMask & SIF_RANGE)
        sb->setRange(Info->nMin, std::max(Info->nMin, Info->nMax - std::max(int(sb->pageStep()) - 1, 0)));
    if (Info->fMask & SIF_POS)
        sb->setValue(Info->nPos);
    return sb->value();
}

// Fails when the window has no bar yet, and does not make one. The page is added back: 90 + 9 = 99
// in the example above.
BOOL GetScrollInfo(HWND Wnd, int Bar, SCROLLINFO* Info)
{
    QScrollBar* sb = ScrollBarOf(WindowFromHandle(Wnd), Bar, false);
    if (!sb || !Info)
        return false;
    Info->nMin = sb->minimum();
    Info->nPage = UINT(sb->pageStep());
    Info->nMax = sb->maximum() + std::max(sb->pageStep() - 1, 0);
    Info->nPos = sb->value();
    Info->nTrackPos = sb->sliderPosition();
    return true;
}

// Fixed pixel sizes for the frame parts that NonClientFor and LayoutFrame use. The screen size
// comes from the primary screen, or 1024x768 when there is none; unknown indexes give 0.
int GetSystemMetrics(int Index)
{
    switch (Index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return Index == SM_CXSCREEN ? 1024 : 768;
        return Index == SM_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 16;
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CYMENU:
        return 19;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    default:
        return 0;
    }
}
