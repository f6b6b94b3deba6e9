/*
 * Drives a coarse QTimer owned by the component: its timeout calls Timer(), which runs OnTimer and
 * hands any exception to ApplicationHandleException. Changes to Enabled or Interval, and the end
 * of loading, all go through UpdateTimer.
 */
#include "platform/gui/forms/Timer.h"

#include "platform/gui/controls/Control.h"

#include <QTimer>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FTimer(new QTimer(this))
{
    FTimer->setTimerType(Qt::CoarseTimer);
    QObject::connect(FTimer, &QTimer::timeout, this, [this] { Timer(); });
    UpdateTimer();
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Value)
{
    if (Enabled == Value)
        return;
    Enabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value)
{
    if (Interval == Value)
        return;
    Interval = Value;
    UpdateTimer();
}

void TTimer::Loaded()
{
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // Setting Enabled or Interval starts the period again, as on Windows.
    FTimer->stop();
    // Stays stopped for an Interval of 0 or while the component is loading; Loaded calls this
    // again so the timer starts once loading ends.
    if (Enabled && Interval > 0 && !(ComponentState & csLoading))
        FTimer->start(int(std::min<unsigned>(Interval, 0x7FFFFFFF)));
}

void TTimer::Timer()
{
    if (!OnTimer)
        return;
    try {
        OnTimer(this);
    } catch (...) {
        ApplicationHandleException(this);
    }
}
