// The clock: elapsed time on the monotonic clock (whatever the wall clock
// does), 12- and 24-hour time of day with the AM/PM mark, blinking
// separators, custom values, and minute events that may restart the clock
// from inside its tick.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeClock.h"
#include "gauges/GaugeResources.h"
#include "platform/os/Clock.h"
#include "platform/rtl/DateTime.h"

namespace {

using gaugetest::GaugeTest;
using gaugetest::SegmentsIn;

// Wall-clock time that FakeNowSource returns; SetUp gives it a fixed time of day one minute before
// the hour, and tests move it to simulate the wall clock changing.
TDateTime FakeNow = 0;
// Installed through SetNowSource in SetUp, so anything that reads the current time through that
// source sees FakeNow instead of the system time.
TDateTime FakeNowSource()
{
    return FakeNow;
}

class GaugeClockTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        // The source is installed before FakeNow is given its value, so no gauge placed later can
        // read the real time.
        SetNowSource(FakeNowSource);
        FakeNow = EncodeDate(2024, 3, 31) + EncodeTime(1, 59, 0, 0);
    }
    void TearDown() override
    {
        // Clears the substitute before the base teardown so later tests do not read the fake time.
        SetNowSource(nullptr);
        GaugeTest::TearDown();
    }
    // The digits the clock shows, read from its face (-1 for a cell without one).
    std::vector<int> Shown(TGaugeClock* Clock)
    {
        const QImage face = Face(Clock);
        const int w = Clock->GetDigitWidth(), h = Clock->GetDigitHeight(), gap = Clock->GetSpacing();
        // The digit block is centred, so the first cell starts at half the slack: a 200-pixel
        // gauge with a 150-pixel display starts at x = 25.
        int x = (Clock->GetWidth() - Clock->DisplayWidth()) / 2;
        const int y = (Clock->GetHeight() - h) / 2;
        const int separator = Separator->GetWidth();
        std::vector<int> digits;
        // Cells are read as HH MM or HH MM SS, so only the six-digit layout includes seconds.
        const int cells = Clock->GetShowSeconds() ? 6 : 4;
        for (int i = 0; i < cells; ++i) {
            // The lit-bar mask is matched against every digit's pattern; with no match the cell
            // stays -1, and if two patterns matched, the higher digit would win because the loop
            // keeps going.
            const int lit = SegmentsIn(face, QRect(x, y, w, h), clLime, clGreen).Lit;
            int digit = -1;
            for (int d = 0; d < 10; ++d)
                if (gaugetest::DigitBars[d] == lit)
                    digit = d;
            digits.push_back(digit);
            x += w + gap;
            // After the second and fourth cells (i = 1, 3), a separator and a further gap come
            // before the next pair of digits.
            if (i % 2 == 1)
                x += separator + gap;
        }
        return digits;
    }
    // Whether the first separator's dots show.
    bool SeparatorShown(TGaugeClock* Clock)
    {
        const QImage face = Face(Clock);
        // The first separator comes after two digit cells, each followed by the spacing.
        const int x = (Clock->GetWidth() - Clock->DisplayWidth()) / 2 +
                      2 * (Clock->GetDigitWidth() + Clock->GetSpacing());
        const int y = (Clock->GetHeight() - Clock->GetDigitHeight()) / 2;
        return gaugetest::CountColor(face.copy(x, y, Separator->GetWidth(), Clock->GetDigitHeight()),
                                     clLime) > 0;
    }
    // Loaded once per fixture from the CLOCKSEP1 gauge bitmap; only its width is used, to step
    // over each separator when reading the face.
    std::unique_ptr<TBitmap> Separator = [] {
        auto b = std::make_unique<TBitmap>();
        LoadGaugeBitmap(b.get(), "CLOCKSEP1");
        return b;
    }();
};

TEST_F(GaugeClockTest, ElapsedTimeFollowsTheMonotonicClockNotTheWallClock)
{
    // A monotonic clock starting at 1000 ms; elapsed time is measured from the moment the clock is
    // activated, not from zero.
    TFakeClock clock(1000);
    auto* gauge = Place<TGaugeClock>();
    gauge->SetClockType(TGaugeClock::ctElapsed);
    gauge->SetActive(true);
    clock.Advance(90 * 1000);
    // Moving the wall clock back one hour must leave the elapsed reading unchanged, because
    // elapsed time comes from the monotonic clock.
    FakeNow -= 1.0 / 24; // the wall clock goes back an hour (end of daylight saving)
    gauge->OnTimerEvent(nullptr);
    // 90 seconds is one whole minute, shown as 00 01 in hours and minutes.
    EXPECT_EQ(Shown(gauge), (std::vector<int>{0, 0, 0, 1}));
    // Brings the total to 25 h 3 min: (25 × 60 + 3) × 60 000 ms, minus the 90 s already added.
    clock.Advance((25 * 60 + 3) * 60 * 1000 - 90 * 1000);
    gauge->OnTimerEvent(nullptr);
    // 25 hours shown modulo 24 gives 1, while GetElapsedMinutes keeps the full 1503.
    EXPECT_EQ(gauge->GetHours(), 1) << "elapsed time wraps after a day";
    EXPECT_EQ(gauge->GetMinutes(), 3);
    EXPECT_EQ(Shown(gauge), (std::vector<int>{0, 1, 0, 3}));
    EXPECT_EQ(gauge->GetElapsedMinutes(), 25 * 60 + 3) << "total minutes do not wrap";
    gauge->SetActive(false);
}

TEST_F(GaugeClockTest, TwelveHourTimeOfDayShowsTwelveForMidnightAndTheAmPmMark)
{
    auto* gauge = Place<TGaugeClock>();
    gauge->SetHours24(false);
    gauge->SetShowTimeZone(true);
    FakeNow = EncodeDate(2024, 1, 1) + EncodeTime(0, 30, 0, 0);
    gauge->OnTimerEvent(nullptr);
    // Half past midnight on a 12-hour face reads 12 30, but GetClockHour still reports the 24-hour
    // value 0.
    EXPECT_EQ(Shown(gauge), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(gauge->GetClockHour(), 0);
    FakeNow = EncodeDate(2024, 1, 1) + EncodeTime(13, 5, 0, 0);
    gauge->OnTimerEvent(nullptr);
    // 13:05 reads 01 05; the afternoon is shown only by the AM/PM mark.
    EXPECT_EQ(Shown(gauge), (std::vector<int>{0, 1, 0, 5}));
    EXPECT_EQ(gauge->GetClockHour(), 13);
    // The AM/PM mark takes width of its own, so hiding it must make the display narrower.
    const int withMark = gauge->DisplayWidth();
    gauge->SetShowTimeZone(false);
    EXPECT_LT(gauge->DisplayWidth(), withMark);
}

TEST_F(GaugeClockTest, ABlinkingClockShowsItsSeparatorsOnEveryOtherTick)
{
    TFakeClock clock(0);
    auto* gauge = Place<TGaugeClock>();
    gauge->SetClockType(TGaugeClock::ctElapsed);
    gauge->SetActive(true);
    // A running clock that does not blink shows its separators.
    EXPECT_TRUE(SeparatorShown(gauge));
    gauge->SetBlink(true);
    std::vector<bool> shown;
    // After blinking is turned on, each one-second tick toggles the separators, starting with them
    // hidden.
    for (int i = 0; i < 4; ++i) {
        clock.Advance(1000);
        gauge->OnTimerEvent(nullptr);
        shown.push_back(SeparatorShown(gauge));
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
    gauge->SetBlink(false);
    clock.Advance(1000);
    // Once blinking is off, the next tick shows the separators again, whatever the previous phase
    // was.
    gauge->OnTimerEvent(nullptr);
    EXPECT_TRUE(SeparatorShown(gauge));
    gauge->SetActive(false);
}

TEST_F(GaugeClockTest, ACustomClockCannotRunAndShowsWhatTheProgramSets)
{
    auto* gauge = Place<TGaugeClock>();
    gauge->SetClockType(TGaugeClock::ctCustom);
    // A custom clock refuses to run, so GetActive stays false after SetActive(true).
    gauge->SetActive(true);
    EXPECT_FALSE(gauge->GetActive());
    std::vector<std::pair<char, int>> events;
    gauge->OnHoursChanged = [&](TObject*, WORD v) { events.push_back({'h', v}); };
    gauge->OnMinutesChanged = [&](TObject*, WORD v) { events.push_back({'m', v}); };
    gauge->OnSecondsChanged = [&](TObject*, WORD v) { events.push_back({'s', v}); };
    gauge->SetShowSeconds(true);
    gauge->SetHours(9);
    gauge->SetMinutes(41);
    gauge->SetSeconds(7);
    // Setting the same value again fires no event; the expected list has only one 's' entry.
    gauge->SetSeconds(7);
    EXPECT_EQ(events, (std::vector<std::pair<char, int>>{{'h', 9}, {'m', 41}, {'s', 7}}));
    // With seconds shown there are six cells: 09 41 07.
    EXPECT_EQ(Shown(gauge), (std::vector<int>{0, 9, 4, 1, 0, 7}));
}

TEST_F(GaugeClockTest, AMinuteHandlerMayRestartTheClockFromInsideItsTick)
{
    TFakeClock clock(0);
    auto* gauge = Place<TGaugeClock>();
    gauge->SetClockType(TGaugeClock::ctElapsed);
    int polls = 0;
    // The network monitor's pattern: every two minutes, restart and poll.
    gauge->OnMinutesChanged = [&](TObject*, WORD) {
        // Restarting sets the elapsed time back to zero, so over five minutes the handler polls at
        // 2 minutes and again 2 minutes after that; the last minute reaches only 1.
        if (gauge->GetElapsedMinutes() >= 2) {
            gauge->SetActive(false);
            gauge->SetActive(true);
            ++polls;
        }
    };
    gauge->SetActive(true);
    for (int second = 1; second <= 5 * 60; ++second) {
        clock.Advance(1000);
        gauge->OnTimerEvent(nullptr);
    }
    EXPECT_EQ(polls, 2);
    // The clock must be running after the restarts triggered from its own tick, and its timer must
    // still be enabled.
    EXPECT_TRUE(gauge->GetActive());
    EXPECT_TRUE(gauge->GetTimer()->GetEnabled());
    gauge->SetActive(false);
}

TEST_F(GaugeClockTest, ARunningClockTicksThroughItsOwnThreadedTimer)
{
    auto* gauge = Place<TGaugeClock>();
    EXPECT_TRUE(gauge->GetThreaded());
    gauge->SetClockType(TGaugeClock::ctElapsed);
    // A short interval lets PumpUntil see several ticks quickly.
    gauge->GetTimer()->SetInterval(5);
    int ticks = 0;
    // Replaces the timer's handler with one that counts ticks but still forwards each tick to the
    // gauge.
    gauge->GetTimer()->OnTimer = [&](TObject* Sender) {
        ++ticks;
        gauge->OnTimerEvent(Sender);
    };
    gauge->SetActive(true);
    EXPECT_TRUE(guitest::PumpUntil([&] { return ticks >= 3; }));
    // Turning off Threaded switches the same timer to a system timer, and ticks must keep arriving
    // through it.
    gauge->SetThreaded(false);
    EXPECT_EQ(gauge->GetTimer()->GetTimerType(), TGaugeTimer::ttSystem);
    const int before = ticks;
    EXPECT_TRUE(guitest::PumpUntil([&] { return ticks >= before + 2; }));
    delete gauge;
}

} // namespace
