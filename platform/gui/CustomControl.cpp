/*
 * A windowed control drawing on its client canvas, its Paint run under PaintLocked.
 */
#include "platform/gui/CustomControl.h"

#include "platform/gui/ControlCanvas.h"

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCanvas* TCustomControl::GetCanvas()
{
    return ClientCanvas();
}

void TCustomControl::PaintWindow(TCanvas*)
{
    PaintLocked([this] { Paint(); });
}
