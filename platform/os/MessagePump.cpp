#include "platform/os/MessagePump.h"

#include "platform/os/MessageWindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void PumpMessages(int maxWaitMs)
{
    ProcessSentMessages();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (maxWaitMs <= 0)
        return;
    QEventLoop loop;
    // The timer only wakes the wait; it dies with the loop.
    QTimer::singleShot(maxWaitMs, &loop, [] {});
    loop.processEvents(QEventLoop::WaitForMoreEvents);
}
