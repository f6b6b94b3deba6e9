#pragma once
// A test's bound on a wait (a peer's answer, a window's event, a thread's
// end) guards against a hang; it never measures speed. The sanitizer build
// runs the same code several times slower, and a machine busy with other
// builds and tests slows it again: there CTest sets VARNIMO_BOUND_STRETCH,
// and every wait (WaitUntil.h) stretches its bound by it. A wait whose state
// comes returns at once, so a stretched bound costs nothing but on a hang.
#include <chrono>

namespace testsupport {

// VARNIMO_BOUND_STRETCH as a whole number from 1 to 100; 1 when it is not set
// or is no such number.
int BoundStretch();

template <class Rep, class Period>
std::chrono::duration<Rep, Period> Stretched(std::chrono::duration<Rep, Period> bound)
{
    return bound * BoundStretch();
}

} // namespace testsupport
