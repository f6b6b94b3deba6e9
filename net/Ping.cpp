/*
 * TPing owns one TICMP and re-raises its display, echo-request and echo-reply events with itself
 * as Sender and the TICMP as Icmp. Each property accessor forwards to that TICMP and falls back to
 * a default when there is none. Host-name look-ups go through WSAAsyncGetHostByName, which posts
 * its answer to the hidden TPingWindow. The window hands the answer to TPing::WndProc, which fills
 * DnsResult and raises OnDnsLookupDone. DnsLookupHandle marks the one look-up in flight; a new
 * look-up, a cancel or the destructor clears it before anything else happens.
 */
#include "net/Ping.h"

#include "platform/os/Winsock.h"
#include "platform/rtl/Format.h"

#include <cstring>

namespace {

// The message the asynchronous host look-up posts to the hidden window; WndProc ignores every
// other message.
constexpr UINT WM_PING_HOSTBYNAME = WM_USER + 2;

} // namespace

// The hidden window that receives look-up answers. The destructor nulls Ping, so a message still
// queued when TPing is gone is dropped rather than passed to a freed object.
class TPing::TPingWindow : public MessageWindow {
public:
    explicit TPingWindow(TPing* Owner) : Ping(Owner) {}
    void WndProc(TMessage& Message) override
    {
        if (!Ping)
            return;
        try {
            Ping->WndProc(Message);
        } catch (...) {
            // An event handler's failure stays here, out of the event loop.
        }
    }
    TPing* Ping;
};

// The lambdas capture this and forward to TPing's own handlers only when they are set, so an unset
// handler makes the TICMP event a no-op.
TPing::TPing(TComponent* AOwner) : TComponent(AOwner), Icmp(std::make_unique<TICMP>())
{
    Icmp->OnDisplay = [this](TObject*, const AnsiString& Msg) {
        if (OnDisplay)
            OnDisplay(this, Icmp.get(), Msg);
    };
    Icmp->OnEchoRequest = [this](TObject*) {
        if (OnEchoRequest)
            OnEchoRequest(this, Icmp.get());
    };
    Icmp->OnEchoReply = [this](TObject*, int Error) {
        if (OnEchoReply)
            OnEchoReply(this, Icmp.get(), Error);
    };
    Window = new TPingWindow(this);
}

// The pending look-up is cancelled first because its answer would be written into DnsReplyBuffer,
// a member of this object. The window is retired and deleted later rather than at once, and Ping
// is cleared so a queued message finds no owner.
TPing::~TPing()
{
    if (DnsLookupHandle)
        WSACancelAsyncRequest(DnsLookupHandle);
    DnsLookupHandle = 0;
    Window->Ping = nullptr;
    Window->Retire();
    Window->deleteLater();
}

int TPing::Ping()
{
    return Icmp ? Icmp->Ping() : 0;
}

ICMP_ECHO_REPLY TPing::GetReply() const
{
    return Icmp ? Icmp->Reply : ICMP_ECHO_REPLY{};
}

AnsiString TPing::GetErrorString() const
{
    return Icmp ? Icmp->GetErrorString() : AnsiString();
}

AnsiString TPing::GetHostIP() const
{
    return Icmp ? Icmp->GetHostIP() : AnsiString();
}

AnsiString TPing::GetHostName() const
{
    return Icmp ? Icmp->GetHostName() : AnsiString();
}

// -1 when there is no TICMP, which keeps it apart from a real error code of 0.
int TPing::GetErrorCode() const
{
    return Icmp ? Icmp->LastError : -1;
}

HANDLE TPing::GetICMPHandle() const
{
    return Icmp ? Icmp->GetICMPHandle() : INVALID_HANDLE_VALUE;
}

AnsiString TPing::GetAddress() const
{
    return Icmp ? Icmp->GetAddress() : AnsiString();
}

void TPing::SetAddress(const AnsiString& Value)
{
    if (Icmp)
        Icmp->SetAddress(Value);
}

void TPing::SetSize(int Value)
{
    if (Icmp)
        Icmp->Size = Value;
}

void TPing::SetTimeout(int Value)
{
    if (Icmp)
        Icmp->Timeout = Value;
}

void TPing::SetTTL(int Value)
{
    if (Icmp)
        Icmp->TTL = Value;
}

void TPing::SetFlags(int Value)
{
    if (Icmp)
        Icmp->Flags = Value;
}

void TPing::DnsLookup(const AnsiString& HostName)
{
    if (DnsLookupHandle) {
        WSACancelAsyncRequest(DnsLookupHandle);
        DnsLookupHandle = 0;
    }
    DnsResult.clear();
    uint32_t address = winsock::inet_addr(HostName.c_str());
    if (address != INADDR_NONE) {
        in_addr in;
        in.s_addr = address;
        DnsResult = winsock::inet_ntoa(in);
        if (OnDnsLookupDone)
            OnDnsLookupDone(this, 0);
        return;
    }
    DnsLookupHandle = WSAAsyncGetHostByName(Window->Handle(), WM_PING_HOSTBYNAME, HostName.c_str(),
                                            DnsReplyBuffer, sizeof DnsReplyBuffer);
    if (!DnsLookupHandle)
        throw TICMPException(Format("%s: can't start DNS lookup, error #%d", {HostName, WSAGetLastError()}));
}

// A successful cancel is reported through OnDnsLookupDone with WSAEINTR, so a caller waiting for
// the event still gets one.
void TPing::CancelDnsLookup()
{
    if (!DnsLookupHandle)
        return;
    if (WSACancelAsyncRequest(DnsLookupHandle) != 0)
        throw TICMPException(Format("WSACancelAsyncRequest failed, error #%d", {WSAGetLastError()}));
    DnsLookupHandle = 0;
    if (OnDnsLookupDone)
        OnDnsLookupDone(this, WSAEINTR);
}

// An answer to an earlier, cancelled look-up carries another handle in WParam and is ignored. The
// error sits in LParam. When the error is 0 but the reply lists no address, DnsResult stays empty
// and the event still reports 0.
void TPing::WndProc(TMessage& Msg)
{
    if (Msg.Msg != WM_PING_HOSTBYNAME || !DnsLookupHandle || HANDLE(Msg.WParam) != DnsLookupHandle)
        return;
    DnsLookupHandle = 0;
    WORD error = WSAGETASYNCERROR(Msg.LParam);
    if (error == 0) {
        const auto* host = reinterpret_cast<const hostent*>(DnsReplyBuffer);
        if (host->h_addr_list && host->h_addr_list[0]) {
            in_addr in;
            std::memcpy(&in, host->h_addr_list[0], sizeof in);
            DnsResult = winsock::inet_ntoa(in);
        }
    }
    if (OnDnsLookupDone)
        OnDnsLookupDone(this, error);
}
