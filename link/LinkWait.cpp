#include "link/LinkWait.h"

#include "platform/rtl/WaitHold.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <memory>
#include <vector>

namespace {

// An event-loop wait under way.
struct TWait {
    // Its loop, while it runs one.
    QEventLoop* Loop = nullptr;
    bool Interrupted = false;
};

// The innermost one, if any.
TWait* CurrentWait = nullptr;

// What a wait whose time ran out reports: no descriptor ready.
int NothingReady(pollfd* fds, nfds_t count)
{
    for (nfds_t i = 0; i < count; ++i)
        fds[i].revents = 0;
    return 0;
}

} // namespace

int SystemPoll(pollfd* fds, nfds_t count, int timeoutMs)
{
    int result;
    do
        result = ::poll(fds, count, timeoutMs);
    while (result < 0 && errno == EINTR);
    return result;
}

int EventLoopPoll(pollfd* fds, nfds_t count, int timeoutMs)
{
    return EventLoopPoll(fds, count, timeoutMs, {});
}

int EventLoopPoll(pollfd* fds, nfds_t count, int timeoutMs, const std::function<void()>& stop)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return SystemPoll(fds, count, timeoutMs);

    TWait wait;
    struct TOuter {
        TWait* Wait;
        ~TOuter() { CurrentWait = Wait; }
    } outer{CurrentWait};
    CurrentWait = &wait;
    if (timeoutMs <= 0) {
        // A look that does not wait gives the windows a turn: a reply that
        // streams without a pause would otherwise keep a Stop waiting until
        // it had ended.
        const auto hold = HoldInputDuringWait(stop);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return wait.Interrupted ? NothingReady(fds, count) : SystemPoll(fds, count, 0);
    }
    // What is ready already is taken without a turn of the loop.
    const int ready = count > 0 ? SystemPoll(fds, count, 0) : 0;
    if (ready != 0)
        return ready;

    const auto hold = HoldInputDuringWait(stop);
    QEventLoop loop;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
    auto watch = [&](int fd, QSocketNotifier::Type type) {
        auto notifier = std::make_unique<QSocketNotifier>(fd, type);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        notifiers.push_back(std::move(notifier));
    };
    for (nfds_t i = 0; i < count; ++i) {
        if (fds[i].fd < 0)
            continue;
        if (fds[i].events & POLLIN)
            watch(fds[i].fd, QSocketNotifier::Read);
        if (fds[i].events & POLLOUT)
            watch(fds[i].fd, QSocketNotifier::Write);
    }
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    wait.Loop = &loop;
    loop.exec();
    wait.Loop = nullptr;
    // An interrupted wait ends as one whose time ran out, even where a reply
    // came meanwhile: the exchange it served is no longer wanted.
    return wait.Interrupted ? NothingReady(fds, count) : SystemPoll(fds, count, 0);
}

void InterruptLinkWait()
{
    if (!CurrentWait)
        return;
    CurrentWait->Interrupted = true;
    if (CurrentWait->Loop)
        CurrentWait->Loop->quit();
}
