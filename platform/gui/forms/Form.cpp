/*
 * Implements the form: it turns its border, icon and style settings into window parameters and a
 * Qt frame widget (a menu bar above a painted client area). It reads a form from its layout and
 * shows it only after OnCreate, and it runs showing, hiding, closing, release and the modal loop
 * of ShowModal. SetFocusedControl moves the focus between forms and along the chain of controls,
 * and Screen records the focused and active form. Dialog keys, short-cuts and Alt hotkeys come in
 * through Dispatch. An MDI frame owns an MDICLIENT window backed by a QMdiArea, and the child
 * list, Cascade and Tile work on that area's sub-windows.
 */
#include "platform/gui/forms/Form.h"

#include "platform/gui/controls/ControlCanvas.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/FormHooks.h"
#include "platform/gui/forms/Frame.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/menus/ActnList.h"
#include "platform/gui/menus/Menus.h"
#include "platform/gui/windows/Input.h"
#include "platform/gui/windows/PaintedWidget.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LayoutText.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cctype>

namespace {

// Messages of the EInvalidOperation raised by the focus setters, ShowModal, a Visible change made
// inside OnShow or OnHide, and an MDI child made without an MDI frame.
constexpr const char* SCannotFocus = "Cannot focus a disabled or invisible window";
constexpr const char* SCannotShowModal = "Cannot make a visible window modal";
constexpr const char* SVisibleChanged = "Cannot change Visible in OnShow or OnHide";
constexpr const char* SNoMDIForm = "Cannot create form. No MDI forms are currently active";

// The top-level widget of a form: a menu bar (when the form has one) above
// the client area, scroll bars beside it.
class TFormFrame : public QWidget {
public:
    // The painted client widget is made at once as a child; the widget factory in CreateParams
    // gives Inner to the window object as its client.
    TFormFrame(HWND window, Qt::WindowFlags flags) : QWidget(nullptr, flags), Window(window)
    {
        Inner = new TPaintedWidget(window, this);
    }
    HWND Window;
    TPaintedWidget* Inner;
    QWidget* Bar = nullptr;

protected:
    // Looks the window up by its handle on each resize and does nothing when no window object
    // answers to it. The menu bar takes the top MenuHeight pixels and LayoutFrame places the rest.
    void resizeEvent(QResizeEvent*) override
    {
        TWindowObject* w = WindowFromHandle(Window);
        if (!w)
            return;
        if (Bar)
            Bar->setGeometry(0, 0, width(), w->MenuHeight);
        w->LayoutFrame(this);
    }
};

// Maps the border style to Qt window flags. bsNone is frameless; bsDialog and the tool styles get
// a title and a close button only; the other styles get a title plus the buttons chosen in
// BorderIcons. fsStayOnTop adds the stay-on-top hint to any of them. E.g. bsSizeable with
// biSystemMenu and biMinimize gives a window with title, system menu, close and minimise buttons,
// and no maximise button.
Qt::WindowFlags FormWindowFlags(TBorderStyle border, TCustomForm::TBorderIcons icons, TFormStyle style)
{
    Qt::WindowFlags flags;
    switch (border) {
    case bsNone:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case bsDialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    default:
        flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (icons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (icons & biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (icons & biMaximize)
            flags |= Qt::WindowMaximizeButtonHint;
        break;
    }
    if (style == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

} // namespace

// Null when what ParentFormOf returns is not a TCustomForm.
TCustomForm* GetParentForm(TControl* Control)
{
    return qobject_cast<TCustomForm*>(ParentFormOf(Control));
}

// Like GetParentForm, but raises EInvalidOperation instead of returning null; a null Control gives
// an empty name in the message.
TCustomForm* ValidParentForm(TControl* Control)
{
    TCustomForm* form = GetParentForm(Control);
    if (!form)
        throw EInvalidOperation("Control '" + (Control ? Control->GetName() : AnsiString()) +
                                "' has no parent window");
    return form;
}

// -------------------------------------------------------------- TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TFormBase(AOwner)
{
    InstallFormHooks();
    // A new form is hidden, 320x240 at the origin, with its own button-face colour and font rather
    // than its parent's.
    ControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    Left = 0;
    Top = 0;
    Width = 320;
    Height = 240;
    Visible = false;
    Color = clBtnFace;
    ParentColor = false;
    ParentFont = false;
    // Registered with Screen so that its form list and focus tracking include this form; the
    // destructor removes it.
    if (Screen)
        Screen->AddForm(this);
}

// The delegated constructor gets no owner; AOwner goes to ReadRootLayout instead, inside
// ReadFormLayout.
TCustomForm::TCustomForm(TComponent* AOwner, const AnsiString& LayoutName) : TCustomForm(nullptr)
{
    ReadFormLayout([&] { ReadRootLayout(this, AOwner, LayoutName); });
}

// Runs Read with csReadingState set and alignment held off, and restores both whether Read returns
// or throws. The layout's Visible is kept in ShowAfterCreate and the form stays hidden, so
// AfterConstruction shows it only after OnCreate.
void TCustomForm::ReadFormLayout(const std::function<void()>& Read)
{
    ControlState |= csReadingState;
    DisableAlign();
    try {
        Read();
    } catch (...) {
        ControlState &= ~unsigned(csReadingState);
        EnableAlign();
        throw;
    }
    ControlState &= ~unsigned(csReadingState);
    EnableAlign();
    ShowAfterCreate = Visible;
    Visible = false;
}

TCustomForm::~TCustomForm()
{
    // OnDestroy runs only for a form whose AfterConstruction ran. It is moved out first, so it
    // cannot run a second time during destruction, and an exception from it goes to the
    // application's handler instead of leaving the destructor.
    if (Created && OnDestroy) {
        TNotifyEvent handler = std::move(OnDestroy);
        try {
            handler(this);
        } catch (...) {
            ApplicationHandleException(this);
        }
    }
    // Marked first: taking its children's windows down moves the focus, and a
    // dying form must not become the screen's focused or active form again.
    Destroying();
    // Clearing MainForm keeps the application from holding a pointer to a freed form.
    if (Application && Application->MainForm == this)
        Application->MainForm = nullptr;
    if (Screen)
        Screen->RemoveForm(this);
    // MDI children of this frame go first, while their client window exists.
    for (int i = MDIChildCount() - 1; i >= 0; --i)
        delete MDIChildren(i);
    // The window procedure is set back to DefWndProc, so messages raised while the window comes
    // down no longer reach this form's handlers. Child handles are destroyed from a copy of
    // WinControlsList, so the loop is not disturbed if the list changes, and FHandle is cleared
    // before DestroyWindow.
    if (FHandle) {
        SetWindowProc(FHandle, DefWndProc);
        const HWND h = FHandle;
        for (TWinControl* c : std::vector<TWinControl*>(WinControlsList))
            c->DestroyHandle();
        FHandle = nullptr;
        DestroyWindow(h);
    }
}

// Runs once, guarded by Created: OnCreate first, then the showing the layout asked for. E.g. a
// layout with Visible = True leaves ShowAfterCreate true, so the form is shown here, after
// OnCreate has run.
void TCustomForm::AfterConstruction()
{
    if (Created)
        return;
    Created = true;
    DoCreate();
    if (ShowAfterCreate) {
        ShowAfterCreate = false;
        Show();
    }
}

// An exception from OnCreate is reported through the application and does not stop the form's
// construction.
void TCustomForm::DoCreate()
{
    if (!OnCreate)
        return;
    try {
        OnCreate(this);
    } catch (...) {
        ApplicationHandleException(this);
    }
}

void TCustomForm::DoDestroy()
{
    if (OnDestroy)
        OnDestroy(this);
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

// OnClose may change Action (caNone, caHide, caMinimize, caFree); Close and CloseModal then act on
// the value it leaves.
void TCustomForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

void TCustomForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

// Clears each reference the form holds to a component being removed, so that Menu, WindowMenu,
// ActiveControl and FocusedControl are not left pointing at it.
void TCustomForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TFormBase::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == Menu)
        Menu = nullptr;
    if (AComponent == WindowMenu)
        WindowMenu = nullptr;
    if (AComponent == ActiveControl)
        ActiveControl = nullptr;
    if (AComponent == FocusedControl)
        FocusedControl = nullptr;
}

// Only when Root is the form itself are the owned components with no parent reported, after the
// child controls.
void TCustomForm::GetChildren(TGetChildProc Proc, TComponent* Root)
{
    TWinControl::GetChildren(Proc, Root);
    // Components without a parent (timers, menus) belong to the form itself.
    if (Root == this)
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->HasParent())
                Proc(Components(i));
}

void TCustomForm::Loaded()
{
    TFormBase::Loaded();
}

// Border style, border icons and form style all go into the window parameters and Qt flags, so a
// change recreates the window; setting the same value does nothing.
void TCustomForm::SetBorderStyle(TBorderStyle Value)
{
    if (BorderStyle == Value)
        return;
    BorderStyle = Value;
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value)
{
    if (BorderIcons == Value)
        return;
    BorderIcons = Value;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value)
{
    if (FormStyle == Value)
        return;
    FormStyle = Value;
    RecreateWnd();
}

// A live widget that is minimised or maximised reports that state; a shown normal widget reports
// wsNormal, and a hidden one the stored WindowState.
TCustomForm::TWindowState TCustomForm::GetWindowState() const
{
    if (QWidget* w = WidgetOf(FHandle)) {
        if (w->isMinimized())
            return wsMinimized;
        if (w->isMaximized())
            return wsMaximized;
        return FShowing ? wsNormal : WindowState;
    }
    return WindowState;
}

// The value is always stored but applied only to a shown window; CMShowingChanged applies it at
// the next showing.
void TCustomForm::SetWindowState(TWindowState Value)
{
    WindowState = Value;
    if (FHandle && FShowing)
        ShowWindow(FHandle, Value == wsMaximized   ? SW_SHOWMAXIMIZED
                            : Value == wsMinimized ? SW_SHOWMINIMIZED
                                                   : SW_RESTORE);
}

void TCustomForm::SetMenu(TComponent* Value)
{
    // FreeNotification makes Notification clear Menu when the menu is freed.
    Menu = Value;
    if (Value)
        Value->FreeNotification(this);
    UpdateMenuBar();
}

// A TMainMenu attaches itself to the form. With any other menu or none, a bar the window already
// has is taken away.
void TCustomForm::UpdateMenuBar()
{
    if (auto* menu = qobject_cast<TMainMenu*>(Menu))
        menu->AttachTo(this);
    else if (HandleAllocated() && MenuBarWidget())
        SetMenuBarWidget(nullptr);
}

void TCustomForm::SetWindowMenu(TComponent* Value)
{
    WindowMenu = Value;
    if (Value)
        Value->FreeNotification(this);
}

// Only a top-level form built on TFormFrame can host a bar; any other form is left as it is. The
// previous bar is hidden, not deleted. MenuHeight is at least the system menu height: e.g. a bar
// with a size hint of 20 and SM_CYMENU of 22 gets 22 pixels. A WM_SIZE with the new client size
// then lets the aligned controls fit the smaller client area.
void TCustomForm::SetMenuBarWidget(QWidget* Bar)
{
    TWindowObject* w = WindowFromHandle(Handle());
    auto* frame = w ? dynamic_cast<TFormFrame*>(w->Widget.data()) : nullptr;
    if (!frame)
        return;
    if (frame->Bar && frame->Bar != Bar)
        frame->Bar->hide();
    frame->Bar = Bar;
    MenuBar = Bar;
    w->MenuHeight = Bar ? std::max(Bar->sizeHint().height(), GetSystemMetrics(SM_CYMENU)) : 0;
    if (Bar) {
        Bar->setParent(frame);
        Bar->show();
    }
    // The window keeps its size; the client area gives the menu its room.
    w->PlaceWidget();
    w->LayoutFrame(frame);
    if (Bar)
        Bar->setGeometry(0, 0, frame->width(), w->MenuHeight);
    TRect client;
    ::GetClientRect(FHandle, &client);
    ::SendMessage(FHandle, WM_SIZE, SIZE_RESTORED, MakeLParam(WORD(client.Right), WORD(client.Bottom)));
}

TCanvas* TCustomForm::GetCanvas()
{
    return ClientCanvas();
}

void TCustomForm::Paint()
{
    if (OnPaint)
        OnPaint(this);
}

// The canvas argument is not used; Paint runs under PaintLocked.
void TCustomForm::PaintWindow(TCanvas*)
{
    PaintLocked([this] { Paint(); });
}

// ----------------------------------------------------------------- window

void TCustomForm::CreateParams(TCreateParams& Params)
{
    // A form with no parent control and no parent window becomes top-level, with no owner window
    // and none of the child styles.
    TFormBase::CreateParams(Params);
    if (!Parent && !ParentWindow) {
        Params.WndParent = nullptr;
        Params.Style &= ~(WS_CHILD | WS_GROUP | WS_TABSTOP);
    }
    // Every form gets double-click messages.
    Params.WindowClass.style = CS_DBLCLKS;
    switch (BorderStyle) {
    case bsNone:
        if (!Parent && !ParentWindow)
            Params.Style |= WS_POPUP;
        break;
    case bsSingle:
    case bsToolWindow:
        Params.Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION;
        Params.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    }
    if (BorderStyle == bsToolWindow || BorderStyle == bsSizeToolWin)
        Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (BorderIcons & biSystemMenu)
        Params.Style |= WS_SYSMENU;
    // Minimise and maximise boxes are given only to single, sizeable and borderless windows, never
    // to dialog or tool windows.
    if (BorderStyle == bsSingle || BorderStyle == bsSizeable || BorderStyle == bsNone) {
        if (BorderIcons & biMinimize)
            Params.Style |= WS_MINIMIZEBOX;
        if (BorderIcons & biMaximize)
            Params.Style |= WS_MAXIMIZEBOX;
    }
    if (WindowState == wsMaximized)
        Params.Style |= WS_MAXIMIZE;
    // The window's parent is the main form's MDI client window, and the window gets a plain
    // painted widget. An MDI child takes no top-level flags, so the function returns here.
    if (FormStyle == fsMDIChild && !Parent) {
        // Without a frame to live in, CreateWnd refuses the window.
        TCustomForm* main = Application ? Application->MainForm : nullptr;
        Params.Style |= WS_CHILD;
        Params.ExStyle |= WS_EX_MDICHILD;
        Params.WndParent = main && main->FormStyle == fsMDIForm ? main->ClientHandle() : nullptr;
        Params.WindowClass.CreateWidget = CreatePaintedWidget;
        return;
    }
    // A form placed inside another window gets no TFormFrame.
    if (Parent || ParentWindow)
        return;
    // The flags are captured by value, so the factory needs nothing from the form when it is
    // called. The factory makes the TFormFrame, makes its inner painted widget the window's
    // client, and lays the frame out again through LayoutFrame when the window asks for it.
    const Qt::WindowFlags flags = FormWindowFlags(BorderStyle, BorderIcons, FormStyle);
    Params.WindowClass.CreateWidget = [flags](TWindowObject* w, QWidget*) -> QWidget* {
        auto* frame = new TFormFrame(w->Handle(), flags);
        w->Client = frame->Inner;
        w->Painted = true;
        w->Relayout = [frame, w] { w->LayoutFrame(frame); };
        return frame;
    };
}

void TCustomForm::CreateWnd()
{
    // The check runs before any window is made, so an MDI child with no MDI frame to live in
    // raises SNoMDIForm. An MDI frame then gets its client window, and a menu set before the
    // window existed is attached now.
    if (FormStyle == fsMDIChild && !Parent) {
        TCustomForm* main = Application ? Application->MainForm : nullptr;
        if (!main || main->FormStyle != fsMDIForm || !main->ClientHandle())
            throw EInvalidOperation(SNoMDIForm);
    }
    TFormBase::CreateWnd();
    if (FormStyle == fsMDIForm)
        CreateMdiClient();
    if (Menu)
        UpdateMenuBar();
}

// The MDI client starts out filling the client area and goes to the bottom of the z-order, so the
// aligned controls stay above it. Realign then gives it only the room they leave.
void TCustomForm::CreateMdiClient()
{
    const TRect client = GetClientRect();
    FClientHandle = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                    client.Right, client.Bottom, FHandle);
    SetWindowPos(FClientHandle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Realign();
}

void TCustomForm::DestroyWindowHandle()
{
    // The MDI client is destroyed before the form's own window.
    if (FClientHandle) {
        DestroyWindow(FClientHandle);
        FClientHandle = nullptr;
    }
    TFormBase::DestroyWindowHandle();
}

// E.g. a 600x400 client with a 30-pixel tool bar aligned to the top leaves Rect (0,30)-(600,400),
// so the MDI client is put at 0,30 with a size of 600x370. Negative sizes are clamped to 0.
void TCustomForm::AlignControls(TControl* AControl, TRect& Rect)
{
    TFormBase::AlignControls(AControl, Rect);
    // The MDI client takes what the aligned controls leave.
    if (FClientHandle)
        SetWindowPos(FClientHandle, nullptr, Rect.Left, Rect.Top, std::max(Rect.Width(), 0),
                     std::max(Rect.Height(), 0), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomForm::UpdateShowing()
{
    TFormBase::UpdateShowing();
}

void TCustomForm::PlaceOnScreen()
{
    // Wherever a layout, a stored setting or a grown layout put it, a window
    // opens wholly on its screen, its caption and close button in reach.
    // A form inside another window is placed by that window.
    if (Parent || ParentWindow)
        return;
    // area is the screen under the form's current bounds; centring replaces it with the screen of
    // the place it centres on.
    TRect area = ScreenAreaFor(Left, Top, Width, Height);
    TCustomForm* over = nullptr;
    // long long, so that sums of large coordinates and sizes during centring cannot overflow an
    // int.
    long long left = Left, top = Top;
    bool centred = true;
    switch (Position) {
    case poScreenCenter:
    case poDesktopCenter:
        area = ScreenAreaFor(0, 0, 0, 0);
        break;
    case poMainFormCenter:
        over = Application ? Application->MainForm : nullptr;
        break;
    case poOwnerFormCenter:
        over = qobject_cast<TCustomForm*>(Owner);
        if (!over)
            over = Application ? Application->MainForm : nullptr;
        break;
    default:
        centred = false;
        break;
    }
    // Centres on the target form's bounds when that form has a window and is not this form,
    // otherwise on the screen area. E.g. a 200x100 form over a 600x400 main form at (100,50) goes
    // to left 100 + (600-200)/2 = 300 and top 50 + (400-100)/2 = 200.
    if (centred) {
        TRect centreOf = area;
        if (over && over != this && over->HandleAllocated()) {
            centreOf = over->BoundsRect();
            area = ScreenAreaFor(centreOf.Left, centreOf.Top, centreOf.Width(), centreOf.Height());
        }
        left = centreOf.Left + ((long long)centreOf.Width() - Width) / 2;
        top = centreOf.Top + ((long long)centreOf.Height() - Height) / 2;
    }
    // KeepWithinArea pulls the result inside the area; SetBounds runs only when something changed.
    const TRect placed = KeepWithinArea(left, top, Width, Height, area);
    if (placed.Left != Left || placed.Top != Top || placed.Width() != Width || placed.Height() != Height)
        SetBounds(placed.Left, placed.Top, placed.Width(), placed.Height());
}

void TCustomForm::CMShowingChanged(TMessage&)
{
    // A Visible change made from OnShow or OnHide comes back here and raises SVisibleChanged;
    // ShowingNow is cleared on every way out.
    if (ShowingNow)
        throw EInvalidOperation(SVisibleChanged);
    ShowingNow = true;
    try {
        if (FShowing) {
            // The texts may have changed since the last showing (another language).
            if (FormStyle != fsMDIChild)
                FitLayoutToTexts(this);
            // Placement comes after OnShow, so sizes set in OnShow are also kept on the screen. An
            // MDI child is activated inside its area, and any other form as a window.
            DoShow();
            if (FormStyle != fsMDIChild)
                PlaceOnScreen();
            const int command = WindowState == wsMaximized   ? SW_SHOWMAXIMIZED
                                : WindowState == wsMinimized ? SW_SHOWMINIMIZED
                                                             : SW_SHOWNORMAL;
            ShowWindow(FHandle, command);
            if (QWidget* w = WidgetOf(FHandle)) {
                RaiseWidget(w);
                if (FormStyle == fsMDIChild) {
                    if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea())
                        sub->mdiArea()->setActiveSubWindow(sub);
                } else {
                    w->activateWindow();
                }
            }
        } else {
            // Hiding drops this form as Screen's focused form and marks it inactive.
            DoHide();
            ShowWindow(FHandle, SW_HIDE);
            if (Screen && Screen->FFocusedForm == this)
                Screen->FFocusedForm = nullptr;
            FActive = false;
        }
    } catch (...) {
        ShowingNow = false;
        throw;
    }
    ShowingNow = false;
}

void TCustomForm::CMVisibleChanged(TMessage& Message)
{
    // A layout that says Visible = True shows the form after OnCreate.
    if (ControlState & csReadingState)
        return;
    TFormBase::CMVisibleChanged(Message);
}

void TCustomForm::Show()
{
    SetVisible(true);
    BringToFront();
}

void TCustomForm::Hide()
{
    SetVisible(false);
}

// Unlike Show, it also raises and activates the Qt window and makes the form active, which puts
// the focus on its active control.
void TCustomForm::BringToFrontAndActivate()
{
    Show();
    if (QWidget* w = WidgetOf(FHandle)) {
        RaiseWidget(w);
        w->activateWindow();
    }
    SetActive(true);
}

// An MDI frame can close only if each child agrees; the first child that refuses stops the query
// before the frame's own OnCloseQuery runs.
bool TCustomForm::CloseQuery()
{
    if (FormStyle == fsMDIForm)
        for (int i = 0; i < MDIChildCount(); ++i)
            if (!MDIChildren(i)->CloseQuery())
                return false;
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    // Inside ShowModal, Close only sets mrCancel, and the modal loop then calls CloseModal.
    // Otherwise the default action is caHide, or for an MDI child caMinimize when it has a
    // minimise button and caNone without one. Closing the main form terminates the application
    // whatever the action, unless it is caNone; caFree releases the form.
    if (Modal) {
        ModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action =
        FormStyle == fsMDIChild ? ((BorderIcons & biMinimize) ? caMinimize : caNone) : caHide;
    DoClose(action);
    if (action == caNone)
        return;
    if (Application && Application->MainForm == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

void TCustomForm::Release()
{
    // The deletion is put off through a posted CM_RELEASE, so a form can release itself from one
    // of its own event handlers.
    PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::CMRelease(TMessage&)
{
    // Freed from the event loop, after the message that asked for it is done.
    Hide();
    deleteLater();
}

int TCustomForm::ShowModal()
{
    // Raises for a visible, disabled or already modal form, and for an MDI child. Mouse capture is
    // dropped and the screen cursor set to default. On every way out, the cursor and the
    // previously focused form come back, that form only if it is still in Screen's form list.
    if (Visible || !Enabled || Modal || FormStyle == fsMDIChild)
        throw EInvalidOperation(SCannotShowModal);
    SetCaptureControl(nullptr);
    Modal = true;
    TCustomForm* savedFocus = Screen ? Screen->FFocusedForm : nullptr;
    const TCursor savedCursor = Screen ? Screen->GetCursor() : crDefault;
    if (Screen)
        Screen->SetCursor(crDefault);
    int result = mrNone;
    auto restore = [&] {
        Modal = false;
        if (Screen) {
            Screen->SetCursor(savedCursor);
            if (savedFocus && savedFocus != this)
                if (std::find(Screen->FormList.begin(), Screen->FormList.end(), savedFocus) !=
                    Screen->FormList.end())
                    Screen->FFocusedForm = savedFocus;
        }
    };
    try {
        // The window is created and made application-modal before it is shown, so the other
        // windows stop taking input.
        HandleNeeded();
        if (QWidget* w = WidgetOf(FHandle))
            w->setWindowModality(Qt::ApplicationModal);
        Show();
        try {
            ::SendMessage(FHandle, CM_ACTIVATE, 0, 0);
            // The dialog has the keys from now on, its focus where it starts,
            // whether or not the toolkit tells it of its activation (it may
            // count a window shown again as active still, and say nothing).
            if (!FActive)
                SetActive(true);
            ModalResult = mrNone;
            QEventLoop loop;
            // Each pass waits for events and then runs sent messages. Termination of the
            // application forces mrCancel; a ModalResult that has been set goes through
            // CloseModal, which may set it back to mrNone to keep the dialog open.
            do {
                loop.processEvents(QEventLoop::WaitForMoreEvents);
                ProcessSentMessages();
                if (Application && Application->Terminated())
                    ModalResult = mrCancel;
                else if (ModalResult != mrNone)
                    CloseModal();
            } while (ModalResult == mrNone);
            result = ModalResult;
            if (FHandle)
                ::SendMessage(FHandle, CM_DEACTIVATE, 0, 0);
        } catch (...) {
            // An exception inside the loop still hides the dialog before it propagates.
            Hide();
            throw;
        }
        // After the loop the form is hidden, made non-modal again, and its focus forgotten.
        Hide();
        if (QWidget* w = WidgetOf(FHandle))
            w->setWindowModality(Qt::NonModal);
        ForgetFocus();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return result;
}

// An OnCloseQuery that refuses, or an OnClose that leaves caNone, keeps the dialog open by
// clearing ModalResult. caFree also releases the form through a posted CM_RELEASE. An exception is
// reported, and the dialog stays open.
void TCustomForm::CloseModal()
{
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        if (action == caNone)
            ModalResult = mrNone;
        else if (action == caFree)
            Release();
    } catch (...) {
        ModalResult = mrNone;
        ApplicationHandleException(this);
    }
}

// ------------------------------------------------------------------ focus

void TCustomForm::ForgetFocus()
{
    // A dialog opens as it did the first time, wherever its focus was when
    // it closed: keys typed at once go where its layout wants them, not to
    // the button last pressed.
    ActiveControl = DesignedActiveControl;
    if (QWidget* w = WidgetOf(FHandle))
        if (QWidget* focus = w->focusWidget())
            focus->clearFocus();
}

void TCustomForm::SetFocus()
{
    // Does nothing when the form is already active; a hidden or disabled form raises SCannotFocus.
    if (FActive)
        return;
    if (!(Visible && Enabled))
        throw EInvalidOperation(SCannotFocus);
    SetWindowFocus();
}

void TCustomForm::SetWindowFocus()
{
    // The focus goes to ActiveControl when it can take it, otherwise to the form's window. Nothing
    // is done when that window already has the focus.
    HWND focus = ActiveControl && ActiveControl->CanFocus() ? ActiveControl->Handle() : Handle();
    if (focus && GetFocus() != focus)
        ::SetFocus(focus);
}

void TCustomForm::SetActive(bool Value)
{
    FActive = Value;
    if (!Value)
        return;
    // An active form with no active control gets one from FindNextControl, searching from the
    // start.
    if (!ActiveControl)
        ActiveControl = FindNextControl(nullptr, true, true, false);
    SetWindowFocus();
}

void TCustomForm::SetActiveControl(TWinControl* Control)
{
    if (ActiveControl == Control)
        return;
    // The control must be another control of this form and able to take the focus. While the form
    // is loading, CanFocus is not checked, and the control is remembered as DesignedActiveControl,
    // the one ForgetFocus goes back to. The window focus moves only when the form is active and
    // not loading.
    if (Control && !(Control != this && GetParentForm(Control) == this &&
                     ((ComponentState & csLoading) || Control->CanFocus())))
        throw EInvalidOperation(SCannotFocus);
    ActiveControl = Control;
    if (ComponentState & csLoading)
        DesignedActiveControl = Control;
    if (Control)
        Control->FreeNotification(this);
    if (!(ComponentState & csLoading) && FActive)
        SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control)
{
    const bool wasActive = FActive;
    SetActiveControl(Control);
    // For an inactive form SetFocus follows, so the form's window takes the focus too.
    if (!wasActive)
        SetFocus();
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing)
{
    // When Control is being removed and holds FocusedControl, the focus chain moves up to
    // Control's parent. An ActiveControl inside Control is dropped in either case.
    if (Removing && Control->ContainsControl(FocusedControl))
        FocusedControl = Control->GetParent();
    if (Control->ContainsControl(ActiveControl))
        ActiveControl = nullptr;
}

bool TCustomForm::SetFocusedControl(TWinControl* Control)
{
    // Moves the form's focus chain to Control and records it in Screen. Returns false while the
    // form is being destroyed, when Control is already in this walk, or when a handler moved the
    // focus elsewhere; otherwise returns true.
    if (ComponentState & csDestroying)
        return false;
    if (Control != this)
        ActiveControl = Control;
    else
        ActiveControl = nullptr;
    if (Screen) {
        Screen->FActiveControl = Control;
        Screen->FActiveForm = this;
    }
    // csFocusing keeps a handler that focuses Control again from starting a second walk; done()
    // clears it on every way out.
    if (Control->ControlState & csFocusing)
        return false;
    Control->ControlState |= csFocusing;
    auto done = [Control] { Control->ControlState &= ~unsigned(csFocusing); };
    // A handler that moves the focus elsewhere ends the walk.
    auto send = [](HWND h, UINT msg) {
        if (!h)
            return true;
        const HWND before = GetFocus();
        ::SendMessage(h, msg, 0, 0);
        return GetFocus() == before;
    };
    try {
        if (Screen && Screen->FFocusedForm != this) {
            if (TCustomForm* old = Screen->FFocusedForm) {
                // The old form is taken off Screen before its CM_DEACTIVATE is sent, so its
                // handler does not find it still focused.
                Screen->FFocusedForm = nullptr;
                if (!send(old->WindowHandle(), CM_DEACTIVATE)) {
                    done();
                    return false;
                }
            }
            Screen->FFocusedForm = this;
            if (!send(FHandle, CM_ACTIVATE)) {
                done();
                return false;
            }
        }
        if (!FocusedControl)
            FocusedControl = this;
        if (FocusedControl != Control) {
            // E.g. moving from Edit1 in Panel1 to Edit2 in Panel2, both on this form: CM_EXIT goes
            // to Edit1 and then Panel1, stopping at the form, which contains Edit2; then CM_ENTER
            // goes to Panel2 and then Edit2.
            while (FocusedControl && !FocusedControl->ContainsControl(Control)) {
                const HWND h = FocusedControl->WindowHandle();
                FocusedControl = FocusedControl->GetParent();
                if (!send(h, CM_EXIT)) {
                    done();
                    return false;
                }
            }
            while (FocusedControl != Control) {
                TWinControl* temp = Control;
                while (temp->GetParent() != FocusedControl)
                    temp = temp->GetParent();
                FocusedControl = temp;
                if (!send(temp->WindowHandle(), CM_ENTER)) {
                    done();
                    return false;
                }
            }
            // Each parent with AutoScroll on scrolls Control into view before CM_FOCUSCHANGED is
            // sent.
            for (TWinControl* p = Control->GetParent(); p; p = p->GetParent())
                if (auto* scrolling = qobject_cast<TScrollingWinControl*>(p);
                    scrolling && scrolling->GetAutoScroll())
                    scrolling->ScrollInView(Control);
            Perform(CM_FOCUSCHANGED, 0, LPARAM(Control));
        }
    } catch (...) {
        done();
        throw;
    }
    done();
    return true;
}

bool TCustomForm::IsShortCut(TMessage& Message)
{
    // The order is OnShortCut, the form's menu, each action list the form owns in component order,
    // and for an MDI child the main form last; the first one that handles the key ends the search.
    bool handled = false;
    if (OnShortCut)
        OnShortCut(Message, handled);
    if (auto* menu = qobject_cast<TMenu*>(Menu); !handled && menu)
        handled = menu->IsShortCut(Message);
    for (int i = 0; !handled && i < ComponentCount(); ++i)
        if (auto* list = qobject_cast<TCustomActionList*>(Components(i)))
            handled = list->IsShortCut(Message);
    // An MDI child has no menu of its own: the frame's menus see its keys.
    if (!handled && FormStyle == fsMDIChild && Application && Application->MainForm &&
        Application->MainForm != this)
        handled = Application->MainForm->IsShortCut(Message);
    return handled;
}

bool TCustomForm::OpenMenuOfHotkey(WideChar Key)
{
    if (auto* menu = qobject_cast<TMainMenu*>(Menu); menu && menu->OpenMenuOfHotkey(Key))
        return true;
    // An MDI child has no menu of its own: the frame's is the one it shows.
    return FormStyle == fsMDIChild && Application && Application->MainForm && Application->MainForm != this &&
           Application->MainForm->OpenMenuOfHotkey(Key);
}

// --------------------------------------------------------------- messages

void TCustomForm::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CLOSE:
        WMClose(Message);
        break;
    case WM_ACTIVATE:
        WMActivate(Message);
        break;
    case WM_MDIACTIVATE:
        WMMDIActivate(Message);
        break;
    case CM_ACTIVATE:
        CMActivate(Message);
        break;
    case CM_DEACTIVATE:
        CMDeactivate(Message);
        break;
    case CM_SHOWINGCHANGED:
        CMShowingChanged(Message);
        break;
    case CM_DIALOGKEY:
        CMDialogKey(Message);
        break;
    case WM_SYSCOMMAND:
        // An Alt-key system command (SC_KEYMENU, compared with the command's low four bits
        // cleared) opens the matching menu. When no menu matches, the usual handling goes on.
        if ((Message.WParam & 0xFFF0) == SC_KEYMENU && OpenMenuOfHotkey(WideChar(Message.LParam))) {
            Message.Result = 0;
            return;
        }
        TFormBase::Dispatch(Message);
        break;
    case CM_RELEASE:
        CMRelease(Message);
        break;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(Message);
        break;
    default:
        TFormBase::Dispatch(Message);
        break;
    }
}

void TCustomForm::DefaultHandler(TMessage& Message)
{
    TFormBase::DefaultHandler(Message);
}

void TCustomForm::WMClose(TMessage&)
{
    Close();
}

void TCustomForm::WMActivate(TMessage& Message)
{
    // An MDI frame that becomes active passes the activation to its active child; a frame with no
    // child, and any deactivation, apply to the frame itself.
    const bool active = Message.WParamLo() != WA_INACTIVE;
    if (FormStyle == fsMDIForm && active) {
        if (TCustomForm* child = ActiveMDIChild()) {
            child->SetActive(true);
            return;
        }
    }
    SetActive(active);
}

void TCustomForm::WMMDIActivate(TMessage& Message)
{
    // lParam names the child being activated, so each child is active exactly when it is that
    // child.
    if (FormStyle == fsMDIChild)
        SetActive(reinterpret_cast<HWND>(Message.LParam) == FHandle);
}

void TCustomForm::CMActivate(TMessage&)
{
    // Skipped while the component is reading, so OnActivate and OnDeactivate do not fire for a
    // form that is still being loaded.
    if (!(ComponentState & csReading))
        Activate();
}

void TCustomForm::CMDeactivate(TMessage&)
{
    if (!(ComponentState & csReading))
        Deactivate();
}

void TCustomForm::CMDialogKey(TMessage& Message)
{
    // Without Alt, Tab (but not Ctrl+Tab) moves to the next control of the form, or back with
    // Shift. The arrow keys move among the active control's siblings within its parent, forward
    // for Right and Down. Other keys, and any key with Alt, go to the base handler.
    if (GetKeyState(VK_MENU) >= 0) {
        switch (CharCodeOf(Message)) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) >= 0) {
                SelectNext(ActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
                Message.Result = 1;
                return;
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (ActiveControl && ActiveControl->GetParent()) {
                ActiveControl->GetParent()->SelectNext(
                    ActiveControl, CharCodeOf(Message) == VK_RIGHT || CharCodeOf(Message) == VK_DOWN, false);
                Message.Result = 1;
            }
            // The arrow keys never reach the base handler, whether they were handled or not.
            return;
        default:
            break;
        }
    }
    TFormBase::Dispatch(Message);
    // Escape that no control took closes a dialog, Cancel button or not.
    if (Message.Result == 0 && Modal && CharCodeOf(Message) == VK_ESCAPE &&
        (KeyboardShiftState() & (ssShift | ssCtrl | ssAlt)) == 0 && !(Message.LParam & AltMask)) {
        Close();
        Message.Result = 1;
    }
}

// -------------------------------------------------------------------- MDI

namespace {

QMdiArea* AreaOf(HWND client)
{
    // Null when the handle has no widget or its widget is not a QMdiArea, as for a form that has
    // no MDI client.
    return qobject_cast<QMdiArea*>(WidgetOf(client));
}

} // namespace

int TCustomForm::MDIChildCount() const
{
    QMdiArea* area = AreaOf(FClientHandle);
    if (!area)
        return 0;
    int n = 0;
    // Only sub-windows that belong to a form are counted; others in the area are skipped, and
    // MDIChildren skips them the same way.
    for (QMdiSubWindow* sub : area->subWindowList())
        if (qobject_cast<TCustomForm*>(FindControlOfWidget(sub)))
            ++n;
    return n;
}

TCustomForm* TCustomForm::MDIChildren(int Index) const
{
    QMdiArea* area = AreaOf(FClientHandle);
    if (!area)
        return nullptr;
    // The class library lists the topmost (the active) child first.
    QList<QMdiSubWindow*> list = area->subWindowList(QMdiArea::StackingOrder);
    // Qt's stacking order lists the topmost window last, so after the reverse index 0 is the
    // active child; an index out of range gives null.
    std::reverse(list.begin(), list.end());
    int n = 0;
    for (QMdiSubWindow* sub : list)
        if (auto* form = qobject_cast<TCustomForm*>(FindControlOfWidget(sub)))
            if (n++ == Index)
                return form;
    return nullptr;
}

TCustomForm* TCustomForm::ActiveMDIChild() const
{
    QMdiArea* area = AreaOf(FClientHandle);
    if (!area || !area->currentSubWindow())
        return nullptr;
    return qobject_cast<TCustomForm*>(FindControlOfWidget(area->currentSubWindow()));
}

namespace {

// The children an arrangement moves: shown and not minimised, in `order`.
QList<QMdiSubWindow*> ArrangedChildren(QMdiArea* area, QMdiArea::WindowOrder order)
{
    QList<QMdiSubWindow*> list;
    for (QMdiSubWindow* sub : area->subWindowList(order))
        if (sub->isVisible() && !sub->isMinimized())
            list.append(sub);
    return list;
}

} // namespace

void TCustomForm::Cascade()
{
    QMdiArea* area = AreaOf(FClientHandle);
    if (!area)
        return;
    // The topmost window stays on top, at the last place.
    const QList<QMdiSubWindow*> list = ArrangedChildren(area, QMdiArea::StackingOrder);
    if (list.isEmpty())
        return;
    // The list is in stacking order, bottom first, so each window raised in turn leaves the former
    // topmost window on top, and it is activated.
    const QRect r = area->viewport()->rect();
    // Each window one title bar further down and right; every window as large
    // as the area less the offsets (Qt's own cascade shrinks them to their
    // size hints, which a painted form does not give), but at least half the area.
    const int step =
        std::max(list.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, list.front()),
                 GetSystemMetrics(SM_CYCAPTION)) +
        GetSystemMetrics(SM_CYFRAME);
    // E.g. 3 windows in an 800x600 viewport with a step of 30: width max(800-60, 400) = 740,
    // height max(600-60, 300) = 540, places max(1, min(60/30, 60/30) + 1) = 3, so the offsets are
    // 0, 30 and 60.
    const int n = int(list.size());
    const int width = std::max(r.width() - step * (n - 1), r.width() / 2);
    const int height = std::max(r.height() - step * (n - 1), r.height() / 2);
    // Offsets start again from the corner where a window would reach out of the area.
    const int places = std::max(1, std::min((r.width() - width) / step, (r.height() - height) / step) + 1);
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = list[i];
        // A maximised window is restored first, so that setGeometry takes effect on it.
        if (sub->isMaximized())
            sub->showNormal();
        const int offset = (i % places) * step;
        sub->setGeometry(offset, offset, width, height);
        sub->raise();
    }
    area->setActiveSubWindow(list.back());
}

void TCustomForm::Tile()
{
    QMdiArea* area = AreaOf(FClientHandle);
    if (!area)
        return;
    // The windows are tiled in creation order, the first at the top or left edge. Minimised and
    // hidden windows keep their places.
    const QList<QMdiSubWindow*> list = ArrangedChildren(area, QMdiArea::CreationOrder);
    if (list.isEmpty())
        return;
    const QRect r = area->viewport()->rect();
    const int n = int(list.size());
    // Horizontal tiling stacks the windows one above the other, vertical
    // tiling sets them side by side.
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = list[i];
        if (sub->isMaximized())
            sub->showNormal();
        if (TileMode == tbHorizontal) {
            // Integer division spreads the remainder: 500 pixels among 3 windows gives the bands
            // 0-166, 166-333 and 333-500.
            const int top = r.height() * i / n, bottom = r.height() * (i + 1) / n;
            sub->setGeometry(0, top, r.width(), bottom - top);
        } else {
            const int left = r.width() * i / n, right = r.width() * (i + 1) / n;
            sub->setGeometry(left, 0, right - left, r.height());
        }
    }
}

void TCustomForm::Next()
{
    // Next and Previous go through the area's own activation order; without an MDI client they do
    // nothing.
    if (QMdiArea* area = AreaOf(FClientHandle))
        area->activateNextSubWindow();
}

void TCustomForm::Previous()
{
    if (QMdiArea* area = AreaOf(FClientHandle))
        area->activatePreviousSubWindow();
}

void TCustomForm::ArrangeIcons() {}
