/*
 * Paints a windowless control through a canvas tied to the control. WM_PAINT with a nonzero WParam
 * runs Paint between Lock and Unlock of that canvas, unless the control is being destroyed. Every
 * other message goes on to TControl.
 */
#include "platform/gui/controls/GraphicControl.h"

#include "platform/gui/controls/ControlCanvas.h"

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), Canvas(new TControlCanvas(this)) {}

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::GetCanvas()
{
    return Canvas;
}

void TGraphicControl::BoundsMoved()
{
    Canvas->Detach();
}

void TGraphicControl::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_PAINT) {
        if (Message.WParam && !(ComponentState & csDestroying)) {
            Canvas->Lock();
            try {
                Paint();
            } catch (...) {
                // Unlocks before rethrowing, so a Paint that throws does not leave the canvas
                // locked.
                Canvas->Unlock();
                throw;
            }
            Canvas->Unlock();
        }
        return;
    }
    TControl::Dispatch(Message);
}
