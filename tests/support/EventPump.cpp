#include "tests/support/EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace testsupport {

namespace {

// Handles what is waiting, then waits for the next event at most 10 ms.
void PumpOnce()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QEventLoop loop;
    QTimer::singleShot(10, &loop, [] {});
    loop.processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

void EnsureCoreApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "varnimo-test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        PumpOnce();
    }
    return true;
}

void PumpFor(std::chrono::milliseconds duration)
{
    auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until)
        PumpOnce();
}

} // namespace testsupport
