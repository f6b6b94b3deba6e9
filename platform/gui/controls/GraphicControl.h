#pragma once
// TGraphicControl: a control without a window of its own. Its parent paints
// it (PaintControls sends it WM_PAINT with its canvas) and passes it the
// mouse messages over its area; its canvas draws on the parent's surface.
#include "platform/gui/controls/Control.h"

class TControlCanvas;

class TGraphicControl : public TControl {
    Q_OBJECT
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    TCanvas* GetCanvas();

protected:
    virtual void Paint() {}
    void Dispatch(TMessage& Message) override;
    void BoundsMoved() override;
    TControlCanvas* Canvas;
};
