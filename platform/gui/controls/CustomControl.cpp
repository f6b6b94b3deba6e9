/*
 * Hands out the client canvas and runs Paint inside PaintLocked whenever the window paints.
 */
#include "platform/gui/controls/CustomControl.h"

#include "platform/gui/controls/ControlCanvas.h"

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCanvas* TCustomControl::GetCanvas()
{
    return ClientCanvas();
}

void TCustomControl::PaintWindow(TCanvas*)
{
    PaintLocked([this] { Paint(); });
}
