#pragma once
// Time as Win32 gives it: a millisecond tick count since the start of the
// process that wraps after 49.7 days, a high-resolution counter and Sleep.
// Every library reads time through these, so that one clock source, which
// tests may replace, drives them all.
#include "platform/os/WinTypes.h"

#include <atomic>
#include <cstdint>

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    int64_t QuadPart;
};

// Milliseconds since the process started, modulo 2^32: compare two ticks only
// by their unsigned difference.
DWORD GetTickCount();
// The same without the wrap.
uint64_t GetTickCount64();
// The multimedia timer: the same clock as GetTickCount.
DWORD timeGetTime();
// Nanoseconds of the same clock; the frequency is 1,000,000,000.
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
// Waits at least the given milliseconds (Sleep(0) gives up the time slice).
void Sleep(DWORD dwMilliseconds);

// Where the time comes from: monotonic nanoseconds since the start of the
// process, and the wait behind Sleep.
class TClockSource {
public:
    virtual ~TClockSource() = default;
    virtual uint64_t Nanoseconds() = 0;
    virtual void SleepFor(DWORD milliseconds) = 0;
};

// Installs a clock source for every thread (nullptr: the real clock again) and
// returns the one it replaces. The caller keeps ownership and must keep the
// source alive while installed.
TClockSource* SetClockSource(TClockSource* source);

// A clock for tests: it stands still until moved, and Sleep moves it by the
// time asked for instead of waiting. Installed for as long as it lives.
class TFakeClock : public TClockSource {
public:
    // Starts at the given tick count; set it near 0xFFFFFFFF to test the wrap.
    explicit TFakeClock(uint64_t startMilliseconds = 0);
    ~TFakeClock() override;
    TFakeClock(const TFakeClock&) = delete;
    TFakeClock& operator=(const TFakeClock&) = delete;

    void SetMilliseconds(uint64_t milliseconds);
    void Advance(uint64_t milliseconds);
    void AdvanceNanoseconds(uint64_t nanoseconds);

    uint64_t Nanoseconds() override;
    void SleepFor(DWORD milliseconds) override;

private:
    std::atomic<uint64_t> Now;
    TClockSource* Previous;
};
