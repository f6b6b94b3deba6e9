// A modal window that a test opens waits in a loop of its own until something
// closes it: a key, a click, the program's code. When that something is what
// broke, the loop would wait until the test runner's time-out and say nothing
// of why. Every test program therefore watches the modal windows its
// application shows: one still open past the tests' bound against a hang is a
// failure that names it, and is closed then as a user would give up on it, so
// the test ends with that failure; one that will not close even so ends the
// program with the same words. The bound is stretched as BoundStretch.h says.
//
// It sees the windows through the toolkit's object properties and slots
// only, so that the tests of the window-free libraries, which link this too,
// link no window library for it.
#include "tests/support/BoundStretch.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

namespace {

class TModalWatch : public QObject {
public:
    explicit TModalWatch(QObject* application) : QObject(application)
    {
        Look.setInterval(std::chrono::seconds(1));
        connect(&Look, &QTimer::timeout, this, [this] { LookAtTheOpenOnes(); });
        application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object->isWidgetType()) {
            if (event->type() == QEvent::Show && object->property("modal").toBool())
                Opened(object);
            else if (event->type() == QEvent::Hide)
                Forget(object);
        }
        return false;
    }

private:
    struct TOpen {
        QPointer<QObject> Window;
        QElapsedTimer Since;
        bool Closed = false; // by this watch, once its bound had passed
    };

    void Opened(QObject* window)
    {
        Forget(window);
        Open.push_back({window, {}, false});
        Open.back().Since.start();
        if (!Look.isActive())
            Look.start();
    }

    void Forget(QObject* window)
    {
        std::erase_if(Open, [window](const TOpen& o) { return o.Window == window || !o.Window; });
        if (Open.empty())
            Look.stop();
    }

    static std::string Named(QObject* window)
    {
        const QString title = window->property("windowTitle").toString();
        return "the modal window \"" + title.toStdString() + "\" (" + window->metaObject()->className() + ")";
    }

    void LookAtTheOpenOnes()
    {
        const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(Stretched(HangBound));
        // A copy: closing a window changes the list under the loop.
        const std::vector<TOpen> open = Open;
        for (const TOpen& o : open) {
            if (!o.Window || !o.Window->property("visible").toBool()) {
                Forget(o.Window);
                continue;
            }
            const std::chrono::milliseconds age(o.Since.elapsed());
            if (age < bound)
                continue;
            const std::string what = Named(o.Window);
            if (o.Closed) {
                const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
                std::fprintf(stderr, "%s stayed open past %lld s and did not close when told: %s%s%s hangs\n",
                             what.c_str(), static_cast<long long>(2 * bound.count() / 1000),
                             test ? test->test_suite_name() : "the test", test ? "." : "",
                             test ? test->name() : "");
                std::abort();
            }
            ADD_FAILURE() << what << " was still open after " << bound.count() / 1000
                          << " s: nothing the test did closed it, so the test's bound closes it now";
            for (TOpen& mine : Open)
                if (mine.Window == o.Window) {
                    mine.Closed = true;
                    mine.Since.start();
                }
            // A dialog's own way out, which the toolkit's message boxes take
            // too; any other window is closed.
            QObject* window = o.Window;
            if (window->metaObject()->indexOfSlot("reject()") >= 0)
                QMetaObject::invokeMethod(window, "reject");
            else
                QMetaObject::invokeMethod(window, "close");
        }
    }

    QTimer Look;
    std::vector<TOpen> Open;
};

void WatchModalWindows()
{
    new TModalWatch(QCoreApplication::instance()); // the application owns it
}

// Each application the test program makes is watched from its start.
Q_COREAPP_STARTUP_FUNCTION(WatchModalWindows)

} // namespace

} // namespace testsupport
