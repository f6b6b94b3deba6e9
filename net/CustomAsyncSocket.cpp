/*
 * Drives one nonblocking IPv4 socket through notifications posted to a hidden TSocketWindow, which
 * hands each one to WndProc. WMASyncSelect splits the event bits and runs the connect, read,
 * write, accept and close steps, which raise the user's events through the Trigger methods.
 * Sending queues bytes in BufList, and TryToSend drains it as the system takes them, with AllSent
 * marking an empty queue. Connect, Listen and Dup each start a new Session, which is stamped in
 * posted write notifications so stale ones are dropped. Settings change only while closed, resolve
 * lazily and reset on close; errors go through RaiseException to OnError or a throw.
 */
#include "net/CustomAsyncSocket.h"

#include "net/SocketResolve.h"
#include "platform/os/Clock.h"
#include "platform/os/MessagePump.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/StrUtils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/tcp.h>

namespace {

// Notifications asked for by Connect, for stream, datagram and raw sockets alike.
constexpr long ConnectEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE | FD_ACCEPT;
// Asked for by Listen; FD_CONNECT is left out.
constexpr long ListenEvents = FD_READ | FD_WRITE | FD_ACCEPT | FD_CLOSE;
// Asked for on a handle given to Dup, which starts out connected; FD_ACCEPT is left out.
constexpr long DupEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
// Bytes read and dropped per pass by ASyncReceive when no OnDataAvailable handler is set.
constexpr int DrainChunk = 1024;
// Bytes ReceiveStr tries to read when FIONREAD reports none waiting.
constexpr int ReceiveStrDefault = 255;
// Longest wait of each Flush step between send attempts, in milliseconds.
constexpr int FlushStepMs = 50;
// Longest wait of each WaitForClose step, in milliseconds.
constexpr int WaitStepMs = 100;

// Errors after which TryToSend treats the session as over: it closes and reports OnSessionClosed
// instead of raising an error.
bool IsSessionLost(int error)
{
    return error == WSAECONNRESET || error == WSAENOTSOCK || error == WSAENOTCONN || error == WSAEINVAL ||
           error == WSAECONNABORTED;
}

// Expects the address in network byte order, as inet_addr and host replies give it.
AnsiString Dotted(uint32_t address)
{
    in_addr in;
    in.s_addr = address;
    return AsyncSocketCall_inet_ntoa(in);
}

} // namespace

// ---------------------------------------------------------------------------
// The hidden window

void TSocketWindow::WndProc(TMessage& Message)
{
    // After Dispose the socket is gone, and messages still queued for this window are dropped
    // here.
    if (!Socket)
        return;
    // Counts nested dispatches: a handler that pumps messages (Flush, WaitForClose) re-enters
    // here, and a handler may dispose the window while it runs.
    ++Depth;
    try {
        Socket->WndProc(Message);
    } catch (std::exception& E) {
        // A handler's failure ends here, as the socket decides; it never
        // reaches the event loop.
        if (Socket) {
            // Socket is read again, since the failing handler may have disposed the window; an
            // exception from the background handler is swallowed as well.
            try {
                Socket->HandleBackGroundException(E);
            } catch (...) {
            }
        }
    } catch (...) {
    }
    --Depth;
    // A Dispose during dispatch only marked the window. It is deleted once the outermost dispatch
    // has returned, through deleteLater, since this object is still on the call stack.
    if (Disposed && Depth == 0)
        deleteLater();
}

// Deletes at once when no message is being handled; otherwise it leaves that to WndProc, which
// checks Disposed as its dispatch unwinds.
void TSocketWindow::Dispose()
{
    Retire();
    Socket = nullptr;
    if (Depth == 0)
        delete this;
    else
        Disposed = true;
}

// ---------------------------------------------------------------------------
// Life cycle

TCustomAsyncSocket::TCustomAsyncSocket(TComponent* AOwner) : TComponent(AOwner)
{
    // The window comes first, so its handle is there for any later notification or name look-up
    // request.
    AllocateSocketHWnd();
    DnsResultList = std::make_unique<TStringList>();
    // Called by qualified name, so this class's version runs whatever a derived class overrides.
    TCustomAsyncSocket::AssignDefaultValue();
    // Paired with AsyncSocketReleaseRef in the destructor.
    AsyncSocketAddRef();
}

TCustomAsyncSocket::~TCustomAsyncSocket()
{
    // Marks the component as going, so the close and cancel below fire no OnSessionClosed and no
    // OnDnsLookupDone.
    Destroying();
    // Any error raised while closing stops here, so none leaves the destructor.
    try {
        CancelDnsLookup();
        if (State != wsClosed)
            Close();
    } catch (...) {
    }
    // A handle can remain while the state is already closed, and Close does nothing then, so the
    // handle is closed directly.
    if (HSocket != INVALID_SOCKET) {
        AsyncSocketCall_closesocket(HSocket);
        HSocket = INVALID_SOCKET;
    }
    BufList.clear();
    AsyncSocketReleaseRef();
    // The window goes last, after every call above that may still use its handle.
    DeallocateSocketHWnd();
}

void TCustomAsyncSocket::AllocateSocketHWnd()
{
    Window = new TSocketWindow(this);
}

void TCustomAsyncSocket::DeallocateSocketHWnd()
{
    if (Window) {
        // Dispose defers the deletion while a message is being handled, as when ThreadDetach or
        // the destructor runs inside an event.
        Window->Dispose();
        Window = nullptr;
    }
}

HWND TCustomAsyncSocket::GetWindowHandle() const
{
    // Null between ThreadDetach and ThreadAttach.
    return Window ? Window->Handle() : nullptr;
}

// Puts the connection settings back to their defaults. InternalClose calls it after a close, so a
// new Connect needs Addr and Port set again. The remote texts are kept but marked unassigned, so
// SetRemoteText does not ignore setting the same text again. Fields not named here, such as
// ReuseAddr, ComponentOptions and the send flags, survive a close.
void TCustomAsyncSocket::AssignDefaultValue()
{
    // Zeroed so the unused bytes of the address are zero when it is passed to connect or bind.
    std::memset(&Sin, 0, sizeof Sin);
    Sin.sin_family = AF_INET;
    AddrFormat = AF_INET;
    AddrAssigned = AddrResolved = false;
    PortAssigned = PortResolved = false;
    ProtoStr = "tcp";
    // Assigned from the start, so Connect and Listen use TCP when Proto is never set.
    ProtoAssigned = true;
    ProtoResolved = false;
    Proto = IPPROTO_TCP;
    SocketType = SOCK_STREAM;
    LocalPortStr = "0";
    LocalPortResolved = false;
    // Means any local address: BindSocket maps it to INADDR_ANY, and Connect binds a stream socket
    // only when this or the local port differs.
    LocalAddr = "0.0.0.0";
    // Graceful close unless the caller asks otherwise: a reset would throw
    // away the unsent tail of what was just sent.
    LingerOnOff = wsLingerOff;
    LingerTimeout = 0;
    HSocket = INVALID_SOCKET;
    SelectEvent = 0;
    State = wsClosed;
    AllSent = true;
    ReadCount = 0;
    Paused = false;
    CloseInvoked = false;
    // In seconds; Flush waits at most this long, and 0 or less means no limit.
    FlushTimeout = 60;
}

// ---------------------------------------------------------------------------
// Properties

void TCustomAsyncSocket::SetRemoteText(AnsiString& Stored, bool& Assigned, bool& Resolved,
                                       const AnsiString& Value, const char* What)
{
    AnsiString text = Trim(Value);
    // Setting the text already assigned is a no-op, even on an open socket, so rewriting unchanged
    // settings raises nothing.
    if (Assigned && text == Stored)
        return;
    if (State != wsClosed) {
        RaiseException(AnsiString("Cannot change ") + What + " if not closed");
        return;
    }
    Stored = text;
    // An empty text leaves the property unassigned, and Connect and Listen then refuse to start.
    Assigned = !text.empty();
    // Forces the next Connect or Listen to resolve the new text.
    Resolved = false;
}

void TCustomAsyncSocket::SetAddr(const AnsiString& Value)
{
    SetRemoteText(AddrStr, AddrAssigned, AddrResolved, Value, "Addr");
}

void TCustomAsyncSocket::SetRemotePort(const AnsiString& Value)
{
    SetRemoteText(PortStr, PortAssigned, PortResolved, Value, "Port");
}

void TCustomAsyncSocket::SetProto(const AnsiString& Value)
{
    SetRemoteText(ProtoStr, ProtoAssigned, ProtoResolved, Value, "Proto");
}

void TCustomAsyncSocket::SetLocalAddr(const AnsiString& Value)
{
    if (State != wsClosed) {
        RaiseException("Cannot change LocalAddr if not closed");
        return;
    }
    // An empty value means any local address.
    LocalAddr = Value.empty() ? AnsiString("0.0.0.0") : Value;
}

void TCustomAsyncSocket::SetLocalPort(const AnsiString& Value)
{
    if (State != wsClosed) {
        RaiseException("Cannot change LocalPort if not closed");
        return;
    }
    // Stored untrimmed and resolved on the next Connect; "0" lets the system choose the port.
    LocalPortStr = Value;
    LocalPortResolved = false;
}

int TCustomAsyncSocket::GetReqVerLow() const
{
    return AsyncSocketReqVerLow();
}

void TCustomAsyncSocket::SetReqVerLow(int Value)
{
    // The value is cut to a byte: 258 becomes 2. The error code is set so that SocketError reports
    // an invalid argument.
    if (!AsyncSocketSetReqVerLow(BYTE(Value))) {
        WSASetLastError(WSAEINVAL);
        SocketError("SetReqVerLow: WinSock version can't be changed now");
    }
}

int TCustomAsyncSocket::GetReqVerHigh() const
{
    return AsyncSocketReqVerHigh();
}

void TCustomAsyncSocket::SetReqVerHigh(int Value)
{
    if (!AsyncSocketSetReqVerHigh(BYTE(Value))) {
        WSASetLastError(WSAEINVAL);
        SocketError("SetReqVerHigh: WinSock version can't be changed now");
    }
}

TSocketSendFlags TCustomAsyncSocket::GetSendFlags() const
{
    // Maps the raw flag back to the property: 0 is normal and MSG_OOB is urgent; any other value
    // raises.
    if (SendFlagsValue == 0)
        return wsSendNormal;
    if (SendFlagsValue == MSG_OOB)
        return wsSendUrgent;
    // RaiseException is not const, hence the cast.
    const_cast<TCustomAsyncSocket*>(this)->RaiseException("Invalid internal SendFlags");
    return wsSendNormal;
}

void TCustomAsyncSocket::SetSendFlags(TSocketSendFlags Value)
{
    switch (Value) {
    case wsSendNormal:
        SendFlagsValue = 0;
        break;
    case wsSendUrgent:
        SendFlagsValue = MSG_OOB;
        break;
    default:
        RaiseException("Invalid SendFlags");
    }
}

int64_t TCustomAsyncSocket::BufferedByteCount() const
{
    // Sums the unread bytes of every queued buffer; PutDataInSendBuffer checks the total against
    // SendBufferLimit.
    int64_t total = 0;
    for (const auto& buffer : BufList)
        total += buffer->Unread();
    return total;
}

// ---------------------------------------------------------------------------
// Errors and events

void TCustomAsyncSocket::RaiseException(const AnsiString& Msg)
{
    // With an OnError handler the message is dropped, the handler is called and this returns.
    // Callers therefore return right after calling it rather than counting on a throw.
    if (OnError) {
        TriggerError();
        return;
    }
    throw ESocketException(Msg);
}

void TCustomAsyncSocket::RaiseExceptionFmt(const AnsiString& Fmt, std::initializer_list<TVarRec> Args)
{
    RaiseException(Format(Fmt, Args));
}

void TCustomAsyncSocket::SocketError(const AnsiString& FuncName)
{
    // Reads the last socket error and builds "Error <code> in function <FuncName>", followed by a
    // line describing the code.
    int code = AsyncSocketCall_WSAGetLastError();
    AnsiString line =
        "Error " + IntToStr(code) + " in function " + FuncName + "\r\n" + AsyncSocketErrorDesc(code);
    // A reset or unconnected socket is closed first, with OnSessionClosed if it was open, so it is
    // already closed when the error is raised.
    if (code == WSAECONNRESET || code == WSAENOTCONN) {
        if (HSocket != INVALID_SOCKET)
            AsyncSocketCall_closesocket(HSocket);
        HSocket = INVALID_SOCKET;
        if (State != wsClosed)
            TriggerSessionClosed(WORD(code));
        ChangeState(wsClosed);
    }
    // Saved so an OnError handler can read the code.
    LastError = code;
    RaiseException(line);
}

void TCustomAsyncSocket::HandleBackGroundException(std::exception& E)
{
    bool CanClose = true;
    // OnBgException may clear CanClose to keep the session; otherwise the socket is aborted with a
    // reset.
    if (OnBgException)
        OnBgException(this, E, CanClose);
    if (CanClose)
        Abort();
}

void TCustomAsyncSocket::ChangeState(TSocketState NewState)
{
    TSocketState old = State;
    // State is set before the event, so an OnChangeState handler sees the new state and may change
    // it again; Connect checks for that.
    State = NewState;
    // Setting the same state fires nothing.
    if (old != NewState)
        TriggerChangeState(old, NewState);
}

bool TCustomAsyncSocket::TriggerDataAvailable(WORD ErrCode)
{
    // Reports whether a handler exists; without one, ASyncReceive reads and drops the data itself.
    if (!OnDataAvailable)
        return false;
    OnDataAvailable(this, ErrCode);
    return true;
}

void TCustomAsyncSocket::TriggerSessionAvailable(WORD ErrCode)
{
    if (OnSessionAvailable)
        OnSessionAvailable(this, ErrCode);
}

void TCustomAsyncSocket::TriggerSessionConnectedSpecial(WORD ErrCode)
{
    // Connect for datagrams, Listen, and the connect and first read notifications all call this
    // one; here it only forwards.
    TriggerSessionConnected(ErrCode);
}

void TCustomAsyncSocket::TriggerSessionConnected(WORD ErrCode)
{
    if (OnSessionConnected)
        OnSessionConnected(this, ErrCode);
}

void TCustomAsyncSocket::TriggerSessionClosed(WORD ErrCode)
{
    if (OnSessionClosed)
        OnSessionClosed(this, ErrCode);
}

void TCustomAsyncSocket::TriggerDataSent(WORD ErrCode)
{
    if (OnDataSent)
        OnDataSent(this, ErrCode);
}

void TCustomAsyncSocket::TriggerChangeState(TSocketState OldState, TSocketState NewState)
{
    if (OnChangeState)
        OnChangeState(this, OldState, NewState);
}

void TCustomAsyncSocket::TriggerDNSLookupDone(WORD ErrCode)
{
    if (OnDnsLookupDone)
        OnDnsLookupDone(this, ErrCode);
}

void TCustomAsyncSocket::TriggerError()
{
    if (OnError)
        OnError(this);
}

void TCustomAsyncSocket::TriggerSendData(int BytesSent)
{
    if (OnSendData)
        OnSendData(this, BytesSent);
}

// ---------------------------------------------------------------------------
// Connecting and listening

bool TCustomAsyncSocket::Connect()
{
    // Refuses only when a handle is held and the state is open.
    if (HSocket != INVALID_SOCKET && State != wsClosed) {
        RaiseException("Connect: Socket already in use");
        return false;
    }
    if (!PortAssigned) {
        RaiseException("Connect: No Port Specified");
        return false;
    }
    if (!AddrAssigned) {
        RaiseException("Connect: No IP Address Specified");
        return false;
    }
    if (!ProtoAssigned) {
        RaiseException("Connect: No Protocol Specified");
        return false;
    }
    // Only parts whose Resolved flag is clear are looked up, so parts resolved before a later step
    // failed are not looked up again.
    try {
        if (!ProtoResolved) {
            Proto = AsyncSocketResolveProto(ProtoStr);
            // tcp gives a stream socket, udp a datagram socket, and anything else a raw socket.
            SocketType = Proto == IPPROTO_TCP ? SOCK_STREAM : Proto == IPPROTO_UDP ? SOCK_DGRAM : SOCK_RAW;
            ProtoResolved = true;
        }
        if (!PortResolved) {
            PortNum = AsyncSocketResolvePort(PortStr, ProtoStr);
            Sin.sin_port = htons(PortNum);
            PortResolved = true;
        }
        if (!LocalPortResolved) {
            LocalPortNum = AsyncSocketResolvePort(LocalPortStr, ProtoStr);
            LocalPortResolved = true;
        }
        if (!AddrResolved) {
            Sin.sin_addr.s_addr = AsyncSocketResolveHost(AddrStr);
            AddrResolved = true;
        }
    } catch (ESocketException& E) {
        // A failed look-up is raised again, prefixed "connect: ".
        RaiseException("connect: " + E.Message);
        return false;
    }

    // Data left from the last session is dropped, and AllSent set, before the new socket exists.
    DeleteBufferedData();
    HSocket = AsyncSocketCall_socket(AF_INET, SocketType, Proto);
    if (HSocket == INVALID_SOCKET) {
        SocketError("Connect (socket)");
        return false;
    }
    // A new session number: write notifications posted for an earlier socket carry the old one and
    // are dropped.
    ++Session;
    ChangeState(wsOpened);
    // An OnChangeState handler may have closed the socket or moved the state on; then the connect
    // stops.
    if (State != wsOpened) {
        AsyncSocketCall_WSASetLastError(WSAEINVAL);
        SocketError("Connect (Invalid operation in OnChangeState)");
        return false;
    }

    int on = 1;
    // Stream and raw sockets get the connection options here; the datagram branch below binds
    // instead.
    if (SocketType == SOCK_STREAM || SocketType == SOCK_RAW) {
        if (ReuseAddr && AsyncSocketCall_setsockopt(HSocket, SOL_SOCKET, SO_REUSEADDR,
                                                    reinterpret_cast<char*>(&on), sizeof on) != 0) {
            SocketError("setsockopt(SO_REUSEADDR)");
            return false;
        }
        if (SocketType == SOCK_STREAM && (ComponentOptions & wsoTcpNoDelay) &&
            AsyncSocketCall_setsockopt(HSocket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&on),
                                       sizeof on) != 0) {
            SocketError("setsockopt(IPPROTO_TCP, TCP_NODELAY)");
            return false;
        }
        SetLingerOption();
        // Keep-alive is set on every stream and raw socket Connect makes.
        if (AsyncSocketCall_setsockopt(HSocket, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<char*>(&on),
                                       sizeof on) != 0) {
            SocketError("setsockopt(SO_KEEPALIVE)");
            return false;
        }
        if ((LocalPortNum != 0 || LocalAddr != "0.0.0.0") && !BindSocket())
            return false;
    } else {
        // Connect always binds a datagram socket, so it has a local port, read back by BindSocket,
        // to receive on.
        if (!BindSocket())
            return false;
        if (MultiCast) {
            // 1 is the system's default multicast TTL, so only other values are set.
            if (MultiCastIpTTL != 1) {
                int ttl = MultiCastIpTTL;
                if (AsyncSocketCall_setsockopt(HSocket, IPPROTO_IP, IP_MULTICAST_TTL,
                                               reinterpret_cast<char*>(&ttl), sizeof ttl) != 0) {
                    SocketError("setsockopt(IP_MULTICAST_TTL)");
                    return false;
                }
            }
            // Sends multicast through the interface of the local address when one is set.
            if (LocalAddr != "0.0.0.0") {
                in_addr local;
                local.s_addr = AsyncSocketResolveHost(LocalAddr);
                if (AsyncSocketCall_setsockopt(HSocket, IPPROTO_IP, IP_MULTICAST_IF,
                                               reinterpret_cast<char*>(&local), sizeof local) != 0) {
                    SocketError("setsockopt(IP_MULTICAST_IF)");
                    return false;
                }
            }
        }
        // Sending to the broadcast address needs SO_BROADCAST.
        if (Sin.sin_addr.s_addr == INADDR_BROADCAST &&
            AsyncSocketCall_setsockopt(HSocket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&on),
                                       sizeof on) != 0) {
            SocketError("setsockopt(SO_BROADCAST)");
            return false;
        }
    }

    // Notifications are registered before connect, so the completion of a nonblocking connect is
    // not missed.
    SelectEvent = ConnectEvents;
    if (AsyncSocketCall_WSAAsyncSelect(HSocket, GetWindowHandle(), WM_ASYNCSELECT, SelectEvent) != 0) {
        SocketError("WSAAsyncSelect");
        return false;
    }
    // A datagram socket has no handshake, so it is connected at once and OnSessionConnected fires
    // inside Connect.
    if (SocketType == SOCK_DGRAM) {
        ChangeState(wsConnected);
        TriggerSessionConnectedSpecial(0);
        return true;
    }
    // Both an immediate success and WSAEWOULDBLOCK leave the socket in wsConnecting; Do_FD_CONNECT
    // moves it on when the notification arrives.
    if (AsyncSocketCall_connect(HSocket, reinterpret_cast<const sockaddr*>(&Sin), sizeof Sin) == 0 ||
        AsyncSocketCall_WSAGetLastError() == WSAEWOULDBLOCK) {
        ChangeState(wsConnecting);
        return true;
    }
    LastError = AsyncSocketCall_WSAGetLastError();
    SocketError("Connect");
    return false;
}

bool TCustomAsyncSocket::BindSocket()
{
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(LocalPortNum);
    local.sin_addr.s_addr = LocalAddr == "0.0.0.0" ? INADDR_ANY : AsyncSocketResolveHost(LocalAddr);
    if (AsyncSocketCall_bind(HSocket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        RaiseExceptionFmt("winsock.bind failed, error #%d", {AsyncSocketCall_WSAGetLastError()});
        return false;
    }
    int length = sizeof local;
    // Reads back the port the system gave. With LocalPortNum 0 it may be, say, 50123, which is
    // then stored in both LocalPortNum and LocalPortStr.
    if (AsyncSocketCall_getsockname(HSocket, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        RaiseExceptionFmt("winsock.getsockname failed, error #%d", {AsyncSocketCall_WSAGetLastError()});
        return false;
    }
    LocalPortNum = ntohs(local.sin_port);
    LocalPortStr = IntToStr(LocalPortNum);
    return true;
}

void TCustomAsyncSocket::SetLingerOption()
{
    // wsLingerNoSet leaves the system default. wsLingerOn with LingerTimeout 0 makes closesocket
    // reset the connection, which InternalAbort uses, and wsLingerOff closes gracefully.
    if (LingerOnOff == wsLingerNoSet)
        return;
    if (HSocket == INVALID_SOCKET) {
        RaiseException("Cannot set linger option at this time");
        return;
    }
    linger value{};
    value.l_onoff = LingerOnOff == wsLingerOn ? 1 : 0;
    value.l_linger = LingerTimeout;
    if (AsyncSocketCall_setsockopt(HSocket, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&value),
                                   sizeof value) != 0)
        SocketError("setsockopt(SO_LINGER)");
}

bool TCustomAsyncSocket::Listen()
{
    // Each missing setting is reported through SocketError as an invalid argument.
    if (!PortAssigned) {
        AsyncSocketCall_WSASetLastError(WSAEINVAL);
        SocketError("listen: port not assigned");
        return false;
    }
    if (!ProtoAssigned) {
        AsyncSocketCall_WSASetLastError(WSAEINVAL);
        SocketError("listen: protocol not assigned");
        return false;
    }
    if (!AddrAssigned) {
        AsyncSocketCall_WSASetLastError(WSAEINVAL);
        SocketError("listen: address not assigned");
        return false;
    }
    try {
        // A "raw_" prefix, in any case, asks for a raw socket: "raw_icmp" resolves "icmp", taking
        // at most 10 characters after the prefix.
        if (ProtoStr.size() >= 4 && SameText(ProtoStr.substr(0, 4), "raw_")) {
            SocketType = SOCK_RAW;
            Proto = AsyncSocketResolveProto(ProtoStr.substr(4, 10));
        } else {
            // Unlike Connect, the protocol is resolved on every call, and anything but udp listens
            // as a stream.
            Proto = AsyncSocketResolveProto(ProtoStr);
            SocketType = Proto == IPPROTO_UDP ? SOCK_DGRAM : SOCK_STREAM;
        }
        ProtoResolved = true;
        if (!PortResolved) {
            PortNum = AsyncSocketResolvePort(PortStr, ProtoStr);
            Sin.sin_port = htons(PortNum);
            PortResolved = true;
        }
        if (!AddrResolved) {
            Sin.sin_addr.s_addr = AsyncSocketResolveHost(AddrStr);
            AddrResolved = true;
        }
    } catch (ESocketException& E) {
        RaiseException("listen: " + E.Message);
        return false;
    }

    DeleteBufferedData();
    HSocket = AsyncSocketCall_socket(AF_INET, SocketType, Proto);
    if (HSocket == INVALID_SOCKET) {
        SocketError("socket");
        return false;
    }
    ++Session;
    // Fails the set-up step by step: the socket goes, the state stays closed.
    auto failAndClose = [this](const AnsiString& name) {
        // The error is saved first, since closesocket and ChangeState may overwrite it, and is set
        // back for SocketError.
        int error = AsyncSocketCall_WSAGetLastError();
        AsyncSocketCall_closesocket(HSocket);
        HSocket = INVALID_SOCKET;
        if (State != wsClosed) {
            CloseInvoked = true;
            ChangeState(wsClosed);
        }
        AsyncSocketCall_WSASetLastError(error);
        SocketError(name);
        return false;
    };
    int on = 1;
    if (ReuseAddr && AsyncSocketCall_setsockopt(HSocket, SOL_SOCKET, SO_REUSEADDR,
                                                reinterpret_cast<char*>(&on), sizeof on) != 0)
        return failAndClose("setsockopt(SO_REUSEADDR)");
    // Binds to Sin, built from Addr and Port, so for a listener these name the local address and
    // port.
    if (AsyncSocketCall_bind(HSocket, reinterpret_cast<const sockaddr*>(&Sin), sizeof Sin) != 0)
        return failAndClose("Bind");
    // wsBound is entered before listen, so GetXPort and GetXAddr answer from here on.
    ChangeState(wsBound);
    switch (SocketType) {
    case SOCK_STREAM:
        if (AsyncSocketCall_listen(HSocket, ListenBacklog) != 0)
            return failAndClose("Listen");
        ChangeState(wsListening);
        break;
    case SOCK_DGRAM:
        if (MultiCast) {
            ip_mreq request{};
            // Joins the group named by MultiCastAddrStr on the interface of the bound address.
            request.imr_multiaddr.s_addr = AsyncSocketCall_inet_addr(MultiCastAddrStr.c_str());
            request.imr_interface.s_addr = Sin.sin_addr.s_addr;
            if (AsyncSocketCall_setsockopt(HSocket, IPPROTO_IP, IP_ADD_MEMBERSHIP,
                                           reinterpret_cast<char*>(&request), sizeof request) != 0) {
                SocketError("setsockopt(IP_ADD_MEMBERSHIP)");
                return false;
            }
        }
        // A datagram listener passes through wsListening to wsConnected, which Send needs, and
        // reports a session at once.
        ChangeState(wsListening);
        ChangeState(wsConnected);
        TriggerSessionConnectedSpecial(0);
        break;
    case SOCK_RAW:
        // SIO_RCVALL asks a raw socket for every packet the interface receives.
        if (ComponentOptions & wsoSIO_RCVALL) {
            DWORD value = 1, returned = 0;
            if (AsyncSocketCall_WSAIoctl(HSocket, SIO_RCVALL, &value, sizeof value, nullptr, 0, &returned,
                                         nullptr, nullptr) != 0)
                return failAndClose("WSAIoctl(SIO_RCVALL)");
        }
        ChangeState(wsListening);
        ChangeState(wsConnected);
        TriggerSessionConnectedSpecial(0);
        break;
    default:
        SocketError("Listen: unexpected protocol.");
        return false;
    }
    // A handler of the state changes or of the session event above may have closed the socket.
    if (HSocket == INVALID_SOCKET)
        return false;
    SelectEvent = ListenEvents;
    if (AsyncSocketCall_WSAAsyncSelect(HSocket, GetWindowHandle(), WM_ASYNCSELECT, SelectEvent) != 0) {
        SocketError("WSAASyncSelect");
        return false;
    }
    return true;
}

SOCKET TCustomAsyncSocket::Accept()
{
    // Only a listening socket accepts. The new handle is returned and kept in ASocket, and the
    // peer's address is not kept.
    if (State != wsListening) {
        AsyncSocketCall_WSASetLastError(WSAEINVAL);
        SocketError("not a listening socket");
        return INVALID_SOCKET;
    }
    sockaddr_in peer{};
    int length = sizeof peer;
    ASocket = AsyncSocketCall_accept(HSocket, reinterpret_cast<sockaddr*>(&peer), &length);
    if (ASocket == INVALID_SOCKET)
        SocketError("Accept");
    return ASocket;
}

void TCustomAsyncSocket::Dup(SOCKET NewHSocket)
{
    // Both 0 and INVALID_SOCKET are refused as handles.
    if (NewHSocket == 0 || NewHSocket == INVALID_SOCKET) {
        AsyncSocketCall_WSASetLastError(WSAEINVAL);
        SocketError("Dup");
        return;
    }
    // A socket already open is closed first, without OnSessionClosed, and the new handle replaces
    // it.
    if (State != wsClosed) {
        if (HSocket != INVALID_SOCKET && AsyncSocketCall_closesocket(HSocket) != 0) {
            HSocket = INVALID_SOCKET;
            SocketError("Dup (closesocket)");
            return;
        }
        ChangeState(wsClosed);
    }
    HSocket = NewHSocket;
    ++Session;
    // The linger setting is applied to the new handle, as Connect does for its own.
    SetLingerOption();
    SelectEvent = DupEvents;
    if (AsyncSocketCall_WSAAsyncSelect(HSocket, GetWindowHandle(), WM_ASYNCSELECT, SelectEvent) != 0) {
        SocketError("WSAAsyncSelect");
        return;
    }
    // Ends in wsConnected without firing OnSessionConnected.
    DupConnected();
}

void TCustomAsyncSocket::DupConnected()
{
    ChangeState(wsConnected);
}

// ---------------------------------------------------------------------------
// Closing

void TCustomAsyncSocket::Close()
{
    // Graceful: the write side is shut before the handle is closed.
    InternalClose(true, 0);
}

void TCustomAsyncSocket::Abort()
{
    // Drops queued data and resets a connected TCP session.
    InternalAbort(0);
}

void TCustomAsyncSocket::CloseDelayed()
{
    // Posts the close, so it happens from the message loop after the current handler has returned.
    PostMessage(GetWindowHandle(), WM_CLOSE_DELAYED, 0, 0);
}

void TCustomAsyncSocket::Release()
{
    // Posts the release; WndProc then has the component deleted from the event loop.
    PostMessage(GetWindowHandle(), WM_ASYNCSOCKET_RELEASE, 0, 0);
}

void TCustomAsyncSocket::Shutdown(int How)
{
    if (HSocket != INVALID_SOCKET)
        AsyncSocketCall_shutdown(HSocket, How);
}

void TCustomAsyncSocket::InternalClose(bool Shut, WORD ErrCode)
{
    // With no handle the state is only set back, without OnSessionClosed.
    if (HSocket == INVALID_SOCKET) {
        if (State != wsClosed) {
            ChangeState(wsClosed);
            AssignDefaultValue();
        }
        return;
    }
    // A second close does nothing.
    if (State == wsClosed)
        return;
    // SHUT_WR sends the end of the stream before the handle goes.
    if (Shut)
        Shutdown(SHUT_WR);
    if (AsyncSocketCall_closesocket(HSocket) != 0) {
        int error = AsyncSocketCall_WSAGetLastError();
        HSocket = INVALID_SOCKET;
        // WSANOTINITIALISED counts as closed; any other failure closes the state and raises.
        if (error != WSANOTINITIALISED) {
            ChangeState(wsClosed);
            SocketError("Disconnect (closesocket)");
            return;
        }
    }
    HSocket = INVALID_SOCKET;
    ChangeState(wsClosed);
    // Guarded by CloseInvoked, so a close already reported fires no second OnSessionClosed here,
    // and none fires while the component is being destroyed.
    if (!IsDestroying() && !CloseInvoked) {
        CloseInvoked = true;
        TriggerSessionClosed(ErrCode);
    }
    try {
        // Also clears CloseInvoked for the next session; its errors are swallowed.
        AssignDefaultValue();
    } catch (...) {
    }
}

void TCustomAsyncSocket::InternalAbort(WORD ErrCode)
{
    // A pending name look-up is cancelled, which fires OnDnsLookupDone with WSAEINTR.
    CancelDnsLookup();
    DeleteBufferedData();
    // A reset: the peer learns at once that the session is gone.
    if (State == wsConnected && Proto == IPPROTO_TCP && HSocket != INVALID_SOCKET) {
        LingerOnOff = wsLingerOn;
        LingerTimeout = 0;
        SetLingerOption();
    }
    // Closed without shutdown, which would send the end of the stream before the reset.
    InternalClose(false, ErrCode);
}

void TCustomAsyncSocket::Flush()
{
    // FlushTimeout 60 gives a deadline 60000 ms ahead; 0 or a negative value means no deadline.
    uint64_t deadline = GetTickCount64() + uint64_t(std::max(FlushTimeout, 0)) * 1000;
    while (HSocket != INVALID_SOCKET && !AllSent) {
        TryToSend();
        if (AllSent || HSocket == INVALID_SOCKET || Terminated)
            break;
        if (FlushTimeout > 0 && GetTickCount64() >= deadline)
            break;
        // The pump lets write notifications and other events run between attempts; a quit request
        // sets Terminated and ends the loop.
        PumpAndWait(FlushStepMs);
    }
}

// Has no deadline: it returns only when the socket closes or a quit is requested.
void TCustomAsyncSocket::WaitForClose()
{
    // The peer's close arrives as a notification, which closes this side;
    // data arriving meanwhile is delivered as usual.
    while (HSocket != INVALID_SOCKET && State != wsClosed && !Terminated)
        PumpAndWait(WaitStepMs);
}

// ---------------------------------------------------------------------------
// Sending

void TCustomAsyncSocket::DeleteBufferedData()
{
    BufList.clear();
    AllSent = true;
}

bool TCustomAsyncSocket::PutDataInSendBuffer(const void* Data, int Len)
{
    // SendBufferLimit 0 or less means no limit. With a limit of 65536, 60000 bytes queued and Len
    // 10000, nothing is queued and false is returned.
    if (SendBufferLimit > 0 && BufferedByteCount() + Len > SendBufferLimit)
        return false;
    const char* p = static_cast<const char*>(Data);
    if (BufList.empty())
        BufList.push_back(std::make_unique<TBuffer>(BufSize));
    // Each Write takes what fits in the last buffer; a new buffer of BufSize is added until all of
    // Len is queued.
    while (Len > 0) {
        int written = BufList.back()->Write(p, Len);
        p += written;
        Len -= written;
        if (Len > 0)
            BufList.push_back(std::make_unique<TBuffer>(BufSize));
    }
    return true;
}

int TCustomAsyncSocket::Send(const void* Data, int Len)
{
    // Sending needs a connected session, plain or through SOCKS.
    if (State != wsConnected && State != wsSocksConnected) {
        AsyncSocketCall_WSASetLastError(WSAENOTCONN);
        SocketError("Send");
        return -1;
    }
    if (Len <= 0)
        return 0;
    if (!PutDataInSendBuffer(Data, Len)) {
        // The peer takes nothing while we keep queueing: refuse, not grow.
        AsyncSocketCall_WSASetLastError(WSAENOBUFS);
        SocketError("Send");
        return -1;
    }
    // Send queues data before anything is sent, so it cannot overtake bytes still waiting.
    AllSent = false;
    TryToSend();
    // When all is sent now, a write notification is posted so OnDataSent fires from the message
    // loop rather than inside Send.
    if (AllSent)
        PostWriteNotification();
    // Returns Len even when part is still queued; the rest goes out on later write notifications.
    return Len;
}

int TCustomAsyncSocket::SendStr(const AnsiString& Str)
{
    // An empty string sends nothing and needs no connected state.
    if (Str.empty())
        return 0;
    return Send(Str.data(), int(Str.size()));
}

void TCustomAsyncSocket::PostWriteNotification()
{
    if (HSocket == INVALID_SOCKET)
        return;
    // The session number goes in the top 32 bits of LParam and the write event in the low word, so
    // WMASyncSelect drops the notification if the socket has changed by then.
    PostMessage(GetWindowHandle(), WM_ASYNCSELECT, WPARAM(HSocket),
                LPARAM((uint64_t(Session) << 32) | uint64_t(WSAMAKESELECTREPLY(WORD(FD_WRITE), 0))));
}

void TCustomAsyncSocket::TryToSend()
{
    if (HSocket == INVALID_SOCKET || BufList.empty())
        return;
    for (;;) {
        TBuffer* first = BufList.front().get();
        int length = 0;
        const char* data = first->Peek(length);
        // An exhausted front buffer is dropped while others follow. The last one is kept, and when
        // it is empty the queue is all sent.
        if (length <= 0) {
            if (BufList.size() > 1) {
                BufList.pop_front();
                continue;
            }
            AllSent = true;
            break;
        }
        int count = RealSend(data, length);
        // Nothing taken: the rest waits for the next write notification.
        if (count == 0)
            break;
        if (count < 0) {
            int error = AsyncSocketCall_WSAGetLastError();
            if (IsSessionLost(error)) {
                // CloseInvoked is set first so Close fires no OnSessionClosed of its own; the
                // event below carries the error that ended the session.
                CloseInvoked = true;
                Close();
                TriggerSessionClosed(WORD(error));
            } else if (error != WSAEWOULDBLOCK) {
                AsyncSocketCall_WSASetLastError(error);
                SocketError("TryToSend failed");
            }
            break;
        }
        first->Remove(count);
        // A partial send means the system buffer is full, so the loop stops.
        if (count < length)
            break;
    }
}

int TCustomAsyncSocket::RealSend(const void* Data, int Len)
{
    int result;
    // A datagram socket sends each chunk to the address given to Connect; OnSendData reports every
    // chunk the system took.
    if (SocketType == SOCK_DGRAM)
        result = AsyncSocketCall_sendto(HSocket, static_cast<const char*>(Data), Len, SendFlagsValue,
                                        reinterpret_cast<const sockaddr*>(&Sin), sizeof Sin);
    else
        result = AsyncSocketCall_send(HSocket, static_cast<const char*>(Data), Len, SendFlagsValue);
    if (result > 0)
        TriggerSendData(result);
    return result;
}

int TCustomAsyncSocket::SendTo(const sockaddr_in& Dest, int DestLen, const void* Data, int Len)
{
    // Bypasses the queue and goes out at once to Dest.
    int result = AsyncSocketCall_sendto(HSocket, static_cast<const char*>(Data), Len, SendFlagsValue,
                                        reinterpret_cast<const sockaddr*>(&Dest), DestLen);
    if (result > 0)
        TriggerSendData(result);
    // Posts a write notification for a datagram socket whose queue is empty, so OnDataSent
    // follows.
    if (SocketType == SOCK_DGRAM && AllSent)
        PostWriteNotification();
    return result;
}

// ---------------------------------------------------------------------------
// Receiving

int TCustomAsyncSocket::DoRecv(void* Buffer, int BufferSize, int Flags)
{
    return AsyncSocketCall_recv(HSocket, static_cast<char*>(Buffer), BufferSize, Flags);
}

int TCustomAsyncSocket::DoRecvFrom(SOCKET FHSocket, void* Buffer, int BufferSize, int Flags,
                                   sockaddr_in& From, int& FromLen)
{
    return AsyncSocketCall_recvfrom(FHSocket, static_cast<char*>(Buffer), BufferSize, Flags,
                                    reinterpret_cast<sockaddr*>(&From), &FromLen);
}

int TCustomAsyncSocket::Receive(void* Buffer, int BufferSize)
{
    // ReadCount grows by every byte read, and ASyncReceive compares it to see whether a handler
    // read anything; errors are kept in LastError.
    int result = DoRecv(Buffer, BufferSize, 0);
    if (result < 0)
        LastError = AsyncSocketCall_WSAGetLastError();
    else
        ReadCount += result;
    return result;
}

AnsiString TCustomAsyncSocket::ReceiveStr()
{
    int count = GetRcvdCount();
    if (count < 0)
        return AnsiString();
    // When nothing is reported waiting, up to 255 bytes are tried; with 10 bytes waiting the
    // string is 10 long.
    if (count == 0)
        count = ReceiveStrDefault;
    AnsiString text(size_t(count), '\0');
    int received = Receive(text.data(), count);
    // An error or nothing read gives an empty string.
    if (received <= 0)
        return AnsiString();
    text.resize(size_t(received));
    return text;
}

int TCustomAsyncSocket::ReceiveFrom(void* Buffer, int BufferSize, sockaddr_in& From, int& FromLen)
{
    int result = DoRecvFrom(HSocket, Buffer, BufferSize, 0, From, FromLen);
    if (result < 0)
        LastError = AsyncSocketCall_WSAGetLastError();
    else
        ReadCount += result;
    return result;
}

int TCustomAsyncSocket::PeekData(void* Buffer, int BufferSize)
{
    // Leaves the data queued and does not count it in ReadCount.
    return AsyncSocketCall_recv(HSocket, static_cast<char*>(Buffer), BufferSize, MSG_PEEK);
}

int TCustomAsyncSocket::GetRcvdCount()
{
    // While designing there is no socket: -1, as on any error.
    if (ComponentState & csDesigning)
        return -1;
    unsigned long count = 0;
    if (AsyncSocketCall_ioctlsocket(HSocket, FIONREAD, &count) == SOCKET_ERROR) {
        SocketError("ioctlSocket");
        return -1;
    }
    return int(count);
}

void TCustomAsyncSocket::ASyncReceive(WORD ErrCode, TAsyncSocketOptions MySocketOptions)
{
    for (;;) {
        // Each pass notes ReadCount and the bytes waiting, to tell afterwards whether the handler
        // consumed anything.
        int readBefore = ReadCount;
        unsigned long waitingBefore = 0;
        AsyncSocketCall_ioctlsocket(HSocket, FIONREAD, &waitingBefore);
        LastError = 0;
        try {
            // Without a handler, up to 1024 bytes are read and dropped; a would-block read ends
            // the loop without an error.
            if (!TriggerDataAvailable(ErrCode)) {
                char drain[DrainChunk];
                if (DoRecv(drain, DrainChunk, 0) < 0) {
                    int error = AsyncSocketCall_WSAGetLastError();
                    LastError = error == WSAEWOULDBLOCK ? 0 : error;
                    break;
                }
                // -1 cannot match ReadCount here, so the no-progress check below does not stop a
                // draining pass.
                readBefore = -1;
            }
            // wsoNoReceiveLoop allows one handler call per notification.
            if (MySocketOptions & wsoNoReceiveLoop)
                break;
            // A nonzero LastError, set by a failed Receive or by the handler, ends the loop; -1
            // ends it and is cleared.
            if (LastError != 0) {
                if (LastError == -1)
                    LastError = 0;
                break;
            }
            if (HSocket == INVALID_SOCKET)
                break;
            // 500 bytes waiting before the handler and 500 after it, with ReadCount unchanged, end
            // the loop below.
            unsigned long count = 0;
            if (AsyncSocketCall_ioctlsocket(HSocket, FIONREAD, &count) == SOCKET_ERROR) {
                LastError = AsyncSocketCall_WSAGetLastError();
                break;
            }
            // Nothing left waiting: done until the next notification.
            if (count == 0)
                break;
            // A handler that took nothing would be asked for ever; the next
            // notification asks it again once it reads.
            if (ReadCount == readBefore && count == waitingBefore)
                break;
        } catch (...) {
            // An exception from the handler ends the loop and goes no further.
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Notifications

void TCustomAsyncSocket::WndProc(TMessage& MsgRec)
{
    // Only the message kinds below are handled; any other gets Result 0.
    switch (MsgRec.Msg) {
    case WM_ASYNCSELECT:
        WMASyncSelect(MsgRec);
        break;
    case WM_ASYNCGETHOSTBYNAME:
        WMAsyncGetHostByName(MsgRec);
        break;
    case WM_ASYNCGETHOSTBYADDR:
        WMAsyncGetHostByAddr(MsgRec);
        break;
    case WM_CLOSE_DELAYED:
        Close();
        break;
    case WM_ASYNCSOCKET_RELEASE:
        // The window is retired, then the component is deleted from the event loop after this
        // message returns.
        if (Window)
            Window->Retire();
        deleteLater();
        break;
    case WM_TRIGGER_EXCEPTION:
        // Thrown on purpose; TSocketWindow::WndProc catches it and passes it to
        // HandleBackGroundException.
        throw ESocketException("Test exception in AsyncSocket");
    default:
        MsgRec.Result = 0;
        break;
    }
}

void TCustomAsyncSocket::WMASyncSelect(TMessage& Msg)
{
    // Drops notifications for another handle or for none, and any that arrive while paused.
    if (Msg.WParam != WPARAM(HSocket) || HSocket == INVALID_SOCKET || Paused)
        return;
    // Posted write notifications carry the session in the top 32 bits, and 0 is taken as
    // unstamped. One posted in session 3 and read after a reconnect made it 4 is dropped.
    auto session = uint32_t(uint64_t(Msg.LParam) >> 32);
    if (session != 0 && session != Session)
        return;
    WORD events = WSAGETSELECTEVENT(Msg.LParam);
    WORD error = WSAGETSELECTERROR(Msg.LParam);
    // Connect comes before read, so OnSessionConnected precedes the data, and close comes last, so
    // data arriving with the close is read first.
    if (events & FD_CONNECT) {
        // CurrentEvent tells handlers which notification is running; it is 0 between
        // notifications.
        CurrentEvent = FD_CONNECT;
        Do_FD_CONNECT(error);
    }
    if (events & FD_READ) {
        CurrentEvent = FD_READ;
        Do_FD_READ(error);
    }
    if (events & FD_WRITE) {
        CurrentEvent = FD_WRITE;
        Do_FD_WRITE(error);
    }
    if (events & FD_ACCEPT) {
        CurrentEvent = FD_ACCEPT;
        Do_FD_ACCEPT(error);
    }
    if (events & FD_CLOSE) {
        CurrentEvent = FD_CLOSE;
        Do_FD_CLOSE(error);
    }
    CurrentEvent = 0;
}

void TCustomAsyncSocket::Do_FD_CONNECT(WORD ErrCode)
{
    // A repeated connect notification is ignored.
    if (State == wsConnected)
        return;
    ChangeState(wsConnected);
    TriggerSessionConnectedSpecial(ErrCode);
    // A failed connect still passes through wsConnected and OnSessionConnected with the error
    // code, then is closed unless the handler has already closed it.
    if (ErrCode != 0 && State != wsClosed)
        Close();
}

void TCustomAsyncSocket::Do_FD_READ(WORD ErrCode)
{
    // Data can arrive before the connect notification is handled, so the session is declared
    // connected first.
    if (State != wsConnected) {
        ChangeState(wsConnected);
        TriggerSessionConnectedSpecial(ErrCode);
    }
    ASyncReceive(ErrCode, ComponentOptions);
}

void TCustomAsyncSocket::Do_FD_WRITE(WORD ErrCode)
{
    TryToSend();
    // OnDataSent fires only once the queue is empty.
    if (AllSent)
        TriggerDataSent(ErrCode);
}

void TCustomAsyncSocket::Do_FD_ACCEPT(WORD ErrCode)
{
    TriggerSessionAvailable(ErrCode);
}

void TCustomAsyncSocket::Do_FD_CLOSE(WORD ErrCode)
{
    // Ignored while still connecting.
    if (State == wsConnecting)
        return;
    // Reads what is left with the receive loop forced on, so data sent before the close reaches
    // the handler.
    ASyncReceive(0, ComponentOptions & ~TAsyncSocketOptions(wsoNoReceiveLoop));
    // OnSessionClosed fires before Close, which then fires nothing more, since CloseInvoked is
    // set.
    if (!CloseInvoked) {
        CloseInvoked = true;
        TriggerSessionClosed(ErrCode);
    }
    if (State != wsClosed)
        Close();
}

// ---------------------------------------------------------------------------
// Name look-ups

void TCustomAsyncSocket::DnsLookup(const AnsiString& HostName)
{
    if (HostName.empty()) {
        // With an OnError handler, RaiseException returns and OnDnsLookupDone then reports
        // WSAEINVAL; without one it throws and no done event fires.
        RaiseException("DNS lookup: invalid host name.");
        TriggerDNSLookupDone(WSAEINVAL);
        return;
    }
    StartDnsLookup(false, HostName);
}

void TCustomAsyncSocket::ReverseDnsLookup(const AnsiString& HostAddr)
{
    // Addresses of 257 characters or more are refused.
    if (HostAddr.empty() || HostAddr.size() >= 257) {
        RaiseException("ReverseDnsLookup: Invalid host name.");
        TriggerDNSLookupDone(WSAEINVAL);
        return;
    }
    StartDnsLookup(true, HostAddr);
}

void TCustomAsyncSocket::StartDnsLookup(bool Reverse, const AnsiString& Text)
{
    // A running look-up is cancelled without OnDnsLookupDone, unlike CancelDnsLookup.
    if (DnsLookupHandle) {
        AsyncSocketCall_WSACancelAsyncRequest(DnsLookupHandle);
        DnsLookupHandle = 0;
    }
    DnsResult.clear();
    DnsResultList->Clear();
    uint32_t address = AsyncSocketCall_inet_addr(Text.c_str());
    if (!Reverse && AsyncSocketIsDottedIP(Text) && address != INADDR_NONE) {
        DnsResult = Dotted(address);
        DnsResultList->Add(DnsResult);
        TriggerDNSLookupDone(0);
        return;
    }
    if (!Window) {
        RaiseException(Reverse ? "ReverseDnsLookup: Window not assigned" : "DnsLookup: Window not assigned");
        return;
    }
    // A reply may arrive before the handle is returned; HandleDnsReply keeps it in EarlyReply
    // while the handle is still 0.
    EarlyReply.reset();
    // A reverse look-up sends the 4 address bytes inet_addr made, in network order.
    if (Reverse)
        DnsLookupHandle = AsyncSocketCall_WSAAsyncGetHostByAddr(GetWindowHandle(), WM_ASYNCGETHOSTBYADDR,
                                                                reinterpret_cast<const char*>(&address), 4,
                                                                AF_INET, DnsReplyBuffer, DnsReplyBufferSize);
    else
        DnsLookupHandle = AsyncSocketCall_WSAAsyncGetHostByName(
            GetWindowHandle(), WM_ASYNCGETHOSTBYNAME, Text.c_str(), DnsReplyBuffer, DnsReplyBufferSize);
    if (!DnsLookupHandle) {
        RaiseExceptionFmt("%s: can't start DNS lookup, error #%d", {Text, AsyncSocketCall_WSAGetLastError()});
        return;
    }
    // An early reply is handled now that the handle is known.
    if (EarlyReply) {
        TMessage early = *EarlyReply;
        EarlyReply.reset();
        HandleDnsReply(early, Reverse);
    }
}

void TCustomAsyncSocket::WMAsyncGetHostByName(TMessage& Msg)
{
    HandleDnsReply(Msg, false);
}

void TCustomAsyncSocket::WMAsyncGetHostByAddr(TMessage& Msg)
{
    HandleDnsReply(Msg, true);
}

void TCustomAsyncSocket::HandleDnsReply(TMessage& Msg, bool Reverse)
{
    if (!DnsLookupHandle) {
        // The answer came while the request was being made.
        EarlyReply = Msg;
        return;
    }
    // A reply for another handle, such as a cancelled request, is dropped.
    if (HANDLE(Msg.WParam) != DnsLookupHandle)
        return;
    DnsLookupHandle = 0;
    WORD error = WSAGETASYNCERROR(Msg.LParam);
    // Results are filled only on success; the done event fires either way, with the error code.
    if (error == 0)
        FillDnsResult(Reverse);
    TriggerDNSLookupDone(error);
}

void TCustomAsyncSocket::FillDnsResult(bool Reverse)
{
    const auto* host = reinterpret_cast<const hostent*>(DnsReplyBuffer);
    if (Reverse) {
        DnsResult = host->h_name ? host->h_name : "";
        DnsResultList->Add(DnsResult);
        return;
    }
    // Each address of the null-terminated list is added as dotted text, and the first one becomes
    // DnsResult.
    for (char** entry = host->h_addr_list; entry && *entry; ++entry) {
        uint32_t address;
        std::memcpy(&address, *entry, sizeof address);
        DnsResultList->Add(Dotted(address));
    }
    if (DnsResultList->Count() > 0)
        DnsResult = DnsResultList->Strings(0);
}

void TCustomAsyncSocket::CancelDnsLookup()
{
    if (!DnsLookupHandle)
        return;
    // A failed cancel clears the handle and raises; a successful one reports WSAEINTR unless the
    // component is being destroyed.
    if (AsyncSocketCall_WSACancelAsyncRequest(DnsLookupHandle) != 0) {
        DnsLookupHandle = 0;
        SocketError("WSACancelAsyncRequest");
        return;
    }
    DnsLookupHandle = 0;
    if (!IsDestroying())
        TriggerDNSLookupDone(WSAEINTR);
}

// ---------------------------------------------------------------------------
// Addresses

AnsiString TCustomAsyncSocket::GetPeerAddr()
{
    // Answers the text "error" when not connected or when the call fails; only the failed call
    // raises.
    if (State != wsConnected)
        return "error";
    sockaddr_in peer{};
    int length = sizeof peer;
    if (AsyncSocketCall_getpeername(HSocket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
        SocketError("GetPeerAddr");
        return "error";
    }
    return AsyncSocketCall_inet_ntoa(peer.sin_addr);
}

AnsiString TCustomAsyncSocket::GetPeerPort()
{
    if (State != wsConnected)
        return "error";
    sockaddr_in peer{};
    int length = sizeof peer;
    if (AsyncSocketCall_getpeername(HSocket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
        SocketError("GetPeerPort");
        return "error";
    }
    return IntToStr(ntohs(peer.sin_port));
}

int TCustomAsyncSocket::GetPeerName(sockaddr_in& Name, int NameLen)
{
    // -1 when not connected, without raising.
    if (State != wsConnected)
        return -1;
    return AsyncSocketCall_getpeername(HSocket, reinterpret_cast<sockaddr*>(&Name), &NameLen);
}

AnsiString TCustomAsyncSocket::GetXPort()
{
    // The local side is known once bound, connected or listening; otherwise, or on failure, the
    // text "error" comes back without raising.
    if (State != wsBound && State != wsConnected && State != wsListening)
        return "error";
    sockaddr_in local{};
    int length = sizeof local;
    if (AsyncSocketCall_getsockname(HSocket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return "error";
    return IntToStr(ntohs(local.sin_port));
}

AnsiString TCustomAsyncSocket::GetXAddr()
{
    if (State != wsBound && State != wsConnected && State != wsListening)
        return "error";
    sockaddr_in local{};
    int length = sizeof local;
    if (AsyncSocketCall_getsockname(HSocket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return "error";
    return AsyncSocketCall_inet_ntoa(local.sin_addr);
}

int TCustomAsyncSocket::GetSockName(sockaddr_in& Name, int& NameLen)
{
    // No state check: the call's own failure code comes back.
    return AsyncSocketCall_getsockname(HSocket, reinterpret_cast<sockaddr*>(&Name), &NameLen);
}

// ---------------------------------------------------------------------------
// Pausing, threads and message loops

void TCustomAsyncSocket::Pause()
{
    Paused = true;
    // Registers no events, so the system stops posting; Paused makes WMASyncSelect drop those
    // already queued.
    if (HSocket != INVALID_SOCKET)
        AsyncSocketCall_WSAAsyncSelect(HSocket, GetWindowHandle(), 0, 0);
}

void TCustomAsyncSocket::Resume()
{
    Paused = false;
    // Registers SelectEvent again, the set that Connect, Listen or Dup chose.
    if (HSocket != INVALID_SOCKET)
        AsyncSocketCall_WSAAsyncSelect(HSocket, GetWindowHandle(), WM_ASYNCSELECT, SelectEvent);
}

void TCustomAsyncSocket::ThreadDetach()
{
    // Only the window's own thread may detach.
    if (Window && Window->thread() != QThread::currentThread()) {
        RaiseException("Cannot detach from other thread");
        return;
    }
    // The socket stays open with no notifications until ThreadAttach.
    if (HSocket != INVALID_SOCKET)
        AsyncSocketCall_WSAAsyncSelect(HSocket, GetWindowHandle(), 0, 0);
    DeallocateSocketHWnd();
}

void TCustomAsyncSocket::ThreadAttach()
{
    if (Window) {
        RaiseException("Cannot attach when not detached");
        return;
    }
    // The new window is made on the calling thread, which then receives the notifications.
    AllocateSocketHWnd();
    if (HSocket != INVALID_SOCKET)
        AsyncSocketCall_WSAAsyncSelect(HSocket, GetWindowHandle(), WM_ASYNCSELECT, SelectEvent);
}

void TCustomAsyncSocket::ProcessMessages()
{
    ProcessSentMessages();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // A quit request sets Terminated, which ends Flush and WaitForClose.
    if (QuitPending())
        Terminated = true;
}

void TCustomAsyncSocket::MessagePump()
{
    // Qt's queue is per thread already, so both ways pump this thread only.
    ProcessMessages();
}

void TCustomAsyncSocket::MessageLoop()
{
    QEventLoop loop;
    // Blocks, handling events as they come, until a quit is requested.
    while (!QuitPending())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    Terminated = true;
}

void TCustomAsyncSocket::PumpAndWait(int maxMs)
{
    // At least 1 ms, so a wait of 0 or less still waits.
    PumpMessages(std::max(maxMs, 1));
    if (QuitPending())
        Terminated = true;
}
