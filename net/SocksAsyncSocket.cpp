/*
 * Adds SOCKS 4, 4A and 5 proxy negotiation on top of TCustomAsyncSocket. Connect points the core
 * at the proxy and sets FSocksState to socksNegociateMethods. When the core reports the TCP
 * connection, TriggerSessionConnectedSpecial sends the first request. Each later
 * TriggerDataAvailable collects the proxy's reply in ReplyBuffer and moves through
 * socksAuthenticate and socksConnect. Only after ReplyComplete restores socksData does the
 * application see its connected event and data; any failure goes through DataAvailableError, which
 * reports and closes.
 */
#include "net/SocksAsyncSocket.h"

#include "net/SocketResolve.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/StrUtils.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

constexpr uint8_t Socks4Version = 4;
constexpr uint8_t Socks5Version = 5;
constexpr uint8_t SocksConnectCommand = 1;
constexpr uint8_t MethodNone = 0;
constexpr uint8_t MethodUserPassword = 2;
constexpr uint8_t UserPasswordVersion = 1;
constexpr uint8_t AddressIPv4 = 1;
constexpr uint8_t AddressDomain = 3;
// Host names, user codes and passwords travel with one-byte length prefixes, hence 255.
constexpr size_t MaxSocksField = 255;

// Indexed by the SOCKS 5 reply code minus 1 for codes 1 to 8; the error number is SocksMethodError
// plus the code, so code 5 gives 20008, the same number the SOCKS 4 refusal uses.
const char* const Socks5ReplyTexts[] = {
    "general SOCKS server failure", "connection not allowed by ruleset",
    "network unreachable",          "host unreachable",
    "connection refused",           "time to live expired",
    "command not supported",        "address type not supported",
};

// Network byte order: port 1080 (0x0438) appends 0x04, then 0x38.
void AppendPort(AnsiString& request, uint16_t port)
{
    request.push_back(char(port >> 8));
    request.push_back(char(port & 0xFF));
}

void Wipe(AnsiString& secret)
{
    // Writing through a volatile pointer keeps the compiler from dropping the zeroing as dead
    // stores before clear.
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i)
        p[i] = 0;
    secret.clear();
}

} // namespace

TCustomSocksAsyncSocket::TCustomSocksAsyncSocket(TComponent* AOwner) : TCustomAsyncSocket(AOwner)
{
    SocksDefaults();
}

TCustomSocksAsyncSocket::~TCustomSocksAsyncSocket()
{
    // Stops a pending timer so that its handler, which captures this, cannot run after
    // destruction.
    StopNegotiationTimer();
}

void TCustomSocksAsyncSocket::SocksDefaults()
{
    // Resets only the proxy address, level and negotiation state; the user code, password,
    // authentication choice and timeout keep their values.
    SocksServer.clear();
    SocksPort.clear();
    SocksLevel = "5";
    FSocksState = socksData;
    ReplyCount = 0;
}

void TCustomSocksAsyncSocket::AssignDefaultValue()
{
    TCustomAsyncSocket::AssignDefaultValue();
    SocksDefaults();
}

void TCustomSocksAsyncSocket::SetSocksServer(const AnsiString& Value)
{
    if (State != wsClosed) {
        RaiseException("Can't change socks server if not closed");
        return;
    }
    SocksServer = Trim(Value);
}

void TCustomSocksAsyncSocket::SetSocksPort(const AnsiString& Value)
{
    if (State != wsClosed) {
        RaiseException("Can't change socks port if not closed");
        return;
    }
    SocksPort = Trim(Value);
}

void TCustomSocksAsyncSocket::SetSocksLevel(const AnsiString& Value)
{
    if (State != wsClosed) {
        RaiseException("Can't change socks level if not closed");
        return;
    }
    // Lower-case 4a is accepted and stored as 4A, which the exact comparisons in Connect and
    // SocksDoConnect rely on.
    if (Value != "4" && Value != "5" && Value != "4A" && Value != "4a") {
        RaiseException("Invalid socks level. Must be 4, 4A or 5.");
        return;
    }
    SocksLevel = UpperCase(Value);
}

bool TCustomSocksAsyncSocket::Listen()
{
    if (!SocksServer.empty()) {
        RaiseException("Listening is not supported thru socks server");
        return false;
    }
    return TCustomAsyncSocket::Listen();
}

bool TCustomSocksAsyncSocket::Connect()
{
    // Without a proxy, on an already open socket, or with the destination port, address or
    // protocol not yet set, the core handles Connect unchanged.
    if (SocksServer.empty() || (HSocket != INVALID_SOCKET && State != wsClosed) || !PortAssigned ||
        !AddrAssigned || !ProtoAssigned)
        return TCustomAsyncSocket::Connect();
    if (LowerCase(ProtoStr) != "tcp") {
        RaiseException("tcp is the only protocol supported thru socks server");
        return false;
    }
    // The requests carry these lengths in one byte each.
    if (SocksLevel != "4" && AddrStr.size() > MaxSocksField) {
        RaiseException("Socks host name too long (255 characters at most)");
        return false;
    }
    if (SocksLevel == "5" && SocksAuthentication == socksAuthenticateUsercode &&
        (SocksUsercode.size() > MaxSocksField || SocksPassword.size() > MaxSocksField)) {
        RaiseException("Socks user code or password too long (255 characters at most)");
        return false;
    }
    try {
        Proto = AsyncSocketResolveProto(ProtoStr);
        SocketType = SOCK_STREAM;
        ProtoResolved = true;
        // Sin receives the proxy's port and address, so the core connects to the proxy; the
        // destination port is kept in host order for the requests, and the destination host
        // travels as text.
        Sin.sin_port = htons(AsyncSocketResolvePort(SocksPort, ProtoStr));
        PortResolved = true;
        Sin.sin_addr.s_addr = AsyncSocketResolveHost(SocksServer);
        AddrResolved = true;
        DestinationPort = AsyncSocketResolvePort(PortStr, ProtoStr);
    } catch (ESocketException& E) {
        RaiseException("connect: " + E.Message);
        return false;
    }
    // Set before the core connects, so the connected callback starts negotiating instead of
    // reporting the session.
    FSocksState = socksNegociateMethods;
    ReplyCount = 0;
    return TCustomAsyncSocket::Connect();
}

void TCustomSocksAsyncSocket::TriggerSocksConnected(WORD ErrCode)
{
    if (OnSocksConnected)
        OnSocksConnected(this, ErrCode);
}

void TCustomSocksAsyncSocket::TriggerSocksError(int Error, const AnsiString& Msg)
{
    if (OnSocksError)
        OnSocksError(this, Error, Msg);
}

void TCustomSocksAsyncSocket::TriggerSocksAuthState(TSocksAuthState AuthState)
{
    if (OnSocksAuthState)
        OnSocksAuthState(this, AuthState);
}

void TCustomSocksAsyncSocket::TriggerSessionConnectedSpecial(WORD ErrCode)
{
    if (FSocksState != socksNegociateMethods) {
        TCustomAsyncSocket::TriggerSessionConnectedSpecial(ErrCode);
        return;
    }
    TriggerSocksConnected(ErrCode);
    // A failed TCP connect to the proxy reaches the application as a failed session with the same
    // error.
    if (ErrCode != 0) {
        TCustomAsyncSocket::TriggerSessionConnectedSpecial(ErrCode);
        return;
    }
    StartNegotiationTimer();
    // SOCKS 4 and 4A have no method phase, so the connect request goes out at once.
    if (SocksLevel[0] == '4') {
        SocksDoConnect();
        return;
    }
    SocksMethod = SocksAuthentication == socksAuthenticateUsercode ? MethodUserPassword : MethodNone;
    AuthenticationAsked = SocksMethod == MethodUserPassword;
    // The greeting offers exactly one method: 05 01 02 with user-code authentication, 05 01 00
    // without.
    const char greeting[3] = {char(Socks5Version), 1, char(SocksMethod)};
    Send(greeting, 3);
}

void TCustomSocksAsyncSocket::TriggerSessionClosed(WORD ErrCode)
{
    StopNegotiationTimer();
    // A close while the credentials are being checked is reported as an authentication failure
    // before the session-closed event.
    if (FSocksState == socksAuthenticate)
        TriggerSocksAuthState(socksAuthFailure);
    TCustomAsyncSocket::TriggerSessionClosed(ErrCode);
}

void TCustomSocksAsyncSocket::SocksDoConnect()
{
    FSocksState = socksConnect;
    ReplyCount = 0;
    AnsiString request;
    if (SocksLevel[0] == '4') {
        uint32_t address = htonl(0x00000001);
        if (SocksLevel == "4") {
            try {
                address = AsyncSocketResolveHost(AddrStr);
            } catch (ESocketException& E) {
                DataAvailableError(SocksInternalError, E.Message);
                return;
            }
        }
        request.push_back(char(Socks4Version));
        request.push_back(char(SocksConnectCommand));
        AppendPort(request, DestinationPort);
        request.append(reinterpret_cast<const char*>(&address), 4);
        request.append(SocksUsercode);
        request.push_back('\0');
        if (SocksLevel == "4A") {
            request.append(AddrStr);
            request.push_back('\0');
        }
    } else {
        // The SOCKS 5 request always names the host as a domain: 05 01 00 03, a length byte, the
        // name, then the port; for a 5-character name that is 12 bytes.
        request.push_back(char(Socks5Version));
        request.push_back(char(SocksConnectCommand));
        request.push_back('\0');
        request.push_back(char(AddressDomain));
        request.push_back(char(AddrStr.size()));
        request.append(AddrStr);
        AppendPort(request, DestinationPort);
    }
    SendStr(request);
}

void TCustomSocksAsyncSocket::SocksDoAuthenticate()
{
    FSocksState = socksAuthenticate;
    ReplyCount = 0;
    TriggerSocksAuthState(socksAuthStart);
    AnsiString request;
    request.push_back(char(UserPasswordVersion));
    // Version 1, then the user code's length and text, then the password's length and text;
    // Connect limited both lengths to 255.
    request.push_back(char(SocksUsercode.size()));
    request.append(SocksUsercode);
    request.push_back(char(SocksPassword.size()));
    request.append(SocksPassword);
    SendStr(request);
    // The local request holding the password is zeroed once sent.
    Wipe(request);
}

void TCustomSocksAsyncSocket::DataAvailableError(int ErrCode, const AnsiString& Msg)
{
    StopNegotiationTimer();
    TriggerSocksError(ErrCode, Msg);
    // Cleared before the close, so TriggerSessionClosed does not also report socksAuthFailure, and
    // a timer that fires later finds socksData and does nothing.
    FSocksState = socksData;
    TCustomAsyncSocket::TriggerSessionConnectedSpecial(WORD(ErrCode));
    InternalClose(true, WORD(ErrCode));
}

bool TCustomSocksAsyncSocket::ReadReply(int want)
{
    // Capped at the buffer and counted from what is already held: with ReplyCount 3 and want 5, at
    // most 2 more bytes are read.
    want = std::min(want, ReplyBufferSize);
    if (ReplyCount >= want)
        return true;
    int got = TCustomAsyncSocket::DoRecv(ReplyBuffer + ReplyCount, want - ReplyCount, 0);
    if (got <= 0)
        return false;
    ReplyCount += got;
    return true;
}

void TCustomSocksAsyncSocket::ReplyComplete()
{
    StopNegotiationTimer();
    FSocksState = socksData;
    ReplyCount = 0;
    // State is socksData first, so data events from here on go to the application.
    TCustomAsyncSocket::TriggerSessionConnectedSpecial(0);
    // What the peer sent right behind the proxy's reply goes to the
    // application at once.
    unsigned long waiting = 0;
    if (HSocket != INVALID_SOCKET && AsyncSocketCall_ioctlsocket(HSocket, FIONREAD, &waiting) == 0 &&
        waiting > 0)
        TriggerDataAvailable(0);
}

bool TCustomSocksAsyncSocket::TriggerDataAvailable(WORD ErrCode)
{
    // Once negotiation is over, or with no proxy, data events pass straight to the core.
    if (FSocksState == socksData)
        return TCustomAsyncSocket::TriggerDataAvailable(ErrCode);
    if (ErrCode != 0) {
        DataAvailableError(ErrCode, "data receive error");
        return true;
    }
    switch (FSocksState) {
    case socksNegociateMethods: {
        if (SocksLevel[0] == '4') {
            DataAvailableError(SocksLogicError, "TAsyncSocket logic error");
            return true;
        }
        ReadReply(2);
        // A partial reply waits for the next data event; ReplyCount keeps the bytes already read.
        if (ReplyCount < 2)
            return true;
        ReplyCount = 0;
        if (ReplyBuffer[0] != Socks5Version) {
            DataAvailableError(SocksVersionError, "socks version error");
        } else if (ReplyBuffer[1] == MethodNone) {
            // User-code authentication was offered, but the proxy chose none.
            if (AuthenticationAsked)
                TriggerSocksAuthState(socksAuthNotRequired);
            SocksDoConnect();
        } else if (ReplyBuffer[1] == MethodUserPassword) {
            SocksDoAuthenticate();
        } else {
            DataAvailableError(SocksMethodError, "authentification method not acceptable");
        }
        return true;
    }
    case socksAuthenticate: {
        // Everything waiting: a proxy that says more than its two bytes here
        // does not speak the protocol.
        ReadReply(ReplyBufferSize);
        if (ReplyCount < 1)
            return true;
        if (ReplyBuffer[0] != UserPasswordVersion) {
            DataAvailableError(SocksVersionError, "socks version error");
        } else if (ReplyCount == 2) {
            if (ReplyBuffer[1] != 0) {
                DataAvailableError(SocksAuthenticationError, "socks authentication failed");
            } else {
                ReplyCount = 0;
                TriggerSocksAuthState(socksAuthSuccess);
                SocksDoConnect();
            }
        } else if (ReplyCount > 2) {
            DataAvailableError(SocksLogicError, "too much data availaible");
        }
        return true;
    }
    case socksConnect:
        if (SocksLevel[0] == '4') {
            // The SOCKS 4 reply is 8 bytes: a zero version byte, the status, then a port and
            // address that are not used here.
            ReadReply(8);
            if (ReplyCount < 8)
                return true;
            ReplyCount = 0;
            if (ReplyBuffer[0] != 0) {
                DataAvailableError(SocksVersionError, "socks version error");
                return true;
            }
            switch (ReplyBuffer[1]) {
            case 90:
                ReplyComplete();
                break;
            case 91:
                DataAvailableError(SocksRejectedError, "request rejected or failed");
                break;
            case 92:
                // The number equals SocksMethodError plus SOCKS 5 code 5, so both versions report
                // a refusal alike.
                DataAvailableError(20008, "connection refused");
                break;
            case 93:
                DataAvailableError(SocksAuthenticationError, "authentification failed");
                break;
            default:
                DataAvailableError(SocksUnassignedError, "unassigned error #" + IntToStr(ReplyBuffer[1]));
            }
            return true;
        }
        // SOCKS 5: the fixed part first, then as much as the address type
        // says, never beyond the reply.
        ReadReply(5);
        // Version and status are checked as soon as their bytes arrive, so a refusal is reported
        // without waiting for all 5 bytes.
        if (ReplyCount >= 1 && ReplyBuffer[0] != Socks5Version) {
            DataAvailableError(SocksVersionError, "socks version error");
            return true;
        }
        if (ReplyCount >= 2 && ReplyBuffer[1] != 0) {
            int code = ReplyBuffer[1];
            if (code >= 1 && code <= 8)
                DataAvailableError(SocksMethodError + code, Socks5ReplyTexts[code - 1]);
            else
                DataAvailableError(SocksUnassignedError, "unassigned error #" + IntToStr(code));
            return true;
        }
        if (ReplyCount < 5)
            return true;
        {
            int needed;
            // A 4-byte header plus the address plus 2 port bytes: IPv4 gives 4+4+2 = 10; a domain
            // gives 4 + the length byte + the name + 2, e.g. a 9-character name needs 16 and its
            // port starts at 14.
            if (ReplyBuffer[3] == AddressIPv4)
                needed = 10;
            else if (ReplyBuffer[3] == AddressDomain)
                needed = ReplyBuffer[4] + 7;
            else {
                // Any other address type, such as IPv6, is refused with 20011, the same number as
                // SOCKS 5 code 8.
                DataAvailableError(20011, "address type not supported");
                return true;
            }
            ReadReply(needed);
            if (ReplyCount < needed)
                return true;
            int portAt;
            if (ReplyBuffer[3] == AddressIPv4) {
                BoundAddr = IntToStr(ReplyBuffer[4]) + "." + IntToStr(ReplyBuffer[5]) + "." +
                            IntToStr(ReplyBuffer[6]) + "." + IntToStr(ReplyBuffer[7]);
                portAt = 8;
            } else {
                BoundAddr.assign(reinterpret_cast<const char*>(ReplyBuffer + 5), ReplyBuffer[4]);
                portAt = ReplyBuffer[4] + 5;
            }
            // The port is big-endian: bytes 0x04 0x38 give 1080.
            BoundPort = IntToStr(ReplyBuffer[portAt] << 8 | ReplyBuffer[portAt + 1]);
            ReplyComplete();
        }
        return true;
    default:
        DataAvailableError(SocksInternalError, "internal error");
        return true;
    }
}

void TCustomSocksAsyncSocket::StartNegotiationTimer()
{
    StopNegotiationTimer();
    if (SocksTimeout <= 0)
        return;
    // Parentless and used as its own context object, so deleting the timer also drops the
    // connection to the lambda.
    NegotiationTimer = new QTimer();
    NegotiationTimer->setSingleShot(true);
    QObject::connect(NegotiationTimer, &QTimer::timeout, NegotiationTimer, [this]() {
        // A timeout that arrives after negotiation has ended is ignored.
        if (FSocksState == socksData)
            return;
        try {
            DataAvailableError(SocksTimeoutError, "socks negotiation timed out");
        } catch (std::exception& E) {
            // Exceptions are not let out of the Qt event handler; they go to the socket's
            // background-exception handling.
            HandleBackGroundException(E);
        }
    });
    NegotiationTimer->start(SocksTimeout);
}

void TCustomSocksAsyncSocket::StopNegotiationTimer()
{
    if (NegotiationTimer) {
        NegotiationTimer->stop();
        // deleteLater rather than delete, because this runs inside the timer's own timeout handler
        // when the timeout calls DataAvailableError.
        NegotiationTimer->deleteLater();
        NegotiationTimer = nullptr;
    }
}
