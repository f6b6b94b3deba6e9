/*
 * Lays out child controls as bands in rows of RowSize pixels and lets the user drag them by a
 * grabber strip. LayoutBands rebuilds the Bands list from where each visible control sits. It
 * assigns rows, closes up empty rows, packs bands left to right without overlap and moves each
 * control inside its band's insets. InfoOf supplies each band's insets, width and row span, which
 * OnBandInfo may change, and the LayingOut flag keeps the SetBounds calls made during layout from
 * starting another layout. Dragging runs from MouseDown to MouseUp through Dragged and DragOffset,
 * and Paint draws each band, letting OnBandPaint change its rect and options.
 */
#include "platform/gui/stdctrls/ControlBar.h"

#include "platform/gui/graphics/Canvas.h"

#include <algorithm>
#include <map>

TCustomControlBar::TCustomControlBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    ControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks;
    Width = 100;
    Height = 50;
    Color = clBtnFace;
    ParentColor = false;
}

void TCustomControlBar::SetRowSize(int Value)
{
    // Row sizes below 1 become 1, which also keeps the layout's divisions off zero.
    RowSize = std::max(1, Value);
    LayoutBands();
}

void TCustomControlBar::SetRowSnap(bool Value)
{
    RowSnap = Value;
    LayoutBands();
}

TCustomControlBar::TBand TCustomControlBar::InfoOf(TControl* Control)
{
    // The left inset holds the grabber and a frame; the other sides hold only the frame.
    TRect insets(GrabberSize + FrameSize, FrameSize, FrameSize, FrameSize);
    int preferred = Control->GetWidth();
    // Rows is the control's height plus the top and bottom insets, divided by RowSize and rounded
    // up. Example: a total of 40 with RowSize 26 takes 2 rows.
    int rows = std::max(1, (Control->GetHeight() + insets.Top + insets.Bottom + RowSize - 1) / RowSize);
    if (OnBandInfo)
        OnBandInfo(this, Control, insets, preferred, rows);
    // Values from a handler are clamped: the width to at least 0 and the rows to at least 1.
    TBand band{Control, insets, std::max(0, preferred), std::max(1, rows), 0, TRect()};
    return band;
}

void TCustomControlBar::LayoutBands()
{
    // Skipped while a layout runs, while loading and while destroying; Loaded runs it once loading
    // ends.
    if (LayingOut || (ComponentState & (csLoading | csDestroying)))
        return;
    LayingOut = true;
    // Where each band was put: its control's place less the insets.
    struct TRequest {
        TBand Band;
        int Left, Top, Row, Order;
    };
    std::vector<TRequest> requests;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        if (!control->GetVisible())
            continue;
        TBand band = InfoOf(control);
        const int left = control->GetLeft() - band.Insets.Left;
        const int top = control->GetTop() - band.Insets.Top;
        // A band belongs to the row its top is nearest to.
        const int row = std::max(0, (top + RowSize / 2) / RowSize);
        requests.push_back({band, left, top, row, i});
    }
    // The stable sort keeps child order among bands with the same row and left.
    std::stable_sort(requests.begin(), requests.end(), [](const TRequest& a, const TRequest& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Left < b.Left;
    });
    // Rows left empty close up; a band of several rows takes them all.
    std::map<int, int> rowOf;
    int next = 0;
    // Each requested row maps to the next free row and moves it on by its tallest band. Example:
    // bands in rows 0 and 3, with a two-row band in row 0, map row 0 to 0 and row 3 to 2, giving 3
    // rows.
    for (size_t i = 0; i < requests.size();) {
        const int requested = requests[i].Row;
        int height = 1;
        for (; i < requests.size() && requests[i].Row == requested; ++i)
            height = std::max(height, requests[i].Band.Rows);
        rowOf[requested] = next;
        next += height;
    }
    Bands.clear();
    int cursor = 0, currentRow = -1;
    for (TRequest& request : requests) {
        TBand& band = request.Band;
        band.Row = rowOf[request.Row];
        // The cursor restarts at 0 on each new row.
        if (band.Row != currentRow) {
            currentRow = band.Row;
            cursor = 0;
        }
        const int rowTop = band.Row * RowSize;
        const int span = band.Rows * RowSize;
        const int width = band.Insets.Left + band.Width + band.Insets.Right;
        // A band starts where it was put, but never before the end of the previous band or left of
        // 0, so bands in a row never overlap.
        const int left = std::max({request.Left, cursor, 0});
        // Without snapping a band keeps the height it was put at, within its row.
        const int height = band.Insets.Top + band.Control->GetHeight() + band.Insets.Bottom;
        // The top is clamped so the band stays within its rows; a band taller than its span sits
        // at the row top.
        const int top =
            RowSnap ? rowTop : std::clamp(request.Top, rowTop, std::max(rowTop, rowTop + span - height));
        band.Rect = TRect(left, top, left + width, RowSnap ? rowTop + span : top + height);
        cursor = band.Rect.Right;
        // The control keeps its height; only its place and width are set.
        band.Control->SetBounds(left + band.Insets.Left, top + band.Insets.Top, band.Width,
                                band.Control->GetHeight());
        Bands.push_back(band);
    }
    RowCount = next;
    LayingOut = false;
    // AdjustSize runs only once bands exist, so an empty bar keeps its height.
    if (AutoSize && RowCount > 0)
        AdjustSize();
    Invalidate();
}

TRect TCustomControlBar::BandRect(TControl* Control)
{
    for (const TBand& band : Bands)
        if (band.Control == Control)
            return band.Rect;
    return TRect();
}

int TCustomControlBar::BandRow(TControl* Control)
{
    for (const TBand& band : Bands)
        if (band.Control == Control)
            return band.Row;
    return -1;
}

void TCustomControlBar::AlignControls(TControl*, TRect&)
{
    // Any realignment request runs a full layout.
    LayoutBands();
}

void TCustomControlBar::Loaded()
{
    TCustomControl::Loaded();
    LayoutBands();
}

bool TCustomControlBar::CanAutoSize(int& NewWidth, int& NewHeight)
{
    (void)NewWidth;
    // Only the height follows the rows, plus the top and bottom non-client margins. The width is
    // left as asked, and an empty bar accepts any size.
    if (RowCount > 0) {
        const TRect nc = NonClientMargins();
        NewHeight = RowCount * RowSize + nc.Top + nc.Bottom;
    }
    return true;
}

void TCustomControlBar::Dispatch(TMessage& Message)
{
    // A band that leaves the bar is dragged no more (the bar lays itself
    // out again once it has gone, as for bands added, shown or hidden).
    if (Message.Msg == CM_CONTROLLISTCHANGE && !Message.LParam &&
        reinterpret_cast<TControl*>(Message.WParam) == Dragged)
        Dragged = nullptr;
    TCustomControl::Dispatch(Message);
}

TControl* TCustomControlBar::GrabberAt(int X, int Y)
{
    for (const TBand& band : Bands) {
        const TRect& r = band.Rect;
        // The grabber is the band's left inset strip, over the band's full height.
        if (X >= r.Left && X < r.Left + band.Insets.Left && Y >= r.Top && Y < r.Bottom)
            return band.Control;
    }
    return nullptr;
}

void TCustomControlBar::MoveBand(TControl* Control, int Left, int Top)
{
    const TBand band = InfoOf(Control);
    // LayingOut keeps the SetBounds call from starting its own layout. LayoutBands then runs once,
    // taking the new place as the band's requested position.
    LayingOut = true;
    Control->SetBounds(Left + band.Insets.Left, Top + band.Insets.Top, Control->GetWidth(),
                       Control->GetHeight());
    LayingOut = false;
    LayoutBands();
}

void TCustomControlBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !AutoDrag)
        return;
    TControl* control = GrabberAt(X, Y);
    if (!control)
        return;
    bool drag = true;
    // OnBandDrag may set drag to false to refuse the drag.
    if (OnBandDrag)
        OnBandDrag(this, control, drag);
    if (!drag)
        return;
    const TRect r = BandRect(control);
    Dragged = control;
    // DragOffset is where the pointer sits within the band, so that point stays under the pointer
    // while the band moves.
    DragOffset = TPoint(X - r.Left, Y - r.Top);
}

void TCustomControlBar::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!Dragged)
        return;
    const TRect old = BandRect(Dragged);
    // The target keeps the band's size, and OnBandMove may change it.
    TRect target = Bounds(X - DragOffset.X, Y - DragOffset.Y, old.Width(), old.Height());
    if (OnBandMove)
        OnBandMove(this, Dragged, target);
    // The band moves only when its corner changes; MoveBand keeps the control's size, so a size
    // from OnBandMove is not applied.
    if (target.Left != old.Left || target.Top != old.Top)
        MoveBand(Dragged, target.Left, target.Top);
}

void TCustomControlBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft)
        Dragged = nullptr;
}

void TCustomControlBar::PaintBand(TCanvas* Canvas, const TRect& Rect, TBandPaintOptions Options)
{
    TRect r = Rect;
    if (Options & bpoFrame)
        Frame3D(Canvas, r, clBtnHighlight, clBtnShadow, 1);
    if (Options & bpoGrabber) {
        // Two raised ridges down the band's left.
        for (int x : {Rect.Left + 3, Rect.Left + 6}) {
            Canvas->Pen->SetColor(clBtnHighlight);
            Canvas->MoveTo(x, Rect.Top + 3);
            Canvas->LineTo(x, Rect.Bottom - 3);
            Canvas->Pen->SetColor(clBtnShadow);
            Canvas->MoveTo(x + 1, Rect.Top + 3);
            Canvas->LineTo(x + 1, Rect.Bottom - 3);
        }
    }
}

void TCustomControlBar::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->Brush->SetColor(Color);
    canvas->Brush->SetStyle(bsSolid);
    canvas->FillRect(GetClientRect());
    for (const TBand& band : Bands) {
        TRect rect = band.Rect;
        // Each band starts with grabber and frame; OnBandPaint may change the rect and options
        // before the band is painted.
        TBandPaintOptions options = bpoGrabber | bpoFrame;
        if (OnBandPaint)
            OnBandPaint(this, band.Control, canvas, rect, options);
        PaintBand(canvas, rect, options);
    }
    // OnPaint runs last, over the bands.
    if (OnPaint)
        OnPaint(this);
}
