/*
 * Setters of the small gauge sub-objects. Each one checks or clamps its input, stores it and
 * reports through Changed. The range keeps MinValue below MaxValue and the position between them.
 * The 3-D text painter layers offset copies of the text under the final one.
 */
#include "gauges/GaugeClasses.h"

#include "platform/gui/graphics/Canvas.h"

#include <algorithm>

// ================================================================ TGaugeMinMax

void TGaugeMinMax::SetMinValue(int Value)
{
    // Example: with range 0..100 and position 10, a minimum of 20 raises the position to 20, while
    // 100 or 150 is ignored because it would not stay below the maximum.
    if (Value == MinValue || Value >= MaxValue)
        return;
    MinValue = Value;
    if (Position < Value)
        Position = Value;
    Changed();
}

void TGaugeMinMax::SetMaxValue(int Value)
{
    if (Value == MaxValue || Value <= MinValue)
        return;
    MaxValue = Value;
    if (Position > Value)
        Position = Value;
    Changed();
}

void TGaugeMinMax::SetPosition(int Value)
{
    SetField(Position, std::clamp(Value, MinValue, MaxValue));
}

void TGaugeMinMax::Assign(TPersistent* Source)
{
    auto* other = qobject_cast<TGaugeMinMax*>(Source);
    if (!other) {
        TGaugePersistent::Assign(Source);
        return;
    }
    // The other range is sound as a whole, though not necessarily in any
    // order of the setters.
    MinValue = other->MinValue;
    MaxValue = other->MaxValue;
    Position = other->Position;
    Changed();
}

// ================================================================ TGaugeFont3D

void TGaugeFont3D::Paint(TCanvas* Canvas, const TRect& Rect, const AnsiString& Text, unsigned Flags) const
{
    const TColor own = Canvas->Font->GetColor();
    Canvas->Brush->SetStyle(bsClear);
    auto draw = [&](int d, TColor color) {
        TRect r = Rect;
        OffsetRect(r, d, d);
        Canvas->Font->SetColor(color);
        Canvas->DrawText(Text, r, Flags);
    };
    // The offset copies are drawn first so the text drawn last covers them; raised puts the shadow
    // down-right and the highlight up-left, and sunken swaps them.
    switch (Style) {
    case f3dNone:
        break;
    case f3dRaised:
        draw(ShadowDepth, ShadowColor);
        draw(-HighlightDepth, HighlightColor);
        break;
    case f3dSunken:
        draw(HighlightDepth, HighlightColor);
        draw(-ShadowDepth, ShadowColor);
        break;
    case f3dShadow:
        draw(ShadowDepth, ShadowColor);
        break;
    }
    // Drawing last in the saved colour also leaves the canvas font colour as it was.
    draw(0, own);
}

// ================================================================ TGaugeGlyphs

TGaugeGlyphs::TGaugeGlyphs(QObject* parent) : TGaugePersistent(parent), Bitmap(std::make_unique<TBitmap>()) {}

TGaugeGlyphs::~TGaugeGlyphs() = default;

void TGaugeGlyphs::SetBitmap(TBitmap* Value)
{
    if (Value != Bitmap.get())
        Bitmap->Assign(Value);
    Changed();
}

void TGaugeGlyphs::SetNumGlyphs(int Value)
{
    SetField(NumGlyphs, std::clamp(Value, 1, 4));
}

// ================================================================ TGaugeRect

void TGaugeRect::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (ALeft == Left && ATop == Top && AWidth == Width && AHeight == Height)
        return;
    Left = ALeft;
    Top = ATop;
    Width = AWidth;
    Height = AHeight;
    Changed();
}
