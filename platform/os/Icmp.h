#pragma once
// ICMP echo (ping) with the calls of the Windows ICMP library, on ICMP
// sockets. An echo goes out on a raw ICMP socket when the process may open
// one (root, or the capability CAP_NET_RAW), else on an ICMP datagram socket
// ("ping socket") when the system's net.ipv4.ping_group_range holds one of the
// process's groups. When neither is allowed the echo fails with
// IP_GENERAL_FAILURE and IcmpFailure says what is missing. No program is
// ever started.
#include "platform/os/WinHandle.h"
#include "platform/os/WinTypes.h"

#include <string>

// Status values of an echo (in the reply's Status and, for a failed echo,
// the last-error code).
constexpr DWORD IP_SUCCESS = 0;
constexpr DWORD IP_BUF_TOO_SMALL = 11001;
constexpr DWORD IP_DEST_NET_UNREACHABLE = 11002;
constexpr DWORD IP_DEST_HOST_UNREACHABLE = 11003;
constexpr DWORD IP_DEST_PROT_UNREACHABLE = 11004;
constexpr DWORD IP_DEST_PORT_UNREACHABLE = 11005;
constexpr DWORD IP_NO_RESOURCES = 11006;
constexpr DWORD IP_BAD_OPTION = 11007;
constexpr DWORD IP_HW_ERROR = 11008;
constexpr DWORD IP_PACKET_TOO_BIG = 11009;
constexpr DWORD IP_REQ_TIMED_OUT = 11010;
constexpr DWORD IP_BAD_REQ = 11011;
constexpr DWORD IP_BAD_ROUTE = 11012;
constexpr DWORD IP_TTL_EXPIRED_TRANSIT = 11013;
constexpr DWORD IP_TTL_EXPIRED_REASSEM = 11014;
constexpr DWORD IP_PARAM_PROBLEM = 11015;
constexpr DWORD IP_SOURCE_QUENCH = 11016;
constexpr DWORD IP_OPTION_TOO_BIG = 11017;
constexpr DWORD IP_BAD_DESTINATION = 11018;
constexpr DWORD IP_GENERAL_FAILURE = 11050;
constexpr DWORD IP_PENDING = 11255;

// The "don't fragment" bit of Flags.
constexpr BYTE IP_FLAG_DF = 0x02;

// Options of a request and of a reply (8 bytes, as on 32-bit Windows; no
// option data is supported, so OptionsData is always 0).
struct IP_OPTION_INFORMATION {
    BYTE Ttl = 0;
    BYTE Tos = 0;
    BYTE Flags = 0;
    BYTE OptionsSize = 0;
    DWORD OptionsData = 0;
};

// The reply record at the start of the reply buffer (28 bytes). Data holds
// the offset of the echoed data within the reply buffer (in place of the
// 32-bit pointer of Windows), 0 when none was copied.
struct ICMP_ECHO_REPLY {
    DWORD Address = 0; // the replying host, network order
    DWORD Status = 0;
    DWORD RoundTripTime = 0; // milliseconds
    WORD DataSize = 0;
    WORD Reserved = 0;
    DWORD Data = 0;
    IP_OPTION_INFORMATION Options;
};
static_assert(sizeof(IP_OPTION_INFORMATION) == 8);
static_assert(sizeof(ICMP_ECHO_REPLY) == 28);

HANDLE IcmpCreateFile();
BOOL IcmpCloseHandle(HANDLE IcmpHandle);
// Sends one echo request with RequestSize bytes of data to DestinationAddress
// (IPv4, network order) and waits up to Timeout ms for the reply. Returns the
// number of replies (0 or 1); the reply record (and as much of the echoed
// data as fits after it) goes to ReplyBuffer. A failure leaves its status in
// the last-error code (and in the record when ReplyBuffer holds one):
// IP_REQ_TIMED_OUT, an unreachable or time-exceeded status, or
// IP_GENERAL_FAILURE. Blocks the calling thread.
DWORD IcmpSendEcho(HANDLE IcmpHandle, DWORD DestinationAddress, const void* RequestData, WORD RequestSize,
                   const IP_OPTION_INFORMATION* RequestOptions, void* ReplyBuffer, DWORD ReplySize,
                   DWORD Timeout);
// Why the handle's last echo could not be sent at all, with what a user
// needs to act on it; Kind None when it could.
struct TIcmpFailure {
    enum TKind {
        None,
        // Neither socket is allowed: the program (Program) needs the
        // capability CAP_NET_RAW, or one of the process's groups must lie in
        // net.ipv4.ping_group_range (now PingGroupRange).
        NotPermitted,
        // The system could not open one (SystemError says why).
        NoSocket
    };
    TKind Kind = None;
    std::string Program, PingGroupRange, SystemError;
};
TIcmpFailure IcmpFailure(HANDLE IcmpHandle);

// Tests replace how ICMP sockets are opened (type SOCK_RAW or SOCK_DGRAM;
// -1 with errno on failure); nullptr restores socket(). Returns the old one.
using TIcmpSocketOpener = int (*)(int type);
TIcmpSocketOpener SetIcmpSocketOpener(TIcmpSocketOpener opener);
