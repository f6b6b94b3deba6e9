/*
 * Converts host, port and protocol texts into socket values through the Winsock call layer, and
 * maps error numbers to text. Each routine checks the length first and trims blanks. Numeric input
 * is taken directly; anything else is asked of the resolver. Failures raise ESocketException
 * naming the routine. LocalIPList combines LocalHostName and AsyncSocketGetHostByName and refills
 * one shared list.
 */
#include "net/SocketResolve.h"

#include "platform/os/WinsockErrorTexts.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include <arpa/inet.h>
#include <climits>
#include <cstring>

namespace {

// Host names and addresses are refused from this length on.
constexpr size_t MaxHostText = 257;
// Port and protocol texts likewise.
constexpr size_t MaxServiceText = 32;

// Counts the routine as a user of Winsock while it runs.
struct TCounted {
    // Construction and destruction bracket the whole routine, so the reference is released on
    // every return or throw.
    TCounted() { AsyncSocketAddRef(); }
    ~TCounted() { AsyncSocketReleaseRef(); }
};

bool AllDigits(const AnsiString& S)
{
    if (S.empty())
        return false;
    for (char c : S)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The decimal value of an all-digit text, or -1 when it is above `limit`.
long DecimalUpTo(const AnsiString& S, long limit)
{
    long value = 0;
    for (char c : S) {
        // Checking after each digit keeps value at most limit*10+9, so it cannot overflow however
        // long the text is; with limit 65535, "99999999999" returns -1 at the fifth digit.
        value = value * 10 + (c - '0');
        if (value > limit)
            return -1;
    }
    return value;
}

} // namespace

uint32_t AsyncSocketResolveHost(const AnsiString& InAddr)
{
    TCounted counted;
    // The length is checked on the untrimmed text, so surrounding blanks count toward the 257
    // limit.
    if (InAddr.empty() || InAddr.size() >= MaxHostText)
        throw ESocketException("AsyncSocketResolveHost: '" + InAddr + "' Invalid Hostname.");
    AnsiString text = Trim(InAddr);
    if (!AsyncSocketIsDottedIP(text)) {
        hostent* host = AsyncSocketCall_gethostbyname(text.c_str());
        if (!host || !host->h_addr_list || !host->h_addr_list[0])
            throw ESocketException(
                Format("AsyncSocketResolveHost: Cannot convert host address '%s', Error #%d",
                       {text, AsyncSocketCall_WSAGetLastError()}));
        uint32_t address;
        // Only the first address of the record is used; hostent address entries are already in
        // network order.
        std::memcpy(&address, host->h_addr_list[0], sizeof address);
        return address;
    }
    uint32_t address = AsyncSocketCall_inet_addr(text.c_str());
    // inet_addr returns INADDR_NONE both for malformed text and for the broadcast address, so only
    // the literal broadcast text is let through.
    if (address == INADDR_NONE && text != "255.255.255.255")
        throw ESocketException("AsyncSocketResolveHost: '" + InAddr + "' Invalid IP address.");
    return address;
}

uint16_t AsyncSocketResolvePort(const AnsiString& Port, const AnsiString& Proto)
{
    TCounted counted;
    if (Port.empty() || Port.size() >= MaxServiceText)
        throw ESocketException("AsyncSocketResolvePort: Invalid Port.");
    if (Proto.size() >= MaxServiceText)
        throw ESocketException("AsyncSocketResolvePort: Invalid Proto.");
    AnsiString port = Trim(Port);
    if (!port.empty() && port[0] >= '0' && port[0] <= '9') {
        // Digits only: "80abc" and "70000" are mistakes, not ports.
        long value = AllDigits(port) ? DecimalUpTo(port, 65535) : -1;
        if (value < 0)
            throw ESocketException("AsyncSocketResolvePort: Invalid Port.");
        return uint16_t(value);
    }
    AnsiString proto = Trim(Proto);
    // An empty protocol passes nullptr, which lets getservbyname match the service under any
    // protocol; s_port comes back in network order, hence ntohs.
    servent* service = AsyncSocketCall_getservbyname(port.c_str(), proto.empty() ? nullptr : proto.c_str());
    if (!service)
        throw ESocketException(Format("AsyncSocketResolvePort: Cannot convert port '%s', Error #%d",
                                      {port, AsyncSocketCall_WSAGetLastError()}));
    return AsyncSocketCall_ntohs(uint16_t(service->s_port));
}

bool PortNumber(const AnsiString& Text, uint16_t& Port)
{
    const long value = AllDigits(Text) ? DecimalUpTo(Text, 65535) : -1;
    // Unlike AsyncSocketResolvePort, this does no trimming and refuses 0: "0" gives value 0 and
    // false.
    if (value < 1)
        return false;
    Port = uint16_t(value);
    return true;
}

int AsyncSocketResolveProto(const AnsiString& Proto)
{
    TCounted counted;
    if (Proto.empty() || Proto.size() >= MaxServiceText)
        throw ESocketException("AsyncSocketResolveProto: Invalid Protocol.");
    // Lowercased so "TCP" or "Tcp" hit the built-in names without a database lookup.
    AnsiString proto = LowerCase(Trim(Proto));
    if (!proto.empty() && proto[0] >= '0' && proto[0] <= '9') {
        long value = AllDigits(proto) ? DecimalUpTo(proto, 255) : -1;
        if (value < 0)
            throw ESocketException("AsyncSocketResolveProto: Invalid Protocol.");
        return int(value);
    }
    if (proto == "tcp")
        return IPPROTO_TCP;
    if (proto == "udp")
        return IPPROTO_UDP;
    if (proto == "raw")
        return IPPROTO_RAW;
    protoent* entry = AsyncSocketCall_getprotobyname(proto.c_str());
    if (!entry)
        throw ESocketException(Format("AsyncSocketResolveProto: Cannot convert protocol '%s', Error #%d",
                                      {proto, AsyncSocketCall_WSAGetLastError()}));
    return entry->p_proto;
}

hostent* AsyncSocketGetHostByName(const AnsiString& Name)
{
    TCounted counted;
    if (Name.empty() || Name.size() >= MaxHostText)
        throw ESocketException("AsyncSocketGetHostByName: Invalid Hostname.");
    return AsyncSocketCall_gethostbyname(Name.c_str());
}

hostent* AsyncSocketGetHostByAddr(const AnsiString& Addr)
{
    TCounted counted;
    if (Addr.empty() || Addr.size() >= MaxHostText)
        throw ESocketException("AsyncSocketGetHostByAddr: Invalid address.");
    uint32_t address = AsyncSocketCall_inet_addr(Addr.c_str());
    return AsyncSocketCall_gethostbyaddr(reinterpret_cast<const char*>(&address), 4, AF_INET);
}

AnsiString AsyncSocketResolveIp(const AnsiString& IpAddr)
{
    hostent* host = AsyncSocketGetHostByAddr(IpAddr);
    // Exceptions from the length check still propagate; only a missing record or name gives the
    // empty text.
    return host && host->h_name ? AnsiString(host->h_name) : AnsiString();
}

AnsiString LocalHostName()
{
    TCounted counted;
    // Sized for the longest host name plus its terminating zero.
    char name[HOST_NAME_MAX + 1] = {};
    if (AsyncSocketCall_gethostname(name, sizeof name) != 0)
        throw ESocketException("Winsock.GetHostName failed");
    return name;
}

TStringList* LocalIPList()
{
    TStringList& list = AsyncSocketLocalIPListStore();
    // The list is cleared before the lookup, so if LocalHostName or the lookup throws, the shared
    // list is left empty rather than holding the previous addresses.
    list.Clear();
    hostent* host = AsyncSocketGetHostByName(LocalHostName());
    if (host && host->h_addr_list) {
        for (char** entry = host->h_addr_list; *entry; ++entry) {
            in_addr address;
            std::memcpy(&address, *entry, sizeof address);
            list.Add(AsyncSocketCall_inet_ntoa(address));
        }
    }
    return &list;
}

AnsiString AsyncSocketErrorDesc(int ErrCode)
{
    const char* text = WinsockErrorText(ErrCode);
    // A null text from WinsockErrorText is turned into the fixed fallback.
    return text ? text : "Not a WinSock error";
}
