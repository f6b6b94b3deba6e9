#pragma once
// TPaintBox: a surface on its parent that the program paints in OnPaint.
#include "platform/gui/controls/GraphicControl.h"

class TPaintBox : public TGraphicControl {
    Q_OBJECT
public:
    explicit TPaintBox(TComponent* AOwner);
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};
