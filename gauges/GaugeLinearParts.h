#pragma once
// The parts of the straight meters: a marker that points at a value
// (TGaugeLiniarIndicator), a colour band (TGaugeRegion) and the graduated
// axis (TGaugeLineMeterScale, and the thermometer's TGaugeThermoMeterScale
// with its own starting values).
#include "gauges/GaugePersistent.h"
#include "gauges/GaugeTypes.h"
#include "platform/gui/graphics/Bitmap.h"

#include <memory>

class TGaugeLiniarIndicator : public TGaugePersistent {
    Q_OBJECT
    Q_PROPERTY(double Value READ GetValue WRITE SetValue)
    Q_PROPERTY(TBitmap* Bitmap READ GetBitmap WRITE SetBitmap)
    Q_PROPERTY(GaugeTypes::TGaugeIndicatorShape Shape READ GetShape WRITE SetShape)
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
public:
    // DefaultImage names the picture the marker shows (and returns to when
    // its bitmap is cleared): "TIWRIGHT", "TIWLEFT" or "TIWPIN".
    explicit TGaugeLiniarIndicator(const char* DefaultImage = "TIWRIGHT", QObject* parent = nullptr);
    ~TGaugeLiniarIndicator() override;

    double GetValue() const { return Value; }
    // An equal value changes nothing and reports nothing.
    void SetValue(double AValue) { SetField(Value, AValue); }
    // Stores a value without a report (the meter's peak tracking).
    void StoreValue(double AValue) { Value = AValue; }
    TBitmap* GetBitmap() const { return Bitmap.get(); }
    // Copies the picture in; an empty one brings the default back.
    void SetBitmap(TBitmap* AValue);
    TGaugeIndicatorShape GetShape() const { return Shape; }
    void SetShape(TGaugeIndicatorShape AValue) { SetField(Shape, AValue); }
    TColor GetColor() const { return Color; }
    void SetColor(TColor AValue) { SetField(Color, AValue); }
    bool GetVisible() const { return Visible; }
    void SetVisible(bool AValue) { SetField(Visible, AValue); }

private:
    void LoadBitmap();
    double Value = 0;
    std::unique_ptr<TBitmap> Bitmap;
    TGaugeIndicatorShape Shape = voBitmap;
    TColor Color = clBlue;
    bool Visible = true;
    const char* DefaultImage;
};

class TGaugeRegion : public TGaugePersistent {
    Q_OBJECT
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(double FromValue READ GetFromValue WRITE SetFromValue)
    Q_PROPERTY(double ToValue READ GetToValue WRITE SetToValue)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
public:
    explicit TGaugeRegion(QObject* parent = nullptr) : TGaugePersistent(parent) {}

    TColor GetColor() const { return Color; }
    void SetColor(TColor AValue) { SetField(Color, AValue); }
    double GetFromValue() const { return FromValue; }
    void SetFromValue(double AValue) { SetField(FromValue, AValue); }
    double GetToValue() const { return ToValue; }
    void SetToValue(double AValue) { SetField(ToValue, AValue); }
    bool GetVisible() const { return Visible; }
    void SetVisible(bool AValue) { SetField(Visible, AValue); }

private:
    TColor Color = clBlack;
    double FromValue = 0;
    double ToValue = 0;
    bool Visible = true;
};

class TGaugeLineMeterScale : public TGaugePersistent {
    Q_OBJECT
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(int Decimals READ GetDecimals WRITE SetDecimals)
    Q_PROPERTY(std::string FormatText READ GetFormatText WRITE SetFormatText)
    Q_PROPERTY(GaugeTypes::TGaugeScaleType ScaleType READ GetScaleType WRITE SetScaleType)
    Q_PROPERTY(double Max READ GetMax WRITE SetMax)
    Q_PROPERTY(double Min READ GetMin WRITE SetMin)
    Q_PROPERTY(GaugeTypes::TGaugePosition Position READ GetPosition WRITE SetPosition)
    Q_PROPERTY(int Offset READ GetOffset WRITE SetOffset)
    Q_PROPERTY(double Step READ GetStep WRITE SetStep)
    Q_PROPERTY(double SmallStep READ GetSmallStep WRITE SetSmallStep)
    Q_PROPERTY(int HeightMax READ GetHeightMax WRITE SetHeightMax)
    Q_PROPERTY(int HeightMin READ GetHeightMin WRITE SetHeightMin)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
public:
    explicit TGaugeLineMeterScale(QObject* parent = nullptr) : TGaugePersistent(parent) {}

    TColor GetColor() const { return Color; }
    void SetColor(TColor AValue) { SetField(Color, AValue); }
    int GetDecimals() const { return Decimals; }
    // Kept within 0..18, the digits a number can show.
    void SetDecimals(int AValue);
    AnsiString GetFormatText() const { return FormatText; }
    void SetFormatText(const AnsiString& AValue) { SetField(FormatText, AValue); }
    TGaugeScaleType GetScaleType() const { return ScaleType; }
    // Logarithmic is refused while a bound is negative.
    void SetScaleType(TGaugeScaleType AValue);
    double GetMax() const { return Max; }
    // On a logarithmic scale a negative bound is refused.
    void SetMax(double AValue);
    double GetMin() const { return Min; }
    void SetMin(double AValue);
    TGaugePosition GetPosition() const { return Position; }
    void SetPosition(TGaugePosition AValue) { SetField(Position, AValue); }
    int GetOffset() const { return Offset; }
    void SetOffset(int AValue) { SetField(Offset, AValue); }
    double GetStep() const { return Step; }
    void SetStep(double AValue) { SetField(Step, AValue); }
    double GetSmallStep() const { return SmallStep; }
    void SetSmallStep(double AValue) { SetField(SmallStep, AValue); }
    int GetHeightMax() const { return HeightMax; }
    void SetHeightMax(int AValue) { SetField(HeightMax, AValue); }
    int GetHeightMin() const { return HeightMin; }
    void SetHeightMin(int AValue) { SetField(HeightMin, AValue); }
    bool GetVisible() const { return Visible; }
    void SetVisible(bool AValue) { SetField(Visible, AValue); }

    // A value's label: its fixed-point digits filled into FormatText.
    AnsiString DisplayValue(double AValue) const;

protected:
    TColor Color = clNavy;
    int Decimals = 0;
    AnsiString FormatText = "%s";
    TGaugeScaleType ScaleType = voLinear;
    double Max = 0;
    double Min = 0;
    TGaugePosition Position = voAfter;
    int Offset = 20;
    double Step = 20;
    double SmallStep = 10;
    int HeightMax = 14;
    int HeightMin = 8;
    bool Visible = true;
};

class TGaugeThermoMeterScale : public TGaugeLineMeterScale {
    Q_OBJECT
public:
    explicit TGaugeThermoMeterScale(QObject* parent = nullptr);
};

// The number of steps of Step in Range, or -1 when Step cannot step (0,
// negative, not a number) or there would be more than Limit of them.
int GaugeTickCount(double Range, double Step, int Limit);
