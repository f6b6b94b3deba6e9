#pragma once
// TGaugeThermoMeter: a liquid thermometer: a bulb at the Min end, a tube
// filled in ColorBefore from Min up to the value and in ColorAfter above it,
// a scale with labels beside the tube, an optional caption and the four
// markers of the line meter.
#include "gauges/GaugeLinearMeter.h"

class TGaugeThermoMeter : public TGaugeLinearMeter {
    Q_OBJECT
    Q_PROPERTY(int ColorAfter READ GetColorAfter WRITE SetColorAfter)
    Q_PROPERTY(int ColorBefore READ GetColorBefore WRITE SetColorBefore)
public:
    explicit TGaugeThermoMeter(TComponent* AOwner);

    TColor GetColorAfter() const { return ColorAfter; }
    void SetColorAfter(TColor AValue);
    TColor GetColorBefore() const { return ColorBefore; }
    void SetColorBefore(TColor AValue);

    // The x (vertical) or y (horizontal) of the tube's centre line.
    int TubeCentre() const;
    // The tube's width: a third of the offset, made even.
    int TubeWidth() const;

protected:
    void Paint() override;
    void UpdateMeterCoords() override;

private:
    void DrawScale(TCanvas* C);
    void DrawSphere(TCanvas* C);
    void DrawAnIndicator(TCanvas* C, const TGaugeLiniarIndicator* Marker);
    void Line(TCanvas* C, TColor Color, int Width, int X1, int Y1, int X2, int Y2);

    TColor ColorAfter = clMaroon;
    TColor ColorBefore = clRed;
};
