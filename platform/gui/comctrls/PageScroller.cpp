/*
 * Builds a pager from a Qt strip with two auto-repeating tool buttons, named "First" and "Last",
 * registered as the "SysPager" window class. Both a button click and a hover timer, which runs
 * only while AutoScroll is on, look up the scroller by window handle and call ScrollBy. ScrollBy
 * lets OnScroll set the step and then moves Position. Every setter ends in PlaceControl, which
 * clamps Position, shifts the control under the strip, and sets each button's geometry, arrow,
 * visibility and enabled state.
 */
#include "platform/gui/comctrls/PageScroller.h"

#include "platform/gui/controls/CommonControls.h"
#include "platform/gui/controls/WatchedComponent.h"
#include "platform/gui/windows/Input.h"

#include <QEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr const char* WindowClass = "SysPager";
// How often a button under the pointer scrolls with AutoScroll, in ms.
constexpr int HoverInterval = 50;

QToolButton* ButtonOf(HWND Wnd, TPageScroller::TPageScrollerButton Button)
{
    QWidget* w = WidgetOf(Wnd);
    // Gives nullptr while the window has no widget, for example before CreateWnd.
    return w ? w->findChild<QToolButton*>(Button == TPageScroller::sbFirst ? "First" : "Last") : nullptr;
}

// Scrolls while the pointer rests on a button of a scroller with AutoScroll.
class THoverScroll : public QObject {
public:
    // Parented to its button, so it is freed along with the button.
    THoverScroll(HWND Wnd, TPageScroller::TPageScrollerButton Button, QToolButton* Target)
        : QObject(Target), Wnd(Wnd), Button(Button), Timer(new QTimer(this))
    {
        Timer->setInterval(HoverInterval);
        connect(Timer, &QTimer::timeout, this, [this] { Scroll(); });
        Target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Enter) {
            bool autoScroll = false;
            // AutoScroll is read at each entry, so changing it takes effect on the next hover.
            WithControl<TPageScroller>(Wnd, [&](TPageScroller* p) { autoScroll = p->AutoScroll; });
            if (autoScroll)
                Timer->start();
        } else if (Event->type() == QEvent::Leave || Event->type() == QEvent::Hide) {
            Timer->stop();
        }
        // Returns false so the button still gets every event.
        return false;
    }

private:
    void Scroll()
    {
        WithControl<TPageScroller>(Wnd, [this](TPageScroller* p) { p->ScrollBy(Button); });
    }
    HWND Wnd;
    TPageScroller::TPageScrollerButton Button;
    QTimer* Timer;
};

QWidget* CreatePagerWidget(TWindowObject* w, QWidget* parent)
{
    const HWND h = w->Handle();
    auto* strip = new QWidget(parent);
    for (auto [name, button] :
         {std::pair{"First", TPageScroller::sbFirst}, std::pair{"Last", TPageScroller::sbLast}}) {
        auto* b = new QToolButton(strip);
        b->setObjectName(name);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        // Buttons start hidden; PlaceControl shows them only when the control does not fit.
        b->hide();
        const TPageScroller::TPageScrollerButton which = button;
        // Each click looks the scroller up by its handle and holds no pointer to it; the
        // auto-repeat keeps clicks coming while the button is held.
        QObject::connect(b, &QToolButton::clicked, b, [h, which] {
            WithControl<TPageScroller>(h, [which](TPageScroller* p) { p->ScrollBy(which); });
        });
        new THoverScroll(h, which, b);
    }
    return strip;
}

} // namespace

TPageScroller::TPageScroller(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 150;
    Height = 45;
    ControlStyle |= csAcceptsControls;
}

void TPageScroller::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    // The class is registered with its widget factory before the window is subclassed from it.
    RegisterCommonControlClass(WindowClass, CreatePagerWidget);
    CreateSubClass(Params, WindowClass);
}

void TPageScroller::CreateWnd()
{
    TWinControl::CreateWnd();
    // The buttons exist only after the window is created, so they are placed here.
    PlaceControl();
}

void TPageScroller::SetControl(TWinControl* Value)
{
    // A scroller cannot scroll itself.
    if (Value == this)
        return;
    SetWatched(this, FControl, Value);
    if (FControl && FControl->GetParent() != this)
        FControl->SetParent(this);
    // A new control starts at its first end.
    Position = 0;
    PlaceControl();
}

void TPageScroller::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    // A freed control is dropped, and the strip goes back to position 0 with no buttons.
    if (Operation == opRemove && AComponent == FControl) {
        FControl = nullptr;
        Position = 0;
        PlaceControl();
    }
}

void TPageScroller::SetOrientation(TPageScrollerOrientation Value)
{
    Orientation = Value;
    // Position was measured along the other axis, so it starts again at 0.
    Position = 0;
    PlaceControl();
}

void TPageScroller::SetButtonSize(int Value)
{
    ButtonSize = std::max(0, Value);
    PlaceControl();
}

void TPageScroller::SetPosition(int Value)
{
    // PlaceControl clamps the value: with a MaxPosition of 80, 1000 becomes 80.
    Position = Value;
    PlaceControl();
}

void TPageScroller::SetMargin(int Value)
{
    Margin = std::max(0, Value);
    PlaceControl();
}

int TPageScroller::ControlExtent() const
{
    if (!FControl)
        return 0;
    return Orientation == soHorizontal ? FControl->GetWidth() : FControl->GetHeight();
}

int TPageScroller::StripExtent()
{
    // Negative when the margins are wider than the client area.
    return (Orientation == soHorizontal ? GetClientWidth() : GetClientHeight()) - 2 * Margin;
}

int TPageScroller::MaxPosition()
{
    const int extent = ControlExtent();
    const int strip = StripExtent();
    // With width 300, strip 150 and ButtonSize 12, this gives 300 - (150 - 24) = 174, which puts
    // the control's right end at 150 - 12, the inner edge of the Last button.
    if (extent <= strip)
        return 0;
    // The buttons take their room from the strip once scrolling is possible.
    return std::max(0, extent - (strip - 2 * ButtonSize));
}

TPageScroller::TPageScrollerButtonState TPageScroller::GetButtonState(TPageScrollerButton Button)
{
    const int max = MaxPosition();
    // The states are checked in order: no scroll hides both buttons, a button at its end is
    // grayed, then pressed, then hot.
    if (max == 0)
        return bsInvisible;
    if ((Button == sbFirst && Position == 0) || (Button == sbLast && Position >= max))
        return bsGrayed;
    if (const QToolButton* b = ButtonOf(WindowHandle(), Button); b && b->isDown())
        return bsDepressed;
    if (const QToolButton* b = ButtonOf(WindowHandle(), Button); b && b->underMouse())
        return bsHot;
    return bsNormal;
}

void TPageScroller::ScrollBy(TPageScrollerButton Button)
{
    int delta = ButtonSize;
    // The point passed to OnScroll is at the pressed button's end of the strip: the origin for
    // First, and the right or bottom pixel for Last.
    const TPoint at = Button == sbFirst ? TPoint(0, 0)
                                        : (Orientation == soHorizontal ? TPoint(GetClientWidth() - 1, 0)
                                                                       : TPoint(0, GetClientHeight() - 1));
    DoScroll(KeyboardShiftState(), at.X, at.Y, delta);
    // SetPosition clamps: at 170 of 174, a step of 12 past Last stops at 174.
    SetPosition(Position + (Button == sbFirst ? -delta : delta));
}

void TPageScroller::DoScroll(TShiftState Shift, int X, int Y, int& Delta)
{
    if (OnScroll)
        OnScroll(this, Shift, X, Y, Orientation, Delta);
}

void TPageScroller::AlignControls(TControl* AControl, TRect& Rect)
{
    TWinControl::AlignControls(AControl, Rect);
    // Alignment may change the client size, and with it MaxPosition and the button places.
    PlaceControl();
}

void TPageScroller::PlaceControl()
{
    Position = std::clamp(Position, 0, MaxPosition());
    // Scrolling is checked after the clamp, and the control shifts by ButtonSize only while the
    // buttons show.
    const bool scrolls = MaxPosition() > 0;
    const int offset = Margin + (scrolls ? ButtonSize : 0) - Position;
    // A control that was moved to another parent is left where it is.
    if (FControl && FControl->GetParent() == this) {
        if (Orientation == soHorizontal)
            FControl->SetBounds(offset, Margin, FControl->GetWidth(),
                                std::max(0, GetClientHeight() - 2 * Margin));
        else
            FControl->SetBounds(Margin, offset, std::max(0, GetClientWidth() - 2 * Margin),
                                FControl->GetHeight());
    }
    const HWND h = WindowHandle();
    for (TPageScrollerButton button : {sbFirst, sbLast}) {
        QToolButton* b = ButtonOf(h, button);
        if (!b)
            continue;
        const bool horizontal = Orientation == soHorizontal;
        b->setArrowType(horizontal ? (button == sbFirst ? Qt::LeftArrow : Qt::RightArrow)
                                   : (button == sbFirst ? Qt::UpArrow : Qt::DownArrow));
        const int w = GetClientWidth(), hgt = GetClientHeight();
        // Each button covers its end of the strip across the whole cross axis.
        if (horizontal)
            b->setGeometry(button == sbFirst ? 0 : w - ButtonSize, 0, ButtonSize, hgt);
        else
            b->setGeometry(0, button == sbFirst ? 0 : hgt - ButtonSize, w, ButtonSize);
        const TPageScrollerButtonState state = GetButtonState(button);
        b->setVisible(state != bsInvisible);
        b->setEnabled(state != bsGrayed);
        // Above the control, whose ends slide under them.
        b->raise();
    }
}
