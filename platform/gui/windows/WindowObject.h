#pragma once
// The window behind a window handle: its class name, whether it is a Unicode
// or an ANSI window, its UTF-16 text, the chain of window procedures that
// messages run through, and the Qt widget that shows it. The Win32 calls on
// windows (CreateWindowEx, SendMessageA/W, SetWindowText, ...) are here too.
//
// Text crosses between ANSI and Unicode the way Windows does it: a message
// sent with the A call to a Unicode window (or with the W call to an ANSI
// window) is converted on the way, through the ANSI code page; what the code
// page cannot hold becomes "?". An ANSI window therefore never holds a
// character outside the code page, and a Unicode window keeps UTF-16 as given.
#include "platform/gui/graphics/Geometry.h"
#include "platform/gui/windows/Messages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Types.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TWindowObject;
class QScrollBar;

using LONG_PTR = intptr_t;

// A window procedure. It gets the messages in the window's own character
// set: text as const char* / char* for an ANSI window, as const WideChar* /
// WideChar* for a Unicode one.
using WNDPROC = std::function<LRESULT(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)>;

// Makes the Qt widget that shows a window of a class, as a child of
// ParentWidget (nullptr for a top-level window). It may set the window's
// Client, ReadText and ShowText.
using TWidgetFactory = std::function<QWidget*(TWindowObject* Window, QWidget* ParentWidget)>;

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc;
    AnsiString lpszClassName;
    // Colour index + 1 of the background (COLOR_BTNFACE + 1), 0 for none.
    int hbrBackground = 0;
    // The widget of the class's windows; without one the window is a plain
    // surface that its window procedure paints (WM_PAINT).
    TWidgetFactory CreateWidget;
};

// Registration: false when a class of that name exists already (or the name
// is empty). Class names are compared without case.
BOOL RegisterClassA(const WNDCLASS& WndClass);
BOOL RegisterClassW(const WNDCLASS& WndClass);
// A class of both character sets, as the system's own: its windows are ANSI
// or Unicode by the CreateWindowEx call that makes them.
BOOL RegisterSystemClass(const WNDCLASS& WndClass);
BOOL UnregisterClass(const AnsiString& ClassName);
BOOL GetClassInfo(const AnsiString& ClassName, WNDCLASS* WndClass);
// True when the class was registered with RegisterClassW.
bool IsClassUnicode(const AnsiString& ClassName);

// The window of a handle; nullptr for a destroyed window or a message window.
TWindowObject* WindowFromHandle(HWND Wnd);
// The window a widget belongs to (the widget itself or one of its parents).
TWindowObject* WindowFromWidget(const QWidget* Widget);

class TWindowObject : public MessageWindow {
    Q_OBJECT
public:
    TWindowObject(const AnsiString& ClassName, bool Unicode);
    ~TWindowObject() override;

    // Runs a message through the chain, first procedure first.
    void WndProc(TMessage& Message) override;
    // Height of a menu bar between caption and client area (top-level windows).
    int MenuHeight = 0;

    AnsiString ClassName;
    bool Unicode = false;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    LONG_PTR Id = 0;
    HWND ParentWnd = nullptr;
    std::vector<HWND> Children;
    // The first procedure of the chain (the class's, until someone
    // sub-classes the window).
    WNDPROC Proc;
    // The text DefWindowProc keeps (always UTF-16 inside, as on Windows).
    WideString Text;
    // Named values of SetProp/GetProp.
    std::map<AnsiString, LPARAM> Props;
    // The first bytes of a character of several bytes (a double-byte page's
    // lead byte, the start of a UTF-8 sequence) that came as character
    // messages of their own, kept until the character is whole.
    std::string PendingBytes;

    // The widget that is the whole window, and the one that is its client
    // area (where child windows go and painting lands). Often the same.
    QPointer<QWidget> Widget;
    QPointer<QWidget> Client;
    // Where the widget keeps text of its own (an edit line), DefWindowProc
    // reads and writes it through these.
    std::function<WideString()> ReadText;
    std::function<void(const WideString& Text)> ShowText;

    // The window's rectangle: in its parent's client coordinates for a child
    // window, in screen coordinates for a top-level one. Includes the
    // non-client frame (caption and borders).
    TRect WindowRect;
    // Frame widths (caption and borders) between window and client area.
    TRect NonClient() const;
    static TRect NonClientFor(DWORD Style, DWORD ExStyle, bool Painted);
    bool IsChild() const { return (Style & WS_CHILD) != 0; }

    // Painted surfaces keep what was drawn on them in this image (the client
    // area's size); Invalid is the part that must be painted again.
    QImage Backing;
    QRegion Invalid;
    // Counts reallocations of Backing, so that views into it can tell they
    // are stale.
    unsigned BackingGeneration = 0;
    bool Painted = false;
    // Runs before Backing is replaced, so that painters on it can end.
    std::function<void()> BeforeBackingChange;
    // Resizes Backing to the client area; true when it was reallocated (and
    // so wholly invalid).
    bool EnsureBacking();

    // The scroll bars of WS_HSCROLL and WS_VSCROLL (made when first shown).
    QPointer<QScrollBar> ScrollBars[2];
    // The part of the frame inside the widget (a child's border and edge);
    // a top-level window's caption and border are the window manager's.
    TRect InnerFrame() const;
    // Places menu bar, client and scroll bars inside a framed widget.
    void LayoutFrame(QWidget* Frame);
    // Lays the frame out again after a change of style (set by framed widgets).
    // The client size the window was last told of in a WM_SIZE, so that a
    // client laid out anew with the same size tells it nothing again.
    QSize ReportedClientSize;
    std::function<void()> Relayout;

    // Puts the widget where WindowRect says.
    void PlaceWidget();
    // Takes a new size or place from the widget (user resizing or moving a
    // window) and tells the window procedure.
    void WidgetGeometryChanged();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // Posted messages pass the application's message hook first.
    void PostedMessage(TMessage& Message) override;

private:
    bool Placing = false;
};

// Creation. Without a class of that name the call fails (nullptr, last error
// ERROR_CANNOT_FIND_WND_CLASS). The window is Unicode when its class was
// registered with RegisterClassW. WS_EX_MDICHILD makes it a sub-window of the
// MDI client window given as parent.
HWND CreateWindowExA(DWORD ExStyle, const AnsiString& ClassName, const char* WindowName, DWORD Style, int X,
                     int Y, int Width, int Height, HWND Parent, LONG_PTR Id = 0, void* Param = nullptr);
HWND CreateWindowExW(DWORD ExStyle, const AnsiString& ClassName, const WideChar* WindowName, DWORD Style,
                     int X, int Y, int Width, int Height, HWND Parent, LONG_PTR Id = 0,
                     void* Param = nullptr);
// Sends WM_DESTROY to the window and then to its children, and frees them.
BOOL DestroyWindow(HWND Wnd);

BOOL IsWindowUnicode(HWND Wnd);
// The character a WM_CHAR-like wParam carries, as UTF-16, for the window's
// character set (an ANSI window's byte through the code page).
QChar CharOfMessage(HWND Wnd, WPARAM wParam);
// The text a typed WM_CHAR brings, as UTF-16. An ANSI window gets a character
// of several bytes in its code page (a double-byte page's lead and trail
// byte, UTF-8's two to four) as one message a byte, as on Windows: the bytes
// before the last are kept and give nothing yet (empty), the last gives the
// character whole (two units for one beyond U+FFFF).
QString TypedTextOfMessage(HWND Wnd, WPARAM wParam);
int GetClassName(HWND Wnd, char* Buffer, int MaxCount);
AnsiString GetWindowClassName(HWND Wnd);

// Messages with the caller's character set: converted when it is not the
// window's. SendMessage (without suffix) and PostMessage deliver as they are.
LRESULT SendMessageA(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Calls one procedure of a window's chain; the A and W forms convert from the
// caller's character set to the window's.
LRESULT CallWindowProc(const WNDPROC& Proc, HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(const WNDPROC& Proc, HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(const WNDPROC& Proc, HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The default procedure: keeps the window text (WM_SETTEXT, WM_GETTEXT,
// WM_GETTEXTLENGTH), turns WM_CLOSE into DestroyWindow, clears WM_PAINT.
// Both forms read the message in the window's own character set.
LRESULT DefWindowProcA(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// The first procedure of the chain; SetWindowProc puts a new one in front
// and returns the one it replaces (which the new one calls on with
// CallWindowProc).
WNDPROC GetWindowProc(HWND Wnd);
WNDPROC SetWindowProc(HWND Wnd, WNDPROC Proc);

BOOL SetWindowTextA(HWND Wnd, const char* Text);
BOOL SetWindowTextW(HWND Wnd, const WideChar* Text);
int GetWindowTextA(HWND Wnd, char* Buffer, int MaxCount);
int GetWindowTextW(HWND Wnd, WideChar* Buffer, int MaxCount);
int GetWindowTextLengthA(HWND Wnd);
int GetWindowTextLengthW(HWND Wnd);
// Conveniences over the two calls above.
AnsiString GetWindowTextAnsi(HWND Wnd);
WideString GetWindowTextWide(HWND Wnd);

BOOL SetProp(HWND Wnd, const AnsiString& Name, LPARAM Data);
LPARAM GetProp(HWND Wnd, const AnsiString& Name);
LPARAM RemoveProp(HWND Wnd, const AnsiString& Name);

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_ID = -12;
LONG_PTR GetWindowLongPtr(HWND Wnd, int Index);
LONG_PTR SetWindowLongPtr(HWND Wnd, int Index, LONG_PTR Value);

HWND GetParent(HWND Wnd);
HWND SetParent(HWND Wnd, HWND NewParent);
BOOL IsChild(HWND Parent, HWND Wnd);

BOOL ShowWindow(HWND Wnd, int CmdShow);
BOOL IsWindowVisible(HWND Wnd);
BOOL EnableWindow(HWND Wnd, BOOL Enable);
BOOL IsWindowEnabled(HWND Wnd);
BOOL IsIconic(HWND Wnd);
BOOL IsZoomed(HWND Wnd);

const HWND HWND_TOP = nullptr;
const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
BOOL SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int Width, int Height, UINT Flags);
BOOL MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, BOOL Repaint);
// Window rectangle in screen coordinates; client rectangle from (0, 0).
BOOL GetWindowRect(HWND Wnd, TRect* Rect);
BOOL GetClientRect(HWND Wnd, TRect* Rect);
BOOL ClientToScreen(HWND Wnd, TPoint* Point);
BOOL ScreenToClient(HWND Wnd, TPoint* Point);

HWND SetFocus(HWND Wnd);
HWND GetFocus();
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND Wnd);

// Scroll bars of a window (SB_HORZ, SB_VERT). Moving one sends WM_HSCROLL or
// WM_VSCROLL with SB_THUMBTRACK / SB_THUMBPOSITION and the position.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_BOTH = 3;
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_ENDSCROLL = 8;
constexpr UINT SIF_RANGE = 0x1;
constexpr UINT SIF_PAGE = 0x2;
constexpr UINT SIF_POS = 0x4;
constexpr UINT SIF_DISABLENOSCROLL = 0x8;
constexpr UINT SIF_TRACKPOS = 0x10;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
BOOL ShowScrollBar(HWND Wnd, int Bar, BOOL Show);
int SetScrollInfo(HWND Wnd, int Bar, const SCROLLINFO* Info, BOOL Redraw);
BOOL GetScrollInfo(HWND Wnd, int Bar, SCROLLINFO* Info);

// Marks (part of) the client area for painting; nullptr is all of it.
BOOL InvalidateRect(HWND Wnd, const TRect* Rect, BOOL Erase);
BOOL ValidateRect(HWND Wnd, const TRect* Rect);
// Paints what is invalid now instead of at the next turn of the event loop.
BOOL UpdateWindow(HWND Wnd);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
// The classic Windows metrics the class library's layouts were made with.
int GetSystemMetrics(int Index);

// Text helpers for window procedures: the text a WM_SETTEXT-like message
// carries, and copying a text into a WM_GETTEXT buffer (returns the count
// copied), each in the window's character set.
WideString MessageTextOf(HWND Wnd, LPARAM Text);
LRESULT CopyTextToBuffer(HWND Wnd, const WideString& Text, WPARAM BufferSize, LPARAM Buffer);
// The length WM_GETTEXTLENGTH reports for Text in the window's character set.
LRESULT TextLengthFor(HWND Wnd, const WideString& Text);
// What an ANSI window makes of a text: every character the code page cannot
// hold becomes "?".
WideString ThroughCodePage(const WideString& Text);

// Text carried by messages of other window classes (list and combo
// windows), so that SendMessageA/W and CallWindowProcA/W convert it between
// the caller's and the window's character set: a message whose lParam is a
// text, and a pair that reads an item's text (wParam the item, lParam a
// buffer large enough, the result its length) and the length of that text.
void RegisterTextInMessage(UINT Msg);
void RegisterItemTextMessages(UINT GetText, UINT GetTextLength);

// Where posted window messages go before their window procedure (the
// application's message loop: OnMessage); true when it took the message.
extern std::function<bool(HWND Wnd, TMessage& Message)> PostedMessageHook;

// Brings a widget to the top of its siblings (or of the screen); a platform
// without stacking of windows (offscreen) is left alone.
void RaiseWidget(QWidget* Widget);

// The Qt widget of a handle (nullptr when none).
QWidget* WidgetOf(HWND Wnd);
QWidget* ClientWidgetOf(HWND Wnd);
