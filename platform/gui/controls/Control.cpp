/*
 * Implements the base control, an object with no window of its own that receives messages through
 * WindowProc, which defaults to WndProc. WndProc tracks the left button, Dispatch sends each
 * message to its handler, and DefaultHandler keeps the control's text. A new size goes through
 * CheckNewSize (OnCanResize, the size constraints, then autosize) before SetBounds stores it,
 * updates the anchor rules, asks the parent to realign and redraws the parent's area. Font, colour
 * and hint are taken from the parent through CM_PARENT* messages until set directly. Docking keeps
 * the site's client list and the control's site pointer in step. Application behaviour goes
 * through ApplicationHooks and PopupMenuHook, which do nothing until installed.
 */
#include "platform/gui/controls/Control.h"

#include "platform/gui/controls/ApplicationHooks.h"
#include "platform/gui/controls/ControlCanvas.h"
#include "platform/gui/controls/FormBase.h"
#include "platform/gui/controls/WinControl.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"

#include <algorithm>
#include <cstring>

// Shows Menu for Control at a screen point and answers true when it did; while empty,
// WM_CONTEXTMENU falls through to DefaultHandler.
std::function<bool(TComponent* Menu, TControl* Control, TPoint ScreenPoint)> PopupMenuHook;
TApplicationHooks& ApplicationHooks()
{
    // A static local is made on its first call, so hooks installed while globals are still being
    // made land in the same object.
    static TApplicationHooks hooks;
    return hooks;
}

void ControlDestroyed(TControl* Control)
{
    // Capture is dropped first so that it never points at a freed control.
    if (GetCaptureControl() == Control)
        SetCaptureControl(nullptr);
    if (ApplicationHooks().ControlDestroyed)
        ApplicationHooks().ControlDestroyed(Control);
}

void ApplicationHandleException(TObject* Sender)
{
    if (ApplicationHooks().HandleException)
        ApplicationHooks().HandleException(Sender);
}

TFormBase* ParentFormOf(TControl* Control)
{
    if (!Control)
        return nullptr;
    // Only the topmost parent is tested, so the result is null when that root is not a TFormBase,
    // even if a form lies between.
    while (Control->GetParent())
        Control = Control->GetParent();
    return qobject_cast<TFormBase*>(Control);
}

namespace {

struct CursorName {
    TCursor Cursor;
    const char* Name;
};
// CursorToIdent returns the first entry with a matching value, so the order of this table decides
// which name a value is written as.
constexpr CursorName CursorNames[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},     {crSize, "crSize"},
};

bool SameIdent(const AnsiString& a, const char* b)
{
    // The compare ignores ASCII case and needs equal length: "CRARROW" matches "crArrow" but
    // "crArr" does not.
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Layouts name colours ("clBtnFace") and cursors ("crHandPoint").
const bool NamesRegistered = [] {
    // The lambda runs while this file's globals are made, so both name sets are registered before
    // layouts are read in the program's main code.
    RegisterIntegerConsts(
        "TCursor",
        [](const AnsiString& ident, int64_t& value) {
            int cursor = 0;
            if (!IdentToCursor(ident, cursor))
                return false;
            value = cursor;
            return true;
        },
        [](int64_t value, AnsiString& ident) { return CursorToIdent(int(value), ident); });
    RegisterIntegerConsts(
        "TColor",
        [](const AnsiString& ident, int64_t& value) {
            TColor color = 0;
            if (!IdentToColor(ident.c_str(), color))
                return false;
            value = color;
            return true;
        },
        [](int64_t value, AnsiString& ident) {
            const char* name = ColorToIdent(TColor(value));
            // A null name means the colour has no identifier, and the value is then not written by
            // name.
            if (!name)
                return false;
            ident = name;
            return true;
        });
    return true;
}();

} // namespace

bool IdentToCursor(const AnsiString& Ident, int& Cursor)
{
    for (const CursorName& c : CursorNames)
        if (SameIdent(Ident, c.Name)) {
            Cursor = c.Cursor;
            return true;
        }
    return false;
}

bool CursorToIdent(int Cursor, AnsiString& Ident)
{
    for (const CursorName& c : CursorNames)
        if (c.Cursor == Cursor) {
            Ident = c.Name;
            return true;
        }
    return false;
}

TShiftState KeysToShiftState(WPARAM Keys)
{
    TShiftState s = 0;
    // Mouse messages carry no Alt flag in their key state, so Alt is read from the keyboard; a
    // negative GetKeyState means the key is down.
    if (Keys & MK_SHIFT)
        s |= ssShift;
    if (Keys & MK_CONTROL)
        s |= ssCtrl;
    if (Keys & MK_LBUTTON)
        s |= ssLeft;
    if (Keys & MK_RBUTTON)
        s |= ssRight;
    if (Keys & MK_MBUTTON)
        s |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0)
        s |= ssAlt;
    return s;
}

// ------------------------------------------------------ TSizeConstraints

void TSizeConstraints::SetMaxHeight(int Value)
{
    if (Value == MaxHeight)
        return;
    MaxHeight = Value;
    // A maximum of zero means no limit; a positive maximum below the minimum pulls the minimum
    // down: MinHeight 50 and SetMaxHeight(30) leave both at 30.
    if (Value > 0 && Value < MinHeight)
        MinHeight = Value;
    Change();
}

void TSizeConstraints::SetMaxWidth(int Value)
{
    if (Value == MaxWidth)
        return;
    MaxWidth = Value;
    if (Value > 0 && Value < MinWidth)
        MinWidth = Value;
    Change();
}

void TSizeConstraints::SetMinHeight(int Value)
{
    if (Value == MinHeight)
        return;
    MinHeight = Value;
    // A minimum above a set maximum pushes the maximum up: MaxHeight 100 and SetMinHeight(150)
    // leave both at 150; with MaxHeight 0 nothing else changes.
    if (MaxHeight > 0 && Value > MaxHeight)
        MaxHeight = Value;
    Change();
}

void TSizeConstraints::SetMinWidth(int Value)
{
    if (Value == MinWidth)
        return;
    MinWidth = Value;
    if (MaxWidth > 0 && Value > MaxWidth)
        MaxWidth = Value;
    Change();
}

void TSizeConstraints::Assign(TPersistent* Source)
{
    auto* other = qobject_cast<TSizeConstraints*>(Source);
    if (!other) {
        // Any other source goes to the base class, which decides whether it can be taken.
        TPersistent::Assign(Source);
        return;
    }
    // The four values are copied directly, bypassing the setters' cross checks, and OnChange fires
    // once for all of them.
    MinHeight = other->MinHeight;
    MaxHeight = other->MaxHeight;
    MinWidth = other->MinWidth;
    MaxWidth = other->MaxWidth;
    Change();
}

void TSizeConstraints::Change()
{
    if (OnChange)
        OnChange(this);
}

// --------------------------------------------------------------- TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), Font(new TFont(this)), Constraints(new TSizeConstraints(this))
{
    // WindowProc can be replaced to see messages before WndProc; Perform calls WndProc directly if
    // it is emptied.
    WindowProc = [this](TMessage& m) { WndProc(m); };
    // A font changed through its own setters reaches FontChanged, which stops the control taking
    // its parent's font.
    Font->OnChange = [this](TObject* s) { FontChanged(s); };
    Constraints->OnChange = [this](TObject*) { ConstraintsChanged(); };
}

TControl::~TControl()
{
    // The hooks hear of the control while it still has its parent.
    ControlDestroyed(this);
    if (Parent)
        Parent->RemoveControl(this);
    // The site hears of it once the control has left its parent, so that
    // it can free what held the control (a page) without freeing it twice.
    Undock();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // The result starts at zero, and that is what Perform returns when no handler sets it.
    TMessage m{Msg, WParam, LParam, 0};
    if (WindowProc)
        WindowProc(m);
    else
        WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message)
{
    // Keep track of the left button being down over the control.
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
        // Without csCaptureMouse any mouse message except a move clears the down flag first, so it
        // lasts only while nothing but moves arrive.
        if (!(ControlStyle & csCaptureMouse) && Message.Msg != WM_MOUSEMOVE)
            ControlState &= ~unsigned(csLButtonDown);
        if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK)
            ControlState |= csLButtonDown;
        else if (Message.Msg == WM_LBUTTONUP)
            ControlState &= ~unsigned(csLButtonDown);
    }
    Dispatch(Message);
    // After its own handling, a docked control tells its site of text and visibility changes; the
    // wide flag says how the text pointer in LParam must be read.
    if (FHostDockSite && (Message.Msg == WM_SETTEXT || Message.Msg == CM_VISIBLECHANGED)) {
        TDockNotifyRec notify{Message.Msg, Message.WParam, Message.LParam,
                              Message.Msg == WM_SETTEXT && TextMessageIsWide(Message)};
        FHostDockSite->Perform(CM_DOCKNOTIFICATION, WPARAM(this), LPARAM(&notify));
    }
}

void TControl::Dock(TWinControl* NewDockSite, const TRect& ARect)
{
    // Docking again to the same site leaves the lists alone but still hands the site the new
    // rectangle.
    if (FHostDockSite != NewDockSite) {
        if (FHostDockSite)
            std::erase(FHostDockSite->DockClientList, this);
        FHostDockSite = NewDockSite;
        if (NewDockSite)
            NewDockSite->DockClientList.push_back(this);
    }
    if (NewDockSite)
        NewDockSite->DoAddDockClient(this, ARect);
}

void TControl::Undock()
{
    TWinControl* site = FHostDockSite;
    if (!site)
        return;
    // The list entry and the pointer are cleared before CM_UNDOCKCLIENT, so the site's handler
    // sees the control already gone and a nested Undock returns at once.
    std::erase(site->DockClientList, this);
    FHostDockSite = nullptr;
    site->Perform(CM_UNDOCKCLIENT, 0, LPARAM(this));
}

bool TControl::ManualDock(TWinControl* NewDockSite)
{
    if (!NewDockSite || NewDockSite == this)
        return false;
    // A control never docks inside itself.
    if (auto* self = dynamic_cast<TWinControl*>(this); self && self->ContainsControl(NewDockSite))
        return false;
    // A control already on this site succeeds without any message.
    if (FHostDockSite == NewDockSite)
        return true;
    Undock();
    TRect rect = NewDockSite->GetClientRect();
    // The site's CM_DOCKCLIENT handler does the docking; success is judged by whether the control
    // now points at that site.
    NewDockSite->Perform(CM_DOCKCLIENT, WPARAM(this), LPARAM(&rect));
    return FHostDockSite == NewDockSite;
}

bool TControl::ManualFloat(const TRect& ScreenPos)
{
    // With the parent dropped, ScreenPos's left and top are stored as Left and Top; the answer is
    // always true.
    Undock();
    if (Parent)
        SetParent(nullptr);
    SetBounds(ScreenPos.Left, ScreenPos.Top, ScreenPos.Width(), ScreenPos.Height());
    return true;
}

void TControl::Dispatch(TMessage& Message)
{
    // Messages without a case here go to DefaultHandler.
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        WMLButtonDown(Message);
        break;
    case WM_LBUTTONUP:
        WMLButtonUp(Message);
        break;
    case WM_LBUTTONDBLCLK:
        WMLButtonDblClk(Message);
        break;
    case WM_RBUTTONDOWN:
        WMRButtonDown(Message);
        break;
    case WM_RBUTTONUP:
        WMRButtonUp(Message);
        break;
    case WM_RBUTTONDBLCLK:
        WMRButtonDblClk(Message);
        break;
    case WM_MBUTTONDOWN:
        WMMButtonDown(Message);
        break;
    case WM_MBUTTONUP:
        WMMButtonUp(Message);
        break;
    case WM_MOUSEMOVE:
        WMMouseMove(Message);
        break;
    case WM_CONTEXTMENU:
        WMContextMenu(Message);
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
    case CM_COLORCHANGED:
        CMColorChanged(Message);
        break;
    case CM_PARENTFONTCHANGED:
        CMParentFontChanged(Message);
        break;
    case CM_PARENTCOLORCHANGED:
        CMParentColorChanged(Message);
        break;
    case CM_PARENTSHOWHINTCHANGED:
        CMParentShowHintChanged(Message);
        break;
    case CM_HITTEST:
        CMHitTest(Message);
        break;
    case CM_MOUSEENTER:
        CMMouseEnter(Message);
        break;
    case CM_MOUSELEAVE:
        CMMouseLeave(Message);
        break;
    default:
        DefaultHandler(Message);
        break;
    }
}

void TControl::DefaultHandler(TMessage& Message)
{
    // A control without a window keeps its own text.
    switch (Message.Msg) {
    case WM_GETTEXT: {
        // A null buffer or a size of zero answers 0 and writes nothing.
        if (!Message.LParam || Message.WParam == 0) {
            Message.Result = 0;
            break;
        }
        // At most WParam-1 characters are copied, then a terminator: text "Hello" with WParam 4
        // gives "Hel" and a result of 3.
        const size_t n = std::min(Text.size(), size_t(Message.WParam - 1));
        auto* out = reinterpret_cast<char*>(Message.LParam);
        std::memcpy(out, Text.data(), n);
        out[n] = 0;
        Message.Result = LRESULT(n);
        break;
    }
    case WM_GETTEXTLENGTH:
        Message.Result = LRESULT(Text.size());
        break;
    case WM_SETTEXT:
        // A null LParam clears the text.
        Text = Message.LParam ? AnsiString(reinterpret_cast<const char*>(Message.LParam)) : AnsiString();
        Message.Result = 1;
        break;
    default:
        Message.Result = 0;
        break;
    }
}

void TControl::SetParent(TWinControl* AParent)
{
    if (Parent == AParent)
        return;
    // Only the control itself is refused here; a deeper loop is not checked.
    if (AParent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    // The control leaves its old parent before joining the new one, and the anchor rules are
    // worked out after insertion because they read the new parent's client rect.
    if (Parent)
        Parent->RemoveControl(this);
    if (AParent) {
        AParent->InsertControl(this);
        UpdateAnchorRules();
    }
}

TComponent* TControl::GetParentComponent() const
{
    return Parent;
}

void TControl::SetParentComponent(TComponent* Value)
{
    // A value that is not a TWinControl is ignored.
    if (auto* parent = qobject_cast<TWinControl*>(Value))
        SetParent(parent);
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // A control read from a layout takes its parent's hint setting over once
    // both are read, as one made at run time does when it is inserted.
    if (Parent && ParentShowHint)
        Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    // Anchor rules and autosize are put off while csLoading is set; this is where they are
    // computed once the layout has been read.
    UpdateAnchorRules();
    if (AutoSize)
        AdjustSize();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // PopupMenu registers for free notification in SetPopupMenu, so a freed menu is not left
    // pointed at here.
    if (Operation == opRemove && AComponent == PopupMenu)
        PopupMenu = nullptr;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // CheckNewSize may change AWidth and AHeight before the compare; a refused size leaves the
    // bounds as they were.
    if (CheckNewSize(AWidth, AHeight) &&
        (ALeft != Left || ATop != Top || AWidth != Width || AHeight != Height)) {
        // The old area is invalidated before moving so the parent redraws where the control was;
        // Invalidate afterwards marks the new area.
        InvalidateControl(Visible, false);
        Left = ALeft;
        Top = ATop;
        Width = AWidth;
        Height = AHeight;
        UpdateAnchorRules();
        BoundsMoved();
        Invalidate();
        RequestAlign();
        // OnResize does not fire while the control is being loaded.
        if (!(ComponentState & csLoading))
            Resize();
    }
}

TRect TControl::GetClientRect()
{
    return TRect(0, 0, Width, Height);
}

void TControl::SetClientWidth(int Value)
{
    SetClientSize(Value, GetClientHeight());
}

void TControl::SetClientHeight(int Value)
{
    SetClientSize(GetClientWidth(), Value);
}

void TControl::SetClientSize(int AWidth, int AHeight)
{
    // The difference between outer size and client rect is kept: here they are equal, but a class
    // whose client rect is 96 wide at Width 100 gets Width 54 from SetClientWidth(50).
    const TRect client = GetClientRect();
    SetBounds(Left, Top, Width - client.Right + AWidth, Height - client.Bottom + AHeight);
}

TPoint TControl::ClientOrigin()
{
    if (!Parent)
        throw EInvalidOperation("Control '" + Name + "' has no parent window");
    // The origin is the parent's client origin plus Left and Top, so without a parent at some
    // level this throws.
    TPoint origin = Parent->ClientOrigin();
    return TPoint(origin.X + Left, origin.Y + Top);
}

TPoint TControl::ClientToScreen(const TPoint& Point)
{
    const TPoint origin = ClientOrigin();
    return TPoint(Point.X + origin.X, Point.Y + origin.Y);
}

TPoint TControl::ScreenToClient(const TPoint& Point)
{
    const TPoint origin = ClientOrigin();
    return TPoint(Point.X - origin.X, Point.Y - origin.Y);
}

TPoint TControl::ClientToParent(const TPoint& Point, TWinControl* AParent)
{
    if (!AParent)
        AParent = Parent;
    if (!AParent)
        throw EInvalidOperation("Control '" + Name + "' has no parent window");
    TPoint p = Point;
    // Left and Top are summed up to AParent: a control at (5,5) in a panel at (10,20) maps (1,1)
    // to (16,26) in the panel's parent; reaching the root without meeting AParent throws.
    for (const TControl* c = this; c && c != AParent; c = c->Parent) {
        p.X += c->Left;
        p.Y += c->Top;
        if (!c->Parent)
            throw EInvalidOperation("'" + AParent->Name + "' is not a parent of '" + Name + "'");
    }
    return p;
}

void TControl::SetAlign(TAlign Value)
{
    if (Align == Value)
        return;
    const TAlign old = Align;
    Align = Value;
    // Aligned controls follow their edges; Anchors say which.
    switch (Value) {
    case alTop:
        // Each alignment anchors the edges it follows; alTop, for example, keeps left, top and
        // right.
        Anchors = TAnchors(akLeft) | akTop | akRight;
        break;
    case alBottom:
        Anchors = TAnchors(akLeft) | akRight | akBottom;
        break;
    case alLeft:
        Anchors = TAnchors(akLeft) | akTop | akBottom;
        break;
    case alRight:
        Anchors = TAnchors(akRight) | akTop | akBottom;
        break;
    case alClient:
        Anchors = TAnchors(akLeft) | akTop | akRight | akBottom;
        break;
    default:
        // Going back to no alignment resets the anchors to left and top; other values keep them
        // when there was no alignment before.
        if (old != alNone)
            Anchors = TAnchors(akLeft) | akTop;
        break;
    }
    // Leaving an alignment runs the current bounds through the size checks again; they change only
    // if those checks adjust them.
    if (!(ComponentState & csLoading) && old != alNone && Value == alNone)
        SetBounds(Left, Top, Width, Height);
    RequestAlign();
}

void TControl::SetAnchors(TAnchors Value)
{
    if (Anchors == Value)
        return;
    Anchors = Value;
    if (!(ComponentState & csLoading))
        UpdateAnchorRules();
}

void TControl::UpdateAnchorRules()
{
    // While AnchorMove is set nothing is recorded; left and top anchors need no rules and clear
    // the recorded parent size to zero.
    if (AnchorMove || (ComponentState & csLoading))
        return;
    if (Anchors == (TAnchors(akLeft) | akTop)) {
        OriginalParentSize = TPoint(0, 0);
        return;
    }
    // With both side anchors the width is kept, with one the distance from that side is kept, with
    // neither the centre: Left 10 and Width 30 store 25.
    if (Anchors & akRight)
        AnchorRules.X = (Anchors & akLeft) ? Width : Left;
    else
        AnchorRules.X = Left + Width / 2;
    if (Anchors & akBottom)
        AnchorRules.Y = (Anchors & akTop) ? Height : Top;
    else
        AnchorRules.Y = Top + Height / 2;
    // Without a parent the recorded parent size keeps its old value.
    if (Parent) {
        const TRect client = Parent->GetClientRect();
        OriginalParentSize = TPoint(client.Right, client.Bottom);
    }
}

void TControl::SetAutoSize(bool Value)
{
    if (AutoSize == Value)
        return;
    AutoSize = Value;
    if (Value)
        AdjustSize();
}

void TControl::AdjustSize()
{
    // Re-running SetBounds with the current bounds lets constraints and autosize change the size.
    if (!(ComponentState & csLoading))
        SetBounds(Left, Top, Width, Height);
}

void TControl::RequestAlign()
{
    if (Parent)
        Parent->AlignControl(this);
}

bool TControl::CanResize(int& NewWidth, int& NewHeight)
{
    // Without a handler every size is allowed; a handler may change the size or refuse it.
    bool result = true;
    if (OnCanResize)
        OnCanResize(this, NewWidth, NewHeight, result);
    return result;
}

bool TControl::CanAutoSize(int&, int&)
{
    return true;
}

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)
{
    if (OnConstrainedResize)
        OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

void TControl::DoConstrainedResize(int& NewWidth, int& NewHeight)
{
    int minWidth = Constraints->GetMinWidth();
    int minHeight = Constraints->GetMinHeight();
    int maxWidth = Constraints->GetMaxWidth();
    int maxHeight = Constraints->GetMaxHeight();
    ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
    // The maximum is checked first and zero means no limit: with 50 to 200, a width of 300 becomes
    // 200 and one of 20 becomes 50.
    if (maxWidth > 0 && NewWidth > maxWidth)
        NewWidth = maxWidth;
    else if (minWidth > 0 && NewWidth < minWidth)
        NewWidth = minWidth;
    if (maxHeight > 0 && NewHeight > maxHeight)
        NewHeight = maxHeight;
    else if (minHeight > 0 && NewHeight < minHeight)
        NewHeight = minHeight;
}

bool TControl::DoCanResize(int& NewWidth, int& NewHeight)
{
    const bool result = CanResize(NewWidth, NewHeight);
    if (result)
        DoConstrainedResize(NewWidth, NewHeight);
    return result;
}

bool TControl::DoCanAutoSize(int& NewWidth, int& NewHeight)
{
    // A client-aligned control takes the size its parent gives it, so autosize is not applied.
    if (Align == alClient)
        return true;
    int w = NewWidth, h = NewHeight;
    const bool result = CanAutoSize(w, h);
    // Only the sides the alignment leaves free take the autosize result: width for alLeft and
    // alRight, height for alTop and alBottom, both for alNone.
    if (Align == alNone || Align == alLeft || Align == alRight)
        NewWidth = w;
    if (Align == alNone || Align == alTop || Align == alBottom)
        NewHeight = h;
    return result;
}

bool TControl::CheckNewSize(int& NewWidth, int& NewHeight)
{
    int w = NewWidth, h = NewHeight;
    if (!DoCanResize(w, h))
        return false;
    int w2 = w, h2 = h;
    // The size is taken when autosize is off or agrees with it; otherwise the autosized size must
    // pass the resize checks again, and that size is the one stored.
    const bool result = !AutoSize || (DoCanAutoSize(w2, h2) && w2 == w && h2 == h) || DoCanResize(w2, h2);
    if (result) {
        NewWidth = w2;
        NewHeight = h2;
    }
    return result;
}

void TControl::ConstraintsChanged()
{
    AdjustSize();
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::SetVisible(bool Value)
{
    if (Visible == Value)
        return;
    // VisibleChanging runs before the flag changes; the message after it carries the new value in
    // WParam.
    VisibleChanging();
    Visible = Value;
    Perform(CM_VISIBLECHANGED, Value, 0);
    RequestAlign();
}

void TControl::SetEnabled(bool Value)
{
    if (Enabled == Value)
        return;
    Enabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

bool TControl::IsVisibleAll() const
{
    // Only the Visible flags of this control and its parents are checked.
    for (const TControl* c = this; c; c = c->Parent)
        if (!c->Visible)
            return false;
    return true;
}

bool TControl::GetShowing() const
{
    // The control shows only when visible with a parent that shows, so one without a parent is
    // never showing by this test.
    return Visible && Parent && Parent->GetShowing();
}

int TControl::GetTextLen()
{
    return int(Perform(WM_GETTEXTLENGTH, 0, 0));
}

int TControl::GetTextBuf(char* Buffer, int BufSize)
{
    return int(Perform(WM_GETTEXT, WPARAM(BufSize), LPARAM(Buffer)));
}

void TControl::SetTextBuf(const char* Buffer)
{
    Perform(WM_SETTEXT, 0, LPARAM(Buffer));
    Perform(CM_TEXTCHANGED, 0, 0);
}

AnsiString TControl::GetText()
{
    const int length = GetTextLen();
    if (length <= 0)
        return {};
    // One byte more is given for the terminator, and the string is cut to the count GetTextBuf
    // returns; a negative count gives an empty string.
    std::string buffer(size_t(length) + 1, '\0');
    buffer.resize(size_t(std::max(GetTextBuf(buffer.data(), length + 1), 0)));
    return buffer;
}

void TControl::SetText(const AnsiString& Value)
{
    // Unchanged text is not sent, so CM_TEXTCHANGED fires only on a real change.
    if (GetText() != Value)
        SetTextBuf(Value.c_str());
}

void TControl::SetShowHint(bool Value)
{
    if (ShowHint == Value)
        return;
    ShowHint = Value;
    // Setting the value directly stops taking it from the parent; CMParentShowHintChanged sets the
    // flag back after calling this.
    ParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentFlag(bool& Flag, bool Value, UINT Notify)
{
    if (Flag == Value)
        return;
    Flag = Value;
    // The control takes its parent's value over now.
    if (Parent && !(ComponentState & csReading))
        Perform(Notify, 0, 0);
}

void TControl::SetParentShowHint(bool Value)
{
    SetParentFlag(ParentShowHint, Value, CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetColor(TColor Value)
{
    if (Color == Value)
        return;
    Color = Value;
    ParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value)
{
    SetParentFlag(ParentColor, Value, CM_PARENTCOLORCHANGED);
}

void TControl::FontChanged(TObject*)
{
    ParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value)
{
    SetParentFlag(ParentFont, Value, CM_PARENTFONTCHANGED);
}

void TControl::SetCursor(TCursor Value)
{
    if (Cursor == Value)
        return;
    Cursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TComponent* Value)
{
    PopupMenu = Value;
    // The menu then calls Notification when it is freed, which clears PopupMenu.
    if (Value)
        Value->FreeNotification(this);
}

void TControl::InvalidateControl(bool IsVisible, bool)
{
    // The control has no window, so its bounds are invalidated in the parent's window; nothing
    // happens while the parent has no handle.
    if (IsVisible && Parent && Parent->HandleAllocated()) {
        const TRect r = BoundsRect();
        InvalidateRect(Parent->WindowHandle(), &r, true);
    }
}

void TControl::Invalidate()
{
    InvalidateControl(Visible, (ControlStyle & csOpaque) != 0);
}

void TControl::Update()
{
    if (Parent)
        Parent->Update();
}

void TControl::Repaint()
{
    if (Visible && Parent && Parent->HandleAllocated()) {
        Invalidate();
        Update();
    }
}

void TControl::BringToFront()
{
    SetZOrder(true);
}

void TControl::SendToBack()
{
    SetZOrder(false);
}

void TControl::SetZOrder(bool TopMost)
{
    if (!Parent)
        return;
    auto& list = Parent->ControlsList;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // The end of the parent's control list is the front, the beginning the back.
    if (TopMost)
        list.push_back(this);
    else
        list.insert(list.begin(), this);
    InvalidateControl(Visible, true);
}

TFormBase* TControl::ParentForm() const
{
    return ParentFormOf(const_cast<TControl*>(this));
}

void TControl::Changed()
{
    Perform(CM_CHANGED, 0, LPARAM(this));
}

void TControl::Click()
{
    // OnClick comes first; the action link runs only when no handler is set.
    if (OnClick)
        OnClick(this);
    else if (ActionLink)
        ActionLinkExecute(ActionLink, this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift)
{
    // csNoStdEvents suppresses only the OnMouse* events; capture and click tracking in the message
    // handlers still run.
    if (!(ControlStyle & csNoStdEvents))
        MouseDown(Button, KeysToShiftState(Message.WParam) | Shift, MouseX(Message), MouseY(Message));
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button)
{
    if (!(ControlStyle & csNoStdEvents))
        MouseUp(Button, KeysToShiftState(Message.WParam), MouseX(Message), MouseY(Message));
}

void TControl::WMLButtonDown(TMessage& Message)
{
    DefaultHandler(Message);
    if (ControlStyle & csCaptureMouse)
        SetMouseCapture(true);
    // csClicked is set on the press, and WMLButtonUp turns it into Click only when the release
    // point is inside the client rect.
    if (ControlStyle & csClickEvents)
        ControlState |= csClicked;
    DoMouseDown(Message, mbLeft, 0);
}

void TControl::WMLButtonDblClk(TMessage& Message)
{
    DefaultHandler(Message);
    if (ControlStyle & csCaptureMouse)
        SetMouseCapture(true);
    // A double click gives DblClick then a mouse down with ssDouble; csClicked is not set, so the
    // release that follows gives no Click.
    if (ControlStyle & csClickEvents)
        DblClick();
    DoMouseDown(Message, mbLeft, ssDouble);
}

void TControl::WMLButtonUp(TMessage& Message)
{
    DefaultHandler(Message);
    if (ControlStyle & csCaptureMouse)
        SetMouseCapture(false);
    if (ControlState & csClicked) {
        ControlState &= ~unsigned(csClicked);
        if (PtInRect(GetClientRect(), TPoint(MouseX(Message), MouseY(Message))))
            Click();
    }
    DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& Message)
{
    DefaultHandler(Message);
    DoMouseDown(Message, mbRight, 0);
}

void TControl::WMRButtonUp(TMessage& Message)
{
    DefaultHandler(Message);
    DoMouseUp(Message, mbRight);
}

void TControl::WMRButtonDblClk(TMessage& Message)
{
    DefaultHandler(Message);
    DoMouseDown(Message, mbRight, ssDouble);
}

void TControl::WMMButtonDown(TMessage& Message)
{
    DefaultHandler(Message);
    DoMouseDown(Message, mbMiddle, 0);
}

void TControl::WMMButtonUp(TMessage& Message)
{
    DefaultHandler(Message);
    DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseMove(TMessage& Message)
{
    DefaultHandler(Message);
    if (!(ControlStyle & csNoStdEvents))
        MouseMove(KeysToShiftState(Message.WParam), MouseX(Message), MouseY(Message));
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled)
{
    if (OnContextPopup)
        OnContextPopup(this, MousePos, Handled);
}

void TControl::WMContextMenu(TMessage& Message)
{
    // A nonzero result means the menu request was already handled.
    if (Message.Result != 0)
        return;
    const TPoint screen(MouseX(Message), MouseY(Message));
    // (-1,-1) marks a request from the keyboard and reaches the handler unchanged; the menu then
    // opens at the control's top-left corner on screen.
    TPoint pos = screen.X == -1 && screen.Y == -1 ? TPoint(-1, -1) : ScreenToClient(screen);
    bool handled = false;
    DoContextPopup(pos, handled);
    Message.Result = handled;
    if (handled)
        return;
    if (PopupMenu && PopupMenuHook) {
        const TPoint where = pos.X == -1 ? ClientToScreen(TPoint(0, 0)) : screen;
        if (PopupMenuHook(PopupMenu, this, where))
            Message.Result = 1;
    }
    if (Message.Result == 0)
        DefaultHandler(Message);
}

void TControl::CMVisibleChanged(TMessage&)
{
    InvalidateControl(true, Visible && (ControlStyle & csOpaque));
}

void TControl::CMEnabledChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMFontChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMColorChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMParentFontChanged(TMessage& Message)
{
    if (!ParentFont)
        return;
    // A nonzero WParam means LParam carries the font to take; otherwise the parent's font is used.
    TFont* source = Message.WParam ? reinterpret_cast<TFont*>(Message.LParam)
                    : Parent       ? Parent->Font
                                   : nullptr;
    if (source)
        Font->Assign(source);
    // Assign fires FontChanged, which clears ParentFont, so the flag is set back after the copy;
    // CMParentColorChanged does the same after SetColor.
    ParentFont = true;
}

void TControl::CMParentColorChanged(TMessage& Message)
{
    if (!ParentColor)
        return;
    if (Message.WParam)
        SetColor(TColor(Message.LParam));
    else if (Parent)
        SetColor(Parent->Color);
    ParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&)
{
    if (!ParentShowHint || !Parent)
        return;
    SetShowHint(Parent->ShowHint);
    ParentShowHint = true;
}

void TControl::CMHitTest(TMessage& Message)
{
    // Every point of the control counts as a hit.
    Message.Result = 1;
}

void TControl::CMMouseEnter(TMessage& Message)
{
    // Enter and leave go up through the parents with the control they began at in LParam; only
    // that control (LParam 0) fires its own OnMouseEnter or OnMouseLeave.
    if (Parent)
        Parent->Perform(CM_MOUSEENTER, 0, LPARAM(Message.LParam ? Message.LParam : LPARAM(this)));
    if (Message.LParam == 0 && OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage& Message)
{
    if (Parent)
        Parent->Perform(CM_MOUSELEAVE, 0, LPARAM(Message.LParam ? Message.LParam : LPARAM(this)));
    if (Message.LParam == 0 && OnMouseLeave)
        OnMouseLeave(this);
}

bool TControl::MouseCapture() const
{
    return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value)
{
    // Capture is held through SetCaptureControl, so only one control has it at a time, and
    // releasing it clears it for everyone.
    if (MouseCapture() != Value)
        SetCaptureControl(Value ? this : nullptr);
}
