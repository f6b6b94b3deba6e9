// Socket notifications and asynchronous look-ups delivered to a window, as
// the Winsock calls deliver them.
#include "platform/os/HostNameResolver.h"
#include "platform/os/MessageWindow.h"
#include "platform/os/Winsock.h"
#include "tests/support/EventPump.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Two separate message numbers above WM_USER let one WndProc tell socket notifications apart from
// look-up answers.
constexpr UINT WM_SOCKET = WM_USER + 1;
constexpr UINT WM_LOOKUP = WM_USER + 2;

// Each test calls this from SetUp so the core application exists before any window is made or any
// events are pumped.
void EnsureApplication()
{
    testsupport::EnsureCoreApplication();
}
using testsupport::PumpReady;
using testsupport::PumpUntil;

// Writes reports down as "<socket> <event> <error>".
class Reports : public MessageWindow {
public:
    // A socket message carries the socket in WParam and packs the event and error into LParam.
    // Turning them into text lets a whole sequence of reports be checked with one EXPECT_EQ
    // against Entry values.
    void WndProc(TMessage& m) override
    {
        if (m.Msg == WM_SOCKET) {
            Seen.push_back(std::to_string(m.WParam) + " " + std::to_string(WSAGETSELECTEVENT(m.LParam)) +
                           " " + std::to_string(WSAGETSELECTERROR(m.LParam)));
            // OnReport runs only after the entry is in Seen. A hook that closes the socket
            // therefore still leaves that first report recorded.
            if (OnReport)
                OnReport(m);
        } else if (m.Msg == WM_LOOKUP) {
            // Look-up answers are kept whole: tests read the request handle from WParam, and the
            // error and needed buffer length from LParam.
            Lookups.push_back(m);
        }
    }
    std::vector<std::string> Seen;
    std::vector<TMessage> Lookups;
    std::function<void(TMessage&)> OnReport;
};

// Builds the same "<socket> <event> <error>" text that Reports writes. The error defaults to 0,
// which is how a successful event looks.
std::string Entry(SOCKET s, long event, int error = 0)
{
    return std::to_string(s) + " " + std::to_string(event) + " " + std::to_string(error);
}

// A plain POSIX listener on loopback, so only the client side of each connection goes through the
// winsock layer.
struct Listener {
    Listener()
    {
        // The zeroed address leaves the port at 0, so bind picks a free port. getsockname then
        // reads back which port was chosen, and that fills port and target.
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 4);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        target = address;
    }
    ~Listener() { ::close(fd); }
    int Accept()
    {
        pollfd readable{fd, POLLIN, 0};
        // Waits up to 5000 ms for a pending connection and gives -1 on timeout, instead of
        // blocking in accept.
        return ::poll(&readable, 1, 5000) == 1 ? ::accept(fd, nullptr, nullptr) : -1;
    }
    int fd;
    uint16_t port;
    sockaddr_in target;
};

class WinsockSelect : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
};

TEST_F(WinsockSelect, ConnectReadAndCloseAreReportedOnceEach)
{
    Listener listener;
    Reports window;
    SOCKET s = winsock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const long all = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
    // After WSAAsyncSelect the socket no longer blocks, which is why the connect below fails with
    // WSAEWOULDBLOCK instead of completing.
    ASSERT_EQ(WSAAsyncSelect(s, window.Handle(), WM_SOCKET, all), 0);
    EXPECT_EQ(winsock::connect(s, reinterpret_cast<sockaddr*>(&listener.target), sizeof listener.target),
              SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    int peer = listener.Accept();
    // A successful connect is reported as FD_CONNECT and then FD_WRITE, in that order, both with
    // error 0.
    ASSERT_TRUE(PumpUntil([&] { return window.Seen.size() >= 2; }));
    EXPECT_EQ(window.Seen, (std::vector<std::string>{Entry(s, FD_CONNECT), Entry(s, FD_WRITE)}));

    // Data: one report, and no other until the socket has been read.
    window.Seen.clear();
    ::send(peer, "abc", 3, 0);
    // Waiting for the first FD_READ before the second send means the new data arrives while a read
    // report is already outstanding.
    ASSERT_TRUE(PumpUntil([&] { return !window.Seen.empty(); }));
    ::send(peer, "def", 3, 0);
    // A report for what is ready now would be handled here.
    PumpReady();
    // Six bytes are now waiting but only one FD_READ has come; no further read report is due until
    // recv is called.
    EXPECT_EQ(window.Seen, (std::vector<std::string>{Entry(s, FD_READ)}));
    char buffer[16];
    // Reading 2 of the 6 bytes leaves 4 unread, so this recv re-arms FD_READ and exactly one more
    // report follows.
    EXPECT_EQ(winsock::recv(s, buffer, 2, 0), 2);
    ASSERT_TRUE(PumpUntil([&] { return window.Seen.size() == 2; }));
    EXPECT_EQ(window.Seen[1], Entry(s, FD_READ));

    // The peer goes: FD_CLOSE only once its data is read.
    ::close(peer);
    PumpReady();
    // The peer has closed, but FD_CLOSE is held back while unread data remains.
    EXPECT_EQ(window.Seen.size(), 2u);
    // 6 bytes sent minus 2 read leaves 4. Reading them all is what lets FD_CLOSE through.
    EXPECT_EQ(winsock::recv(s, buffer, sizeof buffer, 0), 4);
    ASSERT_TRUE(PumpUntil([&] { return window.Seen.size() == 3; }));
    EXPECT_EQ(window.Seen[2], Entry(s, FD_CLOSE));
    // Pumping once more shows that nothing follows FD_CLOSE.
    PumpReady();
    EXPECT_EQ(window.Seen.size(), 3u);
    winsock::closesocket(s);
}

TEST_F(WinsockSelect, RefusedConnectIsOneReportWithTheError)
{
    // target keeps the address of a listener that is closed when the block ends, so a connect to
    // it is refused.
    sockaddr_in target;
    {
        Listener gone;
        target = gone.target;
    }
    Reports window;
    SOCKET s = winsock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    WSAAsyncSelect(s, window.Handle(), WM_SOCKET, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
    winsock::connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target);
    ASSERT_TRUE(PumpUntil([&] { return !window.Seen.empty(); }));
    // Extra pumping proves that no FD_WRITE or FD_CLOSE follows the failed connect.
    PumpReady();
    // A refused connect arrives as a single FD_CONNECT whose LParam error part is WSAECONNREFUSED.
    EXPECT_EQ(window.Seen, (std::vector<std::string>{Entry(s, FD_CONNECT, WSAECONNREFUSED)}));
    winsock::closesocket(s);
}

// A report queued for a closed socket never reaches the next socket that
// gets the same descriptor.
TEST_F(WinsockSelect, StaleReportsDieWithTheirSocket)
{
    Listener listener;
    Reports window;
    SOCKET s = winsock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    WSAAsyncSelect(s, window.Handle(), WM_SOCKET, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
    winsock::connect(s, reinterpret_cast<sockaddr*>(&listener.target), sizeof listener.target);
    int peer = listener.Accept();
    ::send(peer, "queued", 6, 0);
    // Let the notifiers see everything, but close before the reports run.
    window.OnReport = [&](TMessage&) {
        // The hook clears itself first, so it acts on the first report only.
        window.OnReport = nullptr;
        winsock::closesocket(s);
        // The closed socket's descriptor is free again, and the new socket is expected to get the
        // same number; the EXPECT_EQ below checks this.
        SOCKET again = winsock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        EXPECT_EQ(again, s);
        // The reused number is registered on the same window and message. Reports queued for the
        // old socket must not be delivered for it.
        WSAAsyncSelect(again, window.Handle(), WM_SOCKET, FD_READ | FD_CLOSE);
    };
    ASSERT_TRUE(PumpUntil([&] { return !window.Seen.empty(); }));
    PumpReady();
    // Only the first report got through; the socket that reuses the number
    // has nothing to report.
    EXPECT_EQ(window.Seen.size(), 1u) << window.Seen.back();
    // Closes the reused socket, which has the same number as s.
    winsock::closesocket(s);
    ::close(peer);
}

TEST_F(WinsockSelect, AcceptAndDatagrams)
{
    Reports window;
    SOCKET server = winsock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(winsock::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(winsock::listen(server, 4), 0);
    int length = sizeof address;
    // Unlike the POSIX call, the length argument here is an int, as in the Winsock signature.
    winsock::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
    // Only FD_ACCEPT is asked for, so nothing else on the listener produces reports.
    WSAAsyncSelect(server, window.Handle(), WM_SOCKET, FD_ACCEPT);
    int a = ::socket(AF_INET, SOCK_STREAM, 0);
    int b = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(a, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::connect(b, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ASSERT_TRUE(PumpUntil([&] { return !window.Seen.empty(); }));
    PumpReady();
    // Two pending connections give only one FD_ACCEPT; no further report comes until accept is
    // called.
    EXPECT_EQ(window.Seen.size(), 1u);
    // Accepting one connection while the other still waits re-arms FD_ACCEPT, which produces the
    // second report.
    SOCKET first = winsock::accept(server, nullptr, nullptr);
    EXPECT_NE(first, INVALID_SOCKET);
    ASSERT_TRUE(PumpUntil([&] { return window.Seen.size() == 2; }));
    EXPECT_EQ(window.Seen[1], Entry(server, FD_ACCEPT));
    // Accepts the second pending connection and closes it straight away.
    winsock::closesocket(winsock::accept(server, nullptr, nullptr));
    winsock::closesocket(first);
    winsock::closesocket(server);
    ::close(a);
    ::close(b);

    // A datagram longer than the buffer is an error, as on Windows; the
    // next one is whole.
    SOCKET udp = winsock::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    // Setting the port back to 0 lets bind pick a fresh port, while address still holds the
    // loopback address.
    address.sin_port = 0;
    winsock::bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof address);
    length = sizeof address;
    winsock::getsockname(udp, reinterpret_cast<sockaddr*>(&address), &length);
    int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    ::sendto(sender, "0123456789", 10, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::sendto(sender, "abc", 3, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    pollfd readable{udp, POLLIN, 0};
    // Waits until a datagram is there, so the recv calls below do not fail with WSAEWOULDBLOCK.
    ASSERT_EQ(::poll(&readable, 1, 5000), 1);
    char buffer[8];
    // Reading the 10-byte datagram into 4 bytes fails with WSAEMSGSIZE, yet the buffer gets the
    // first 4 bytes. The rest of that datagram is dropped.
    EXPECT_EQ(winsock::recv(udp, buffer, 4, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // The next datagram, "abc", comes whole as 3 bytes.
    EXPECT_EQ(winsock::recv(udp, buffer, sizeof buffer, 0), 3);
    ::close(sender);
    winsock::closesocket(udp);

    DWORD returned = 1;
    DWORD on = 1;
    // SIO_RCVALL is not supported by this layer, and the call reports WSAEOPNOTSUPP.
    EXPECT_EQ(WSAIoctl(0, SIO_RCVALL, &on, sizeof on, nullptr, 0, &returned, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEOPNOTSUPP);
}

TEST_F(WinsockSelect, LookupsAnswerTheWindow)
{
    Reports window;
    // The answer is laid out as a hostent at the start of the buffer, hence the alignment and the
    // MAXGETHOSTSTRUCT size.
    alignas(hostent) char buffer[MAXGETHOSTSTRUCT];
    HANDLE handle = WSAAsyncGetHostByName(window.Handle(), WM_LOOKUP, "localhost", buffer, sizeof buffer);
    ASSERT_NE(handle, 0);
    // The answer is never given during the call itself; no message is there until events are
    // pumped.
    EXPECT_TRUE(window.Lookups.empty());
    ASSERT_TRUE(PumpUntil([&] { return !window.Lookups.empty(); }));
    // The answer's WParam is the same handle that the request returned.
    EXPECT_EQ(HANDLE(window.Lookups[0].WParam), handle);
    EXPECT_EQ(WSAGETASYNCERROR(window.Lookups[0].LParam), 0);
    const auto* host = reinterpret_cast<const hostent*>(buffer);
    ASSERT_NE(host->h_addr_list[0], nullptr);
    in_addr first;
    std::memcpy(&first, host->h_addr_list[0], sizeof first);
    // The first address given for localhost is expected to be 127.0.0.1.
    EXPECT_EQ(first.s_addr, htonl(INADDR_LOOPBACK));
    // Answered: nothing left to cancel.
    EXPECT_EQ(WSACancelAsyncRequest(handle), SOCKET_ERROR);

    in_addr loopback{htonl(INADDR_LOOPBACK)};
    // A reverse look-up of loopback. The length 4 is the size of an IPv4 address.
    handle = WSAAsyncGetHostByAddr(window.Handle(), WM_LOOKUP, reinterpret_cast<char*>(&loopback), 4, AF_INET,
                                   buffer, sizeof buffer);
    ASSERT_TRUE(PumpUntil([&] { return window.Lookups.size() == 2; }));
    EXPECT_EQ(WSAGETASYNCERROR(window.Lookups[1].LParam), 0);
    EXPECT_STRNE(reinterpret_cast<const hostent*>(buffer)->h_name, "");

    // Cancelled: the buffer is left alone and no message comes.
    std::memset(buffer, 0x5A, sizeof buffer);
    handle = WSAAsyncGetHostByName(window.Handle(), WM_LOOKUP, "localhost", buffer, sizeof buffer);
    // Cancelling a request that is still outstanding returns 0.
    EXPECT_EQ(WSACancelAsyncRequest(handle), 0);
    // The look-up's thread may still answer: nothing says when it has ended,
    // so the test watches for longer than the look-ups above took.
    EXPECT_TRUE(testsupport::NotWithin([&] { return window.Lookups.size() != 2u; },
                                       "a message for the cancelled look-up", std::chrono::milliseconds(300),
                                       [](std::chrono::milliseconds wait) { testsupport::PumpOnce(wait); }));
    // Still two answers in total, so the cancelled request sent nothing.
    EXPECT_EQ(window.Lookups.size(), 2u);
    // Every byte still holds the fill value, so the look-up wrote nothing into the caller's
    // buffer.
    EXPECT_TRUE(std::all_of(buffer, buffer + sizeof buffer, [](char c) { return c == 0x5A; }));

    // A buffer too small says how much it needs.
    alignas(hostent) char small[16];
    // 16 bytes cannot hold a hostent together with its name and address list.
    WSAAsyncGetHostByName(window.Handle(), WM_LOOKUP, "localhost", small, sizeof small);
    ASSERT_TRUE(PumpUntil([&] { return window.Lookups.size() == 3; }));
    EXPECT_EQ(WSAGETASYNCERROR(window.Lookups[2].LParam), WSAENOBUFS);
    // Besides the WSANOBUFS error, the low word of LParam gives the size needed, which must exceed
    // the 16 bytes offered.
    EXPECT_GT(WSAGETSELECTEVENT(window.Lookups[2].LParam), 16);

    // Surrounding spaces are skipped, and parts with leading zeros read as decimal: "001" is 1 and
    // "010" is 10.
    EXPECT_EQ(winsock::inet_addr(" 192.168.001.010 "), ::inet_addr("192.168.1.10"));
    // In the two-part form the last part fills the remaining three bytes, so "127.1" gives
    // 127.0.0.1.
    EXPECT_EQ(winsock::inet_addr("127.1"), ::inet_addr("127.0.0.1"));
    // Trailing characters, a part above 255, and an empty string all give INADDR_NONE.
    EXPECT_EQ(winsock::inet_addr("1.2.3.4x"), INADDR_NONE);
    EXPECT_EQ(winsock::inet_addr("1.2.3.256"), INADDR_NONE);
    EXPECT_EQ(winsock::inet_addr(""), INADDR_NONE);
    hostent* byName = winsock::gethostbyname("no-such-host.invalid.");
    EXPECT_EQ(byName, nullptr);
    // Either error is accepted, since the answer depends on whether the system's resolver could be
    // reached.
    EXPECT_TRUE(WSAGetLastError() == WSAHOST_NOT_FOUND || WSAGetLastError() == WSATRY_AGAIN);
    servent* smtp = winsock::getservbyname("smtp", "tcp");
    ASSERT_NE(smtp, nullptr);
    // s_port is held in network byte order in a wider field; it is cut to 16 bits before ntohs.
    EXPECT_EQ(ntohs(uint16_t(smtp->s_port)), 25);
    protoent* udp = winsock::getprotobyname("udp");
    ASSERT_NE(udp, nullptr);
    EXPECT_EQ(udp->p_proto, 17);
}

// A resolver of the caller's own: one name with two addresses, one that
// exists without an address, and no other.
int OwnResolver(const std::string& name, std::string& official, std::vector<in_addr>& addresses)
{
    // Success means returning 0 after filling the official name and addresses.
    if (name == "printer-a.test.") {
        official = "printer-a.plant.test.";
        addresses = {in_addr{::inet_addr("10.1.2.3")}, in_addr{::inet_addr("10.1.2.4")}};
        return 0;
    }
    // Returns 0 but leaves addresses empty; the look-ups report this case as WSANO_DATA.
    if (name == "empty.test.")
        return 0;
    // Every other name fails, including ones the system could resolve.
    return WSAHOST_NOT_FOUND;
}

std::vector<std::string> Addresses(const hostent* host)
{
    std::vector<std::string> dotted;
    // h_addr_list ends with a null pointer. Each entry is copied out before conversion, since the
    // entries need not be aligned for in_addr.
    for (char** a = host->h_addr_list; *a; ++a) {
        in_addr address;
        std::memcpy(&address, *a, sizeof address);
        dotted.push_back(::inet_ntoa(address));
    }
    return dotted;
}

// A resolver put in place of the system's answers the name look-ups, the
// blocking and the asynchronous ones, with its own names and errors; taking it
// away gives the system's answers back.
TEST_F(WinsockSelect, AResolverInPlaceOfTheSystemsAnswersTheNameLookUps)
{
    struct TPutBack {
        // SetHostNameResolver returns the resolver it replaces. TPutBack's destructor restores it
        // even when an ASSERT leaves the test early.
        THostNameResolver Before = SetHostNameResolver(OwnResolver);
        ~TPutBack() { SetHostNameResolver(Before); }
    } putBack;
    const std::vector<std::string> both{"10.1.2.3", "10.1.2.4"};
    hostent* host = winsock::gethostbyname("printer-a.test.");
    ASSERT_NE(host, nullptr);
    EXPECT_STREQ(host->h_name, "printer-a.plant.test.");
    EXPECT_EQ(Addresses(host), both);
    // While OwnResolver is in place, localhost is not found; a non-null result would mean the
    // system was asked.
    EXPECT_EQ(winsock::gethostbyname("localhost"), nullptr) << "the system's resolver was asked";
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
    EXPECT_EQ(winsock::gethostbyname("empty.test."), nullptr);
    // A name that is known but has no address gives WSANO_DATA, not WSAHOST_NOT_FOUND.
    EXPECT_EQ(WSAGetLastError(), WSANO_DATA);

    Reports window;
    alignas(hostent) char buffer[MAXGETHOSTSTRUCT];
    HANDLE handle =
        WSAAsyncGetHostByName(window.Handle(), WM_LOOKUP, "printer-a.test.", buffer, sizeof buffer);
    ASSERT_NE(handle, 0);
    ASSERT_TRUE(PumpUntil([&] { return !window.Lookups.empty(); }));
    EXPECT_EQ(WSAGETASYNCERROR(window.Lookups[0].LParam), 0);
    EXPECT_STREQ(reinterpret_cast<const hostent*>(buffer)->h_name, "printer-a.plant.test.");
    EXPECT_EQ(Addresses(reinterpret_cast<const hostent*>(buffer)), both);
    // Asynchronous look-ups go through the same resolver and report its error in the answer
    // message.
    WSAAsyncGetHostByName(window.Handle(), WM_LOOKUP, "localhost", buffer, sizeof buffer);
    ASSERT_TRUE(PumpUntil([&] { return window.Lookups.size() == 2; }));
    EXPECT_EQ(WSAGETASYNCERROR(window.Lookups[1].LParam), WSAHOST_NOT_FOUND);

    // The swap returns the resolver it replaced, which shows OwnResolver was still in place.
    // Running the destructor afterwards sets Before again, which changes nothing.
    EXPECT_EQ(SetHostNameResolver(putBack.Before), OwnResolver);
    host = winsock::gethostbyname("localhost");
    ASSERT_NE(host, nullptr) << "the system's resolver is back";
    EXPECT_EQ(Addresses(host).front(), "127.0.0.1");
}

} // namespace
