#pragma once
// TGaugeJogMeter: a value on a scale that scrolls past a window, like the
// edge of a jog wheel: the marker stays in the middle and the graduation and
// its labels move as the value changes. The window spans Apperture value
// units; the face is shaded like a cylinder.
#include "gauges/GaugeGraphicControl.h"
#include "gauges/GaugeLinearParts.h"

#include <memory>

class TGaugeJogMeterScale : public TGaugePersistent {
    Q_OBJECT
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(int Decimals READ GetDecimals WRITE SetDecimals)
    Q_PROPERTY(std::string FormatText READ GetFormatText WRITE SetFormatText)
    Q_PROPERTY(double Apperture READ GetApperture WRITE SetApperture)
    Q_PROPERTY(GaugeTypes::TGaugePosition Position READ GetPosition WRITE SetPosition)
    Q_PROPERTY(double Step READ GetStep WRITE SetStep)
    Q_PROPERTY(double SmallStep READ GetSmallStep WRITE SetSmallStep)
    Q_PROPERTY(int HeightMax READ GetHeightMax WRITE SetHeightMax)
    Q_PROPERTY(int HeightMin READ GetHeightMin WRITE SetHeightMin)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
public:
    explicit TGaugeJogMeterScale(QObject* parent = nullptr) : TGaugePersistent(parent) {}

    TColor GetColor() const { return Color; }
    void SetColor(TColor Value) { SetField(Color, Value); }
    // Stores the colour without a report (the meter's own starting value).
    void StoreColor(TColor Value) { Color = Value; }
    int GetDecimals() const { return Decimals; }
    // Kept within 0..18.
    void SetDecimals(int Value);
    AnsiString GetFormatText() const { return FormatText; }
    void SetFormatText(const AnsiString& Value) { SetField(FormatText, Value); }
    double GetApperture() const { return Apperture; }
    void SetApperture(double Value) { SetField(Apperture, Value); }
    TGaugePosition GetPosition() const { return Position; }
    void SetPosition(TGaugePosition Value) { SetField(Position, Value); }
    double GetStep() const { return Step; }
    void SetStep(double Value) { SetField(Step, Value); }
    double GetSmallStep() const { return SmallStep; }
    void SetSmallStep(double Value) { SetField(SmallStep, Value); }
    int GetHeightMax() const { return HeightMax; }
    void SetHeightMax(int Value) { SetField(HeightMax, Value); }
    int GetHeightMin() const { return HeightMin; }
    void SetHeightMin(int Value) { SetField(HeightMin, Value); }
    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value) { SetField(Visible, Value); }

private:
    TColor Color = clNavy;
    int Decimals = 0;
    AnsiString FormatText = "%s";
    double Apperture = 100.0;
    TGaugePosition Position = voAfter;
    double Step = 10.0;
    double SmallStep = 1.0;
    int HeightMax = 8;
    int HeightMin = 5;
    bool Visible = true;
};

class TGaugeJogMeter : public TGaugeGraphicImageControl {
    Q_OBJECT
    Q_PROPERTY(GaugeTypes::TGaugeOrientation Direction READ GetDirection WRITE SetDirection)
    Q_PROPERTY(bool ShowCaption READ GetShowCaption WRITE SetShowCaption)
    Q_PROPERTY(TGaugeJogMeterScale* Scale READ GetScale)
    Q_PROPERTY(TGaugeLiniarIndicator* Value READ GetValue WRITE SetValue)
    Q_PROPERTY(int FromColor READ GetFromColor WRITE SetFromColor)
    Q_PROPERTY(int ToColor READ GetToColor WRITE SetToColor)
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
public:
    // The most ticks of one kind in the window; a finer graduation is left out.
    static constexpr int MaxTicks = 1000;

    explicit TGaugeJogMeter(TComponent* AOwner);
    ~TGaugeJogMeter() override;

    TGaugeDirection GetDirection() const { return Direction; }
    // Outside loading the meter turns: its width and height are exchanged.
    void SetDirection(TGaugeDirection AValue);
    bool GetShowCaption() const { return ShowCaption; }
    void SetShowCaption(bool AValue);
    TGaugeJogMeterScale* GetScale() const { return Scale.get(); }
    TGaugeLiniarIndicator* GetValue() const { return Marker.get(); }
    // A whole marker given is copied into the meter's own.
    void SetValue(TGaugeLiniarIndicator* AValue) { Marker->Assign(AValue); }
    TColor GetFromColor() const { return FromColor; }
    void SetFromColor(TColor AValue);
    TColor GetToColor() const { return ToColor; }
    void SetToColor(TColor AValue);

    // Where a distance D (in value units from the window's near edge) lands, in pixels.
    int ValueToPixels(double D) const;

protected:
    void Paint() override;

private:
    void DrawTicks(TCanvas* C, double First, double Step, int Length);
    void DrawLabels(TCanvas* C, double W0, double First);
    void DrawText(TCanvas* C, int ALeft, int ATop, const AnsiString& Text);
    void DrawMarker(TCanvas* C);
    // The number of steps of AStep in the window (-1: none drawn).
    int StepsInWindow(double AStep) const;
    // Where the first tick of a graduation in steps of AStep lies, from the near edge.
    double FirstTick(double W0, double AStep) const;

    std::unique_ptr<TGaugeJogMeterScale> Scale;
    std::unique_ptr<TGaugeLiniarIndicator> Marker;
    TGaugeDirection Direction = voHorizontal;
    bool ShowCaption = false;
    TColor FromColor = clBlack;
    TColor ToColor = clWhite;
    // The edge the ticks start from and the window's length in pixels.
    int Base = 0;
    int Length = 0;
};
