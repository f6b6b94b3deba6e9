#pragma once
// Numbers on liquid-crystal digits: TGaugeCustomNum draws a whole number in
// a row of seven-segment cells taken from a digit strip (recoloured by its
// palette: Low the unlit, High the lit segments), with an optional sign
// cell; TGaugeNum publishes it. The main window counts a printer exchange
// down on one.
#include "gauges/GaugeGraphicControl.h"
#include "gauges/GaugePalette.h"

#include <memory>

class TGaugeCustomNum : public TGaugeGraphicImageControl {
    Q_OBJECT
public:
    enum TGaugeNumStyle { ns13x24, ns11x20, ns7x13, ns12x17, ns5x7 };
    Q_ENUM(TGaugeNumStyle)
    enum TGaugeNumAlignment { naLeftJustify, naCenter, naRightJustify };
    Q_ENUM(TGaugeNumAlignment)

private:
    Q_PROPERTY(int Digits READ GetDigits WRITE SetDigits)
    Q_PROPERTY(int Value READ GetValue WRITE SetValue)
    Q_PROPERTY(int Spacing READ GetSpacing WRITE SetSpacing)
    Q_PROPERTY(TGaugeNumStyle Style READ GetStyle WRITE SetStyle)
    Q_PROPERTY(bool LeadingZero READ GetLeadingZero WRITE SetLeadingZero)
    Q_PROPERTY(TGaugePalette* Palette READ GetPalette WRITE SetPalette)
    Q_PROPERTY(TGaugeNumAlignment Alignment READ GetAlignment WRITE SetAlignment)
    Q_PROPERTY(int Max READ GetMax WRITE SetMax)
    Q_PROPERTY(int Min READ GetMin WRITE SetMin)
    Q_PROPERTY(bool ZeroBlank READ GetZeroBlank WRITE SetZeroBlank)

public:
    // The number of cells a display may have.
    static constexpr int MaxDigits = 16;

    explicit TGaugeCustomNum(TComponent* AOwner);
    ~TGaugeCustomNum() override;

    int GetValue() const { return Value; }
    // Clamped into Min..Max; a change redraws and raises OnChange.
    void SetValue(int AValue);
    int GetDigits() const { return Digits; }
    // Kept within 1..MaxDigits.
    void SetDigits(int AValue);
    int GetMax() const { return Max; }
    // Ignored unless above Min; Value is not clamped again.
    void SetMax(int AValue);
    int GetMin() const { return Min; }
    // Ignored unless below Max; a negative Min adds the sign cell.
    void SetMin(int AValue);
    int GetSpacing() const { return Spacing; }
    void SetSpacing(int AValue);
    TGaugeNumStyle GetStyle() const { return Style; }
    void SetStyle(TGaugeNumStyle AValue);
    bool GetLeadingZero() const { return LeadingZero; }
    void SetLeadingZero(bool AValue);
    TGaugeNumAlignment GetAlignment() const { return Alignment; }
    void SetAlignment(TGaugeNumAlignment AValue);
    bool GetZeroBlank() const { return ZeroBlank; }
    void SetZeroBlank(bool AValue);
    TGaugePalette* GetPalette() const { return Palette.get(); }
    void SetPalette(TGaugePalette* AValue) { Palette->Assign(AValue); }

    int GetDigitWidth() const { return DigitWidth; }
    int GetDigitHeight() const { return DigitHeight; }
    bool GetHasSign() const { return HasSign; }
    // The width of the digit cells and the gaps between them (not the sign cell).
    virtual int DisplayWidth();
    void Loaded() override;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    // The digit strip of Style, recoloured by the palette.
    virtual void LoadBitmaps();
    virtual void Change();
    // Cell Index of the strip at (X, Y) of the off-screen bitmap, its black left out.
    void DrawNum(int Index, int X, int Y);
    // Draws Bitmap at (X, Y) of the off-screen bitmap with its black left out.
    void DrawMasked(TBitmap* Bitmap, const TRect& Source, int X, int Y);
    void PaletteModified();

    int Value = 0;
    int Digits = 4;
    int Max = 9999;
    int Min = 0;
    int Spacing = 2;
    TGaugeNumStyle Style = ns13x24;
    bool LeadingZero = false;
    std::unique_ptr<TGaugePalette> Palette;
    TGaugeNumAlignment Alignment = naCenter;
    bool ZeroBlank = false;
    std::unique_ptr<TBitmap> DigitBitmap;
    int DigitWidth = 0;
    int DigitHeight = 0;
    bool HasSign = false;
};

class TGaugeNum : public TGaugeCustomNum {
    Q_OBJECT
public:
    explicit TGaugeNum(TComponent* AOwner) : TGaugeCustomNum(AOwner) {}
};
