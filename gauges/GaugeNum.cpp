/*
 * Implements a numeric display drawn from a strip of digit images. LoadBitmaps loads the strip
 * chosen by Style, recolours it with Palette, and divides its width into StripCells cells. Paint
 * formats Value as a string padded to Digits, then copies one cell per character, preceded by a
 * sign cell when HasSign is set. Setters that change the display's size go through
 * UpdateControlBounds; the others only redraw. Value is clamped to Min and Max, except while
 * loading, where Loaded does the clamping.
 */
#include "gauges/GaugeNum.h"

#include "gauges/GaugeResources.h"
#include "gauges/GaugeSysUtils.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace {

// The strip resource names, indexed by Style.
const char* const DigitStripNames[] = {"NUM13x24", "NUM11x20", "NUM7x13", "NUM12x17", "NUM5x7"};
// Cells of a digit strip: the digits, a blank digit, the sign place, the minus.
constexpr int StripCells = 13;
constexpr int BlankCell = 10;
constexpr int PlusCell = 11;
constexpr int MinusCell = 12;

} // namespace

TGaugeCustomNum::TGaugeCustomNum(TComponent* AOwner)
    : TGaugeGraphicImageControl(AOwner), Palette(std::make_unique<TGaugePalette>()),
      DigitBitmap(std::make_unique<TBitmap>())
{
    ControlStyle |= csOpaque;
    Palette->OnChange = [this](TObject*) { PaletteModified(); };
    SetBounds(0, 0, 100, 26);
    ParentColor = false;
    Color = clBlack;
    LoadBitmaps();
}

TGaugeCustomNum::~TGaugeCustomNum() = default;

void TGaugeCustomNum::SetValue(int AValue)
{
    // A layout may give the value before the range it lies in; Loaded clamps it.
    if (Loading()) {
        Value = AValue;
        return;
    }
    // The comparison is made on the adjusted value, so a value clamped to the current one neither
    // redraws nor raises OnChange.
    AdjustRange(AValue, Min, Max);
    if (AValue == Value)
        return;
    Value = AValue;
    UpdateControlCanvas();
    Change();
}

void TGaugeCustomNum::SetDigits(int AValue)
{
    // Values outside 1 to MaxDigits are clamped, so there is always at least one digit cell.
    AValue = std::clamp(AValue, 1, MaxDigits);
    if (AValue == Digits)
        return;
    Digits = AValue;
    UpdateControlBounds();
}

void TGaugeCustomNum::SetMax(int AValue)
{
    // A maximum at or below Min is ignored without error; neither this setter nor SetMin changes
    // Value.
    if (AValue == Max || AValue <= Min)
        return;
    Max = AValue;
    UpdateControlCanvas();
}

void TGaugeCustomNum::SetMin(int AValue)
{
    if (AValue == Min || AValue >= Max)
        return;
    Min = AValue;
    // The sign cell is shown only once Min has been set negative through this setter.
    HasSign = Min < 0;
    UpdateControlCanvas();
}

void TGaugeCustomNum::SetSpacing(int AValue)
{
    if (AValue == Spacing)
        return;
    Spacing = AValue;
    UpdateControlBounds();
}

void TGaugeCustomNum::SetStyle(TGaugeNumStyle AValue)
{
    if (AValue == Style)
        return;
    Style = AValue;
    LoadBitmaps();
    UpdateControlBounds();
}

void TGaugeCustomNum::SetLeadingZero(bool AValue)
{
    if (AValue == LeadingZero)
        return;
    LeadingZero = AValue;
    UpdateControlCanvas();
}

void TGaugeCustomNum::SetAlignment(TGaugeNumAlignment AValue)
{
    if (AValue == Alignment)
        return;
    Alignment = AValue;
    UpdateControlCanvas();
}

void TGaugeCustomNum::SetZeroBlank(bool AValue)
{
    if (AValue == ZeroBlank)
        return;
    ZeroBlank = AValue;
    UpdateControlCanvas();
}

void TGaugeCustomNum::Change()
{
    if (OnChange)
        OnChange(this);
}

void TGaugeCustomNum::PaletteModified()
{
    LoadBitmaps();
    UpdateControlCanvas();
}

void TGaugeCustomNum::Dispatch(TMessage& Message)
{
    TGaugeGraphicImageControl::Dispatch(Message);
    if (Message.Msg == CM_SYSCOLORCHANGE)
        LoadBitmaps();
}

void TGaugeCustomNum::LoadBitmaps()
{
    LoadGaugeBitmap(DigitBitmap.get(), DigitStripNames[Style]);
    Palette->ToBMP(DigitBitmap.get(), GaugeUnlitSegment, GaugeLitSegment);
    // The strip holds StripCells equal cells side by side, so the cell width is the strip width
    // divided by 13.
    DigitWidth = DigitBitmap->GetWidth() / StripCells;
    DigitHeight = DigitBitmap->GetHeight();
}

void TGaugeCustomNum::Loaded()
{
    TGaugeGraphicImageControl::Loaded();
    AdjustRange(Value, Min, Max);
}

int TGaugeCustomNum::DisplayWidth()
{
    // Only the digit cells are counted here; the sign cell that Paint adds when HasSign is set is
    // not.
    return Digits * DigitWidth + (Digits - 1) * Spacing;
}

bool TGaugeCustomNum::CanAutoSize(int& NewWidth, int& NewHeight)
{
    NewWidth = DisplayWidth();
    NewHeight = DigitHeight;
    return true;
}

void TGaugeCustomNum::DrawMasked(TBitmap* Bitmap, const TRect& Source, int X, int Y)
{
    TCanvas* c = GetBitmapCanvas();
    c->Brush->SetStyle(bsClear);
    // Copies one cell at X,Y through BrushCopy, with clBlack as the key colour and a clear brush.
    c->BrushCopy(Bounds(X, Y, Source.Width(), Source.Height()), Bitmap, Source, clBlack);
}

void TGaugeCustomNum::DrawNum(int Index, int X, int Y)
{
    DrawMasked(DigitBitmap.get(), Bounds(Index * DigitWidth, 0, DigitWidth, DigitHeight), X, Y);
}

void TGaugeCustomNum::Paint()
{
    ClearBitmapCanvas();
    // The magnitude is widened to 64 bits before std::abs, so a Value of INT_MIN is also formatted
    // correctly.
    AnsiString s = Value == 0 && ZeroBlank ? AnsiString() : Format("%d", {std::abs(int64_t(Value))});
    if (int(s.size()) < Digits)
        s.insert(0, size_t(Digits) - s.size(), LeadingZero ? '0' : ' ');
    // For example, Value -42 with Digits 4 and no leading zero gives the string "  42" and 5
    // cells: the minus sign, two blank cells, then 4 and 2.
    const int cells = Digits + (HasSign ? 1 : 0);
    const int w = cells * DigitWidth + (cells - 1) * Spacing;
    const int clientWidth = GetClientWidth();
    int x = Alignment == naLeftJustify    ? 0
            : Alignment == naRightJustify ? clientWidth - w
                                          : (clientWidth - w) / 2;
    const int y = (Height - DigitHeight) / 2;
    if (HasSign) {
        DrawNum(Value < 0 ? MinusCell : PlusCell, x, y);
        x += DigitWidth + Spacing;
    }
    for (char ch : s) {
        // A space selects the blank cell; any digit character selects the cell at its own value.
        DrawNum(ch == ' ' ? BlankCell : ch - '0', x, y);
        x += DigitWidth + Spacing;
    }
    TGaugeGraphicImageControl::Paint();
}
