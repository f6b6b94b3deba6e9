/*
 * Draws a bevel as one-pixel pen strokes in two system colors, one for the top and left edges and
 * one for the bottom and right edges. Lowered and raised swap the two colors. The setters store a
 * value and invalidate only when it changed, and Paint reads Shape and Style afresh on each
 * repaint.
 */
#include "platform/gui/stdctrls/Bevel.h"

#include "platform/gui/graphics/Canvas.h"

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    ControlStyle |= csReplicatable;
    Width = 50;
    Height = 50;
}

void TBevel::SetShape(TBevelShape Value)
{
    if (Shape == Value)
        return;
    Shape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value)
{
    if (Style == Value)
        return;
    Style = Value;
    Invalidate();
}

void TBevel::Paint()
{
    TCanvas* canvas = GetCanvas();
    // Lowered puts the shadow on the top-left and the highlight on the bottom-right; raised swaps
    // them.
    TColor color1 = Style == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor color2 = Style == bsLowered ? clBtnHighlight : clBtnShadow;
    canvas->Pen->SetWidth(1);
    auto bevelRect = [&](const TRect& r) {
        canvas->Pen->SetColor(color1);
        canvas->Polyline({TPoint(r.Left, r.Bottom), TPoint(r.Left, r.Top), TPoint(r.Right, r.Top)});
        canvas->Pen->SetColor(color2);
        canvas->Polyline({TPoint(r.Right, r.Top), TPoint(r.Right, r.Bottom), TPoint(r.Left, r.Bottom)});
    };
    auto bevelLine = [&](TColor c, int x1, int y1, int x2, int y2) {
        canvas->Pen->SetColor(c);
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    switch (Shape) {
    case bsBox:
        // The right and bottom edges sit on the last pixel inside the control: with Width 50 the
        // right line runs at x = 49.
        bevelRect(TRect(0, 0, Width - 1, Height - 1));
        break;
    // Two single-colored rectangles one pixel apart: the inner one, offset to (1,1), in color2 and
    // the outer one in color1. Lowered gives a highlight rectangle under a shadow one.
    case bsFrame: {
        const TColor temp = color1;
        color1 = color2;
        bevelRect(TRect(1, 1, Width - 1, Height - 1));
        color2 = temp;
        color1 = temp;
        bevelRect(TRect(0, 0, Width - 2, Height - 2));
        break;
    }
    case bsTopLine:
        bevelLine(color1, 0, 0, Width, 0);
        bevelLine(color2, 0, 1, Width, 1);
        break;
    case bsBottomLine:
        bevelLine(color1, 0, Height - 2, Width, Height - 2);
        bevelLine(color2, 0, Height - 1, Width, Height - 1);
        break;
    case bsLeftLine:
        bevelLine(color1, 0, 0, 0, Height);
        bevelLine(color2, 1, 0, 1, Height);
        break;
    case bsRightLine:
        bevelLine(color1, Width - 2, 0, Width - 2, Height);
        bevelLine(color2, Width - 1, 0, Width - 1, Height);
        break;
    // A spacer only takes up room and draws nothing.
    case bsSpacer:
        break;
    }
}
