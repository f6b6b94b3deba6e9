/*
 * Shared behaviour of the straight meters: the constructor ties scale and marker changes to a
 * repaint, PeakChanged moves the peak markers and raises OnOutofRange, and the drawing helpers are
 * called by the derived meters while they paint. ValueToPixels reads the bar rectangle (MeterTop,
 * MeterLeft, MeterHeight, MeterWidth) that the derived UpdateMeterCoords fills, so positions are
 * only right after that has run in the same paint. DrawLabels and DrawLabel place the texts along
 * the axis, and the derived meter supplies the position across the axis through the Across
 * callback.
 */
#include "gauges/GaugeLinearMeter.h"

#include <algorithm>
#include <cmath>

TGaugeLinearMeter::TGaugeLinearMeter(TComponent* AOwner, std::unique_ptr<TGaugeLineMeterScale> AScale,
                                     const char* MarkerImage)
    : TGaugeGraphicImageControl(AOwner), Scale(std::move(AScale))
{
    ControlStyle |= csOpaque;
    Scale->OnChange = [this](TObject*) { UpdateControlCanvas(); };
    for (auto& marker : Markers) {
        marker = std::make_unique<TGaugeLiniarIndicator>(MarkerImage);
        // Every marker reports here, not only the value, so a change to the set point or a peak
        // also re-runs the peak checks and repaints.
        marker->OnChange = [this](TObject*) { PeakChanged(); };
    }
}

TGaugeLinearMeter::~TGaugeLinearMeter() = default;

void TGaugeLinearMeter::SetDirection(TGaugeDirection AValue)
{
    SetTurned(Direction, AValue);
}

void TGaugeLinearMeter::SetShowCaption(bool AValue)
{
    if (AValue == ShowCaption)
        return;
    ShowCaption = AValue;
    UpdateControlCanvas();
}

void TGaugeLinearMeter::PeakChanged()
{
    // While a layout is loading, the peaks and the out-of-range report are left alone and only the
    // repaint happens.
    if (!Loading()) {
        const double v = GetValue()->GetValue();
        // StoreValue writes without a report, so moving a peak does not call back into
        // PeakChanged. For example, a value of 120 over a PeakMax of 100 makes PeakMax 120.
        if (v > GetPeakMax()->GetValue())
            GetPeakMax()->StoreValue(v);
        if (v < GetPeakMin()->GetValue())
            GetPeakMin()->StoreValue(v);
        // The report fires on every marker change while the value lies outside Min..Max, not only
        // when it first leaves the range.
        if ((v > Scale->GetMax() || v < Scale->GetMin()) && OnOutofRange)
            OnOutofRange(this);
    }
    UpdateControlCanvas();
}

int TGaugeLinearMeter::ValueToPixels(double V) const
{
    int farPix, nearPix;
    // Pixels grow from the near end. With MeterTop 10, MeterHeight 100, Min 0, Max 50 and V 25,
    // the result is 10 + 25*100/50 = 60, which a vertical meter draws at y = Height - 60.
    if (Direction == voVertical) {
        farPix = MeterTop + MeterHeight;
        nearPix = MeterTop;
    } else {
        farPix = MeterLeft + MeterWidth;
        nearPix = MeterLeft;
    }
    const double max = Scale->GetMax(), min = Scale->GetMin();
    // This return comes before the division by hi - lo, so an empty range never divides by zero.
    if (max == min)
        return 0;
    if (V > max)
        return farPix;
    if (V < min)
        return nearPix;
    double v = V, lo = min, hi = max;
    // On a log scale with Min 1, Max 1000 and V 10, lo is 0, hi is 3 and v is 1, so V lands a
    // third of the way along.
    if (Scale->GetScaleType() == voLogarithmic) {
        // A zero counts as a vanishingly small logarithm rather than minus infinity.
        auto lg = [](double x) { return x == 0 ? 5e-200 : std::log10(x); };
        v = lg(v);
        lo = lg(lo);
        hi = lg(hi);
    }
    double p = nearPix + (v - lo) * (farPix - nearPix) / (hi - lo);
    // A log span that shrinks to almost nothing can give infinity or NaN; such a result falls back
    // to the near end.
    if (!std::isfinite(p))
        p = nearPix;
    // The clamp keeps rounding and log results inside the bar, whichever end is the larger.
    p = std::clamp(p, double(std::min(nearPix, farPix)), double(std::max(nearPix, farPix)));
    return int(std::nearbyint(p));
}

int TGaugeLinearMeter::StepCount(double AStep) const
{
    // With Min 0, Max 100 and Step 20 this gives 5; a Step of 0 gives -1.
    return GaugeTickCount(Scale->GetMax() - Scale->GetMin(), AStep, MaxTicks);
}

void TGaugeLinearMeter::DrawMeterText(TCanvas* C, int ALeft, int ATop, const AnsiString& Text)
{
    C->Brush->SetStyle(bsClear);
    C->Font->Assign(Font);
    const TSize size = C->TextExtent(Text);
    // The rectangle is exactly one text line high and runs to the control's right edge, so
    // DT_BOTTOM still puts the text's top at ATop.
    TRect r(ALeft, ATop, Width, ATop + size.cy);
    C->DrawText(Text, r, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
}

void TGaugeLinearMeter::DrawCaption(TCanvas* C)
{
    if (!ShowCaption)
        return;
    C->Font->Assign(Font);
    const AnsiString caption = GetCaption();
    DrawMeterText(C, Half(Width) - Half(C->TextWidth(caption)), 0, caption);
}

void TGaugeLinearMeter::DrawLabel(TCanvas* C, double V, TLabelKind Which,
                                  const std::function<int(int tw, int th)>& Across)
{
    const AnsiString text = Scale->DisplayValue(V);
    C->Font->Assign(Font);
    const TSize size = C->TextExtent(text);
    const int tw = size.cx, th = size.cy, offset = Scale->GetOffset();
    int left, top;
    if (Direction == voVertical) {
        left = Across(tw, th);
        if (Which == LabelMin)
            top = (Height - offset) + Half(th) - th;
        else if (Which == LabelMax)
            top = offset - Half(th);
        else
            top = (Height - ValueToPixels(V)) - Half(th);
    } else {
        left = Which == LabelMin   ? offset - Half(tw)
               : Which == LabelMax ? Width - offset - Half(tw)
                                   : ValueToPixels(V) - Half(tw);
        top = Across(tw, th);
    }
    DrawMeterText(C, left, top, text);
}

void TGaugeLinearMeter::DrawLabels(TCanvas* C, const std::function<int(int tw, int th)>& Across)
{
    DrawLabel(C, Scale->GetMin(), LabelMin, Across);
    DrawLabel(C, Scale->GetMax(), LabelMax, Across);
    // Interior labels run for i = 1..n-1. With 0..100 and Step 20 they are 20, 40, 60 and 80; an n
    // of -1, 0 or 1 draws none.
    const int n = StepCount(Scale->GetStep());
    for (int i = 1; i < n; ++i)
        DrawLabel(C, Scale->GetMin() + i * Scale->GetStep(), LabelInterior, Across);
}

bool TGaugeLinearMeter::DrawShapeMarker(TCanvas* C, const TGaugeLiniarIndicator* Marker, int X, int Y,
                                        int Toward)
{
    const int h = Scale->GetHeightMin();
    const bool vertical = Direction == voVertical;
    switch (Marker->GetShape()) {
    case voLine:
        C->Pen->SetColor(Marker->GetColor());
        C->Pen->SetWidth(1);
        // A line marker is 2*HeightMin long across the axis and centred on (X, Y).
        if (vertical) {
            C->MoveTo(X - h, Y);
            C->LineTo(X + h, Y);
        } else {
            C->MoveTo(X, Y - h);
            C->LineTo(X, Y + h);
        }
        return true;
    case voTriangle:
        C->Brush->SetStyle(bsSolid);
        C->Brush->SetColor(Marker->GetColor());
        C->Pen->SetColor(Scale->GetColor());
        C->Pen->SetWidth(1);
        // The triangle's tip lies h pixels toward Toward, and its 10-pixel base lies h pixels the
        // other way. On a vertical meter with h 8 and Toward +1, the tip is at (X+8, Y) and the
        // base runs from (X-8, Y-5) to (X-8, Y+5).
        if (vertical)
            C->Polygon(
                {TPoint(X + Toward * h, Y), TPoint(X - Toward * h, Y - 5), TPoint(X - Toward * h, Y + 5)});
        else
            C->Polygon(
                {TPoint(X, Y + Toward * h), TPoint(X - 5, Y - Toward * h), TPoint(X + 5, Y - Toward * h)});
        return true;
    // Bitmap markers, and any shape not listed above, fall through to false so that the caller
    // draws them.
    default:
        return false;
    }
}
