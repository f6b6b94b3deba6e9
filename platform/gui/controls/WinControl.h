#pragma once
// TWinControl: a control with a window. Its window is made when it is first
// needed (the control becomes showing, or someone asks for the handle):
// CreateWnd fills the creation parameters, registers the window class and
// calls CreateWindowHandle, which a class overrides to make another kind of
// window (the Unicode widget layer makes Unicode windows there). Messages
// sent to the window run through MainWndProc into WindowProc; what the
// control does not handle goes on to DefWndProc, the window class's own
// procedure. RecreateWnd destroys the window and makes a new one, keeping the
// text. Children: graphic controls are painted by this control onto its own
// surface; windowed children have windows inside this one. AlignControls
// places children by Align, Anchors and constraints.
#include "platform/gui/controls/Control.h"
#include "platform/gui/windows/WindowObject.h"

#include <vector>

class TControlCanvas;

struct TCreateParams {
    AnsiString Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    WNDCLASS WindowClass;
    AnsiString WinClassName;
};

class TWinControl : public TControl {
    Q_OBJECT
    Q_PROPERTY(int TabOrder READ GetTabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ GetTabStop WRITE SetTabStop)
    Q_PROPERTY(bool Ctl3D READ GetCtl3D WRITE SetCtl3D)
    Q_PROPERTY(bool ParentCtl3D READ GetParentCtl3D WRITE SetParentCtl3D)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // The window.
    HWND Handle();
    HWND WindowHandle() const { return FHandle; }
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    // The procedure that handles what the control leaves to the window.
    WNDPROC DefWndProc;
    void MainWndProc(TMessage& Message);
    // Destroys the window and makes it again (when it exists).
    void RecreateWnd();
    // A window without a parent control sits inside this one.
    HWND ParentWindow = nullptr;

    // Children.
    int ControlCount() const { return int(ControlsList.size() + WinControlsList.size()); }
    // Graphic controls first, then windowed ones, each in z-order (bottom first).
    TControl* Controls(int Index) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(TControl* Control) const;
    // The child at a client point (graphic ones only unless AllowWinControls).
    TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false);
    // Sends the message to every child until one sets a result.
    void Broadcast(TMessage& Message);
    void NotifyControls(UINT Msg);
    TWinControl* FindChildControl(const AnsiString& ControlName);

    // Alignment.
    void DisableAlign();
    void EnableAlign();
    void Realign();
    void AlignControl(TControl* AControl);
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void AdjustClientRect(TRect& Rect);
    bool AlignDisabled() const { return AlignLevel != 0; }

    // The controls docked here, in the order they came.
    int DockClientCount() const { return int(DockClientList.size()); }
    TControl* DockClients(int Index) const;

    // Focus.
    virtual bool CanFocus();
    bool Focused();
    virtual void SetFocus();
    int GetTabOrder() const;
    void SetTabOrder(int Value);
    bool GetTabStop() const { return TabStop; }
    void SetTabStop(bool Value);
    void GetTabOrderList(std::vector<TWinControl*>& List);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                 bool CheckParent);
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    void SelectFirst();
    bool GetCtl3D() const { return Ctl3D; }
    void SetCtl3D(bool Value);
    bool GetParentCtl3D() const { return ParentCtl3D; }
    void SetParentCtl3D(bool Value);

    TRect GetClientRect() override;
    TPoint ClientOrigin() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    void SetZOrder(bool TopMost) override;
    bool GetShowing() const override { return FShowing; }
    // Final: whatever is windowed is a TWinControl and the other way round.
    bool IsWindowed() const final { return true; }
    void SetParent(TWinControl* AParent) override;
    void ScrollBy(int DeltaX, int DeltaY);
    // Paints the children that are graphic controls onto DC (their parent's surface).
    void PaintControls(TCanvas* DC, TControl* First);
    // The frame widths between the window's outer edge and its client area.
    virtual TRect NonClientMargins();
    // Gives a window shown by a Qt widget of its own (an edit line, a button)
    // the control's colour and font colour.
    virtual void UpdateWidgetColors();
    // The canvas that draws on the client area of this control's window.
    TControlCanvas* ClientCanvas();

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void Loaded() override;

    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void WndProc(TMessage& Message) override;

    // The class library's key handling: form key preview first, then the
    // control's own events; true when a handler swallowed the key.
    bool DoKeyDown(TMessage& Message);
    bool DoKeyPress(TMessage& Message);
    bool DoKeyUp(TMessage& Message);

protected:
    virtual void CreateParams(TCreateParams& Params);
    // Takes over the window class of a system class (its widget and its
    // procedure as DefWndProc).
    void CreateSubClass(TCreateParams& Params, const AnsiString& ClassName);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    void CreateHandle();
    void DestroyHandle();
    virtual void UpdateShowing();
    void UpdateControlState();
    virtual void ShowControl(TControl* AControl);
    virtual void PaintWindow(TCanvas* DC);
    void PaintHandler(TCanvas* DC);
    // Drawn last in each paint, over the graphic children and within the same
    // clipping: what a window shows on top of its children, such as the
    // feedback of a drag. Nothing by default.
    virtual void PaintOverControls(TCanvas* DC) { (void)DC; }
    // Runs Paint with the client canvas locked (PaintWindow of painting controls).
    void PaintLocked(const std::function<void()>& Paint);
    virtual void SetParentWindowHandle(HWND Value) { ParentWindow = Value; }
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void DoEnter();
    virtual void DoExit();
    // Where mouse messages for a graphic child go instead (true when sent there).
    bool IsControlMouseMsg(TMessage& Message);
    void UpdateBounds();
    virtual void ControlsAligned() {}
    // Places a control docked here (its parent becomes this control).
    virtual void DoAddDockClient(TControl* Client, const TRect& ARect);
    bool TextMessageIsWide(const TMessage& Message) const override;
    void RemoveFocus(bool Removing);

    void WMPaint(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMWindowPosChanged(TMessage& Message);
    void WMCommand(TMessage& Message);
    void WMNotify(TMessage& Message);
    void WMKeyDown(TMessage& Message);
    void WMKeyUp(TMessage& Message);
    void WMChar(TMessage& Message);
    void WMSysKeyDown(TMessage& Message);
    void WMSysChar(TMessage& Message);
    void WMNCDestroy(TMessage& Message);
    void CNKeyDown(TMessage& Message);
    void CNChar(TMessage& Message);
    void CNSysKeyDown(TMessage& Message);
    void CNSysChar(TMessage& Message);
    void CMEnter(TMessage& Message);
    void CMExit(TMessage& Message);
    void CMShowingChanged(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMInvalidate(TMessage& Message);
    void CMRecreateWnd(TMessage& Message);

    HWND FHandle = nullptr;
    bool FShowing = false;
    bool TabStop = false;
    // A tab order read from a layout, applied when the parent has loaded.
    int TabOrderPending = -1;
    bool Ctl3D = true;
    bool ParentCtl3D = true;
    std::vector<TControl*> ControlsList;
    std::vector<TWinControl*> WinControlsList;
    std::vector<TWinControl*> TabList;
    std::vector<TControl*> DockClientList;
    int AlignLevel = 0;
    // Set while a message from the window (not from Perform) is handled, so
    // that it can go on to the window procedure as it came.
    const TMessage* WindowMessage = nullptr;
    TControlCanvas* Canvas = nullptr;

    friend class TControl;
    friend class TCustomForm;
    friend class TApplication;
    friend LRESULT InitWndProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
};

// Alt+letter on a label or static text: focuses FocusControl when the letter
// is the caption's hot key (Matches), the label is enabled and shows hot
// keys, and the control can take the focus; true when it did.
bool FocusControlByAccel(TWinControl* FocusControl, bool Enabled, bool ShowAccelChar, bool Matches);

// The control whose window a handle is (nullptr for other windows).
TWinControl* FindControl(HWND Handle);
// The control behind a widget (its window's control).
TWinControl* FindControlOfWidget(const class QWidget* Widget);
// The innermost control (graphic ones too) at a screen point.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);

// The control whose window is being made (CreateWnd sets it for the class's
// first procedure, which binds the new window to the control).
extern TWinControl* CreationControl;
// The first procedure of every window class the controls register.
LRESULT InitWndProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
