#pragma once
// Seven-segment displays drawn as filled hexagons: TGaugeDigit is one cell
// whose eight segments (seven bars and a decimal point) are switched through
// a mask or a digit value; TGaugeDigitGroup shows a number in a row of such
// cells with a fixed number of decimals, optional leading zeros and a minus
// sign. Palette.Low colours unlit segments, Palette.High lit ones.
#include "gauges/GaugeGraphicControl.h"
#include "gauges/GaugePalette.h"

#include <memory>

class TGaugeDigit : public TGaugeGraphicImageControl {
    Q_OBJECT
public:
    enum TGaugeDigitSegment {
        seg1 = 1,
        seg2 = 2,
        seg3 = 4,
        seg4 = 8,
        seg5 = 16,
        seg6 = 32,
        seg7 = 64,
        seg8 = 128
    };
    Q_DECLARE_FLAGS(TGaugeDigitSegments, TGaugeDigitSegment)
    Q_FLAG(TGaugeDigitSegments)

private:
    Q_PROPERTY(int BinaryValue READ GetBinaryValue WRITE SetBinaryValue)
    Q_PROPERTY(TGaugeDigitSegments Segments READ GetSegments WRITE SetSegments)
    Q_PROPERTY(bool ShowDecimal READ GetShowDecimal WRITE SetShowDecimal)
    Q_PROPERTY(TGaugePalette* Palette READ GetPalette WRITE SetPalette)
    Q_PROPERTY(bool ActiveOnly READ GetActiveOnly WRITE SetActiveOnly)
    Q_PROPERTY(int OutlineColor READ GetOutlineColor WRITE SetOutlineColor)

public:
    explicit TGaugeDigit(TComponent* AOwner);
    ~TGaugeDigit() override;

    int GetBinaryValue() const { return BinaryValue; }
    // The segment mask (0..255); a change redraws and raises OnChange.
    void SetBinaryValue(int AValue);
    TGaugeDigitSegments GetSegments() const { return TGaugeDigitSegments(BinaryValue); }
    void SetSegments(TGaugeDigitSegments AValue);
    bool GetShowDecimal() const { return ShowDecimal; }
    void SetShowDecimal(bool AValue);
    TGaugePalette* GetPalette() const { return Palette.get(); }
    void SetPalette(TGaugePalette* AValue) { Palette->Assign(AValue); }
    bool GetActiveOnly() const { return ActiveOnly; }
    void SetActiveOnly(bool AValue);
    TColor GetOutlineColor() const { return OutlineColor; }
    void SetOutlineColor(TColor AValue);
    int GetValue() const { return Value; }
    // 0 to 9 shows that digit (with the point when ShowDecimal); larger ones are ignored.
    void SetValue(int AValue);

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    virtual void Change();

private:
    int BinaryValue = 0x7D;
    int Value = 0;
    bool ShowDecimal = false;
    std::unique_ptr<TGaugePalette> Palette;
    bool ActiveOnly = false;
    TColor OutlineColor = clBlack;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TGaugeDigit::TGaugeDigitSegments)

class TGaugeDigitGroup : public TGaugeGraphicImageControl {
    Q_OBJECT
    Q_PROPERTY(double Value READ GetValue WRITE SetValue)
    Q_PROPERTY(int Decimals READ GetDecimals WRITE SetDecimals)
    Q_PROPERTY(int Digits READ GetDigits WRITE SetDigits)
    Q_PROPERTY(TGaugePalette* Palette READ GetPalette WRITE SetPalette)
    Q_PROPERTY(bool ActiveOnly READ GetActiveOnly WRITE SetActiveOnly)
    Q_PROPERTY(bool LeadingZero READ GetLeadingZero WRITE SetLeadingZero)
    Q_PROPERTY(int OutlineColor READ GetOutlineColor WRITE SetOutlineColor)
public:
    explicit TGaugeDigitGroup(TComponent* AOwner);
    ~TGaugeDigitGroup() override;

    double GetValue() const { return Value; }
    void SetValue(double AValue);
    int GetDecimals() const { return Decimals; }
    // Kept within 0..18.
    void SetDecimals(int AValue);
    int GetDigits() const { return Digits; }
    // 0 or below draws nothing.
    void SetDigits(int AValue);
    TGaugePalette* GetPalette() const { return Palette.get(); }
    void SetPalette(TGaugePalette* AValue) { Palette->Assign(AValue); }
    bool GetActiveOnly() const { return ActiveOnly; }
    void SetActiveOnly(bool AValue);
    bool GetLeadingZero() const { return LeadingZero; }
    void SetLeadingZero(bool AValue);
    TColor GetOutlineColor() const { return OutlineColor; }
    void SetOutlineColor(TColor AValue);

    // The characters the cells show (the decimal separator takes no cell).
    AnsiString DisplayText() const;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    virtual void Change();

private:
    double Value = 0;
    int Digits = 4;
    int Decimals = 3;
    std::unique_ptr<TGaugePalette> Palette;
    bool ActiveOnly = false;
    bool LeadingZero = true;
    TColor OutlineColor = clBlack;
};

// Draws one seven-segment cell of Width x Height at X (top 0): the bars of
// Mask in High (lit) or Low (unlit, left out with ActiveOnly), the decimal
// point when Point, and a lit minus over the middle bar when Minus.
void DrawSegments(TCanvas* Canvas, int X, int Width, int Height, const TGaugePalette* Palette,
                  TColor OutlineColor, int Mask, bool ActiveOnly, bool Point, bool Minus);
