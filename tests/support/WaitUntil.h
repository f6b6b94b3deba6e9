#pragma once
// The one wait of the tests: it looks at a condition again and again until
// the condition holds, and between two looks leaves the processor to the
// others (or runs the calling thread's events, as EventPump.h does). Its
// bound guards against a hang only, stretched as BoundStretch.h says: a state
// that comes ends the wait at once, so a far bound costs nothing but on a
// hang, and a wait that runs out says what it waited for.
#include "tests/support/BoundStretch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace testsupport {

// A wait's bound unless it names its own: far beyond what any step takes on
// a machine under any load.
inline constexpr std::chrono::milliseconds HangBound{std::chrono::seconds(60)};
// The bound on a program's start (a peer, the printer simulator, the program
// under test and its first window): a start on a loaded machine may take a
// minute.
inline constexpr std::chrono::milliseconds PeerStartBound{std::chrono::seconds(120)};

// What a wait does between two looks; it is given the longest time it may
// take before the next look. Empty: it sleeps that long.
using TBetweenLooks = std::function<void(std::chrono::milliseconds)>;

// Success once `condition` holds; a failure that names `what` ("the menu
// shown") when it has not within the bound.
::testing::AssertionResult WaitUntil(const std::function<bool()>& condition, const std::string& what,
                                     std::chrono::milliseconds bound = HangBound,
                                     const TBetweenLooks& between = {});

// An absence, checked once the test has seen the state in which the thing
// would show: success when `happened` does not come to hold within `bound`,
// a time the test ties to the thing's own period; a failure that names
// `what` when it does.
::testing::AssertionResult NotWithin(const std::function<bool()>& happened, const std::string& what,
                                     std::chrono::milliseconds bound, const TBetweenLooks& between = {});

} // namespace testsupport
