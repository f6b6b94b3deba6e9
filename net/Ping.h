#pragma once
// TPing: the ping component placed on windows. It owns one TICMP, forwards
// its properties and events (with itself as Sender and the TICMP as Icmp),
// and looks host names up asynchronously through a hidden window of its own.
#include "net/IcmpEcho.h"
#include "net/SocketTypes.h"
#include "platform/os/MessageWindow.h"
#include "platform/rtl/Component.h"

#include <memory>

using TPingDisplay = std::function<void(TObject* Sender, TObject* Icmp, const AnsiString& Msg)>;
using TPingRequest = std::function<void(TObject* Sender, TObject* Icmp)>;
using TPingReply = std::function<void(TObject* Sender, TObject* Icmp, int Error)>;

class TPing : public TComponent {
    Q_OBJECT
    Q_PROPERTY(std::string Address READ GetAddress WRITE SetAddress)
    Q_PROPERTY(int Size READ GetSize WRITE SetSize)
    Q_PROPERTY(int Timeout READ GetTimeout WRITE SetTimeout)
    Q_PROPERTY(int TTL READ GetTTL WRITE SetTTL)
    Q_PROPERTY(int Flags READ GetFlags WRITE SetFlags)

public:
    explicit TPing(TComponent* AOwner);
    ~TPing() override;

    // The number of replies (0 or 1) of one echo to Address.
    virtual int Ping();
    // DnsResult gets the first address of HostName; OnDnsLookupDone follows
    // from the message loop (at once, inside the call, for a dotted address).
    virtual void DnsLookup(const AnsiString& HostName);
    void CancelDnsLookup();

    ICMP_ECHO_REPLY GetReply() const;
    AnsiString GetErrorString() const;
    AnsiString GetHostIP() const;
    AnsiString GetHostName() const;
    int GetErrorCode() const;
    HANDLE GetICMPHandle() const;
    AnsiString GetDnsResult() const { return DnsResult; }
    TICMP* GetIcmp() const { return Icmp.get(); }

    AnsiString GetAddress() const;
    void SetAddress(const AnsiString& Value);
    int GetSize() const { return Icmp ? Icmp->Size : 0; }
    void SetSize(int Value);
    int GetTimeout() const { return Icmp ? Icmp->Timeout : 0; }
    void SetTimeout(int Value);
    int GetTTL() const { return Icmp ? Icmp->TTL : 0; }
    void SetTTL(int Value);
    int GetFlags() const { return Icmp ? Icmp->Flags : 0; }
    void SetFlags(int Value);

    TPingDisplay OnDisplay;
    TPingRequest OnEchoRequest;
    TPingReply OnEchoReply;
    TDnsLookupDone OnDnsLookupDone;

private:
    class TPingWindow;
    void WndProc(TMessage& Msg);

    std::unique_ptr<TICMP> Icmp;
    TPingWindow* Window = nullptr;
    HANDLE DnsLookupHandle = 0;
    AnsiString DnsResult;
    alignas(8) char DnsReplyBuffer[1025] = {};
};
