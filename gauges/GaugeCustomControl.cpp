/*
 * ClearBitmapCanvas resizes the off-screen 32-bit bitmap to the control and fills it with Color.
 * Paint copies that bitmap onto the control's canvas in one BitBlt.
 */
#include "gauges/GaugeCustomControl.h"

#include "platform/gui/graphics/Gdi.h"

TGaugeCustomImageControl::TGaugeCustomImageControl(TComponent* AOwner)
    : TGaugeCustomControl(AOwner), BitmapImage(std::make_unique<TBitmap>()), DestCanvas(GetCanvas())
{
    BitmapImage->SetPixelFormat(pf32bit);
}

TGaugeCustomImageControl::~TGaugeCustomImageControl() = default;

void TGaugeCustomImageControl::ClearBitmapCanvas()
{
    // Resizing on every clear lets the bitmap follow changes to the control's size.
    BitmapImage->SetSize(Width, Height);
    TCanvas* c = GetBitmapCanvas();
    c->Brush->SetStyle(bsSolid);
    c->Brush->SetColor(Color);
    c->FillRect(TRect(0, 0, BitmapImage->GetWidth(), BitmapImage->GetHeight()));
}

void TGaugeCustomImageControl::Paint()
{
    BitBlt(GetCanvas(), 0, 0, Width, Height, GetBitmapCanvas(), 0, 0, SRCCOPY);
}
