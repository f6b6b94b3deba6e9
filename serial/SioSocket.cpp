/*
 * Provides a Winsock-style socket component on top of POSIX sockets. Each socket call first checks
 * that startup succeeded and then runs the POSIX call. Through Checked, it turns errno into a
 * Winsock code, stores that as the last error and passes it to DoError, which calls OnWsError or
 * throws. SetAsyncStyles makes a socket non-blocking and attaches Qt socket notifiers whose
 * callbacks post CM_SIOSOCKET messages to a hidden window. CMSIOSocketMessage then dispatches each
 * event to its Do handler and re-arms the read notifier. The FWatches map, keyed by socket, is
 * shared by the notifiers, the message handler and CloseSocket.
 */
#include "serial/SioSocket.h"

#include "serial/SioErrors.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

namespace {

class TSocketWindow : public MessageWindow {
public:
    explicit TSocketWindow(TSioSocket* aOwner) : FOwner(aOwner) {}
    void WndProc(TMessage& Message) override
    {
        // Routes posted socket events back to the owner, and agreeing to the end-session query
        // keeps this window from holding up a shutdown.
        if (Message.Msg == CM_SIOSOCKET)
            FOwner->CMSIOSocketMessage(Message);
        else if (Message.Msg == 17) // WM_QUERYENDSESSION
            Message.Result = 1;
    }

private:
    TSioSocket* FOwner;
};

int LastWsError()
{
    return WinsockErrorFromErrno(errno);
}

} // namespace

bool LoadWinsock()
{
    return true;
}

ESioSocketException::ESioSocketException(int32_t Code) : Exception(KivoLoadStr(Code)), ErrorCode(Code) {}

// KivoLoadStr(Code) is the argument for the format that MessageNumberToString gives for
// ecWinsockNotInitialized, and the output is cut to fit the 512-byte buffer.
ESioSocketException::ESioSocketException(int32_t Code, bool) : Exception(""), ErrorCode(Code)
{
    char text[512];
    std::snprintf(text, sizeof text, MessageNumberToString(ecWinsockNotInitialized).c_str(),
                  KivoLoadStr(Code).c_str());
    Message = text;
}

TSioSocket::TSioSocket(TComponent* AOwner) : TComponent(AOwner)
{
    // A failed step stores its code in FStartupError and shows it, and every later socket call
    // then throws through CheckLoaded. The window exists only once WSAStartup has succeeded.
    if (!LoadWinsock()) {
        FStartupError = ecWinsockNotLoaded;
        ShowErrorMessage(FStartupError);
        return;
    }
    int result = WSAStartup(MAKEWORD(1, 1), &FData);
    if (result != 0) {
        FStartupError = result;
        ShowErrorMessage(FStartupError);
        return;
    }
    FWindow = std::make_unique<TSocketWindow>(this);
    if (FData.wVersion != MAKEWORD(1, 1)) {
        FStartupError = ecWinsockWrongVersion;
        ShowErrorMessage(FStartupError);
    }
}

TSioSocket::~TSioSocket()
{
    FWatches.clear();
    if (!FStartupError)
        WSACleanup();
}

void TSioSocket::CheckLoaded()
{
    if (FStartupError)
        throw ESioSocketException(FStartupError, true);
}

int32_t TSioSocket::Checked(SOCKET Socket, int32_t Result, bool IgnoreWouldBlock)
{
    // The result is returned unchanged, so the caller still sees -1. The mapped code is stored
    // first, so GetLastError reports it even inside OnWsError. A would-block result skips DoError
    // only where the caller asks, as reads, writes, connect, listen and shutdown do.
    if (Result < 0) {
        int error = LastWsError();
        WSASetLastError(error);
        if (!(IgnoreWouldBlock && error == WSAEWOULDBLOCK))
            DoError(Socket, error);
    }
    return Result;
}

SOCKET TSioSocket::CreateSocket()
{
    CheckLoaded();
    SOCKET s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        throw ESioSocketException(LastWsError());
    return s;
}

SOCKET TSioSocket::AcceptSocket(SOCKET Socket, sockaddr_in& Addr)
{
    CheckLoaded();
    socklen_t length = sizeof Addr;
    // Would-block is not ignored here, so a non-blocking accept with nothing pending reaches
    // DoError.
    return Checked(Socket, ::accept4(Socket, reinterpret_cast<sockaddr*>(&Addr), &length, SOCK_CLOEXEC),
                   false);
}

int32_t TSioSocket::BindSocket(SOCKET Socket, const sockaddr_in& Addr)
{
    CheckLoaded();
    return Checked(Socket, ::bind(Socket, reinterpret_cast<const sockaddr*>(&Addr), sizeof Addr), false);
}

int32_t TSioSocket::ConnectSocket(SOCKET Socket, const sockaddr_in& Addr)
{
    CheckLoaded();
    int result = ::connect(Socket, reinterpret_cast<const sockaddr*>(&Addr), sizeof Addr);
    // An in-progress non-blocking connect becomes would-block, as Winsock reports it, and is
    // ignored. Its outcome arrives later as FD_CONNECT from the write notifier.
    if (result < 0 && errno == EINPROGRESS)
        errno = EWOULDBLOCK;
    return Checked(Socket, result, true);
}

int32_t TSioSocket::ListenSocket(SOCKET Socket, int32_t Backlog)
{
    CheckLoaded();
    return Checked(Socket, ::listen(Socket, Backlog), true);
}

int32_t TSioSocket::ReadSocket(SOCKET Socket, void* Buf, int32_t Size, int32_t Flags)
{
    CheckLoaded();
    // A negative Size reads 0 bytes, and MSG_DONTWAIT keeps each read non-blocking even on a
    // socket never passed to SetAsyncStyles.
    return Checked(Socket, int32_t(::recv(Socket, Buf, size_t(std::max(Size, 0)), Flags | MSG_DONTWAIT)),
                   true);
}

int32_t TSioSocket::WriteSocket(SOCKET Socket, const void* Buf, int32_t Size, int32_t Flags)
{
    CheckLoaded();
    // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE.
    return Checked(
        Socket, int32_t(::send(Socket, Buf, size_t(std::max(Size, 0)), Flags | MSG_DONTWAIT | MSG_NOSIGNAL)),
        true);
}

int32_t TSioSocket::ShutdownSocket(SOCKET Socket, int32_t How)
{
    CheckLoaded();
    return Checked(Socket, ::shutdown(Socket, How), true);
}

int32_t TSioSocket::CloseSocket(SOCKET Socket)
{
    CheckLoaded();
    // Erasing the watch first destroys its notifiers, so none fires for a closed or reused
    // descriptor.
    FWatches.erase(Socket);
    return Checked(Socket, ::close(Socket), false);
}

int32_t TSioSocket::SetSocketOptions(SOCKET Socket, int32_t Level, int32_t OptName, const void* OptVal,
                                     int32_t OptLen)
{
    CheckLoaded();
    return Checked(Socket, ::setsockopt(Socket, Level, OptName, OptVal, socklen_t(OptLen)), false);
}

void TSioSocket::Post(SOCKET Socket, long Event, int Error)
{
    // WPARAM carries the socket and LParam packs the event and error, which CMSIOSocketMessage
    // unpacks. Posting defers the handlers to the message loop.
    PostMessage(FWindow->Handle(), CM_SIOSOCKET, WPARAM(Socket),
                wsaMakeSelectReply(WORD(Event), WORD(Error)));
}

int32_t TSioSocket::SetAsyncStyles(SOCKET Socket, long Events)
{
    CheckLoaded();
    ::fcntl(Socket, F_SETFL, ::fcntl(Socket, F_GETFL) | O_NONBLOCK);
    // A repeated call replaces the earlier notifiers, so the last event mask wins.
    Watch& w = FWatches[Socket];
    w.Events = Events;
    w.Read.reset();
    w.Write.reset();
    if (Events & (FD_READ | FD_ACCEPT | FD_CLOSE)) {
        w.Read = std::make_unique<QSocketNotifier>(Socket, QSocketNotifier::Read);
        QObject::connect(w.Read.get(), &QSocketNotifier::activated, [this, Socket] {
            auto found = FWatches.find(Socket);
            if (found == FWatches.end())
                return;
            Watch& watch = found->second;
            if (watch.Events & FD_ACCEPT) {
                // One notification per connection: asked again once accepted.
                watch.Read->setEnabled(false);
                Post(Socket, FD_ACCEPT, 0);
                return;
            }
            char probe;
            // Peeking one byte tells data (n > 0), an orderly close (0) and an error apart without
            // consuming anything. EAGAIN is a spurious wake-up and leaves the notifier on.
            ssize_t n = ::recv(Socket, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
            if (n > 0) {
                if (watch.Events & FD_READ)
                    Post(Socket, FD_READ, 0);
                // Level-triggered: wait for the reader before asking again.
                watch.Read->setEnabled(false);
            } else if (n == 0 || errno != EAGAIN) {
                watch.Read->setEnabled(false);
                if (watch.Events & FD_CLOSE)
                    Post(Socket, FD_CLOSE, n == 0 ? 0 : LastWsError());
            }
        });
    }
    if (Events & (FD_WRITE | FD_CONNECT)) {
        // The first writable report after a connect means the connect has finished, and SO_ERROR
        // holds its result.
        w.Connecting = Events & FD_CONNECT;
        w.Write = std::make_unique<QSocketNotifier>(Socket, QSocketNotifier::Write);
        QObject::connect(w.Write.get(), &QSocketNotifier::activated, [this, Socket] {
            auto found = FWatches.find(Socket);
            if (found == FWatches.end())
                return;
            Watch& watch = found->second;
            // Nothing re-enables the write notifier, so FD_WRITE is posted at most once per
            // SetAsyncStyles call.
            watch.Write->setEnabled(false);
            if (watch.Connecting) {
                watch.Connecting = false;
                int error = 0;
                socklen_t length = sizeof error;
                ::getsockopt(Socket, SOL_SOCKET, SO_ERROR, &error, &length);
                // A failed connect posts FD_CONNECT with its error, which CMSIOSocketMessage sends
                // to DoError instead of DoConnect, and no FD_WRITE follows.
                Post(Socket, FD_CONNECT, error ? WinsockErrorFromErrno(error) : 0);
                if (error)
                    return;
            }
            if (watch.Events & FD_WRITE)
                Post(Socket, FD_WRITE, 0);
        });
    }
    return 0;
}

namespace {

bool PollOne(SOCKET Socket, short Events, int32_t TimeOut)
{
    pollfd p{Socket, Events, 0};
    // A hang-up or error also counts as ready, so the next read or write reports it. TimeOut is in
    // milliseconds: -1 waits without limit and 0 returns at once.
    return ::poll(&p, 1, TimeOut) > 0 && (p.revents & (Events | POLLHUP | POLLERR));
}

} // namespace

bool TSioSocket::CanReadSocket(SOCKET Socket, int32_t TimeOut)
{
    return PollOne(Socket, POLLIN, TimeOut);
}

bool TSioSocket::CanWriteSocket(SOCKET Socket, int32_t TimeOut)
{
    return PollOne(Socket, POLLOUT, TimeOut);
}

std::string TSioSocket::NetAddr2String(in_addr InAddr)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &InAddr, text, sizeof text);
    return text;
}

in_addr TSioSocket::String2NetAddr(const std::string& S)
{
    in_addr a{};
    if (::inet_pton(AF_INET, S.c_str(), &a) != 1)
        a.s_addr = INADDR_NONE;
    return a;
}

std::string TSioSocket::LookupAddress(in_addr InAddr)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr = InAddr;
    char host[NI_MAXHOST] = {};
    // NI_NAMEREQD makes an address without a name return empty rather than its numeric form.
    if (::getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof sa, host, sizeof host, nullptr, 0,
                      NI_NAMEREQD) != 0)
        return {};
    return host;
}

in_addr TSioSocket::LookupName(const std::string& Name)
{
    in_addr result{};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    // Only the first IPv4 result is used, and a failed lookup gives a zeroed in_addr.
    if (::getaddrinfo(Name.c_str(), nullptr, &hints, &list) == 0 && list) {
        result = reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr;
        ::freeaddrinfo(list);
    }
    return result;
}

std::string TSioSocket::LookupPort(uint16_t Port)
{
    servent entry{}, *found = nullptr;
    char buffer[1024];
    ::getservbyport_r(::htons(Port), nullptr, &entry, buffer, sizeof buffer, &found);
    return found ? found->s_name : std::string();
}

uint16_t TSioSocket::LookupService(const std::string& Service)
{
    servent entry{}, *found = nullptr;
    char buffer[1024];
    ::getservbyname_r(Service.c_str(), nullptr, &entry, buffer, sizeof buffer, &found);
    // s_port is in network order, so it is swapped back, and an unknown service gives 0.
    return found ? ::ntohs(uint16_t(found->s_port)) : 0;
}

std::string TSioSocket::GetLocalHost()
{
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

std::string TSioSocket::GetLocalAddress()
{
    return NetAddr2String(LookupName(GetLocalHost()));
}

std::string TSioSocket::GetDescription()
{
    return FData.szDescription;
}

std::string TSioSocket::GetSystemStatus()
{
    return FData.szSystemStatus;
}

HWND TSioSocket::GetHandle() const
{
    return FWindow ? FWindow->Handle() : nullptr;
}

int32_t TSioSocket::GetLastError()
{
    return WSAGetLastError();
}

void TSioSocket::CMSIOSocketMessage(TMessage& Message)
{
    const SOCKET socket = SOCKET(Message.WParam);
    const WORD event = wsaGetSelectEvent(Message.LParam);
    const WORD error = wsaGetSelectError(Message.LParam);
    // An error outranks the event, so a failed connect or close reaches DoError only.
    if (error) {
        DoError(socket, error);
        return;
    }
    switch (event) {
    case FD_ACCEPT:
        DoAccept(socket);
        // The accept notifier was turned off when it fired and is re-armed after the handler, so a
        // connection left unaccepted is reported again.
        if (auto found = FWatches.find(socket); found != FWatches.end() && found->second.Read)
            found->second.Read->setEnabled(true);
        break;
    case FD_CONNECT:
        DoConnect(socket);
        break;
    case FD_CLOSE:
        DoDisconnect(socket);
        break;
    case FD_READ:
        DoRead(socket);
        // Read notifications come again while data remains.
        if (auto found = FWatches.find(socket); found != FWatches.end() && found->second.Read)
            found->second.Read->setEnabled(true);
        break;
    case FD_WRITE:
        DoWrite(socket);
        break;
    default:
        break;
    }
}

void TSioSocket::DoAccept(SOCKET Socket)
{
    if (OnWsAccept)
        OnWsAccept(this, Socket);
}

void TSioSocket::DoConnect(SOCKET Socket)
{
    if (OnWsConnect)
        OnWsConnect(this, Socket);
}

void TSioSocket::DoDisconnect(SOCKET Socket)
{
    if (OnWsDisconnect)
        OnWsDisconnect(this, Socket);
}

void TSioSocket::DoRead(SOCKET Socket)
{
    if (OnWsRead)
        OnWsRead(this, Socket);
}

void TSioSocket::DoWrite(SOCKET Socket)
{
    if (OnWsWrite)
        OnWsWrite(this, Socket);
}

void TSioSocket::DoError(SOCKET Socket, int32_t ErrCode)
{
    // Without a handler the error is thrown, either out of the socket call that failed or out of
    // the message handling.
    if (OnWsError)
        OnWsError(this, Socket, ErrCode);
    else
        throw ESioSocketException(ErrCode);
}
