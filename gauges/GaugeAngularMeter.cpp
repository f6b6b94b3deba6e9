/*
 * Draws a circular meter in two layers. DrawMeterImage paints everything static into DialImage:
 * the three colour zones, the tick marks, the labels and the caption. Each Paint copies that
 * bitmap and draws only the needle and hub. Dial setters, font changes, resizes and Loaded rebuild
 * the bitmap. A position change skips the rebuild and only repaints the needle.
 */
#include "gauges/GaugeAngularMeter.h"

#include "gauges/GaugeSysUtils.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>

TGaugeAngularMeter::TGaugeAngularMeter(TComponent* AOwner)
    : TGaugeGraphicImageControl(AOwner), LabelsFont(new TFont(this)), DialImage(std::make_unique<TBitmap>())
{
    ControlStyle = (ControlStyle | csOpaque) & ~unsigned(csSetCaption);
    Color = clBlack;
    ParentColor = false;
    Font->SetColor(clWhite);
    LabelsFont->SetColor(clWhite);
    // The labels are baked into the dial bitmap, so any change to their font has to rebuild it.
    LabelsFont->OnChange = [this](TObject*) { DrawMeterImage(); };
    DialImage->SetPixelFormat(pf32bit);
    SetBounds(Left, Top, 310, 250);
    if (ComponentState & csDesigning)
        SetCaption("|GaugeAngularMeter|1000 X");
    // DialImage and the size already exist here, so the first dial is drawn at once.
    DrawMeterImage();
}

TGaugeAngularMeter::~TGaugeAngularMeter()
{
    // Detached first, so that a font change made while the meter is being torn down no longer
    // calls DrawMeterImage.
    LabelsFont->OnChange = nullptr;
}

// ---------------------------------------------------------------- values

void TGaugeAngularMeter::SetMaxValue(double Value)
{
    // The labels are worked out from MinValue and MaxValue, so the dial is rebuilt, but only when
    // the helper reports a change.
    if (SetRangeEnd(MaxValue, Value, true, MinValue, Position))
        DrawMeterImage();
}

void TGaugeAngularMeter::SetMinValue(double Value)
{
    if (SetRangeEnd(MinValue, Value, false, MaxValue, Position))
        DrawMeterImage();
}

void TGaugeAngularMeter::SetPosition(double Value)
{
    // The needle is not part of the bitmap, so a new position only repaints the canvas and raises
    // OnChange. An unchanged value does neither.
    if (!SetClamped(Position, Value, MinValue, MaxValue))
        return;
    UpdateControlCanvas();
    Changed();
}

void TGaugeAngularMeter::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TGaugeAngularMeter::SetDecimals(int Value)
{
    SetDial(Decimals, std::clamp(Value, 0, 18));
}

void TGaugeAngularMeter::SetAngleOffset(int Value)
{
    SetDial(AngleOffset, std::clamp(Value, 0, 360));
}

void TGaugeAngularMeter::SetColorZone(int Index, TColor Value)
{
    // Index must be 0, 1 or 2. The three ColorZone setters pass exactly these.
    ColorZones[Index] = Value;
    DrawMeterImage();
}

void TGaugeAngularMeter::SetPercent1(int Value)
{
    Value = std::clamp(Value, 0, GaugePercentMax);
    // While loading, the other share may still hold its default, so the cap applies only outside
    // loading.
    if (!Loading() && Value + Percent2 > GaugePercentMax)
        Value = GaugePercentMax - Percent2;
    SetDial(Percent1, Value);
}

void TGaugeAngularMeter::SetPercent2(int Value)
{
    Value = std::clamp(Value, 0, GaugePercentMax);
    if (!Loading() && Value + Percent1 > GaugePercentMax)
        Value = GaugePercentMax - Percent1;
    SetDial(Percent2, Value);
}

// ---------------------------------------------------------------- geometry

int TGaugeAngularMeter::GetScaleRadius() const
{
    // A negative Radius fits the dial to the control. At the default 310 x 250: min(155, 125) -
    // Spacing 45 = 80.
    return (Radius < 0 ? std::min(WDiv2(), HDiv2()) : Radius) - Spacing;
}

TPoint TGaugeAngularMeter::PointAt(double AngleDegrees, double D) const
{
    // Angle 0 points up and angles grow clockwise; y is subtracted because screen y grows
    // downward. With centre (155, 125), angle 90 and D 80 this gives (235, 125). trunc rounds
    // toward the centre.
    const double a = AngleDegrees * M_PI / 180;
    return TPoint(WDiv2() + int(std::trunc(std::sin(a) * D)), HDiv2() - int(std::trunc(std::cos(a) * D)));
}

double TGaugeAngularMeter::NeedleAngle() const
{
    const double range = MaxValue - MinValue;
    // An empty range would divide by zero, so the needle rests at the start.
    if (range == 0)
        return StartAngle();
    // With the defaults (Angle 40, so start 220; AngleOffset 280; range 0..100), Position 50 gives
    // 220 + 140 = 360, which points straight up.
    return StartAngle() + (Position - MinValue) * AngleOffset / range;
}

void TGaugeAngularMeter::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TGaugeGraphicImageControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // While loading, fields are still incomplete, so Loaded does the one redraw instead.
    if (DialImage && !Loading())
        DrawMeterImage();
}

void TGaugeAngularMeter::Loaded()
{
    TGaugeGraphicImageControl::Loaded();
    DrawMeterImage();
}

void TGaugeAngularMeter::Dispatch(TMessage& Message)
{
    // Caption, font and colours are baked into the dial bitmap, so a change to any of them
    // rebuilds it after the base handling.
    TGaugeGraphicImageControl::Dispatch(Message);
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_SYSCOLORCHANGE:
        DrawMeterImage();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- drawing

void TGaugeAngularMeter::DrawMeterImage()
{
    // Properties set during loading would each trigger a redraw of a half-set dial.
    if (!DialImage || Loading())
        return;
    ::ClearBitmapCanvas(TRect(0, 0, Width, Height), DialImage.get(), Color);
    TCanvas* c = DialImage->Canvas;
    const int r = GetScaleRadius(), cx = WDiv2(), cy = HDiv2();
    const double s = StartAngle(), e = s + AngleOffset;
    // Zone bounds in degrees. With the defaults: s 220, a1 = 220 + 280 * 0.6 = 388, a2 = 388 + 280
    // * 0.25 = 458, e 500.
    double a1 = s + AngleOffset * Percent1 * 0.01;
    double a2 = a1 + AngleOffset * Percent2 * 0.01;
    // The pies reach TicksMax past the scale radius. q lies beyond that square, so the two points
    // passed to Pie only set the direction of its radial edges.
    TRect zone(cx - (r + TicksMax), cy - (r + TicksMax), cx + r + TicksMax, cy + r + TicksMax);
    const double q = 2.0 * r + TicksMax;
    c->Pen->SetWidth(1);
    c->Pen->SetStyle(psSolid);
    c->Brush->SetStyle(bsSolid);
    // Each zone is a pie from its end back to its start (pies run anticlockwise).
    auto pie = [&](TColor colour, double from, double to) {
        c->Pen->SetColor(colour);
        c->Brush->SetColor(colour);
        const TPoint p1 = PointAt(to, q), p2 = PointAt(from, q);
        c->Pie(zone.Left, zone.Top, zone.Right, zone.Bottom, p1.X, p1.Y, p2.X, p2.Y);
    };
    if (AngleOffset > 0) {
        if (Percent1 > 0)
            pie(ColorZones[0], s, a1);
        else
            a1 = s;
        if (Percent2 > 0)
            pie(ColorZones[1], a1, a2);
        else
            a2 = a1;
        if (Percent1 + Percent2 < 100)
            pie(ColorZones[2], a2, e);
    }
    // Filling a disc of radius r - 2 in the background colour leaves a ring from just inside the
    // scale out to the long ticks, so the zones show as bands under the marks.
    InflateRect(zone, -(TicksMax + 2), -(TicksMax + 2));
    c->Pen->SetColor(Color);
    c->Brush->SetColor(Color);
    c->Ellipse(zone);
    // Ticks above MaxMarks draw no marks at all.
    if (Ticks >= 1 && Ticks <= MaxMarks) {
        c->Pen->SetColor(TicksColor);
        // k runs to Ticks inclusive, so 100 ticks draw 101 marks. With TicksEnlarge 10, marks 0,
        // 10, ..., 100 are long, which makes 11 long marks.
        for (int k = 0; k <= Ticks; ++k) {
            const double a = s + k * double(AngleOffset) / Ticks;
            const bool long_ = TicksEnlarge > 0 && k % TicksEnlarge == 0;
            const TPoint from = PointAt(a, r), to = PointAt(a, r + (long_ ? TicksMax : TicksMin));
            c->MoveTo(from.X, from.Y);
            c->LineTo(to.X, to.Y);
        }
    }
    if (Labels >= 1 && Labels <= MaxLabels) {
        c->Font->Assign(LabelsFont);
        c->Brush->SetStyle(bsClear);
        // For example, Decimals 2 builds "%.2f".
        const AnsiString format = "%." + std::to_string(Decimals) + "f";
        for (int k = 0; k <= Labels; ++k) {
            // With the defaults, 10 labels give 11 texts, 0.00 to 100.00, placed every 28 degrees.
            const AnsiString text = Format(format, {MinValue + k * (MaxValue - MinValue) / Labels});
            const TPoint p = PointAt(s + k * double(AngleOffset) / Labels, r + LabelsOffset);
            const TSize size = c->TextExtent(text);
            // Each label is centred on its point, LabelsOffset outside the scale.
            c->TextOut(p.X - size.cx / 2, p.Y - size.cy / 2, text);
        }
    }
    c->Font->Assign(Font);
    c->Brush->SetStyle(bsClear);
    AnsiString rest = GetCaption();
    // The caption starts below the middle of the control, clear of the needle hub.
    int y = Height / 2 + NeedleBaseWidth + CaptionYOffset;
    while (!rest.empty()) {
        const AnsiString line = GetStrParam(rest, "|");
        // An empty line is measured as "gW", so it still takes a line's height. The design-time
        // caption "|GaugeAngularMeter|1000 X" starts with a blank line.
        const TSize size = c->TextExtent(line.empty() ? AnsiString("gW") : line);
        c->TextOut(cx + CaptionXOffset - size.cx / 2, y, line);
        y += size.cy;
    }
    UpdateControlCanvas();
}

void TGaugeAngularMeter::Paint()
{
    ClearBitmapCanvas();
    {
        TDrawOnBitmap onBitmap(this);
        TCanvas* c = DestCanvas;
        if (!Transparent) {
            // Opaque mode copies the dial as it is. Transparent mode passes Color to BrushCopy
            // with a clear brush, so the dial's background colour is not painted over what lies
            // behind.
            c->Draw(0, 0, DialImage.get());
        } else {
            c->Brush->SetColor(Color);
            c->Brush->SetStyle(bsClear);
            c->BrushCopy(TRect(0, 0, Width, Height), DialImage.get(), BitmapRect(DialImage.get()), Color);
        }
        // A negative NeedleLength makes the needle reach the scale radius.
        const int length = NeedleLength < 0 ? GetScaleRadius() : NeedleLength;
        const double a = NeedleAngle();
        c->Pen->SetStyle(psSolid);
        c->Pen->SetWidth(1);
        c->Pen->SetColor(NeedleColor);
        c->Brush->SetStyle(bsSolid);
        c->Brush->SetColor(NeedleColor);
        // The tip lies along the needle angle. The two base corners lie at right angles to it,
        // half the base width from the centre.
        c->Polygon({PointAt(a, length), PointAt(a - 90, NeedleBaseWidth / 2.0),
                    PointAt(a + 90, NeedleBaseWidth / 2.0)});
        const int cx = WDiv2(), cy = HDiv2();
        // The hub is a circle of radius NeedleBaseWidth in the needle colour, with the centre dot
        // drawn over it.
        c->Ellipse(cx - NeedleBaseWidth, cy - NeedleBaseWidth, cx + NeedleBaseWidth, cy + NeedleBaseWidth);
        c->Pen->SetColor(CenterDotColor);
        c->Brush->SetColor(CenterDotColor);
        c->Ellipse(cx - CenterDotWidth, cy - CenterDotWidth, cx + CenterDotWidth, cy + CenterDotWidth);
    }
    TGaugeGraphicImageControl::Paint();
}
