#pragma once
// TProgressBar: shows a position between Min and Max (the system's
// "msctls_progress32" window, a Qt progress bar without text).
#include "platform/gui/controls/RangeControl.h"

class QProgressBar;

class TProgressBar : public TRangeControl {
    Q_OBJECT
public:
    enum TProgressBarOrientation { pbHorizontal, pbVertical };
    Q_ENUM(TProgressBarOrientation)

private:
    Q_PROPERTY(int Step READ GetStep WRITE SetStep)
    Q_PROPERTY(TProgressBarOrientation Orientation READ GetOrientation WRITE SetOrientation)
    Q_PROPERTY(bool Smooth MEMBER Smooth)

public:
    explicit TProgressBar(TComponent* AOwner);

    int GetStep() const { return Step; }
    void SetStep(int Value) { Step = Value; }
    TProgressBarOrientation GetOrientation() const { return Orientation; }
    void SetOrientation(TProgressBarOrientation Value);
    bool Smooth = false;
    // Moves by Step; past Max it starts again from Min.
    void StepIt();
    void StepBy(int Delta);

protected:
    void CreateParams(TCreateParams& Params) override;
    void UpdateWidget() override;

private:
    int Step = 10;
    TProgressBarOrientation Orientation = pbHorizontal;
};

using TProgressBarOrientation = TProgressBar::TProgressBarOrientation;
