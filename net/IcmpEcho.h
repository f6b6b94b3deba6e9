#pragma once
// TICMP: one ICMP echo (ping) at a time to a host name or dotted address,
// with the reply record of the last echo and the text of its outcome. Its
// texts (OnDisplay, GetErrorString) are in the user's language, in UTF-8
// (net/PingTexts.h).
//
// Ping waits for the reply on a worker thread while the calling thread keeps
// handling its events (painting, timers, sockets) but no user input, so the
// window stays alive for the Timeout without the user starting anything new.
#include "platform/os/Icmp.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <functional>

VARNIMO_EXCEPTION(TICMPException, Exception)

using TICMPDisplay = std::function<void(TObject* Sender, const AnsiString& Msg)>;
using TICMPReply = std::function<void(TObject* Sender, int Error)>;

// The data of every echo starts with this text (45 characters).
inline constexpr const char* IcmpEchoText = "Varnimo ping: is the printer listening to us?";
// The largest echo data sent.
constexpr int MaxEchoSize = 65500;

class TICMP : public TObject {
public:
    // Raises TICMPException "Error initialising Winsock" or "Unable to get
    // ping handle".
    TICMP();
    ~TICMP() override;
    TICMP(const TICMP&) = delete;
    TICMP& operator=(const TICMP&) = delete;

    // A different text is resolved again before the next echo.
    void SetAddress(const AnsiString& S);
    AnsiString GetAddress() const { return Address; }
    AnsiString GetHostName() const { return HostName; }
    AnsiString GetHostIP() const { return HostIP; }
    // Sends one echo; the number of replies (0 or 1).
    int Ping();
    // The text of LastError ("Request timed out", ...). When the system did
    // not allow an ICMP socket at all, the reason follows "General failure".
    AnsiString GetErrorString() const;
    HANDLE GetICMPHandle() const { return ICMPHandle; }

    ICMP_ECHO_REPLY Reply{};
    int Size = 56;
    int Timeout = 4000;
    int TTL = 64;
    int Flags = 0;
    int LastError = 0;

    TICMPDisplay OnDisplay;
    TNotifyEvent OnEchoRequest;
    TICMPReply OnEchoReply;

private:
    void Resolve();
    void Display(const AnsiString& Msg);

    HANDLE ICMPHandle = INVALID_HANDLE_VALUE;
    AnsiString Address;
    AnsiString HostName;
    AnsiString HostIP;
    uint32_t IPAddress = 0xFFFFFFFF;
    bool AddressResolved = false;
    TIcmpFailure Failure;
    bool Busy = false;
};

// The text of an echo status; "ICMP error #<code>" for one not in the table
// (UTF-8, in the user's language).
AnsiString IcmpErrorText(int Code);
