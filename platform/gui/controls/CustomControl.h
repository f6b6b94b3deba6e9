#pragma once
// TCustomControl: a windowed control that paints itself (Paint on its
// canvas), the base of panels, group boxes and the program's own controls.
#include "platform/gui/controls/WinControl.h"

class TCustomControl : public TWinControl {
    Q_OBJECT
public:
    explicit TCustomControl(TComponent* AOwner);

    TCanvas* GetCanvas();

protected:
    virtual void Paint() {}
    void PaintWindow(TCanvas* DC) override;
};
