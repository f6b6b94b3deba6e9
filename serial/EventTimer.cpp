/*
 * Implements the library clock on the performance counter, falling back to timeGetTime when the
 * counter is unusable, and the tick arithmetic built on that clock. A timer stores the tick count
 * at arming and the tick it expires at. Expiry, elapsed time and remaining time all come from the
 * distance since the start, taken modulo the tick span. The waits poll such a timer and can pump
 * the calling thread's events through SafeYield, which also reports a quit request installed
 * through SetSioQuitQuery.
 */
#include "serial/EventTimer.h"

#include "serial/SioQuit.h"

#include "platform/os/Clock.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include <algorithm>

namespace {

std::function<bool()> QuitQuery;

// Performance-counter counts per millisecond, taken once.
uint32_t QPFreq()
{
    // Computed once, on the first call; a failed query or an unusable frequency gives 0, and
    // SioTimeGetTime then uses timeGetTime.
    static const uint32_t freq = [] {
        LARGE_INTEGER frequency{};
        return QueryPerformanceFrequency(&frequency) ? QPFreqFromFrequency(uint64_t(frequency.QuadPart)) : 0;
    }();
    return freq;
}

} // namespace

bool SioQuitRequested()
{
    return QuitQuery && QuitQuery();
}

void SetSioQuitQuery(std::function<bool()> query)
{
    QuitQuery = std::move(query);
}

uint32_t SioTimeGetTime()
{
    if (uint32_t freq = QPFreq()) {
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        // Counter divided by counts per millisecond, truncated to 32 bits so it wraps like
        // timeGetTime; a counter of 10,000,000 at 10,000 counts/ms gives 1000 ms.
        return uint32_t(uint64_t(counter.QuadPart) / freq);
    }
    return timeGetTime();
}

uint32_t QPFreqFromFrequency(uint64_t frequency)
{
    if ((frequency >> 32) != 0 || frequency == 0)
        return 0;
    uint32_t low = uint32_t(frequency);
    // Rounds to nearest with halves going down: 10,000,500 Hz gives 10,000 and 10,000,501 Hz gives
    // 10,001.
    return low / 1000 + (low % 1000 > 500 ? 1 : 0);
}

int32_t CurrentTicks()
{
    return int32_t(SioTimeGetTime() / uint32_t(MillisecondsPerTick));
}

// The products are taken in 64 bits so that large arguments do not overflow.
int32_t Ticks2Secs(int32_t Ticks)
{
    // At 1675/92, about 18.2 ticks per second, the added 9 ticks are close to half a second, so
    // the result rounds; 182 ticks give 191 * 92 / 1675 = 10 seconds.
    return int32_t((int64_t(Ticks) + 9) * 92 / 1675);
}

int32_t Secs2Ticks(int32_t Secs)
{
    // Truncates: 10 seconds give 16750 / 92 = 182 ticks.
    return int32_t(int64_t(Secs) * 1675 / 92);
}

int32_t MSecs2Ticks(int32_t MSecs)
{
    // Truncates: 1000 ms give 1675000 / 92000 = 18 ticks.
    return int32_t(int64_t(MSecs) * 1675 / 92000);
}

void NewTimer(EventTimer& ET, int32_t Ticks)
{
    // The cap is half the tick span, so the modulo distance in TicksSinceStart can still tell an
    // expired timer from a fresh one. A negative count arms a timer that has already expired.
    Ticks = std::min(Ticks, MaxTimerTicks);
    ET.StartTicks = CurrentTicks();
    ET.ExpireTicks = ET.StartTicks + Ticks;
}

void NewTimerSecs(EventTimer& ET, int32_t Secs)
{
    NewTimer(ET, Secs2Ticks(Secs));
}

namespace {

// Ticks since the timer started, counted across the wrap of the clock.
int32_t TicksSinceStart(const EventTimer& ET)
{
    // Example: started at tick 78090310 and now at tick 5, the difference is -78090305, and adding
    // the span gives 10 ticks.
    int64_t distance = int64_t(CurrentTicks()) - ET.StartTicks;
    distance %= int64_t(TickSpan);
    if (distance < 0)
        distance += TickSpan;
    return int32_t(distance);
}

int32_t ArmedTicks(const EventTimer& ET)
{
    return ET.ExpireTicks - ET.StartTicks;
}

} // namespace

bool TimerExpired(const EventTimer& ET)
{
    // The comparison is strict, so a timer armed for 0 ticks expires only once the tick count has
    // moved on.
    return TicksSinceStart(ET) > ArmedTicks(ET);
}

int32_t ElapsedTime(const EventTimer& ET)
{
    return TicksSinceStart(ET);
}

int32_t ElapsedTimeInSecs(const EventTimer& ET)
{
    return Ticks2Secs(ElapsedTime(ET));
}

int32_t RemainingTime(const EventTimer& ET)
{
    // The elapsed distance keeps growing after expiry, so the difference is clamped at 0.
    return std::max(0, ArmedTicks(ET) - TicksSinceStart(ET));
}

int32_t RemainingTimeInSecs(const EventTimer& ET)
{
    return Ticks2Secs(RemainingTime(ET));
}

uint32_t SafeYield()
{
    // The quit query runs before and after pumping, so a quit that a handled event requests is
    // seen in the same call.
    if (SioQuitRequested())
        return SioQuitMessage;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    // processEvents returning false means nothing was handled, which is reported as 0; a thread
    // with no dispatcher has nothing to pump.
    if (!dispatcher || !dispatcher->processEvents(QEventLoop::AllEvents))
        return 0;
    return SioQuitRequested() ? SioQuitMessage : 1;
}

uint32_t DelayTicks(int32_t Ticks, int32_t Yield)
{
    if (Ticks <= 0)
        return 0;
    EventTimer ET;
    NewTimer(ET, Ticks);
    uint32_t result = 0;
    for (;;) {
        if (Yield) {
            result = SafeYield();
            if (result == SioQuitMessage)
                break;
        }
        if (TimerExpired(ET))
            break;
        // Rest until the next tick boundary instead of spinning; a tick is the
        // finest step the timer can see.
        uint32_t intoTick = SioTimeGetTime() % uint32_t(MillisecondsPerTick);
        // The rest lasts until the next tick boundary, capped at 10 ms when yielding so events
        // stay responsive; 20 ms into a tick it is 35 ms without yielding and 10 ms with it.
        Sleep(Yield ? std::min<uint32_t>(MillisecondsPerTick - intoTick, 10)
                    : MillisecondsPerTick - intoTick);
    }
    return result;
}

uint32_t DelayMS(uint32_t MSecs)
{
    uint32_t waited = 0;
    uint32_t last = SioTimeGetTime();
    // Sleep can end early or late, so the measured clock difference is added until MSecs is
    // reached; unsigned subtraction keeps the difference right across a wrap of the clock.
    while (waited < MSecs) {
        Sleep(MSecs - waited);
        uint32_t now = SioTimeGetTime();
        waited += now - last;
        last = now;
    }
    // The requested time is returned, not the measured one, which may be longer.
    return MSecs;
}
