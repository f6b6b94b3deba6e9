/*
 * Opens loopback TCP and UDP sockets for the network tests and moves bytes over them. Each socket
 * is bound to port 0 so the system picks a free port, which BoundPort reads back through
 * getsockname. TcpListener and UdpPeer each own one descriptor and release it through CloseFd,
 * which resets it to -1 so a second close does nothing. Reads and accepts wait on poll with a time
 * limit before touching the socket.
 */
#include "tests/net/LoopbackPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

namespace {

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    return address;
}

int BoundPort(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

bool WaitReadable(int fd, int timeoutMs)
{
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, timeoutMs) > 0;
}

} // namespace

int ListenOnLoopback(int& port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = Loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 8);
    port = BoundPort(fd);
    return fd;
}

void ServeOneAtATime(int listener, const std::atomic<bool>& stopping,
                     const std::function<void(int client)>& serve)
{
    while (!stopping) {
        pollfd watched{listener, POLLIN, 0};
        // Polling in 50 ms steps lets the loop notice stopping within about that time, even when
        // no client ever connects.
        if (::poll(&watched, 1, 50) <= 0)
            continue;
        int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // serve runs on this thread, so the next client waits in the backlog until it returns. The
        // descriptor is closed here afterwards, so serve must not close it itself.
        serve(client);
        ::close(client);
    }
}

TcpListener::TcpListener()
{
    Fd = ListenOnLoopback(Port);
}

TcpListener::~TcpListener()
{
    Close();
}

void TcpListener::Close()
{
    CloseFd(Fd);
}

int TcpListener::Accept(int timeoutMs)
{
    if (Fd < 0 || !WaitReadable(Fd, timeoutMs))
        return -1;
    return ::accept4(Fd, nullptr, nullptr, SOCK_CLOEXEC);
}

bool SendAll(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t count = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        // A send interrupted by a signal is retried; any other error or a zero count fails the
        // whole call. MSG_NOSIGNAL turns a vanished peer into an error instead of SIGPIPE.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += size_t(count);
    }
    return true;
}

std::string ReceiveUpTo(int fd, size_t want, int timeoutMs)
{
    std::string data;
    char buffer[65536];
    while (data.size() < want) {
        if (!WaitReadable(fd, timeoutMs))
            break;
        // Asking for no more than is still wanted leaves any later bytes on the socket. A close
        // (0) or an error ends the loop with what came so far.
        ssize_t count = ::recv(fd, buffer, std::min(sizeof buffer, want - data.size()), 0);
        if (count <= 0)
            break;
        data.append(buffer, size_t(count));
    }
    return data;
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int ClosedPort()
{
    TcpListener listener;
    // The port is read while the listener still holds it, and only then does Close free it.
    int port = listener.Port;
    listener.Close();
    return port;
}

UdpPeer::UdpPeer()
{
    Fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    ::bind(Fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    Port = BoundPort(Fd);
}

UdpPeer::~UdpPeer()
{
    CloseFd(Fd);
}

std::string UdpPeer::Receive(int& fromPort, int timeoutMs)
{
    // fromPort stays 0 whenever no datagram is returned, both on time-out and on a failed
    // recvfrom.
    fromPort = 0;
    if (!WaitReadable(Fd, timeoutMs))
        return std::string();
    char buffer[65536];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    ssize_t count = ::recvfrom(Fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (count < 0)
        return std::string();
    fromPort = ntohs(from.sin_port);
    return std::string(buffer, size_t(count));
}

void UdpPeer::SendTo(int port, const std::string& data)
{
    sockaddr_in address = Loopback(port);
    ::sendto(Fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

} // namespace nettest
