#pragma once
// Speed buttons and bitmap buttons with wide captions. Both paint their face
// themselves: the glyph of the state from an image list of per-state
// pictures, the caption with the wide text call, laid out by
// TButtonGlyph_CalcButtonLayout.
#include "platform/gui/graphics/FrameControls.h"
#include "platform/gui/stdctrls/BitBtn.h"
#include "platform/gui/stdctrls/SpeedButton.h"
#include "widgets/controls/UniWide.h"

#include <memory>

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// What the layout and drawing ask of a button: its glyph and the image list
// of the glyph's pictures per state.
class IUniGlyphButton {
public:
    virtual ~IUniGlyphButton() = default;
    virtual TButtonGlyph* GetButtonGlyph() = 0;
    // Makes the per-state pictures of the glyph (all of them at once).
    virtual void UpdateInternalGlyphList() = 0;
    // The list and the index of each state's picture (-1 until made).
    virtual TImageList* GlyphList() = 0;
    virtual int GlyphIndex(TButtonState State) = 0;
};

// The glyph's and the caption's places in the button's client area.
// Raises EUniInternalError for a control that is no IUniGlyphButton.
void TButtonGlyph_CalcButtonLayout(TControl* Control, HDC DC, const TRect& Client, const TPoint& Offset,
                                   const WideString& Caption, TButtonLayout Layout, int Margin, int Spacing,
                                   TPoint& GlyphPos, TRect& TextBounds, unsigned BiDiFlags);
// Draws glyph and caption; returns the caption's rectangle.
TRect TButtonGlyph_Draw(TControl* Control, TCanvas* Canvas, const TRect& Client, const TPoint& Offset,
                        const WideString& Caption, TButtonLayout Layout, int Margin, int Spacing,
                        TButtonState State, bool Transparent, unsigned BiDiFlags);

// The per-state pictures of a glyph, kept in an image list of their own.
class TUniGlyphList {
public:
    void Update(TButtonGlyph& Glyph);
    TImageList* List() { return &Images; }
    // The picture of a state, made again first when the glyph has changed
    // since (-1 for none).
    int Index(TButtonGlyph& Glyph, TButtonState State);

private:
    TImageList Images;
    int Indexes[4] = {-1, -1, -1, -1};
    // The glyph's first picture the list was made from.
    qint64 Source = 0;
};

class TUniSpeedButton : public TUniWide<TSpeedButton>, public IUniGlyphButton {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniSpeedButton(TComponent* AOwner) : TUniWide<TSpeedButton>(AOwner) {}

    WideString ButtonText() override { return GetCaption(); }
    TButtonGlyph* GetButtonGlyph() override { return &ButtonGlyph(); }
    void UpdateInternalGlyphList() override { Glyphs.Update(ButtonGlyph()); }
    TImageList* GlyphList() override { return Glyphs.List(); }
    int GlyphIndex(TButtonState State) override { return Glyphs.Index(ButtonGlyph(), State); }
    // The state the button is drawn in.
    TButtonState DrawState();

protected:
    void Paint() override;
    virtual void PaintButton();
    void Dispatch(TMessage& Message) override;

private:
    TUniGlyphList Glyphs;
};

class TUniBitBtn : public TUniWinWide<TBitBtn>, public IUniGlyphButton {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniBitBtn(TComponent* AOwner) : TUniWinWide<TBitBtn>(AOwner) {}

    TButtonGlyph* GetButtonGlyph() override { return &ButtonGlyph(); }
    void UpdateInternalGlyphList() override { Glyphs.Update(ButtonGlyph()); }
    TImageList* GlyphList() override { return Glyphs.List(); }
    int GlyphIndex(TButtonState State) override { return Glyphs.Index(ButtonGlyph(), State); }
    // Draws the button's face, glyph and caption into Rect of Canvas, as the
    // owner-drawn button is drawn (Down: pressed; Default: the default or
    // focused button).
    void DrawItem(TCanvas* Canvas, const TRect& Rect, bool Down, bool Default);

protected:
    WideString UnicodeSubClass() const override { return u"BUTTON"; }
    void Dispatch(TMessage& Message) override;

private:
    TUniGlyphList Glyphs;
};
