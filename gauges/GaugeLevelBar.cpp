/*
 * Keeps Position inside MinValue..MaxValue and reports each move through Changed. Every path that
 * alters the size or the segment pitch ends in SetBounds, which snaps the length (except while
 * loading) and records SegmentRoom. BevelChanged resizes from that recorded room, so only the
 * frame changes. Loaded snaps once after streaming, and Paint splits the counted segments into
 * three palette zones and lights them up to Position's percentage.
 */
#include "gauges/GaugeLevelBar.h"

#include "gauges/GaugeSysUtils.h"

#include <algorithm>

TGaugeLevelBar::TGaugeLevelBar(TComponent* AOwner)
    : TGaugeGraphicImageControl(AOwner), Bevel(std::make_unique<TGaugeBevel>())
{
    ControlStyle |= csOpaque;
    for (auto& palette : Palettes) {
        palette = std::make_unique<TGaugePalette>();
        palette->OnChange = [this](TObject*) { UpdateControlCanvas(); };
    }
    // Palettes[0] keeps TGaugePalette's own default colours. The second zone becomes olive/yellow
    // and the third maroon/red.
    Palettes[1]->SetLow(clOlive);
    Palettes[1]->SetHigh(clYellow);
    Palettes[2]->SetLow(clMaroon);
    Palettes[2]->SetHigh(clRed);
    // Bevel is configured before its OnChange is set, so these calls do not run BevelChanged.
    Bevel->SetInnerStyle(TGaugeBevel::bsLowered);
    Bevel->SetInnerWidth(2);
    Bevel->SetInnerColor(clBlack);
    Bevel->OnChange = [this](TObject*) { BevelChanged(); };
    ParentColor = false;
    Color = clBlack;
    // This runs this class's SetBounds, so the default 170-pixel height is snapped to whole
    // segments.
    SetBounds(0, 0, 20, 170);
}

TGaugeLevelBar::~TGaugeLevelBar() = default;

// ---------------------------------------------------------------- range

void TGaugeLevelBar::SetMinValue(int Value)
{
    // Rejecting a value at or above MaxValue keeps MinValue < MaxValue, which gives GetPercentDone
    // a non-zero range.
    if (Value == MinValue || Value >= MaxValue)
        return;
    MinValue = Value;
    // Raising Position goes through SetPosition so that OnChange and OnMinValue fire. Otherwise
    // only the drawing changes.
    if (Position < Value)
        SetPosition(Value);
    else
        UpdateControlCanvas();
}

void TGaugeLevelBar::SetMaxValue(int Value)
{
    if (Value == MaxValue || Value <= MinValue)
        return;
    MaxValue = Value;
    if (Position > Value)
        SetPosition(Value);
    else
        UpdateControlCanvas();
}

void TGaugeLevelBar::SetPosition(int Value)
{
    AdjustRange(Value, MinValue, MaxValue);
    if (Value == Position)
        return;
    Position = Value;
    UpdateControlCanvas();
    Changed();
}

void TGaugeLevelBar::StepBy(int Delta)
{
    // The sum is computed in 64 bits and clamped to int before SetPosition clamps it to the range.
    // For example, Position 2147483600 plus 100 becomes 2147483647, then MaxValue.
    SetPosition(int(std::clamp(int64_t(Position) + Delta, int64_t(INT32_MIN), int64_t(INT32_MAX))));
}

int TGaugeLevelBar::GetPercentDone() const
{
    const int64_t range = int64_t(MaxValue) - MinValue;
    // Whole percent, truncated: with range 50..150 and Position 75, (75 - 50) * 100 / 100 = 25.
    return range == 0 ? 0 : int((int64_t(Position) - MinValue) * 100 / range);
}

void TGaugeLevelBar::Changed()
{
    // OnChange comes first. Reaching either end then also raises OnMinValue or OnMaxValue.
    if (OnChange)
        OnChange(this);
    if (Position == MinValue && OnMinValue)
        OnMinValue(this);
    if (Position == MaxValue && OnMaxValue)
        OnMaxValue(this);
}

// ---------------------------------------------------------------- look

void TGaugeLevelBar::SetPercent1(int Value)
{
    Value = std::clamp(Value, 0, GaugePercentMax);
    // Outside loading, Percent1 gives way and shrinks to fit beside Percent2. While loading it is
    // taken as is, since Percent2 may not have been read yet.
    if (!Loading() && Value + Percent2 > GaugePercentMax)
        Value = GaugePercentMax - Percent2;
    if (Value == Percent1)
        return;
    Percent1 = Value;
    UpdateControlCanvas();
}

void TGaugeLevelBar::SetPercent2(int Value)
{
    Value = std::clamp(Value, 0, GaugePercentMax);
    // A Percent2 that would push the sum past the maximum is rejected rather than trimmed, and
    // this check applies while loading too.
    if (Value == Percent2 || Value + Percent1 > GaugePercentMax)
        return;
    Percent2 = Value;
    UpdateControlCanvas();
}

void TGaugeLevelBar::SetOrientation(TGaugeOrientation Value)
{
    if (Value == Orientation)
        return;
    // Stored first: the turned bar snaps along its new length.
    Orientation = Value;
    if (!Loading())
        SetBounds(Left, Top, Height, Width);
    UpdateControlCanvas();
}

void TGaugeLevelBar::SetSpacing(int Value)
{
    if (Value == Spacing)
        return;
    Spacing = Value;
    // The pitch changed, so the length is snapped to the new step.
    Resnap();
    UpdateControlCanvas();
}

void TGaugeLevelBar::SetTickHeight(int Value)
{
    if (Value < 1 || Value == TickHeight)
        return;
    TickHeight = Value;
    Resnap();
    UpdateControlCanvas();
}

void TGaugeLevelBar::SetStyle(TGaugeProgressStyle Value)
{
    if (Value == Style)
        return;
    Style = Value;
    UpdateControlCanvas();
}

// ---------------------------------------------------------------- layout

int TGaugeLevelBar::GetStepSize() const
{
    // A spacing that cancels the segment's thickness would leave no step at all.
    return std::max(TickHeight + Spacing, 1);
}

TRect TGaugeLevelBar::GetSegmentArea() const
{
    TRect area(0, 0, Width, Height);
    Bevel->GetVisibleArea(area);
    return area;
}

int TGaugeLevelBar::GetSegmentCount() const
{
    const TRect area = GetSegmentArea();
    const int length = Orientation == voVertical ? area.Height() : area.Width();
    // n segments need n * TickHeight + (n - 1) * Spacing = n * step - Spacing pixels. With
    // TickHeight 1, Spacing 1 and a length of 166, (166 + 1) / 2 gives 83.
    return std::max((length + Spacing) / GetStepSize(), 0);
}

void TGaugeLevelBar::Snap(int& AWidth, int& AHeight) const
{
    const int frame = Bevel->FrameWidth();
    int& length = Orientation == voVertical ? AHeight : AWidth;
    // Same count as GetSegmentCount, taken from the proposed length minus two frame widths. With a
    // frame of 2, TickHeight 1, Spacing 1 and height 170, count = (170 - 4 + 1) / 2 = 83 and the
    // length becomes 4 + 166 - 1 = 169. A size too small for one segment is left unchanged.
    const int count = (length - 2 * frame + Spacing) / GetStepSize();
    if (count > 0)
        length = 2 * frame + count * GetStepSize() - Spacing;
}

void TGaugeLevelBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (!Loading())
        Snap(AWidth, AHeight);
    TGaugeGraphicImageControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    const TRect area = GetSegmentArea();
    // Recorded after the base class has applied the bounds, so BevelChanged can rebuild the size
    // around this room.
    SegmentRoom = TSize(area.Width(), area.Height());
}

void TGaugeLevelBar::Resnap()
{
    if (!Loading())
        SetBounds(Left, Top, Width, Height);
}

void TGaugeLevelBar::Loaded()
{
    TGaugeGraphicImageControl::Loaded();
    // Snapping was skipped for every size set while loading, so it is applied once here.
    Resnap();
}

void TGaugeLevelBar::BevelChanged()
{
    if (!Loading()) {
        // The segments keep their room; the frame grows or shrinks around it.
        const TSize room = SegmentRoom;
        const int frame = Bevel->FrameWidth();
        SetBounds(Left, Top, room.cx + 2 * frame, room.cy + 2 * frame);
    }
    UpdateControlCanvas();
}

// ---------------------------------------------------------------- paint

void TGaugeLevelBar::Paint()
{
    ClearBitmapCanvas();
    TCanvas* c = GetBitmapCanvas();
    TRect client(0, 0, Width, Height);
    Bevel->Paint(c, client);
    const TRect area = GetSegmentArea();
    const int count = GetSegmentCount(), step = GetStepSize();
    // lit, z1 and z2 are segment numbers from SolveForX. Segments 1..z1 use Palettes[0], z1+1..z2
    // use Palettes[1], and the rest use Palettes[2].
    const int lit = SolveForX(GetPercentDone(), count);
    const int z1 = SolveForX(Percent1, count), z2 = z1 + SolveForX(Percent2, count);
    c->Brush->SetStyle(bsSolid);
    for (int k = 1; k <= count; ++k) {
        const TGaugePalette* palette = k <= z1  ? Palettes[0].get()
                                       : k > z2 ? Palettes[2].get()
                                                : Palettes[1].get();
        // Segments up to lit take colour 1 of their zone's palette; the rest take colour 0.
        c->Brush->SetColor(palette->GetColors(k <= lit ? 1 : 0));
        const int along = (k - 1) * step;
        TRect r;
        if (Orientation == voVertical) {
            // Segment 1 sits at the starting end. Vertically, psBottomLeft puts it at the bottom
            // (with count 83 and step 2, k = 1 is at area.Top + 164) and the other style puts it
            // at the top. Horizontally, psBottomLeft starts at the left and the other style at the
            // right.
            const int top = Style == psBottomLeft ? area.Top + (count - k) * step
                                                  : area.Bottom - TickHeight - (count - k) * step;
            r = TRect(area.Left, top, area.Right, top + TickHeight);
        } else {
            const int left = Style == psBottomLeft ? area.Left + along : area.Right - TickHeight - along;
            r = TRect(left, area.Top, left + TickHeight, area.Bottom);
        }
        c->FillRect(r);
    }
    TGaugeGraphicImageControl::Paint();
}
