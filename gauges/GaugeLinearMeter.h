#pragma once
// What the line meter and the thermometer share: a graduated axis from Min
// to Max (vertical with Min at the bottom, or horizontal with Min at the
// left, linear or logarithmic), four markers (the value, a set point and the
// lowest and highest values seen, which follow the value), the labels'
// texts, the caption and the out-of-range report.
#include "gauges/GaugeGraphicControl.h"
#include "gauges/GaugeLinearParts.h"

#include <functional>
#include <memory>

class TGaugeLinearMeter : public TGaugeGraphicImageControl {
    Q_OBJECT
    Q_PROPERTY(GaugeTypes::TGaugeOrientation Direction READ GetDirection WRITE SetDirection)
    Q_PROPERTY(bool ShowCaption READ GetShowCaption WRITE SetShowCaption)
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(TGaugeLineMeterScale* Scale READ GetScale)
    Q_PROPERTY(TGaugeLiniarIndicator* SetPoint READ GetSetPoint WRITE SetSetPoint)
    Q_PROPERTY(TGaugeLiniarIndicator* PeakMin READ GetPeakMin WRITE SetPeakMin)
    Q_PROPERTY(TGaugeLiniarIndicator* PeakMax READ GetPeakMax WRITE SetPeakMax)
    Q_PROPERTY(TGaugeLiniarIndicator* Value READ GetValue WRITE SetValue)
public:
    ~TGaugeLinearMeter() override;

    TGaugeDirection GetDirection() const { return Direction; }
    // Outside loading the meter turns: its width and height are exchanged.
    void SetDirection(TGaugeDirection AValue);
    bool GetShowCaption() const { return ShowCaption; }
    void SetShowCaption(bool AValue);
    TGaugeLineMeterScale* GetScale() const { return Scale.get(); }
    TGaugeLiniarIndicator* GetSetPoint() const { return Markers[0].get(); }
    TGaugeLiniarIndicator* GetPeakMin() const { return Markers[1].get(); }
    TGaugeLiniarIndicator* GetPeakMax() const { return Markers[2].get(); }
    TGaugeLiniarIndicator* GetValue() const { return Markers[3].get(); }
    // A whole marker given is copied into the meter's own.
    void SetSetPoint(TGaugeLiniarIndicator* AValue) { Markers[0]->Assign(AValue); }
    void SetPeakMin(TGaugeLiniarIndicator* AValue) { Markers[1]->Assign(AValue); }
    void SetPeakMax(TGaugeLiniarIndicator* AValue) { Markers[2]->Assign(AValue); }
    void SetValue(TGaugeLiniarIndicator* AValue) { Markers[3]->Assign(AValue); }

    // Where a value lands along the axis, in pixels: a vertical meter draws it
    // at y = Height - ValueToPixels(V), a horizontal one at x = ValueToPixels(V).
    // Values outside Min..Max land at the nearer end; Min = Max gives 0.
    int ValueToPixels(double V) const;
    // The most ticks (or labels) of one kind drawn on an axis; a finer
    // graduation is left out rather than drawn as a smear.
    static constexpr int MaxTicks = 1000;

    TNotifyEvent OnOutofRange;

protected:
    TGaugeLinearMeter(TComponent* AOwner, std::unique_ptr<TGaugeLineMeterScale> AScale,
                      const char* MarkerImage);

    // The bar rectangle, computed at the start of every paint.
    virtual void UpdateMeterCoords() = 0;
    // The caption at the top, centred on the middle of the control.
    void DrawCaption(TCanvas* C);
    // Text in the meter's font with a clear brush, its top-left at (Left,
    // Top) within a rectangle that runs to the right edge.
    void DrawMeterText(TCanvas* C, int Left, int Top, const AnsiString& Text);
    // Which label DrawLabel draws: the ends have their own placement.
    enum TLabelKind { LabelMin, LabelMax, LabelInterior };
    // The label of V, centred on its place along the axis; Across gives its
    // left edge (vertical meters) or top edge (horizontal ones) from the
    // text's width and height.
    void DrawLabel(TCanvas* C, double V, TLabelKind Which, const std::function<int(int tw, int th)>& Across);
    // The labels of Min, Max and the major ticks between them.
    void DrawLabels(TCanvas* C, const std::function<int(int tw, int th)>& Across);
    // A line or triangle marker at (X, Y), the triangle's tip Toward (+1 or
    // -1) across the axis; false for a bitmap marker, which each meter places.
    bool DrawShapeMarker(TCanvas* C, const TGaugeLiniarIndicator* Marker, int X, int Y, int Toward);
    // The number of steps between Min and Max (-1: none drawn).
    int StepCount(double AStep) const;
    int Half(int N) const { return N / 2; }
    // +1 when ticks and labels lie before the axis (right or below), -1 after.
    int Side() const { return Scale->GetPosition() == voBefore ? 1 : -1; }

    std::unique_ptr<TGaugeLineMeterScale> Scale;
    std::unique_ptr<TGaugeLiniarIndicator> Markers[4];
    TGaugeDirection Direction = voVertical;
    bool ShowCaption = false;
    int MeterTop = 0;
    int MeterLeft = 0;
    int MeterHeight = 0;
    int MeterWidth = 0;

private:
    void PeakChanged();
};
