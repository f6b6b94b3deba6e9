// Loaded into a program that the start-up benchmark starts (LD_PRELOAD), so
// that neither the program nor the baseline needs a hook of its own: the
// process ends as soon as its first paint is done. What the benchmark times
// is then a start as the user waits for it, from starting the process to the
// first painted window, without the shutdown.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdlib>

namespace {

class TExitAtFirstPaint : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !Painted) {
            Painted = true;
            // The event loop takes the timer once the paint is done.
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool Painted = false;
};

void InstallExitAtFirstPaint()
{
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new TExitAtFirstPaint(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallExitAtFirstPaint)
