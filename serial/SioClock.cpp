/*
 * Provides the library's replaceable millisecond clock, rest and quit query as file-level function
 * objects. Each call uses the installed function when one is set, and otherwise the real steady
 * clock or thread sleep.
 */
#include "serial/SioClock.h"

#include <chrono>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;
const SteadyClock::time_point ProcessStart = SteadyClock::now();

std::function<uint32_t()> ClockNow;
std::function<void(uint32_t)> ClockSleep;
std::function<bool()> QuitQuery;

} // namespace

uint32_t SioClockMilliseconds()
{
    if (ClockNow)
        return ClockNow();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - ProcessStart);
    // Milliseconds since this file's static initialization, truncated to 32 bits so the count
    // wraps like a millisecond tick counter.
    return uint32_t(uint64_t(elapsed.count()));
}

void SioClockSleep(uint32_t milliseconds)
{
    if (ClockSleep)
        ClockSleep(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool SioQuitRequested()
{
    return QuitQuery && QuitQuery();
}

void SetSioQuitQuery(std::function<bool()> query)
{
    QuitQuery = std::move(query);
}

void SetSioClock(std::function<uint32_t()> now, std::function<void(uint32_t)> sleep)
{
    ClockNow = std::move(now);
    ClockSleep = std::move(sleep);
}
