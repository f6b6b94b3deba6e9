/*
 * Draws a liquid thermometer on the linear meter base. Paint sets the meter strip from the scale's
 * offset and minimum tick height, then draws the caption, labels, bulb, tube with its ticks and
 * finally the markers onto the control's bitmap. The fill length comes from ValueToPixels, which
 * the vertical layout counts up from the bottom edge.
 */
#include "gauges/GaugeThermoMeter.h"

#include "platform/gui/graphics/Gdi.h"

#include <cmath>

TGaugeThermoMeter::TGaugeThermoMeter(TComponent* AOwner)
    : TGaugeLinearMeter(AOwner, std::make_unique<TGaugeThermoMeterScale>(), "TIWLEFT")
{
    // Range, steps and marker values are set only at design time; the scale type and colour are
    // set in every case.
    SetBounds(0, 0, 100, 230);
    Color = clSilver;
    ParentColor = false;
    Font->SetName("Arial");
    Font->SetSize(10);
    Font->SetColor(clBlack);
    const bool designing = ComponentState & csDesigning;
    if (designing) {
        Scale->SetMax(150);
        Scale->SetMin(50);
        Scale->SetOffset(20);
        Scale->SetStep(20);
        Scale->SetSmallStep(4);
        Scale->SetHeightMax(14);
        Scale->SetHeightMin(8);
    }
    Scale->SetScaleType(voLinear);
    Scale->SetColor(clBlack);
    if (designing) {
        // A third of the range: with Max 150 and Min 50 the set point starts at 100 / 3.
        GetSetPoint()->SetValue((Scale->GetMax() - Scale->GetMin()) / 3);
        GetSetPoint()->SetVisible(false);
        GetValue()->SetValue(100);
        GetValue()->SetVisible(false);
        GetValue()->SetShape(voLine);
        GetValue()->SetColor(clAqua);
        GetPeakMin()->SetValue(70);
        GetPeakMin()->SetColor(clYellow);
        GetPeakMin()->SetShape(voTriangle);
        GetPeakMax()->SetValue(140);
        GetPeakMax()->SetShape(voTriangle);
        GetPeakMax()->SetColor(clAqua);
    }
    OnOutofRange = nullptr;
}

void TGaugeThermoMeter::SetColorAfter(TColor AValue)
{
    if (AValue == ColorAfter)
        return;
    ColorAfter = AValue;
    UpdateControlCanvas();
}

void TGaugeThermoMeter::SetColorBefore(TColor AValue)
{
    if (AValue == ColorBefore)
        return;
    ColorBefore = AValue;
    UpdateControlCanvas();
}

void TGaugeThermoMeter::UpdateMeterCoords()
{
    // The strip runs between the two offsets along the tube and is h across. Vertical with offset
    // 20 and h 8: ticks before put MeterLeft at Half(Width) - 20, ticks after at Half(Width) + 12.
    const int offset = Scale->GetOffset(), h = Scale->GetHeightMin();
    const bool before = Scale->GetPosition() == voBefore;
    if (Direction == voVertical) {
        MeterTop = offset;
        MeterHeight = Height - 2 * offset;
        MeterWidth = h;
        MeterLeft = before ? Half(Width) - offset : Half(Width) - h + offset;
    } else {
        MeterLeft = offset;
        MeterWidth = Width - 2 * offset;
        MeterHeight = h;
        MeterTop = before ? Half(Height) - offset : Half(Height) - h + offset;
    }
}

int TGaugeThermoMeter::TubeCentre() const
{
    const int c = (Direction == voVertical ? Width : Height) / 2;
    // Odd values are rounded up to even: Width 100 gives 50, Width 102 gives 51 and so 52.
    return c % 2 != 0 ? c + 1 : c;
}

int TGaugeThermoMeter::TubeWidth() const
{
    const int w = Scale->GetOffset() / 3;
    // Offset 20 gives 6; offset 21 gives 7, made 8.
    return w % 2 != 0 ? w + 1 : w;
}

void TGaugeThermoMeter::Line(TCanvas* C, TColor AColor, int AWidth, int X1, int Y1, int X2, int Y2)
{
    C->Pen->SetColor(AColor);
    C->Pen->SetWidth(AWidth);
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

void TGaugeThermoMeter::DrawScale(TCanvas* C)
{
    const int offset = Scale->GetOffset(), w = TubeWidth(), t = TubeCentre();
    const int fill = ValueToPixels(GetValue()->GetValue());
    C->Pen->SetMode(pmCopy);
    C->Pen->SetStyle(psSolid);
    if (Direction == voVertical) {
        // Later lines paint over earlier ones: a white band two pixels wider, a grey one shifted a
        // pixel for the edge, the whole tube in ColorAfter, then ColorBefore from the value down
        // to the Min end.
        Line(C, clWhite, w + 2, t, Height - offset, t, offset);
        Line(C, clGray, w, t + 1, Height - offset, t + 1, offset);
        Line(C, ColorAfter, w, t, Height - offset, t, offset);
        Line(C, ColorBefore, w, t, Height - fill, t, Height - offset);
    } else {
        // The horizontal tube reverses the order (ColorBefore over all of it, ColorAfter from the
        // value to the Max end), with the same result.
        Line(C, clGray, w + 2, offset, t, Width - offset, t);
        Line(C, clWhite, w, offset, t - 1, Width - offset, t - 1);
        Line(C, ColorBefore, w, offset, t, Width - offset, t);
        Line(C, ColorAfter, w, fill, t, Width - offset, t);
    }
    C->Pen->SetColor(Scale->GetColor());
    C->Pen->SetWidth(1);
    // Ticks grow from the strip's edge away from the tube: left or up when the scale is before,
    // right or down after.
    const int reach = Scale->GetPosition() == voBefore ? -1 : 1;
    auto tick = [&](int p, int length) {
        if (Direction == voVertical) {
            C->MoveTo(MeterLeft, p);
            C->LineTo(MeterLeft + reach * length, p);
        } else {
            C->MoveTo(p, MeterTop);
            C->LineTo(p, MeterTop + reach * length);
        }
    };
    auto at = [&](double v) {
        return Direction == voVertical ? Height - ValueToPixels(v) : ValueToPixels(v);
    };
    const double min = Scale->GetMin();
    // The Min end gets its long tick here, so both loops start at 1; small ticks go first so that
    // long ticks at shared positions are drawn over them.
    tick(Direction == voVertical ? Height - offset : offset, Scale->GetHeightMax());
    const int ns = StepCount(Scale->GetSmallStep());
    for (int i = 1; i < ns; ++i)
        tick(at(min + i * Scale->GetSmallStep()), Scale->GetHeightMin());
    const int n = StepCount(Scale->GetStep());
    for (int i = 1; i < n; ++i)
        tick(at(min + i * Scale->GetStep()), Scale->GetHeightMax());
    tick(Direction == voVertical ? offset : Width - offset, Scale->GetHeightMax());
}

void TGaugeThermoMeter::DrawSphere(TCanvas* C)
{
    const int offset = Scale->GetOffset();
    const bool vertical = Direction == voVertical;
    // An offset-wide box at the Min end: vertical, the bottom offset rows centred on the width;
    // horizontal, the first offset columns centred on the height.
    const TRect r =
        vertical ? TRect(Half(Width) - Half(offset), Height - offset, Half(Width) + Half(offset), Height)
                 : TRect(0, Half(Height) - Half(offset), offset, Half(Height) + Half(offset));
    C->Brush->SetStyle(bsSolid);
    C->Brush->SetColor(ColorBefore);
    C->Pen->SetWidth(1);
    C->Pen->SetColor(vertical ? clGray : clWhite);
    C->Ellipse(r);
    // The other edge colour on one side of the bulb gives it its shading.
    const std::vector<TPoint> triangle =
        vertical ? std::vector<TPoint>{TPoint(r.Left, r.Top), TPoint(r.Left, r.Bottom),
                                       TPoint(r.Left + Half(r.Right - r.Left), r.Top)}
                 : std::vector<TPoint>{TPoint(r.Right, r.Bottom), TPoint(r.Left, r.Bottom),
                                       TPoint(r.Right, r.Top + Half(r.Bottom - r.Top))};
    // Vertical: the box's upper-left triangle; horizontal: its lower-right one. Only there is the
    // second outline drawn.
    HRGN region = CreatePolygonRgn(triangle.data(), int(triangle.size()), ALTERNATE);
    SelectClipRgn(C, region);
    C->Pen->SetColor(vertical ? clWhite : clGray);
    C->Ellipse(r);
    // The clip is removed before the region is deleted, so the highlight and later drawing are not
    // clipped.
    SelectClipRgn(C, nullptr);
    DeleteObject(region);
    C->Pen->SetColor(clWhite);
    C->Brush->SetColor(clWhite);
    const int x = r.Left + int(std::nearbyint(r.Width() / 4.0)),
              y = r.Top + int(std::nearbyint(r.Height() / 4.0));
    // The highlight sits a quarter into the bulb; offset 20 gives 4 pixels, 40 gives 5.
    const int size = offset / 20 + 3;
    C->Ellipse(x, y, x + size, y + size);
}

void TGaugeThermoMeter::DrawAnIndicator(TCanvas* C, const TGaugeLiniarIndicator* Marker)
{
    if (!Marker->GetVisible())
        return;
    const int h = Scale->GetHeightMin(), offset = Scale->GetOffset(), p = ValueToPixels(Marker->GetValue());
    const bool vertical = Direction == voVertical, before = Scale->GetPosition() == voBefore;
    // The marker anchor stands offset from the centre line on the side away from the ticks: right
    // or below when they are before, left or above after.
    const int x = vertical ? Half(Width) + (before ? offset : -offset) : p;
    const int y = vertical ? Height - p : Half(Height) + (before ? offset : -offset);
    // Triangles point toward the tube: away from the side the ticks take.
    if (DrawShapeMarker(C, Marker, x, y, before ? -1 : 1))
        return;
    // Unscaled and unmirrored, its lower-left colour left out.
    TBitmap* b = Marker->GetBitmap();
    const int w = b->GetWidth(), bh = b->GetHeight();
    // Along the value axis the bitmap is centred on the marker; across it, its edge lies h from
    // the anchor toward the centre line in both positions.
    const int left = vertical ? (before ? x - h : x + h) : x - Half(w);
    const int top = vertical ? y - Half(bh) : (before ? y - h : y + h);
    C->Brush->SetStyle(bsClear);
    C->BrushCopy(Bounds(left, top, w, bh), b, TRect(0, 0, w, bh), b->GetTransparentColor());
}

void TGaugeThermoMeter::Paint()
{
    ClearBitmapCanvas();
    {
        // Drawing goes to DestCanvas while onBitmap lives; the braces end it before the base Paint
        // runs.
        TDrawOnBitmap onBitmap(this);
        TCanvas* c = DestCanvas;
        // First, because the label positions and tick bases below read MeterLeft and MeterTop.
        UpdateMeterCoords();
        DrawCaption(c);
        if (Scale->GetVisible()) {
            const int hmax = Scale->GetHeightMax();
            const bool before = Scale->GetPosition() == voBefore;
            // The labels stand off the tick base, on the side the ticks take.
            DrawLabels(c, [&](int tw, int th) {
                // From the label's width and height, its x (vertical) or y (horizontal): before
                // ends it hmax short of the strip, after starts it hmax past.
                if (Direction == voVertical)
                    return before ? MeterLeft - hmax - tw : MeterLeft + hmax;
                return before ? MeterTop - hmax - th : MeterTop + hmax;
            });
        }
        DrawSphere(c);
        if (Scale->GetVisible())
            DrawScale(c);
        for (const auto& marker : Markers)
            DrawAnIndicator(c, marker.get());
    }
    TGaugeGraphicImageControl::Paint();
}
