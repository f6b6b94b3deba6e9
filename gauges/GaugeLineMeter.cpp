/*
 * Draws a meter along a straight axis that runs vertically or horizontally by Direction. Paint
 * computes the band coordinates, then draws the caption, the three coloured regions, the labels
 * and scale, and finally the markers, so markers land on top. ValueToPixels gives a distance from
 * the left or, on a vertical meter, up from the bottom, hence the Height - p conversions. Side()
 * gives the sign that puts ticks, labels and marker bitmaps on one side of the axis.
 */
#include "gauges/GaugeLineMeter.h"

#include <algorithm>

TGaugeLineMeter::TGaugeLineMeter(TComponent* AOwner)
    : TGaugeLineMeter(AOwner, !AOwner || ((AOwner->ComponentState & csDesigning) &&
                                          !(AOwner->ComponentState & csReading)))
{
}

TGaugeLineMeter::TGaugeLineMeter(TComponent* AOwner, bool SampleValues)
    : TGaugeLinearMeter(AOwner, std::make_unique<TGaugeLineMeterScale>(), "TIWRIGHT")
{
    SetBounds(0, 0, 90, 230);
    Color = clSilver;
    ParentColor = false;
    Font->SetName("Arial");
    Font->SetSize(10);
    Font->SetColor(clBlue);
    // Sample scale: 50 to 150, with major steps of 20 and minor steps of 10, drawn 20 pixels in
    // from each end.
    if (SampleValues) {
        Scale->SetMax(150);
        Scale->SetMin(50);
        Scale->SetOffset(20);
        Scale->SetStep(20);
        Scale->SetSmallStep(10);
        Scale->SetHeightMax(14);
        Scale->SetHeightMin(8);
    }
    Scale->SetScaleType(voLinear);
    // Regions are created even without sample values, so Paint always has all three to walk.
    const TColor colours[3] = {clYellow, clGreen, clRed};
    for (int i = 0; i < 3; ++i) {
        Regions[i] = std::make_unique<TGaugeRegion>();
        Regions[i]->SetColor(colours[i]);
        Regions[i]->OnChange = [this](TObject*) { UpdateControlCanvas(); };
    }
    if (SampleValues) {
        // The sample span is split into three equal regions from Min to Max.
        const double third = (Scale->GetMax() - Scale->GetMin()) / 3;
        const double min = Scale->GetMin();
        GetRegion1()->SetFromValue(min);
        GetRegion1()->SetToValue(min + third);
        GetRegion2()->SetFromValue(min + third);
        GetRegion2()->SetToValue(min + 2 * third);
        GetRegion3()->SetFromValue(min + 2 * third);
        GetRegion3()->SetToValue(Scale->GetMax());
        GetSetPoint()->SetValue(third);
        GetSetPoint()->SetVisible(false);
        GetValue()->SetValue(100);
        GetValue()->SetShape(voLine);
        GetValue()->SetColor(clAqua);
        GetPeakMin()->SetValue(70);
        GetPeakMin()->SetColor(clRed);
        GetPeakMin()->SetShape(voTriangle);
        GetPeakMax()->SetValue(140);
        GetPeakMax()->SetShape(voTriangle);
        GetPeakMax()->SetColor(clYellow);
    }
    OnOutofRange = nullptr;
}

void TGaugeLineMeter::SetShowRegions(bool AValue)
{
    if (AValue == ShowRegions)
        return;
    ShowRegions = AValue;
    UpdateControlCanvas();
}

void TGaugeLineMeter::UpdateMeterCoords()
{
    const int offset = Scale->GetOffset(), h = Scale->GetHeightMin();
    // A vertical band spans the height less the offset at each end and is HeightMin wide. It lies
    // right of the centre line when the scale position is voBefore and left of it otherwise. The
    // horizontal case is the same rotated.
    if (Direction == voVertical) {
        const int x0 = Half(Width);
        MeterTop = offset;
        MeterHeight = Height - 2 * offset;
        MeterWidth = h;
        MeterLeft = Scale->GetPosition() == voBefore ? x0 : x0 - h;
    } else {
        const int y0 = Half(Height);
        MeterLeft = offset;
        MeterWidth = Width - 2 * offset;
        MeterHeight = h;
        MeterTop = Scale->GetPosition() == voBefore ? y0 : y0 - h;
    }
}

void TGaugeLineMeter::DrawRegion(TCanvas* C, const TGaugeRegion* Region)
{
    if (!Region->GetVisible())
        return;
    const int p1 = ValueToPixels(Region->GetFromValue()), p2 = ValueToPixels(Region->GetToValue());
    C->Brush->SetStyle(bsSolid);
    C->Brush->SetColor(Region->GetColor());
    // Pixels count up from the bottom, so the larger value gives the smaller y. Taking min and max
    // lets From and To come in either order.
    if (Direction == voVertical)
        C->FillRect(
            TRect(MeterLeft, Height - std::max(p1, p2), MeterLeft + MeterWidth, Height - std::min(p1, p2)));
    else
        C->FillRect(TRect(std::min(p1, p2), MeterTop, std::max(p1, p2), MeterTop + MeterHeight));
}

void TGaugeLineMeter::DrawTick(TCanvas* C, double V, int Length)
{
    // reach is negative on the other side of the axis, so the tick points the other way.
    const int p = ValueToPixels(V), reach = Side() * Length;
    if (Direction == voVertical) {
        const int x0 = Half(Width), y = Height - p;
        C->MoveTo(x0, y);
        C->LineTo(x0 + reach, y);
    } else {
        const int y0 = Half(Height);
        C->MoveTo(p, y0);
        C->LineTo(p, y0 + reach);
    }
}

void TGaugeLineMeter::DrawScale(TCanvas* C)
{
    const double min = Scale->GetMin(), max = Scale->GetMax();
    const int offset = Scale->GetOffset();
    C->Pen->SetMode(pmCopy);
    C->Pen->SetStyle(psSolid);
    C->Pen->SetColor(Scale->GetColor());
    C->Pen->SetWidth(1);
    if (Direction == voVertical) {
        C->MoveTo(Half(Width), offset);
        C->LineTo(Half(Width), Height - offset);
    } else {
        C->MoveTo(offset, Half(Height));
        C->LineTo(Width - offset, Half(Height));
    }
    // The two ends get major ticks here, while the loops cover only the inner steps. Major ticks
    // are drawn after minor ones, so they overwrite any that coincide.
    DrawTick(C, min, Scale->GetHeightMax());
    const int ns = StepCount(Scale->GetSmallStep());
    for (int i = 1; i < ns; ++i)
        DrawTick(C, min + i * Scale->GetSmallStep(), Scale->GetHeightMin());
    const int n = StepCount(Scale->GetStep());
    for (int i = 1; i < n; ++i)
        DrawTick(C, min + i * Scale->GetStep(), Scale->GetHeightMax());
    DrawTick(C, max, Scale->GetHeightMax());
}

void TGaugeLineMeter::DrawAnIndicator(TCanvas* C, const TGaugeLiniarIndicator* Marker)
{
    if (!Marker->GetVisible())
        return;
    const int h = Scale->GetHeightMin(), p = ValueToPixels(Marker->GetValue());
    const bool vertical = Direction == voVertical;
    const int x = vertical ? Half(Width) : p, y = vertical ? Height - p : Half(Height);
    const int side = Side();
    // A marker drawn as a shape ends here. Otherwise its bitmap is centred on the value, HeightMin
    // pixels off the axis.
    if (DrawShapeMarker(C, Marker, x, y, side))
        return;
    TBitmap* b = Marker->GetBitmap();
    const int w = b->GetWidth(), bh = b->GetHeight();
    TRect dest;
    if (vertical) {
        const int top = y - Half(bh);
        dest = side > 0 ? Bounds(x - h, top, w, bh) : TRect(x + h, top, x + h - w, top + bh);
    } else {
        const int left = x - Half(w);
        dest = side > 0 ? Bounds(left, y - h, w, bh) : TRect(left, y + h, left + w, y + h - bh);
    }
    C->Brush->SetStyle(bsClear);
    // The bitmap's own transparent colour is left undrawn.
    C->BrushCopy(dest, b, TRect(0, 0, w, bh), b->GetTransparentColor());
}

void TGaugeLineMeter::Paint()
{
    ClearBitmapCanvas();
    {
        // All drawing in this block goes to DestCanvas, and the braces end onBitmap's lifetime
        // before the base Paint runs.
        TDrawOnBitmap onBitmap(this);
        TCanvas* c = DestCanvas;
        UpdateMeterCoords();
        DrawCaption(c);
        if (ShowRegions)
            for (const auto& region : Regions)
                DrawRegion(c, region.get());
        if (Scale->GetVisible()) {
            const int hmax = Scale->GetHeightMax();
            // Returns where a label's box starts across the axis. On the tick side it begins just
            // past a major tick; on the other side it also moves back by the label's width, or by
            // its height when horizontal.
            DrawLabels(c, [&](int tw, int th) {
                if (Direction == voVertical)
                    return Side() > 0 ? Half(Width) + hmax : Half(Width) - hmax - tw;
                return Side() > 0 ? Half(Height) + hmax : Half(Height) - hmax - th;
            });
            DrawScale(c);
        }
        for (const auto& marker : Markers)
            DrawAnIndicator(c, marker.get());
    }
    TGaugeGraphicImageControl::Paint();
}
