#pragma once
// TRangeControl: a control that shows a Position between Min and Max (the
// progress bar and the track bar). Position always stays in the range; a
// new range moves it in when it falls outside.
#include "platform/gui/controls/WinControl.h"

class TRangeControl : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(int Min READ GetMin WRITE SetMin)
    Q_PROPERTY(int Max READ GetMax WRITE SetMax)
    Q_PROPERTY(int Position READ GetPosition WRITE SetPosition)
public:
    TRangeControl(TComponent* AOwner, int AMax);

    int GetMin() const { return Min; }
    void SetMin(int Value);
    int GetMax() const { return Max; }
    void SetMax(int Value);
    int GetPosition() const { return Position; }
    virtual void SetPosition(int Value);

protected:
    void CreateWnd() override;
    // Shows range and position (and whatever else the control has) on its widget.
    virtual void UpdateWidget() = 0;
    int Min = 0;
    int Max;
    int Position = 0;
};
