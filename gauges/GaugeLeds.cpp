/*
 * Implements two LED controls. TGaugeCustomLed builds Image either by loading a named bitmap
 * through LoadGaugeBitmap, chosen by LedType and recoloured through Palette, or by copying the
 * user's Glyphs. A change to Palette, Glyphs or LedType rebuilds Image and repaints, and Paint
 * draws the off or on half of Image next to the caption. TGaugeUserLed uses no bitmaps: Paint
 * either passes the client rectangle to OnDraw or fills it with a two-colour PaletteEx gradient
 * inside an optional outline and its Bevel. In both controls SetActive raises OnChange only when
 * the value actually changes.
 */
#include "gauges/GaugeLeds.h"

#include "gauges/GaugeResources.h"
#include "gauges/GaugeSysUtils.h"

// ================================================================ TGaugeCustomLed

TGaugeCustomLed::TGaugeCustomLed(TComponent* AOwner)
    : TGaugeGraphicImageControl(AOwner), Palette(std::make_unique<TGaugePalette>()),
      Glyphs(std::make_unique<TBitmap>()), Image(std::make_unique<TBitmap>())
{
    ControlStyle =
        (ControlStyle | csClickEvents | csOpaque | csReplicatable) & ~unsigned(csSetCaption | csDoubleClicks);
    SetBounds(Left, Top, 25, 25);
    Color = clBlack;
    ParentColor = false;
    Font->SetColor(clWhite);
    Palette->SetLow(clMaroon);
    Palette->SetHigh(clRed);
    // Both handlers go through ImageChanged, so a new palette or glyph picture is rebuilt into
    // Image before the repaint.
    Palette->OnChange = [this](TObject*) { ImageChanged(); };
    Glyphs->OnChange = [this](TObject*) { ImageChanged(); };
    // Builds Image for the default ltRounded type. Because this call is made from the constructor,
    // it runs TGaugeCustomLed's own LoadBitmaps even if a subclass overrides it.
    LoadBitmaps();
}

TGaugeCustomLed::~TGaugeCustomLed()
{
    // Detaches the handler so that work done while Glyphs is torn down cannot call ImageChanged on
    // this control.
    Glyphs->OnChange = nullptr;
}

void TGaugeCustomLed::ImageChanged()
{
    // Image must be rebuilt first, because Paint takes its half-width and its source halves from
    // it.
    LoadBitmaps();
    UpdateControlCanvas();
}

void TGaugeCustomLed::SetActive(bool Value)
{
    if (Value == Active)
        return;
    Active = Value;
    UpdateControlCanvas();
    Changed();
}

void TGaugeCustomLed::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TGaugeCustomLed::SetLedType(TGaugeLedType Value)
{
    if (Value == LedType)
        return;
    LedType = Value;
    ImageChanged();
}

void TGaugeCustomLed::Dispatch(TMessage& Message)
{
    // The base class handles the message first. A caption change then needs a new text layout, and
    // a system colour change reloads the bitmap.
    TGaugeGraphicImageControl::Dispatch(Message);
    if (Message.Msg == CM_TEXTCHANGED)
        UpdateControlCanvas();
    else if (Message.Msg == CM_SYSCOLORCHANGE)
        LoadBitmaps();
}

void TGaugeCustomLed::LoadBitmaps()
{
    if (LedType == ltCustom) {
        Image->Assign(Glyphs.get());
        return;
    }
    // Indexed by LedType: ltRounded, ltRectangle and ltLargeRect pick "RND", "RECT" and "BIG", so
    // ltRectangle loads LI_RECT. ltCustom has already returned above.
    static const char* const words[] = {"RND", "RECT", "BIG"};
    LoadGaugeBitmap(Image.get(), AnsiString("LI_") + words[LedType]);
    // clMaroon and clRed are the same colours the constructor gives Palette as Low and High.
    Palette->ToBMP(Image.get(), clMaroon, clRed);
}

void TGaugeCustomLed::Paint()
{
    ClearBitmapCanvas();
    TCanvas* c = GetBitmapCanvas();
    c->Font->Assign(Font);
    // Image holds two equal halves, off on the left and on on the right, so one LED is half its
    // width. A 30x15 image gives w = 15 and h = 15.
    const int w = Image->GetWidth() / 2, h = Image->GetHeight();
    TPoint pos;
    // Returns the image's top-left corner in pos and the caption's box in TextRect, which
    // GetTextRect later reports.
    CalcImageTextLayout(c, TRect(0, 0, Width, Height), TPoint(0, 0), GetCaption(), int(Layout) + 1, Margin,
                        Spacing, TPoint(w, h), pos, TextRect);
    ImageRect = Bounds(pos.X, pos.Y, w, h);
    // An Image narrower than 2 pixels gives w = 0, so only the caption is drawn.
    if (w > 0) {
        c->Brush->SetStyle(bsClear);
        // Active selects the right half: with w = 15 the source is Bounds(15, 0, 15, 15),
        // otherwise Bounds(0, 0, 15, 15). The last argument is the colour left transparent: the
        // control's Color for custom glyphs and black for the built-in ones.
        c->BrushCopy(ImageRect, Image.get(), Bounds(Active ? w : 0, 0, w, h),
                     LedType == ltCustom ? Color : clBlack);
    }
    c->Brush->SetStyle(bsClear);
    TRect text = TextRect;
    c->DrawText(GetCaption(), text, DT_SINGLELINE | DT_VCENTER);
    TGaugeGraphicImageControl::Paint();
}

// ================================================================ TGaugeUserLed

TGaugeUserLed::TGaugeUserLed(TComponent* AOwner)
    : TGaugeGraphicControl(AOwner), Bevel(std::make_unique<TGaugeBevel>()),
      PaletteEx(std::make_unique<TGaugePaletteEx>())
{
    ControlStyle =
        (ControlStyle | csClickEvents | csOpaque | csReplicatable) & ~unsigned(csSetCaption | csDoubleClicks);
    SetBounds(Left, Top, 20, 10);
    Bevel->SetInnerStyle(TGaugeBevel::bsNone);
    Bevel->SetInnerHighlight(clLime);
    Bevel->SetInnerShadow(clGreen);
    Bevel->OnChange = [this](TObject*) { UpdateControlCanvas(); };
    PaletteEx->SetLow1(clMaroon);
    PaletteEx->SetLow2(clBlack);
    PaletteEx->SetHigh1(clRed);
    PaletteEx->SetHigh2(clBlack);
    PaletteEx->OnChange = [this](TObject*) { UpdateControlCanvas(); };
}

TGaugeUserLed::~TGaugeUserLed() = default;

void TGaugeUserLed::SetActive(bool Value)
{
    if (Value == Active)
        return;
    Active = Value;
    UpdateControlCanvas();
    Change();
}

void TGaugeUserLed::Change()
{
    if (OnChange)
        OnChange(this);
}

void TGaugeUserLed::SetOutlineColor(TColor Value)
{
    if (Value == OutlineColor)
        return;
    OutlineColor = Value;
    UpdateControlCanvas();
}

void TGaugeUserLed::SetOutlineWidth(int Value)
{
    if (Value == OutlineWidth)
        return;
    OutlineWidth = Value;
    UpdateControlCanvas();
}

void TGaugeUserLed::SetDrawStyle(TGaugeDrawStyle Value)
{
    if (Value == DrawStyle)
        return;
    DrawStyle = Value;
    UpdateControlCanvas();
}

void TGaugeUserLed::Paint()
{
    TCanvas* c = GetCanvas();
    const TRect client = GetClientRect();
    // Owner drawing clears the client area and leaves everything else to OnDraw. If no handler is
    // set, the LED stays blank.
    if (DrawStyle == dsOwnerDraw) {
        ClearClientCanvas();
        if (OnDraw)
            OnDraw(this, c, client);
        return;
    }
    // The same r is handed in turn to the outline, the bevel and the gradient.
    TRect r = client;
    if (OutlineWidth > 0)
        DrawFrame3D(c, r, OutlineColor, OutlineColor, OutlineWidth);
    Bevel->Paint(c, r);
    // Active picks the High1-to-High2 pair and inactive picks Low1-to-Low2. With the constructor's
    // colours, that is red or maroon running to black.
    if (Active)
        DrawGradientExt(c, r, PaletteEx->GetHigh1(), PaletteEx->GetHigh2(), 1, 1);
    else
        DrawGradientExt(c, r, PaletteEx->GetLow1(), PaletteEx->GetLow2(), 1, 1);
}
