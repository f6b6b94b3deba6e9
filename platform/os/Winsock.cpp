/*
 * Winsock calls carried out on BSD sockets. Each wrapper calls the POSIX function, repeats
 * connect, accept, recvfrom and sendto while they are interrupted, and on failure turns errno into
 * a Winsock number kept as the thread's last error through Fail. The calls that read, write,
 * connect, accept or close also tell winsockselect what happened, so the reports WSAAsyncSelect
 * sends come again or stop at the right time. errno is saved around those calls because Fail reads
 * it after them. WSAStartup and WSACleanup only move a count.
 */
#include "platform/os/Winsock.h"

#include "platform/os/LastError.h"
#include "platform/os/WinsockSelect.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <unistd.h>

namespace {

// WSAStartup calls not yet balanced by WSACleanup, atomic so both may run on any thread. Nothing
// else reads it, so the socket calls work at zero too.
std::atomic<int> StartupCount{0};

// Records the Winsock form of errno and returns the failure value given.
int Fail(int result)
{
    // Reads errno, so it must come straight after the failing call or after errno has been put
    // back.
    WSASetLastError(WinsockErrorFromErrno(errno));
    return result;
}

} // namespace

// Each errno value maps to one Winsock number: 0 stays 0, and any value not listed gives
// WSASYSCALLFAILURE. Several values can share a number, as ENOBUFS and ENOMEM both give
// WSAENOBUFS.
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
    // Where EAGAIN equals EWOULDBLOCK, the #if keeps it from being a duplicate case label.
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

// EAI_SYSTEM puts the cause in errno, which the caller passes as savedErrno, read right after the
// look-up before anything can change it. Codes not listed give WSANO_RECOVERY.
int WinsockErrorFromAddrInfo(int error, int savedErrno)
{
    switch (error) {
    case 0:
        return 0;
    // EAI_NONAME and EAI_NODATA share the return below, which picks by error: EAI_NONAME gives
    // WSAHOST_NOT_FOUND, EAI_NODATA gives WSANO_DATA.
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
        // glibc says "no data" for a name that exists without an IPv4
        // address; Winsock says so for a name it cannot find at all too.
        return error == EAI_NONAME ? WSAHOST_NOT_FOUND : WSANO_DATA;
#else
        return WSAHOST_NOT_FOUND;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
        return WSANO_DATA;
#endif
    case EAI_AGAIN:
        return WSATRY_AGAIN;
    case EAI_FAIL:
        return WSANO_RECOVERY;
    case EAI_MEMORY:
        return WSAENOBUFS;
    case EAI_FAMILY:
        return WSAEAFNOSUPPORT;
    case EAI_SOCKTYPE:
        return WSAESOCKTNOSUPPORT;
    case EAI_OVERFLOW:
        return WSAEFAULT;
    case EAI_SYSTEM:
        return WinsockErrorFromErrno(savedErrno);
    default:
        return WSANO_RECOVERY;
    }
}

int WSAStartup(WORD wVersionRequested, WSADATA* lpWSAData)
{
    // The low byte is the major version and the high byte the minor, as MAKEWORD(major, minor)
    // builds it: 0x0202 is 2.2 and 0x0101 is 1.1. Versions under 1.1 are refused before the null
    // check, so a bad version with a null lpWSAData gives WSAVERNOTSUPPORTED.
    BYTE major = BYTE(wVersionRequested & 0xFF);
    BYTE minor = BYTE(wVersionRequested >> 8);
    if (major < 1 || (major == 1 && minor < 1))
        return WSAVERNOTSUPPORTED;
    if (!lpWSAData)
        return WSAEFAULT;
    *lpWSAData = WSADATA{};
    lpWSAData->wHighVersion = MAKEWORD(2, 2);
    // A request above 2.2 is granted as 2.2, and anything from 1.1 to 2.2 as asked: MAKEWORD(3, 0)
    // gives 0x0202, and MAKEWORD(2, 0) stays 0x0002.
    lpWSAData->wVersion = (major > 2 || (major == 2 && minor > 2)) ? MAKEWORD(2, 2) : wVersionRequested;
    std::strcpy(lpWSAData->szDescription, "BSD sockets");
    std::strcpy(lpWSAData->szSystemStatus, "Running");
    // Counted only on success, so a failed WSAStartup needs no WSACleanup.
    ++StartupCount;
    return 0;
}

int WSACleanup()
{
    int count = StartupCount.load();
    // Lowers the count only while it is above zero. A failed compare_exchange_weak puts the
    // current value in count, so a change made by another thread is seen before retrying. When the
    // loop ends with count at zero or below, nothing was taken off and the call fails.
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

int WSAIoctl(SOCKET /*s*/, DWORD /*dwIoControlCode*/, void* /*lpvInBuffer*/, DWORD /*cbInBuffer*/,
             void* /*lpvOutBuffer*/, DWORD /*cbOutBuffer*/, DWORD* lpcbBytesReturned, void* /*lpOverlapped*/,
             void* /*lpCompletionRoutine*/)
{
    // Linux has no "receive everything" switch on an ordinary socket.
    if (lpcbBytesReturned)
        *lpcbBytesReturned = 0;
    WSASetLastError(WSAEOPNOTSUPP);
    return SOCKET_ERROR;
}

namespace {

// Datagram and raw sockets keep message boundaries; recv treats them apart.
bool IsMessageSocket(SOCKET s)
{
    // A descriptor getsockopt cannot read counts as a stream socket, and recvfrom then reports the
    // real error.
    int type = 0;
    socklen_t length = sizeof type;
    if (::getsockopt(s, SOL_SOCKET, SO_TYPE, &type, &length) < 0)
        return false;
    return type == SOCK_DGRAM || type == SOCK_RAW;
}

bool BadLength(int len)
{
    // A negative length would become a huge size_t in the POSIX call, so it is refused first with
    // WSAEINVAL.
    if (len >= 0)
        return false;
    WSASetLastError(WSAEINVAL);
    return true;
}

// recv and recvfrom: on a message socket MSG_TRUNC makes Linux tell the
// datagram's real length, which Winsock reports as WSAEMSGSIZE.
int Receive(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen)
{
    if (BadLength(len))
        return SOCKET_ERROR;
    bool message = IsMessageSocket(s);
    // fromLength carries *fromlen in and the address length out, and it is handed on only when
    // from is given.
    socklen_t fromLength = fromlen ? socklen_t(*fromlen) : 0;
    ssize_t received;
    do
        received = ::recvfrom(s, buf, size_t(len), flags | (message ? MSG_TRUNC : 0), from,
                              from ? &fromLength : nullptr);
    while (received < 0 && errno == EINTR);
    // Saved because winsockselect::Received may change errno before Fail reads it.
    int error = errno;
    // A peek leaves the data queued, so only a real read counts as a recv for the FD_READ reports,
    // whether it failed or not.
    if (!(flags & MSG_PEEK))
        winsockselect::Received(s);
    if (received < 0) {
        errno = error;
        return Fail(SOCKET_ERROR);
    }
    if (from && fromlen)
        *fromlen = int(fromLength);
    // With MSG_TRUNC the count is the datagram's full length. A 1500-byte datagram read with len
    // 512 fills buf with its first 512 bytes, returns 1500 and gives WSAEMSGSIZE here, and the
    // rest is lost. The sender's address has already been written.
    if (message && received > len) {
        WSASetLastError(WSAEMSGSIZE);
        return SOCKET_ERROR;
    }
    return int(received);
}

int Send(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen)
{
    if (BadLength(len))
        return SOCKET_ERROR;
    // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of SIGPIPE, and EPIPE maps to
    // WSAECONNRESET.
    ssize_t sent;
    do
        sent = ::sendto(s, buf, size_t(len), flags | MSG_NOSIGNAL, to, to ? socklen_t(tolen) : 0);
    while (sent < 0 && errno == EINTR);
    if (sent < 0) {
        int error = errno;
        // A send that would block tells winsockselect, and so does one that took only part (8000
        // asked, 3000 sent, 3000 returned), so FD_WRITE comes once the socket takes data again.
        if (error == EAGAIN || error == EWOULDBLOCK)
            winsockselect::SendBlocked(s);
        errno = error;
        return Fail(SOCKET_ERROR);
    }
    if (sent < len)
        winsockselect::SendBlocked(s);
    return int(sent);
}

} // namespace

namespace winsock {

SOCKET socket(int af, int type, int protocol)
{
    // SOCK_CLOEXEC keeps the descriptor from passing into programs the process starts with exec.
    // Fail turns -1 into INVALID_SOCKET with the error set.
    int fd = ::socket(af, type | SOCK_CLOEXEC, protocol);
    return fd < 0 ? Fail(INVALID_SOCKET) : fd;
}

int connect(SOCKET s, const sockaddr* name, int namelen)
{
    int result;
    do
        result = ::connect(s, name, socklen_t(namelen));
    while (result < 0 && errno == EINTR);
    // A connect done at once is reported as finished. EINPROGRESS on a non-blocking socket is
    // reported as pending, and the call then fails with WSAEWOULDBLOCK, as Winsock's does. Other
    // errors are not reported to winsockselect.
    if (result == 0) {
        winsockselect::ConnectStarted(s, true);
        return 0;
    }
    int error = errno;
    if (error == EINPROGRESS)
        winsockselect::ConnectStarted(s, false);
    errno = error;
    return Fail(SOCKET_ERROR);
}

int bind(SOCKET s, const sockaddr* name, int namelen)
{
    return ::bind(s, name, socklen_t(namelen)) < 0 ? Fail(SOCKET_ERROR) : 0;
}

int listen(SOCKET s, int backlog)
{
    return ::listen(s, backlog) < 0 ? Fail(SOCKET_ERROR) : 0;
}

SOCKET accept(SOCKET s, sockaddr* addr, int* addrlen)
{
    // As in Receive, length goes in and out, and it is passed only with addr.
    socklen_t length = addrlen ? socklen_t(*addrlen) : 0;
    int fd;
    do
        fd = ::accept4(s, addr, addr ? &length : nullptr, SOCK_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    int error = errno;
    // Told of every accept attempt, failed or not, so FD_ACCEPT can come again. errno is kept
    // across the call for Fail.
    winsockselect::Accepted(s);
    if (fd < 0) {
        errno = error;
        return Fail(INVALID_SOCKET);
    }
    if (addr && addrlen)
        *addrlen = int(length);
    return fd;
}

int shutdown(SOCKET s, int how)
{
    return ::shutdown(s, how) < 0 ? Fail(SOCKET_ERROR) : 0;
}

int ioctlsocket(SOCKET s, unsigned long cmd, unsigned long* argp)
{
    // Both commands use argp, so a null argp fails before cmd is looked at.
    if (!argp) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    if (cmd == FIONBIO) {
        int flags = ::fcntl(s, F_GETFL);
        if (flags < 0)
            return Fail(SOCKET_ERROR);
        // Only O_NONBLOCK changes, and the other status flags are written back as read. Any
        // nonzero *argp switches it on.
        flags = *argp ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
        return ::fcntl(s, F_SETFL, flags) < 0 ? Fail(SOCKET_ERROR) : 0;
    }
    if (cmd == FIONREAD) {
        int waiting = 0;
        // FIONREAD fills an int, which is widened into the unsigned long.
        if (::ioctl(s, FIONREAD, &waiting) < 0)
            return Fail(SOCKET_ERROR);
        *argp = unsigned(waiting);
        return 0;
    }
    // Any other command gives WSAEINVAL.
    WSASetLastError(WSAEINVAL);
    return SOCKET_ERROR;
}

int send(SOCKET s, const char* buf, int len, int flags)
{
    return Send(s, buf, len, flags, nullptr, 0);
}

int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen)
{
    return Send(s, buf, len, flags, to, tolen);
}

int recv(SOCKET s, char* buf, int len, int flags)
{
    return Receive(s, buf, len, flags, nullptr, nullptr);
}

int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen)
{
    return Receive(s, buf, len, flags, from, fromlen);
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
    // SO_ERROR holds the socket's pending errno value, turned into the Winsock number in place, so
    // ECONNREFUSED becomes WSAECONNREFUSED (10061). This happens only when the buffer holds a
    // whole int, and memcpy is used because optval has no alignment.
    if (level == SOL_SOCKET && optname == SO_ERROR && length >= sizeof(int)) {
        int error;
        std::memcpy(&error, optval, sizeof error);
        error = WinsockErrorFromErrno(error);
        std::memcpy(optval, &error, sizeof error);
    }
    return 0;
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen)
{
    if (!optval || optlen < 0) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    return ::setsockopt(s, level, optname, optval, socklen_t(optlen)) < 0 ? Fail(SOCKET_ERROR) : 0;
}

int getsockname(SOCKET s, sockaddr* name, int* namelen)
{
    if (!name || !namelen) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    socklen_t length = socklen_t(*namelen);
    if (::getsockname(s, name, &length) < 0)
        return Fail(SOCKET_ERROR);
    *namelen = int(length);
    return 0;
}

int getpeername(SOCKET s, sockaddr* name, int* namelen)
{
    if (!name || !namelen) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    socklen_t length = socklen_t(*namelen);
    if (::getpeername(s, name, &length) < 0)
        return Fail(SOCKET_ERROR);
    *namelen = int(length);
    return 0;
}

int closesocket(SOCKET s)
{
    // The reports stop before the descriptor can be handed out again.
    winsockselect::Closing(s);
    // Linux releases the descriptor even when close is interrupted, so it is
    // never repeated.
    if (::close(s) < 0 && errno != EINTR)
        return Fail(SOCKET_ERROR);
    return 0;
}

int gethostname(char* name, int namelen)
{
    if (!name || namelen <= 0) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    // The buffer is zeroed and gethostname gets one byte less, so a terminator stays even if the
    // name is cut short.
    char buffer[HOST_NAME_MAX + 1] = {};
    if (::gethostname(buffer, sizeof buffer - 1) < 0)
        return Fail(SOCKET_ERROR);
    size_t length = std::strlen(buffer);
    // The caller's buffer must take the name and its terminator: "host" needs a namelen of 5 or
    // more. A shorter buffer gives WSAEFAULT and is left untouched.
    if (length + 1 > size_t(namelen)) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    std::memcpy(name, buffer, length + 1);
    return 0;
}

in_addr_t inet_addr(const char* cp)
{
    if (!cp)
        return INADDR_NONE;
    // Leading blanks and tabs are skipped, and both the four-part parse and inet_aton start after
    // them.
    while (*cp == ' ' || *cp == '\t')
        ++cp;
    // Four decimal parts, as people type addresses: "010" is ten here, not
    // the octal eight of the C library.
    uint32_t value = 0;
    int parts = 0;
    const char* p = cp;
    while (parts < 4) {
        if (*p < '0' || *p > '9')
            break;
        uint32_t part = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9' && digits < 12) {
            part = part * 10 + uint32_t(*p++ - '0');
            ++digits;
        }
        if (part > 255 || (*p >= '0' && *p <= '9'))
            return INADDR_NONE;
        value = value << 8 | part;
        ++parts;
        // No dot is taken after the fourth part, so "1.2.3.4.5" leaves ".5" and fails at the end
        // check.
        if (parts < 4) {
            if (*p != '.')
                break;
            ++p;
        }
    }
    if (parts == 4) {
        while (*p == ' ' || *p == '\t')
            ++p;
        return *p ? INADDR_NONE : htonl(value);
    }
    // The shorter and hexadecimal forms Winsock also knows ("127.1").
    in_addr address{};
    // Fewer than four parts, or a part followed by something other than a dot (in "0x7f.1" the
    // parse stops at the x), goes to inet_aton on the text after the leading blanks. Text with
    // nothing left gives INADDR_NONE.
    if (!*cp || !::inet_aton(cp, &address))
        return INADDR_NONE;
    return address.s_addr;
}

char* inet_ntoa(in_addr in)
{
    thread_local char text[INET_ADDRSTRLEN];
    ::inet_ntop(AF_INET, &in, text, sizeof text);
    return text;
}

} // namespace winsock
