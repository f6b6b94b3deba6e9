/*
 * Draws a graduated scale into the control's off-screen bitmap. Paint clears the bitmap and calls
 * DrawScale, which splits the length into Ticks + 1 equal cells. Each cell is labelled through
 * FormatValue, starting at MinValue and rising by GetStep. Tick marks then go at the cell centres
 * on one or both long edges. Vertical scales count upward from the bottom.
 */
#include "gauges/GaugeScale.h"

#include "gauges/GaugeSysUtils.h"

#include <algorithm>

TGaugeScale::TGaugeScale(TComponent* AOwner) : TGaugeGraphicImageControl(AOwner)
{
    ControlStyle |= csOpaque | csReplicatable;
    SetBounds(Left, Top, 215, 11);
    Color = clBlack;
    ParentColor = false;
    Font->SetName("Arial");
    Font->SetSize(7);
    Font->SetColor(clGreen);
}

void TGaugeScale::SetOrientation(TGaugeOrientation Value)
{
    SetTurned(Orientation, Value);
}

AnsiString TGaugeScale::FormatValue(int TickIndex, int Value)
{
    // With no format, LeadingZero pads to Digits figures, so Digits 3 and value 7 give "007".
    // ShowSign then makes that "+007", and OnGetTickText may replace the text last.
    AnsiString text =
        TickTextFormat.empty()
            ? FormatTextWith(LeadingZero ? "%0." + std::to_string(Digits) + "d" : AnsiString("%d"), Value)
            : FormatTextWith(TickTextFormat, Value);
    if (ShowSign && Value > 0)
        text.insert(0, "+");
    if (OnGetTickText)
        OnGetTickText(this, TickIndex, Value, text);
    return text;
}

int TGaugeScale::GetStep() const
{
    if (Ticks < 1)
        return 0;
    // Computed in 64 bits so the range cannot overflow even from INT_MIN to INT_MAX; the division
    // truncates, so 0 to 100 with Ticks 3 gives steps of 33 and labels 0, 33, 66, 99.
    return int((int64_t(MaxValue) - MinValue) / Ticks);
}

int TGaugeScale::GetSpacing() const
{
    if (Ticks < 1)
        return 0;
    const int length = Orientation == voHorizontal ? Width : Height;
    // Ticks + 1 cells share the length: a width of 215 with 5 ticks gives 215 / 6 = 35 pixels
    // each.
    return int(length / (int64_t(Ticks) + 1));
}

void TGaugeScale::DrawScale(TCanvas* C, bool Vertical)
{
    const int spacing = GetSpacing(), step = GetStep();
    // Cells narrower than a pixel show nothing; those past the far end are not drawn.
    if (spacing < 1)
        return;
    const int w = Width, h = Height;
    // The count is also capped by how many whole cells fit along the length.
    const int cells = std::min<int64_t>(int64_t(Ticks) + 1, (Vertical ? h : w) / spacing);
    C->Brush->SetStyle(Transparent ? bsClear : bsSolid);
    C->Font->Assign(Font);
    const unsigned flags = DT_SINGLELINE | DT_NOCLIP |
                           (Alignment == taLeftJustify    ? DT_LEFT
                            : Alignment == taRightJustify ? DT_RIGHT
                                                          : DT_CENTER) |
                           (Layout == tlTop      ? DT_TOP
                            : Layout == tlBottom ? DT_BOTTOM
                                                 : DT_VCENTER);
    // value runs in 64 bits and is clamped into int range for each label, so adding steps cannot
    // overflow.
    int64_t value = MinValue;
    for (int i = 0; i < cells; ++i) {
        TRect cell = Vertical ? TRect(0, h - (i + 1) * spacing, w, h - i * spacing)
                              : TRect(i * spacing, 0, (i + 1) * spacing, h);
        const int v = int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
        // Labels at or above PeakLevel are drawn in PeakColor, the others in the control's font
        // colour.
        C->Font->SetColor(v >= PeakLevel ? PeakColor : Font->GetColor());
        C->DrawText(FormatValue(i, v), cell, flags);
        value += step;
    }
    if (TickMarks == tmNone)
        return;
    C->Pen->SetStyle(psSolid);
    C->Pen->SetWidth(TicksWidth);
    C->Pen->SetColor(ScaleColor);
    const bool first = TickMarks == tmBoth || TickMarks == tmTopLeft;
    const bool second = TickMarks == tmBoth || TickMarks == tmBottomRight;
    auto line = [C](int x1, int y1, int x2, int y2) {
        C->MoveTo(x1, y1);
        C->LineTo(x2, y2);
    };
    for (int i = 0; i < cells; ++i) {
        if (Vertical) {
            // Each mark is centred on its cell, ScaleOffset in from its edge and TicksHeight long.
            const int y = h - (i + 1) * spacing + spacing / 2;
            if (first)
                line(ScaleOffset, y, ScaleOffset + TicksHeight, y);
            if (second)
                line(w - ScaleOffset - TicksHeight, y, w - ScaleOffset, y);
        } else {
            const int x = i * spacing + spacing / 2;
            if (first)
                line(x, ScaleOffset, x, ScaleOffset + TicksHeight);
            if (second)
                line(x, h - ScaleOffset - TicksHeight, x, h - ScaleOffset);
        }
    }
}

void TGaugeScale::Paint()
{
    ClearBitmapCanvas();
    {
        TDrawOnBitmap onBitmap(this);
        DrawScale(DestCanvas, Orientation == voVertical);
    }
    TGaugeGraphicImageControl::Paint();
}
