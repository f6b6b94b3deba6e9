#pragma once
// TScrollingWinControl: a windowed control whose client area scrolls over
// its children when they reach past it (forms and scroll boxes). Scrolling
// moves the children, as the class library does, so their Left and Top stay
// relative to what is visible. TScrollBox is the plain control of this kind.
#include "platform/gui/controls/GuiTypes.h"
#include "platform/gui/controls/WinControl.h"

class QScrollBar;
class TScrollingWinControl;

enum TScrollBarKind { sbHorizontal, sbVertical };

// One of the two scroll bars of a scrolling control.
class TControlScrollBar : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Increment READ GetIncrement WRITE SetIncrement)
    Q_PROPERTY(int Margin READ GetMargin WRITE SetMargin)
    Q_PROPERTY(int Position READ GetPosition WRITE SetPosition)
    Q_PROPERTY(int Range READ GetRange WRITE SetRange)
    Q_PROPERTY(bool Tracking READ GetTracking WRITE SetTracking)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
public:
    TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind);

    TScrollBarKind Kind() const { return FKind; }
    int GetIncrement() const { return Increment; }
    void SetIncrement(int Value) { Increment = Value; }
    int GetMargin() const { return Margin; }
    void SetMargin(int Value);
    int GetPosition() const { return Position; }
    // Scrolls the children so that Value is the first visible pixel.
    void SetPosition(int Value);
    int GetRange() const { return Range; }
    void SetRange(int Value);
    bool GetTracking() const { return Tracking; }
    void SetTracking(bool Value) { Tracking = Value; }
    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value);
    // Visible and needed: the range is larger than the client area.
    bool IsScrollBarVisible();
    // The part of the range the client area shows.
    int ControlSize(bool IncludeScrollBar);

private:
    friend class TScrollingWinControl;
    TScrollingWinControl* Control;
    TScrollBarKind FKind;
    int Increment = 8;
    int Margin = 0;
    int Position = 0;
    int Range = 0;
    bool Tracking = false;
    bool Visible = true;
    // The range was given by the program (not computed for AutoScroll).
    bool RangeSet = false;
};

class TScrollingWinControl : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(bool AutoScroll READ GetAutoScroll WRITE SetAutoScroll)
    Q_PROPERTY(TControlScrollBar* HorzScrollBar READ GetHorzScrollBar)
    Q_PROPERTY(TControlScrollBar* VertScrollBar READ GetVertScrollBar)
public:
    explicit TScrollingWinControl(TComponent* AOwner);
    ~TScrollingWinControl() override;

    bool GetAutoScroll() const { return AutoScroll; }
    void SetAutoScroll(bool Value);
    TControlScrollBar* GetHorzScrollBar() const { return HorzScrollBar; }
    TControlScrollBar* GetVertScrollBar() const { return VertScrollBar; }
    // Scrolls so that the control is wholly visible (when it can be).
    void ScrollInView(TControl* AControl);
    void AlignControls(TControl* AControl, TRect& Rect) override;

    // The scroll bars ask for these when they change.
    void UpdateScrollBars();
    void ScrollTo(TScrollBarKind Kind, int Position);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    // The extent of the children that are not aligned, for AutoScroll.
    virtual void CalcAutoRange();

private:
    void ShowScrollBars();
    void PlaceScrollBars();
    QScrollBar* ScrollBarWidget(TScrollBarKind Kind);
    TControlScrollBar* HorzScrollBar;
    TControlScrollBar* VertScrollBar;
    bool AutoScroll = false;
    bool Updating = false;
    int AutoRangeCount = 0;
};

// TScrollBox: a scrolling panel of controls.
class TScrollBox : public TScrollingWinControl {
    Q_OBJECT
    Q_PROPERTY(GuiTypes::TFormBorderStyle BorderStyle READ GetBorderStyle WRITE SetBorderStyle)
public:
    explicit TScrollBox(TComponent* AOwner);
    TBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    TBorderStyle BorderStyle = bsSingle;
};
