#pragma once
// The serial library's clock and its coarse event timer, counted in ticks of
// 55 ms. A timer is a plain record polled by its owner; nothing runs by itself.
#include <cstdint>

// Milliseconds of the library clock; wraps after 2^32 ms (about 49.7 days).
uint32_t SioTimeGetTime();

// Performance-counter counts per millisecond as the library derives them from
// a counter frequency: 0 when the frequency does not fit 32 bits or is 0;
// otherwise frequency / 1000, rounded up only when the remainder exceeds 500.
uint32_t QPFreqFromFrequency(uint64_t frequency);

constexpr int32_t MillisecondsPerTick = 55;
// No timer is armed for longer than this (2^31 / 55).
constexpr int32_t MaxTimerTicks = 39045157;
// The tick count runs 0 .. TickSpan - 1 and then falls back to 0.
constexpr uint32_t TickSpan = 78090315;

struct EventTimer {
    int32_t StartTicks = 0;
    int32_t ExpireTicks = 0;
};

// The current tick count: SioTimeGetTime() / 55.
int32_t CurrentTicks();

int32_t Ticks2Secs(int32_t Ticks);
int32_t Secs2Ticks(int32_t Secs);
int32_t MSecs2Ticks(int32_t MSecs);

void NewTimer(EventTimer& ET, int32_t Ticks);
void NewTimerSecs(EventTimer& ET, int32_t Secs);
// True once more ticks than the timer was armed for have passed. Distances are
// taken modulo the tick span, so a timer running across the wrap of the clock
// expires on time.
bool TimerExpired(const EventTimer& ET);
int32_t ElapsedTime(const EventTimer& ET);
int32_t ElapsedTimeInSecs(const EventTimer& ET);
// Never negative.
int32_t RemainingTime(const EventTimer& ET);
int32_t RemainingTimeInSecs(const EventTimer& ET);

// Message word that SafeYield returns for a quit request.
constexpr uint32_t SioQuitMessage = 18;

// Handles one pending event of the calling thread. Returns 0 when there was
// none, SioQuitMessage when the application has been asked to quit (the
// request stays pending), otherwise a non-zero word.
uint32_t SafeYield();

// Waits Ticks ticks; with Yield set, events are handled meanwhile and a quit
// request ends the wait early. Returns the last SafeYield result (0 for none).
uint32_t DelayTicks(int32_t Ticks, int32_t Yield);
// Waits MSecs milliseconds of the library clock without handling events.
uint32_t DelayMS(uint32_t MSecs);
