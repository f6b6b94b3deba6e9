#pragma once
// Windows Sockets calls on BSD sockets. The calls keep their Winsock names and
// contracts inside the namespace `winsock` (so they do not hide the POSIX ones):
// they return SOCKET_ERROR or INVALID_SOCKET on failure and leave a Winsock
// error number for WSAGetLastError. A SOCKET is the file descriptor itself.
//
// Differences from Windows: the calls work without WSAStartup (which only
// keeps its count), sends never raise SIGPIPE (a closed peer gives
// WSAECONNRESET), and closesocket never reports WSAEWOULDBLOCK. Socket
// options take the POSIX levels, names and records (SOL_SOCKET, SO_LINGER
// with struct linger). Host records are IPv4 only.
#include "platform/os/MessageWindow.h"
#include "platform/os/WinHandle.h"
#include "platform/os/WinTypes.h"

#include <netdb.h>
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
// Host look-ups.
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

// Notifications of WSAAsyncSelect, in the low word of the message's lParam;
// the high word holds the Winsock error.
constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;

constexpr LPARAM WSAMAKESELECTREPLY(WORD event, WORD error)
{
    return LPARAM(DWORD(event) | (DWORD(error) << 16));
}
constexpr WORD WSAGETSELECTEVENT(LPARAM lParam)
{
    return WORD(lParam & 0xFFFF);
}
constexpr WORD WSAGETSELECTERROR(LPARAM lParam)
{
    return WORD((uintptr_t(lParam) >> 16) & 0xFFFF);
}
// A look-up's reply: the buffer length it needed and the error.
constexpr LPARAM WSAMAKEASYNCREPLY(WORD buflen, WORD error)
{
    return WSAMAKESELECTREPLY(buflen, error);
}
constexpr WORD WSAGETASYNCERROR(LPARAM lParam)
{
    return WSAGETSELECTERROR(lParam);
}

// The buffer a look-up needs at most.
constexpr int MAXGETHOSTSTRUCT = 1024;
// Receive every packet of the interface (not available here).
constexpr unsigned long SIO_RCVALL = 0x98000001;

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
// The Winsock number for a getaddrinfo/getnameinfo error (EAI_NONAME gives
// WSAHOST_NOT_FOUND, EAI_AGAIN WSATRY_AGAIN, EAI_FAIL WSANO_RECOVERY, no
// address WSANO_DATA; EAI_SYSTEM takes errno).
int WinsockErrorFromAddrInfo(int error, int savedErrno = 0);

int WSAStartup(WORD wVersionRequested, WSADATA* lpWSAData);
// Fails with WSANOTINITIALISED when there was no matching WSAStartup.
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int iError);

// Asynchronous look-ups, answered by a message to hWnd: wParam is the
// returned handle, lParam WSAMAKEASYNCREPLY(length needed, error). The host
// record (a hostent with its lists and names) is written into buf, which must
// be aligned for a hostent, just before the message is delivered, in the
// window's thread; a cancelled request never touches buf. The look-up runs
// on a worker thread, so the window's thread never waits for a name server.
// Both must be called in the window's thread; 0 on failure.
HANDLE WSAAsyncGetHostByName(HWND hWnd, UINT wMsg, const char* name, char* buf, int buflen);
HANDLE WSAAsyncGetHostByAddr(HWND hWnd, UINT wMsg, const char* addr, int len, int type, char* buf,
                             int buflen);
// Stops a pending look-up: its message never comes. WSAEINVAL when it has
// been answered already (or never existed).
int WSACancelAsyncRequest(HANDLE hAsyncTaskHandle);

// Reports what happens on the socket to hWnd as wMsg (wParam the socket,
// lParam WSAMAKESELECTREPLY(event, error)) and makes the socket non-blocking.
// A mask of 0 (or a message of 0) stops the reports; closesocket stops them
// too. Must be called in the window's thread, where the reports then come,
// one per condition, in order with the messages posted to the window: as on
// Windows, FD_READ comes again only after recv, FD_ACCEPT after accept,
// FD_WRITE once after the connection is made and then only after a send did
// not take everything, FD_CONNECT once with the connect's outcome, FD_CLOSE
// once when the peer has closed or reset the connection and its data has been
// read. A report still queued for a socket that is closed or selected anew is
// dropped, so a descriptor reused at once never receives an older report.
int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT wMsg, long lEvent);
// SIO_RCVALL and every other control code: WSAEOPNOTSUPP.
int WSAIoctl(SOCKET s, DWORD dwIoControlCode, void* lpvInBuffer, DWORD cbInBuffer, void* lpvOutBuffer,
             DWORD cbOutBuffer, DWORD* lpcbBytesReturned, void* lpOverlapped, void* lpCompletionRoutine);

namespace winsock {

SOCKET socket(int af, int type, int protocol);
int connect(SOCKET s, const sockaddr* name, int namelen);
int bind(SOCKET s, const sockaddr* name, int namelen);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* addr, int* addrlen);
// SD_RECEIVE 0, SD_SEND 1, SD_BOTH 2.
int shutdown(SOCKET s, int how);
// FIONBIO switches non-blocking mode; FIONREAD gives the bytes waiting (on a
// datagram socket: the size of the next datagram).
int ioctlsocket(SOCKET s, unsigned long cmd, unsigned long* argp);
int send(SOCKET s, const char* buf, int len, int flags);
int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen);
// On a datagram socket, a datagram longer than len fills buf, is dropped
// and gives WSAEMSGSIZE, as on Windows.
int recv(SOCKET s, char* buf, int len, int flags);
int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen);
// SO_ERROR is reported as a Winsock number.
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int getsockname(SOCKET s, sockaddr* name, int* namelen);
int getpeername(SOCKET s, sockaddr* name, int* namelen);
int closesocket(SOCKET s);

// Name and address conversions. The records returned belong to the calling
// thread and stay valid until its next call of the same function.
int gethostname(char* name, int namelen);
hostent* gethostbyname(const char* name);
hostent* gethostbyaddr(const char* addr, int len, int type);
servent* getservbyname(const char* name, const char* proto);
protoent* getprotobyname(const char* name);
// A dotted address (blanks around it skipped; the parts of a four-part
// address are decimal even with leading zeros) in network order, INADDR_NONE
// when it is not one.
in_addr_t inet_addr(const char* cp);
char* inet_ntoa(in_addr in);

} // namespace winsock
