/*
 * One process-wide queue of SyncItems carries methods from workers to the user-interface thread.
 * Enqueue appends an item and posts a queued call to CheckSynchronize. CheckSynchronize runs items
 * in order, marks each Done and notifies one shared condition variable, which both Synchronize
 * waiters and WaitFor sleep on. TThread wraps std::thread: FLock guards its state flags, and
 * FChanged wakes waiters for suspension and completion. Run goes Execute, FFinished, DoTerminate,
 * FDone, notify, and then self-deletion when FreeOnTerminate is set.
 */
#include "platform/rtl/Thread.h"

#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>

std::function<void(std::exception_ptr Error)> QueuedExceptionHandler;

namespace {

// The process's first thread: static initialisation runs there.
const std::thread::id FirstThreadID = std::this_thread::get_id();

// Shared between the queue and a waiting worker. Error is written before Done, and Done is written
// under Sync().Lock, so a waiter that sees Done also sees Error.
struct SyncItem {
    TThread* Thread = nullptr;
    TThreadMethod Method;
    bool Synchronous = false;
    bool Done = false;
    std::exception_ptr Error;
};

// Methods handed to the user-interface thread, in order, and the signal that
// tells a waiter an item was added or done, or a thread ended.
struct SyncState {
    std::mutex Lock;
    std::condition_variable Signal;
    std::deque<std::shared_ptr<SyncItem>> Items;
};

SyncState& Sync()
{
    // Never destroyed: a worker may still wait in Synchronize while the
    // program exits (the main thread no longer runs its methods), and
    // destroying the signal it waits on would block the exit for good. The
    // waiting worker ends with the process.
    static SyncState* const state = new SyncState;
    return *state;
}

void ReportQueuedException(std::exception_ptr error)
{
    if (QueuedExceptionHandler) {
        QueuedExceptionHandler(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("Exception in a queued method: %s", e.what());
    } catch (...) {
        qWarning("Exception in a queued method");
    }
}

// Lets the user-interface thread's event loop run what is pending.
void WakeMainThread()
{
    // Each Enqueue posts one call. The first posted call drains the whole queue, so later calls
    // find it empty. Without an application object, items wait for an explicit CheckSynchronize or
    // WaitFor.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { CheckSynchronize(0); }, Qt::QueuedConnection);
}

void Enqueue(const std::shared_ptr<SyncItem>& item)
{
    SyncState& s = Sync();
    {
        std::lock_guard lock(s.Lock);
        s.Items.push_back(item);
    }
    // Notified after the lock is released. This wakes a user-interface thread waiting in
    // CheckSynchronize's timeout or in WaitFor's loop.
    s.Signal.notify_all();
    WakeMainThread();
}

} // namespace

bool TThread::IsMainThread()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == FirstThreadID;
}

bool CheckSynchronize(int TimeoutMs)
{
    if (!TThread::IsMainThread())
        throw EThread("CheckSynchronize called from a thread other than the main thread");
    SyncState& s = Sync();
    std::unique_lock lock(s.Lock);
    // A zero timeout never waits; it only runs what is already queued.
    if (s.Items.empty() && TimeoutMs > 0)
        s.Signal.wait_for(lock, std::chrono::milliseconds(TimeoutMs), [&] { return !s.Items.empty(); });
    bool ran = false;
    while (!s.Items.empty()) {
        std::shared_ptr<SyncItem> item = s.Items.front();
        s.Items.pop_front();
        // Unlocked while the method runs, so workers can keep enqueueing. Items added meanwhile
        // are taken by this same loop.
        lock.unlock();
        try {
            item->Method();
        } catch (...) {
            // A synchronous error travels back to the worker waiting on this item. A queued one
            // has no waiter, so it is reported here.
            if (item->Synchronous)
                item->Error = std::current_exception();
            else
                ReportQueuedException(std::current_exception());
        }
        lock.lock();
        item->Done = true;
        ran = true;
        // Every waiter shares this one signal, so notify_all wakes them all and each re-checks its
        // own item's Done.
        s.Signal.notify_all();
    }
    return ran;
}

// ================================================================ TThread

TThread::TThread(bool CreateSuspended) : FStartPending(!CreateSuspended)
{
    // A suspend count of 1 means the first Resume takes it to 0 and starts the thread.
    if (CreateSuspended)
        FSuspendCount = 1;
}

void TThread::AfterConstruction()
{
    {
        std::lock_guard lock(FLock);
        if (!FStartPending || FStarted)
            return;
    }
    StartThread();
}

TThread::~TThread()
{
    // After the thread has ended, queued methods still referring to this object are dropped.
    TerminateAndWait();
    RemoveQueuedEvents(this);
}

void TThread::StartThread()
{
    // Held until FThread is assigned: Run takes the lock before anything else.
    std::lock_guard lock(FLock);
    FStarted = true;
    FStartPending = false;
    FSuspendCount = 0;
    // The new thread blocks in Run on FLock until this function returns, so FThread is assigned
    // before the thread body reads anything.
    FThread = std::thread([this] { Run(); });
}

void TThread::Run()
{
    {
        std::lock_guard lock(FLock);
        FThreadID = std::this_thread::get_id();
    }
    try {
        // A thread terminated before starting skips Execute but still runs DoTerminate.
        if (!Terminated())
            Execute();
    } catch (...) {
        // Kept rather than rethrown, because an exception escaping a std::thread body calls
        // std::terminate.
        FatalException = std::current_exception();
    }
    {
        std::lock_guard lock(FLock);
        // FFinished marks the end of Execute. FDone, set below, also covers OnTerminate, and it is
        // the flag WaitFor waits for.
        FFinished = true;
    }
    try {
        DoTerminate();
    } catch (...) {
        if (!FatalException)
            FatalException = std::current_exception();
    }
    const bool freeIt = FreeOnTerminate;
    {
        std::lock_guard lock(FLock);
        FDone = true;
    }
    FChanged.notify_all();
    {
        // Taking and releasing Sync().Lock means a main thread in WaitFor, which checks done()
        // under that lock, is either before its check or already waiting. Either way it cannot
        // miss the notify that follows.
        std::lock_guard lock(Sync().Lock);
    }
    Sync().Signal.notify_all();
    if (freeIt) {
        // Detached first because destroying a joinable std::thread calls std::terminate. The
        // destructor's TerminateAndWait returns at once because it runs on this thread.
        FThread.detach();
        delete this;
    }
}

void TThread::DoTerminate()
{
    if (OnTerminate)
        Synchronize([this] { OnTerminate(this); });
}

void TThread::PauseWhileSuspended(std::unique_lock<std::mutex>& lock)
{
    FChanged.wait(lock, [this] { return FSuspendCount == 0; });
}

void TThread::Start()
{
    {
        std::lock_guard lock(FLock);
        if (FStarted)
            throw EThread("Cannot call Start on a running or suspended thread");
    }
    StartThread();
}

void TThread::Resume()
{
    bool start = false;
    {
        std::lock_guard lock(FLock);
        // For example, after two Suspends the count is 2: one Resume leaves it at 1, and the
        // thread stays suspended.
        if (FSuspendCount > 0 && --FSuspendCount == 0 && !FStarted)
            start = true;
    }
    FChanged.notify_all();
    if (start)
        StartThread();
}

void TThread::Suspend()
{
    std::unique_lock lock(FLock);
    ++FSuspendCount;
    // Only the worker itself blocks here. Another caller just raises the count, and the worker
    // stops at its next Terminated() check or Synchronize.
    if (FStarted && std::this_thread::get_id() == FThreadID)
        PauseWhileSuspended(lock);
}

void TThread::Terminate()
{
    std::lock_guard lock(FLock);
    FTerminated = true;
}

bool TThread::Terminated()
{
    std::unique_lock lock(FLock);
    if (FStarted && std::this_thread::get_id() == FThreadID)
        PauseWhileSuspended(lock);
    return FTerminated;
}

bool TThread::Suspended() const
{
    std::lock_guard lock(FLock);
    return FSuspendCount > 0;
}

bool TThread::Finished() const
{
    std::lock_guard lock(FLock);
    return FFinished;
}

std::thread::id TThread::ThreadID() const
{
    std::lock_guard lock(FLock);
    return FThreadID;
}

int TThread::WaitFor()
{
    // Starts a thread whose start is still pending, so waiting for it cannot hang on a thread that
    // never ran.
    AfterConstruction();
    {
        std::lock_guard lock(FLock);
        if (FStarted && std::this_thread::get_id() == FThreadID)
            throw EThread("A thread cannot wait for itself");
        // A thread suspended after it finished is still allowed, because FDone is already true.
        if (FSuspendCount > 0 && !FDone)
            throw EThread("Cannot wait for a suspended thread");
    }
    auto done = [this] {
        std::lock_guard lock(FLock);
        return FDone;
    };
    if (IsMainThread()) {
        // Keep running what the worker hands over, or it could wait forever.
        SyncState& s = Sync();
        // CheckSynchronize runs pending items, and the wait wakes on a new item or on completion.
        // Run's lock-and-notify on Sync() guarantees the completion is seen.
        while (!done()) {
            CheckSynchronize(0);
            std::unique_lock lock(s.Lock);
            s.Signal.wait(lock, [&] { return !s.Items.empty() || done(); });
        }
    } else {
        std::unique_lock lock(FLock);
        FChanged.wait(lock, [this] { return FDone; });
    }
    return ReturnValue;
}

void TThread::TerminateAndWait()
{
    {
        std::lock_guard lock(FLock);
        // Returns at once when the thread never started, was already joined, or is the caller
        // itself, as with the self-deletion in Run.
        if (!FStarted || !FThread.joinable() || std::this_thread::get_id() == FThreadID)
            return;
        FTerminated = true;
        // The count is reset so a suspended worker wakes, sees Terminated, and can end.
        FSuspendCount = 0;
    }
    FChanged.notify_all();
    WaitFor();
    FThread.join();
}

void TThread::Synchronize(TThreadMethod Method)
{
    Synchronize(this, std::move(Method));
}

void TThread::Queue(TThreadMethod Method)
{
    Queue(this, std::move(Method));
}

// Hands Method to the user-interface thread; nullptr when this is that
// thread and the method already ran.
static std::shared_ptr<SyncItem> HandOff(TThread* AThread, TThreadMethod& Method, bool Synchronous)
{
    // On the user-interface thread the method runs in place, so its exception reaches the caller
    // directly.
    if (TThread::IsMainThread()) {
        Method();
        return nullptr;
    }
    auto item = std::make_shared<SyncItem>();
    item->Thread = AThread;
    item->Method = std::move(Method);
    item->Synchronous = Synchronous;
    Enqueue(item);
    return item;
}

size_t SynchronizeWaiting()
{
    SyncState& s = Sync();
    std::lock_guard lock(s.Lock);
    return size_t(std::count_if(s.Items.begin(), s.Items.end(),
                                [](const std::shared_ptr<SyncItem>& item) { return item->Synchronous; }));
}

void TThread::Synchronize(TThread* AThread, TThreadMethod Method)
{
    std::shared_ptr<SyncItem> item = HandOff(AThread, Method, true);
    if (!item)
        return;
    {
        SyncState& s = Sync();
        std::unique_lock lock(s.Lock);
        // Blocks until CheckSynchronize marks this item Done. If the user-interface thread stops
        // draining the queue, this wait never ends.
        s.Signal.wait(lock, [&] { return item->Done; });
    }
    if (AThread) {
        // A Suspend that came while the method ran takes effect here.
        std::unique_lock lock(AThread->FLock);
        if (std::this_thread::get_id() == AThread->FThreadID)
            AThread->PauseWhileSuspended(lock);
    }
    if (item->Error)
        std::rethrow_exception(item->Error);
}

void TThread::Queue(TThread* AThread, TThreadMethod Method)
{
    HandOff(AThread, Method, false);
}

void TThread::RemoveQueuedEvents(TThread* AThread)
{
    SyncState& s = Sync();
    std::lock_guard lock(s.Lock);
    // Synchronous items stay, because a worker is blocked on their Done and removing them would
    // leave it waiting forever.
    s.Items.erase(std::remove_if(s.Items.begin(), s.Items.end(),
                                 [&](const std::shared_ptr<SyncItem>& item) {
                                     return item->Thread == AThread && !item->Synchronous;
                                 }),
                  s.Items.end());
}
