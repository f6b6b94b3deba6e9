#pragma once
// TGaugeMeter: an analogue panel meter: an arc of tick marks in up to three
// colour zones, integer labels along it, a straight needle pivoting below the
// visible area, an optional background picture, a caption and a bevel. The
// needle moves in whole tick steps.
#include "gauges/GaugeBevel.h"
#include "gauges/GaugeGraphicControl.h"
#include "gauges/GaugePersistent.h"

#include <functional>
#include <memory>

class TGaugeMeterScale : public TGaugePersistent {
    Q_OBJECT
    Q_PROPERTY(int Color1 READ GetColor1 WRITE SetColor1)
    Q_PROPERTY(int Color2 READ GetColor2 WRITE SetColor2)
    Q_PROPERTY(int Color3 READ GetColor3 WRITE SetColor3)
    Q_PROPERTY(int Enlarge READ GetEnlarge WRITE SetEnlarge)
    Q_PROPERTY(int Percent1 READ GetPercent1 WRITE SetPercent1)
    Q_PROPERTY(int Percent2 READ GetPercent2 WRITE SetPercent2)
    Q_PROPERTY(int Ticks READ GetTicks WRITE SetTicks)
    Q_PROPERTY(int HeightMax READ GetHeightMax WRITE SetHeightMax)
    Q_PROPERTY(int HeightMin READ GetHeightMin WRITE SetHeightMin)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
public:
    explicit TGaugeMeterScale(QObject* parent = nullptr) : TGaugePersistent(parent) {}

    TColor GetColor1() const { return Color1; }
    void SetColor1(TColor Value) { SetField(Color1, Value); }
    TColor GetColor2() const { return Color2; }
    void SetColor2(TColor Value) { SetField(Color2, Value); }
    TColor GetColor3() const { return Color3; }
    void SetColor3(TColor Value) { SetField(Color3, Value); }
    int GetEnlarge() const { return Enlarge; }
    void SetEnlarge(int Value) { SetField(Enlarge, Value); }
    int GetPercent1() const { return Percent1; }
    // Outside loading, lowered so that the two shares stay within 100.
    void SetPercent1(int Value);
    int GetPercent2() const { return Percent2; }
    // A share that would take the two above 100 is ignored.
    void SetPercent2(int Value);
    int GetTicks() const { return Ticks; }
    void SetTicks(int Value) { SetField(Ticks, Value); }
    int GetHeightMax() const { return HeightMax; }
    void SetHeightMax(int Value) { SetField(HeightMax, Value); }
    int GetHeightMin() const { return HeightMin; }
    void SetHeightMin(int Value) { SetField(HeightMin, Value); }
    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value) { SetField(Visible, Value); }

    // Whether the meter that owns the scale is being read from a layout.
    std::function<bool()> MeterLoading;

private:
    TColor Color1 = clGreen;
    TColor Color2 = clYellow;
    TColor Color3 = clRed;
    int Enlarge = 5;
    int Percent1 = 60;
    int Percent2 = 25;
    int Ticks = 61;
    int HeightMax = 8;
    int HeightMin = 5;
    bool Visible = true;
};

class TGaugeMeter : public TGaugeGraphicImageControl {
    Q_OBJECT
    Q_PROPERTY(int MaxValue READ GetMaxValue WRITE SetMaxValue)
    Q_PROPERTY(int MinValue READ GetMinValue WRITE SetMinValue)
    Q_PROPERTY(int Position READ GetPosition WRITE SetPosition)
    Q_PROPERTY(int Angle READ GetAngle WRITE SetAngle)
    Q_PROPERTY(TGaugeMeterScale* Scale READ GetScale)
    Q_PROPERTY(int NeedleColor READ GetNeedleColor WRITE SetNeedleColor)
    Q_PROPERTY(int NeedleWidth READ GetNeedleWidth WRITE SetNeedleWidth)
    Q_PROPERTY(TGaugeBevel* Bevel READ GetBevel WRITE SetBevel)
    Q_PROPERTY(int Spacing READ GetSpacing WRITE SetSpacing)
    Q_PROPERTY(int Labels READ GetLabels WRITE SetLabels)
    Q_PROPERTY(int LabelOffsetX READ GetLabelOffsetX WRITE SetLabelOffsetX)
    Q_PROPERTY(int LabelOffsetY READ GetLabelOffsetY WRITE SetLabelOffsetY)
    Q_PROPERTY(TBitmap* BackImage READ GetBackImage WRITE SetBackImage)
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
public:
    explicit TGaugeMeter(TComponent* AOwner);
    ~TGaugeMeter() override;

    int GetMaxValue() const { return MaxValue; }
    // Below MinValue raises EGaugeException "Value out of range." (not while
    // loading); a position above it is lowered to it without OnChange.
    void SetMaxValue(int Value);
    int GetMinValue() const { return MinValue; }
    // Above MaxValue raises EGaugeException "Value out of range." (not while
    // loading); a position below it is raised to it without OnChange.
    void SetMinValue(int Value);
    int GetPosition() const { return Position; }
    // Clamped into the range; a change redraws and raises OnChange.
    void SetPosition(int Value);
    int GetAngle() const { return Angle; }
    void SetAngle(int Value) { SetRedrawn(Angle, Value); }
    TGaugeMeterScale* GetScale() const { return Scale.get(); }
    TColor GetNeedleColor() const { return NeedleColor; }
    void SetNeedleColor(TColor Value) { SetRedrawn(NeedleColor, Value); }
    int GetNeedleWidth() const { return NeedleWidth; }
    void SetNeedleWidth(int Value) { SetRedrawn(NeedleWidth, Value); }
    TGaugeBevel* GetBevel() const { return Bevel.get(); }
    void SetBevel(TGaugeBevel* Value) { Bevel->Assign(Value); }
    int GetSpacing() const { return Spacing; }
    void SetSpacing(int Value);
    int GetLabels() const { return Labels; }
    void SetLabels(int Value) { SetRedrawn(Labels, Value); }
    int GetLabelOffsetX() const { return LabelOffsetX; }
    void SetLabelOffsetX(int Value) { SetRedrawn(LabelOffsetX, Value); }
    int GetLabelOffsetY() const { return LabelOffsetY; }
    void SetLabelOffsetY(int Value) { SetRedrawn(LabelOffsetY, Value); }
    TBitmap* GetBackImage() const { return BackImage.get(); }
    void SetBackImage(TBitmap* Value) { BackImage->Assign(Value); }

    // The pivot (below the control) and the needle's length, as of the last paint.
    TPoint GetCenter() const { return TPoint(CenterX, CenterY); }
    int GetRadius() const { return Radius; }
    // The needle's angle in degrees, clockwise from straight up (0 to 360).
    double NeedleAngle() const;
    // The point at Angle (degrees clockwise from up) and distance R from the pivot.
    TPoint PointAt(double AngleDegrees, int R) const;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void Changed() override;

private:
    double StartAngle() const { return Angle + 270; }
    double StepAngle() const;
    void DrawTicks(TCanvas* C);
    void DrawLabels(TCanvas* C);

    int Angle = 40;
    std::unique_ptr<TGaugeMeterScale> Scale;
    int MinValue = 0;
    int MaxValue = 100;
    int Position = 0;
    TColor NeedleColor = clSilver;
    int NeedleWidth = 1;
    int Spacing = 20;
    int Labels = 10;
    int LabelOffsetX = 15;
    int LabelOffsetY = 10;
    std::unique_ptr<TGaugeBevel> Bevel;
    std::unique_ptr<TBitmap> BackImage;
    int CenterX = 0;
    int CenterY = 0;
    int Radius = 0;
};
