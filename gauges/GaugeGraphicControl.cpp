/*
 * Implements the gauge bases: the automatic-sizing redraw path, the design-time frame and the
 * off-screen drawing cycle. A WM_PAINT locks both canvases, sizes the bitmap to the control, sets
 * Painting and calls the virtual Paint. Each face prepares the bitmap with ClearBitmapCanvas,
 * draws into it and ends with this class's Paint, which copies it to the screen. Setters redraw
 * through UpdateControlCanvas, which does nothing while Painting is set.
 */
#include "gauges/GaugeGraphicControl.h"

#include "gauges/GaugeException.h"
#include "platform/gui/controls/WinControl.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Gdi.h"

// ================================================================ TGaugeGraphicControl

void TGaugeGraphicControl::AdjustControlSize()
{
    const TRect before = BoundsRect();
    // While loading, the bounds are left as they are, so the control only redraws.
    if (!Loading())
        SetBounds(Left, Top, Width, Height);
    // A changed size repaints by itself.
    if (BoundsRect() == before)
        UpdateControlCanvas();
}

void TGaugeGraphicControl::UpdateControlBounds()
{
    // Sizing is applied again only with AutoSize and an Align below alClient; otherwise the bounds
    // stay and the face is just redrawn.
    if (AutoSize && Align < alClient)
        AdjustControlSize();
    else
        UpdateControlCanvas();
}

void TGaugeGraphicControl::ShowDesignFrame(TCanvas* ACanvas)
{
    if (!Designing())
        return;
    ACanvas->Pen->SetStyle(psDash);
    ACanvas->Pen->SetColor(clBlack);
    ACanvas->Brush->SetStyle(bsClear);
    ACanvas->Rectangle(0, 0, Width, Height);
}

// ================================================================ TGaugeGraphicImageControl

TGaugeGraphicImageControl::TGaugeGraphicImageControl(TComponent* AOwner)
    : TGaugeGraphicControl(AOwner), DestCanvas(GetCanvas()), ParentImage(std::make_unique<TBitmap>()),
      BitmapImage(std::make_unique<TBitmap>())
{
    BitmapImage->SetPixelFormat(pf32bit);
    ParentImage->SetPixelFormat(pf32bit);
}

TGaugeGraphicImageControl::~TGaugeGraphicImageControl() = default;

void TGaugeGraphicImageControl::SetTransparent(bool Value)
{
    if (Transparent == Value)
        return;
    Transparent = Value;
    // csOpaque is kept only while the control is not transparent.
    if (Value)
        ControlStyle &= ~unsigned(csOpaque);
    else
        ControlStyle |= csOpaque;
    if (Designing())
        Invalidate();
    else
        UpdateControlCanvas();
}

void TGaugeGraphicImageControl::Dispatch(TMessage& Message)
{
    if (Message.Msg != WM_PAINT) {
        TGaugeGraphicControl::Dispatch(Message);
        return;
    }
    // A paint message with a zero WParam, or one arriving while the control is being destroyed, is
    // dropped without painting.
    if (!Message.WParam || (ComponentState & csDestroying))
        return;
    TCanvas* canvas = GetCanvas();
    canvas->Lock();
    // The bitmap is resized on every paint, so it matches the current Width and Height before
    // Paint draws into it.
    BitmapImage->SetSize(Width, Height);
    TCanvas* bitmapCanvas = GetBitmapCanvas();
    bitmapCanvas->Lock();
    // While set, UpdateControlCanvas is a no-op, so a setter or OnChange reached from inside Paint
    // cannot start a nested redraw.
    Painting = true;
    try {
        Paint();
    } catch (...) {
        Painting = false;
        bitmapCanvas->Unlock();
        canvas->Unlock();
        throw;
    }
    Painting = false;
    bitmapCanvas->Unlock();
    canvas->Unlock();
}

void TGaugeGraphicImageControl::UpdateControlCanvas()
{
    if (!Painting)
        TGaugeGraphicControl::UpdateControlCanvas();
}

void TGaugeGraphicImageControl::Paint()
{
    // Copies the finished bitmap to the control's canvas in one transfer.
    BitBlt(GetCanvas(), 0, 0, Width, Height, GetBitmapCanvas(), 0, 0, SRCCOPY);
}

void TGaugeGraphicImageControl::ClearBitmapCanvas()
{
    TCanvas* c = GetBitmapCanvas();
    c->Brush->SetStyle(bsSolid);
    if (Transparent) {
        CopyParentImage();
        CopyOverlayImage();
        return;
    }
    c->Brush->SetColor(Color);
    c->FillRect(TRect(0, 0, BitmapImage->GetWidth(), BitmapImage->GetHeight()));
}

void TGaugeGraphicImageControl::CopyParentImage()
{
    // The parent paints its background and the controls below this one
    // before this one, so the control's canvas shows what lies under it: the
    // toolkit's own composition, never another window's pixels.
    ParentImage->SetSize(Width, Height);
    // Only the clip rectangle is copied; the rest of ParentImage keeps what it held before.
    const TRect r = GetCanvas()->GetClipRect();
    ParentImage->Canvas->CopyRect(r, GetCanvas(), r);
}

void TGaugeGraphicImageControl::SetTurned(TGaugeOrientation& Field, TGaugeOrientation Value)
{
    if (Value == Field)
        return;
    // The width and height are exchanged before Field changes; while loading, the stored bounds
    // are taken as they are.
    if (!Loading())
        SetBounds(Left, Top, Height, Width);
    Field = Value;
    UpdateControlCanvas();
}

void TGaugeGraphicImageControl::RaiseOutOfRange()
{
    throw EGaugeException(SGaugeValueOutOfRange);
}

void TGaugeGraphicImageControl::CopyOverlayImage()
{
    BitBlt(GetBitmapCanvas(), 0, 0, BitmapImage->GetWidth(), BitmapImage->GetHeight(), ParentImage->Canvas, 0,
           0, SRCCOPY);
}
