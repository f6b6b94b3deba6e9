#pragma once
// TBitBtn: a push button with a glyph. Kind gives the standard buttons of a
// dialog their caption, glyph and modal result ("OK", "Cancel", "&Yes", ...;
// OK and Yes are default buttons, Cancel and No cancel buttons); a Close
// button closes its form. A glyph set by the program (or a layout) takes
// the place of the standard one.
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/SpeedButton.h"

#include <memory>

class TBitBtn : public TButton {
    Q_OBJECT
public:
    enum TBitBtnKind {
        bkCustom,
        bkOK,
        bkCancel,
        bkHelp,
        bkYes,
        bkNo,
        bkClose,
        bkAbort,
        bkRetry,
        bkIgnore,
        bkAll
    };
    Q_ENUM(TBitBtnKind)
    enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
    Q_ENUM(TButtonStyle)

private:
    Q_PROPERTY(TBitBtnKind Kind READ GetKind WRITE SetKind)
    Q_PROPERTY(TBitmap* Glyph READ GetGlyph WRITE SetGlyph)
    Q_PROPERTY(int NumGlyphs READ GetNumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(TSpeedButton::TButtonLayout Layout READ GetLayout WRITE SetLayout)
    Q_PROPERTY(int Margin MEMBER Margin)
    Q_PROPERTY(int Spacing MEMBER Spacing)
    Q_PROPERTY(TButtonStyle Style MEMBER Style)

public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;

    TBitBtnKind GetKind() const { return Kind; }
    // Caption (unless a layout being read gave one), modal result, default
    // and cancel of the kind.
    void SetKind(TBitBtnKind Value);
    TBitmap* GetGlyph() const { return Glyph.GetGlyph(); }
    void SetGlyph(TBitmap* Value) { Glyph.SetGlyph(Value); }
    int GetNumGlyphs() const { return Glyph.GetNumGlyphs(); }
    void SetNumGlyphs(int Value) { Glyph.SetNumGlyphs(Value); }
    TButtonLayout GetLayout() const { return Layout; }
    void SetLayout(TButtonLayout Value);
    int Margin = -1;
    int Spacing = 4;
    TButtonStyle Style = bsAutoDetect;

    void Click() override;
    TButtonGlyph& ButtonGlyph() { return Glyph; }

protected:
    void CreateWnd() override;

private:
    // The window shows the glyph (or the kind's standard picture).
    void UpdateIcon();

    TBitBtnKind Kind = bkCustom;
    TButtonGlyph Glyph;
    TButtonLayout Layout = blGlyphLeft;
};
