#pragma once
// TGaugeAngularMeter: a circular dial: an arc-shaped scale with three colour
// zones, short and long tick marks, numeric labels, a caption of one or more
// lines and a triangular needle. The static dial is drawn once into a bitmap
// of its own whenever a dial property changes; each paint copies it and
// draws only the needle.
#include "gauges/GaugeGraphicControl.h"

#include <memory>

class TGaugeAngularMeter : public TGaugeGraphicImageControl {
    Q_OBJECT
    Q_PROPERTY(double MaxValue READ GetMaxValue WRITE SetMaxValue)
    Q_PROPERTY(double MinValue READ GetMinValue WRITE SetMinValue)
    Q_PROPERTY(double Position READ GetPosition WRITE SetPosition)
    Q_PROPERTY(int Decimals READ GetDecimals WRITE SetDecimals)
    Q_PROPERTY(int Angle READ GetAngle WRITE SetAngle)
    Q_PROPERTY(int AngleOffset READ GetAngleOffset WRITE SetAngleOffset)
    Q_PROPERTY(int Radius READ GetRadius WRITE SetRadius)
    Q_PROPERTY(int Spacing READ GetSpacing WRITE SetSpacing)
    Q_PROPERTY(int Ticks READ GetTicks WRITE SetTicks)
    Q_PROPERTY(int TicksMin READ GetTicksMin WRITE SetTicksMin)
    Q_PROPERTY(int TicksMax READ GetTicksMax WRITE SetTicksMax)
    Q_PROPERTY(int TicksEnlarge READ GetTicksEnlarge WRITE SetTicksEnlarge)
    Q_PROPERTY(int TicksColor READ GetTicksColor WRITE SetTicksColor)
    Q_PROPERTY(int ColorZone1 READ GetColorZone1 WRITE SetColorZone1)
    Q_PROPERTY(int ColorZone2 READ GetColorZone2 WRITE SetColorZone2)
    Q_PROPERTY(int ColorZone3 READ GetColorZone3 WRITE SetColorZone3)
    Q_PROPERTY(int Percent1 READ GetPercent1 WRITE SetPercent1)
    Q_PROPERTY(int Percent2 READ GetPercent2 WRITE SetPercent2)
    Q_PROPERTY(int Labels READ GetLabels WRITE SetLabels)
    Q_PROPERTY(int LabelsOffset READ GetLabelsOffset WRITE SetLabelsOffset)
    Q_PROPERTY(int NeedleLength READ GetNeedleLength WRITE SetNeedleLength)
    Q_PROPERTY(int NeedleBaseWidth READ GetNeedleBaseWidth WRITE SetNeedleBaseWidth)
    Q_PROPERTY(int NeedleColor READ GetNeedleColor WRITE SetNeedleColor)
    Q_PROPERTY(int CenterDotColor READ GetCenterDotColor WRITE SetCenterDotColor)
    Q_PROPERTY(int CenterDotWidth READ GetCenterDotWidth WRITE SetCenterDotWidth)
    Q_PROPERTY(TFont* LabelsFont READ GetLabelsFont WRITE SetLabelsFont)
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(int CaptionXOffset READ GetCaptionXOffset WRITE SetCaptionXOffset)
    Q_PROPERTY(int CaptionYOffset READ GetCaptionYOffset WRITE SetCaptionYOffset)
public:
    // The most tick marks and labels the dial draws; a finer graduation is
    // left out rather than drawn for ever.
    static constexpr int MaxMarks = 3600;
    static constexpr int MaxLabels = 360;

    explicit TGaugeAngularMeter(TComponent* AOwner);
    ~TGaugeAngularMeter() override;

    double GetMaxValue() const { return MaxValue; }
    // Below MinValue raises EGaugeException "Value out of range." (not while
    // loading); the position is lowered to it without OnChange.
    void SetMaxValue(double Value);
    double GetMinValue() const { return MinValue; }
    void SetMinValue(double Value);
    double GetPosition() const { return Position; }
    // Clamped into the range; a change redraws and raises OnChange.
    void SetPosition(double Value);
    int GetDecimals() const { return Decimals; }
    // Kept within 0..18, the decimals a number can show.
    void SetDecimals(int Value);
    int GetAngle() const { return Angle; }
    void SetAngle(int Value) { SetDial(Angle, Value); }
    int GetAngleOffset() const { return AngleOffset; }
    // Kept within 0..360.
    void SetAngleOffset(int Value);
    int GetRadius() const { return Radius; }
    void SetRadius(int Value) { SetDial(Radius, Value); }
    int GetSpacing() const { return Spacing; }
    void SetSpacing(int Value) { SetDial(Spacing, Value); }
    int GetTicks() const { return Ticks; }
    void SetTicks(int Value) { SetDial(Ticks, std::max(Value, 0)); }
    int GetTicksMin() const { return TicksMin; }
    void SetTicksMin(int Value) { SetDial(TicksMin, Value); }
    int GetTicksMax() const { return TicksMax; }
    void SetTicksMax(int Value) { SetDial(TicksMax, Value); }
    int GetTicksEnlarge() const { return TicksEnlarge; }
    // 0 makes every mark short.
    void SetTicksEnlarge(int Value) { SetDial(TicksEnlarge, std::max(Value, 0)); }
    TColor GetTicksColor() const { return TicksColor; }
    void SetTicksColor(TColor Value) { SetDial(TicksColor, Value); }
    TColor GetColorZone1() const { return ColorZones[0]; }
    TColor GetColorZone2() const { return ColorZones[1]; }
    TColor GetColorZone3() const { return ColorZones[2]; }
    // Stored and redrawn even when equal.
    void SetColorZone1(TColor Value) { SetColorZone(0, Value); }
    void SetColorZone2(TColor Value) { SetColorZone(1, Value); }
    void SetColorZone3(TColor Value) { SetColorZone(2, Value); }
    int GetPercent1() const { return Percent1; }
    // Outside loading lowered so that the two shares stay within 100.
    void SetPercent1(int Value);
    int GetPercent2() const { return Percent2; }
    void SetPercent2(int Value);
    int GetLabels() const { return Labels; }
    void SetLabels(int Value) { SetDial(Labels, Value); }
    int GetLabelsOffset() const { return LabelsOffset; }
    void SetLabelsOffset(int Value) { SetDial(LabelsOffset, Value); }
    int GetNeedleLength() const { return NeedleLength; }
    void SetNeedleLength(int Value) { SetNeedle(NeedleLength, Value); }
    int GetNeedleBaseWidth() const { return NeedleBaseWidth; }
    void SetNeedleBaseWidth(int Value) { SetNeedle(NeedleBaseWidth, Value); }
    TColor GetNeedleColor() const { return NeedleColor; }
    void SetNeedleColor(TColor Value) { SetNeedle(NeedleColor, Value); }
    TColor GetCenterDotColor() const { return CenterDotColor; }
    void SetCenterDotColor(TColor Value) { SetNeedle(CenterDotColor, Value); }
    int GetCenterDotWidth() const { return CenterDotWidth; }
    void SetCenterDotWidth(int Value) { SetNeedle(CenterDotWidth, Value); }
    TFont* GetLabelsFont() const { return LabelsFont; }
    void SetLabelsFont(TFont* Value) { LabelsFont->Assign(Value); }
    int GetCaptionXOffset() const { return CaptionXOffset; }
    void SetCaptionXOffset(int Value) { SetDial(CaptionXOffset, Value); }
    int GetCaptionYOffset() const { return CaptionYOffset; }
    void SetCaptionYOffset(int Value) { SetDial(CaptionYOffset, Value); }

    // The dial's centre and the scale radius.
    int WDiv2() const { return MeterWidth() / 2; }
    int HDiv2() const { return MeterHeight() / 2; }
    int GetScaleRadius() const;
    // The point at Angle degrees (clockwise from up) and distance D from the centre.
    TPoint PointAt(double AngleDegrees, double D) const;
    // The needle's angle: the start of the arc for the minimum (also when
    // the range is empty), its end for the maximum.
    double NeedleAngle() const;
    double StartAngle() const { return Angle + 180.0; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Loaded() override;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void Changed() override;

private:
    template <class T> void SetDial(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        DrawMeterImage();
    }
    template <class T> void SetNeedle(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        UpdateControlCanvas();
    }
    void SetColorZone(int Index, TColor Value);
    int MeterWidth() const { return Radius < 0 ? Width : 2 * Radius; }
    int MeterHeight() const { return Radius < 0 ? Height : 2 * Radius; }
    // Draws the static dial into its bitmap and redraws.
    void DrawMeterImage();

    double MinValue = 0;
    double MaxValue = 100;
    double Position = 0;
    int Decimals = 2;
    int Spacing = 45;
    int Ticks = 100;
    int TicksMin = 5;
    int TicksMax = 14;
    int TicksEnlarge = 10;
    TColor TicksColor = clWhite;
    TColor ColorZones[3] = {clGreen, clBlue, clRed};
    int Percent1 = 60;
    int Percent2 = 25;
    int Labels = 10;
    int LabelsOffset = 30;
    TFont* LabelsFont;
    int Angle = 40;
    int AngleOffset = 280;
    int Radius = -1;
    int NeedleLength = -1;
    int NeedleBaseWidth = 8;
    TColor NeedleColor = clRed;
    TColor CenterDotColor = clWhite;
    int CenterDotWidth = 2;
    std::unique_ptr<TBitmap> DialImage;
    int CaptionYOffset = 0;
    int CaptionXOffset = 0;
};
