#pragma once
// A media-player style bar of up to ten push buttons (TGaugeNavigator) and a
// single button of the same look (TGaugeMediaButton). Both take the keyboard
// focus; the bar moves its focus between the buttons with the arrow keys and
// reports the button clicked by mouse or Space. The bar keeps its length a
// whole number of buttons: it snaps when its size or layout changes.
#include "gauges/GaugeBevel.h"
#include "gauges/GaugeCustomControl.h"

#include <functional>
#include <memory>

namespace GaugeButtons {
Q_NAMESPACE
enum TGaugeButtonType { btPower, btPlay, btPause, btStop, btPrev, btBack, btStep, btNext, btRecord, btEject };
Q_ENUM_NS(TGaugeButtonType)
} // namespace GaugeButtons

// The set of buttons, with the buttons' names as its members.
namespace GaugeButtonSets {
Q_NAMESPACE
enum TGaugeButtonSetMember {
    btPower = 1 << 0,
    btPlay = 1 << 1,
    btPause = 1 << 2,
    btStop = 1 << 3,
    btPrev = 1 << 4,
    btBack = 1 << 5,
    btStep = 1 << 6,
    btNext = 1 << 7,
    btRecord = 1 << 8,
    btEject = 1 << 9
};
Q_DECLARE_FLAGS(TGaugeButtonSet, TGaugeButtonSetMember)
Q_FLAG_NS(TGaugeButtonSet)
} // namespace GaugeButtonSets
Q_DECLARE_OPERATORS_FOR_FLAGS(GaugeButtonSets::TGaugeButtonSet)

using GaugeButtons::TGaugeButtonType;
using enum GaugeButtons::TGaugeButtonType;
using TGaugeButtonSet = GaugeButtonSets::TGaugeButtonSet;
inline constexpr int GaugeButtonCount = 10;
inline TGaugeButtonSet ButtonSetOf(TGaugeButtonType Button)
{
    return TGaugeButtonSet(1 << int(Button));
}
inline const TGaugeButtonSet AllGaugeButtons = TGaugeButtonSet((1 << GaugeButtonCount) - 1);

using TGaugeClickEvent = std::function<void(TObject* Sender, TGaugeButtonType Button)>;

class TGaugeNavigator : public TGaugeCustomImageControl {
    Q_OBJECT
    Q_PROPERTY(TGaugeBevel* Bevel READ GetBevel WRITE SetBevel)
    Q_PROPERTY(int Spacing READ GetSpacing WRITE SetSpacing)
    Q_PROPERTY(int FocusColor READ GetFocusColor WRITE SetFocusColor)
    Q_PROPERTY(int BorderColor READ GetBorderColor WRITE SetBorderColor)
    Q_PROPERTY(GaugeButtonSets::TGaugeButtonSet VisibleButtons READ GetVisibleButtons WRITE SetVisibleButtons)
    Q_PROPERTY(GaugeButtonSets::TGaugeButtonSet EnabledButtons READ GetEnabledButtons WRITE SetEnabledButtons)
    Q_PROPERTY(GaugeTypes::TGaugeOrientation Orientation READ GetOrientation WRITE SetOrientation)
    Q_PROPERTY(bool Numeric READ GetNumeric WRITE SetNumeric)
public:
    explicit TGaugeNavigator(TComponent* AOwner);
    ~TGaugeNavigator() override;

    TGaugeBevel* GetBevel() const { return Bevel.get(); }
    void SetBevel(TGaugeBevel* Value) { Bevel->Assign(Value); }
    int GetSpacing() const { return Spacing; }
    void SetSpacing(int Value);
    TColor GetFocusColor() const { return FocusColor; }
    void SetFocusColor(TColor Value);
    TColor GetBorderColor() const { return BorderColor; }
    void SetBorderColor(TColor Value);
    TGaugeButtonSet GetVisibleButtons() const { return VisibleButtons; }
    void SetVisibleButtons(TGaugeButtonSet Value);
    TGaugeButtonSet GetEnabledButtons() const { return EnabledButtons; }
    void SetEnabledButtons(TGaugeButtonSet Value);
    TGaugeOrientation GetOrientation() const { return Orientation; }
    // Outside loading the bar turns around its buttons.
    void SetOrientation(TGaugeOrientation Value);
    bool GetNumeric() const { return Numeric; }
    // Figures 1 to 9 and 0 instead of the media symbols.
    void SetNumeric(bool Value);

    // The number of visible buttons (1 when none is).
    int VisibleButtonCount() const;
    // The button's place in type order, from 1.
    static int ButtonIndex(TGaugeButtonType Button) { return int(Button) + 1; }
    TRect GetButtonRect(TGaugeButtonType Button) const;
    TGaugeButtonType GetFocusedButton() const { return FocusedButton; }
    void SetFocusedButton(TGaugeButtonType Button);
    // Whether a button is shown pressed now.
    bool ButtonDown(TGaugeButtonType Button) const { return Pressed && Button == CurrentButton; }
    int GetButtonWidth() const { return ButtonWidth; }
    int GetButtonHeight() const { return ButtonHeight; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Loaded() override;

    TGaugeClickEvent OnButtonClick;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    virtual void ButtonClick(TGaugeButtonType Button);
    virtual void LoadBitmaps();

private:
    // The button area and the button size for a control of this size.
    void CalcPaintParams(int AWidth, int AHeight);
    void Snap(int& AWidth, int& AHeight);
    bool IsVisible(TGaugeButtonType Button) const
    {
        return (VisibleButtons & ButtonSetOf(Button)).toInt() != 0;
    }
    bool IsEnabled(TGaugeButtonType Button) const
    {
        return (EnabledButtons & ButtonSetOf(Button)).toInt() != 0;
    }
    void MouseDownAt(int X, int Y);
    void BevelChanged();

    std::unique_ptr<TGaugeBevel> Bevel;
    int Spacing = 1;
    TColor FocusColor = clBlue;
    TColor BorderColor = clBlack;
    TGaugeButtonSet VisibleButtons = AllGaugeButtons;
    TGaugeButtonSet EnabledButtons = AllGaugeButtons;
    TGaugeOrientation Orientation = voHorizontal;
    bool Numeric = false;
    std::unique_ptr<TBitmap> EnabledGlyphs;
    std::unique_ptr<TBitmap> DisabledGlyphs;
    std::unique_ptr<TBitmap> ButtonBitmap;
    bool Tracking = false;
    bool Pressed = false;
    TGaugeButtonType CurrentButton = btPower;
    TGaugeButtonType FocusedButton = btPower;
    TRect ButtonArea;
    int ButtonWidth = 0;
    int ButtonHeight = 0;
};

class TGaugeMediaButton : public TGaugeCustomImageControl {
    Q_OBJECT
    Q_PROPERTY(GaugeButtons::TGaugeButtonType ButtonType READ GetButtonType WRITE SetButtonType)
    Q_PROPERTY(int FocusColor READ GetFocusColor WRITE SetFocusColor)
    Q_PROPERTY(int BorderColor READ GetBorderColor WRITE SetBorderColor)
public:
    explicit TGaugeMediaButton(TComponent* AOwner);
    ~TGaugeMediaButton() override;

    TGaugeButtonType GetButtonType() const { return ButtonType; }
    void SetButtonType(TGaugeButtonType Value);
    TColor GetFocusColor() const { return FocusColor; }
    void SetFocusColor(TColor Value);
    TColor GetBorderColor() const { return BorderColor; }
    void SetBorderColor(TColor Value);
    bool GetPressed() const { return Pressed; }

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;

private:
    void Press(int X, int Y);

    TGaugeButtonType ButtonType = btPause;
    TColor FocusColor = clBlue;
    TColor BorderColor = clBlack;
    std::unique_ptr<TBitmap> EnabledGlyphs;
    std::unique_ptr<TBitmap> DisabledGlyphs;
    std::unique_ptr<TBitmap> ButtonBitmap;
    bool Pressed = false;
    bool Tracking = false;
    bool HasFocus = false;
};
