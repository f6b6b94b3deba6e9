/*
 * Shows a TTrackBar as a QSlider registered as the "msctls_trackbar32" window class. The program's
 * setters store a value and call UpdateWidget, which copies every setting onto the slider. The
 * user's drags come back through the slider's valueChanged signal into UserMoved. Both paths end
 * in Changed, which runs OnChange.
 */
#include "platform/gui/comctrls/TrackBar.h"

#include "platform/gui/controls/CommonControls.h"

#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace {

QWidget* CreateSliderWidget(TWindowObject* w, QWidget* parent)
{
    // The lambda keeps the window handle, not the control, and WithControl finds the track bar
    // through that handle each time the signal fires.
    const HWND h = w->Handle();
    auto* slider = new QSlider(Qt::Horizontal, parent);
    QObject::connect(slider, &QSlider::valueChanged, slider, [h](int value) {
        WithControl<TTrackBar>(h, [value](TTrackBar* bar) { bar->UserMoved(value); });
    });
    return slider;
}

} // namespace

TTrackBar::TTrackBar(TComponent* AOwner) : TRangeControl(AOwner, 10)
{
    Width = 150;
    Height = 45;
    TabStop = true;
}

void TTrackBar::CreateParams(TCreateParams& Params)
{
    TRangeControl::CreateParams(Params);
    RegisterCommonControlClass("msctls_trackbar32", CreateSliderWidget);
    CreateSubClass(Params, "msctls_trackbar32");
}

void TTrackBar::UpdateWidget()
{
    auto* slider = qobject_cast<QSlider*>(WidgetOf(WindowHandle()));
    if (!slider)
        return;
    // Blocks valueChanged while settings are copied over, so the slider's own clamping in setRange
    // or setValue does not come back through UserMoved and fire OnChange a second time.
    const QSignalBlocker block(slider);
    const bool vertical = Orientation == trVertical;
    slider->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // Windows puts a vertical bar's minimum at the top.
    slider->setInvertedAppearance(vertical);
    slider->setInvertedControls(vertical);
    slider->setRange(Min, Max);
    slider->setValue(Position);
    slider->setSingleStep(LineSize);
    slider->setPageStep(PageSize);
    // The slider needs a positive interval: Frequency 0 or -3 becomes 1.
    slider->setTickInterval(std::max(Frequency, 1));
    if (TickStyle == tsNone)
        slider->setTickPosition(QSlider::NoTicks);
    else if (TickMarks == tmBoth)
        slider->setTickPosition(QSlider::TicksBothSides);
    else
        slider->setTickPosition(TickMarks == tmTopLeft ? QSlider::TicksAbove : QSlider::TicksBelow);
}

void TTrackBar::SetPosition(int Value)
{
    const int clamped = std::clamp(Value, Min, Max);
    // With Min 0, Max 10 and Position 10, SetPosition(15) clamps to 10, which equals Position but
    // not Value. So it goes on and OnChange reports the corrected value. SetPosition(10) returns
    // here.
    if (clamped == Position && clamped == Value)
        return;
    Position = clamped;
    UpdateWidget();
    Changed();
}

void TTrackBar::UserMoved(int Value)
{
    // The slider keeps its value within Min..Max, so no clamping is needed, and the slider already
    // shows it.
    if (Value == Position)
        return;
    Position = Value;
    Changed();
}

void TTrackBar::SetFrequency(int Value)
{
    Frequency = Value;
    UpdateWidget();
}

void TTrackBar::SetPageSize(int Value)
{
    PageSize = Value;
    UpdateWidget();
}

void TTrackBar::SetLineSize(int Value)
{
    LineSize = Value;
    UpdateWidget();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value)
{
    if (Orientation == Value)
        return;
    Orientation = Value;
    // Turning the bar turns its size too.
    if (!(ComponentState & csLoading))
        SetBounds(Left, Top, Height, Width);
    UpdateWidget();
}

void TTrackBar::SetTickMarks(TTickMark Value)
{
    TickMarks = Value;
    UpdateWidget();
}

void TTrackBar::SetTickStyle(TTickStyle Value)
{
    TickStyle = Value;
    UpdateWidget();
}

void TTrackBar::Changed()
{
    TRangeControl::Changed();
    if (OnChange)
        OnChange(this);
}
