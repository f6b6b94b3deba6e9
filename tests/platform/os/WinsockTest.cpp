/*
 * Checks the Winsock layer over POSIX sockets: errno values turned into Winsock error numbers, the
 * reference count and version choice of WSAStartup and WSACleanup, and send, recv, ioctlsocket,
 * connect, getsockopt and closesocket on loopback connections. LoopbackPair gives a test a client
 * made through the layer and a server end made with plain POSIX calls, so only one side of each
 * connection passes through the code under test. Errors are read back with WSAGetLastError right
 * after the call that failed.
 */
#include "platform/os/Winsock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

// Some errno values share a Winsock number: EAGAIN, EWOULDBLOCK and EINPROGRESS all give
// WSAEWOULDBLOCK, and EPIPE gives WSAECONNRESET. ENOENT has no listed match and becomes
// WSASYSCALLFAILURE.
TEST(Winsock, ErrnoValuesMapToWinsockNumbers)
{
    struct Case {
        int error, winsock;
    } cases[] = {
        {0, 0},
        {EINTR, WSAEINTR},
        {EBADF, WSAEBADF},
        {EACCES, WSAEACCES},
        {EFAULT, WSAEFAULT},
        {EINVAL, WSAEINVAL},
        {EMFILE, WSAEMFILE},
        {ENFILE, WSAEMFILE},
        {EAGAIN, WSAEWOULDBLOCK},
        {EWOULDBLOCK, WSAEWOULDBLOCK},
        {EINPROGRESS, WSAEWOULDBLOCK},
        {EALREADY, WSAEALREADY},
        {ENOTSOCK, WSAENOTSOCK},
        {EMSGSIZE, WSAEMSGSIZE},
        {EPROTOTYPE, WSAEPROTOTYPE},
        {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
        {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
        {EAFNOSUPPORT, WSAEAFNOSUPPORT},
        {EADDRINUSE, WSAEADDRINUSE},
        {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
        {ENETDOWN, WSAENETDOWN},
        {ENETUNREACH, WSAENETUNREACH},
        {ECONNABORTED, WSAECONNABORTED},
        {ECONNRESET, WSAECONNRESET},
        {EPIPE, WSAECONNRESET},
        {ENOBUFS, WSAENOBUFS},
        {EISCONN, WSAEISCONN},
        {ENOTCONN, WSAENOTCONN},
        {ESHUTDOWN, WSAESHUTDOWN},
        {ETIMEDOUT, WSAETIMEDOUT},
        {ECONNREFUSED, WSAECONNREFUSED},
        {EHOSTUNREACH, WSAEHOSTUNREACH},
        {EHOSTDOWN, WSAEHOSTDOWN},
        {ENOENT, WSASYSCALLFAILURE},
    };
    // Streaming the errno value names the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(WinsockErrorFromErrno(c.error), c.winsock) << c.error;
}

TEST(Winsock, StartupAndCleanupCount)
{
    WSADATA data;
    // Asking for 2.0 is granted as 2.0, and the highest supported version, 2.2, is reported
    // alongside.
    EXPECT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(2, 0));
    EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
    // A request above the highest version still succeeds, granted as 2.2, and counts as a second
    // startup.
    EXPECT_EQ(WSAStartup(MAKEWORD(3, 0), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
    // A version below the lowest supported one is refused and not counted: only the two successful
    // startups are undone below.
    EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSACleanup(), 0);
    // A third cleanup finds nothing started, so it fails with WSANOTINITIALISED.
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

// A listening socket on 127.0.0.1 and a client connected to it.
struct LoopbackPair {
    LoopbackPair()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // A backlog of 1 is enough, since only the one client connects before accept runs.
        EXPECT_EQ(::listen(listener, 1), 0);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        client = winsock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        EXPECT_NE(client, INVALID_SOCKET);
        // The blocking connect completes at once because the listener is already listening.
        EXPECT_EQ(winsock::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        server = ::accept(listener, nullptr, nullptr);
    }
    // server is -1 when a test has already closed it.
    ~LoopbackPair()
    {
        if (server >= 0)
            ::close(server);
        ::close(listener);
        if (client != INVALID_SOCKET)
            winsock::closesocket(client);
    }
    int listener = -1, server = -1;
    SOCKET client = INVALID_SOCKET;
    uint16_t port = 0;
};

TEST(Winsock, SendReceiveAndWouldBlock)
{
    LoopbackPair pair;
    unsigned long on = 1;
    // A non-zero FIONBIO value makes the client non-blocking, so the recv on an empty socket fails
    // at once with WSAEWOULDBLOCK.
    ASSERT_EQ(winsock::ioctlsocket(pair.client, FIONBIO, &on), 0);
    char buffer[16];
    EXPECT_EQ(winsock::recv(pair.client, buffer, sizeof buffer, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    EXPECT_EQ(winsock::send(pair.client, "ping", 4, 0), 4);
    char got[4];
    // MSG_WAITALL makes the server wait until all 4 bytes are in.
    EXPECT_EQ(::recv(pair.server, got, 4, MSG_WAITALL), 4);
    EXPECT_EQ(::send(pair.server, "pong!", 5, 0), 5);
    pollfd readable{pair.client, POLLIN, 0};
    // Waiting until the client is readable makes sure "pong!" has arrived before FIONREAD counts
    // the waiting bytes.
    ASSERT_EQ(::poll(&readable, 1, 5000), 1);
    unsigned long waiting = 0;
    EXPECT_EQ(winsock::ioctlsocket(pair.client, FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 5u);
    EXPECT_EQ(winsock::recv(pair.client, buffer, sizeof buffer, 0), 5);
    EXPECT_EQ(std::string(buffer, 5), "pong!");
    // An unknown command is refused with WSAEINVAL.
    EXPECT_EQ(winsock::ioctlsocket(pair.client, 0x1234, &waiting), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST(Winsock, ClosedPeerGivesZeroThenResetWithoutSignal)
{
    LoopbackPair pair;
    ::close(pair.server);
    pair.server = -1;
    char buffer[4];
    // After an orderly close by the peer, recv returns 0.
    EXPECT_EQ(winsock::recv(pair.client, buffer, sizeof buffer, 0), 0);
    // Writing on: the first send may still be taken, later ones fail; the
    // process must not be killed by SIGPIPE.
    int result = 0;
    // Tries up to 50 sends, 1 ms apart, and stops at the first failure. The process living through
    // this shows that writing to the closed connection raised no SIGPIPE.
    for (int i = 0; i < 50 && result != SOCKET_ERROR; ++i) {
        result = winsock::send(pair.client, "x", 1, 0);
        if (result != SOCKET_ERROR)
            ::poll(nullptr, 0, 1);
    }
    EXPECT_EQ(result, SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}

TEST(Winsock, RefusedConnectAndPendingErrorAreWinsockNumbers)
{
    uint16_t port;
    {
        // Destroying the pair frees its port, so nothing is listening there afterwards.
        LoopbackPair pair;
        port = pair.port;
    }
    SOCKET s = winsock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(winsock::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    winsock::closesocket(s);

    // The same refusal seen through a non-blocking connect and SO_ERROR.
    s = winsock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    unsigned long on = 1;
    winsock::ioctlsocket(s, FIONBIO, &on);
    // A non-blocking connect may be refused at once or report WSAEWOULDBLOCK. In the second case
    // the code waits until the socket is writable, so that SO_ERROR holds the outcome.
    if (winsock::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR &&
        WSAGetLastError() == WSAEWOULDBLOCK) {
        pollfd writable{s, POLLOUT, 0};
        ::poll(&writable, 1, 5000);
    }
    int error = 0;
    int length = sizeof error;
    // The pending error read through SO_ERROR is also turned into a Winsock number.
    EXPECT_EQ(winsock::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length), 0);
    EXPECT_EQ(error, WSAECONNREFUSED);
    EXPECT_EQ(winsock::closesocket(s), 0);
    // Closing the same socket twice fails the second time with WSAEBADF.
    EXPECT_EQ(winsock::closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEBADF);
}

} // namespace
