/*
 * Runs a SOCKS 4, 4A and 5 proxy for tests. The constructor opens a loopback listener and starts a
 * worker thread that passes Serve to ServeOneAtATime along with the listener and the stop flag.
 * Serve reads the handshake with helpers that give up after a poll timeout and records the raw
 * request bytes under a mutex so the test thread can fetch them through the accessors. It then
 * connects to the requested target and relays until either side closes. The destructor sets the
 * stop flag before joining the worker.
 */
#include "tests/net/SocksTestServer.h"

#include "tests/net/LoopbackPeer.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

namespace {

// Each poll in ReadExactly waits this long; Relay waits four times as long (20 s) before ending an
// idle session.
constexpr int IoTimeoutMs = 5000;

// Exactly `count` bytes, or fewer when the peer goes or stays silent.
std::string ReadExactly(int fd, size_t count)
{
    std::string data;
    char buffer[512];
    while (data.size() < count) {
        pollfd watched{fd, POLLIN, 0};
        // A timeout or poll error ends the read early, so callers get a short string instead of
        // blocking forever.
        if (::poll(&watched, 1, IoTimeoutMs) <= 0)
            break;
        // Asks only for what is still missing, so the next message's bytes stay in the socket;
        // e.g. count 2 with 1 byte already read asks for 1.
        ssize_t got = ::recv(fd, buffer, std::min(sizeof buffer, count - data.size()), 0);
        if (got <= 0)
            break;
        data.append(buffer, size_t(got));
    }
    return data;
}

// Bytes up to and including a zero byte.
std::string ReadZeroEnded(int fd)
{
    std::string data;
    for (;;) {
        std::string byte = ReadExactly(fd, 1);
        // The peer closed or went silent: the bytes so far come back without a terminating zero.
        if (byte.empty())
            return data;
        data += byte;
        if (byte[0] == '\0')
            return data;
    }
}

void Write(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE in the test process; a failed or
        // zero send drops the rest.
        ssize_t count = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += size_t(count);
    }
}

int ConnectTarget(uint32_t address, uint16_t port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    // Address and port arrive in network byte order, from the request bytes or getaddrinfo, so
    // they are stored unconverted.
    target.sin_addr.s_addr = address;
    target.sin_port = port;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

uint32_t Lookup(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // Gives 0 when the name does not resolve; only the first IPv4 result is used.
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return 0;
    uint32_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}

// Copies both ways until either side closes.
void Relay(int a, int b)
{
    char buffer[4096];
    for (;;) {
        pollfd watched[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        if (::poll(watched, 2, IoTimeoutMs * 4) <= 0)
            return;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR count as readable, so the recv below sees the close as 0 or -1
            // and ends the relay.
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t count = ::recv(watched[i].fd, buffer, sizeof buffer, 0);
            if (count <= 0)
                return;
            // Index 0 is a and 1 is b, so 1 - i is the other side.
            Write(watched[1 - i].fd, std::string(buffer, size_t(count)));
        }
    }
}

} // namespace

SocksTestServer::SocksTestServer()
{
    // The listener must exist before the worker starts, since Run passes it on.
    Listener = ListenOnLoopback(Port);
    Worker = std::thread([this] { Run(); });
}

SocksTestServer::~SocksTestServer()
{
    // The flag is set before join so the serve loop can return, and the listener is closed only
    // after the worker is done with it.
    Stopping = true;
    Worker.join();
    ::close(Listener);
}

std::string SocksTestServer::Greeting()
{
    // Lock pairs with Record, which the worker thread calls while the test may be reading.
    std::lock_guard<std::mutex> guard(Lock);
    return GreetingBytes;
}

std::string SocksTestServer::AuthRequest()
{
    std::lock_guard<std::mutex> guard(Lock);
    return AuthBytes;
}

std::string SocksTestServer::ConnectRequest()
{
    std::lock_guard<std::mutex> guard(Lock);
    return ConnectBytes;
}

void SocksTestServer::Record(std::string& field, const std::string& bytes)
{
    std::lock_guard<std::mutex> guard(Lock);
    field = bytes;
}

void SocksTestServer::Run()
{
    ServeOneAtATime(Listener, Stopping, [this](int client) { Serve(client); });
}

void SocksTestServer::Serve(int client)
{
    // The version byte plus one more: the command for SOCKS 4, or the number of methods for SOCKS
    // 5.
    std::string head = ReadExactly(client, 2);
    if (head.size() < 2)
        return;
    uint32_t address = 0;
    uint16_t port = 0;
    if (head[0] == 4) {
        // SOCKS 4 and 4A: port, address, user id, [host name].
        std::string rest = ReadExactly(client, 6);
        std::string user = ReadZeroEnded(client);
        std::string request = head + rest + user;
        // Raw copies that stay in network order for ConnectTarget.
        std::memcpy(&port, rest.data(), 2);
        std::memcpy(&address, rest.data() + 2, 4);
        if (ntohl(address) > 0 && ntohl(address) < 256) {
            std::string host = ReadZeroEnded(client);
            request += host;
            // The trailing zero byte is stripped before the lookup.
            address = Lookup(host.substr(0, host.size() - 1));
        }
        Record(ConnectBytes, request);
        // 90 is the granted code; any other code skips the connection and sends no AfterReply.
        int target = Socks4Reply == 90 ? ConnectTarget(address, port) : -1;
        // An eight-byte reply: version 0, the code, then a zeroed port and address.
        std::string reply = {0, char(Socks4Reply), 0, 0, 0, 0, 0, 0};
        Write(client, reply + (target >= 0 ? AfterReply : std::string()));
        if (target >= 0) {
            Relay(client, target);
            ::close(target);
        }
        return;
    }
    // SOCKS 5.
    std::string methods = ReadExactly(client, size_t(uint8_t(head[1])));
    Record(GreetingBytes, head + methods);
    if (Stall) {
        // Waits for one more byte or the timeout, then closes without answering.
        ReadExactly(client, 1);
        return;
    }
    if (!User.empty()) {
        // Method 2 is user/password; without it the answer is 0xFF, no acceptable method.
        if (methods.find('\x02') == std::string::npos) {
            Write(client, std::string{5, char(0xFF)});
            return;
        }
        Write(client, std::string{5, 2});
        // Subnegotiation version and user length, then the user, the password length and the
        // password.
        std::string version = ReadExactly(client, 2);
        std::string user = ReadExactly(client, size_t(uint8_t(version[1])));
        std::string passwordLength = ReadExactly(client, 1);
        std::string password = ReadExactly(client, size_t(uint8_t(passwordLength[0])));
        Record(AuthBytes, version + user + passwordLength + password);
        if (CloseDuringAuth)
            return;
        bool good = user == User && password == Password;
        // Status 0 accepts; 1 rejects and ends the session.
        Write(client, std::string{1, char(good ? 0 : 1)});
        if (!good)
            return;
    } else {
        Write(client, std::string{5, 0});
    }
    // Version, command, reserved byte, address type and one length byte; the address type is not
    // looked at, and the rest is read as a host name.
    std::string request = ReadExactly(client, 5);
    if (request.size() < 5)
        return;
    std::string host = ReadExactly(client, size_t(uint8_t(request[4])));
    std::string portBytes = ReadExactly(client, 2);
    Record(ConnectBytes, request + host + portBytes);
    std::memcpy(&port, portBytes.data(), 2);
    address = Lookup(host);
    int target = Socks5Reply == 0 ? ConnectTarget(address, port) : -1;
    // On failure the code is Socks5Reply when set, else 5 when the target connect failed.
    std::string reply{5, char(target >= 0 ? 0 : (Socks5Reply ? Socks5Reply : 5)), 0};
    if (BoundName.empty()) {
        reply += std::string{1, 127, 0, 0, 1};
    } else {
        reply += char(3);
        reply += char(BoundName.size());
        reply += BoundName;
    }
    // The bound port is always 0x1234.
    reply += std::string{char(0x12), char(0x34)};
    Write(client, reply + (target >= 0 ? AfterReply : std::string()));
    if (target >= 0) {
        Relay(client, target);
        ::close(target);
    }
}

} // namespace nettest
