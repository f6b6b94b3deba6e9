#pragma once
// The socket library's binding to the Winsock calls. The calls are looked up
// by name in a table of the platform's functions the first time they are
// used; Winsock is started (with the version the application asked for) on
// the first look-up and cleaned up when the last socket object is gone. A
// library-wide count of users keeps it started while any socket object
// exists or any counted call is running.
#include "net/SocketTypes.h"
#include "platform/os/Winsock.h"
#include "platform/rtl/StringList.h"

// The names the calls are bound under, as they appear in error messages.
inline constexpr const char* WinsockLibraryName = "wsock32.dll";
inline constexpr const char* Winsock2LibraryName = "ws2_32.dll";

using FARPROC = void (*)();

// The entry point named ProcName, starting Winsock first when it is not
// started; an empty name only starts it and returns nullptr. Raises
// ESocketException for a name the table does not hold.
FARPROC AsyncSocketGetProc(const AnsiString& ProcName);
// The same for the calls of the second table (WSAIoctl).
FARPROC AsyncSocket2GetProc(const AnsiString& ProcName);
// Keeps Winsock started with no socket object alive, until cancelled.
void AsyncSocketForceLoadWinsock();
void AsyncSocketCancelForceLoadWinsock();
// Cleans Winsock up and forgets every bound call, only when it is started
// and the count is 0. Clears the forced-load flag in every case.
void AsyncSocketUnloadWinsock();
// The start-up record, starting Winsock for the copy when needed.
void WinsockInfo(WSADATA& Info);

// The library-wide count: socket objects add themselves while they live.
void AsyncSocketAddRef();
// Subtracts one and unloads when the count falls below 1.
void AsyncSocketReleaseRef();
int AsyncSocketCount();
bool AsyncSocketWinsockLoaded();

// The requested version, shared by every socket. Setting a different value
// while Winsock is started changes nothing and returns false.
BYTE AsyncSocketReqVerLow();
BYTE AsyncSocketReqVerHigh();
bool AsyncSocketSetReqVerLow(BYTE Value);
bool AsyncSocketSetReqVerHigh(BYTE Value);

// True when S (after leading blanks) is an IPv4 address in dotted form:
// four decimal parts of at most 255, trailing blanks allowed.
bool AsyncSocketIsDottedIP(const AnsiString& S);

// The list that LocalIPList fills; owned by the library.
TStringList& AsyncSocketLocalIPListStore();

// The calls, each bound lazily: X(name, result type, parameters, arguments).
#define VARNIMO_WINSOCK_CALLS(X)                                                                             \
    X(WSAStartup, int, (WORD wVersionRequested, WSADATA * lpWSAData), (wVersionRequested, lpWSAData))        \
    X(WSACleanup, int, (), ())                                                                               \
    X(WSASetLastError, void, (int iError), (iError))                                                         \
    X(WSAGetLastError, int, (), ())                                                                          \
    X(WSACancelAsyncRequest, int, (HANDLE hAsyncTaskHandle), (hAsyncTaskHandle))                             \
    X(WSAAsyncGetHostByName, HANDLE, (HWND hWnd, UINT wMsg, const char* name, char* buf, int buflen),        \
      (hWnd, wMsg, name, buf, buflen))                                                                       \
    X(WSAAsyncGetHostByAddr, HANDLE,                                                                         \
      (HWND hWnd, UINT wMsg, const char* addr, int len, int type, char* buf, int buflen),                    \
      (hWnd, wMsg, addr, len, type, buf, buflen))                                                            \
    X(WSAAsyncSelect, int, (SOCKET s, HWND hWnd, UINT wMsg, long lEvent), (s, hWnd, wMsg, lEvent))           \
    X(getservbyname, servent*, (const char* name, const char* proto), (name, proto))                         \
    X(getprotobyname, protoent*, (const char* name), (name))                                                 \
    X(gethostbyname, hostent*, (const char* name), (name))                                                   \
    X(gethostbyaddr, hostent*, (const char* addr, int len, int type), (addr, len, type))                     \
    X(gethostname, int, (char* name, int namelen), (name, namelen))                                          \
    X(socket, SOCKET, (int af, int type, int protocol), (af, type, protocol))                                \
    X(shutdown, int, (SOCKET s, int how), (s, how))                                                          \
    X(setsockopt, int, (SOCKET s, int level, int optname, const char* optval, int optlen),                   \
      (s, level, optname, optval, optlen))                                                                   \
    X(getsockopt, int, (SOCKET s, int level, int optname, char* optval, int* optlen),                        \
      (s, level, optname, optval, optlen))                                                                   \
    X(sendto, int, (SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen),           \
      (s, buf, len, flags, to, tolen))                                                                       \
    X(send, int, (SOCKET s, const char* buf, int len, int flags), (s, buf, len, flags))                      \
    X(ntohs, uint16_t, (uint16_t netshort), (netshort))                                                      \
    X(ntohl, uint32_t, (uint32_t netlong), (netlong))                                                        \
    X(listen, int, (SOCKET s, int backlog), (s, backlog))                                                    \
    X(ioctlsocket, int, (SOCKET s, unsigned long cmd, unsigned long* argp), (s, cmd, argp))                  \
    X(inet_ntoa, char*, (in_addr in), (in))                                                                  \
    X(inet_addr, in_addr_t, (const char* cp), (cp))                                                          \
    X(htons, uint16_t, (uint16_t hostshort), (hostshort))                                                    \
    X(htonl, uint32_t, (uint32_t hostlong), (hostlong))                                                      \
    X(getsockname, int, (SOCKET s, sockaddr * name, int* namelen), (s, name, namelen))                       \
    X(getpeername, int, (SOCKET s, sockaddr * name, int* namelen), (s, name, namelen))                       \
    X(connect, int, (SOCKET s, const sockaddr* name, int namelen), (s, name, namelen))                       \
    X(closesocket, int, (SOCKET s), (s))                                                                     \
    X(bind, int, (SOCKET s, const sockaddr* name, int namelen), (s, name, namelen))                          \
    X(accept, SOCKET, (SOCKET s, sockaddr * addr, int* addrlen), (s, addr, addrlen))                         \
    X(recv, int, (SOCKET s, char* buf, int len, int flags), (s, buf, len, flags))                            \
    X(recvfrom, int, (SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen),                \
      (s, buf, len, flags, from, fromlen))

#define VARNIMO_WINSOCK2_CALLS(X)                                                                            \
    X(WSAIoctl, int,                                                                                         \
      (SOCKET s, DWORD dwIoControlCode, void* lpvInBuffer, DWORD cbInBuffer, void* lpvOutBuffer,             \
       DWORD cbOutBuffer, DWORD* lpcbBytesReturned, void* lpOverlapped, void* lpCompletionRoutine),          \
      (s, dwIoControlCode, lpvInBuffer, cbInBuffer, lpvOutBuffer, cbOutBuffer, lpcbBytesReturned,            \
       lpOverlapped, lpCompletionRoutine))

// AsyncSocketCall_<name>: the call through its lazily bound entry, without the
// count (what the socket class uses). AsyncSocket_<name>: the same, counted
// for its duration.
#define VARNIMO_DECLARE_WINSOCK_CALL(name, result, params, args)                                             \
    result AsyncSocketCall_##name params;                                                                    \
    result AsyncSocket_##name params;
VARNIMO_WINSOCK_CALLS(VARNIMO_DECLARE_WINSOCK_CALL)
VARNIMO_WINSOCK2_CALLS(VARNIMO_DECLARE_WINSOCK_CALL)
#undef VARNIMO_DECLARE_WINSOCK_CALL
