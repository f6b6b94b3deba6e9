/*
 * Seven-segment drawing. DrawSegments turns an 8-bit mask into polygons on a canvas, and two
 * gauges use it. TGaugeDigit shows one cell whose mask comes from a 0..9 value, ShowDecimal, or a
 * raw segment set. TGaugeDigitGroup formats a floating value with Decimals places, pads it to
 * Digits, and draws each character in its own cell, with the separator drawn as the point of the
 * digit before it. Both compose in an off-screen bitmap and redraw when their palette changes.
 */
#include "gauges/GaugeDigit.h"

#include "gauges/GaugeResources.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"

#include <algorithm>

// ================================================================ drawing

void DrawSegments(TCanvas* Canvas, int X, int Width, int Height, const TGaugePalette* Palette,
                  TColor OutlineColor, int Mask, bool ActiveOnly, bool Point, bool Minus)
{
    Canvas->Pen->SetColor(OutlineColor);
    Canvas->Pen->SetWidth(1);
    Canvas->Pen->SetStyle(psSolid);
    Canvas->Brush->SetStyle(bsSolid);
    // Example: Width 50 and Height 60 give w 42, leaving room on the right for the point, h 59,
    // thickness t 3 and gap g 2. The bars then sit at y 0, 26 and 53, and the point box spans x
    // 42..48, y 53..59.
    const int w = Width - Width / 6, h = Height - 1;
    const int t = std::min(w / 12, h / 12), g = 2;
    auto fill = [&](bool lit, const std::vector<TPoint>& points) {
        if (!lit && ActiveOnly)
            return;
        Canvas->Brush->SetColor(lit ? Palette->GetHigh() : Palette->GetLow());
        Canvas->Polygon(points);
    };
    auto horizontal = [&](int y0) {
        return std::vector<TPoint>{TPoint(X + t + g, y0 + t),
                                   TPoint(X + 2 * t + g, y0),
                                   TPoint(X + w - 2 * t - g, y0),
                                   TPoint(X + w - t - g, y0 + t),
                                   TPoint(X + w - 2 * t - g, y0 + 2 * t),
                                   TPoint(X + 2 * t + g, y0 + 2 * t)};
    };
    const int bars[3] = {0, h / 2 - t, h - 2 * t};
    // Bits 0..2 select the top, middle and bottom bars.
    for (int i = 0; i < 3; ++i)
        fill(Mask & (1 << i), horizontal(bars[i]));
    const int columns[4] = {0, w - 2 * t, 0, w - 2 * t};
    const int rows[4] = {0, 0, h / 2 - t, h / 2 - t};
    // Bits 3..6 select the vertical segments: upper left, upper right, lower left, lower right.
    for (int i = 0; i < 4; ++i) {
        const int x0 = X + columns[i], y0 = rows[i];
        fill(Mask & (8 << i), {TPoint(x0, y0 + 2 * t + g), TPoint(x0 + t, y0 + t + g),
                               TPoint(x0 + 2 * t, y0 + 2 * t + g), TPoint(x0 + 2 * t, y0 + h / 2 - t - g),
                               TPoint(x0 + t, y0 + h / 2 - g), TPoint(x0, y0 + h / 2 - t - g)});
    }
    if (Point) {
        // Bit 7 lights the point, which is drawn at all only when Point is set.
        const bool lit = Mask & 0x80;
        if (lit || !ActiveOnly) {
            Canvas->Brush->SetColor(lit ? Palette->GetHigh() : Palette->GetLow());
            Canvas->Rectangle(X + w, h - 2 * t, X + w + 2 * t, h);
        }
    }
    if (Minus) {
        // The minus sign is a lit bar painted over the middle bar, whatever the mask holds.
        Canvas->Brush->SetColor(Palette->GetHigh());
        Canvas->Polygon(horizontal(bars[1]));
    }
}

// ================================================================ TGaugeDigit

TGaugeDigit::TGaugeDigit(TComponent* AOwner)
    : TGaugeGraphicImageControl(AOwner), Palette(std::make_unique<TGaugePalette>())
{
    ControlStyle = (ControlStyle | csOpaque) & ~unsigned(csSetCaption);
    SetBounds(Left, Top, 50, 60);
    Color = clBlack;
    ParentColor = false;
    Palette->OnChange = [this](TObject*) { UpdateControlCanvas(); };
}

TGaugeDigit::~TGaugeDigit() = default;

void TGaugeDigit::SetBinaryValue(int AValue)
{
    // Only the low 8 bits count, so 0x1FF is stored as 0xFF.
    AValue &= 0xFF;
    if (AValue == BinaryValue)
        return;
    BinaryValue = AValue;
    UpdateControlCanvas();
    Change();
}

void TGaugeDigit::SetSegments(TGaugeDigitSegments AValue)
{
    SetBinaryValue(int(AValue));
}

void TGaugeDigit::SetShowDecimal(bool AValue)
{
    if (AValue == ShowDecimal)
        return;
    ShowDecimal = AValue;
    // Read from a layout it only takes its place: the stored mask comes with it.
    if (Loading())
        return;
    // The mask is rebuilt from Value, so segments set directly through BinaryValue or Segments are
    // replaced.
    SetBinaryValue(SevenSegmentPatterns[Value] | (ShowDecimal ? 0x80 : 0));
    UpdateControlCanvas();
}

void TGaugeDigit::SetValue(int AValue)
{
    // Values outside 0..9 are ignored, leaving both Value and the mask as they were.
    if (AValue < 0 || AValue > 9)
        return;
    SetBinaryValue(SevenSegmentPatterns[AValue] | (ShowDecimal ? 0x80 : 0));
    Value = AValue;
}

void TGaugeDigit::SetActiveOnly(bool AValue)
{
    if (AValue == ActiveOnly)
        return;
    ActiveOnly = AValue;
    UpdateControlCanvas();
}

void TGaugeDigit::SetOutlineColor(TColor AValue)
{
    if (AValue == OutlineColor)
        return;
    OutlineColor = AValue;
    UpdateControlCanvas();
}

void TGaugeDigit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TGaugeDigit::Paint()
{
    ClearBitmapCanvas();
    // ShowDecimal decides whether the point box is drawn; whether it is lit comes from bit 7 of
    // the mask.
    DrawSegments(GetBitmapCanvas(), 0, Width, Height, Palette.get(), OutlineColor, BinaryValue, ActiveOnly,
                 ShowDecimal, false);
    TGaugeGraphicImageControl::Paint();
}

// ================================================================ TGaugeDigitGroup

TGaugeDigitGroup::TGaugeDigitGroup(TComponent* AOwner)
    : TGaugeGraphicImageControl(AOwner), Palette(std::make_unique<TGaugePalette>())
{
    ControlStyle = (ControlStyle | csOpaque) & ~unsigned(csSetCaption);
    SetBounds(Left, Top, 120, 35);
    Color = clBlack;
    ParentColor = false;
    Palette->OnChange = [this](TObject*) { UpdateControlCanvas(); };
}

TGaugeDigitGroup::~TGaugeDigitGroup() = default;

void TGaugeDigitGroup::SetValue(double AValue)
{
    if (AValue == Value)
        return;
    Value = AValue;
    UpdateControlCanvas();
    Change();
}

void TGaugeDigitGroup::SetDecimals(int AValue)
{
    AValue = std::clamp(AValue, 0, 18);
    if (AValue == Decimals)
        return;
    Decimals = AValue;
    UpdateControlCanvas();
}

void TGaugeDigitGroup::SetDigits(int AValue)
{
    if (AValue == Digits)
        return;
    Digits = AValue;
    UpdateControlCanvas();
}

void TGaugeDigitGroup::SetActiveOnly(bool AValue)
{
    if (AValue == ActiveOnly)
        return;
    ActiveOnly = AValue;
    UpdateControlCanvas();
}

void TGaugeDigitGroup::SetLeadingZero(bool AValue)
{
    if (AValue == LeadingZero)
        return;
    LeadingZero = AValue;
    UpdateControlCanvas();
}

void TGaugeDigitGroup::SetOutlineColor(TColor AValue)
{
    if (AValue == OutlineColor)
        return;
    OutlineColor = AValue;
    UpdateControlCanvas();
}

void TGaugeDigitGroup::Change()
{
    if (OnChange)
        OnChange(this);
}

AnsiString TGaugeDigitGroup::DisplayText() const
{
    AnsiString text = Format("%." + std::to_string(Decimals) + "f", {Value});
    // Digits counts digit cells, and the separator takes one more character. Example: Value
    // 3.14159 with Decimals 2 and Digits 5 formats as 3.14 and is padded to six characters: 003.14
    // with LeadingZero, or two spaces in front otherwise.
    const int wanted = std::max(Digits, 0) + (Decimals > 0 ? 1 : 0);
    if (int(text.size()) < wanted)
        text.insert(0, size_t(wanted) - text.size(), LeadingZero ? '0' : ' ');
    return text;
}

void TGaugeDigitGroup::Paint()
{
    ClearBitmapCanvas();
    // When Digits is 0 or less, no cells are drawn, which also avoids dividing by it.
    if (Digits > 0) {
        TCanvas* c = GetBitmapCanvas();
        const char separator = FormatSettings.DecimalSeparator;
        const AnsiString text = DisplayText();
        const int cell = Width / Digits;
        int x = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const char ch = text[i];
            // The separator takes no cell of its own; the digit before it carries it as its point.
            // So, with . as separator, 003.14 fills five cells with the point on the 3.
            if (ch == separator)
                continue;
            const bool point = i + 1 < text.size() && text[i + 1] == separator;
            // Padding spaces and any other character leave their cell blank but still take its
            // width.
            if (ch >= '0' && ch <= '9')
                DrawSegments(c, x, cell, Height, Palette.get(), OutlineColor,
                             SevenSegmentPatterns[ch - '0'] | (point ? 0x80 : 0), ActiveOnly, point, false);
            else if (ch == '-')
                DrawSegments(c, x, cell, Height, Palette.get(), OutlineColor, 0, ActiveOnly, false, true);
            x += cell;
        }
    }
    TGaugeGraphicImageControl::Paint();
}
