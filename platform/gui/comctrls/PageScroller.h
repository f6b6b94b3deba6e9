#pragma once
// TPageScroller: a strip that shows part of a wider (or taller) control and
// scrolls it with an arrow button at each end (the system's "SysPager"
// window). Control is the scrolled control, a child of the scroller: the
// scroller sets its place and its height (width, when vertical) and keeps
// the control's own width (height). The buttons appear only while the
// control is larger than the strip; each press moves Position by Delta
// pixels (ButtonSize unless OnScroll says otherwise), within 0 and the part
// of the control that does not fit. With AutoScroll the pointer resting on a
// button scrolls as well.
#include "platform/gui/controls/WinControl.h"

class QTimer;

class TPageScroller : public TWinControl {
    Q_OBJECT
public:
    enum TPageScrollerOrientation { soHorizontal, soVertical };
    Q_ENUM(TPageScrollerOrientation)
    enum TPageScrollerButton { sbFirst, sbLast };
    Q_ENUM(TPageScrollerButton)
    enum TPageScrollerButtonState { bsNormal, bsInvisible, bsGrayed, bsDepressed, bsHot };
    Q_ENUM(TPageScrollerButtonState)

private:
    Q_PROPERTY(TWinControl* Control READ GetControl WRITE SetControl)
    Q_PROPERTY(TPageScrollerOrientation Orientation READ GetOrientation WRITE SetOrientation)
    Q_PROPERTY(int ButtonSize READ GetButtonSize WRITE SetButtonSize)
    Q_PROPERTY(int Position READ GetPosition WRITE SetPosition)
    Q_PROPERTY(int Margin READ GetMargin WRITE SetMargin)
    Q_PROPERTY(bool AutoScroll MEMBER AutoScroll)

public:
    explicit TPageScroller(TComponent* AOwner);

    TWinControl* GetControl() const { return FControl; }
    void SetControl(TWinControl* Value);
    TPageScrollerOrientation GetOrientation() const { return Orientation; }
    void SetOrientation(TPageScrollerOrientation Value);
    int GetButtonSize() const { return ButtonSize; }
    void SetButtonSize(int Value);
    int GetPosition() const { return Position; }
    void SetPosition(int Value);
    // A border around the control, inside the strip.
    int GetMargin() const { return Margin; }
    void SetMargin(int Value);
    bool AutoScroll = false;

    // The largest Position: how far the control reaches past the strip.
    int MaxPosition();
    TPageScrollerButtonState GetButtonState(TPageScrollerButton Button);
    // What a press of a button does.
    void ScrollBy(TPageScrollerButton Button);

    using TPageScrollEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y,
                                                TPageScrollerOrientation Orientation, int& Delta)>;
    TPageScrollEvent OnScroll;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TPageScroller);
    virtual void DoScroll(TShiftState Shift, int X, int Y, int& Delta);

private:
    // Places the control and the buttons for the strip's size and Position.
    void PlaceControl();
    int ControlExtent() const;
    int StripExtent();
    TWinControl* FControl = nullptr;
    TPageScrollerOrientation Orientation = soHorizontal;
    int ButtonSize = 12;
    int Position = 0;
    int Margin = 0;
};
