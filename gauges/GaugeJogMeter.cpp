/*
 * Implements the jog meter. Paint works out Base and Length, fills the face with a gradient, then
 * draws the caption, labels, small ticks, main ticks and marker into the off-screen bitmap before
 * showing it. The window's near edge stands for W0, the marker value minus half the Apperture, so
 * the marker value always falls at the centre. FirstTick and ValueToPixels turn scale values into
 * pixel offsets from that edge. Changes to Scale or Marker redraw through their OnChange handlers.
 */
#include "gauges/GaugeJogMeter.h"

#include "gauges/GaugeSysUtils.h"
#include "platform/rtl/FloatConv.h"

#include <algorithm>
#include <cmath>

void TGaugeJogMeterScale::SetDecimals(int Value)
{
    SetField(Decimals, std::clamp(Value, 0, 18));
}

TGaugeJogMeter::TGaugeJogMeter(TComponent* AOwner)
    : TGaugeGraphicImageControl(AOwner), Scale(std::make_unique<TGaugeJogMeterScale>()),
      Marker(std::make_unique<TGaugeLiniarIndicator>("TIWPIN"))
{
    ControlStyle |= csOpaque;
    SetBounds(Left, Top, 160, 40);
    Color = clBlack;
    ParentColor = false;
    Font->SetName("Arial");
    Font->SetSize(8);
    Font->SetColor(clBlack);
    // The scale's starting values are set before its OnChange handler is attached below.
    Scale->StoreColor(clBlack);
    Scale->SetApperture(60.0);
    Scale->SetPosition(voBefore);
    Scale->SetStep(10.0);
    Scale->SetSmallStep(2.0);
    Scale->SetHeightMax(15);
    Scale->SetHeightMin(8);
    // From here on, any change to the scale or the marker redraws the face.
    Scale->OnChange = [this](TObject*) { UpdateControlCanvas(); };
    Marker->SetShape(voLine);
    Marker->SetColor(clRed);
    Marker->OnChange = [this](TObject*) { UpdateControlCanvas(); };
}

TGaugeJogMeter::~TGaugeJogMeter() = default;

void TGaugeJogMeter::SetDirection(TGaugeDirection AValue)
{
    SetTurned(Direction, AValue);
}

void TGaugeJogMeter::SetShowCaption(bool AValue)
{
    if (AValue == ShowCaption)
        return;
    ShowCaption = AValue;
    UpdateControlCanvas();
}

void TGaugeJogMeter::SetFromColor(TColor AValue)
{
    if (AValue == FromColor)
        return;
    FromColor = AValue;
    UpdateControlCanvas();
}

void TGaugeJogMeter::SetToColor(TColor AValue)
{
    if (AValue == ToColor)
        return;
    ToColor = AValue;
    UpdateControlCanvas();
}

int TGaugeJogMeter::ValueToPixels(double D) const
{
    const double apperture = Scale->GetApperture();
    // A zero, negative or NaN aperture gives 0, so no division by it happens.
    if (!(apperture > 0))
        return 0;
    // Example: Length 160, Apperture 60 and D 15 give 40 pixels.
    const double p = Length * D / apperture;
    if (!std::isfinite(p))
        return 0;
    // Clamped to ±1e9 before rounding, so the conversion to int cannot overflow for huge values.
    return int(std::nearbyint(std::clamp(p, -1e9, 1e9)));
}

int TGaugeJogMeter::StepsInWindow(double AStep) const
{
    return GaugeTickCount(Scale->GetApperture(), AStep, MaxTicks);
}

double TGaugeJogMeter::FirstTick(double W0, double AStep) const
{
    // The negated remainder of W0 by AStep. W0 23 with AStep 10 gives -3, a tick at value 20 just
    // before the edge; W0 -23 gives 3, a tick at value -20 inside the window.
    return -(W0 - std::trunc(W0 / AStep) * AStep);
}

void TGaugeJogMeter::DrawTicks(TCanvas* C, double First, double AStep, int ALength)
{
    const int n = StepsInWindow(AStep);
    const bool before = Scale->GetPosition() == voBefore;
    // Ticks grow inward from Base: down or right from 0 with voBefore, up or left from the far
    // edge otherwise.
    const int reach = before ? ALength : -ALength;
    // k runs to n inclusive because the first tick may lie before the edge and be skipped; offsets
    // grow with k, so the first one past Length ends the loop.
    for (int k = 0; k <= n; ++k) {
        const int p = ValueToPixels(First + k * AStep);
        if (p < 0)
            continue;
        if (p > Length)
            break;
        if (Direction == voHorizontal) {
            C->MoveTo(p, Base);
            C->LineTo(p, Base + reach);
        } else {
            C->MoveTo(Base, p);
            C->LineTo(Base + reach, p);
        }
    }
}

void TGaugeJogMeter::DrawText(TCanvas* C, int ALeft, int ATop, const AnsiString& Text)
{
    const TSize size = C->TextExtent(Text);
    TRect r(ALeft, ATop, Width, ATop + size.cy);
    C->DrawText(Text, r, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
}

void TGaugeJogMeter::DrawLabels(TCanvas* C, double W0, double First)
{
    const double step = Scale->GetStep();
    const int n = StepsInWindow(step);
    const bool before = Scale->GetPosition() == voBefore;
    const int hmax = Scale->GetHeightMax();
    for (int k = 0; k <= n; ++k) {
        const double d = First + k * step;
        const int p = ValueToPixels(d);
        if (p < 0)
            continue;
        if (p > Length)
            break;
        // The label shows the scale value W0 + d in fixed notation with the scale's Decimals,
        // passed through FormatText.
        const AnsiString text =
            FormatTextWith(Scale->GetFormatText(), FloatToStrF(W0 + d, ffFixed, 8, Scale->GetDecimals()));
        const TSize size = C->TextExtent(text);
        // Labels sit just beyond the long ticks, HeightMax from Base, centred on their tick; on
        // the far side their own height or width is subtracted so they stay inside the face.
        if (Direction == voHorizontal)
            DrawText(C, p - size.cx / 2, before ? Base + hmax : Base - hmax - size.cy, text);
        else
            DrawText(C, before ? Base + hmax : Base - hmax - size.cx, p - size.cy / 2, text);
    }
}

void TGaugeJogMeter::DrawMarker(TCanvas* C)
{
    if (!Marker->GetVisible())
        return;
    const bool horizontal = Direction == voHorizontal, before = Scale->GetPosition() == voBefore;
    // c is the middle of the length axis, where the marker always stands.
    const int c = horizontal ? Width / 2 : Height / 2, hmin = Scale->GetHeightMin();
    switch (Marker->GetShape()) {
    case voLine:
        C->Pen->SetColor(Marker->GetColor());
        C->Pen->SetWidth(1);
        if (horizontal) {
            C->MoveTo(c, 0);
            C->LineTo(c, Height);
        } else {
            C->MoveTo(Width, c);
            C->LineTo(0, c);
        }
        break;
    case voTriangle: {
        C->Brush->SetStyle(bsSolid);
        C->Brush->SetColor(Marker->GetColor());
        C->Pen->SetColor(Scale->GetColor());
        C->Pen->SetWidth(1);
        // The triangle's tip touches the scale edge and its 10-pixel-wide base lies HeightMin
        // inward.
        const int edge = horizontal ? (before ? 0 : Height) : (before ? 0 : Width);
        const int inner = before ? hmin : edge - hmin;
        if (horizontal)
            C->Polygon({TPoint(c, edge), TPoint(c - 5, inner), TPoint(c + 5, inner)});
        else
            C->Polygon({TPoint(edge, c), TPoint(inner, c - 5), TPoint(inner, c + 5)});
        break;
    }
    case voBitmap: {
        TBitmap* b = Marker->GetBitmap();
        const int w = b->GetWidth(), h = b->GetHeight();
        TRect dest;
        if (horizontal)
            dest = before ? Bounds(c - w / 2, 0, w, h) : TRect(c - w / 2, Height, c - w / 2 + w, Height - h);
        else
            dest = before ? TRect(hmin, c - h / 2, hmin - w, c - h / 2 + h)
                          : Bounds(Width - hmin, c - h / 2, w, h);
        // The bitmap is copied with its transparent colour left out.
        C->Brush->SetStyle(bsClear);
        C->BrushCopy(dest, b, TRect(0, 0, w, h), b->GetTransparentColor());
        break;
    }
    }
}

void TGaugeJogMeter::Paint()
{
    // The bitmap is prepared before DestCanvas is pointed at it.
    ClearBitmapCanvas();
    {
        TDrawOnBitmap onBitmap(this);
        TCanvas* c = DestCanvas;
        const bool horizontal = Direction == voHorizontal, before = Scale->GetPosition() == voBefore;
        DrawGradientExt(c, TRect(0, 0, Width, Height), FromColor, ToColor, horizontal ? 6 : 5, 1);
        // Base and Length are set on every paint before the helpers read them, so a turn or resize
        // is picked up.
        Base = horizontal ? (before ? 0 : Height) : (before ? 0 : Width);
        Length = horizontal ? Width : Height;
        c->Font->Assign(Font);
        c->Brush->SetStyle(bsClear);
        if (ShowCaption) {
            const AnsiString caption = GetCaption();
            const TSize size = c->TextExtent(caption);
            // The caption goes to the bottom edge when a horizontal scale is at the top, and to
            // the top otherwise.
            DrawText(c, Width / 2 - size.cx / 2, horizontal && before ? Height - size.cy : 0, caption);
        }
        // Example: a marker value of 50 with Apperture 60 gives W0 20, so the window shows 20 to
        // 80 and 50 lands in the middle.
        const double w0 = Marker->GetValue() - Scale->GetApperture() / 2;
        if (Scale->GetVisible()) {
            const double step = Scale->GetStep(), small = Scale->GetSmallStep();
            // A zero or negative step skips labels and main ticks, which also keeps FirstTick from
            // dividing by zero.
            if (step > 0)
                DrawLabels(c, w0, FirstTick(w0, step));
            c->Pen->SetMode(pmCopy);
            c->Pen->SetStyle(psSolid);
            c->Pen->SetColor(Scale->GetColor());
            c->Pen->SetWidth(1);
            // Small ticks are drawn before main ones, so the longer main ticks are drawn over them
            // where both fall.
            if (small > 0)
                DrawTicks(c, FirstTick(w0, small), small, Scale->GetHeightMin());
            if (step > 0)
                DrawTicks(c, FirstTick(w0, step), step, Scale->GetHeightMax());
        }
        DrawMarker(c);
    }
    TGaugeGraphicImageControl::Paint();
}
