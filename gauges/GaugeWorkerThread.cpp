/*
 * Implements the worker's flag protocol: Paused, Stopping, PauseEpoch and Started change only
 * under Lock, and each change is followed by notify_all on Changed, so a worker blocked in
 * WaitWhileRunnable or Rest wakes and checks them again. The thread is created suspended and
 * resumed once, by the first unpause that comes before any stop.
 */
#include "gauges/GaugeWorkerThread.h"

#include "platform/gui/forms/Application.h"

#include <chrono>

TGaugeWorkerThread::TGaugeWorkerThread() : TThread(true) {}

TGaugeWorkerThread::~TGaugeWorkerThread()
{
    Stop();
}

void TGaugeWorkerThread::SetPaused(bool Value)
{
    bool start = false;
    {
        std::lock_guard lock(Lock);
        if (Paused == Value)
            return;
        Paused = Value;
        // A pause bumps the epoch, so a Rest that spans a pause and an unpause still reports the
        // disturbance, even though Paused is false again when it wakes.
        if (Value)
            ++PauseEpoch;
        if (!Value && !Started && !Stopping) {
            Started = true;
            start = true;
        }
    }
    Changed.notify_all();
    if (start)
        Resume();
}

bool TGaugeWorkerThread::GetPaused()
{
    std::lock_guard lock(Lock);
    return Paused;
}

void TGaugeWorkerThread::Stop()
{
    {
        std::lock_guard lock(Lock);
        Stopping = true;
    }
    Changed.notify_all();
    Terminate();
    TerminateAndWait();
}

void TGaugeWorkerThread::StopLater()
{
    {
        std::lock_guard lock(Lock);
        Stopping = true;
    }
    Changed.notify_all();
    Terminate();
    // Read by the worker when it ends, after the hand-off under way returns.
    FreeOnTerminate = true;
}

bool TGaugeWorkerThread::WaitWhileRunnable()
{
    std::unique_lock lock(Lock);
    Changed.wait(lock, [this] { return !Paused || Stopping; });
    return !Stopping;
}

bool TGaugeWorkerThread::Rest(unsigned Milliseconds)
{
    std::unique_lock lock(Lock);
    const unsigned epoch = PauseEpoch;
    // wait_for returns true when the predicate held and false on timeout, so a true result from
    // Rest means the full interval passed.
    const bool disturbed = Changed.wait_for(lock, std::chrono::milliseconds(Milliseconds),
                                            [&] { return Stopping || Paused || PauseEpoch != epoch; });
    return !disturbed;
}

void TGaugeWorkerThread::HandOver(const std::function<void()>& Method)
{
    Synchronize([this, &Method] {
        {
            std::lock_guard lock(Lock);
            // Checked again on the user-interface thread, because the worker may have been paused
            // or stopped while this call waited its turn.
            if (Stopping || Paused)
                return;
        }
        if (Application && Application->Terminated())
            return;
        InHandOver = true;
        try {
            Method();
        } catch (...) {
            // Cleared on the exception path too, so Dispose later sees no hand-off in progress.
            InHandOver = false;
            throw;
        }
        InHandOver = false;
    });
}

void TGaugeWorkerThread::ReportException()
{
    std::exception_ptr error = std::current_exception();
    TThread::Queue(nullptr, [error] {
        try {
            std::rethrow_exception(error);
        } catch (...) {
            if (Application)
                Application->HandleException(nullptr);
        }
    });
}

void TGaugeWorkerThread::RunEvent(TObject* Sender, const TNotifyEvent& Event)
{
    // A copy: the handler may free the component that holds the event.
    const TNotifyEvent event = Event;
    try {
        event(Sender);
    } catch (...) {
        if (!TThread::IsMainThread())
            throw;
        if (Application)
            Application->HandleException(Sender);
    }
}
