/*
 * Tests a thread class whose worker runs a body off the main thread and hands methods back to the
 * main thread. Synchronize makes the worker wait for its method, and Queue does not. The main
 * thread runs these hand-offs from WaitFor, CheckSynchronize or an application's event loop.
 * TTestThread turns a function into the worker's body, and the tests share locals between that
 * body and the main thread, with atomics or a mutex where both sides touch them. The tests cover
 * starting, suspending and resuming, termination and self-freeing, kept failures, and a worker
 * still waiting at process exit.
 */
#include "platform/rtl/Thread.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/HangGuard.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

// A thread whose Execute is a function.
class TTestThread : public TThread {
public:
    TTestThread(bool CreateSuspended, std::function<void(TTestThread*)> Body)
        : TThread(CreateSuspended), FBody(std::move(Body))
    {
    }
    // Stops and joins the worker here in the derived destructor, because FBody is destroyed before
    // TThread's destructor runs; a worker still inside Execute would otherwise call a destroyed
    // function.
    ~TTestThread() override { TerminateAndWait(); }
    using TThread::Terminated;

protected:
    void Execute() override { FBody(this); }

private:
    std::function<void(TTestThread*)> FBody;
};

// Waits for a condition another thread makes true. The limit only keeps a
// broken build from hanging; it is not what the test checks.
template <class Pred> bool WaitUntil(std::mutex& m, std::condition_variable& cv, Pred pred)
{
    std::unique_lock lock(m);
    // wait_for with a predicate returns the predicate's value, so false means only that sixty
    // seconds passed with the condition still unmet.
    return cv.wait_for(lock, std::chrono::seconds(60), pred);
}

TEST(Thread, RunsExecuteThenOnTerminateOnTheMainThread)
{
    // Starts true so that a body that never ran cannot pass as having run off the main thread.
    std::atomic<bool> executeOnMain{true};
    bool terminateOnMain = false;
    auto t = std::make_unique<TTestThread>(true, [&](TTestThread* self) {
        executeOnMain = TThread::IsMainThread();
        self->ReturnValue = 42;
    });
    // Set before Start; the thread was created suspended, so it cannot finish before the handler
    // is in place.
    t->OnTerminate = [&](TObject* sender) { terminateOnMain = TThread::IsMainThread() && sender == t.get(); };
    t->Start();
    // WaitFor returns the body's ReturnValue, 42. The checks below rely on OnTerminate having run
    // on the main thread by the time WaitFor returns, with no CheckSynchronize call here.
    EXPECT_EQ(t->WaitFor(), 42);
    EXPECT_TRUE(t->Finished());
    EXPECT_FALSE(executeOnMain);
    EXPECT_TRUE(terminateOnMain);
    EXPECT_NE(t->ThreadID(), std::this_thread::get_id());
}

TEST(Thread, SynchronizeRunsOnTheMainThreadWhileItWaitsAndReturnsExceptions)
{
    int counter = 0; // touched only on the main thread
    std::atomic<int> wrongThread{0};
    std::string error;
    // Not created suspended, so the body starts at once; each of its 200 Synchronize calls blocks
    // the worker until the main thread, waiting in WaitFor, runs the method.
    std::unique_ptr<TTestThread> t(TThread::Create<TTestThread>(false, [&](TTestThread* self) {
        for (int i = 0; i < 200; ++i)
            self->Synchronize([&] {
                if (!TThread::IsMainThread())
                    ++wrongThread;
                ++counter;
            });
        try {
            // An exception thrown by the method on the main thread comes back out of Synchronize
            // in the worker, still of its own type.
            self->Synchronize([] { throw EConvertError("from the main thread"); });
        } catch (const EConvertError& e) {
            error = e.Message;
        }
    }));
    t->WaitFor();
    EXPECT_EQ(counter, 200);
    EXPECT_EQ(wrongThread, 0);
    EXPECT_EQ(error, "from the main thread");
}

TEST(Thread, QueuedMethodsRunLaterInOrderWithoutTheWorkerWaiting)
{
    std::vector<int> ran;
    std::unique_ptr<TTestThread> t(TThread::Create<TTestThread>(false, [&](TTestThread* self) {
        for (int i = 0; i < 50; ++i)
            self->Queue([&ran, i] { ran.push_back(i); });
    }));
    // Queue does not block, so the worker may finish before any method ran; the main thread keeps
    // running pending hand-offs while the worker is alive.
    while (!t->Finished())
        CheckSynchronize(10);
    t->WaitFor();
    // Drains the rest: the loop stops once all 50 ran or a CheckSynchronize call returns false,
    // and the ASSERT then reports any shortfall.
    while (ran.size() < 50 && CheckSynchronize(1000)) {
    }
    ASSERT_EQ(ran.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(ran[size_t(i)], i);
    bool refused = false;
    // CheckSynchronize called from any thread but the main one throws EThread instead of running
    // queued methods.
    std::thread([&] {
        try {
            CheckSynchronize(0);
        } catch (const EThread&) {
            refused = true;
        }
    }).join();
    EXPECT_TRUE(refused) << "only the main thread runs them";
}

TEST(Thread, HandOffsReachTheEventLoopOfTheApplication)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    std::vector<std::string> events;
    std::unique_ptr<TTestThread> t(TThread::Create<TTestThread>(false, [&](TTestThread* self) {
        self->Synchronize([&] { events.push_back("synchronized"); });
        self->Queue([&] { events.push_back("queued"); });
        // Queued last, so the event loop ends only after the two earlier hand-offs were delivered.
        self->Queue([&] { QCoreApplication::quit(); });
    }));
    {
        // The loop ends only by the last hand-off; a lost one would keep it
        // waiting for good.
        const testsupport::HangGuard guard("The wait for the thread's hand-offs");
        app.exec();
        t->WaitFor();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"synchronized", "queued"}));
}

TEST(Thread, ExceptionsInAQueuedMethodGoToTheHandler)
{
    std::string seen;
    // A queued method has no waiting caller to receive its exception, so the exception goes to
    // this global handler.
    QueuedExceptionHandler = [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const Exception& ex) {
            seen = ex.Message;
        }
    };
    std::unique_ptr<TTestThread> t(TThread::Create<TTestThread>(
        false, [](TTestThread* self) { self->Queue([] { throw EConvertError("queued failure"); }); }));
    t->WaitFor();
    while (seen.empty() && CheckSynchronize(1000)) {
    }
    // Reset because the handler holds a reference to seen; a later queued failure would otherwise
    // write to a destroyed local.
    QueuedExceptionHandler = nullptr;
    EXPECT_EQ(seen, "queued failure");
}

TEST(Thread, CreatedSuspendedItRunsOnlyWhenResumed)
{
    std::atomic<int> runs{0};
    {
        TTestThread never(true, [&](TTestThread*) { ++runs; });
        EXPECT_TRUE(never.Suspended());
        EXPECT_THROW(never.WaitFor(), EThread);
    }
    EXPECT_EQ(runs, 0) << "destroyed before it was started";

    TTestThread t(true, [&](TTestThread*) { ++runs; });
    // Resume starts a thread created suspended; starting it again after it has run is refused.
    t.Resume();
    t.WaitFor();
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(t.Start(), EThread);
}

TEST(Thread, SuspendStopsTheWorkerWhereItChecksAndResumeLetsItGoOn)
{
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> order;
    auto log = [&](const std::string& s) {
        std::lock_guard lock(m);
        order.push_back(s);
        cv.notify_all();
    };
    TTestThread t(true, [&](TTestThread* self) {
        log("suspending itself");
        self->Suspend();
        log("resumed");
        self->Synchronize([&] {
            // From the main thread, while the worker waits in Synchronize.
            self->Suspend();
            log("suspended from outside");
        });
        log("after the hand-off");
    });
    t.Start();
    // Waits for the worker's first log, then until it is really suspended, so the main thread's
    // next log lands after "suspending itself".
    ASSERT_TRUE(WaitUntil(m, cv, [&] { return !order.empty(); }));
    while (!t.Suspended())
        std::this_thread::yield();
    // Logged before Resume, so it must come before "resumed".
    log("main resumes");
    t.Resume();
    // Loops until CheckSynchronize reports that it ran the worker's method. That method suspends
    // the worker while the worker is blocked in Synchronize, so the worker stops when Synchronize
    // returns, before "after the hand-off".
    while (!CheckSynchronize(1000)) {
    }
    EXPECT_TRUE(t.Suspended());
    log("main resumes again");
    t.Resume();
    t.WaitFor();
    EXPECT_EQ(order, (std::vector<std::string>{"suspending itself", "main resumes", "resumed",
                                               "suspended from outside", "main resumes again",
                                               "after the hand-off"}));
}

TEST(Thread, DestroyingARunningThreadTerminatesAndWaitsForIt)
{
    std::atomic<bool> sawTerminated{false};
    std::atomic<bool> started{false};
    std::mutex m;
    std::condition_variable cv;
    auto* t = TThread::Create<TTestThread>(false, [&](TTestThread* self) {
        {
            std::lock_guard lock(m);
            // Set under the mutex so the notify cannot slip between WaitUntil's check and its
            // wait.
            started = true;
        }
        cv.notify_all();
        while (!self->Terminated())
            std::this_thread::yield();
        sawTerminated = true;
    });
    ASSERT_TRUE(WaitUntil(m, cv, [&] { return started.load(); }));
    // delete sets Terminated and returns only after the body ended, so sawTerminated is already
    // true here.
    delete t;
    EXPECT_TRUE(sawTerminated);
}

TEST(Thread, FreeOnTerminateFreesTheObjectWhenItEnds)
{
    // Statics, because a local class cannot capture the test's locals.
    static std::mutex m;
    static std::condition_variable cv;
    static bool freed = false;
    class TSelfFreeing : public TThread {
    public:
        // The thread deletes itself after Execute; the test never deletes it, so its destructor
        // running is the proof.
        TSelfFreeing() : TThread(true) { FreeOnTerminate = true; }
        ~TSelfFreeing() override
        {
            std::lock_guard lock(m);
            freed = true;
            cv.notify_all();
        }

    protected:
        void Execute() override {}
    };
    (new TSelfFreeing)->Start();
    EXPECT_TRUE(WaitUntil(m, cv, [] { return freed; }));
}

TEST(Thread, FailuresAreKeptAndWaitingForItselfIsRefused)
{
    std::string inner;
    std::unique_ptr<TTestThread> t(TThread::Create<TTestThread>(false, [&](TTestThread* self) {
        try {
            // Waiting for itself from inside Execute throws EThread instead of blocking forever.
            self->WaitFor();
        } catch (const EThread& e) {
            inner = e.Message;
        }
        // An exception escaping Execute is kept in FatalException; WaitFor does not rethrow it, so
        // the checks below are reached.
        throw EConvertError("escaped");
    }));
    t->WaitFor();
    EXPECT_EQ(inner, "A thread cannot wait for itself");
    ASSERT_TRUE(t->FatalException);
    EXPECT_THROW(std::rethrow_exception(t->FatalException), EConvertError);
}

TEST(Thread, QueuedMethodsOfAFreedThreadNeverRun)
{
    bool ran = false;
    auto* t =
        TThread::Create<TTestThread>(false, [&](TTestThread* self) { self->Queue([&] { ran = true; }); });
    // Waited for from another thread, which runs nothing of the queue.
    std::thread([t] { t->WaitFor(); }).join();
    // The queued method was never run, because the thread was waited for off the main thread;
    // freeing the thread must drop it from the queue.
    delete t;
    while (CheckSynchronize(0)) {
    }
    EXPECT_FALSE(ran);
}

} // namespace

// A worker still waiting for the user-interface thread when the program
// exits (a gauge's hand-off while the window closes) does not hold the exit
// up: the process ends. The child gives itself a minute before the alarm
// ends it, so that a hang fails the test instead of outlasting it.
TEST(ThreadDeathTest, AWorkerWaitingInSynchronizeDoesNotHoldUpTheExit)
{
    // The threadsafe style runs the child by re-executing the test binary, so the child has no
    // threads left over from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the child, a detached thread blocks in the static Synchronize, and the loop waits until
    // SynchronizeWaiting counts it. exit(3) must then end the process with code 3. If the exit
    // hangs, the alarm kills the child by signal, and the exit-code check fails.
    EXPECT_EXIT(
        {
            alarm(60);
            std::thread([] { TThread::Synchronize(nullptr, [] {}); }).detach();
            while (SynchronizeWaiting() == 0)
                std::this_thread::yield();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}
