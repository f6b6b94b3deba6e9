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
// NotWithin, running the calling thread's events meanwhile: an absence over
// `bound`, a time the test ties to the period of what would happen.
::testing::AssertionResult PumpNotWithin(const std::function<bool()>& happened, const std::string& what,
                                         std::chrono::milliseconds bound);
// Handles, without waiting, what is ready now and what that brings in turn:
// the events posted so far, a descriptor that is ready, a timer that is due,
// a repaint. Once it returns, a notification owed for what has happened so
// far has been delivered (a window painted, a socket's report posted and
// handled); `turns` turns of the loop.
void PumpReady(int turns = 5);
// Runs the events for `duration`: only where a time is what the test
// watches (an observation window, an absence over a period), never as a wait.
void PumpFor(std::chrono::milliseconds duration);

} // namespace testsupport
