#pragma once
// Windows Sockets calls on BSD sockets. The calls keep their Winsock names and
// contracts inside the namespace `winsock` (so they do not hide the POSIX ones):
// they return SOCKET_ERROR or INVALID_SOCKET on failure and leave a Winsock
// error number for WSAGetLastError. A SOCKET is the file descriptor itself.
//
// Differences from Windows: the calls work without WSAStartup (which only
// keeps its count), sends never raise SIGPIPE (a closed peer gives
// WSAECONNRESET), and closesocket never reports WSAEWOULDBLOCK.
#include "platform/os/WinTypes.h"

#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

// Winsock error numbers.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETOOMANYREFS = 10059;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAELOOP = 10062;
constexpr int WSAENAMETOOLONG = 10063;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAENOTEMPTY = 10066;
constexpr int WSAEPROCLIM = 10067;
constexpr int WSAEUSERS = 10068;
constexpr int WSAEDQUOT = 10069;
constexpr int WSAESTALE = 10070;
constexpr int WSAEREMOTE = 10071;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSASYSCALLFAILURE = 10107;

constexpr WORD MAKEWORD(BYTE low, BYTE high)
{
    return WORD(low | (WORD(high) << 8));
}

struct WSADATA {
    WORD wVersion = 0;
    WORD wHighVersion = 0;
    char szDescription[257] = {};
    char szSystemStatus[129] = {};
    unsigned short iMaxSockets = 0;
    unsigned short iMaxUdpDg = 0;
};

// The Winsock number for a POSIX errno value. Errors with no Winsock
// counterpart give WSASYSCALLFAILURE.
int WinsockErrorFromErrno(int error);

int WSAStartup(WORD wVersionRequested, WSADATA* lpWSAData);
// Fails with WSANOTINITIALISED when there was no matching WSAStartup.
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int iError);

namespace winsock {

SOCKET socket(int af, int type, int protocol);
int connect(SOCKET s, const sockaddr* name, int namelen);
// FIONBIO switches non-blocking mode; FIONREAD gives the bytes waiting.
int ioctlsocket(SOCKET s, unsigned long cmd, unsigned long* argp);
int send(SOCKET s, const char* buf, int len, int flags);
int recv(SOCKET s, char* buf, int len, int flags);
// SO_ERROR is reported as a Winsock number.
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
int closesocket(SOCKET s);

} // namespace winsock
