/*
 * Sends ICMP echo requests through a handle that is opened when the object is built and closed
 * when it is destroyed. The blocking name look-up and IcmpSendEcho run on a worker thread while
 * the caller's event loop keeps handling non-input events. Because events run during that wait,
 * Busy makes a nested Ping return at once. A name is resolved once on the first Ping after
 * SetAddress changes it, and the outcome of each echo is left in LastError, Reply and Failure.
 */
#include "net/IcmpEcho.h"

#include "net/PingTexts.h"
#include "platform/os/LastError.h"
#include "platform/os/Winsock.h"
#include "platform/rtl/Conversions.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Runs `work` on a worker thread; meanwhile the calling thread handles its
// events except user input.
void RunAndWait(const std::function<void()>& work)
{
    // Without an application object there is no loop to run, so the work runs on the calling
    // thread.
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // The quit is posted only after done is set. If done is still false here, that quit reaches
    // exec later and ends it. If done is already true, exec is skipped.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
}

// Why the system sent no echo at all, in the user's words.
AnsiString FailureText(const TIcmpFailure& failure)
{
    switch (failure.Kind) {
    case TIcmpFailure::NotPermitted:
        return PingText(PingTextNotPermitted,
                        {UTF8Decode(failure.Program), UTF8Decode(failure.PingGroupRange)});
    case TIcmpFailure::NoSocket:
        return PingText(PingTextNoIcmpSocket, {UTF8Decode(failure.SystemError)});
    // When there is no failure, the text is empty.
    case TIcmpFailure::None:
        break;
    }
    return {};
}

AnsiString Dotted(uint32_t address)
{
    in_addr in;
    in.s_addr = address;
    return winsock::inet_ntoa(in);
}

} // namespace

AnsiString IcmpErrorText(int Code)
{
    const int number = PingStatusTextNumber(Code);
    // Only the catch-all text takes the numeric code as its argument.
    return number == PingTextOtherStatus ? PingText(number, {Code}) : PingText(number);
}

TICMP::TICMP()
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0)
        throw TICMPException("Error initialising Winsock");
    ICMPHandle = IcmpCreateFile();
    if (ICMPHandle == INVALID_HANDLE_VALUE) {
        // The handle could not be made, so the WSAStartup call is undone before throwing; the
        // destructor will not run.
        WSACleanup();
        throw TICMPException("Unable to get ping handle");
    }
}

TICMP::~TICMP()
{
    if (ICMPHandle != INVALID_HANDLE_VALUE)
        IcmpCloseHandle(ICMPHandle);
    WSACleanup();
}

void TICMP::SetAddress(const AnsiString& S)
{
    // The same text keeps its earlier resolution. Any other text forces a new look-up on the next
    // Ping.
    if (S == Address)
        return;
    Address = S;
    AddressResolved = false;
}

void TICMP::Display(const AnsiString& Msg)
{
    if (OnDisplay)
        OnDisplay(this, Msg);
}

void TICMP::Resolve()
{
    IPAddress = winsock::inet_addr(Address.c_str());
    // Text that inet_addr accepts needs no look-up, and HostName stays as typed.
    if (IPAddress != INADDR_NONE) {
        HostName = Address;
    } else {
        // A name server may take its time: the look-up waits off this thread.
        AnsiString name = Address, official;
        uint32_t found = INADDR_NONE;
        int error = 0;
        RunAndWait([&] {
            hostent* host = winsock::gethostbyname(name.c_str());
            if (!host || !host->h_addr_list || !host->h_addr_list[0]) {
                error = WSAGetLastError();
                return;
            }
            std::memcpy(&found, host->h_addr_list[0], sizeof found);
            // The official name is used when the reply carries one; otherwise the name as given.
            official = host->h_name ? host->h_name : name;
        });
        // On failure, AddressResolved stays false, so the next Ping tries the look-up again.
        if (found == INADDR_NONE) {
            LastError = error;
            Display(PingText(PingTextUnableToResolve, {AnsiToWide(Address)}));
            return;
        }
        IPAddress = found;
        HostName = official;
    }
    HostIP = Dotted(IPAddress);
    AddressResolved = true;
}

int TICMP::Ping()
{
    // A call made while an earlier Ping is still waiting gets IP_PENDING and 0.
    if (Busy) {
        LastError = int(IP_PENDING);
        return 0;
    }
    struct TBusy {
        bool& Flag;
        // The destructor clears Busy on every return path.
        explicit TBusy(bool& flag) : Flag(flag) { Flag = true; }
        ~TBusy() { Flag = false; }
    } busy(Busy);

    LastError = 0;
    Failure = {};
    if (!AddressResolved)
        Resolve();
    if (!AddressResolved || IPAddress == INADDR_NONE) {
        LastError = int(IP_BAD_DESTINATION);
        Display(PingText(PingTextInvalidHostAddress));
        return 0;
    }

    int size = std::clamp(Size, 0, MaxEchoSize);
    std::vector<char> request(size_t(size), ' ');
    // The request is filled with spaces and starts with as much of IcmpEchoText as fits.
    std::memcpy(request.data(), IcmpEchoText, std::min<size_t>(size_t(size), std::strlen(IcmpEchoText)));
    // The reply buffer holds one reply structure, the echoed data and 8 spare bytes.
    std::vector<char> reply(size_t(size) + sizeof(ICMP_ECHO_REPLY) + 8);
    if (OnEchoRequest)
        OnEchoRequest(this);

    IP_OPTION_INFORMATION options;
    options.Ttl = BYTE(TTL);
    options.Flags = BYTE(Flags);
    DWORD replies = 0;
    DWORD status = 0;
    // Members are copied into locals, so the worker reads none of them.
    HANDLE handle = ICMPHandle;
    uint32_t address = IPAddress;
    DWORD timeout = DWORD(std::max(Timeout, 0));
    RunAndWait([&] {
        replies = IcmpSendEcho(handle, address, request.data(), WORD(size), &options, reply.data(),
                               DWORD(reply.size()), timeout);
        // The error is read on the worker because the last-error value belongs to the thread that
        // made the call.
        status = GetLastError();
    });
    // Reply is copied even when nothing came back; it then holds the zeroed buffer.
    std::memcpy(&Reply, reply.data(), sizeof Reply);
    // The outcome is the echo's own status, never an older error.
    LastError = replies ? int(Reply.Status) : int(status);
    Failure = IcmpFailure(ICMPHandle);
    if (Failure.Kind != TIcmpFailure::None)
        Display(FailureText(Failure));
    if (OnEchoReply)
        OnEchoReply(this, int(replies));
    return int(replies);
}

AnsiString TICMP::GetErrorString() const
{
    if (LastError == int(IP_GENERAL_FAILURE) && Failure.Kind != TIcmpFailure::None)
        return PingText(PingTextGeneralFailureWhy, {UTF8Decode(FailureText(Failure))});
    return IcmpErrorText(LastError);
}
