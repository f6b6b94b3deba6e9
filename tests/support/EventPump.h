#pragma once
// Running the Qt events of the calling thread in tests, with a bound.
#include <chrono>
#include <functional>

namespace testsupport {

// Makes the Qt application the tests' windows and sockets need, once.
void EnsureCoreApplication();
// Handles the calling thread's pending events, then sleeps until the next one
// comes or `wait` passes: a waiting test leaves the processor to the others.
void PumpOnce(std::chrono::milliseconds wait = std::chrono::milliseconds(10));
// Runs the calling thread's events until `done` holds or `limit` (a bound
// against a hang, stretched as BoundStretch.h says) passes; false on
// time-out. Sleeps while nothing happens.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));
// Runs the events for `duration`.
void PumpFor(std::chrono::milliseconds duration);

} // namespace testsupport
