#pragma once
// TGaugeTimer: a periodic timer that calls OnTimer on the user-interface
// thread, paced either by a worker thread of its own (ttThread, the default:
// the worker waits Interval, then hands the tick over and waits for it, so
// the period is Interval plus the tick and late ticks are not made up) or by
// a window timer (ttSystem). Nothing runs until a setter or Loaded reaches
// UpdateTimer; disabling only silences the ticks.
#include "gauges/GaugeComponent.h"
#include "gauges/GaugeWorkerThread.h"

#include <atomic>
#include <memory>

class QTimer;
class TGaugeTimer;

// The worker of a threaded timer.
class TGaugeTimerThread : public TGaugeWorkerThread {
public:
    explicit TGaugeTimerThread(TGaugeTimer* Timer);
    ~TGaugeTimerThread() override;
    void SetInterval(unsigned Value) { Interval = Value; }
    unsigned GetInterval() const { return Interval; }

protected:
    void Execute() override;

private:
    TGaugeTimer* Owner;
    std::atomic<unsigned> Interval = 1000;
};

class TGaugeTimer : public TGaugeComponent {
    Q_OBJECT
public:
    enum TGaugeTimerType { ttThread, ttSystem };
    Q_ENUM(TGaugeTimerType)
    // The class library's thread priorities, kept for layouts.
    enum TGaugeThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };
    Q_ENUM(TGaugeThreadPriority)

private:
    Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)
    Q_PROPERTY(unsigned Interval READ GetInterval WRITE SetInterval)
    Q_PROPERTY(bool SyncEvent READ GetSyncEvent WRITE SetSyncEvent)
    Q_PROPERTY(TGaugeTimerType TimerType READ GetTimerType WRITE SetTimerType)
    Q_PROPERTY(TGaugeThreadPriority Priority READ GetPriority WRITE SetPriority)

public:
    explicit TGaugeTimer(TComponent* AOwner);
    ~TGaugeTimer() override;

    bool GetEnabled() const { return Enabled; }
    // Setting true (re)starts the mechanism; false only silences the ticks.
    void SetEnabled(bool Value);
    unsigned GetInterval() const { return Interval; }
    void SetInterval(unsigned Value);
    bool GetSyncEvent() const { return SyncEvent; }
    // False: OnTimer runs on the worker thread and does its own locking.
    void SetSyncEvent(bool Value) { SyncEvent = Value; }
    TGaugeTimerType GetTimerType() const { return TimerType; }
    void SetTimerType(TGaugeTimerType Value);
    TGaugeThreadPriority GetPriority() const { return Priority; }
    void SetPriority(TGaugeThreadPriority Value);
    // Whether the worker or the window timer exists now.
    bool GetTimerCreated() const { return TimerCreated; }

    void Loaded() override;
    // One tick: OnTimer when enabled; an exception from it goes to the
    // application and the timer goes on.
    virtual void Timer();

    TNotifyEvent OnTimer;

private:
    friend class TGaugeTimerThread;
    void UpdateTimer();
    void CreateTimer();
    void DestroyTimer();

    std::atomic<bool> Enabled = true;
    unsigned Interval = 1000;
    std::atomic<bool> SyncEvent = true;
    TGaugeTimerType TimerType = ttThread;
    TGaugeThreadPriority Priority = tpNormal;
    bool TimerCreated = false;
    std::unique_ptr<TGaugeTimerThread> TimerThread;
    QTimer* SystemTimer = nullptr;
};
