#pragma once
// TControl: the base of every visible control. It has bounds in its
// parent's client area, alignment and anchors, constraints, the 8-bit
// Caption/Text and Hint of the class library, font and colour (following the
// parent unless set), visibility, enabled state, a cursor and mouse events.
// Messages reach it through Perform and WindowProc, which by default is
// WndProc, which dispatches by message number to the handlers of the class
// and finally to DefaultHandler.
#include "platform/gui/graphics/Color.h"
#include "platform/gui/graphics/Font.h"
#include "platform/gui/graphics/Geometry.h"
#include "platform/gui/windows/Input.h"
#include "platform/gui/windows/Messages.h"
#include "platform/rtl/Component.h"

#include <functional>

class TWinControl;
class TCanvas;
class TFormBase;
class TControlActionLink;

using TWndMethod = std::function<void(TMessage& Message)>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TConstrainedResizeEvent =
    std::function<void(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// Cursors, as the class library numbers them.
using TCursor = int;
inline constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                         crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
                         crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15,
                         crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20,
                         crHandPoint = -21, crSizeAll = -22, crSize = -22;
bool IdentToCursor(const AnsiString& Ident, int& Cursor);
bool CursorToIdent(int Cursor, AnsiString& Ident);

// Minimum and maximum sizes of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int MaxHeight READ GetMaxHeight WRITE SetMaxHeight)
    Q_PROPERTY(int MaxWidth READ GetMaxWidth WRITE SetMaxWidth)
    Q_PROPERTY(int MinHeight READ GetMinHeight WRITE SetMinHeight)
    Q_PROPERTY(int MinWidth READ GetMinWidth WRITE SetMinWidth)
public:
    explicit TSizeConstraints(QObject* parent = nullptr) : TPersistent(parent) {}
    int GetMaxHeight() const { return MaxHeight; }
    int GetMaxWidth() const { return MaxWidth; }
    int GetMinHeight() const { return MinHeight; }
    int GetMinWidth() const { return MinWidth; }
    // A maximum below the minimum raises the minimum to it, and the other way.
    void SetMaxHeight(int Value);
    void SetMaxWidth(int Value);
    void SetMinHeight(int Value);
    void SetMinWidth(int Value);
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

private:
    void Change();
    int MaxHeight = 0;
    int MaxWidth = 0;
    int MinHeight = 0;
    int MinWidth = 0;
};

class TControl : public TComponent {
    Q_OBJECT
public:
    enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
    Q_ENUM(TAlign)
    enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
    Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
    Q_FLAG(TAnchors)

private:
    Q_PROPERTY(int Left READ GetLeft WRITE SetLeft)
    Q_PROPERTY(int Top READ GetTop WRITE SetTop)
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(int Height READ GetHeight WRITE SetHeight)
    Q_PROPERTY(TAlign Align READ GetAlign WRITE SetAlign)
    Q_PROPERTY(TAnchors Anchors READ GetAnchors WRITE SetAnchors)
    Q_PROPERTY(bool AutoSize READ GetAutoSize WRITE SetAutoSize)
    Q_PROPERTY(TSizeConstraints* Constraints READ GetConstraints)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)
    Q_PROPERTY(std::string Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(bool ShowHint READ GetShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ GetParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ GetParentColor WRITE SetParentColor)
    Q_PROPERTY(TFont* Font READ GetFont)
    Q_PROPERTY(bool ParentFont READ GetParentFont WRITE SetParentFont)
    Q_PROPERTY(int Cursor READ GetCursor WRITE SetCursor)
    Q_PROPERTY(TComponent* PopupMenu READ GetPopupMenu WRITE SetPopupMenu)
    Q_PROPERTY(TComponent* Action READ GetAction WRITE SetAction)
    Q_PROPERTY(int HelpContext MEMBER HelpContext)
    // Kept for layouts made with a designer: the size the client area had.
    Q_PROPERTY(int ClientWidth READ GetClientWidth WRITE SetClientWidth STORED false)
    Q_PROPERTY(int ClientHeight READ GetClientHeight WRITE SetClientHeight STORED false)

public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // ControlStyle flags.
    enum : unsigned {
        csAcceptsControls = 1 << 0,
        csCaptureMouse = 1 << 1,
        csDesignInteractive = 1 << 2,
        csClickEvents = 1 << 3,
        csFramed = 1 << 4,
        csSetCaption = 1 << 5,
        csOpaque = 1 << 6,
        csDoubleClicks = 1 << 7,
        csFixedWidth = 1 << 8,
        csFixedHeight = 1 << 9,
        csNoDesignVisible = 1 << 10,
        csReplicatable = 1 << 11,
        csNoStdEvents = 1 << 12,
        csDisplayDragImage = 1 << 13,
        csReflector = 1 << 14,
        csActionClient = 1 << 15,
        csMenuEvents = 1 << 16,
    };
    // ControlState flags.
    enum : unsigned {
        csLButtonDown = 1 << 0,
        csClicked = 1 << 1,
        csPalette = 1 << 2,
        csReadingState = 1 << 3,
        csAlignmentNeeded = 1 << 4,
        csFocusing = 1 << 5,
        csCreating = 1 << 6,
        csPaintCopy = 1 << 7,
        csCustomPaint = 1 << 8,
        csDestroyingHandle = 1 << 9,
        csDocking = 1 << 10,
    };
    unsigned ControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    unsigned ControlState = 0;

    // Messages.
    TWndMethod WindowProc;
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    virtual void WndProc(TMessage& Message);
    // Runs the handler of the message's number, else DefaultHandler.
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // Parent and bounds.
    TWinControl* GetParent() const { return Parent; }
    virtual void SetParent(TWinControl* AParent);
    int GetLeft() const { return Left; }
    int GetTop() const { return Top; }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    void SetLeft(int Value) { SetBounds(Value, Top, Width, Height); }
    void SetTop(int Value) { SetBounds(Left, Value, Width, Height); }
    void SetWidth(int Value) { SetBounds(Left, Top, Value, Height); }
    void SetHeight(int Value) { SetBounds(Left, Top, Width, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // Docking. ManualDock offers the control to a dock site (CM_DOCKCLIENT),
    // which decides where it goes: by default onto itself, a page control on
    // a page of its own. While docked, HostDockSite is the site, and the
    // site hears of the control's text and visibility (CM_DOCKNOTIFICATION
    // with a TDockNotifyRec); leaving (docking elsewhere, ManualFloat, being
    // freed) tells it first (CM_UNDOCKCLIENT, LParam the control).
    virtual bool ManualDock(TWinControl* NewDockSite);
    // Leaves the dock site and stands alone at the screen rectangle.
    virtual bool ManualFloat(const TRect& ScreenPos);
    virtual TWinControl* HostDockSite() const { return FHostDockSite; }
    // What a site does that takes the control: records it and lets the site
    // place it (DoAddDockClient).
    void Dock(TWinControl* NewDockSite, const TRect& ARect);
    TRect BoundsRect() const { return Bounds(Left, Top, Width, Height); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect GetClientRect();
    int GetClientWidth() { return GetClientRect().Right; }
    int GetClientHeight() { return GetClientRect().Bottom; }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    virtual void SetClientSize(int AWidth, int AHeight);
    // Where the client area's (0, 0) is on the screen.
    virtual TPoint ClientOrigin();
    TPoint ClientToScreen(const TPoint& Point);
    TPoint ScreenToClient(const TPoint& Point);
    // The position within the parent's client area; nullptr parent: unchanged.
    TPoint ClientToParent(const TPoint& Point, TWinControl* AParent = nullptr);

    TAlign GetAlign() const { return Align; }
    void SetAlign(TAlign Value);
    TAnchors GetAnchors() const { return Anchors; }
    void SetAnchors(TAnchors Value);
    bool GetAutoSize() const { return AutoSize; }
    virtual void SetAutoSize(bool Value);
    TSizeConstraints* GetConstraints() const { return Constraints; }

    // Visibility and state.
    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool GetEnabled() const { return Enabled; }
    virtual void SetEnabled(bool Value);
    // Visible and enabled up the parent chain.
    bool IsVisibleAll() const;
    virtual bool GetShowing() const;

    // Text: the caption of labels, buttons and forms, the text of edits.
    AnsiString GetText();
    void SetText(const AnsiString& Value);
    AnsiString GetCaption() { return GetText(); }
    void SetCaption(const AnsiString& Value) { SetText(Value); }
    int GetTextLen();
    int GetTextBuf(char* Buffer, int BufSize);
    void SetTextBuf(const char* Buffer);

    AnsiString GetHint() const { return Hint; }
    void SetHint(const AnsiString& Value) { Hint = Value; }
    bool GetShowHint() const { return ShowHint; }
    void SetShowHint(bool Value);
    bool GetParentShowHint() const { return ParentShowHint; }
    void SetParentShowHint(bool Value);

    TColor GetColor() const { return Color; }
    void SetColor(TColor Value);
    bool GetParentColor() const { return ParentColor; }
    void SetParentColor(bool Value);
    TFont* GetFont() const { return Font; }
    void SetFont(TFont* Value) { Font->Assign(Value); }
    bool GetParentFont() const { return ParentFont; }
    void SetParentFont(bool Value);
    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor Value);
    TComponent* GetPopupMenu() const { return PopupMenu; }
    void SetPopupMenu(TComponent* Value);

    // Painting: Invalidate marks the control for painting, Update paints what
    // is marked now, Repaint and Refresh do both.
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();
    virtual void SetZOrder(bool TopMost);

    // The form the control sits on (nullptr when none).
    TFormBase* ParentForm() const;
    bool MouseCapture() const;
    void SetMouseCapture(bool Value);
    virtual void Click();
    virtual void DblClick();

    // Events.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;
    TContextPopupEvent OnContextPopup;

    // Layouts.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void Loaded() override;

    // Anchors: the place kept relative to the parent's edges.
    void UpdateAnchorRules();
    // Re-applies size rules (auto size, constraints) to the current bounds.
    virtual void AdjustSize();
    // Asks the parent to align its controls again because of this one.
    virtual void RequestAlign();

    // True for TWinControl (and only there: its parent sorts its controls by it).
    virtual bool IsWindowed() const { return false; }
    // Texts read left to right here; the class library's right-to-left
    // helpers answer accordingly.
    bool UseRightToLeftAlignment() const { return false; }
    bool UseRightToLeftReading() const { return false; }
    unsigned DrawTextBiDiModeFlags(unsigned Flags) const { return Flags; }
    unsigned DrawTextBiDiModeFlagsReadingOnly() const { return 0; }

    // The topic of the program's help about this control (0: none).
    int HelpContext = 0;

    // Actions (Actions.h, where these are defined): a linked action gives
    // the control its caption, hint, enabled and visible state, and a click
    // without an OnClick of its own executes it.
    TComponent* GetAction() const;
    void SetAction(TComponent* Value);
    TControlActionLink* ActionLink = nullptr;
    // Takes the action's values; with CheckDefaults only where the control
    // still has its default (empty caption, enabled, ...).
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    // The link that suits this kind of control.
    virtual TControlActionLink* CreateActionLink();
    // Lets the linked action update itself (OnUpdate) now.
    virtual void InitiateAction();
    // An action without handlers of its own offered to this control as its
    // target: executes (updates) it here when the action handles the control.
    virtual bool ExecuteAction(TObject* Action);
    virtual bool UpdateAction(TObject* Action);

protected:
    virtual void Resize();
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
    virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight);
    bool CheckNewSize(int& NewWidth, int& NewHeight);
    bool DoCanResize(int& NewWidth, int& NewHeight);
    bool DoCanAutoSize(int& NewWidth, int& NewHeight);
    void DoConstrainedResize(int& NewWidth, int& NewHeight);
    virtual void ConstraintsChanged();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void VisibleChanging() {}
    // Whether the text of a WM_SETTEXT being handled is UTF-16 (it came
    // from a Unicode window) or 8-bit.
    virtual bool TextMessageIsWide(const TMessage& Message) const
    {
        (void)Message;
        return false;
    }
    // Sets a "follows the parent" flag (ParentColor, ParentFont, ...) and
    // tells the control with Notify when it has a parent.
    void SetParentFlag(bool& Flag, bool Value, UINT Notify);
    // The control moved or changed size on its parent.
    virtual void BoundsMoved() {}
    // Invalidates the control's area on its parent.
    void InvalidateControl(bool IsVisible, bool IsOpaque);
    virtual void Changed();
    TWinControl* Parent = nullptr;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TAlign Align = alNone;
    TAnchors Anchors = TAnchors(akLeft) | akTop;
    bool AutoSize = false;
    bool Visible = true;
    bool Enabled = true;
    TColor Color = clWindow;
    bool ParentColor = true;
    TFont* Font;
    bool ParentFont = true;
    bool ShowHint = false;
    bool ParentShowHint = true;
    TCursor Cursor = crDefault;
    AnsiString Hint;
    TComponent* PopupMenu = nullptr;
    TSizeConstraints* Constraints;
    // The 8-bit text of a control without a window (and of graphic controls).
    AnsiString Text;
    // Set while the parent aligns or anchors the control.
    bool AnchorMove = false;
    TPoint AnchorRules;
    TPoint OriginalParentSize;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TControl);

    // Message handlers.
    void WMLButtonDown(TMessage& Message);
    void WMLButtonUp(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    void WMRButtonDown(TMessage& Message);
    void WMRButtonUp(TMessage& Message);
    void WMRButtonDblClk(TMessage& Message);
    void WMMButtonDown(TMessage& Message);
    void WMMButtonUp(TMessage& Message);
    void WMMouseMove(TMessage& Message);
    void WMContextMenu(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMParentFontChanged(TMessage& Message);
    void CMParentColorChanged(TMessage& Message);
    void CMParentShowHintChanged(TMessage& Message);
    void CMHitTest(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);

    void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
    void DoMouseUp(TMessage& Message, TMouseButton Button);
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    friend class TWinControl;
    friend class TApplication;

private:
    // Leaves the dock site, telling it first.
    void Undock();
    TWinControl* FHostDockSite = nullptr;
    void FontChanged(TObject* Sender);
    void DoContextPopup(TPoint MousePos, bool& Handled);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TControl::TAnchors)

// What CM_DOCKNOTIFICATION tells a dock site (WParam the client): the
// client's message (WM_SETTEXT, CM_VISIBLECHANGED) and, for WM_SETTEXT,
// whether its text (MsgLParam) is UTF-16, as on a Unicode window, or 8-bit.
struct TDockNotifyRec {
    UINT ClientMsg = 0;
    WPARAM MsgWParam = 0;
    LPARAM MsgLParam = 0;
    bool WideText = false;
};

using TAlign = TControl::TAlign;
using TAnchorKind = TControl::TAnchorKind;
using TAnchors = TControl::TAnchors;
inline constexpr TAlign alNone = TControl::alNone, alTop = TControl::alTop, alBottom = TControl::alBottom,
                        alLeft = TControl::alLeft, alRight = TControl::alRight, alClient = TControl::alClient,
                        alCustom = TControl::alCustom;
inline constexpr TAnchorKind akLeft = TControl::akLeft, akTop = TControl::akTop, akRight = TControl::akRight,
                             akBottom = TControl::akBottom;

// Runs the action of a control's link (defined with the actions).
bool ActionLinkExecute(TControlActionLink* Link, TObject* Sender);

// The control that gets the mouse until the button is released.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// Tells the application that a control goes (it may be under the mouse or
// showing a hint).
void ControlDestroyed(TControl* Control);
// Shows an exception that escaped an event handler and lets the program go on.
void ApplicationHandleException(TObject* Sender);

// Shows a pop-up menu component at a screen point; installed by the menus.
// Returns false when the component is not a menu it knows.
extern std::function<bool(TComponent* Menu, TControl* Control, TPoint ScreenPoint)> PopupMenuHook;

// Mouse position and keys of a mouse message.
inline int MouseX(const TMessage& m)
{
    return int(short(m.LParamLo()));
}
inline int MouseY(const TMessage& m)
{
    return int(short(m.LParamHi()));
}
TShiftState KeysToShiftState(WPARAM Keys);
