#pragma once
// TCustomStaticText and TStaticText: a caption in a window of the system's
// "STATIC" class, with an optional border. AutoSize makes it as large as its
// text; "&" marks the hot key (Alt+letter focuses FocusControl) unless
// ShowAccelChar is off.
#include "platform/gui/controls/GuiTypes.h"
#include "platform/gui/controls/WinControl.h"

class TCustomStaticText : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(GuiTypes::TAlignment Alignment READ GetAlignment WRITE SetAlignment)
    Q_PROPERTY(GuiTypes::TStaticBorderStyle BorderStyle READ GetBorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool ShowAccelChar READ GetShowAccelChar WRITE SetShowAccelChar)
    Q_PROPERTY(TWinControl* FocusControl READ GetFocusControl WRITE SetFocusControl)
public:
    explicit TCustomStaticText(TComponent* AOwner);

    TAlignment GetAlignment() const { return Alignment; }
    void SetAlignment(TAlignment Value);
    TStaticBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TStaticBorderStyle Value);
    bool GetShowAccelChar() const { return ShowAccelChar; }
    void SetShowAccelChar(bool Value);
    TWinControl* GetFocusControl() const { return FocusControl; }
    void SetFocusControl(TWinControl* Value);
    void SetAutoSize(bool Value) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TCustomStaticText);
    // With AutoSize, makes the control as large as its text and border.
    virtual void AdjustBounds();

    TAlignment Alignment = taLeftJustify;
    TStaticBorderStyle BorderStyle = sbsNone;
    bool ShowAccelChar = true;
    TWinControl* FocusControl = nullptr;
};

class TStaticText : public TCustomStaticText {
    Q_OBJECT
public:
    explicit TStaticText(TComponent* AOwner) : TCustomStaticText(AOwner) {}
};

// STATIC styles.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_SUNKEN = 0x1000;
