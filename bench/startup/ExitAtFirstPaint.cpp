// Loaded into a program that the start-up benchmark starts (LD_PRELOAD), so
// that neither the program nor the baseline needs a hook of its own: the
// process ends as soon as its first paint is done. What the benchmark times
// is then a start as the user waits for it, from starting the process to the
// first painted window, without the shutdown. On its way out it writes, into
// the file START_TIMES_FILE names, when the first window was mapped (the
// window system's first exposure of it: the user sees the window there) and
// when its first painting was done, on the monotonic clock, in nanoseconds.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

class TExitAtFirstPaint : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !Mapped && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed())
            Mapped = Now();
        if (event->type() == QEvent::Paint && !Painted) {
            Painted = true;
            // The event loop takes the timer once the paint is done.
            QTimer::singleShot(0, [this] { End(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void End()
    {
        const long long painted = Now();
        if (const char* file = std::getenv("START_TIMES_FILE"))
            if (std::FILE* out = std::fopen(file, "w")) {
                std::fprintf(out, "%lld %lld\n", Mapped ? Mapped : painted, painted);
                std::fclose(out);
            }
        std::_Exit(0);
    }

    long long Mapped = 0;
    bool Painted = false;
};

void InstallExitAtFirstPaint()
{
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new TExitAtFirstPaint(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallExitAtFirstPaint)
