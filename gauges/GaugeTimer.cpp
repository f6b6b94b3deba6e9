/*
 * Fires OnTimer every Interval milliseconds through one of two back ends chosen by TimerType: a
 * worker thread that rests Interval and then calls Timer, directly or on the user-interface
 * thread, or a QTimer owned by the component. UpdateTimer creates the back end on first use and
 * restarts it from the current settings. DestroyTimer frees whichever one TimerType names, so the
 * type must change only after it.
 */
#include "gauges/GaugeTimer.h"

#include <QTimer>

#include <algorithm>

// ================================================================ TGaugeTimerThread

TGaugeTimerThread::TGaugeTimerThread(TGaugeTimer* Timer) : Owner(Timer) {}

TGaugeTimerThread::~TGaugeTimerThread()
{
    Stop();
}

void TGaugeTimerThread::Execute()
{
    while (WaitWhileRunnable()) {
        // When Rest returns false no tick fires and the loop checks again.
        if (!Rest(Interval))
            continue;
        if (Owner->SyncEvent) {
            HandOver([this] { Owner->Timer(); });
        } else {
            try {
                Owner->Timer();
            } catch (...) {
                ReportException();
            }
        }
    }
}

// ================================================================ TGaugeTimer

TGaugeTimer::TGaugeTimer(TComponent* AOwner) : TGaugeComponent(AOwner) {}

TGaugeTimer::~TGaugeTimer()
{
    Enabled = false;
    // The worker ends before the handler goes: a tick on the worker thread
    // may be running it, and one handed over is dropped.
    DestroyTimer();
    OnTimer = nullptr;
}

void TGaugeTimer::SetEnabled(bool Value)
{
    // Disabling only clears the flag; the back end keeps running, but Timer ignores its ticks.
    if (Enabled == Value)
        return;
    Enabled = Value;
    if (Value)
        UpdateTimer();
}

void TGaugeTimer::SetInterval(unsigned Value)
{
    if (Interval == Value)
        return;
    Interval = Value;
    if (Enabled)
        UpdateTimer();
}

void TGaugeTimer::SetTimerType(TGaugeTimerType Value)
{
    if (TimerType == Value)
        return;
    // Freed while TimerType still names the old back end.
    DestroyTimer();
    TimerType = Value;
    if (Enabled)
        UpdateTimer();
}

void TGaugeTimer::SetPriority(TGaugeThreadPriority Value)
{
    if (Priority == Value)
        return;
    Priority = Value;
    if (TimerType == ttThread && Enabled)
        UpdateTimer();
}

void TGaugeTimer::Loaded()
{
    TGaugeComponent::Loaded();
    // Outside design time this creates the back end even when disabled, and leaves it stopped.
    UpdateTimer();
}

void TGaugeTimer::Timer()
{
    if (Enabled && OnTimer)
        TGaugeWorkerThread::RunEvent(this, OnTimer);
}

void TGaugeTimer::CreateTimer()
{
    if (TimerType == ttThread) {
        TimerThread = std::make_unique<TGaugeTimerThread>(this);
    } else {
        SystemTimer = new QTimer(this);
        // Parented to the component, so it goes with it; coarse accuracy suffices.
        SystemTimer->setTimerType(Qt::CoarseTimer);
        connect(SystemTimer, &QTimer::timeout, this, [this] { Timer(); });
    }
    TimerCreated = true;
}

void TGaugeTimer::DestroyTimer()
{
    if (!TimerCreated)
        return;
    if (TimerType == ttThread) {
        TGaugeWorkerThread::Dispose(TimerThread);
    } else {
        delete SystemTimer;
        SystemTimer = nullptr;
    }
    TimerCreated = false;
}

void TGaugeTimer::UpdateTimer()
{
    if (Designing())
        return;
    if (!TimerCreated)
        CreateTimer();
    // A zero interval, a disabled timer or a missing handler leaves the back end stopped.
    const bool run = Interval != 0 && Enabled && OnTimer;
    if (TimerType == ttThread) {
        TimerThread->SetPaused(true);
        TimerThread->SetInterval(Interval);
        if (run) {
            TimerThread->SetPriority(TThreadPriority(Priority));
            TimerThread->SetPaused(false);
        }
    } else {
        SystemTimer->stop();
        // QTimer takes an int, so the interval is capped: 4294967295 starts as 2147483647
        // milliseconds.
        if (run)
            SystemTimer->start(int(std::min<unsigned>(Interval, 0x7FFFFFFF)));
    }
}
