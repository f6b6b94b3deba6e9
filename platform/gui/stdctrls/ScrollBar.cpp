/*
 * Joins TScrollBar to a Qt QScrollBar that is registered as the "SCROLLBAR" control class. User
 * actions on the Qt bar become scroll codes and go to UserScrolled, which lets OnScroll change the
 * target and then stores it through SetPosition. Changes made by the program go the other way:
 * UpdateWidget copies the properties to the Qt bar with its signals blocked, so they are not
 * reported back as user scrolling.
 */
#include "platform/gui/stdctrls/ScrollBar.h"

#include "platform/gui/controls/CommonControls.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Any action without its own case, such as a slider move, comes out as scTrack.
TScrollCode CodeOfAction(int Action)
{
    switch (Action) {
    case QAbstractSlider::SliderSingleStepSub:
        return TScrollBar::scLineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return TScrollBar::scLineDown;
    case QAbstractSlider::SliderPageStepSub:
        return TScrollBar::scPageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return TScrollBar::scPageDown;
    case QAbstractSlider::SliderToMinimum:
        return TScrollBar::scTop;
    case QAbstractSlider::SliderToMaximum:
        return TScrollBar::scBottom;
    default:
        return TScrollBar::scTrack;
    }
}

QWidget* CreateScrollBarWidget(TWindowObject* w, QWidget* parent)
{
    // The lambdas capture the window handle, not the control, and reach the TScrollBar through
    // WithControl each time a signal comes.
    const HWND h = w->Handle();
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    // Qt has moved the slider (not yet its value) when it tells of an action.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [h, bar](int Action) {
        // Drag steps are reported by the sliderMoved connection below, so SliderMove is skipped
        // here to keep each step from being reported twice.
        if (Action == QAbstractSlider::SliderNoAction || Action == QAbstractSlider::SliderMove)
            return;
        WithControl<TScrollBar>(
            h, [&](TScrollBar* sb) { sb->UserScrolled(CodeOfAction(Action), bar->sliderPosition()); });
    });
    QObject::connect(bar, &QAbstractSlider::sliderMoved, bar, [h](int Value) {
        WithControl<TScrollBar>(h, [&](TScrollBar* sb) { sb->UserScrolled(TScrollBar::scTrack, Value); });
    });
    // On release, scPosition carries the thumb's final place, then scEndScroll carries the
    // Position the control settled on, which OnScroll may have changed.
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [h, bar] {
        WithControl<TScrollBar>(h, [&](TScrollBar* sb) {
            sb->UserScrolled(TScrollBar::scPosition, bar->sliderPosition());
            sb->UserScrolled(TScrollBar::scEndScroll, sb->GetPosition());
        });
    });
    return bar;
}

} // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TRangeControl(AOwner, 100)
{
    Width = 121;
    Height = 17;
    TabStop = true;
}

void TScrollBar::CreateParams(TCreateParams& Params)
{
    TRangeControl::CreateParams(Params);
    RegisterCommonControlClass("SCROLLBAR", CreateScrollBarWidget);
    CreateSubClass(Params, "SCROLLBAR");
}

void TScrollBar::UpdateWidget()
{
    auto* bar = qobject_cast<QScrollBar*>(WidgetOf(WindowHandle()));
    if (!bar)
        return;
    // Blocking signals keeps these settings from coming back as user scrolling.
    const QSignalBlocker block(bar);
    bar->setOrientation(Kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
    // The system's bar ends where the page still shows the maximum.
    bar->setRange(Min, std::max(Min, Max - std::max(PageSize - 1, 0)));
    // Together with the range above: Min 0, Max 100, PageSize 10 give a Qt range of 0..91, and a
    // 10-wide page at 91 shows 91..100. Without a page size, the page step is LargeChange.
    bar->setPageStep(PageSize > 0 ? PageSize : LargeChange);
    bar->setSingleStep(SmallChange);
    bar->setValue(Position);
    // The slider position is set as well as the value, because Qt keeps the two apart while the
    // thumb is held.
    bar->setSliderPosition(Position);
}

void TScrollBar::SetKind(TScrollBarKind Value)
{
    if (Kind == Value)
        return;
    // Example: a 121x17 horizontal bar turned vertical becomes 17x121, but not while the component
    // is loading.
    Kind = Value;
    // Turning the bar turns its size too.
    if (!(ComponentState & csLoading))
        SetBounds(Left, Top, Height, Width);
    UpdateWidget();
}

void TScrollBar::SetSmallChange(int Value)
{
    SmallChange = std::max(Value, 1);
    UpdateWidget();
}

void TScrollBar::SetLargeChange(int Value)
{
    LargeChange = std::max(Value, 1);
    UpdateWidget();
}

void TScrollBar::SetPageSize(int Value)
{
    // Example: Min 0, Max 9 allow a page of 0..10; an inverted range allows only 0.
    PageSize = std::clamp(Value, 0, std::max(Max - Min + 1, 0));
    UpdateWidget();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax)
{
    SetMin(AMin);
    SetMax(AMax);
    SetPosition(APosition);
}

void TScrollBar::SetPosition(int Value)
{
    const int old = Position;
    // Change runs only when Position ends up different from before.
    TRangeControl::SetPosition(Value);
    UpdateWidget();
    if (Position != old)
        Change();
}

void TScrollBar::Change()
{
    if (OnChange)
        OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos)
{
    if (OnScroll)
        OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::UserScrolled(TScrollCode Code, int ScrollPos)
{
    int pos = ScrollPos;
    Scroll(Code, pos);
    // For scEndScroll, any change OnScroll makes to pos is ignored, and the Qt bar is only set
    // back to Position.
    if (Code != scEndScroll)
        SetPosition(pos);
    else
        UpdateWidget();
}
