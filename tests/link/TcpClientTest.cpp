/*
 * Checks TTcpClient against a listener on the loopback address: connecting, sending, receiving and
 * closing, and a peer's close reported at the next receive. It also covers a large send to a slow
 * reader, a send that runs out of time on a fake clock, failed connects that leave no socket
 * behind, the parsing of dotted addresses and the error texts. TListener and ConnectBoth give each
 * test one accepted connection, so the test can read and write the peer's side with plain socket
 * calls.
 */
#include "link/TcpClient.h"

#include "platform/os/Clock.h"
#include "platform/rtl/Conversions.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// A listening socket on 127.0.0.1 that accepts one connection.
class TListener {
public:
    TListener()
    {
        // The zeroed address has port 0, so bind lets the system choose a free port, which
        // getsockname then reads back into Port.
        Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(Socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(Socket, 4), 0);
        socklen_t length = sizeof address;
        ::getsockname(Socket, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
    }
    ~TListener()
    {
        // Peer is closed only once Accept has succeeded; a test that closes it itself sets it to
        // -1 first.
        if (Peer >= 0)
            ::close(Peer);
        ::close(Socket);
    }
    int Accept()
    {
        Peer = ::accept(Socket, nullptr, nullptr);
        return Peer;
    }
    int Socket = -1, Peer = -1;
    uint16_t Port = 0;
};

// ASSERT failures here only end this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// the test as well.
void ConnectBoth(TListener& listener, TTcpClient& client)
{
    ASSERT_EQ(client.Open(), 0);
    ASSERT_EQ(client.Connect("127.0.0.1", listener.Port), 0);
    ASSERT_GE(listener.Accept(), 0);
}

// Counts the descriptors from 0 to 1023 for which fcntl succeeds; comparing the count before and
// after shows a descriptor left open.
int OpenDescriptors()
{
    int count = 0;
    for (int fd = 0; fd < 1024; ++fd)
        if (::fcntl(fd, F_GETFD) != -1)
            ++count;
    return count;
}

TEST(TcpClient, ConnectSendReceiveClose)
{
    TListener listener;
    TTcpClient client;
    ASSERT_NO_FATAL_FAILURE(ConnectBoth(listener, client));

    char buffer[TTcpClient::ReceiveChunk];
    int count = -1;
    EXPECT_EQ(client.Receive(buffer, &count), 0); // nothing yet: no error, no bytes
    EXPECT_EQ(count, 0);

    EXPECT_EQ(client.Send("hello", 5), 0);
    char got[5];
    ASSERT_EQ(::recv(listener.Peer, got, 5, MSG_WAITALL), 5);
    EXPECT_EQ(std::string(got, 5), "hello");

    ASSERT_EQ(::send(listener.Peer, "reply", 5, 0), 5);
    pollfd ready{client.Socket, POLLIN, 0};
    // Waits up to 5000 ms for the reply, so that Receive runs only once the bytes have arrived.
    ASSERT_EQ(::poll(&ready, 1, 5000), 1);
    EXPECT_EQ(client.Receive(buffer, &count), 0);
    EXPECT_EQ(std::string(buffer, size_t(count)), "reply");

    EXPECT_EQ(client.Close(), 0);
    EXPECT_FALSE(client.IsOpen());
    // Without a socket, send and receive do nothing.
    EXPECT_EQ(client.Send("x", 1), 0);
    EXPECT_EQ(client.Receive(buffer, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST(TcpClient, AClosedPeerIsSeenAtOnce)
{
    TListener listener;
    TTcpClient client;
    ASSERT_NO_FATAL_FAILURE(ConnectBoth(listener, client));
    ::close(listener.Peer);
    // Keeps the listener's destructor from closing the descriptor a second time.
    listener.Peer = -1;
    pollfd ready{client.Socket, POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 5000), 1);
    char buffer[TTcpClient::ReceiveChunk];
    int count = -1;
    // The peer's orderly close is reported as WSAECONNABORTED with no bytes, not as an empty read.
    EXPECT_EQ(client.Receive(buffer, &count), WSAECONNABORTED);
    EXPECT_EQ(count, 0);
    client.Close();
}

TEST(TcpClient, LargeSendsCompleteAgainstASlowReader)
{
    TListener listener;
    TTcpClient client;
    ASSERT_NO_FATAL_FAILURE(ConnectBoth(listener, client));
    // Two MiB with the pattern i * 31 + 7, so a lost or reordered byte makes the final comparison
    // fail.
    std::string payload(2 * 1024 * 1024, '\0');
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 31 + 7);
    std::string received;
    // The reader drains the peer in 997-byte reads while Send runs; without it the socket buffers
    // would fill and the send could not finish.
    std::thread reader([&] {
        char buffer[997];
        while (received.size() < payload.size()) {
            ssize_t n = ::recv(listener.Peer, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            received.append(buffer, size_t(n));
        }
    });
    EXPECT_EQ(client.Send(payload.data(), int(payload.size())), 0);
    reader.join();
    EXPECT_TRUE(received == payload);
    client.Close();
}

TEST(TcpClient, ASendThatCannotFinishFailsInsteadOfBeingCutShort)
{
    TListener listener;
    TFakeClock clock(5000);
    TTcpClient client;
    // Waiting moves the fake clock; the peer never reads.
    client.Poll = [&](pollfd* fds, nfds_t n, int timeout) {
        int ready = ::poll(fds, n, 0);
        if (ready == 0)
            clock.Advance(uint64_t(timeout));
        return ready;
    };
    client.SendTimeout = 2000;
    ASSERT_NO_FATAL_FAILURE(ConnectBoth(listener, client));
    std::string payload(64 * 1024 * 1024, 'x');
    // The peer never reads this 64 MiB, so the send is expected to end with WSAETIMEDOUT rather
    // than report a partial send.
    EXPECT_EQ(client.Send(payload.data(), int(payload.size())), WSAETIMEDOUT);
    client.Close();
}

TEST(TcpClient, RefusedAndInvalidAddressesCloseTheSocket)
{
    uint16_t closedPort;
    {
        // The listener closes at the end of this block, so nothing listens on its port and the
        // connect is refused.
        TListener gone;
        closedPort = gone.Port;
    }
    int before = OpenDescriptors();
    struct Case {
        AnsiString address;
        uint32_t port;
        int code;
    } cases[] = {
        {"127.0.0.1", closedPort, WSAECONNREFUSED},    {"printer.local", 1024, WSAEADDRNOTAVAIL},
        {"192.168.100.100.5", 1024, WSAEADDRNOTAVAIL}, {"", 1024, WSAEADDRNOTAVAIL},
        {"127.0.0.1", 70000, WSAEADDRNOTAVAIL},
    };
    // A hostname, an address of five parts, an empty address and a port above 65535 all give
    // WSAEADDRNOTAVAIL; every failure must leave IsOpen false.
    for (const Case& c : cases) {
        TTcpClient client;
        ASSERT_EQ(client.Open(), 0);
        EXPECT_EQ(client.Connect(c.address, c.port), c.code) << c.address;
        EXPECT_FALSE(client.IsOpen()) << c.address;
    }
    // No descriptor is left behind by a failed connect.
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(TcpClient, AddressesAsPrintersReportThem)
{
    struct Case {
        AnsiString text;
        const char* address; // as inet_ntoa gives it, or null when refused
    } cases[] = {
        {"192.168.1.100", "192.168.1.100"},
        {"192.168.001.100", "192.168.1.100"},
        {"010.000.000.001", "10.0.0.1"},
        {"255.255.255.255", "255.255.255.255"},
        {"000.000.000.000", "0.0.0.0"},
        {"1.2.3", nullptr},
        {"1.2.3.4.5", nullptr},
        {"0001.2.3.4", nullptr},
        {"256.1.1.1", nullptr},
        {"1.2.3.4 ", nullptr},
        {" 1.2.3.4", nullptr},
        {"1..3.4", nullptr},
        {"+1.2.3.4", nullptr},
        {"0x1.2.3.4", nullptr},
        {"", nullptr},
        {"printer.local", nullptr},
    };
    for (const Case& c : cases) {
        in_addr address{};
        bool parsed = ParseDottedAddress(c.text, address);
        EXPECT_EQ(parsed, c.address != nullptr) << c.text;
        if (parsed && c.address) {
            EXPECT_STREQ(inet_ntoa(address), c.address) << c.text;
        }
    }
}

TEST(TcpClient, ErrorTexts)
{
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {10053, "The connection has been dropped."},
        {10054, "The connection has been dropped."},
        {10037, "A nonblocking connect call is in progress on the specified socket. "},
        {10049, "The remote address is not a valid address "},
        {10056, "The socket is already connected "},
        {10061, "The attempt to connect was rejected"},
        {10060, "Attempt to connect timed out without establishing a connection."},
        {10093, "A successful WSAStartup call must occur before using this function."},
        {12345, "Unknown Socket error."},
        {0, "Unknown Socket error."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WideToAnsi(TcpErrorText(c.code)), c.text) << c.code;
}

} // namespace
