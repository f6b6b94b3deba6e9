/*
 * The splitter resizes the visible, enabled sibling next to its aligned edge while the left button
 * drags it. MouseDown picks that control, records the press point and works out MaxSize.
 * CalcSplitSize turns each mouse position into a clamped size and a bar offset. MouseMove asks
 * OnCanResize, then either resizes at once (rsUpdate) or moves an inverted band drawn by DrawLine
 * (rsLine, rsPattern). MouseUp applies the last size, and StopSizing clears the band and forgets
 * the control. A non-null Control is what marks a drag in progress.
 */
#include "platform/gui/stdctrls/Splitter.h"

#include "platform/gui/controls/ControlCanvas.h"
#include "platform/gui/controls/WinControl.h"

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner)
{
    Align = alLeft;
    Anchors = TAnchors(akLeft) | akTop | akBottom;
    Width = 3;
    Cursor = crHSplit;
}

void TSplitter::SetBeveled(bool Value)
{
    Beveled = Value;
    Invalidate();
}

void TSplitter::RequestAlign()
{
    TGraphicControl::RequestAlign();
    // Only a cursor that is still one of the two split cursors follows the alignment; any other
    // cursor set on the bar is kept.
    if (Cursor != crVSplit && Cursor != crHSplit)
        return;
    Cursor = Align == alBottom || Align == alTop ? crVSplit : crHSplit;
}

TControl* TSplitter::FindControl()
{
    if (!Parent)
        return nullptr;
    // The probe point lies one pixel outside the edge that faces the control: for a bar at Left
    // 100 aligned alLeft, X is 99; aligned alRight with Width 3, X is 103.
    TPoint p(Left, Top);
    switch (Align) {
    case alLeft:
        --p.X;
        break;
    case alRight:
        p.X += Width;
        break;
    case alTop:
        --p.Y;
        break;
    case alBottom:
        p.Y += Height;
        break;
    default:
        // Any other alignment borders no control, so nothing can be resized.
        return nullptr;
    }
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        if (c == this || !c->GetVisible() || !c->GetEnabled())
            continue;
        TRect r = c->BoundsRect();
        // A zero-width or zero-height control is widened by one pixel toward the probe, so a
        // control that AutoSnap collapsed to 0 is still found and can be dragged open again.
        if (r.Width() == 0) {
            if (Align == alTop || Align == alLeft)
                --r.Left;
            else
                ++r.Right;
        }
        if (r.Height() == 0) {
            if (Align == alTop || Align == alLeft)
                --r.Top;
            else
                ++r.Bottom;
        }
        // The first control in the parent's order that holds the probe point wins.
        if (PtInRect(r, p))
            return c;
    }
    return nullptr;
}

void TSplitter::Paint()
{
    TCanvas* canvas = GetCanvas();
    TRect r = GetClientRect();
    canvas->Brush->SetColor(Color);
    canvas->FillRect(r);
    // The inset rectangle is framed twice: in highlight one pixel down-right, and in shadow one
    // pixel up-left, which makes the bar look raised.
    if (Beveled) {
        if (Align == alLeft || Align == alRight)
            InflateRect(r, -1, 2);
        else
            InflateRect(r, 2, -1);
        OffsetRect(r, 1, 1);
        canvas->Brush->SetColor(clBtnHighlight);
        canvas->FrameRect(r);
        OffsetRect(r, -2, -2);
        canvas->Brush->SetColor(clBtnShadow);
        canvas->FrameRect(r);
    }
    if (OnPaint)
        OnPaint(this);
}

bool TSplitter::CanResize(int& Size)
{
    bool accept = true;
    // The handler may change Size or clear accept to refuse the move; without a handler every size
    // is accepted.
    if (OnCanResize)
        OnCanResize(this, Size, accept);
    return accept;
}

bool TSplitter::DoCanResize(int& Size)
{
    const bool result = CanResize(Size);
    // CalcSplitSize never goes below MinSize, so with MinSize 30 a drag down to 20 arrives here as
    // 30 and snaps to 0.
    if (result && Size <= MinSize && AutoSnap)
        Size = 0;
    return result;
}

void TSplitter::CalcSplitSize(int X, int Y, int& Size, int& SplitDelta)
{
    // SplitDelta is how far the mouse has moved from the press point along the drag axis.
    SplitDelta = (Align == alLeft || Align == alRight) ? X - DownPos.X : Y - DownPos.Y;
    int s = 0;
    switch (Align) {
    case alLeft:
        s = Control->GetWidth() + SplitDelta;
        break;
    // For right- and bottom-aligned bars the control lies on the far side, so moving toward it
    // shrinks the control.
    case alRight:
        s = Control->GetWidth() - SplitDelta;
        break;
    case alTop:
        s = Control->GetHeight() + SplitDelta;
        break;
    case alBottom:
        s = Control->GetHeight() - SplitDelta;
        break;
    default:
        break;
    }
    Size = s < MinSize ? MinSize : s > MaxSize ? MaxSize : s;
    // When the size was clamped, the offset is pulled back to where the clamped size puts the
    // edge. For alLeft with width 100, MinSize 30 and delta -90, s is 10 and Size is 30, so
    // SplitDelta becomes -70.
    if (s != Size) {
        s = (Align == alRight || Align == alBottom) ? s - Size : Size - s;
        SplitDelta += s;
    }
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    // DownPos is stored even when no control is found; the moves and the release then do nothing,
    // because Control is null.
    Control = FindControl();
    DownPos = TPoint(X, Y);
    if (!Control)
        return;
    const bool horizontal = Align == alLeft || Align == alRight;
    const TRect client = Parent->GetClientRect();
    // MaxSize starts at the parent's client extent less MinSize. From it go the sizes of all
    // visible controls aligned on the same axis, this bar included; then the target's own size is
    // added back. With client width 500, the bar at 3 and the target at 100, that gives 470 - 103
    // + 100 = 467.
    MaxSize = (horizontal ? client.Right : client.Bottom) - MinSize;
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        if (!c->GetVisible())
            continue;
        if (horizontal && (c->GetAlign() == alLeft || c->GetAlign() == alRight))
            MaxSize -= c->GetWidth();
        else if (!horizontal && (c->GetAlign() == alTop || c->GetAlign() == alBottom))
            MaxSize -= c->GetHeight();
    }
    MaxSize += horizontal ? Control->GetWidth() : Control->GetHeight();
    // At the press point SplitDelta is 0, so NewSize starts at the control's current size unless
    // that lies outside MinSize..MaxSize.
    CalcSplitSize(X, Y, NewSize, Split);
    if (ResizeStyle == rsLine || ResizeStyle == rsPattern)
        DrawLine();
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!(Shift & ssLeft) || !Control)
        return;
    int size = 0, split = 0;
    CalcSplitSize(X, Y, size, split);
    // A refused move leaves both the band and the stored size where they were.
    if (!DoCanResize(size))
        return;
    // The band is XOR-drawn: it is erased at its old offset here and drawn again at the new one
    // below.
    if (ResizeStyle == rsLine || ResizeStyle == rsPattern)
        DrawLine();
    NewSize = size;
    Split = split;
    // Only rsUpdate resizes during the drag; rsNone changes the size only on release.
    if (ResizeStyle == rsUpdate)
        UpdateControlSize();
    if (ResizeStyle == rsLine || ResizeStyle == rsPattern)
        DrawLine();
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!Control)
        return;
    // The band is erased before the resize, so that it is not left on the parent as it repaints.
    if (ResizeStyle == rsLine || ResizeStyle == rsPattern)
        DrawLine();
    UpdateControlSize();
    StopSizing();
}

void TSplitter::UpdateControlSize()
{
    // OldSize starts at -1, so the first update always applies; repeated equal sizes are skipped.
    if (NewSize == OldSize || !Control)
        return;
    switch (Align) {
    case alLeft:
        Control->SetWidth(NewSize);
        break;
    case alTop:
        Control->SetHeight(NewSize);
        break;
    case alRight:
        // The far edge of a right- or bottom-aligned control stays fixed, so its near edge moves:
        // at Left 400 and width 100, NewSize 150 gives Left 350. Alignment is held off so the
        // parent does not realign between the two setters.
        Parent->DisableAlign();
        Control->SetLeft(Control->GetLeft() + (Control->GetWidth() - NewSize));
        Control->SetWidth(NewSize);
        Parent->EnableAlign();
        break;
    case alBottom:
        Parent->DisableAlign();
        Control->SetTop(Control->GetTop() + (Control->GetHeight() - NewSize));
        Control->SetHeight(NewSize);
        Parent->EnableAlign();
        break;
    default:
        break;
    }
    Update();
    if (OnMoved)
        OnMoved(this);
    OldSize = NewSize;
}

void TSplitter::DrawLine()
{
    // An inverted band on the parent's surface; drawing it again removes it.
    if (!Parent || !Parent->HandleAllocated())
        return;
    TCanvas* canvas = Parent->ClientCanvas();
    const bool horizontal = Align == alLeft || Align == alRight;
    // LineVisible follows every call, because each call toggles the band.
    LineVisible = !LineVisible;
    // The band starts at the bar's own position, moved by Split along the drag axis.
    TPoint from = horizontal ? TPoint(Left + Split, Top) : TPoint(Left, Top + Split);
    const TPenMode oldMode = canvas->Pen->GetMode();
    const int oldWidth = canvas->Pen->GetWidth();
    // pmNot inverts the pixels, so drawing the same lines a second time restores them.
    canvas->Pen->SetMode(pmNot);
    canvas->Pen->SetWidth(1);
    const int thickness = horizontal ? Width : Height;
    // The band is drawn as one 1-pixel line for each pixel of the bar's thickness.
    for (int i = 0; i < thickness; ++i) {
        if (horizontal) {
            canvas->MoveTo(from.X + i, from.Y);
            canvas->LineTo(from.X + i, from.Y + Height);
        } else {
            canvas->MoveTo(from.X, from.Y + i);
            canvas->LineTo(from.X + Width, from.Y + i);
        }
    }
    canvas->Pen->SetMode(oldMode);
    canvas->Pen->SetWidth(oldWidth);
}

void TSplitter::StopSizing()
{
    // The band is erased if it is still shown; clearing Control then makes later MouseMove and
    // MouseUp calls return at once.
    if (LineVisible)
        DrawLine();
    Control = nullptr;
}
