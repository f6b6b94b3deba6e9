/*
 * Implements the windowed control: a control that owns a native window handle and keeps its
 * children in two lists, graphic ones in ControlsList and windowed ones in WinControlsList, with
 * TabList giving tab order. The window is made on demand through HandleNeeded, CreateHandle and
 * CreateWnd. CreateWnd registers each class with InitWndProc, which binds the new handle to the
 * control in CreationControl and then installs a procedure feeding MainWndProc. Messages then go
 * through WindowProc or WndProc to Dispatch and its WM, CM and CN handlers, and whatever is left
 * goes to DefaultHandler and the class's own procedure. Layout runs through AlignControl under a
 * DisableAlign/EnableAlign counter and waits (csAlignmentNeeded) until a window exists. Key and
 * focus handling ask the parent form first, for previews, short-cuts and dialog keys.
 */
#include "platform/gui/controls/WinControl.h"

#include "platform/gui/controls/ControlCanvas.h"
#include "platform/gui/controls/FormBase.h"
#include "platform/gui/windows/CommonControlMessages.h"
#include "platform/rtl/Exceptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>
#include <map>
#include <set>

// The control whose window is being created. It must be set right before the window is created,
// because InitWndProc takes it on the new window's first message and clears it.
TWinControl* CreationControl = nullptr;

namespace {

// Maps each live window handle to its control. InitWndProc fills it; the destructor,
// DestroyWindowHandle and WMNCDestroy empty it. It is a function-local static, so it exists on
// first use whatever the order of static initialisation.
std::map<HWND, TWinControl*>& ControlsByHandle()
{
    static std::map<HWND, TWinControl*> map;
    return map;
}

// Window classes registered for controls (their first procedure is InitWndProc).
std::set<AnsiString>& ControlClasses()
{
    // Names are never removed, so CreateWnd registers each class name at most once per run.
    static std::set<AnsiString> classes;
    return classes;
}

// The control that gets the mouse wherever the pointer is. IsControlMouseMsg routes mouse messages
// to it when it is a child, and RemoveControl clears it when that control leaves.
TControl* Capture = nullptr;

// The anchors implied by each TAlign value, indexed by the align. AlignControls runs its anchor
// pass only for a control whose anchors differ from its align's entry, or that has alNone.
constexpr TAnchors AnchorAlign[] = {
    TAnchors(akLeft) | akTop,                      // alNone
    TAnchors(akLeft) | akTop | akRight,            // alTop
    TAnchors(akLeft) | akRight | akBottom,         // alBottom
    TAnchors(akLeft) | akTop | akBottom,           // alLeft
    TAnchors(akRight) | akTop | akBottom,          // alRight
    TAnchors(akLeft) | akTop | akRight | akBottom, // alClient
    TAnchors(akLeft) | akTop,                      // alCustom
};

// Says whether c1 is placed before c2 among children of the same align. Top and left go by the
// smaller position; bottom and right go by the larger far edge, so the child lying farthest down
// or right takes the edge first. For example, with alBottom bottoms of 300 and 250, the 300 one
// comes first. Other aligns keep the order the children were met in.
bool InsertBefore(TControl* c1, TControl* c2, TAlign align)
{
    switch (align) {
    case alTop:
        return c1->GetTop() < c2->GetTop();
    case alBottom:
        return c1->GetTop() + c1->GetHeight() >= c2->GetTop() + c2->GetHeight();
    case alLeft:
        return c1->GetLeft() < c2->GetLeft();
    case alRight:
        return c1->GetLeft() + c1->GetWidth() >= c2->GetLeft() + c2->GetWidth();
    default:
        return false;
    }
}

} // namespace

TControl* GetCaptureControl()
{
    return Capture;
}

void SetCaptureControl(TControl* Control)
{
    Capture = Control;
}

// Focuses FocusControl only when the accelerator matches, it is shown and enabled, and the control
// can take focus. Returns whether focus was moved.
bool FocusControlByAccel(TWinControl* FocusControl, bool Enabled, bool ShowAccelChar, bool Matches)
{
    if (!FocusControl || !Enabled || !ShowAccelChar || !Matches || !FocusControl->CanFocus())
        return false;
    FocusControl->SetFocus();
    return true;
}

TWinControl* FindControl(HWND Handle)
{
    // Handles not created for a control, or already destroyed, give nullptr.
    auto it = ControlsByHandle().find(Handle);
    return it == ControlsByHandle().end() ? nullptr : it->second;
}

TWinControl* FindControlOfWidget(const QWidget* Widget)
{
    // Goes from the Qt widget to its window object, then by handle to the control. A widget with
    // no window object gives nullptr.
    TWindowObject* w = WindowFromWidget(Widget);
    return w ? FindControl(w->Handle()) : nullptr;
}

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled)
{
    // Pos is in screen coordinates. The widget found there leads to a control, and the control's
    // child at that point wins over the control itself.
    QWidget* widget = QApplication::widgetAt(Pos.X, Pos.Y);
    TWinControl* control = FindControlOfWidget(widget);
    if (!control)
        return nullptr;
    const TPoint local = control->ScreenToClient(Pos);
    if (TControl* child = control->ControlAtPos(local, AllowDisabled))
        return child;
    return control;
}

// First procedure of every registered control class. The first message a new window receives, sent
// before CreateWindowExA returns, binds the handle to CreationControl and records it in the map.
// It then installs a procedure that wraps each message in a TMessage for MainWndProc, and handles
// this first message with that procedure as well.
LRESULT InitWndProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    TWinControl* control = CreationControl;
    // Cleared at once, so a window created while this one's first message is being handled is not
    // bound to the same control.
    CreationControl = nullptr;
    // A window of a control class created with no control pending just gets default handling.
    if (!control)
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    control->FHandle = Wnd;
    ControlsByHandle()[Wnd] = control;
    // The lambda holds the control pointer, which is why the destructor puts the default procedure
    // back before destroying the window.
    WNDPROC main = [control](HWND, UINT m, WPARAM w, LPARAM l) {
        TMessage message{m, w, l, 0};
        control->MainWndProc(message);
        return message.Result;
    };
    SetWindowProc(Wnd, main);
    return main(Wnd, Msg, wParam, lParam);
}

// ---------------------------------------------------------- construction

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
    // Until a window is made, default handling uses the plain default procedure; CreateWnd
    // replaces it with the window class's own procedure.
    DefWndProc = DefWindowProcA;
}

TWinControl::~TWinControl()
{
    Destroying();
    // Controls docked here stay docked nowhere.
    for (TControl* client : DockClientList)
        client->FHostDockSite = nullptr;
    // Docked clients keep no pointer back to this site.
    DockClientList.clear();
    // Leave the parent while this is still a windowed control.
    if (Parent)
        Parent->RemoveControl(this);
    if (FHandle) {
        // The window goes without telling this half-destroyed control.
        SetWindowProc(FHandle, DefWndProc);
        // Dropped from the map, so FindControl no longer returns this control for the handle while
        // the window is torn down.
        ControlsByHandle().erase(FHandle);
        const HWND h = FHandle;
        FHandle = nullptr;
        DestroyWindow(h);
    }
    // Children are deleted from the back, windowed ones first. RemoveControl takes each out of its
    // list and clears its Parent before delete, so the loop ends once both lists are empty.
    while (!ControlsList.empty() || !WinControlsList.empty()) {
        TControl* child =
            !WinControlsList.empty() ? static_cast<TControl*>(WinControlsList.back()) : ControlsList.back();
        RemoveControl(child);
        delete child;
    }
    delete Canvas;
    Canvas = nullptr;
}

// ------------------------------------------------------------------ window

HWND TWinControl::Handle()
{
    // Reading the handle can create this control's window and, through HandleNeeded, its parents'
    // windows.
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded()
{
    if (FHandle)
        return;
    // The parent's window must exist first, because CreateParams uses it as the window's parent.
    if (Parent)
        Parent->HandleNeeded();
    CreateHandle();
}

// Builds the window description from Text, the enabled state, TabStop and the bounds. Subclasses
// extend it. The class procedure defaults to DefWindowProcA, which CreateWnd then keeps as
// DefWndProc.
void TWinControl::CreateParams(TCreateParams& Params)
{
    Params = TCreateParams();
    Params.Caption = Text;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (ControlStyle & csAcceptsControls)
        Params.Style |= WS_CLIPCHILDREN;
    if (!Enabled)
        Params.Style |= WS_DISABLED;
    if (TabStop)
        Params.Style |= WS_TABSTOP;
    Params.X = Left;
    Params.Y = Top;
    Params.Width = Width;
    Params.Height = Height;
    // With no parent control, ParentWindow is used. It may be null, and CreateWnd checks for that.
    if (Parent)
        Params.WndParent = Parent->WindowHandle();
    else
        Params.WndParent = ParentWindow;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Params.WindowClass.lpfnWndProc = DefWindowProcA;
    Params.WinClassName = ClassName();
}

// Copies a registered system class, such as a common control, into Params while keeping the
// class-name field Params already had. The window then behaves as that class, and its procedure
// becomes DefWndProc. Throws if no class has that name.
void TWinControl::CreateSubClass(TCreateParams& Params, const AnsiString& ClassName)
{
    WNDCLASS system;
    if (!GetClassInfo(ClassName, &system))
        throw EOSError("Cannot find window class " + ClassName, 1407);
    const AnsiString own = Params.WindowClass.lpszClassName;
    Params.WindowClass = system;
    Params.WindowClass.lpszClassName = own;
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    // A child window needs a parent. While the owning control is being read from a layout, its
    // window stands in; otherwise this is an error.
    if (!params.WndParent && (params.Style & WS_CHILD)) {
        auto* owner = qobject_cast<TWinControl*>(Owner);
        if (owner && (Owner->ComponentState & csReading))
            params.WndParent = owner->Handle();
        else
            throw EInvalidOperation("Control '" + Name + "' has no parent window");
    }
    // DefaultHandler sends unhandled messages to this procedure, which falls back to
    // DefWindowProcA when the class gives none.
    DefWndProc = params.WindowClass.lpfnWndProc ? params.WindowClass.lpfnWndProc : WNDPROC(DefWindowProcA);
    // A class name is registered only once, with InitWndProc as its procedure so that every new
    // window finds its control. Any earlier registration under the same name is removed first.
    if (!ControlClasses().count(params.WinClassName)) {
        UnregisterClass(params.WinClassName);
        WNDCLASS wc = params.WindowClass;
        wc.lpfnWndProc = InitWndProc;
        wc.lpszClassName = params.WinClassName;
        if (!RegisterClassA(wc))
            throw EOSError("Cannot register window class " + params.WinClassName, 1410);
        ControlClasses().insert(params.WinClassName);
    }
    // Cleared on every path, including a throw, so a leftover value cannot bind a later, unrelated
    // window.
    CreationControl = this;
    try {
        CreateWindowHandle(params);
    } catch (...) {
        CreationControl = nullptr;
        throw;
    }
    CreationControl = nullptr;
    // Null here means neither InitWndProc nor CreateWindowHandle produced a handle.
    if (!FHandle)
        throw EOSError("Cannot create window for " + Name, 1400);
    // The caption now lives in the window; DestroyWnd copies it back into Text when the window
    // goes.
    Text.clear();
    // Left, Top, Width and Height are taken from the window as it was made.
    UpdateBounds();
    const QFont font = Font->ToQFont();
    // The pointer refers to a local QFont, alive only until CreateWnd returns.
    Perform(WM_SETFONT, WPARAM(&font), 1);
    // Before the window's backing store changes, the canvases of this control and of its graphic
    // children are detached.
    if (TWindowObject* w = WindowFromHandle(FHandle))
        w->BeforeBackingChange = [this] {
            if (Canvas)
                Canvas->Detach();
            for (TControl* c : ControlsList)
                if (auto* canvas = c->findChild<TControlCanvas*>(QString(), Qt::FindDirectChildrenOnly))
                    canvas->Detach();
        };
    UpdateWidgetColors();
    // With AutoSize, the control fits itself to its children once the window exists.
    if (AutoSize)
        AdjustSize();
}

void TWinControl::UpdateWidgetColors()
{
    TWindowObject* w = WindowFromHandle(FHandle);
    // Windows the control paints itself (Painted), and windows with no widget, keep their palette
    // untouched.
    if (!w || w->Painted || !w->Widget)
        return;
    QWidget* widget = w->Widget;
    QPalette palette = widget->palette();
    const QColor text = ToQColor(Font->GetColor());
    // The font's colour is the text of an enabled control: a disabled one
    // keeps the system's greyed text, so that it shows it takes no input.
    auto setText = [&palette, &text](QPalette::ColorRole role) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
    };
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)) {
        // Edits take Color as their background and the font colour as their text.
        palette.setColor(QPalette::Base, ToQColor(Color));
        setText(QPalette::Text);
    } else if (qobject_cast<QAbstractButton*>(widget)) {
        // Buttons keep the look of the system's; only their text takes the colour.
        setText(QPalette::ButtonText);
        setText(QPalette::WindowText);
    } else {
        // Other widget kinds are left with their palette unchanged.
        return;
    }
    widget->setPalette(palette);
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params)
{
    // The handle returned (null on failure) becomes FHandle, and CreateWnd throws on null.
    // Subclasses can override this to create the window in another way.
    FHandle = CreateWindowExA(Params.ExStyle, Params.WinClassName, Params.Caption.c_str(), Params.Style,
                              Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent);
}

void TWinControl::CreateHandle()
{
    if (FHandle)
        return;
    CreateWnd();
    // Stacking follows the order of the parent's list of windowed controls.
    if (Parent) {
        auto& list = Parent->WinControlsList;
        auto it = std::find(list.begin(), list.end(), this);
        // Later entries are higher, as SetZOrder pushes a topmost control to the back. The new
        // window therefore goes just below the next windowed sibling that already has a window.
        if (it != list.end() && it + 1 != list.end() && (*(it + 1))->HandleAllocated())
            SetWindowPos(FHandle, (*(it + 1))->FHandle, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Anchor rules are recomputed against the window that now exists.
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->UpdateAnchorRules();
    // A new window is told its size at once, and that aligns its controls.
    Realign();
}

void TWinControl::DestroyHandle()
{
    if (!FHandle)
        return;
    // A copy of the list is walked, so changes to the list during destruction do not break the
    // loop.
    for (TWinControl* c : std::vector<TWinControl*>(WinControlsList))
        c->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd()
{
    // The text lives on in the control until a window is made again.
    AnsiString saved = GetText();
    // Canvases let go of the window before it is destroyed.
    if (Canvas)
        Canvas->Detach();
    for (TControl* c : ControlsList)
        if (auto* canvas = c->findChild<TControlCanvas*>(QString(), Qt::FindDirectChildrenOnly))
            canvas->Detach();
    DestroyWindowHandle();
    Text = saved;
}

void TWinControl::DestroyWindowHandle()
{
    // csDestroyingHandle is set only while DestroyWindow runs, so handlers of the messages it
    // sends can tell that the window is going.
    ControlState |= csDestroyingHandle;
    // The handle is kept locally because WMNCDestroy, reached during DestroyWindow, sets FHandle
    // to null.
    const HWND h = FHandle;
    DestroyWindow(h);
    ControlState &= ~unsigned(csDestroyingHandle);
    ControlsByHandle().erase(h);
    FHandle = nullptr;
    FShowing = false;
}

void TWinControl::RecreateWnd()
{
    // Does nothing without a window. Otherwise CMRecreateWnd drops the window, and
    // UpdateControlState makes it again if the control is to show.
    if (FHandle)
        Perform(CM_RECREATEWND, 0, 0);
}

void TWinControl::CMRecreateWnd(TMessage&)
{
    const bool wasFocused = Focused();
    DestroyHandle();
    UpdateControlState();
    // Focus comes back only if a new window was actually made.
    if (wasFocused && FHandle)
        ::SetFocus(FHandle);
}

void TWinControl::MainWndProc(TMessage& Message)
{
    // WindowMessage points at the message from the window currently being handled. The outer value
    // is restored afterwards, so nested messages do not lose it; DefaultHandler and
    // TextMessageIsWide compare against it. Exceptions are reported through the application and
    // not passed back into the window system.
    const TMessage* outer = WindowMessage;
    WindowMessage = &Message;
    try {
        if (WindowProc)
            WindowProc(Message);
        else
            WndProc(Message);
    } catch (...) {
        WindowMessage = outer;
        ApplicationHandleException(this);
        return;
    }
    WindowMessage = outer;
}

void TWinControl::UpdateShowing()
{
    // A control shows only if it is Visible and not being read. Showing creates its window, then
    // lets each windowed child update, walking a copy of the list.
    const bool show = Visible && !(ControlState & csReadingState);
    if (show) {
        if (!FHandle)
            CreateHandle();
        for (TWinControl* c : std::vector<TWinControl*>(WinControlsList))
            c->UpdateShowing();
    }
    // FShowing changes before CM_SHOWINGCHANGED shows or hides the window, and is set back if that
    // throws.
    if (FHandle && FShowing != show) {
        FShowing = show;
        try {
            Perform(CM_SHOWINGCHANGED, 0, 0);
        } catch (...) {
            FShowing = !show;
            throw;
        }
    }
}

void TWinControl::UpdateControlState()
{
    TWinControl* control = this;
    // Stops as soon as any ancestor is not showing; the top control must be a form or have a
    // ParentWindow for anything to show.
    while (control->Parent) {
        control = control->Parent;
        if (!control->GetShowing())
            return;
    }
    if (qobject_cast<TFormBase*>(control) || control->ParentWindow)
        UpdateShowing();
}

void TWinControl::ShowControl(TControl*)
{
    // The child argument is not used: this control asks its own parent in turn, up to the top.
    if (Parent)
        Parent->ShowControl(this);
}

void TWinControl::CMShowingChanged(TMessage&)
{
    if (FHandle)
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                         (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage&)
{
    // A hidden control gives up focus before its window is hidden.
    if (!Visible && Parent)
        RemoveFocus(false);
    UpdateControlState();
}

void TWinControl::SetParent(TWinControl* AParent)
{
    // A control that leaves its parent and has no ParentWindow loses its window, because CreateWnd
    // will not make a child window without a parent.
    if (Parent != AParent && !AParent && FHandle && !ParentWindow)
        DestroyHandle();
    TControl::SetParent(AParent);
}

// ---------------------------------------------------------------- children

TControl* TWinControl::Controls(int Index) const
{
    // Indexes graphic children first, then windowed ones. With 2 graphic and 3 windowed children,
    // index 3 is WinControlsList[1]; an index outside 0..4 throws.
    const int graphic = int(ControlsList.size());
    if (Index < 0 || Index >= ControlCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return Index < graphic ? ControlsList[size_t(Index)] : WinControlsList[size_t(Index - graphic)];
}

void TWinControl::InsertControl(TControl* AControl)
{
    // Listeners hear of the change before the lists are touched; LParam 1 means insert and 0 means
    // remove.
    Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), 1);
    // Windowed controls are TWinControls (and they are for good): no need to
    // walk the class tree for each control a layout puts here.
    auto* win = AControl->IsWindowed() ? static_cast<TWinControl*>(AControl) : nullptr;
    if (win) {
        WinControlsList.push_back(win);
        // A new windowed child goes last in both stacking order and tab order.
        TabList.push_back(win);
    } else {
        ControlsList.push_back(AControl);
    }
    AControl->Parent = this;
    // For a control being read from a layout, the parent-change notices and alignment are skipped;
    // Loaded realigns later.
    if (!(AControl->ComponentState & csReading)) {
        AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        if (win) {
            win->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
            win->UpdateControlState();
        } else if (FHandle) {
            AControl->Invalidate();
        }
        AlignControl(AControl);
    }
}

void TWinControl::RemoveControl(TControl* AControl)
{
    Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), 0);
    // Membership is found by search. A control in neither list only causes the notice, has its
    // Parent cleared, and triggers a realign.
    const bool windowed =
        std::find(WinControlsList.begin(), WinControlsList.end(), AControl) != WinControlsList.end();
    if (windowed) {
        auto* win = static_cast<TWinControl*>(AControl);
        // Focus leaves the child and its window goes before it leaves the lists.
        win->RemoveFocus(true);
        win->DestroyHandle();
        std::erase(WinControlsList, win);
        std::erase(TabList, win);
    } else if (std::find(ControlsList.begin(), ControlsList.end(), AControl) != ControlsList.end()) {
        // The area the graphic child covered is repainted, and its canvas is detached.
        if (FHandle)
            AControl->InvalidateControl(AControl->Visible, false);
        if (auto* canvas = AControl->findChild<TControlCanvas*>(QString(), Qt::FindDirectChildrenOnly))
            canvas->Detach();
        std::erase(ControlsList, AControl);
    }
    if (GetCaptureControl() == AControl)
        SetCaptureControl(nullptr);
    AControl->Parent = nullptr;
    // Every removal realigns the remaining children.
    Realign();
}

bool TWinControl::ContainsControl(TControl* Control) const
{
    // True for the control itself and for any descendant, found by walking up Parent links.
    while (Control && Control != this)
        Control = Control->Parent;
    return Control == this;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls)
{
    // Pos is in this control's client coordinates. Children are tried from the back of each list,
    // so topmost first, and windowed children before graphic ones. A child counts if the point is
    // in its client rectangle, it is visible, it is enabled (unless AllowDisabled) and CM_HITTEST
    // answers non-zero.
    auto hit = [&](TControl* c) {
        // Converts the point to the child's own coordinates: Pos (50,30) with the child at (40,10)
        // gives (10,20).
        const TPoint p(Pos.X - c->Left, Pos.Y - c->Top);
        return PtInRect(c->GetClientRect(), p) && c->Visible && (c->Enabled || AllowDisabled) &&
               c->Perform(CM_HITTEST, 0, MakeLParam(WORD(p.X), WORD(p.Y))) != 0;
    };
    if (AllowWinControls)
        for (auto it = WinControlsList.rbegin(); it != WinControlsList.rend(); ++it)
            if (hit(*it))
                return *it;
    for (auto it = ControlsList.rbegin(); it != ControlsList.rend(); ++it)
        if (hit(*it))
            return *it;
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message)
{
    // Children are visited in Controls order until the first one sets a non-zero Result. Because
    // the message is shared, a Result that is already non-zero stops the loop after the first
    // child.
    for (int i = 0; i < ControlCount(); ++i) {
        Controls(i)->WindowProc(Message);
        if (Message.Result != 0)
            return;
    }
}

void TWinControl::NotifyControls(UINT Msg)
{
    TMessage m{Msg, 0, 0, 0};
    Broadcast(m);
}

TWinControl* TWinControl::FindChildControl(const AnsiString& ControlName)
{
    // Compares names case-insensitively, and only among direct windowed children; graphic children
    // and grandchildren are not searched.
    for (TWinControl* c : WinControlsList)
        if (c->Name.size() == ControlName.size() &&
            std::equal(c->Name.begin(), c->Name.end(), ControlName.begin(), [](char a, char b) {
                return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
            }))
            return c;
    return nullptr;
}

void TWinControl::GetChildren(TGetChildProc Proc, TComponent* Root)
{
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Passes only the children owned by Root, in Controls order.
        if (c->Owner == Root)
            Proc(c);
    }
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // Tab order as the layout gave it.
    std::stable_sort(TabList.begin(), TabList.end(), [](TWinControl* a, TWinControl* b) {
        // A negative value means unset and becomes the largest int, so such children sort after
        // every set one.
        const int x = a->TabOrderPending < 0 ? 0x7FFFFFFF : a->TabOrderPending;
        const int y = b->TabOrderPending < 0 ? 0x7FFFFFFF : b->TabOrderPending;
        return x < y;
    });
    for (TWinControl* c : TabList)
        c->TabOrderPending = -1;
    if (FHandle)
        Realign();
}

// --------------------------------------------------------------- alignment

void TWinControl::DisableAlign()
{
    ++AlignLevel;
}

void TWinControl::EnableAlign()
{
    // Alignment requested while alignment was disabled runs once, when the outermost level is
    // enabled again.
    if (--AlignLevel == 0 && (ControlState & csAlignmentNeeded))
        Realign();
}

void TWinControl::Realign()
{
    AlignControl(nullptr);
}

void TWinControl::AlignControl(TControl* AControl)
{
    if (ComponentState & csDestroying)
        return;
    if (!FHandle) {
        // Done when the window is made.
        ControlState |= csAlignmentNeeded;
        return;
    }
    // While alignment is disabled, a request is only flagged.
    if (AlignLevel != 0) {
        ControlState |= csAlignmentNeeded;
        return;
    }
    // During the pass, any further AlignControl call on this control only sets csAlignmentNeeded.
    // That flag is cleared before EnableAlign, so no second pass follows.
    DisableAlign();
    try {
        TRect r = GetClientRect();
        AlignControls(AControl, r);
    } catch (...) {
        // On a throw, the level is undone directly, without running another realign.
        ControlState &= ~unsigned(csAlignmentNeeded);
        --AlignLevel;
        throw;
    }
    ControlState &= ~unsigned(csAlignmentNeeded);
    EnableAlign();
}

void TWinControl::AdjustClientRect(TRect&) {}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect)
{
    bool work = false;
    // With every child alNone and anchored only left and top, there is nothing to place.
    // ControlsAligned and AdjustSize still run.
    for (int i = ControlCount() - 1; i >= 0 && !work; --i)
        work = Controls(i)->Align != alNone || Controls(i)->Anchors != (TAnchors(akLeft) | akTop);
    if (work) {
        AdjustClientRect(Rect);
        std::vector<TControl*> list;
        // Places one child. An anchored child that is not purely aligned is first moved by its
        // anchor rules, measured against OriginalParentSize. An aligned child then takes its side
        // of Rect and shrinks Rect.
        auto position = [&](TControl* c, TAlign align) {
            if (align == alNone || c->Anchors != AnchorAlign[align]) {
                // Anchor rules apply only once an original parent size has been recorded in both
                // directions.
                if (c->OriginalParentSize.X != 0 && c->OriginalParentSize.Y != 0) {
                    int newLeft = c->Left, newTop = c->Top, newWidth = c->Width, newHeight = c->Height;
                    const TRect client = GetClientRect();
                    const TPoint parentSize(client.Right, client.Bottom);
                    if (c->Anchors & akRight) {
                        if (c->Anchors & akLeft)
                            newWidth = parentSize.X - (c->OriginalParentSize.X - c->AnchorRules.X);
                        else
                            newLeft = parentSize.X - (c->OriginalParentSize.X - c->AnchorRules.X);
                    } else if (!(c->Anchors & akLeft)) {
                        // With neither side anchored, the control is centred on AnchorRules.X
                        // scaled to the new width. For example, 100 of 200 at width 300 gives 150
                        // - Width/2.
                        newLeft =
                            MulDiv(c->AnchorRules.X, parentSize.X, c->OriginalParentSize.X) - newWidth / 2;
                    }
                    if (c->Anchors & akBottom) {
                        if (c->Anchors & akTop)
                            newHeight = parentSize.Y - (c->OriginalParentSize.Y - c->AnchorRules.Y);
                        else
                            newTop = parentSize.Y - (c->OriginalParentSize.Y - c->AnchorRules.Y);
                    } else if (!(c->Anchors & akTop)) {
                        newTop =
                            MulDiv(c->AnchorRules.Y, parentSize.Y, c->OriginalParentSize.Y) - newHeight / 2;
                    }
                    // AnchorMove is true only while SetBounds runs, and is reset on a throw as
                    // well.
                    c->AnchorMove = true;
                    try {
                        c->SetBounds(newLeft, newTop, newWidth, newHeight);
                    } catch (...) {
                        c->AnchorMove = false;
                        throw;
                    }
                    c->AnchorMove = false;
                }
                if (align == alNone)
                    return;
            }
            // The offered size is the rest of Rect. Left and right children keep their own width,
            // top and bottom children their own height, and alCustom children both. A negative
            // remainder also falls back to the child's own size.
            int newWidth = Rect.Right - Rect.Left;
            if (newWidth < 0 || align == alLeft || align == alRight || align == alCustom)
                newWidth = c->Width;
            int newHeight = Rect.Bottom - Rect.Top;
            if (newHeight < 0 || align == alTop || align == alBottom || align == alCustom)
                newHeight = c->Height;
            int newLeft = Rect.Left, newTop = Rect.Top;
            switch (align) {
            case alTop:
                Rect.Top += newHeight;
                break;
            case alBottom:
                // Bottom and right children sit at the edge they take. With Rect bottom 400 and
                // height 50, Top becomes 350 and Rect's bottom becomes 350.
                Rect.Bottom -= newHeight;
                newTop = Rect.Bottom;
                break;
            case alLeft:
                Rect.Left += newWidth;
                break;
            case alRight:
                Rect.Right -= newWidth;
                newLeft = Rect.Right;
                break;
            case alCustom:
                // alCustom children keep their own position and size; Rect is unchanged.
                newLeft = c->Left;
                newTop = c->Top;
                break;
            default:
                break;
            }
            c->AnchorMove = true;
            try {
                c->SetBounds(newLeft, newTop, newWidth, newHeight);
            } catch (...) {
                c->AnchorMove = false;
                throw;
            }
            c->AnchorMove = false;
            // A control that did not take the size offered (constraints,
            // auto size) gives the difference back to the rest.
            if (c->Width != newWidth || c->Height != newHeight) {
                switch (align) {
                case alTop:
                    // For example, an alTop child offered 50 that takes 40 moves Rect.Top back up
                    // by 10.
                    Rect.Top -= newHeight - c->Height;
                    break;
                case alBottom:
                    Rect.Bottom += newHeight - c->Height;
                    break;
                case alLeft:
                    Rect.Left -= newWidth - c->Width;
                    break;
                case alRight:
                    Rect.Right += newWidth - c->Width;
                    break;
                case alClient:
                    Rect.Right += newWidth - c->Width;
                    Rect.Bottom += newHeight - c->Height;
                    break;
                default:
                    break;
                }
            }
        };
        // Gathers the children of one align, then places them from a copy of the list. Hidden
        // children are skipped except for alNone.
        auto doAlign = [&](TAlign align) {
            list.clear();
            // The control that asked for this layout goes first among its align, whatever its
            // position.
            if (AControl && (align == alNone || AControl->Visible) && AControl->Align == align)
                list.push_back(AControl);
            for (int i = 0; i < ControlCount(); ++i) {
                TControl* c = Controls(i);
                if (c->Align != align || c == AControl)
                    continue;
                if (align != alNone && !c->Visible)
                    continue;
                size_t j = 0;
                // Other children are inserted in InsertBefore order, ahead of the first entry they
                // precede.
                while (j < list.size() && !InsertBefore(c, list[j], align))
                    ++j;
                list.insert(list.begin() + std::ptrdiff_t(j), c);
            }
            for (TControl* c : std::vector<TControl*>(list))
                position(c, align);
        };
        // The order matters: top and bottom children span the full width, left and right children
        // take the height that is left, alClient takes what remains, then come custom children and
        // children that are only anchored.
        doAlign(alTop);
        doAlign(alBottom);
        doAlign(alLeft);
        doAlign(alRight);
        doAlign(alClient);
        doAlign(alCustom);
        doAlign(alNone);
    }
    ControlsAligned();
    // Auto size runs only while the control is showing.
    if (FShowing)
        AdjustSize();
}

bool TWinControl::CanAutoSize(int& NewWidth, int& NewHeight)
{
    // Proposes a size that encloses the visible children plus the non-client margins, and always
    // returns true. With no children or none visible, the size is left unchanged.
    if (ControlCount() == 0)
        return true;
    int right = 0, bottom = 0;
    bool sized = false;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible)
            continue;
        sized = true;
        // Top, bottom and client children stretch with the width, so they do not count for it; the
        // same holds for height with left, right and client children.
        if (c->Align != alTop && c->Align != alBottom && c->Align != alClient)
            right = std::max(right, c->Left + c->Width);
        if (c->Align != alLeft && c->Align != alRight && c->Align != alClient)
            bottom = std::max(bottom, c->Top + c->Height);
    }
    if (!sized)
        return true;
    const TRect nc = NonClientMargins();
    // For example, children reaching right 120 and bottom 80 with borders of 2 on each side give
    // 124 by 84. A side no child extends along keeps its value.
    if (right > 0)
        NewWidth = right + nc.Left + nc.Right;
    if (bottom > 0)
        NewHeight = bottom + nc.Top + nc.Bottom;
    return true;
}

// ------------------------------------------------------------------ bounds

TRect TWinControl::NonClientMargins()
{
    // Taken from the live window if there is one; otherwise computed from what CreateParams would
    // produce, so sizes are right before the window exists.
    if (TWindowObject* w = WindowFromHandle(FHandle))
        return w->NonClient();
    TCreateParams params;
    CreateParams(params);
    return TWindowObject::NonClientFor(params.Style, params.ExStyle, !params.WindowClass.CreateWidget);
}

TRect TWinControl::GetClientRect()
{
    TRect r;
    if (FHandle && ::GetClientRect(FHandle, &r))
        return r;
    const TRect nc = NonClientMargins();
    // Without a window, the client area is the size minus the margins, never negative: Width 100
    // with borders of 2 and 2 gives 96.
    return TRect(0, 0, std::max(Width - nc.Left - nc.Right, 0), std::max(Height - nc.Top - nc.Bottom, 0));
}

TPoint TWinControl::ClientOrigin()
{
    TPoint p(0, 0);
    ::ClientToScreen(Handle(), &p);
    return p;
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Size rules (constraints, auto size) apply also when asked for the current size.
    if (!CheckNewSize(AWidth, AHeight) ||
        (ALeft == Left && ATop == Top && AWidth == Width && AHeight == Height))
        return;
    // With a live window that is not minimized, only the window is moved, and the fields follow
    // from it through UpdateBounds. With no window, or a minimized one, the values are stored
    // directly.
    if (FHandle && !IsIconic(FHandle)) {
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        Left = ALeft;
        Top = ATop;
        Width = AWidth;
        Height = AHeight;
    }
    // The new bounds become the reference for anchors, and the parent is asked to realign.
    UpdateAnchorRules();
    RequestAlign();
}

void TWinControl::UpdateBounds()
{
    TWindowObject* w = WindowFromHandle(FHandle);
    // Without a window object, the fields keep their values.
    if (!w)
        return;
    const TRect r = w->WindowRect;
    Left = r.Left;
    Top = r.Top;
    Width = r.Width();
    Height = r.Height();
    UpdateAnchorRules();
}

void TWinControl::WMWindowPosChanged(TMessage& Message)
{
    UpdateBounds();
    // The fields are read from the window before the default procedure runs.
    DefaultHandler(Message);
}

void TWinControl::WMSize(TMessage& Message)
{
    UpdateBounds();
    DefaultHandler(Message);
    // Children are realigned to the new client area; Resize is not reported while loading.
    Realign();
    if (!(ComponentState & csLoading))
        Resize();
}

void TWinControl::ScrollBy(int DeltaX, int DeltaY)
{
    // Alignment is held while every child moves, so the moves cause at most one realign, at
    // EnableAlign.
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->SetBounds(c->Left + DeltaX, c->Top + DeltaY, c->Width, c->Height);
    }
    EnableAlign();
    Invalidate();
}

// ---------------------------------------------------------------- painting

TControlCanvas* TWinControl::ClientCanvas()
{
    // Created on first use; it belongs to this control and the destructor deletes it.
    if (!Canvas)
        Canvas = new TControlCanvas(this);
    return Canvas;
}

void TWinControl::Invalidate()
{
    Perform(CM_INVALIDATE, 0, 0);
}

void TWinControl::CMInvalidate(TMessage& Message)
{
    if (!FHandle)
        return;
    // The parent is told with WParam 1, which only passes on upward; only WParam 0 repaints this
    // window.
    if (Parent)
        Parent->Perform(CM_INVALIDATE, 1, 0);
    if (Message.WParam == 0) {
        // The background is erased unless the control is csOpaque; visible windowed children are
        // invalidated too.
        InvalidateRect(FHandle, nullptr, !(ControlStyle & csOpaque));
        // A painted window shows its graphic children, which then paint again too.
        for (TWinControl* c : WinControlsList)
            if (c->Visible)
                c->Invalidate();
    }
}

void TWinControl::Update()
{
    if (FHandle)
        UpdateWindow(FHandle);
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

void TWinControl::SetZOrder(bool TopMost)
{
    // The back of WinControlsList is the top, matching HWND_TOP.
    if (!Parent)
        return;
    auto& list = Parent->WinControlsList;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    if (TopMost)
        list.push_back(this);
    else
        list.insert(list.begin(), this);
    if (FHandle)
        SetWindowPos(FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::PaintWindow(TCanvas* DC)
{
    // Lets the window's own procedure paint into DC.
    TMessage m{WM_PAINT, WPARAM(DC), 0, 0};
    DefaultHandler(m);
}

void TWinControl::PaintControls(TCanvas* DC, TControl* First)
{
    // Paints graphic children from First onward, or from the first child if First is absent. Each
    // is drawn through its own canvas, clipped to where it meets the update area and in its own
    // coordinates.
    if (ControlsList.empty())
        return;
    TRect update = DC ? DC->GetClipRect() : GetClientRect();
    // The DC's painter is released before the children's canvases paint.
    if (DC)
        DC->ReleasePainter();
    auto start = ControlsList.begin();
    if (First) {
        auto found = std::find(ControlsList.begin(), ControlsList.end(), First);
        if (found != ControlsList.end())
            start = found;
    }
    for (auto it = start; it != ControlsList.end(); ++it) {
        TControl* c = *it;
        if (!c->Visible)
            continue;
        TRect part;
        if (!IntersectRect(part, update, c->BoundsRect()))
            continue;
        auto* canvas = c->findChild<TControlCanvas*>(QString(), Qt::FindDirectChildrenOnly);
        if (!canvas)
            continue;
        // Update (0,0,100,100) meeting a child at (40,10,80,50) gives (40,10,80,50), which becomes
        // (0,0,40,40) after the offset.
        OffsetRect(part, -c->Left, -c->Top);
        canvas->SetClipRect(part);
        canvas->Painting = true;
        try {
            c->Perform(WM_PAINT, WPARAM(static_cast<TCanvas*>(canvas)), 0);
        } catch (...) {
            canvas->Painting = false;
            canvas->RemoveClip();
            canvas->ReleasePainter();
            throw;
        }
        canvas->Painting = false;
        canvas->RemoveClip();
        canvas->ReleasePainter();
    }
}

void TWinControl::PaintLocked(const std::function<void()>& Paint)
{
    // Runs Paint with the client canvas locked, and unlocks on a throw as well.
    TCanvas* canvas = ClientCanvas();
    canvas->Lock();
    try {
        Paint();
    } catch (...) {
        canvas->Unlock();
        throw;
    }
    canvas->Unlock();
}

void TWinControl::PaintHandler(TCanvas* DC)
{
    // The window paints first, then graphic children over it, then PaintOverControls on top.
    PaintWindow(DC);
    PaintControls(DC, nullptr);
    PaintOverControls(DC);
}

void TWinControl::WMPaint(TMessage& Message)
{
    TWindowObject* w = WindowFromHandle(FHandle);
    // Windows the control does not paint itself go to the default procedure.
    if (!w || !w->Painted) {
        DefaultHandler(Message);
        return;
    }
    // A canvas in WParam means painting into that canvas rather than into the window's invalid
    // area.
    if (Message.WParam) {
        PaintHandler(reinterpret_cast<TCanvas*>(Message.WParam));
        return;
    }
    // Our own paint: the invalid part of the window, then it is valid.
    TControlCanvas* canvas = ClientCanvas();
    w->EnsureBacking();
    const QRect bounds = w->Invalid.boundingRect();
    // The invalid area is read, then the whole window is marked valid before any drawing starts.
    ValidateRect(FHandle, nullptr);
    if (bounds.isEmpty())
        return;
    canvas->SetClipRect(TRect::FromQRect(bounds));
    canvas->Painting = true;
    auto finish = [&] {
        canvas->Painting = false;
        canvas->RemoveClip();
        canvas->ReleasePainter();
    };
    try {
        // The background is drawn first, through WM_ERASEBKGND, so a subclass handler can replace
        // it; then the content. The canvas is reset on every path.
        Perform(WM_ERASEBKGND, WPARAM(static_cast<TCanvas*>(canvas)), 0);
        PaintHandler(canvas);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TWinControl::WMEraseBkgnd(TMessage& Message)
{
    // Fills the client area with Color and restores the brush. Result 1 means the background was
    // erased, and 0 is returned when there is no canvas.
    auto* dc = reinterpret_cast<TCanvas*>(Message.WParam);
    if (!dc) {
        Message.Result = 0;
        return;
    }
    const TColor oldColor = dc->Brush->GetColor();
    const TBrushStyle oldStyle = dc->Brush->GetStyle();
    dc->Brush->SetColor(Color);
    dc->Brush->SetStyle(bsSolid);
    dc->FillRect(GetClientRect());
    dc->Brush->SetColor(oldColor);
    dc->Brush->SetStyle(oldStyle);
    Message.Result = 1;
}

// --------------------------------------------------------------- messages

TControl* TWinControl::DockClients(int Index) const
{
    // Indexes outside 0..DockClientCount()-1 throw.
    if (Index < 0 || Index >= DockClientCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return DockClientList[size_t(Index)];
}

void TWinControl::DoAddDockClient(TControl* Client, const TRect& ARect)
{
    // The control becomes a child first, so ARect is taken in this control's client coordinates.
    Client->SetParent(this);
    Client->SetBounds(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
}

bool TWinControl::TextMessageIsWide(const TMessage& Message) const
{
    // Text from a Unicode window is UTF-16; what code sends through Perform is 8-bit.
    return FHandle && &Message == WindowMessage && IsWindowUnicode(FHandle);
}

void TWinControl::Dispatch(TMessage& Message)
{
    // Routes each message to its handler; messages not listed go to TControl::Dispatch.
    switch (Message.Msg) {
    case CM_DOCKCLIENT:
        // A site takes a control offered to it onto itself.
        if (auto* client = reinterpret_cast<TControl*>(Message.WParam)) {
            const auto* rect = reinterpret_cast<const TRect*>(Message.LParam);
            // Without a rectangle, the whole client area is offered.
            client->Dock(this, rect ? *rect : GetClientRect());
        }
        Message.Result = 0;
        return;
    case WM_PAINT:
        WMPaint(Message);
        break;
    case WM_ERASEBKGND:
        WMEraseBkgnd(Message);
        break;
    case WM_SIZE:
        WMSize(Message);
        break;
    case WM_WINDOWPOSCHANGED:
        WMWindowPosChanged(Message);
        break;
    case WM_COMMAND:
        WMCommand(Message);
        break;
    case WM_NOTIFY:
        WMNotify(Message);
        break;
    case WM_KEYDOWN:
        WMKeyDown(Message);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        WMKeyUp(Message);
        break;
    case WM_CHAR:
        WMChar(Message);
        break;
    case WM_SYSKEYDOWN:
        WMSysKeyDown(Message);
        break;
    case WM_SYSCHAR:
        WMSysChar(Message);
        break;
    case WM_NCDESTROY:
        WMNCDestroy(Message);
        break;
    case CN_KEYDOWN:
        CNKeyDown(Message);
        break;
    case CN_CHAR:
        CNChar(Message);
        break;
    case CN_SYSKEYDOWN:
        CNSysKeyDown(Message);
        break;
    case CN_SYSCHAR:
        CNSysChar(Message);
        break;
    case CM_ENTER:
        CMEnter(Message);
        break;
    case CM_EXIT:
        CMExit(Message);
        break;
    case CM_SHOWINGCHANGED:
        CMShowingChanged(Message);
        break;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(Message);
        break;
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(Message);
        break;
    case CM_FONTCHANGED:
        CMFontChanged(Message);
        break;
    case CM_SHOWHINTCHANGED:
        // The control's own handling comes first, then the children are told.
        TControl::Dispatch(Message);
        NotifyControls(CM_PARENTSHOWHINTCHANGED);
        return;
    case CM_COLORCHANGED:
        CMColorChanged(Message);
        break;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED:
        // For whichever child answers them.
        Broadcast(Message);
        break;
    case CM_INVALIDATE:
        CMInvalidate(Message);
        break;
    case CM_RECREATEWND:
        CMRecreateWnd(Message);
        break;
    case WM_CONTEXTMENU: {
        // Over a graphic child the menu is the child's.
        if (Message.Result == 0 && FHandle) {
            const TPoint pos = ScreenToClient(TPoint(MouseX(Message), MouseY(Message)));
            if (TControl* child = ControlAtPos(pos, false))
                Message.Result = child->Perform(WM_CONTEXTMENU, 0, Message.LParam);
        }
        if (Message.Result == 0)
            TControl::Dispatch(Message);
        break;
    }
    case CM_CURSORCHANGED:
        // Clears any cursor set directly on the widget.
        if (QWidget* widget = WidgetOf(FHandle))
            widget->unsetCursor();
        break;
    default:
        TControl::Dispatch(Message);
        break;
    }
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    // Without a window, there is no procedure to call.
    if (!FHandle) {
        TControl::DefaultHandler(Message);
        return;
    }
    // The parent gets the first chance at a context menu, and a non-zero answer ends it.
    if (Message.Msg == WM_CONTEXTMENU && Parent) {
        Message.Result = Parent->Perform(Message.Msg, Message.WParam, Message.LParam);
        if (Message.Result != 0)
            return;
    }
    // What came from the window goes on in the window's character set; what
    // the control's own code sends is 8-bit text, converted for a Unicode window.
    if (&Message == WindowMessage)
        Message.Result = CallWindowProc(DefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
    else
        Message.Result = CallWindowProcA(DefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETFOCUS:
        // The form may refuse the focus change; the message is then dropped.
        if (TFormBase* form = ParentFormOf(this); form && !form->SetFocusedControl(this))
            return;
        break;
    case WM_KILLFOCUS:
        // Focus lost while the control itself is moving focus (csFocusing) is ignored.
        if (ControlState & csFocusing)
            return;
        break;
    default:
        // Mouse messages over a graphic child, or for the captured child, go to that child.
        if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && IsControlMouseMsg(Message)) {
            // The window itself still sees the mouse (a pressed button, a selection).
            if (Message.Result == 0 && FHandle)
                CallWindowProc(DefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
            return;
        }
        break;
    }
    TControl::WndProc(Message);
}

bool TWinControl::IsControlMouseMsg(TMessage& Message)
{
    // The target is the captured child if there is one; none if this control holds the capture;
    // otherwise the child under the point. Returning false leaves the message to this control.
    TControl* control = nullptr;
    TControl* capture = GetCaptureControl();
    if (capture && capture->Parent == this)
        control = capture;
    else if (capture == this)
        control = nullptr;
    else
        control = ControlAtPos(TPoint(MouseX(Message), MouseY(Message)), false);
    if (!control)
        return false;
    const int x = MouseX(Message) - control->Left;
    const int y = MouseY(Message) - control->Top;
    // Coordinates become the child's own: (50,30) for a child at (40,10) gives (10,20). The WORD
    // cast keeps only the low 16 bits of a negative value.
    Message.Result = control->Perform(Message.Msg, Message.WParam, MakeLParam(WORD(x), WORD(y)));
    return true;
}

void TWinControl::WMCommand(TMessage& Message)
{
    // Notifications of a child window go back to its control as CN_COMMAND.
    if (TWinControl* child = FindControl(reinterpret_cast<HWND>(Message.LParam))) {
        Message.Result = child->Perform(CN_COMMAND, Message.WParam, Message.LParam);
        return;
    }
    DefaultHandler(Message);
}

void TWinControl::WMNotify(TMessage& Message)
{
    // A common control's notification goes back to its control as CN_NOTIFY.
    const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
    if (header) {
        if (TWinControl* child = FindControl(header->hwndFrom)) {
            Message.Result = child->Perform(CN_NOTIFY, Message.WParam, Message.LParam);
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::WMNCDestroy(TMessage& Message)
{
    DefaultHandler(Message);
    // This is the window's last message. The handle is forgotten, and the next HandleNeeded makes
    // a new window.
    ControlsByHandle().erase(FHandle);
    FHandle = nullptr;
    FShowing = false;
}

void TWinControl::CMEnter(TMessage&)
{
    DoEnter();
}

void TWinControl::CMExit(TMessage&)
{
    DoExit();
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::CMEnabledChanged(TMessage&)
{
    // A disabled control gives up focus first.
    if (!Enabled && Parent)
        RemoveFocus(false);
    if (FHandle)
        EnableWindow(FHandle, Enabled);
}

void TWinControl::CMFontChanged(TMessage& Message)
{
    TControl::CMFontChanged(Message);
    if (FHandle) {
        const QFont font = Font->ToQFont();
        // LParam 0 asks for no redraw, unlike the creation call in CreateWnd.
        Perform(WM_SETFONT, WPARAM(&font), 0);
        UpdateWidgetColors();
    }
    // Children are told even when there is no window.
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message)
{
    TControl::CMColorChanged(Message);
    UpdateWidgetColors();
    NotifyControls(CM_PARENTCOLORCHANGED);
}

// -------------------------------------------------------------------- keys

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

namespace {

TShiftState KeyDataToShiftState(LPARAM KeyData)
{
    // Shift and Ctrl come from the live keyboard state, Alt from the message's key data.
    TShiftState s = KeyboardShiftState() & (ssShift | ssCtrl);
    if (KeyData & AltMask)
        s |= ssAlt;
    return s;
}

} // namespace

bool TWinControl::DoKeyDown(TMessage& Message)
{
    TFormBase* form = ParentFormOf(this);
    // A form with KeyPreview sees the key first and can consume it.
    if (form && form != this && form->GetKeyPreview() && form->DoKeyDown(Message))
        return true;
    if (!(ControlStyle & csNoStdEvents)) {
        WORD key = CharCodeOf(Message);
        KeyDown(key, KeyDataToShiftState(Message.LParam));
        // A handler may change the key; the new key is written back for default handling, and 0
        // means the key was consumed.
        SetCharCode(Message, key);
        if (key == 0)
            return true;
    }
    return false;
}

bool TWinControl::DoKeyPress(TMessage& Message)
{
    TFormBase* form = ParentFormOf(this);
    if (form && form != this && form->GetKeyPreview() && form->DoKeyPress(Message))
        return true;
    if (!(ControlStyle & csNoStdEvents)) {
        // Only the low byte reaches KeyPress, and that byte is written back.
        char key = char(CharCodeOf(Message) & 0xFF);
        KeyPress(key);
        SetCharCode(Message, WORD(static_cast<unsigned char>(key)));
        if (key == 0)
            return true;
    }
    return false;
}

bool TWinControl::DoKeyUp(TMessage& Message)
{
    TFormBase* form = ParentFormOf(this);
    if (form && form != this && form->GetKeyPreview() && form->DoKeyUp(Message))
        return true;
    if (!(ControlStyle & csNoStdEvents)) {
        WORD key = CharCodeOf(Message);
        KeyUp(key, KeyDataToShiftState(Message.LParam));
        SetCharCode(Message, key);
        if (key == 0)
            return true;
    }
    return false;
}

void TWinControl::WMKeyDown(TMessage& Message)
{
    if (!DoKeyDown(Message))
        DefaultHandler(Message);
}

void TWinControl::WMSysKeyDown(TMessage& Message)
{
    if (!DoKeyDown(Message))
        DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TMessage& Message)
{
    if (!DoKeyUp(Message))
        DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage& Message)
{
    if (!DoKeyPress(Message))
        DefaultHandler(Message);
}

void TWinControl::WMSysChar(TMessage& Message)
{
    DefaultHandler(Message);
}

void TWinControl::CNKeyDown(TMessage& Message)
{
    // Result 1 means the key was taken before reaching the control: as a form short-cut, through
    // CM_CHILDKEY, or as a dialog key. Result 0 lets it through to the control.
    Message.Result = 1;
    if (TFormBase* form = ParentFormOf(this); form && form->IsShortCut(Message))
        return;
    if (Perform(CM_CHILDKEY, CharCodeOf(Message), LPARAM(this)) != 0)
        return;
    LRESULT mask = 0;
    // Tab, arrows, Enter, Execute, Escape and Cancel are dialog keys, unless the control claims
    // them through CM_WANTSPECIALKEY or its WM_GETDLGCODE bits.
    switch (CharCodeOf(Message)) {
    case VK_TAB:
        mask = DLGC_WANTTAB;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        mask = DLGC_WANTARROWS;
        break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
        mask = DLGC_WANTALLKEYS;
        break;
    default:
        break;
    }
    if (mask != 0 && Perform(CM_WANTSPECIALKEY, CharCodeOf(Message), 0) == 0 &&
        (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
        if (TFormBase* form = ParentFormOf(this);
            form && form->Perform(CM_DIALOGKEY, CharCodeOf(Message), Message.LParam) != 0)
            return;
    }
    Message.Result = 0;
}

void TWinControl::CNSysKeyDown(TMessage& Message)
{
    Message.Result = 1;
    if (TFormBase* form = ParentFormOf(this); form && form->IsShortCut(Message))
        return;
    Message.Result = 0;
}

void TWinControl::CNChar(TMessage& Message)
{
    // A control that does not want characters lets the form try each one as a dialog character.
    if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0)
        if (TFormBase* form = ParentFormOf(this);
            form && form->Perform(CM_DIALOGCHAR, CharCodeOf(Message), Message.LParam) != 0)
            Message.Result = 1;
}

void TWinControl::CNSysChar(TMessage& Message)
{
    // Alt+Space is left alone; other Alt characters go to the form, and its answer becomes the
    // Result.
    if (CharCodeOf(Message) != VK_SPACE)
        if (TFormBase* form = ParentFormOf(this))
            Message.Result = form->Perform(CM_DIALOGCHAR, CharCodeOf(Message), Message.LParam);
}

// ------------------------------------------------------------------- focus

bool TWinControl::CanFocus()
{
    // Requires a parent form, and every control from this one up to the form, the form excluded,
    // must be visible and enabled.
    TFormBase* form = ParentFormOf(this);
    if (!form)
        return false;
    for (TWinControl* c = this; c && c != form; c = c->Parent)
        if (!c->Visible || !c->Enabled)
            return false;
    return true;
}

bool TWinControl::Focused()
{
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus()
{
    // Goes through the form when there is one; otherwise the window is focused directly, which
    // requires a ParentWindow.
    if (TFormBase* form = ParentFormOf(this))
        form->FocusControl(this);
    else if (ParentWindow)
        ::SetFocus(Handle());
    else
        throw EInvalidOperation("Control '" + Name + "' has no parent window");
}

void TWinControl::RemoveFocus(bool Removing)
{
    if (TFormBase* form = ParentFormOf(this))
        form->DefocusControl(this, Removing);
}

int TWinControl::GetTabOrder() const
{
    if (!Parent)
        return -1;
    // This is the position in the parent's TabList, or -1 without a parent.
    auto it = std::find(Parent->TabList.begin(), Parent->TabList.end(), this);
    return it == Parent->TabList.end() ? -1 : int(it - Parent->TabList.begin());
}

void TWinControl::SetTabOrder(int Value)
{
    // While reading, the value waits in TabOrderPending for Loaded to sort.
    if (ComponentState & csReading) {
        TabOrderPending = Value;
        return;
    }
    if (!Parent)
        return;
    auto& list = Parent->TabList;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // The value is clamped: with 3 other controls in the list, 10 becomes 3, the last place.
    Value = std::clamp(Value, 0, int(list.size()));
    list.insert(list.begin() + Value, this);
}

void TWinControl::SetTabStop(bool Value)
{
    if (TabStop == Value)
        return;
    TabStop = Value;
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

void TWinControl::SetCtl3D(bool Value)
{
    if (Ctl3D == Value)
        return;
    Ctl3D = Value;
    // An explicit value stops following the parent.
    ParentCtl3D = false;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value)
{
    if (ParentCtl3D == Value)
        return;
    ParentCtl3D = Value;
    // Turning ParentCtl3D on copies the parent's value, except while reading.
    if (Parent && !(ComponentState & csReading) && Value)
        Ctl3D = Parent->Ctl3D;
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List)
{
    // Depth first: each control is followed by its own tab list, so nested controls come right
    // after their container.
    for (TWinControl* c : TabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent)
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    auto found = std::find(list.begin(), list.end(), CurControl);
    // The walk is cyclic and starts after CurControl. If CurControl is not in the list, a forward
    // walk begins at the first entry and a backward walk at the last.
    int start = found == list.end() ? (GoForward ? int(list.size()) - 1 : 0) : int(found - list.begin());
    int i = start;
    do {
        if (GoForward) {
            if (++i == int(list.size()))
                i = 0;
        } else {
            if (i == 0)
                i = int(list.size());
            --i;
        }
        TWinControl* c = list[size_t(i)];
        if (c->CanFocus() && (!CheckTabStop || c->TabStop) && (!CheckParent || c->Parent == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
    // Without tab-stop checks, only direct children are chosen.
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
        next->SetFocus();
}

void TWinControl::SelectFirst()
{
    TFormBase* form = ParentFormOf(this);
    if (!form)
        return;
    // Prefers the first tab stop, then any control that can take focus, and makes it the form's
    // active control.
    TWinControl* c = FindNextControl(nullptr, true, true, false);
    if (!c)
        c = FindNextControl(nullptr, true, false, false);
    if (c)
        form->SetActiveControl(c);
}
