/*
 * Draws a half-dial needle meter onto the control's bitmap: ticks in three colour bands, integer
 * labels, a needle, the caption and a bevel. Paint recomputes Radius, CenterX and CenterY from the
 * control's size and Spacing, so the centre lies Spacing pixels below the bottom edge and only the
 * upper arc is visible. Angles are in degrees measured clockwise from straight up. The needle
 * moves in whole tick steps, and changes to the scale, bevel or background picture all lead to a
 * repaint.
 */
#include "gauges/GaugeMeter.h"

#include "gauges/GaugeSysUtils.h"
#include "platform/rtl/IntConv.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DegreesToRadians = M_PI / 180.0;

} // namespace

// ================================================================ TGaugeMeterScale

void TGaugeMeterScale::SetPercent1(int Value)
{
    if (Value == Percent1)
        return;
    // Outside loading, Percent1 is cut so the two percentages add up to at most GaugePercentMax.
    // While loading it is taken as given, since Percent2 may not have been read yet. Percent2, by
    // contrast, is refused outright when the sum would go over.
    const bool loading = MeterLoading && MeterLoading();
    if (!loading && Value + Percent2 > GaugePercentMax)
        Value = GaugePercentMax - Percent2;
    SetField(Percent1, Value);
}

void TGaugeMeterScale::SetPercent2(int Value)
{
    if (Value + Percent1 > GaugePercentMax)
        return;
    SetField(Percent2, Value);
}

// ================================================================ TGaugeMeter

TGaugeMeter::TGaugeMeter(TComponent* AOwner)
    : TGaugeGraphicImageControl(AOwner), Scale(std::make_unique<TGaugeMeterScale>()),
      Bevel(std::make_unique<TGaugeBevel>()), BackImage(std::make_unique<TBitmap>())
{
    ControlStyle |= csOpaque;
    SetBounds(0, 0, 240, 105);
    Color = clBlack;
    ParentColor = false;
    Font->SetName("Arial");
    Font->SetSize(8);
    Font->SetColor(clSilver);
    Bevel->SetInnerStyle(TGaugeBevel::bsLowered);
    Bevel->SetInnerWidth(2);
    Bevel->SetInnerColor(clBlack);
    Bevel->OnChange = [this](TObject*) { UpdateControlCanvas(); };
    Scale->MeterLoading = [this] { return Loading(); };
    Scale->OnChange = [this](TObject*) { UpdateControlCanvas(); };
    BackImage->OnChange = [this](TObject*) { UpdateControlCanvas(); };
    // This start value is overwritten at the top of every Paint.
    CenterY = Height + Spacing;
}

TGaugeMeter::~TGaugeMeter()
{
    BackImage->OnChange = nullptr;
}

void TGaugeMeter::SetMinValue(int Value)
{
    if (SetRangeEnd(MinValue, Value, false, MaxValue, Position))
        UpdateControlCanvas();
}

void TGaugeMeter::SetMaxValue(int Value)
{
    if (SetRangeEnd(MaxValue, Value, true, MinValue, Position))
        UpdateControlCanvas();
}

void TGaugeMeter::SetPosition(int Value)
{
    if (!SetClamped(Position, Value, MinValue, MaxValue))
        return;
    UpdateControlCanvas();
    Changed();
}

void TGaugeMeter::SetSpacing(int Value)
{
    if (Value == Spacing)
        return;
    Spacing = Value;
    CenterY = Height + Spacing;
    UpdateControlCanvas();
}

void TGaugeMeter::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TGaugeMeter::Dispatch(TMessage& Message)
{
    TGaugeGraphicImageControl::Dispatch(Message);
    // The base class handles the message first; a caption change then repaints.
    if (Message.Msg == CM_TEXTCHANGED)
        UpdateControlCanvas();
}

double TGaugeMeter::StepAngle() const
{
    // Without ticks the sweep is one step.
    return (180.0 - 2.0 * Angle) / std::max(Scale->GetTicks(), 1);
}

double TGaugeMeter::NeedleAngle() const
{
    const int ticks = std::max(Scale->GetTicks(), 1);
    const int64_t range = int64_t(MaxValue) - MinValue;
    // An empty range leaves the needle at the start of the sweep.
    const int64_t n =
        range == 0 ? 0 : int64_t(std::trunc(double((int64_t(Position) - MinValue) * ticks) / range));
    return std::fmod(StartAngle() + n * StepAngle(), 360.0);
}

TPoint TGaugeMeter::PointAt(double AngleDegrees, int R) const
{
    const double a = AngleDegrees * DegreesToRadians;
    // Sine gives the x offset and minus cosine the y offset, so 0 degrees points straight up and
    // 90 degrees points right.
    return TPoint(CenterX + int(std::trunc(std::sin(a) * R)), CenterY - int(std::trunc(std::cos(a) * R)));
}

void TGaugeMeter::DrawTicks(TCanvas* C)
{
    const int ticks = Scale->GetTicks(), enlarge = Scale->GetEnlarge();
    // Tick k (counted from 1) takes Color1 up to z1, Color2 up to z2, and Color3 beyond that.
    const int z1 = SolveForX(Scale->GetPercent1(), ticks), z2 = z1 + SolveForX(Scale->GetPercent2(), ticks);
    const int inner = Radius - Scale->GetHeightMin();
    C->Pen->SetMode(pmCopy);
    C->Pen->SetStyle(psSolid);
    C->Pen->SetWidth(1);
    // The counter starts at enlarge, so the first tick is long and so is every enlarge-th tick
    // after it. With enlarge 5, ticks 0, 5 and 10 are long.
    int counter = enlarge;
    for (int i = 0; i < ticks; ++i) {
        const int k = i + 1;
        C->Pen->SetColor(k <= z1 ? Scale->GetColor1() : k > z2 ? Scale->GetColor3() : Scale->GetColor2());
        const int length = counter == enlarge ? Scale->GetHeightMax() : Scale->GetHeightMin();
        const double a = StartAngle() + i * StepAngle();
        const TPoint from = PointAt(a, inner), to = PointAt(a, inner + length);
        C->MoveTo(from.X, from.Y);
        C->LineTo(to.X, to.Y);
        counter = counter < enlarge ? counter + 1 : 1;
    }
}

void TGaugeMeter::DrawLabels(TCanvas* C)
{
    const int ticks = Scale->GetTicks();
    C->Font->Assign(Font);
    C->Brush->SetStyle(bsClear);
    const double valueStep = double(int64_t(MaxValue) - MinValue) / Labels;
    // A label falls on every ticks/Labels-th tick. With 0..100, 5 labels and 50 ticks, valueStep
    // is 20 and every is 9, so ticks 0, 10, 20, 30 and 40 show 0, 20, 40, 60 and 80.
    const int every = ticks / Labels - 1;
    // Labels sit at the outer end of a long tick, shifted further out by LabelOffsetX and
    // LabelOffsetY.
    const int base = Scale->GetHeightMax() + Radius - Scale->GetHeightMin();
    int countdown = 0, j = 0;
    for (int i = 0; i < ticks; ++i) {
        if (countdown != 0) {
            --countdown;
            continue;
        }
        const AnsiString text = IntToStr(int64_t(MinValue) + int64_t(std::nearbyint(j * valueStep)));
        ++j;
        countdown = every;
        const double a = (StartAngle() + i * StepAngle()) * DegreesToRadians;
        const int x = CenterX + int(std::trunc(std::sin(a) * (base + LabelOffsetX)));
        const int y = CenterY - int(std::trunc(std::cos(a) * (base + LabelOffsetY)));
        const TSize size = C->TextExtent(text);
        C->TextOut(x - size.cx / 2, y - size.cy / 2, text);
    }
}

void TGaugeMeter::Paint()
{
    // The geometry is recomputed on each paint, so resizing the control or changing Spacing takes
    // effect on the next paint.
    Radius = Height - 10;
    CenterX = Width / 2;
    CenterY = Height + Spacing;
    ClearBitmapCanvas();
    {
        TDrawOnBitmap onBitmap(this);
        TCanvas* c = DestCanvas;
        const TRect client(0, 0, Width, Height);
        if (!BackImage->Empty())
            c->StretchDraw(client, BackImage.get());
        if (Scale->GetVisible())
            DrawTicks(c);
        if (Labels > 0)
            DrawLabels(c);
        c->Pen->SetMode(pmCopy);
        c->Pen->SetColor(NeedleColor);
        c->Pen->SetWidth(NeedleWidth);
        const TPoint tip = PointAt(NeedleAngle(), Radius);
        c->MoveTo(CenterX, CenterY);
        c->LineTo(tip.X, tip.Y);
        TRect visible = client;
        // The caption sits 10 pixels above the bottom of the area inside the bevel.
        Bevel->GetVisibleArea(visible);
        c->Font->Assign(Font);
        c->Brush->SetStyle(bsClear);
        const AnsiString caption = GetCaption();
        const TSize size = c->TextExtent(caption);
        c->TextOut(CenterX - size.cx / 2, visible.Bottom - 10 - size.cy, caption);
        TRect frame = client;
        // The bevel is painted last, so it lies over the ticks, needle and caption.
        Bevel->Paint(c, frame);
    }
    TGaugeGraphicImageControl::Paint();
}
