/*
 * Backs TProgressBar with a QProgressBar that shows no text: CreateParams registers
 * "msctls_progress32" with a factory for that widget and creates the window of that class, and
 * UpdateWidget copies Orientation, Min, Max and Position onto the widget whenever one exists.
 */
#include "platform/gui/comctrls/ProgressBar.h"

#include "platform/gui/controls/CommonControls.h"

#include <QProgressBar>

namespace {

QWidget* CreateProgressWidget(TWindowObject*, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

TProgressBar::TProgressBar(TComponent* AOwner) : TRangeControl(AOwner, 100)
{
    Width = 150;
    Height = 16;
}

void TProgressBar::CreateParams(TCreateParams& Params)
{
    TRangeControl::CreateParams(Params);
    RegisterCommonControlClass("msctls_progress32", CreateProgressWidget);
    CreateSubClass(Params, "msctls_progress32");
}

void TProgressBar::UpdateWidget()
{
    if (auto* bar = qobject_cast<QProgressBar*>(WidgetOf(WindowHandle()))) {
        bar->setOrientation(Orientation == pbVertical ? Qt::Vertical : Qt::Horizontal);
        bar->setRange(Min, Max);
        bar->setValue(Position);
    }
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value)
{
    Orientation = Value;
    UpdateWidget();
}

void TProgressBar::StepIt()
{
    StepBy(Step);
}

void TProgressBar::StepBy(int Delta)
{
    // Only overshooting Max wraps, and by the overshoot: with Min 0, Max 100, Position 95 and
    // Delta 10 the sum is 105, which becomes 5.
    int next = Position + Delta;
    if (next > Max)
        next = Min + (next - Max);
    SetPosition(next);
}
