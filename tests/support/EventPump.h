#pragma once
// Running the Qt events of the calling thread in tests, with a bound.
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <functional>
#include <string>

namespace testsupport {

// Makes the Qt application the tests' windows and sockets need, once.
void EnsureCoreApplication();
// Handles the calling thread's pending events, then sleeps until the next one
// comes or `wait` passes: a waiting test leaves the processor to the others.
void PumpOnce(std::chrono::milliseconds wait = std::chrono::milliseconds(10));
// WaitUntil, running the calling thread's events between two looks: success
// once `done` holds, a failure that names `what` when the bound passed first.
::testing::AssertionResult PumpUntil(const std::function<bool()>& done, const std::string& what,
                                     std::chrono::milliseconds limit = HangBound);
// The same for a wait whose check (inside EXPECT_TRUE or ASSERT_TRUE) says
// what it waited for.
::testing::AssertionResult PumpUntil(const std::function<bool()>& done,
                                     std::chrono::milliseconds limit = HangBound);
// Runs the events for `duration`.
void PumpFor(std::chrono::milliseconds duration);

} // namespace testsupport
