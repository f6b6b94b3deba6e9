/*
 * Drives the calling thread's Qt event loop for tests. PumpOnce handles what is pending, then
 * blocks for at most one wait, and PumpUntil and PumpNotWithin pass it to WaitUntil and NotWithin
 * as the step between two looks. PumpReady never blocks, and PumpFor repeats PumpOnce until a
 * fixed time has passed.
 */
#include "tests/support/EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace testsupport {

void PumpOnce(std::chrono::milliseconds wait)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QEventLoop loop;
    // The empty single-shot timer caps the blocking wait below; without it, WaitForMoreEvents
    // could sleep until some unrelated event arrives.
    QTimer::singleShot(wait, &loop, [] {});
    loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void EnsureCoreApplication()
{
    if (!QCoreApplication::instance()) {
        // Qt keeps the argc and argv it is given for the application's whole life, so they are
        // static too, and the application is built only when none exists yet.
        static int argc = 1;
        static char name[] = "varnimo-test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
}

::testing::AssertionResult PumpUntil(const std::function<bool()>& done, const std::string& what,
                                     std::chrono::milliseconds limit)
{
    return WaitUntil(done, what, limit, [](std::chrono::milliseconds wait) { PumpOnce(wait); });
}

::testing::AssertionResult PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return PumpUntil(done, "the condition the check names", limit);
}

::testing::AssertionResult PumpNotWithin(const std::function<bool()>& happened, const std::string& what,
                                         std::chrono::milliseconds bound)
{
    return NotWithin(happened, what, bound, [](std::chrono::milliseconds wait) { PumpOnce(wait); });
}

void PumpReady(int turns)
{
    for (int turn = 0; turn < turns; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void PumpFor(std::chrono::milliseconds duration)
{
    auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until)
        PumpOnce();
}

} // namespace testsupport
