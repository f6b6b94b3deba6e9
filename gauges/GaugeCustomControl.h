#pragma once
// The bases of the windowed gauges (controls that take the keyboard focus);
// the image base composes its face in an off-screen bitmap and shows it in
// one transfer.
#include "gauges/GaugeControlBase.h"
#include "platform/gui/controls/CustomControl.h"
#include "platform/gui/graphics/Bitmap.h"

#include <memory>

class TGaugeCustomControl : public TGaugeControlBase<TCustomControl> {
    Q_OBJECT
    Q_PROPERTY(std::string Version READ GetVersion WRITE SetVersion STORED false)
public:
    explicit TGaugeCustomControl(TComponent* AOwner) : TGaugeControlBase<TCustomControl>(AOwner) {}
};

class TGaugeCustomImageControl : public TGaugeCustomControl {
    Q_OBJECT
public:
    explicit TGaugeCustomImageControl(TComponent* AOwner);
    ~TGaugeCustomImageControl() override;

    TCanvas* GetBitmapCanvas() const { return BitmapImage->Canvas; }

protected:
    // Shows the off-screen bitmap.
    void Paint() override;
    // The off-screen bitmap sized to the control and filled with its colour.
    virtual void ClearBitmapCanvas();

    std::unique_ptr<TBitmap> BitmapImage;
    // Where drawing goes: the off-screen canvas during a paint.
    TCanvas* DestCanvas;
};
