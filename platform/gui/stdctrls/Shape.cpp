/*
 * Draws one of six figures with the shape's own pen and brush, and repaints whenever the pen or
 * brush changes or Shape is set.
 */
#include "platform/gui/stdctrls/Shape.h"

#include "platform/gui/graphics/Canvas.h"

#include <algorithm>

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner), Pen(new TPen(this)), Brush(new TBrush(this))
{
    ControlStyle |= csReplicatable;
    Width = 65;
    Height = 65;
    Pen->OnChange = [this](TObject*) { Invalidate(); };
    Brush->OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType Value)
{
    if (Shape == Value)
        return;
    Shape = Value;
    Invalidate();
}

void TShape::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->Pen->Assign(Pen);
    canvas->Brush->Assign(Brush);
    // The figure is inset by half the pen width and shrunk by the whole width, which keeps a thick
    // pen inside the control. Example: Width 65 and pen width 3 give x 1 and w 63.
    const int penWidth = std::max(Pen->GetWidth(), 1);
    int x = penWidth / 2, y = x;
    int w = Width - Pen->GetWidth() + 1, h = Height - Pen->GetWidth() + 1;
    // With pen width 0, the offset uses 1, which gives 0, and w comes out as Width itself: 65 - 0
    // + 1 - 1 = 65.
    if (Pen->GetWidth() == 0) {
        --w;
        --h;
    }
    const int s = std::min(w, h);
    // The square kinds use the shorter side and are centred along the longer one. Example: w 63, h
    // 43 give s 43, and x moves by 10.
    if (Shape == stSquare || Shape == stRoundSquare || Shape == stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    switch (Shape) {
    case stRectangle:
    case stSquare:
        canvas->Rectangle(x, y, x + w, y + h);
        break;
    case stRoundRect:
    case stRoundSquare:
        // Corners are rounded by a quarter of the shorter side; for example, s 64 gives 16.
        canvas->RoundRect(x, y, x + w, y + h, s / 4, s / 4);
        break;
    case stEllipse:
    case stCircle:
        canvas->Ellipse(x, y, x + w, y + h);
        break;
    }
}
