#include "net/SocketResolve.h"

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
        value = value * 10 + (c - '0');
        if (value > limit)
            return -1;
    }
    return value;
}

struct TErrorText {
    int Code;
    const char* Text;
};

const TErrorText ErrorTexts[] = {
    {0, "No Error"},
    {10004, "Interrupted system call"},
    {10009, "Bad file number"},
    {10013, "Permission denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open files"},
    {10035, "Operation would block"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Protocol not available"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported on socket"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported by protocol family"},
    {10048, "Address already in use"},
    {10049, "Address not available"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Network dropped connection on reset"},
    {10053, "Connection aborted"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Can't send after socket shutdown"},
    {10059, "Too many references: can't splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Too many levels of symbolic links"},
    {10063, "File name too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empty"},
    {10067, "Too many processes"},
    {10068, "Too many users"},
    {10069, "Disc quota exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "Too many levels of remote in path"},
    {10091, "Network sub-system is unusable"},
    {10092, "WinSock DLL cannot support this application"},
    {10093, "WinSock not initialized"},
    {11001, "Host not found"},
    {11002, "Non-authoritative host not found"},
    {11003, "Non-recoverable error"},
    {11004, "No Data"},
};

} // namespace

uint32_t AsyncSocketResolveHost(const AnsiString& InAddr)
{
    TCounted counted;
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
        std::memcpy(&address, host->h_addr_list[0], sizeof address);
        return address;
    }
    uint32_t address = AsyncSocketCall_inet_addr(text.c_str());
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
    servent* service = AsyncSocketCall_getservbyname(port.c_str(), proto.empty() ? nullptr : proto.c_str());
    if (!service)
        throw ESocketException(Format("AsyncSocketResolvePort: Cannot convert port '%s', Error #%d",
                                      {port, AsyncSocketCall_WSAGetLastError()}));
    return AsyncSocketCall_ntohs(uint16_t(service->s_port));
}

int AsyncSocketResolveProto(const AnsiString& Proto)
{
    TCounted counted;
    if (Proto.empty() || Proto.size() >= MaxServiceText)
        throw ESocketException("AsyncSocketResolveProto: Invalid Protocol.");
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
    return host && host->h_name ? AnsiString(host->h_name) : AnsiString();
}

AnsiString LocalHostName()
{
    TCounted counted;
    char name[HOST_NAME_MAX + 1] = {};
    if (AsyncSocketCall_gethostname(name, sizeof name) != 0)
        throw ESocketException("Winsock.GetHostName failed");
    return name;
}

TStringList* LocalIPList()
{
    TStringList& list = AsyncSocketLocalIPListStore();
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
    for (const TErrorText& entry : ErrorTexts)
        if (entry.Code == ErrCode)
            return entry.Text;
    return "Not a WinSock error";
}
