#pragma once
// TSpeedButton: a flat-faced button without a window of its own, with a
// glyph and a caption. Buttons of one parent with the same GroupIndex are
// down one at a time (AllowAllUp: none may be); a button with GroupIndex 0
// is never down. OnClick runs when the mouse is let go over the button.
//
// A glyph holds NumGlyphs pictures side by side: up, disabled, clicked and
// down; the colour of its bottom-left pixel is transparent. Without its own
// disabled picture a disabled button shows the up picture engraved.
#include "platform/gui/controls/GraphicControl.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/controls/Actions.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

// The pictures of a glyph, with the transparent colour cut out.
std::vector<QImage> GlyphParts(TBitmap* Glyph, int NumGlyphs);
// The number of square pictures a glyph holds (1 when it is not a row of
// squares), at most 4.
int GlyphCount(TBitmap* Glyph);

// A button's glyph: the bitmap, the number of pictures it holds (taken from
// its shape when a new one comes) and the pictures; Changed is told of
// every change.
class TButtonGlyph {
public:
    explicit TButtonGlyph(std::function<void()> Changed);
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    TBitmap* GetGlyph() const { return Glyph.get(); }
    void SetGlyph(TBitmap* Value) { Glyph->Assign(Value); }
    int GetNumGlyphs() const { return NumGlyphs; }
    void SetNumGlyphs(int Value);
    const std::vector<QImage>& Parts() const { return Pictures; }

private:
    void Split();
    std::unique_ptr<TBitmap> Glyph;
    int NumGlyphs = 1;
    std::vector<QImage> Pictures;
    std::function<void()> Changed;
};

class TSpeedButton : public TGraphicControl {
    Q_OBJECT
public:
    enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
    Q_ENUM(TButtonLayout)

private:
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(bool AllowAllUp READ GetAllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(int GroupIndex READ GetGroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Down READ GetDown WRITE SetDown)
    Q_PROPERTY(bool Flat READ GetFlat WRITE SetFlat)
    Q_PROPERTY(TBitmap* Glyph READ GetGlyph WRITE SetGlyph)
    Q_PROPERTY(int NumGlyphs READ GetNumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(TButtonLayout Layout READ GetLayout WRITE SetLayout)
    Q_PROPERTY(int Margin READ GetMargin WRITE SetMargin)
    Q_PROPERTY(int Spacing READ GetSpacing WRITE SetSpacing)
    Q_PROPERTY(bool Transparent MEMBER Transparent)

public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    bool GetAllowAllUp() const { return AllowAllUp; }
    void SetAllowAllUp(bool Value);
    int GetGroupIndex() const { return GroupIndex; }
    void SetGroupIndex(int Value);
    bool GetDown() const { return Down; }
    // Down puts the others of the group up; up only where AllowAllUp.
    void SetDown(bool Value);
    bool GetFlat() const { return Flat; }
    void SetFlat(bool Value);
    TBitmap* GetGlyph() const { return Glyph.GetGlyph(); }
    void SetGlyph(TBitmap* Value) { Glyph.SetGlyph(Value); }
    int GetNumGlyphs() const { return Glyph.GetNumGlyphs(); }
    void SetNumGlyphs(int Value) { Glyph.SetNumGlyphs(Value); }
    TButtonLayout GetLayout() const { return Layout; }
    void SetLayout(TButtonLayout Value);
    int GetMargin() const { return Margin; }
    // -1 centres glyph and caption together.
    void SetMargin(int Value);
    int GetSpacing() const { return Spacing; }
    void SetSpacing(int Value);
    bool Transparent = true;

    void Click() override;
    // The caption the button shows; the Unicode layer gives its wide text.
    virtual WideString ButtonText();

    // Where glyph and caption go in a button face (client coordinates).
    struct TFaceLayout {
        TRect Glyph;
        TRect Text;
    };
    TFaceLayout CalcLayout(const TRect& Face, const QSize& GlyphSize, const QSize& TextSize) const;
    // The glyph, the mouse over the button, and the mouse held down on it
    // (for painters of their own).
    TButtonGlyph& ButtonGlyph() { return Glyph; }
    bool MouseInControl() const { return Hot; }
    bool Pressed() const { return Pressing && PressedInside; }

protected:
    void Paint() override;
    TControlActionLink* CreateActionLink() override;
    void Dispatch(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

private:
    void GlyphChanged();
    // The group's other buttons go up.
    void UpdateExclusive();

    bool AllowAllUp = false;
    int GroupIndex = 0;
    bool Down = false;
    bool Flat = false;
    TButtonGlyph Glyph;
    TButtonLayout Layout = blGlyphLeft;
    int Margin = -1;
    int Spacing = 4;
    // The glyph's pictures, drawn as an image list draws them.
    TImageList Pictures;
    // The mouse is held down on the button, and over it.
    bool Pressing = false;
    bool PressedInside = false;
    bool Hot = false;
};

// The link of a speed button: down while its action is checked.
class TSpeedButtonActionLink : public TDownButtonActionLink<TSpeedButton> {
public:
    using TDownButtonActionLink<TSpeedButton>::TDownButtonActionLink;
};

using TButtonLayout = TSpeedButton::TButtonLayout;
inline constexpr TButtonLayout blGlyphLeft = TSpeedButton::blGlyphLeft,
                               blGlyphRight = TSpeedButton::blGlyphRight,
                               blGlyphTop = TSpeedButton::blGlyphTop,
                               blGlyphBottom = TSpeedButton::blGlyphBottom;
