#pragma once
// The worker under the gauge timer and the gauge thread. It is paused by a
// flag and woken through a condition variable, never suspended, so it can be
// stopped at any moment: Stop wakes it and waits for it, running meanwhile
// what it hands to the user-interface thread, so a worker caught in a
// hand-off ends too.
#include "gauges/GaugeTypes.h"
#include "platform/rtl/Thread.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class TGaugeWorkerThread : public TThread {
public:
    TGaugeWorkerThread();
    // Stops the worker (a subclass stops it in its own destructor first).
    ~TGaugeWorkerThread() override;

    // A paused worker waits; unpausing a worker that never ran starts it.
    void SetPaused(bool Value);
    bool GetPaused();
    // Ends the worker and waits for it; safe to call more than once.
    void Stop();
    // Ends a worker whose owner goes; one that is handing a tick over right
    // now (its owner is being freed from inside that tick) cannot be waited
    // for, so it is told to end and frees itself when it does.
    template <class T> static void Dispose(std::unique_ptr<T>& Thread)
    {
        if (Thread && Thread->InHandOver) {
            Thread->StopLater();
            Thread.release();
        }
        Thread.reset();
    }

protected:
    // Waits while paused; false once the worker is to end.
    bool WaitWhileRunnable();
    // Waits Milliseconds; true when the time passed undisturbed (not paused,
    // woken or stopped meanwhile).
    bool Rest(unsigned Milliseconds);
    // Runs Method on the user-interface thread and waits for it; the method
    // is skipped when the worker was stopped or paused before its turn.
    void HandOver(const std::function<void()>& Method);
    // Hands an exception from the worker's own thread to the application.
    static void ReportException();

public:
    // Calls Event with Sender. On the user-interface thread an exception
    // goes to the application there and then; on a worker it is raised on.
    static void RunEvent(TObject* Sender, const TNotifyEvent& Event);

private:
    void StopLater();
    // Set on the user-interface thread while a handed-over method runs there.
    bool InHandOver = false;
    std::mutex Lock;
    std::condition_variable Changed;
    bool Paused = true;
    bool Stopping = false;
    // Counts pauses, so a rest that a pause interrupted knows it.
    unsigned PauseEpoch = 0;
    bool Started = false;
};
