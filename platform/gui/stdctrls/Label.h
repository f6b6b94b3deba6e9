#pragma once
// TCustomLabel and TLabel: a caption painted by its parent. AutoSize makes
// the label as large as its text; "&" marks the hot key (Alt+letter focuses
// FocusControl) unless ShowAccelChar is off.
#include "platform/gui/controls/GraphicControl.h"
#include "platform/gui/controls/GuiTypes.h"

class TWinControl;

class TCustomLabel : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(GuiTypes::TAlignment Alignment READ GetAlignment WRITE SetAlignment)
    Q_PROPERTY(GuiTypes::TTextLayout Layout READ GetLayout WRITE SetLayout)
    Q_PROPERTY(bool WordWrap READ GetWordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool Transparent READ GetTransparent WRITE SetTransparent)
    Q_PROPERTY(bool ShowAccelChar READ GetShowAccelChar WRITE SetShowAccelChar)
    Q_PROPERTY(TWinControl* FocusControl READ GetFocusControl WRITE SetFocusControl)
public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment GetAlignment() const { return Alignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout GetLayout() const { return Layout; }
    void SetLayout(TTextLayout Value);
    bool GetWordWrap() const { return WordWrap; }
    void SetWordWrap(bool Value);
    bool GetTransparent() const { return Transparent; }
    void SetTransparent(bool Value);
    bool GetShowAccelChar() const { return ShowAccelChar; }
    void SetShowAccelChar(bool Value);
    TWinControl* GetFocusControl() const { return FocusControl; }
    void SetFocusControl(TWinControl* Value);
    void SetAutoSize(bool Value) override;

protected:
    // The text drawn (a text-provider hook: the Unicode layer gives its wide
    // caption here); the default is the caption through the code page.
    virtual WideString GetLabelText();
    // Draws (or with DT_CALCRECT measures) the text into Rect.
    virtual void DoDrawText(TRect& Rect, unsigned Flags);
    // With AutoSize, makes the control as large as its text.
    virtual void AdjustBounds();
    void Paint() override;
    void Loaded() override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TCustomLabel);

    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool WordWrap = false;
    bool Transparent = false;
    bool ShowAccelChar = true;
    TWinControl* FocusControl = nullptr;
};

class TLabel : public TCustomLabel {
    Q_OBJECT
public:
    explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};
