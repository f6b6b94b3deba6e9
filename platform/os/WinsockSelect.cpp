// WSAAsyncSelect on Qt's socket notifiers. Each selected socket has a watch
// in the window's thread: its notifiers fire when the descriptor is ready,
// it works out which Winsock condition that is, and posts the report to
// itself so that reports and the messages posted to the window keep one
// order. A watch is retired when its socket is closed or selected anew and
// its queued reports die with it.
#include "platform/os/WinsockSelect.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/ioctl.h>
#include <unordered_map>

namespace {

QEvent::Type ReportType()
{
    // The event type is registered once, on first use; the static initialisation is thread-safe.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

class ReportEvent : public QEvent {
public:
    ReportEvent(long event, int error) : QEvent(ReportType()), Event(event), Error(error) {}
    long Event;
    int Error;
};

// The notifiers are one-shot: each handler disables its own notifier, and the winsockselect calls
// re-arm them once the socket call that consumes the condition has been made. As a result, a
// condition is reported again only after that call.
class SelectWatch : public QObject {
public:
    SelectWatch(SOCKET s, HWND window, UINT msg, long events)
        : Socket(s), Window(window), Msg(msg), Events(events), Read(s, QSocketNotifier::Read),
          Write(s, QSocketNotifier::Write)
    {
        Read.setEnabled(false);
        Write.setEnabled(false);
        QObject::connect(&Read, &QSocketNotifier::activated, this, [this]() { ReadReady(); });
        QObject::connect(&Write, &QSocketNotifier::activated, this, [this]() { WriteReady(); });
        int type = 0;
        socklen_t length = sizeof type;
        ::getsockopt(s, SOL_SOCKET, SO_TYPE, &type, &length);
        // For datagram and raw sockets, readability always means a datagram is waiting; there is
        // no end of stream to detect.
        Datagram = type == SOCK_DGRAM || type == SOCK_RAW;
        int accepting = 0;
        length = sizeof accepting;
        ::getsockopt(s, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &length);
        Listening = accepting != 0;
        sockaddr_storage peer{};
        length = sizeof peer;
        bool connected = ::getpeername(s, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
        // An unconnected stream socket reads as hung up; it is watched once
        // its connect starts.
        Read.setEnabled(Datagram || Listening || connected);
        // A socket that can send already says so once, as Windows does.
        if ((Datagram || connected) && (Events & FD_WRITE))
            Report(FD_WRITE, 0);
    }

    // The flag is set first, so that queued reports and notifier signals already on their way are
    // ignored. deleteLater is used because the window procedure may call this from inside this
    // watch's own customEvent.
    void Retire()
    {
        Retired = true;
        Read.setEnabled(false);
        Write.setEnabled(false);
        deleteLater();
    }

    // Reading stays off after FD_CLOSE, since nothing more follows, and during a connect, whose
    // outcome WriteReady reports instead.
    void ArmRead()
    {
        if (!Retired && !CloseReported && !Connecting)
            Read.setEnabled(true);
    }
    void ArmWrite()
    {
        if (!Retired)
            Write.setEnabled(true);
    }
    // Datagram sockets get no FD_CONNECT. A connect that has already finished is reported at once;
    // otherwise writability signals that it has finished.
    void StartConnect(bool finished)
    {
        if (Retired || Datagram)
            return;
        if (finished) {
            Connected(0);
            return;
        }
        Connecting = true;
        Read.setEnabled(false);
        Write.setEnabled(true);
    }

protected:
    // Reports arrive as posted events rather than being sent straight from the notifier, so they
    // queue behind messages posted to the window earlier. Reports queued before Retire are
    // dropped.
    void customEvent(QEvent* e) override
    {
        if (e->type() != ReportType() || Retired)
            return;
        auto* report = static_cast<ReportEvent*>(e);
        // The window's procedure runs here, in its own thread, and may close
        // the socket (retiring this watch) or destroy the window.
        SendMessage(Window, Msg, WPARAM(Socket),
                    WSAMAKESELECTREPLY(WORD(report->Event), WORD(report->Error)));
    }

private:
    // Conditions outside the selected event mask produce nothing.
    void Report(long event, int error)
    {
        if (Events & event)
            QCoreApplication::postEvent(this, new ReportEvent(event, error));
    }

    // On success, FD_WRITE follows FD_CONNECT and reading starts; on failure, only FD_CONNECT with
    // the error is reported.
    void Connected(int error)
    {
        Connecting = false;
        Report(FD_CONNECT, error);
        if (error == 0) {
            Report(FD_WRITE, 0);
            Read.setEnabled(true);
        }
    }

    void ReadReady()
    {
        Read.setEnabled(false);
        if (Retired)
            return;
        if (Listening) {
            Report(FD_ACCEPT, 0);
            return;
        }
        if (Datagram) {
            Report(FD_READ, 0);
            return;
        }
        int waiting = 0;
        // Queued bytes mean data. Nothing queued can mean end of stream or an error, which the
        // one-byte peek tells apart; a would-block or interrupted peek simply re-arms the
        // notifier.
        if (::ioctl(Socket, FIONREAD, &waiting) == 0 && waiting > 0) {
            Report(FD_READ, 0);
            return;
        }
        char byte;
        ssize_t peeked = ::recv(Socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (peeked > 0) {
            Report(FD_READ, 0);
        } else if (peeked == 0) {
            CloseReported = true;
            Report(FD_CLOSE, 0);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            Read.setEnabled(true);
        } else {
            CloseReported = true;
            Report(FD_CLOSE, WinsockErrorFromErrno(errno));
        }
    }

    void WriteReady()
    {
        Write.setEnabled(false);
        if (Retired)
            return;
        if (Connecting) {
            int error = 0;
            socklen_t length = sizeof error;
            // During a connect, SO_ERROR holds its outcome: 0 on success, else the errno value of
            // the failure.
            if (::getsockopt(Socket, SOL_SOCKET, SO_ERROR, &error, &length) < 0)
                error = errno;
            Connected(WinsockErrorFromErrno(error));
            return;
        }
        Report(FD_WRITE, 0);
    }

    SOCKET Socket;
    HWND Window;
    UINT Msg;
    long Events;
    QSocketNotifier Read;
    QSocketNotifier Write;
    bool Datagram = false;
    bool Listening = false;
    bool Connecting = false;
    bool CloseReported = false;
    bool Retired = false;
};

struct SelectRegistry {
    std::mutex Lock;
    // QPointer makes an entry whose watch has been deleted read as null instead of dangling.
    std::unordered_map<SOCKET, QPointer<SelectWatch>> Watches;
};

SelectRegistry& Selects()
{
    static auto* registry = new SelectRegistry;
    return *registry;
}

// Runs `action` on the socket's watch in the watch's thread: at once when
// that is the calling thread, else queued there.
template <class Action> void WithWatch(SOCKET s, Action action)
{
    SelectRegistry& r = Selects();
    std::lock_guard<std::mutex> guard(r.Lock);
    auto found = r.Watches.find(s);
    if (found == r.Watches.end() || !found->second)
        return;
    SelectWatch* watch = found->second;
    // Other threads queue the action to the watch's thread, where it runs after this returns; Qt
    // drops the queued call if the watch is deleted first.
    if (watch->thread() == QThread::currentThread())
        action(watch);
    else
        QMetaObject::invokeMethod(
            watch, [watch, action]() { action(watch); }, Qt::QueuedConnection);
}

// The entry is erased under the lock and the watch retired outside it. Another thread's retirement
// is queued and rechecks the QPointer, since the watch may be gone by then.
void RetireWatch(SOCKET s)
{
    SelectRegistry& r = Selects();
    QPointer<SelectWatch> watch;
    {
        std::lock_guard<std::mutex> guard(r.Lock);
        auto found = r.Watches.find(s);
        if (found == r.Watches.end())
            return;
        watch = found->second;
        r.Watches.erase(found);
    }
    if (!watch)
        return;
    if (watch->thread() == QThread::currentThread())
        watch->Retire();
    else
        QMetaObject::invokeMethod(
            watch,
            [watch]() {
                if (watch)
                    watch->Retire();
            },
            Qt::QueuedConnection);
}

} // namespace

int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT wMsg, long lEvent)
{
    // Any earlier watch is retired first, so each call replaces the previous selection; a zero
    // message or event mask then just cancels it after the descriptor check.
    RetireWatch(s);
    int flags = ::fcntl(s, F_GETFL);
    if (flags < 0) {
        WSASetLastError(WSAENOTSOCK);
        return SOCKET_ERROR;
    }
    if (wMsg == 0 || lEvent == 0)
        return 0;
    MessageWindow* window = FindMessageWindow(hWnd);
    if (!window || window->thread() != QThread::currentThread()) {
        WSASetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    // The socket is switched to non-blocking mode, and the watch is created in the calling thread,
    // which must be the window's.
    if (::fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0) {
        WSASetLastError(WinsockErrorFromErrno(errno));
        return SOCKET_ERROR;
    }
    auto* watch = new SelectWatch(s, hWnd, wMsg, lEvent);
    SelectRegistry& r = Selects();
    std::lock_guard<std::mutex> guard(r.Lock);
    r.Watches[s] = watch;
    return 0;
}

namespace winsockselect {

void Received(SOCKET s)
{
    WithWatch(s, [](SelectWatch* watch) { watch->ArmRead(); });
}

void Accepted(SOCKET s)
{
    WithWatch(s, [](SelectWatch* watch) { watch->ArmRead(); });
}

void SendBlocked(SOCKET s)
{
    WithWatch(s, [](SelectWatch* watch) { watch->ArmWrite(); });
}

// finished is captured by value because the action may run later in the watch's thread.
void ConnectStarted(SOCKET s, bool finished)
{
    WithWatch(s, [finished](SelectWatch* watch) { watch->StartConnect(finished); });
}

void Closing(SOCKET s)
{
    RetireWatch(s);
}

} // namespace winsockselect
