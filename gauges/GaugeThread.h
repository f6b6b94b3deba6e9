#pragma once
// TGaugeThread: calls OnExecute over and over from a worker thread while it
// is enabled, by default on the user-interface thread (SyncEvent). The
// worker rests a little between calls so that it never floods the
// user-interface thread or a core, and a disabled component's worker is
// paused, never suspended.
#include "gauges/GaugeComponent.h"
#include "gauges/GaugeTimer.h"
#include "gauges/GaugeWorkerThread.h"

#include <atomic>
#include <memory>

class TGaugeThread;

class TGaugeSystemThread : public TGaugeWorkerThread {
public:
    explicit TGaugeSystemThread(TGaugeThread* Thread);
    ~TGaugeSystemThread() override;
    // Milliseconds between two calls.
    static constexpr unsigned PauseBetweenCalls = 10;

protected:
    void Execute() override;

private:
    TGaugeThread* Owner;
};

class TGaugeThread : public TGaugeComponent {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)
    Q_PROPERTY(TGaugeTimer::TGaugeThreadPriority Priority READ GetPriority WRITE SetPriority)
    Q_PROPERTY(bool SyncEvent READ GetSyncEvent WRITE SetSyncEvent)
public:
    explicit TGaugeThread(TComponent* AOwner);
    ~TGaugeThread() override;

    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool Value);
    TGaugeTimer::TGaugeThreadPriority GetPriority() const { return Priority; }
    void SetPriority(TGaugeTimer::TGaugeThreadPriority Value);
    bool GetSyncEvent() const { return SyncEvent; }
    void SetSyncEvent(bool Value) { SyncEvent = Value; }

    void Loaded() override;
    TNotifyEvent OnExecute;

private:
    friend class TGaugeSystemThread;
    void UpdateThreadParams();
    // One call of OnExecute; an exception goes to the application.
    void ExecuteEvent();

    std::atomic<bool> Enabled = true;
    std::atomic<bool> SyncEvent = true;
    TGaugeTimer::TGaugeThreadPriority Priority = TGaugeTimer::tpNormal;
    std::unique_ptr<TGaugeSystemThread> SystemThread;
};
