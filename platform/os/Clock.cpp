/*
 * Serves the Win32 time calls from one clock source: the installed TClockSource if there is one,
 * otherwise a steady_clock counter that starts at the first call to RealClock. Ticks are that
 * source's nanoseconds divided by a million. TFakeClock installs itself when built and puts back
 * the source it replaced when destroyed, so nested fakes must be destroyed in reverse order.
 */
#include "platform/os/Clock.h"

#include <chrono>
#include <thread>

namespace {

constexpr uint64_t NanosecondsPerMillisecond = 1'000'000;

class TRealClock : public TClockSource {
public:
    uint64_t Nanoseconds() override
    {
        // Elapsed since Start, which is set when RealClock is first called; StartedAtLoad forces
        // that call at load.
        auto elapsed = std::chrono::steady_clock::now() - Start;
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    }

    void SleepFor(DWORD milliseconds) override
    {
        // A zero wait yields the time slice instead of sleeping.
        if (milliseconds == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

private:
    const std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
};

TRealClock& RealClock()
{
    static TRealClock clock;
    return clock;
}

// Taken at start-up so that tick counts start near 0 with the process.
[[maybe_unused]] const TRealClock& StartedAtLoad = RealClock();

std::atomic<TClockSource*> Installed{nullptr};

TClockSource& Source()
{
    TClockSource* source = Installed.load();
    // nullptr means nothing is installed, so the real clock answers.
    return source ? *source : RealClock();
}

} // namespace

uint64_t GetTickCount64()
{
    return Source().Nanoseconds() / NanosecondsPerMillisecond;
}

DWORD GetTickCount()
{
    // Truncation gives the 32-bit wrap: 4,294,967,296 ms reads as 0.
    return static_cast<DWORD>(GetTickCount64());
}

DWORD timeGetTime()
{
    return GetTickCount();
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount)
{
    if (!lpPerformanceCount)
        return FALSE;
    lpPerformanceCount->QuadPart = static_cast<int64_t>(Source().Nanoseconds());
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency)
{
    if (!lpFrequency)
        return FALSE;
    lpFrequency->QuadPart = 1'000'000'000;
    return TRUE;
}

void Sleep(DWORD dwMilliseconds)
{
    Source().SleepFor(dwMilliseconds);
}

TClockSource* SetClockSource(TClockSource* source)
{
    return Installed.exchange(source);
}

TFakeClock::TFakeClock(uint64_t startMilliseconds)
    : Now(startMilliseconds * NanosecondsPerMillisecond), Previous(SetClockSource(this))
{
}

TFakeClock::~TFakeClock()
{
    SetClockSource(Previous);
}

void TFakeClock::SetMilliseconds(uint64_t milliseconds)
{
    Now.store(milliseconds * NanosecondsPerMillisecond);
}

void TFakeClock::Advance(uint64_t milliseconds)
{
    Now.fetch_add(milliseconds * NanosecondsPerMillisecond);
}

void TFakeClock::AdvanceNanoseconds(uint64_t nanoseconds)
{
    Now.fetch_add(nanoseconds);
}

uint64_t TFakeClock::Nanoseconds()
{
    return Now.load();
}

void TFakeClock::SleepFor(DWORD milliseconds)
{
    // Moves time forward instead of waiting, so a loop that polls with Sleep still sees time pass.
    Advance(milliseconds);
    std::this_thread::yield();
}
