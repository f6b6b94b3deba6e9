#pragma once
// TThread: a worker thread on std::thread with the class library's life
// cycle (created running or suspended, Terminate asks it to stop, WaitFor
// and the destructor wait for it, FreeOnTerminate lets it free itself) and
// its two hand-offs to the user-interface thread: Synchronize (the worker
// waits until the method has run there) and Queue (it does not wait).
//
// The user-interface thread is the thread of the Qt application object (the
// process's first thread while there is none). It runs the handed-off
// methods from its event loop, or from CheckSynchronize, and also while it
// waits in WaitFor, so a worker that synchronises never deadlocks a waiting
// user-interface thread.
//
// Suspend is cooperative: the worker stops at its next Terminated() check or
// hand-off (a thread can stop another only where that one checks), and at
// once when it suspends itself. Priorities are kept but not applied (raising
// them needs privileges on Linux).
#include "platform/rtl/Types.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };
using TThreadMethod = std::function<void()>;

class TThread : public TObject {
public:
    // A thread must not run before its object is fully made, so one created
    // with CreateSuspended false starts in AfterConstruction(): make it with
    // TThread::Create<TMyThread>(arguments), or call Start() at the end of the
    // subclass's constructor. One created suspended starts with Resume/Start.
    explicit TThread(bool CreateSuspended);
    template <class T, class... Args> static T* Create(Args&&... args)
    {
        T* thread = new T(std::forward<Args>(args)...);
        thread->AfterConstruction();
        return thread;
    }
    // Starts a thread created not suspended (once; later calls do nothing).
    void AfterConstruction();
    // Stops a running thread: Terminate, resume it when suspended, wait. A
    // subclass whose Execute uses the subclass's own members calls
    // TerminateAndWait() in its destructor, before those members go.
    ~TThread() override;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts a thread not yet started; raises EThread for one that runs.
    void Start();
    // Starts a thread created suspended, or undoes one Suspend.
    void Resume();
    void Suspend();
    void Terminate();
    // Waits until Execute and OnTerminate are done; returns ReturnValue.
    // Raises EThread for a suspended thread (it would never end) and when a
    // thread waits for itself.
    int WaitFor();
    void TerminateAndWait();

    // True once Terminate was called; while suspended, a worker that asks
    // stays here until resumed.
    bool Terminated();
    bool Suspended() const;
    bool Finished() const;
    TThreadPriority GetPriority() const { return FPriority; }
    void SetPriority(TThreadPriority Value) { FPriority = Value; }
    std::thread::id ThreadID() const;

    // Runs Method on the user-interface thread and waits for it; an exception
    // it raises comes back to the caller. On that thread itself: at once.
    void Synchronize(TThreadMethod Method);
    // Runs Method later on the user-interface thread without waiting; on that
    // thread itself: at once.
    void Queue(TThreadMethod Method);
    static void Synchronize(TThread* AThread, TThreadMethod Method);
    static void Queue(TThread* AThread, TThreadMethod Method);
    // Drops what AThread queued and is not yet run.
    static void RemoveQueuedEvents(TThread* AThread);
    static bool IsMainThread();

    // Frees the object when its thread ends (after OnTerminate).
    bool FreeOnTerminate = false;
    // Runs on the user-interface thread after Execute, with this thread.
    TNotifyEvent OnTerminate;
    int ReturnValue = 0;
    // What escaped Execute, if anything.
    std::exception_ptr FatalException;

protected:
    virtual void Execute() = 0;
    virtual void DoTerminate();

private:
    void Run();
    void StartThread();
    void PauseWhileSuspended(std::unique_lock<std::mutex>& lock);

    mutable std::mutex FLock;
    std::condition_variable FChanged;
    std::thread FThread;
    std::thread::id FThreadID;
    bool FStarted = false;
    bool FStartPending = false;
    bool FTerminated = false;
    bool FFinished = false;
    bool FDone = false;
    int FSuspendCount = 0;
    TThreadPriority FPriority = tpNormal;
};

// Runs the methods that workers handed to the user-interface thread, waiting
// up to TimeoutMs for one when there is none. Returns true when any ran.
// Only the user-interface thread may call it (EThread otherwise).
bool CheckSynchronize(int TimeoutMs = 0);
// How many workers wait in Synchronize for the user-interface thread.
size_t SynchronizeWaiting();

// Where an exception from a queued method goes (it cannot return to its
// worker); the GUI layer shows it. Without a handler it is written to the log.
extern std::function<void(std::exception_ptr Error)> QueuedExceptionHandler;
