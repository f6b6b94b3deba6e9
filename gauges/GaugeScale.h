#pragma once
// TGaugeScale: a stand-alone graduated scale to put beside a bar: a row (or
// column) of evenly spaced labels from MinValue in steps, optional tick marks
// along one or both long edges, and a peak colour for labels at or above a
// level. Labels that do not fit (cells narrower than a pixel) are not drawn,
// so a scale of any number of ticks paints in time bounded by its size.
#include "gauges/GaugeGraphicControl.h"
#include "platform/gui/controls/GuiTypes.h"

#include <functional>

using TGaugeTickTextEvent = std::function<void(TObject* Sender, int TickIndex, int Value, AnsiString& Text)>;

class TGaugeScale : public TGaugeGraphicImageControl {
    Q_OBJECT
    Q_PROPERTY(int MaxValue READ GetMaxValue WRITE SetMaxValue)
    Q_PROPERTY(int MinValue READ GetMinValue WRITE SetMinValue)
    Q_PROPERTY(std::string TickTextFormat READ GetTickTextFormat WRITE SetTickTextFormat)
    Q_PROPERTY(int Ticks READ GetTicks WRITE SetTicks)
    Q_PROPERTY(int TicksWidth READ GetTicksWidth WRITE SetTicksWidth)
    Q_PROPERTY(int TicksHeight READ GetTicksHeight WRITE SetTicksHeight)
    Q_PROPERTY(GaugeTypes::TGaugeOrientation Orientation READ GetOrientation WRITE SetOrientation)
    Q_PROPERTY(bool LeadingZero READ GetLeadingZero WRITE SetLeadingZero)
    Q_PROPERTY(int Digits READ GetDigits WRITE SetDigits)
    Q_PROPERTY(GuiTypes::TAlignment Alignment READ GetAlignment WRITE SetAlignment)
    Q_PROPERTY(GuiTypes::TTextLayout Layout READ GetLayout WRITE SetLayout)
    Q_PROPERTY(int ScaleColor READ GetScaleColor WRITE SetScaleColor)
    Q_PROPERTY(int PeakLevel READ GetPeakLevel WRITE SetPeakLevel)
    Q_PROPERTY(int PeakColor READ GetPeakColor WRITE SetPeakColor)
    Q_PROPERTY(bool ShowSign READ GetShowSign WRITE SetShowSign)
    Q_PROPERTY(GaugeTypes::TGaugeTickMarks TickMarks READ GetTickMarks WRITE SetTickMarks)
    Q_PROPERTY(int ScaleOffset READ GetScaleOffset WRITE SetScaleOffset)
public:
    explicit TGaugeScale(TComponent* AOwner);

    int GetMaxValue() const { return MaxValue; }
    void SetMaxValue(int Value) { SetRedrawn(MaxValue, Value); }
    int GetMinValue() const { return MinValue; }
    void SetMinValue(int Value) { SetRedrawn(MinValue, Value); }
    AnsiString GetTickTextFormat() const { return TickTextFormat; }
    void SetTickTextFormat(const AnsiString& Value) { SetRedrawn(TickTextFormat, Value); }
    int GetTicks() const { return Ticks; }
    // Below 1 the scale draws nothing.
    void SetTicks(int Value) { SetRedrawn(Ticks, Value); }
    int GetTicksWidth() const { return TicksWidth; }
    void SetTicksWidth(int Value) { SetRedrawn(TicksWidth, Value); }
    int GetTicksHeight() const { return TicksHeight; }
    void SetTicksHeight(int Value) { SetRedrawn(TicksHeight, Value); }
    TGaugeOrientation GetOrientation() const { return Orientation; }
    // Outside loading the scale turns: its width and height are exchanged.
    void SetOrientation(TGaugeOrientation Value);
    bool GetLeadingZero() const { return LeadingZero; }
    void SetLeadingZero(bool Value) { SetRedrawn(LeadingZero, Value); }
    int GetDigits() const { return Digits; }
    void SetDigits(int Value) { SetRedrawn(Digits, Value); }
    TAlignment GetAlignment() const { return Alignment; }
    void SetAlignment(TAlignment Value) { SetRedrawn(Alignment, Value); }
    TTextLayout GetLayout() const { return Layout; }
    void SetLayout(TTextLayout Value) { SetRedrawn(Layout, Value); }
    TColor GetScaleColor() const { return ScaleColor; }
    void SetScaleColor(TColor Value) { SetRedrawn(ScaleColor, Value); }
    int GetPeakLevel() const { return PeakLevel; }
    void SetPeakLevel(int Value) { SetRedrawn(PeakLevel, Value); }
    TColor GetPeakColor() const { return PeakColor; }
    void SetPeakColor(TColor Value) { SetRedrawn(PeakColor, Value); }
    bool GetShowSign() const { return ShowSign; }
    void SetShowSign(bool Value) { SetRedrawn(ShowSign, Value); }
    TGaugeTickMarks GetTickMarks() const { return TickMarks; }
    void SetTickMarks(TGaugeTickMarks Value) { SetRedrawn(TickMarks, Value); }
    int GetScaleOffset() const { return ScaleOffset; }
    void SetScaleOffset(int Value) { SetRedrawn(ScaleOffset, Value); }

    // The text of label TickIndex, whose value is Value.
    virtual AnsiString FormatValue(int TickIndex, int Value);
    // The value difference between neighbouring labels, and the size of a
    // label's cell along the scale (0 when Ticks is below 1).
    int GetStep() const;
    int GetSpacing() const;

    TGaugeTickTextEvent OnGetTickText;

protected:
    void Paint() override;

private:
    void DrawScale(TCanvas* C, bool Vertical);

    int MaxValue = 100;
    int MinValue = 0;
    AnsiString TickTextFormat;
    int Ticks = 5;
    int TicksWidth = 1;
    int TicksHeight = 5;
    TGaugeOrientation Orientation = voHorizontal;
    bool LeadingZero = false;
    int Digits = 3;
    TAlignment Alignment = taCenter;
    TTextLayout Layout = tlCenter;
    TColor ScaleColor = clGreen;
    int PeakLevel = 80;
    TColor PeakColor = clLime;
    bool ShowSign = true;
    TGaugeTickMarks TickMarks = tmNone;
    int ScaleOffset = 4;
};
