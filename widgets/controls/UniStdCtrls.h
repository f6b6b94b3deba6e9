/*
 * Each class wraps the class library's 8-bit control through TUniWide for windowless controls or
 * TUniWinWide for windowed ones. The captioned controls publish Caption and Hint as UTF-16
 * properties; the scroll bar publishes only Hint. Windowed controls name the system window class
 * of their Unicode window through UnicodeSubClass. The T-prefixed classes without "Custom" only
 * forward the owner to their base.
 */
#pragma once
// Labels, buttons, check boxes, radio buttons, the scroll bar, the group box
// and static text with wide captions and hints. Each compares Alt+letter
// with the wide hot-key letter of its caption; the label, the group box and
// the static text draw or measure their wide caption themselves.
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/GroupBox.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/ScrollBar.h"
#include "platform/gui/stdctrls/StaticText.h"
#include "widgets/controls/UniWide.h"

// Windowless, so it paints its caption on its own canvas through DoDrawText rather than through a
// window.
class TUniCustomLabel : public TUniWide<TCustomLabel> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomLabel(TComponent* AOwner) : TUniWide<TCustomLabel>(AOwner) {}

protected:
    // Hands the wide caption to the class library's drawing path, so painting and auto-size
    // measuring both see the wide text.
    WideString GetLabelText() override { return GetCaption(); }
    // Draws through UniLabel_DoDrawText, falling back to the 8-bit base drawing when that returns
    // false.
    void DoDrawText(TRect& Rect, unsigned Flags) override;
    // Matches Alt+letter against the caption and passes the focus to FocusControl.
    void Dispatch(TMessage& Message) override;
    // A friend, so the free drawing function can reach the label's protected canvas and flag
    // helpers.
    friend bool UniLabel_DoDrawText(TUniCustomLabel* Label, TRect& Rect, unsigned Flags,
                                    const WideString& Text);
};

class TUniLabel : public TUniCustomLabel {
    Q_OBJECT
public:
    explicit TUniLabel(TComponent* AOwner) : TUniCustomLabel(AOwner) {}
};

// Draws (or with DT_CALCRECT measures) a label's wide text; a disabled label
// is drawn engraved. True when it drew.
bool UniLabel_DoDrawText(TUniCustomLabel* Label, TRect& Rect, unsigned Flags, const WideString& Text);

// A push button whose hot key clicks it.
class TUniButton : public TUniWinWide<TButton> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniButton(TComponent* AOwner) : TUniWinWide<TButton>(AOwner) {}

protected:
    // Push buttons, check boxes and radio buttons all use the system "BUTTON" class for their
    // Unicode window.
    WideString UnicodeSubClass() const override { return u"BUTTON"; }
    void Dispatch(TMessage& Message) override;
};

// Its hot key focuses the box and toggles it.
class TUniCustomCheckBox : public TUniWinWide<TCustomCheckBox> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomCheckBox(TComponent* AOwner) : TUniWinWide<TCustomCheckBox>(AOwner) {}

protected:
    WideString UnicodeSubClass() const override { return u"BUTTON"; }
    void Dispatch(TMessage& Message) override;
};

class TUniCheckBox : public TUniCustomCheckBox {
    Q_OBJECT
public:
    explicit TUniCheckBox(TComponent* AOwner) : TUniCustomCheckBox(AOwner) {}
};

// Its hot key only focuses the button.
class TUniRadioButton : public TUniWinWide<TRadioButton> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniRadioButton(TComponent* AOwner) : TUniWinWide<TRadioButton>(AOwner) {}

protected:
    WideString UnicodeSubClass() const override { return u"BUTTON"; }
    void Dispatch(TMessage& Message) override;
};

// Has no caption, so it neither draws text nor handles hot keys; only the hint is wide.
class TUniScrollBar : public TUniWinWide<TScrollBar> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniScrollBar(TComponent* AOwner) : TUniWinWide<TScrollBar>(AOwner) {}

protected:
    WideString UnicodeSubClass() const override { return u"SCROLLBAR"; }
};

// Its hot key selects its first child control.
class TUniCustomGroupBox : public TUniWinWide<TCustomGroupBox> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomGroupBox(TComponent* AOwner) : TUniWinWide<TCustomGroupBox>(AOwner) {}

protected:
    // Supplies the wide caption wherever the base group box asks for CaptionText.
    WideString CaptionText() override { return GetCaption(); }
    void Dispatch(TMessage& Message) override;
};

class TUniGroupBox : public TUniCustomGroupBox {
    Q_OBJECT
public:
    explicit TUniGroupBox(TComponent* AOwner) : TUniCustomGroupBox(AOwner) {}
};

// Sizes itself to its wide caption when AutoSize is on.
class TUniCustomStaticText : public TUniWinWide<TCustomStaticText> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    // Defined out of line because it sizes the control at once.
    explicit TUniCustomStaticText(TComponent* AOwner);

protected:
    WideString UnicodeSubClass() const override { return u"STATIC"; }
    // Measures the wide caption through UniStaticText_Extent instead of the 8-bit caption.
    void AdjustBounds() override;
    // Its hot key hands the focus to FocusControl.
    void Dispatch(TMessage& Message) override;
};

class TUniStaticText : public TUniCustomStaticText {
    Q_OBJECT
public:
    explicit TUniStaticText(TComponent* AOwner) : TUniCustomStaticText(AOwner) {}
};

// The size an auto-sized static text takes for its wide caption.
TSize UniStaticText_Extent(TControl* Control, const WideString& Caption);
