#pragma once
// TGaugeLineMeter: a straight meter: an axis with ticks and labels, up to
// three colour bands along it, an optional caption and four markers. The
// diagnostics window shows printer readings on two of them.
#include "gauges/GaugeLinearMeter.h"

class TGaugeLineMeter : public TGaugeLinearMeter {
    Q_OBJECT
    Q_PROPERTY(bool ShowRegions READ GetShowRegions WRITE SetShowRegions)
    Q_PROPERTY(TGaugeRegion* Region1 READ GetRegion1)
    Q_PROPERTY(TGaugeRegion* Region2 READ GetRegion2)
    Q_PROPERTY(TGaugeRegion* Region3 READ GetRegion3)
public:
    // A meter made with no owner starts with a sample graduation (50 to 150
    // with three bands and its markers set); one read from a layout takes
    // its values from there.
    explicit TGaugeLineMeter(TComponent* AOwner);
    // Made for layouts: never the sample graduation, so that what a layout
    // leaves out reads back as the meter's own starting values.
    TGaugeLineMeter(TComponent* AOwner, bool SampleValues);

    bool GetShowRegions() const { return ShowRegions; }
    void SetShowRegions(bool AValue);
    TGaugeRegion* GetRegion1() const { return Regions[0].get(); }
    TGaugeRegion* GetRegion2() const { return Regions[1].get(); }
    TGaugeRegion* GetRegion3() const { return Regions[2].get(); }

protected:
    void Paint() override;
    void UpdateMeterCoords() override;

private:
    void DrawTick(TCanvas* C, double V, int Length);
    void DrawScale(TCanvas* C);
    void DrawRegion(TCanvas* C, const TGaugeRegion* Region);
    void DrawAnIndicator(TCanvas* C, const TGaugeLiniarIndicator* Marker);

    std::unique_ptr<TGaugeRegion> Regions[3];
    bool ShowRegions = true;
};
