#include "platform/os/Winsock.h"

#include "platform/os/LastError.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<int> StartupCount{0};

// Records the Winsock form of errno and returns the failure value given.
int Fail(int result)
{
    WSASetLastError(WinsockErrorFromErrno(errno));
    return result;
}

} // namespace

int WinsockErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return 0;
    case EINTR:
        return WSAEINTR;
    case EBADF:
        return WSAEBADF;
    case EACCES:
    case EPERM:
        return WSAEACCES;
    case EFAULT:
        return WSAEFAULT;
    case EINVAL:
        return WSAEINVAL;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    case EWOULDBLOCK:
#if EAGAIN != EWOULDBLOCK
    case EAGAIN:
#endif
    // A non-blocking connect that has not finished yet: Winsock says
    // "would block" there too.
    case EINPROGRESS:
        return WSAEWOULDBLOCK;
    case EALREADY:
        return WSAEALREADY;
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EDESTADDRREQ:
        return WSAEDESTADDRREQ;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EPROTOTYPE:
        return WSAEPROTOTYPE;
    case ENOPROTOOPT:
        return WSAENOPROTOOPT;
    case EPROTONOSUPPORT:
        return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT:
        return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP:
        return WSAEOPNOTSUPP;
    case EPFNOSUPPORT:
        return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT:
        return WSAEAFNOSUPPORT;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ENETRESET:
        return WSAENETRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    // Writing to a connection the peer has closed.
    case EPIPE:
    case ECONNRESET:
        return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ETOOMANYREFS:
        return WSAETOOMANYREFS;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case ELOOP:
        return WSAELOOP;
    case ENAMETOOLONG:
        return WSAENAMETOOLONG;
    case EHOSTDOWN:
        return WSAEHOSTDOWN;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    case ENOTEMPTY:
        return WSAENOTEMPTY;
    case EUSERS:
        return WSAEUSERS;
    case EDQUOT:
        return WSAEDQUOT;
    case ESTALE:
        return WSAESTALE;
    case EREMOTE:
        return WSAEREMOTE;
    default:
        return WSASYSCALLFAILURE;
    }
}

int WSAStartup(WORD wVersionRequested, WSADATA* lpWSAData)
{
    BYTE major = BYTE(wVersionRequested & 0xFF);
    BYTE minor = BYTE(wVersionRequested >> 8);
    if (major < 1 || (major == 1 && minor < 1))
        return WSAVERNOTSUPPORTED;
    if (!lpWSAData)
        return WSAEFAULT;
    *lpWSAData = WSADATA{};
    lpWSAData->wHighVersion = MAKEWORD(2, 2);
    lpWSAData->wVersion = (major > 2 || (major == 2 && minor > 2)) ? MAKEWORD(2, 2) : wVersionRequested;
    std::strcpy(lpWSAData->szDescription, "BSD sockets");
    std::strcpy(lpWSAData->szSystemStatus, "Running");
    ++StartupCount;
    return 0;
}

int WSACleanup()
{
    int count = StartupCount.load();
    while (count > 0 && !StartupCount.compare_exchange_weak(count, count - 1)) {
    }
    if (count <= 0) {
        WSASetLastError(WSANOTINITIALISED);
        return SOCKET_ERROR;
    }
    return 0;
}

// Winsock errors share the thread's last-error code, as on Windows.
int WSAGetLastError()
{
    return int(GetLastError());
}

void WSASetLastError(int iError)
{
    SetLastError(DWORD(iError));
}

namespace winsock {

SOCKET socket(int af, int type, int protocol)
{
    int fd = ::socket(af, type | SOCK_CLOEXEC, protocol);
    return fd < 0 ? Fail(INVALID_SOCKET) : fd;
}

int connect(SOCKET s, const sockaddr* name, int namelen)
{
    int result;
    do
        result = ::connect(s, name, socklen_t(namelen));
    while (result < 0 && errno == EINTR);
    return result < 0 ? Fail(SOCKET_ERROR) : 0;
}

int ioctlsocket(SOCKET s, unsigned long cmd, unsigned long* argp)
{
    if (!argp) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    if (cmd == FIONBIO) {
        int flags = ::fcntl(s, F_GETFL);
        if (flags < 0)
            return Fail(SOCKET_ERROR);
        flags = *argp ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
        return ::fcntl(s, F_SETFL, flags) < 0 ? Fail(SOCKET_ERROR) : 0;
    }
    if (cmd == FIONREAD) {
        int waiting = 0;
        if (::ioctl(s, FIONREAD, &waiting) < 0)
            return Fail(SOCKET_ERROR);
        *argp = unsigned(waiting);
        return 0;
    }
    WSASetLastError(WSAEINVAL);
    return SOCKET_ERROR;
}

int send(SOCKET s, const char* buf, int len, int flags)
{
    ssize_t sent;
    do
        sent = ::send(s, buf, size_t(len), flags | MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent < 0 ? Fail(SOCKET_ERROR) : int(sent);
}

int recv(SOCKET s, char* buf, int len, int flags)
{
    ssize_t received;
    do
        received = ::recv(s, buf, size_t(len), flags);
    while (received < 0 && errno == EINTR);
    return received < 0 ? Fail(SOCKET_ERROR) : int(received);
}

int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen)
{
    if (!optval || !optlen) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    socklen_t length = socklen_t(*optlen);
    if (::getsockopt(s, level, optname, optval, &length) < 0)
        return Fail(SOCKET_ERROR);
    *optlen = int(length);
    if (level == SOL_SOCKET && optname == SO_ERROR && length >= sizeof(int)) {
        int error;
        std::memcpy(&error, optval, sizeof error);
        error = WinsockErrorFromErrno(error);
        std::memcpy(optval, &error, sizeof error);
    }
    return 0;
}

int closesocket(SOCKET s)
{
    // Linux releases the descriptor even when close is interrupted, so it is
    // never repeated.
    if (::close(s) < 0 && errno != EINTR)
        return Fail(SOCKET_ERROR);
    return 0;
}

} // namespace winsock
