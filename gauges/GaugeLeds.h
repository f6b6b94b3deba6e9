/*
 * Declares the two LED controls and TGaugeLed, which adds only a constructor. Each property is
 * registered with Q_PROPERTY over a getter and setter pair. The object-valued properties are owned
 * through unique_ptr, and their setters hand the caller's object to Assign on the owned one, so
 * the passed pointer is never stored. GetImageRect and GetTextRect only report what the last Paint
 * computed.
 */
#pragma once
// LEDs: TGaugeCustomLed (published as TGaugeLed) is an LED image with a
// caption beside it, from a two-state bitmap (off half, on half) recoloured
// by its palette; TGaugeUserLed is a rectangle painted as a vertical
// gradient inside an optional outline and bevel, or by its owner.
#include "gauges/GaugeBevel.h"
#include "gauges/GaugeGraphicControl.h"
#include "gauges/GaugePalette.h"

#include <functional>
#include <memory>

class TGaugeCustomLed : public TGaugeGraphicImageControl {
    Q_OBJECT
public:
    // The first three values index the name table in LoadBitmaps, so their order must stay in step
    // with it. ltCustom takes its picture from Glyphs instead.
    enum TGaugeLedType { ltRounded, ltRectangle, ltLargeRect, ltCustom };
    Q_ENUM(TGaugeLedType)

private:
    Q_PROPERTY(bool Active READ GetActive WRITE SetActive)
    Q_PROPERTY(TGaugePalette* Palette READ GetPalette WRITE SetPalette)
    Q_PROPERTY(TGaugeLedType LedType READ GetLedType WRITE SetLedType)
    Q_PROPERTY(GaugeTypes::TGaugeImageTextLayout Layout READ GetLayout WRITE SetLayout)
    Q_PROPERTY(int Margin READ GetMargin WRITE SetMargin)
    Q_PROPERTY(int Spacing READ GetSpacing WRITE SetSpacing)
    Q_PROPERTY(TBitmap* Glyphs READ GetGlyphs WRITE SetGlyphs)
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)

public:
    explicit TGaugeCustomLed(TComponent* AOwner);
    ~TGaugeCustomLed() override;

    bool GetActive() const { return Active; }
    // A change redraws and raises OnChange.
    void SetActive(bool Value);
    TGaugePalette* GetPalette() const { return Palette.get(); }
    void SetPalette(TGaugePalette* Value) { Palette->Assign(Value); }
    TGaugeLedType GetLedType() const { return LedType; }
    void SetLedType(TGaugeLedType Value);
    TGaugeImageTextLayout GetLayout() const { return Layout; }
    void SetLayout(TGaugeImageTextLayout Value) { SetRedrawn(Layout, Value); }
    int GetMargin() const { return Margin; }
    void SetMargin(int Value) { SetRedrawn(Margin, Value); }
    int GetSpacing() const { return Spacing; }
    void SetSpacing(int Value) { SetRedrawn(Spacing, Value); }
    TBitmap* GetGlyphs() const { return Glyphs.get(); }
    // The user's two-state picture for ltCustom (off half left, on half right).
    void SetGlyphs(TBitmap* Value) { Glyphs->Assign(Value); }

    // Where the image and the caption were placed at the last paint.
    TRect GetImageRect() const { return ImageRect; }
    TRect GetTextRect() const { return TextRect; }

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    // Virtual, but the call made from the constructor reaches only this class's version.
    virtual void LoadBitmaps();
    // Overrides the base hook. Here it only raises OnChange.
    void Changed() override;

private:
    void ImageChanged();

    // The default selects the LI_RND bitmap.
    TGaugeLedType LedType = ltRounded;
    std::unique_ptr<TGaugePalette> Palette;
    bool Active = false;
    int Spacing = 5;
    int Margin = -1;
    TGaugeImageTextLayout Layout = ImageLeft;
    std::unique_ptr<TBitmap> Glyphs;
    // The bitmap Paint draws from, holding two LED pictures side by side. It is either the loaded
    // resource recoloured by Palette or a copy of Glyphs.
    std::unique_ptr<TBitmap> Image;
    TRect ImageRect;
    TRect TextRect;
};

class TGaugeLed : public TGaugeCustomLed {
    Q_OBJECT
public:
    explicit TGaugeLed(TComponent* AOwner) : TGaugeCustomLed(AOwner) {}
};

using TGaugeUserLedDrawEvent = std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& Rect)>;

// An LED drawn without bitmaps. Its look comes only from Bevel, PaletteEx and the outline
// settings, unless OnDraw takes over.
class TGaugeUserLed : public TGaugeGraphicControl {
    Q_OBJECT
    Q_PROPERTY(TGaugeBevel* Bevel READ GetBevel WRITE SetBevel)
    Q_PROPERTY(TGaugePaletteEx* PaletteEx READ GetPaletteEx WRITE SetPaletteEx)
    Q_PROPERTY(bool Active READ GetActive WRITE SetActive)
    Q_PROPERTY(int OutlineColor READ GetOutlineColor WRITE SetOutlineColor)
    Q_PROPERTY(int OutlineWidth READ GetOutlineWidth WRITE SetOutlineWidth)
    Q_PROPERTY(GaugeTypes::TGaugeDrawStyle DrawStyle READ GetDrawStyle WRITE SetDrawStyle)
public:
    explicit TGaugeUserLed(TComponent* AOwner);
    ~TGaugeUserLed() override;

    TGaugeBevel* GetBevel() const { return Bevel.get(); }
    void SetBevel(TGaugeBevel* Value) { Bevel->Assign(Value); }
    TGaugePaletteEx* GetPaletteEx() const { return PaletteEx.get(); }
    void SetPaletteEx(TGaugePaletteEx* Value) { PaletteEx->Assign(Value); }
    bool GetActive() const { return Active; }
    // A change redraws and raises OnChange.
    void SetActive(bool Value);
    TColor GetOutlineColor() const { return OutlineColor; }
    void SetOutlineColor(TColor Value);
    int GetOutlineWidth() const { return OutlineWidth; }
    void SetOutlineWidth(int Value);
    TGaugeDrawStyle GetDrawStyle() const { return DrawStyle; }
    void SetDrawStyle(TGaugeDrawStyle Value);

    TNotifyEvent OnChange;
    // Called only when DrawStyle is dsOwnerDraw, after the client area is cleared, with the
    // control's canvas and client rectangle.
    TGaugeUserLedDrawEvent OnDraw;

protected:
    void Paint() override;
    // Raises OnChange, and is called by SetActive after Active changes.
    virtual void Change();

private:
    std::unique_ptr<TGaugeBevel> Bevel;
    std::unique_ptr<TGaugePaletteEx> PaletteEx;
    bool Active = false;
    TColor OutlineColor = clBlack;
    // Zero by default, so no outline is drawn until this is set above 0.
    int OutlineWidth = 0;
    // Any value other than dsOwnerDraw paints the outline, the bevel and the gradient.
    TGaugeDrawStyle DrawStyle = dsNormal;
};
