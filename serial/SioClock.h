#pragma once
// Where the serial library takes its time from, how it rests, and how it learns
// that the application has been asked to quit.
#include <cstdint>
#include <functional>

uint32_t SioClockMilliseconds();
void SioClockSleep(uint32_t milliseconds);

// True while a quit request is pending on the calling thread. The window layer
// installs the query; without one no quit is ever pending.
bool SioQuitRequested();
void SetSioQuitQuery(std::function<bool()> query);

// Replaces the millisecond clock and the rest; empty functions restore the
// real ones. Tests use it to set the tick phase and the wrap of the clock.
void SetSioClock(std::function<uint32_t()> now, std::function<void(uint32_t)> sleep);
