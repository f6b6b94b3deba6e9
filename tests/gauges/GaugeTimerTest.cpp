// The gauge timer in both modes and the gauge thread: ticks on the
// user-interface thread, nothing from a paused or silenced worker, ticks
// that re-arm their own timer, errors handed to the application, and
// destruction while a tick is waiting for the user-interface thread.
#include "tests/platform/gui/GuiTestSupport.h"

#include "gauges/GaugeThread.h"
#include "gauges/GaugeTimer.h"
#include "tests/support/EventPump.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using guitest::GuiTest;
using guitest::PumpUntil;

// A timer that counts every tick its mechanism delivers, heard or not.
class TCountingTimer : public TGaugeTimer {
public:
    using TGaugeTimer::TGaugeTimer;
    std::atomic<int> Delivered = 0;
    void Timer() override
    {
        ++Delivered;
        TGaugeTimer::Timer();
    }
};

// An absence: `happened` stays false while the events run for `Milliseconds`,
// a time each test ties to the interval of what would happen.
::testing::AssertionResult Stays(const std::function<bool()>& happened, const std::string& what,
                                 int Milliseconds)
{
    return testsupport::PumpNotWithin(happened, what, std::chrono::milliseconds(Milliseconds));
}

class GaugeTimerTest : public GuiTest, public ::testing::WithParamInterface<TGaugeTimer::TGaugeTimerType> {};

TEST_P(GaugeTimerTest, TicksArriveOnTheUserInterfaceThread)
{
    TGaugeTimer timer(nullptr);
    timer.SetTimerType(GetParam());
    std::vector<bool> onMain;
    timer.OnTimer = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &timer);
        onMain.push_back(TThread::IsMainThread());
    };
    timer.SetInterval(5);
    ASSERT_TRUE(PumpUntil([&] { return onMain.size() >= 3; }));
    for (bool b : onMain)
        EXPECT_TRUE(b);
}

TEST_P(GaugeTimerTest, NothingTicksUntilASetterStartsIt)
{
    TCountingTimer timer(nullptr);
    timer.SetTimerType(GetParam());
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    // Eight of the 5 ms intervals set below.
    EXPECT_TRUE(Stays([&] { return ticks > 0 || timer.Delivered > 0; }, "a tick before a setter", 40));
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(timer.Delivered, 0);
    timer.SetInterval(5);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 1; }));
}

TEST_P(GaugeTimerTest, APausedWorkerSendsNothingAndASilencedOneIsNotHeard)
{
    TCountingTimer timer(nullptr);
    timer.SetTimerType(GetParam());
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.SetInterval(0);
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.GetTimerCreated());
    // Eight of the 5 ms intervals set below.
    EXPECT_TRUE(Stays([&] { return timer.Delivered > 0; }, "a tick with interval 0", 40));
    EXPECT_EQ(timer.Delivered, 0) << "interval 0 leaves the mechanism paused";

    timer.SetInterval(5);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }));
    timer.SetEnabled(false);
    const int heard = ticks;
    const int delivered = timer.Delivered;
    if (GetParam() == TGaugeTimer::ttSystem) {
        // The window timer keeps running: its ticks come, and go unheard.
        EXPECT_TRUE(PumpUntil([&] { return timer.Delivered > delivered + 2; }))
            << "the window timer keeps running";
    } else {
        // Twelve of its 5 ms intervals.
        EXPECT_TRUE(Stays([&] { return ticks != heard; }, "a tick heard while disabled", 60));
    }
    EXPECT_EQ(ticks, heard) << "a disabled timer's handler hears nothing";
}

TEST_P(GaugeTimerTest, ATickMayStopAndRestartItsOwnTimer)
{
    TGaugeTimer timer(nullptr);
    timer.SetTimerType(GetParam());
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        timer.SetEnabled(false);
        timer.SetEnabled(true);
    };
    timer.SetInterval(5);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 4; }));
}

TEST_P(GaugeTimerTest, AnErrorInATickGoesToTheApplicationAndTheTimerGoesOn)
{
    TGaugeTimer timer(nullptr);
    timer.SetTimerType(GetParam());
    int errors = 0;
    Application->OnException = [&](TObject* Sender, Exception* E) {
        EXPECT_EQ(Sender, &timer);
        EXPECT_STREQ(E->what(), "tick failed");
        ++errors;
    };
    timer.OnTimer = [&](TObject*) { throw Exception("tick failed"); };
    timer.SetInterval(5);
    const bool done = PumpUntil([&] { return errors >= 2; });
    Application->OnException = nullptr;
    ASSERT_TRUE(done);
}

TEST_P(GaugeTimerTest, ATickMayFreeItsOwnTimer)
{
    auto* timer = new TGaugeTimer(nullptr);
    timer->SetTimerType(GetParam());
    bool freed = false;
    timer->OnTimer = [&](TObject*) {
        delete timer;
        freed = true;
    };
    timer->SetInterval(2);
    ASSERT_TRUE(PumpUntil([&] { return freed; }));
    // Ten of its 2 ms intervals: a tick of the freed timer would come (and
    // crash) within them.
    testsupport::PumpFor(std::chrono::milliseconds(20));
}

INSTANTIATE_TEST_SUITE_P(BothModes, GaugeTimerTest,
                         ::testing::Values(TGaugeTimer::ttThread, TGaugeTimer::ttSystem));

class GaugeTimerThreadTest : public GuiTest {};

TEST_F(GaugeTimerThreadTest, DestroyingATimerWhileItsTickWaitsForTheUserInterfaceEndsCleanly)
{
    for (int round = 0; round < 20; ++round) {
        bool heardAfterDestruction = false;
        bool destroyed = false;
        auto timer = std::make_unique<TCountingTimer>(nullptr);
        timer->OnTimer = [&](TObject*) { heardAfterDestruction = heardAfterDestruction || destroyed; };
        timer->SetInterval(1);
        // Without pumping, the worker's tick waits in its hand-off.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round % 3));
        timer.reset();
        destroyed = true;
        // Five of its 1 ms intervals.
        EXPECT_TRUE(Stays([&] { return heardAfterDestruction; }, "a tick heard after destruction", 5));
    }
}

TEST_F(GaugeTimerThreadTest, WithoutSyncEventTicksRunOnTheWorker)
{
    TGaugeTimer timer(nullptr);
    timer.SetSyncEvent(false);
    std::atomic<int> onWorker = 0, onMain = 0;
    timer.OnTimer = [&](TObject*) { (TThread::IsMainThread() ? onMain : onWorker)++; };
    timer.SetInterval(2);
    ASSERT_TRUE(PumpUntil([&] { return onWorker >= 3; }));
    EXPECT_EQ(onMain, 0);
}

TEST_F(GaugeTimerThreadTest, TheGaugeThreadCallsItsEventUntilDisabledAndRestsBetweenCalls)
{
    auto thread = std::make_unique<TGaugeThread>(nullptr);
    int calls = 0;
    bool allOnMain = true;
    thread->OnExecute = [&](TObject* Sender) {
        EXPECT_EQ(Sender, thread.get());
        allOnMain = allOnMain && TThread::IsMainThread();
        ++calls;
    };
    // Three of its pauses between calls.
    EXPECT_TRUE(Stays([&] { return calls > 0; }, "a call before loading or a setter", 30));
    EXPECT_EQ(calls, 0) << "nothing runs before loading or a setter";
    thread->Loaded();
    ASSERT_TRUE(PumpUntil([&] { return calls >= 3; }));
    EXPECT_TRUE(allOnMain);
    const auto start = std::chrono::steady_clock::now();
    const int before = calls;
    // A window of time over which the calls are counted: its length is
    // measured, not assumed.
    testsupport::PumpFor(std::chrono::milliseconds(50));
    // Resting between calls bounds how often the event runs.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_LE(calls - before, elapsed / int(TGaugeSystemThread::PauseBetweenCalls) + 2);
    thread->SetEnabled(false);
    // The call under way, if any, ends within its own turn.
    testsupport::PumpReady();
    const int stopped = calls;
    // Four of its pauses between calls.
    EXPECT_TRUE(Stays([&] { return calls != stopped; }, "a call while disabled", 40));
    EXPECT_EQ(calls, stopped);
    thread->SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return calls > stopped; }));
    thread.reset();
}

TEST_F(GaugeTimerThreadTest, TheGaugeThreadMayBeFreedFromInsideItsOwnEvent)
{
    auto* thread = new TGaugeThread(nullptr);
    int calls = 0;
    thread->OnExecute = [&](TObject*) {
        ++calls;
        delete thread;
    };
    thread->Loaded();
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
    // Four of its pauses between calls.
    EXPECT_TRUE(Stays([&] { return calls != 1; }, "a call once the component is gone", 40));
    EXPECT_EQ(calls, 1) << "nothing runs once the component is gone";
}

} // namespace
