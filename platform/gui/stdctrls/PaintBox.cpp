/*
 * Paint sets the canvas font and brush color from the control and then leaves all drawing to
 * OnPaint, drawing nothing itself.
 */
#include "platform/gui/stdctrls/PaintBox.h"

#include "platform/gui/graphics/Canvas.h"

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner)
{
    ControlStyle |= csReplicatable;
    Width = 105;
    Height = 105;
}

void TPaintBox::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->Font->Assign(Font);
    canvas->Brush->SetColor(Color);
    if (OnPaint)
        OnPaint(this);
}
