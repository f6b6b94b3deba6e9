/*
 * Calls OnExecute repeatedly from a worker thread. Each pass while enabled runs ExecuteEvent,
 * handed over to the user-interface thread when SyncEvent is set or run directly with any
 * exception reported, then rests PauseBetweenCalls milliseconds. The component pauses the worker
 * and sets its priority when Enabled, Priority or loading changes.
 */
#include "gauges/GaugeThread.h"

// ================================================================ TGaugeSystemThread

TGaugeSystemThread::TGaugeSystemThread(TGaugeThread* Thread) : Owner(Thread) {}

TGaugeSystemThread::~TGaugeSystemThread()
{
    Stop();
}

void TGaugeSystemThread::Execute()
{
    while (WaitWhileRunnable()) {
        if (Owner->Enabled) {
            if (Owner->SyncEvent) {
                HandOver([this] { Owner->ExecuteEvent(); });
            } else {
                try {
                    Owner->ExecuteEvent();
                } catch (...) {
                    ReportException();
                }
            }
        }
        // The rest also follows disabled passes, so a disabled loop does not spin without pause.
        Rest(PauseBetweenCalls);
    }
}

// ================================================================ TGaugeThread

TGaugeThread::TGaugeThread(TComponent* AOwner)
    : TGaugeComponent(AOwner), SystemThread(std::make_unique<TGaugeSystemThread>(this))
{
}

TGaugeThread::~TGaugeThread()
{
    // Cleared first so that a call still reaching ExecuteEvent does nothing while the worker is
    // disposed.
    Enabled = false;
    TGaugeWorkerThread::Dispose(SystemThread);
    OnExecute = nullptr;
}

void TGaugeThread::SetEnabled(bool Value)
{
    if (Enabled == Value)
        return;
    Enabled = Value;
    UpdateThreadParams();
}

void TGaugeThread::SetPriority(TGaugeTimer::TGaugeThreadPriority Value)
{
    if (Priority == Value)
        return;
    Priority = Value;
    UpdateThreadParams();
}

void TGaugeThread::Loaded()
{
    TGaugeComponent::Loaded();
    UpdateThreadParams();
}

void TGaugeThread::UpdateThreadParams()
{
    if (Designing())
        return;
    // Paused before the priority changes; only an enabled component resumes it, and at design time
    // the worker is left alone.
    SystemThread->SetPaused(true);
    if (Enabled) {
        SystemThread->SetPriority(TThreadPriority(Priority));
        SystemThread->SetPaused(false);
    }
}

void TGaugeThread::ExecuteEvent()
{
    if (Enabled && OnExecute)
        TGaugeWorkerThread::RunEvent(this, OnExecute);
}
