#include "link/LinkWait.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <memory>
#include <vector>

namespace {

// The innermost event-loop wait under way, if any.
QEventLoop* CurrentWait = nullptr;

// While the link waits, the windows paint and run their timers, but what the
// user does reaches only a window that asked for it (the network monitor, whose
// Stop ends the wait). Anywhere else a key or click could open a modal window
// inside the wait, which then could not end before that window closed, or ask
// the printer while it is still answering.
class TInputDuringWait : public QObject {
public:
    explicit TInputDuringWait(const std::function<void()>& stop) : Stop(stop) {}

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!event->spontaneous() || !IsUserInput(event->type()))
            return false;
        QWidget* widget = qobject_cast<QWidget*>(receiver);
        // The window system hands input to a window first, then to its widgets.
        if (auto* window = qobject_cast<QWindow*>(receiver))
            widget = WidgetOf(window);
        if (!widget)
            return true;
        QWidget* window = widget->window();
        // A box that came up during the wait must be answerable: the wait ends
        // only after it closes.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != ModalAtStart && window == modal)
            return false;
        if (window->property(InputDuringLinkWaitProperty).toBool())
            return false;
        // Escape anywhere else is the user giving up the wait.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (Stop)
                Stop();
            return true;
        }
        return !TakesClicks(receiver, widget, event);
    }

    // The modal window that was up when the wait began, whose input waits too.
    QWidget* ModalAtStart = QApplication::activeModalWidget();

private:
    // A control that takes clicks during the wait (a Stop button), under the
    // pointer of a mouse event; a release goes where its press went.
    bool TakesClicks(QObject* receiver, QWidget* widget, QEvent* event)
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        if (type == QEvent::MouseButtonRelease && PressTaken) {
            if (qobject_cast<QWidget*>(receiver))
                PressTaken = false;
            return true;
        }
        QWidget* under = widget;
        if (qobject_cast<QWindow*>(receiver)) {
            const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
            under = widget->childAt(widget->mapFromGlobal(global.toPoint()));
        }
        for (; under; under = under->isWindow() ? nullptr : under->parentWidget())
            if (under->property(InputDuringLinkWaitProperty).toBool()) {
                if (type == QEvent::MouseButtonPress && !qobject_cast<QWindow*>(receiver))
                    PressTaken = true;
                return true;
            }
        return false;
    }

    std::function<void()> Stop;
    bool PressTaken = false;

    static QWidget* WidgetOf(const QWindow* window)
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == window)
                return widget;
        return nullptr;
    }

    static bool IsUserInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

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
    // What is ready already is taken without a turn of the loop.
    const int ready = count > 0 ? SystemPoll(fds, count, 0) : 0;
    if (ready != 0 || timeoutMs <= 0)
        return ready;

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

    QEventLoop* outer = CurrentWait;
    CurrentWait = &loop;
    // Without windows (a core application) there is no input to hold back.
    std::unique_ptr<TInputDuringWait> input;
    if (qobject_cast<QApplication*>(application)) {
        input = std::make_unique<TInputDuringWait>(stop);
        application->installEventFilter(input.get());
    }
    loop.exec();
    input.reset();
    CurrentWait = outer;
    return count > 0 ? SystemPoll(fds, count, 0) : 0;
}

void InterruptLinkWait()
{
    if (CurrentWait)
        CurrentWait->quit();
}
