/*
 * Keeps a gauge frame's widths in range, works out how many pixels it takes on each side, and
 * paints it ring by ring from the outside in. Each DrawFrame3D call narrows R so the next ring
 * lands inside the last.
 */
#include "gauges/GaugeBevel.h"

#include "gauges/GaugeSysUtils.h"

#include <algorithm>

void TGaugeBevel::SetBorderWidth(int Value)
{
    SetField(BorderWidth, std::max(Value, 0));
}

void TGaugeBevel::SetInnerWidth(int Value)
{
    SetField(InnerWidth, std::max(Value, 1));
}

void TGaugeBevel::SetInnerSpace(int Value)
{
    SetField(InnerSpace, std::max(Value, 0));
}

void TGaugeBevel::SetOuterWidth(int Value)
{
    SetField(OuterWidth, std::max(Value, 1));
}

void TGaugeBevel::SetOuterSpace(int Value)
{
    SetField(OuterSpace, std::max(Value, 0));
}

int TGaugeBevel::FrameWidth() const
{
    if (!Visible)
        return 0;
    // With the defaults: 0 + 1 + 0, plus 1 for the outer outline, plus 1 each for the two edges,
    // gives 4 pixels per side.
    int d = BorderWidth + InnerSpace + OuterSpace;
    if (InnerOutline != osNone)
        ++d;
    if (OuterOutline != osNone)
        ++d;
    if (InnerStyle != bsNone)
        d += InnerWidth;
    if (OuterStyle != bsNone)
        d += OuterWidth;
    return d;
}

void TGaugeBevel::GetVisibleArea(TRect& R) const
{
    const int d = FrameWidth();
    InflateRect(R, -d, -d);
}

void TGaugeBevel::Paint(TCanvas* Canvas, TRect& R) const
{
    if (!Visible)
        return;
    // Raised and lowered swap the highlight and shadow colours. bsNone draws nothing, and
    // FrameWidth likewise adds no width for it.
    auto edge = [&](TGaugeBevelStyle style, TColor highlight, TColor shadow, int width) {
        if (style == bsRaised)
            DrawFrame3D(Canvas, R, highlight, shadow, width);
        else if (style == bsLowered)
            DrawFrame3D(Canvas, R, shadow, highlight, width);
    };
    // A zero-width border is skipped.
    if (BorderWidth > 0)
        DrawFrame3D(Canvas, R, BorderColor, BorderColor, BorderWidth);
    if (OuterOutline == osOuter)
        DrawFrame3D(Canvas, R, clBlack, clBlack, 1);
    edge(OuterStyle, OuterHighlight, OuterShadow, OuterWidth);
    if (OuterOutline == osInner)
        DrawFrame3D(Canvas, R, clBlack, clBlack, 1);
    DrawFrame3D(Canvas, R, OuterColor, OuterColor, OuterSpace);
    if (InnerOutline == osOuter)
        DrawFrame3D(Canvas, R, clBlack, clBlack, 1);
    edge(InnerStyle, InnerHighlight, InnerShadow, InnerWidth);
    if (InnerOutline == osInner)
        DrawFrame3D(Canvas, R, clBlack, clBlack, 1);
    DrawFrame3D(Canvas, R, InnerColor, InnerColor, InnerSpace);
}
