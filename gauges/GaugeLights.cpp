/*
 * Draws up to three lamps from two strip bitmaps, one showing every lamp off and one every lamp
 * on. LoadBitmaps picks both strips by LedType and derives the lamp size from them. Paint centres
 * the visible lamps, walks them in Order, and copies each one's cell from the on or off strip
 * according to LedState. Setters repaint; only a LedType change reloads the strips, and only a
 * LedState change raises OnChange.
 */
#include "gauges/GaugeLights.h"

#include "gauges/GaugeResources.h"

#include <bitset>

TGaugeLights::TGaugeLights(TComponent* AOwner)
    : TGaugeGraphicImageControl(AOwner), OffBitmap(std::make_unique<TBitmap>()),
      OnBitmap(std::make_unique<TBitmap>())
{
    ControlStyle |= csOpaque;
    SetBounds(Left, Top, 80, 45);
    Color = clBlack;
    ParentColor = false;
    LoadBitmaps();
}

TGaugeLights::~TGaugeLights() = default;

void TGaugeLights::SetLedState(TGaugeLightsStates Value)
{
    if (Value == LedState)
        return;
    LedState = Value;
    UpdateControlCanvas();
    Change();
}

void TGaugeLights::Change()
{
    if (OnChange)
        OnChange(this);
}

void TGaugeLights::SetSpacing(int Value)
{
    if (Value == Spacing)
        return;
    Spacing = Value;
    UpdateControlCanvas();
}

void TGaugeLights::SetOrder(TGaugeLightsOrder Value)
{
    if (Value == Order)
        return;
    Order = Value;
    UpdateControlCanvas();
}

void TGaugeLights::SetOrientation(TGaugeOrientation Value)
{
    if (Value == Orientation)
        return;
    Orientation = Value;
    UpdateControlCanvas();
}

void TGaugeLights::SetLedsVisible(TGaugeLightsStates Value)
{
    if (Value == LedsVisible)
        return;
    LedsVisible = Value;
    UpdateControlCanvas();
}

void TGaugeLights::SetLedType(TGaugeLightsType Value)
{
    if (Value == LedType)
        return;
    LedType = Value;
    LoadBitmaps();
    UpdateControlCanvas();
}

void TGaugeLights::LoadBitmaps()
{
    // Indexed by LedType. The default ltGlassRect loads LIGHTS_RECT_OFF and LIGHTS_RECT_ON.
    static const char* const words[] = {"RND", "RECT", "SQR", "DMD"};
    const AnsiString name = AnsiString("LIGHTS_") + words[LedType] + "_";
    LoadGaugeBitmap(OffBitmap.get(), name + "OFF");
    LoadGaugeBitmap(OnBitmap.get(), name + "ON");
    // Each strip holds three cells, so a 60-pixel-wide strip gives 20-pixel lamps.
    LampWidth = OffBitmap->GetWidth() / 3;
    LampHeight = OffBitmap->GetHeight();
}

void TGaugeLights::Paint()
{
    ClearBitmapCanvas();
    TCanvas* c = GetBitmapCanvas();
    // Counts the visible lamps among the three low bits.
    const int shown = int(std::bitset<3>(unsigned(int(LedsVisible)) & 7).count());
    const bool horizontal = Orientation == voHorizontal;
    int x, y;
    if (horizontal) {
        // Centres the row: three 20-pixel lamps with Spacing 5 take 70 pixels, so in the default
        // width of 80 the first lamp starts at x = 5.
        x = (Width - (shown * LampWidth + (shown - 1) * Spacing)) / 2;
        y = (Height - LampHeight) / 2;
    } else {
        x = (Width - LampWidth) / 2;
        y = (Height - (shown * LampHeight + (shown - 1) * Spacing)) / 2;
    }
    const TGaugeLightsState greenToRed[3] = {lsGreen, lsYellow, lsRed};
    const TGaugeLightsState redToGreen[3] = {lsRed, lsYellow, lsGreen};
    const TGaugeLightsState* order = Order == loGreenToRed ? greenToRed : redToGreen;
    c->Brush->SetStyle(bsClear);
    for (int i = 0; i < 3; ++i) {
        const TGaugeLightsState lamp = order[i];
        // Hidden lamps are skipped without advancing x or y, so they leave no gap.
        if (!LedsVisible.testFlag(lamp))
            continue;
        // The lamps stand green, yellow, red in the strips.
        const int cell = lamp == lsGreen ? 0 : lamp == lsYellow ? 1 : 2;
        TBitmap* source = LedState.testFlag(lamp) ? OnBitmap.get() : OffBitmap.get();
        // Black in the copied cell is treated as the transparent colour.
        c->BrushCopy(Bounds(x, y, LampWidth, LampHeight), source,
                     Bounds(cell * LampWidth, 0, LampWidth, LampHeight), clBlack);
        if (horizontal)
            x += LampWidth + Spacing;
        else
            y += LampHeight + Spacing;
    }
    TGaugeGraphicImageControl::Paint();
}
