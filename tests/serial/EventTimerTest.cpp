/*
 * Tests the tick timer functions against a fake millisecond clock on which one tick is 55 ms.
 * TFakeClock sets the time that GetTickCount reports and moves it forward, so each test can start
 * exactly within a tick, just before the 2^32 ms wrap, or before a delay. Timers are armed with
 * NewTimer and then read through TimerExpired, RemainingTime and ElapsedTime. DelayTicks, DelayMS
 * and SafeYield are checked for what they return, where they leave the clock, and which Qt events
 * and quit requests they handle.
 */
#include "serial/EventTimer.h"

#include "serial/SioQuit.h"

#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

namespace {

TEST(EventTimer, TickConversionsRoundAsTheLibraryDoes)
{
    // Each case calls one conversion with one argument and expects one result; for ticks to
    // seconds, 10 ticks give 1 s but 9 ticks give 0.
    struct Case {
        int32_t (*function)(int32_t);
        int32_t argument, result;
    } cases[] = {
        {Ticks2Secs, 9, 0},
        {Ticks2Secs, 10, 1},
        {Ticks2Secs, 182, 10},
        {Secs2Ticks, 1, 18},
        {Secs2Ticks, 10, 182},
        {MSecs2Ticks, 54, 0},
        {MSecs2Ticks, 55, 1},
        {MSecs2Ticks, 1000, 18},
        {Ticks2Secs, 0, 0},
        // Beyond the range where a 32-bit product overflowed.
        {Secs2Ticks, 2000000, 36413043},
        {MSecs2Ticks, 2000000000, 36413043},
        {Ticks2Secs, 30000000, 1647761},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.function(c.argument), c.result) << c.argument;
}

TEST(EventTimer, PerformanceFrequencyRounding)
{
    // 3579545 becomes 3580; the tie 2500500 goes down to 2500 while 2500501 goes up to 2501; 0 and
    // 2^32 both give 0.
    EXPECT_EQ(QPFreqFromFrequency(3579545), 3580u);
    EXPECT_EQ(QPFreqFromFrequency(2500500), 2500u);
    EXPECT_EQ(QPFreqFromFrequency(2500501), 2501u);
    EXPECT_EQ(QPFreqFromFrequency(0), 0u);
    EXPECT_EQ(QPFreqFromFrequency(uint64_t(1) << 32), 0u);
}

TEST(EventTimer, OneTickTimerExpiresAfterTheNextTickBoundaryAtEveryPhase)
{
    // Covers every millisecond phase within tick 1000, that is from 55000 to 55054 ms.
    for (uint32_t phase = 0; phase < 55; ++phase) {
        TFakeClock clock(55 * 1000 + phase);
        EventTimer timer;
        NewTimer(timer, 1);
        EXPECT_FALSE(TimerExpired(timer)) << phase;
        // Expiry comes when the tick count passes start + 1: the start of
        // the second tick boundary after arming.
        uint32_t expiry = 55 * 1002;
        clock.SetMilliseconds(expiry - 1);
        EXPECT_FALSE(TimerExpired(timer)) << phase;
        clock.SetMilliseconds(expiry);
        EXPECT_TRUE(TimerExpired(timer)) << phase;
        // The wait therefore lies between 56 ms (phase 54) and 110 ms (phase 0), and is never a
        // full tick short.
        EXPECT_GE(expiry - (55 * 1000 + phase), 55u);
        EXPECT_LE(expiry - (55 * 1000 + phase), 110u);
    }
}

TEST(EventTimer, ZeroTickTimerExpiresAtTheNextMultipleOf55)
{
    // 405 ms lies within tick 7, so a zero-tick timer expires at 440 ms, the start of tick 8.
    TFakeClock clock(55 * 7 + 20);
    EventTimer timer;
    NewTimer(timer, 0);
    EXPECT_FALSE(TimerExpired(timer));
    clock.SetMilliseconds(55 * 8 - 1);
    EXPECT_FALSE(TimerExpired(timer));
    clock.SetMilliseconds(55 * 8);
    EXPECT_TRUE(TimerExpired(timer));
}

TEST(EventTimer, LongTimersAreCappedAndRemainingTimeIsNeverNegative)
{
    TFakeClock clock(1000);
    EventTimer timer;
    NewTimer(timer, 50000000);
    // A length of 50000000 ticks is cut to MaxTimerTicks as soon as the timer is armed.
    EXPECT_EQ(timer.ExpireTicks - timer.StartTicks, MaxTimerTicks);

    NewTimer(timer, 10);
    EXPECT_EQ(RemainingTime(timer), 10);
    // 220 ms is four ticks, so 4 have elapsed and 6 remain.
    clock.Advance(55 * 4);
    EXPECT_EQ(ElapsedTime(timer), 4);
    EXPECT_EQ(RemainingTime(timer), 6);
    clock.Advance(55 * 100);
    EXPECT_TRUE(TimerExpired(timer));
    EXPECT_EQ(RemainingTime(timer), 0);
    // 104 ticks is about 5.7 s and is reported as 6 s.
    EXPECT_EQ(ElapsedTime(timer), 104);
    EXPECT_EQ(ElapsedTimeInSecs(timer), 6);
}

TEST(EventTimer, NegativeTimerIsExpiredAtOnce)
{
    TFakeClock clock(5000);
    EventTimer timer;
    NewTimer(timer, -3);
    EXPECT_TRUE(TimerExpired(timer));
    EXPECT_EQ(RemainingTime(timer), 0);
}

TEST(EventTimer, TimersAcrossTheWrapOfTheClockExpireOnTime)
{
    // Armed at several distances before the 2^32 ms wrap, for a few lengths.
    for (uint32_t before : {1u, 30u, 55u, 1000u, 100000u}) {
        for (int32_t ticks : {1, 18, 182, 1000}) {
            // The clock starts the given number of milliseconds short of the 2^32 ms wrap.
            TFakeClock clock(uint32_t(0) - before);
            EventTimer timer;
            NewTimer(timer, ticks);
            uint32_t startMs = GetTickCount();
            // Step the clock 10 ms at a time and note when it expires.
            uint32_t steps = 0;
            // 100000 steps of 10 ms bound the loop in case the timer never expires.
            while (!TimerExpired(timer) && steps < 100000) {
                clock.Advance(10);
                ++steps;
            }
            uint32_t waited = GetTickCount() - startMs;
            // At most one short tick (the last one before the wrap lasts only
            // 26 ms) can make the wait shorter than the ticks asked for.
            EXPECT_GE(waited + 55, uint32_t(ticks) * 55) << before << " " << ticks;
            // The upper bound allows one extra tick for the start phase plus 10 ms for the step
            // size; for 18 ticks the wait must lie between 935 and 1055 ms.
            EXPECT_LE(waited, uint32_t(ticks + 1) * 55 + 10) << before << " " << ticks;
            EXPECT_LE(RemainingTime(timer), 0);
        }
    }
}

TEST(EventTimer, ElapsedTimeCountsAcrossTheWrap)
{
    // Starts 165 ms before the wrap; the tolerance of one tick allows for the short last tick.
    TFakeClock clock(uint32_t(0) - 55 * 3);
    EventTimer timer;
    NewTimer(timer, 100);
    clock.Advance(55 * 10);
    EXPECT_NEAR(ElapsedTime(timer), 10, 1);
    EXPECT_NEAR(RemainingTime(timer), 90, 1);
}

TEST(EventTimer, DelayTicksWaitsOnTheLibraryClock)
{
    TFakeClock clock(55 * 100 + 17);
    // Zero and negative delays return 0 at once and do not move the clock.
    EXPECT_EQ(DelayTicks(0, 0), 0u);
    EXPECT_EQ(DelayTicks(-5, 1), 0u);
    EXPECT_EQ(GetTickCount(), 55u * 100 + 17);
    // Starting from 5517 ms, which lies in tick 100, a three-tick delay ends at 5720 ms, the start
    // of tick 104.
    EXPECT_EQ(DelayTicks(3, 0), 0u);
    EXPECT_EQ(GetTickCount(), 55u * 104);
}

TEST(EventTimer, DelayTicksEndsEarlyOnAQuitRequest)
{
    TFakeClock clock(0);
    int asked = 0;
    // The query answers true from its fourth call on, so the delay ends long before 1000 ticks
    // have passed.
    SetSioQuitQuery([&] { return ++asked > 3; });
    EXPECT_EQ(DelayTicks(1000, 1), SioQuitMessage);
    EXPECT_LT(GetTickCount(), 1000u * 55);
    // The request is still pending for whoever looks next.
    EXPECT_EQ(SafeYield(), SioQuitMessage);
    SetSioQuitQuery({});
    EXPECT_EQ(SafeYield(), 0u);
}

TEST(EventTimer, DelayMSWaitsTheSumOfClockSteps)
{
    TFakeClock clock(uint32_t(0) - 5);
    // Starts 5 ms before the wrap; after DelayMS(20) the clock reads 15, and the call returns the
    // 20 ms that passed.
    EXPECT_EQ(DelayMS(0), 0u);
    EXPECT_EQ(GetTickCount(), uint32_t(0) - 5);
    EXPECT_EQ(DelayMS(20), 20u);
    EXPECT_EQ(GetTickCount(), 15u);
}

} // namespace

namespace {

// Counts the User events posted to it and hands every other event to QObject.
class TCounter : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++Count;
        return true;
    }
    int Count = 0;
};

TEST(EventTimer, SafeYieldHandlesPendingEventsOfTheThread)
{
    // QCoreApplication keeps a reference to argc and uses argv, so both must live as long as the
    // application does; they stay in scope until the test ends.
    int argc = 1;
    char name[] = "test_serial";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    TCounter counter;
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    // Handling the two pending events makes SafeYield return nonzero; with no events left, the
    // next call returns 0.
    EXPECT_NE(SafeYield(), 0u);
    EXPECT_EQ(counter.Count, 2);
    EXPECT_EQ(SafeYield(), 0u);

    // Delays that yield handle events that come meanwhile.
    TFakeClock clock(0);
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    // A two-tick delay on the fake clock still handles the event posted just before it.
    EXPECT_NE(DelayTicks(2, 1), SioQuitMessage);
    EXPECT_EQ(counter.Count, 3);
}

} // namespace
