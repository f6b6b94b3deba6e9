/*
 * Scrolls a windowed control by moving its children. TControlScrollBar holds each axis's position,
 * range and options, and calls back into its owner. CalcAutoRange derives the ranges from the
 * children's extents. UpdateScrollBars decides which window scroll bars show and pulls positions
 * back into range. ScrollTo moves the children with ScrollBy and sets the bar's position. Scroll
 * messages and the horizontal wheel become ScrollTo calls, and TScrollBox adds a border style that
 * takes a new window to change.
 */
#include "platform/gui/controls/ScrollingWinControl.h"

#include "platform/gui/windows/PaintedWidget.h"

#include <algorithm>

namespace {

// Steps of a scroll bar that one notch of a wheel scrolls.
constexpr int WheelSteps = 3;

} // namespace

// ------------------------------------------------------ TControlScrollBar

TControlScrollBar::TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind)
    : TPersistent(control), Control(control), FKind(kind)
{
}

void TControlScrollBar::SetMargin(int Value)
{
    Margin = Value;
    if (Visible)
        Control->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int Value)
{
    // Goes through the owner, so the value is clamped to the range and the children move. In this
    // code only ScrollTo writes Position.
    Control->ScrollTo(FKind, Value);
}

void TControlScrollBar::SetRange(int Value)
{
    // Marks the range as the program's own, so CalcAutoRange no longer overwrites it. A negative
    // value becomes 0.
    RangeSet = true;
    Range = std::max(Value, 0);
    Control->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool Value)
{
    Visible = Value;
    Control->UpdateScrollBars();
}

int TControlScrollBar::ControlSize(bool IncludeScrollBar)
{
    const TRect client = Control->GetClientRect();
    int size = FKind == sbHorizontal ? client.Right : client.Bottom;
    if (IncludeScrollBar && Control->HandleAllocated()) {
        // The other scroll bar takes room across this one.
        const DWORD style = DWORD(GetWindowLongPtr(Control->WindowHandle(), GWL_STYLE));
        const DWORD across = FKind == sbHorizontal ? WS_VSCROLL : WS_HSCROLL;
        if (style & across)
            size += GetSystemMetrics(FKind == sbHorizontal ? SM_CXVSCROLL : SM_CYHSCROLL);
    }
    return size;
}

bool TControlScrollBar::IsScrollBarVisible()
{
    // Compares with the client size as the bars stand now, without adding back the crossing bar.
    return Visible && Range > ControlSize(false);
}

// --------------------------------------------------- TScrollingWinControl

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner), HorzScrollBar(new TControlScrollBar(this, sbHorizontal)),
      VertScrollBar(new TControlScrollBar(this, sbVertical)), AutoScroll(true)
{
}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WindowClass.CreateWidget = CreateFramedWidget;
}

void TScrollingWinControl::CreateWnd()
{
    TWinControl::CreateWnd();
    UpdateScrollBars();
}

void TScrollingWinControl::SetAutoScroll(bool Value)
{
    if (AutoScroll == Value)
        return;
    AutoScroll = Value;
    // Turning AutoScroll off drops both ranges to 0, so UpdateScrollBars hides the bars and
    // scrolls back to 0. RangeSet is left as it is.
    if (!Value) {
        HorzScrollBar->Range = 0;
        VertScrollBar->Range = 0;
    }
    UpdateScrollBars();
}

void TScrollingWinControl::CalcAutoRange()
{
    // AutoRangeCount above 0 means ScrollTo is moving the children mid-scroll, so their positions
    // are not used for a range then.
    if (!AutoScroll || AutoRangeCount > 0)
        return;
    int horz = 0, vert = 0, rightMargin = 0, bottomMargin = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->GetVisible())
            continue;
        switch (c->GetAlign()) {
        case alNone:
        case alLeft:
            // A child counts horizontally when it is aligned left, or unaligned and anchored left
            // but not right. Adding the position gives scrolled coordinates: Position 30 with a
            // child at Left 100 and Width 50 gives horz 180.
            if (c->GetAlign() == alLeft ||
                (c->GetAnchors() & (TAnchors(akLeft) | akRight)) == TAnchors(akLeft))
                horz = std::max(horz, HorzScrollBar->Position + c->GetLeft() + c->GetWidth());
            break;
        case alRight:
            // Right-aligned widths add up to a margin that follows the extent.
            rightMargin += c->GetWidth();
            break;
        default:
            break;
        }
        switch (c->GetAlign()) {
        case alNone:
        case alTop:
            if (c->GetAlign() == alTop || (c->GetAnchors() & (TAnchors(akTop) | akBottom)) == TAnchors(akTop))
                vert = std::max(vert, VertScrollBar->Position + c->GetTop() + c->GetHeight());
            break;
        case alBottom:
            bottomMargin += c->GetHeight();
            break;
        default:
            break;
        }
    }
    if (!HorzScrollBar->RangeSet)
        HorzScrollBar->Range = horz > 0 ? horz + rightMargin + HorzScrollBar->Margin : 0;
    if (!VertScrollBar->RangeSet)
        VertScrollBar->Range = vert > 0 ? vert + bottomMargin + VertScrollBar->Margin : 0;
    UpdateScrollBars();
}

void TScrollingWinControl::UpdateScrollBars()
{
    // Nothing is done without a window. Updating blocks a nested run while bars are being shown,
    // hidden or set.
    if (!FHandle || Updating)
        return;
    Updating = true;
    const DWORD style = DWORD(GetWindowLongPtr(FHandle, GWL_STYLE));
    const TRect client = GetClientRect();
    // One system metric is used as the thickness of both bars.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The client size there would be without either scroll bar.
    const int fullWidth = client.Right + ((style & WS_VSCROLL) ? bar : 0);
    const int fullHeight = client.Bottom + ((style & WS_HSCROLL) ? bar : 0);
    bool horz = HorzScrollBar->Visible && HorzScrollBar->Range > fullWidth;
    bool vert = VertScrollBar->Visible && VertScrollBar->Range > fullHeight;
    // A shown bar takes space across the other axis, so that axis is checked again against the
    // smaller size. With fullHeight 300, bar 17 and vertical Range 290, there is no vertical bar
    // at first, but once a horizontal bar shows, 290 > 283 and it shows too.
    if (horz && !vert)
        vert = VertScrollBar->Visible && VertScrollBar->Range > fullHeight - bar;
    if (vert && !horz)
        horz = HorzScrollBar->Visible && HorzScrollBar->Range > fullWidth - bar;
    ShowScrollBar(FHandle, SB_HORZ, horz);
    ShowScrollBar(FHandle, SB_VERT, vert);
    // The client rect is read again because showing or hiding bars changes it.
    const TRect now = GetClientRect();
    for (TControlScrollBar* sb : {HorzScrollBar, VertScrollBar}) {
        const bool shown = sb == HorzScrollBar ? horz : vert;
        const int page = sb == HorzScrollBar ? now.Right : now.Bottom;
        const int maxPos = std::max(sb->Range - page, 0);
        // A hidden bar scrolls back to 0. A position past Range minus the page is pulled back:
        // position 300 with Range 500 and page 400 gives maxPos 100.
        if (!shown && sb->Position != 0) {
            Updating = false;
            ScrollTo(sb->Kind(), 0);
            Updating = true;
        } else if (sb->Position > maxPos) {
            Updating = false;
            ScrollTo(sb->Kind(), maxPos);
            Updating = true;
        }
        if (shown) {
            SCROLLINFO info;
            info.fMask = SIF_ALL;
            info.nMin = 0;
            // The bar's scale runs from 0 to Range-1 with nPage the visible size, so the thumb
            // stops at Range minus the page.
            info.nMax = std::max(sb->Range - 1, 0);
            info.nPage = UINT(std::max(page, 0));
            info.nPos = sb->Position;
            SetScrollInfo(FHandle, sb == HorzScrollBar ? SB_HORZ : SB_VERT, &info, true);
        }
    }
    Updating = false;
}

void TScrollingWinControl::ScrollTo(TScrollBarKind Kind, int Position)
{
    TControlScrollBar* sb = Kind == sbHorizontal ? HorzScrollBar : VertScrollBar;
    const TRect client = GetClientRect();
    const int page = Kind == sbHorizontal ? client.Right : client.Bottom;
    // Clamps to 0..Range-page: with Range 500 and page 400, a request of 250 becomes 100.
    Position = std::clamp(Position, 0, std::max(sb->Range - page, 0));
    // The children move by the old minus the new position. Going from 0 to 100 gives
    // ScrollBy(-100, 0).
    const int delta = sb->Position - Position;
    if (delta == 0)
        return;
    sb->Position = Position;
    // The children move; the range stays where it is meanwhile.
    ++AutoRangeCount;
    if (Kind == sbHorizontal)
        ScrollBy(delta, 0);
    else
        ScrollBy(0, delta);
    --AutoRangeCount;
    // Only the position is sent to the window's bar; range and page stay as UpdateScrollBars set
    // them.
    if (FHandle) {
        SCROLLINFO info;
        info.fMask = SIF_POS;
        info.nPos = Position;
        SetScrollInfo(FHandle, Kind == sbHorizontal ? SB_HORZ : SB_VERT, &info, true);
    }
}

void TScrollingWinControl::ScrollInView(TControl* AControl)
{
    if (!AControl || !ContainsControl(AControl))
        return;
    TRect r = AControl->BoundsRect();
    // A nested control's bounds are relative to its parent, so each parent's Left and Top up to
    // this control is added.
    for (TWinControl* p = AControl->GetParent(); p && p != this; p = p->GetParent())
        OffsetRect(r, p->GetLeft(), p->GetTop());
    const TRect client = GetClientRect();
    if (r.Left < 0)
        ScrollTo(sbHorizontal, HorzScrollBar->Position + r.Left);
    else if (r.Right > client.Right)
        ScrollTo(sbHorizontal, HorzScrollBar->Position + std::min(r.Right - client.Right, r.Left));
    if (r.Top < 0)
        ScrollTo(sbVertical, VertScrollBar->Position + r.Top);
    else if (r.Bottom > client.Bottom)
        ScrollTo(sbVertical, VertScrollBar->Position + std::min(r.Bottom - client.Bottom, r.Top));
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect)
{
    // The ranges are recomputed first, so the rectangle below uses the current extent.
    CalcAutoRange();
    // Aligned controls lie on the whole scrolled area.
    Rect = Bounds(-HorzScrollBar->Position, -VertScrollBar->Position,
                  std::max(HorzScrollBar->Range, Rect.Right), std::max(VertScrollBar->Range, Rect.Bottom));
    TWinControl::AlignControls(AControl, Rect);
}

void TScrollingWinControl::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_MOUSEHWHEEL) {
        // Three steps of the bar a notch, as a vertical wheel scrolls three lines.
        const int delta = short(Message.WParamHi());
        ScrollTo(sbHorizontal,
                 HorzScrollBar->Position + delta * WheelSteps * HorzScrollBar->Increment / WHEEL_DELTA);
        Message.Result = 0;
        return;
    }
    if (Message.Msg == WM_HSCROLL || Message.Msg == WM_VSCROLL) {
        TControlScrollBar* sb = Message.Msg == WM_HSCROLL ? HorzScrollBar : VertScrollBar;
        const TRect client = GetClientRect();
        const int page = Message.Msg == WM_HSCROLL ? client.Right : client.Bottom;
        int pos = sb->Position;
        switch (Message.WParamLo()) {
        case SB_LINEUP:
            pos -= sb->Increment;
            break;
        case SB_LINEDOWN:
            pos += sb->Increment;
            break;
        case SB_PAGEUP:
            pos -= page;
            break;
        case SB_PAGEDOWN:
            pos += page;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // The thumb's position comes in the high word of WParam.
            pos = Message.WParamHi();
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            // Range lies past the last position; ScrollTo clamps it to Range minus the page.
            pos = sb->Range;
            break;
        default:
            // Other codes, such as SB_ENDSCROLL, are dropped without calling the base Dispatch.
            return;
        }
        ScrollTo(sb->Kind(), pos);
        return;
    }
    TWinControl::Dispatch(Message);
}

// -------------------------------------------------------------- TScrollBox

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner)
{
    ControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csAcceptsControls;
    Width = 185;
    Height = 41;
}

void TScrollBox::SetBorderStyle(TBorderStyle Value)
{
    // The same value returns early, so the window is not recreated.
    if (BorderStyle == Value)
        return;
    BorderStyle = Value;
    // The border is a window style that CreateParams sets when the window is created, so the
    // window is recreated to apply it.
    RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& Params)
{
    TScrollingWinControl::CreateParams(Params);
    // bsSingle gives a sunken client edge with Ctl3D, else a plain line border. Every other style
    // gets no border.
    if (BorderStyle == bsSingle) {
        if (Ctl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}
