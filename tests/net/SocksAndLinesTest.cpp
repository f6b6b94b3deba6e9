// The SOCKS layer against a proxy of the tests, the line mode and the
// blocking reads against plain peers.
#include "net/AsyncSocket.h"
#include "tests/net/LoopbackPeer.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/SocksTestServer.h"
#include "tests/support/HangGuard.h"

#include <gtest/gtest.h>

#include <chrono>

#include <sys/ioctl.h>

using namespace nettest;

namespace {

// Each int is narrowed to char, so protocol bytes up to 255 can be written as plain numbers in the
// expected messages.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes.push_back(char(v));
    return bytes;
}

// Owns a test proxy and a plain target listener for each test. Errors and Events collect text from
// the socket's callbacks in firing order, so a test can compare a whole sequence at once.
class SocksTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }

    // Sets the socket up to reach the target through the proxy.
    void Aim(TAsyncSocket& socket, const std::string& level, const std::string& host)
    {
        socket.SetSocksServer("127.0.0.1");
        socket.SetSocksPort(std::to_string(Proxy.Port));
        socket.SetSocksLevel(level);
        socket.SetAddr(host);
        socket.SetPort(std::to_string(Target.Port));
        // Each callback appends "code text; ", so one string records both the order and the number
        // of calls.
        socket.OnSocksError = [this](TObject*, int Error, const AnsiString& Msg) {
            Errors += std::to_string(Error) + " " + Msg + "; ";
        };
        socket.OnSessionConnected = [this](TObject*, WORD E) {
            Events += "connected " + std::to_string(E) + "; ";
        };
        socket.OnSessionClosed = [this](TObject*, WORD E) { Events += "closed " + std::to_string(E) + "; "; };
        socket.OnSocksAuthState = [this](TObject*, TSocksAuthState S) {
            Events += "auth " + std::to_string(int(S)) + "; ";
        };
    }

    // The target's side of the relayed session; the socket's events run
    // meanwhile.
    int AcceptTarget()
    {
        int fd = -1;
        // Accept is polled with a zero wait while PumpUntil keeps the socket's events running; -1
        // comes back if no connection arrives before PumpUntil gives up.
        PumpUntil([&] { return (fd = Target.Accept(0)) >= 0; });
        return fd;
    }

    SocksTestServer Proxy;
    TcpListener Target;
    std::string Errors;
    std::string Events;
};

TEST_F(SocksTest, Socks5WithoutAuthenticationRelaysTheSession)
{
    TAsyncSocket socket(nullptr);
    Aim(socket, "5", "127.0.0.1");
    std::string received;
    socket.OnDataAvailable = [&](TObject*, WORD) {
        Events += "data; ";
        received += socket.ReceiveStr();
    };
    Proxy.AfterReply = "hello from behind";
    // A true result means the connection was started; the connected event only follows after the
    // SOCKS exchange.
    ASSERT_TRUE(socket.Connect());
    int target = AcceptTarget();
    ASSERT_GE(target, 0);
    ASSERT_TRUE(PumpUntil([&] { return received == "hello from behind"; }));
    // What came with the proxy's reply is delivered right after the session.
    EXPECT_EQ(Events.substr(0, 20), "connected 0; data; ");
    EXPECT_EQ(Proxy.Greeting(), Bytes({5, 1, 0}));
    // The port goes high byte first; for example 40000 becomes 156, 64.
    std::string port = Bytes({Target.Port >> 8, Target.Port & 0xFF});
    EXPECT_EQ(Proxy.ConnectRequest(), Bytes({5, 1, 0, 3, 9}) + "127.0.0.1" + port);
    EXPECT_EQ(socket.GetBoundAddr(), "127.0.0.1");
    // The expected bound port is 0x1234 written as the decimal string "4660".
    EXPECT_EQ(socket.GetBoundPort(), std::to_string(0x1234));

    socket.SendStr("through the proxy");
    EXPECT_EQ(ReceiveUpTo(target, 17), "through the proxy");
    SendAll(target, " and back");
    ASSERT_TRUE(PumpUntil([&] { return received == "hello from behind and back"; }));
    CloseFd(target);
    // Closing the target's side is relayed through the proxy and ends with the socket closed, with
    // no SOCKS error along the way.
    ASSERT_TRUE(PumpUntil([&] { return socket.GetState() == wsClosed; }));
    EXPECT_EQ(Errors, "");
}

TEST_F(SocksTest, Socks5UserAndPassword)
{
    Proxy.User = "operator";
    Proxy.Password = "s3cret";
    TAsyncSocket socket(nullptr);
    Aim(socket, "5", "localhost");
    socket.SetSocksAuthentication(socksAuthenticateUsercode);
    socket.SetSocksUsercode("operator");
    socket.SetSocksPassword("s3cret");
    ASSERT_TRUE(socket.Connect());
    int target = AcceptTarget();
    ASSERT_GE(target, 0);
    ASSERT_TRUE(PumpUntil([&] { return Events.find("connected") != std::string::npos; }));
    EXPECT_EQ(Events, "auth 0; auth 1; connected 0; ");
    // Method 2 is offered this time. The sub-request is version 1, the length 8 and "operator",
    // then the length 6 and "s3cret".
    EXPECT_EQ(Proxy.Greeting(), Bytes({5, 1, 2}));
    EXPECT_EQ(Proxy.AuthRequest(), Bytes({1, 8}) + "operator" + Bytes({6}) + "s3cret");
    CloseFd(target);
    ASSERT_TRUE(PumpUntil([&] { return socket.GetState() == wsClosed; }));

    // Refused credentials: the error, the session "connected" with it, closed.
    TAsyncSocket refused(nullptr);
    Events.clear();
    Aim(refused, "5", "localhost");
    refused.SetSocksAuthentication(socksAuthenticateUsercode);
    refused.SetSocksUsercode("operator");
    refused.SetSocksPassword("wrong");
    refused.Connect();
    ASSERT_TRUE(PumpUntil([&] { return refused.GetState() == wsClosed; }));
    EXPECT_EQ(Errors, "20015 socks authentication failed; ");
    // On refused credentials, OnSocksError reports 20015, then the connected and closed events
    // both carry that code. The second auth state never appears.
    EXPECT_EQ(Events, "auth 0; connected 20015; closed 20015; ");

    // A proxy that hangs up during authentication.
    Proxy.CloseDuringAuth = true;
    TAsyncSocket dropped(nullptr);
    Events.clear();
    Aim(dropped, "5", "localhost");
    dropped.SetSocksAuthentication(socksAuthenticateUsercode);
    dropped.SetSocksUsercode("operator");
    dropped.SetSocksPassword("s3cret");
    dropped.Connect();
    ASSERT_TRUE(PumpUntil([&] { return dropped.GetState() == wsClosed; }));
    // Only a substring is checked, since other events may surround the auth state reported when
    // the proxy hangs up.
    EXPECT_NE(Events.find("auth 2; closed"), std::string::npos) << Events;
}

TEST_F(SocksTest, Socks5RefusalsAndLongBoundNames)
{
    // SOCKS5 reply code 5 is connection refused; the socket reports it as 20008 and closes.
    Proxy.Socks5Reply = 5;
    TAsyncSocket socket(nullptr);
    Aim(socket, "5", "127.0.0.1");
    socket.Connect();
    ASSERT_TRUE(PumpUntil([&] { return socket.GetState() == wsClosed; }));
    EXPECT_EQ(Errors, "20008 connection refused; ");
    EXPECT_EQ(Events, "connected 20008; closed 20008; ");

    // A bound host name of 250 characters needs more than 127 bytes.
    Proxy.Socks5Reply = 0;
    Proxy.BoundName = std::string(250, 'b');
    TAsyncSocket longName(nullptr);
    Errors.clear();
    Events.clear();
    Aim(longName, "5", "127.0.0.1");
    longName.Connect();
    int target = AcceptTarget();
    ASSERT_TRUE(PumpUntil([&] { return Events.find("connected") != std::string::npos; }));
    EXPECT_EQ(Events, "connected 0; ");
    // The test passes only if the reply's length byte, 250, is read as 250 and not as a negative
    // signed char.
    EXPECT_EQ(longName.GetBoundAddr(), std::string(250, 'b'));
    CloseFd(target);
}

TEST_F(SocksTest, Socks4And4A)
{
    TAsyncSocket four(nullptr);
    Aim(four, "4", "127.0.0.1");
    four.SetSocksUsercode("me");
    four.Connect();
    int target = AcceptTarget();
    ASSERT_GE(target, 0);
    ASSERT_TRUE(PumpUntil([&] { return Events == "connected 0; "; }));
    std::string port = Bytes({Target.Port >> 8, Target.Port & 0xFF});
    // SOCKS4 request: version 4, command 1, port, the four address bytes, the user id "me" and a
    // terminating 0.
    EXPECT_EQ(Proxy.ConnectRequest(), Bytes({4, 1}) + port + Bytes({127, 0, 0, 1}) + "me" + Bytes({0}));
    CloseFd(target);
    ASSERT_TRUE(PumpUntil([&] { return four.GetState() == wsClosed; }));

    TAsyncSocket fourA(nullptr);
    Events.clear();
    Aim(fourA, "4a", "localhost");
    // The level is stored in upper case whatever case it was given in.
    EXPECT_EQ(fourA.GetSocksLevel(), "4A");
    fourA.Connect();
    target = AcceptTarget();
    ASSERT_GE(target, 0);
    ASSERT_TRUE(PumpUntil([&] { return Events == "connected 0; "; }));
    EXPECT_EQ(Proxy.ConnectRequest(),
              Bytes({4, 1}) + port + Bytes({0, 0, 0, 1, 0}) + "localhost" + Bytes({0}));
    CloseFd(target);
    ASSERT_TRUE(PumpUntil([&] { return fourA.GetState() == wsClosed; }));

    // SOCKS4 reply 91 (rejected or failed) is reported as 20016.
    Proxy.Socks4Reply = 91;
    TAsyncSocket rejected(nullptr);
    Events.clear();
    Aim(rejected, "4", "127.0.0.1");
    rejected.Connect();
    ASSERT_TRUE(PumpUntil([&] { return rejected.GetState() == wsClosed; })) << Events << Errors;
    EXPECT_EQ(Errors, "20016 request rejected or failed; ");
}

TEST_F(SocksTest, StallsAndBadSettingsEndWithAMessage)
{
    Proxy.Stall = true;
    TAsyncSocket socket(nullptr);
    Aim(socket, "5", "127.0.0.1");
    socket.SetSocksTimeout(300);
    socket.Connect();
    // The proxy never answers: the socket gives up by its own time-out (and
    // says so), long before a limit only a hang reaches.
    ASSERT_TRUE(PumpUntil([&] { return socket.GetState() == wsClosed; }, std::chrono::seconds(30)));
    // A stalled proxy ends in a single 20017 error, then a close.
    EXPECT_EQ(Errors, "20017 socks negotiation timed out; ");

    // The bad settings throw ESocketException from the call itself, not later through an event.
    // The socket keeps its proxy set throughout, so every error comes from the SOCKS checks.
    TAsyncSocket bad(nullptr);
    Aim(bad, "5", std::string(300, 'h'));
    try {
        bad.Connect();
        FAIL();
    } catch (ESocketException& E) {
        EXPECT_EQ(E.Message, "Socks host name too long (255 characters at most)");
    }
    try {
        bad.SetSocksLevel("6");
        FAIL();
    } catch (ESocketException& E) {
        EXPECT_EQ(E.Message, "Invalid socks level. Must be 4, 4A or 5.");
    }
    // The address is made valid first, so Listen and the udp Connect fail for their own reasons
    // and not for the 300-character name.
    bad.SetAddr("127.0.0.1");
    try {
        bad.Listen();
        FAIL();
    } catch (ESocketException& E) {
        EXPECT_EQ(E.Message, "Listening is not supported thru socks server");
    }
    bad.SetProtoText("udp");
    try {
        bad.Connect();
        FAIL();
    } catch (ESocketException& E) {
        EXPECT_EQ(E.Message, "tcp is the only protocol supported thru socks server");
    }
}

class LineModeTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }

    // Connects to the plain peer, accepts the peer's side and pumps until the socket reports
    // wsConnected, then returns the peer's descriptor.
    int Open(TAsyncSocket& socket)
    {
        socket.SetAddr("127.0.0.1");
        socket.SetPort(std::to_string(Peer.Port));
        socket.Connect();
        int fd = Peer.Accept();
        PumpUntil([&] { return socket.GetState() == wsConnected; });
        return fd;
    }

    TcpListener Peer;
};

TEST_F(LineModeTest, LinesComeOneAtATimeWhateverTheReads)
{
    TAsyncSocket socket(nullptr);
    socket.SetLineMode(true);
    std::vector<std::string> lines;
    socket.OnDataAvailable = [&](TObject*, WORD) { lines.push_back(socket.ReceiveStr()); };
    int peer = Open(socket);
    SendAll(peer, "one\r\ntwo\r");
    ASSERT_TRUE(PumpUntil([&] { return lines.size() == 1; }));
    // The second line's first part is read before the rest is sent.
    ASSERT_TRUE(PumpUntil([&] {
        int waiting = 0;
        return ::ioctl(socket.GetHSocket(), FIONREAD, &waiting) == 0 && waiting == 0;
    }));
    SendAll(peer, "\nthree\r\nfour");
    ASSERT_TRUE(PumpUntil([&] { return lines.size() == 3; }));
    EXPECT_EQ(lines, (std::vector<std::string>{"one\r\n", "two\r\n", "three\r\n"}));
    // The last line without its end still arrives when the session ends.
    CloseFd(peer);
    ASSERT_TRUE(PumpUntil([&] { return lines.size() == 4; }));
    EXPECT_EQ(lines[3], "four");
}

// With a limit of 10, "elevenbytes" is 11 bytes with no line end, so the event reports 11.
// ClearData is true because keep is false, so the buffer is dropped. That is why GetRcvdCnt reads
// 0 and "ok\r\n" later comes out alone.
TEST_F(LineModeTest, LimitsEchoEditingAndSendLine)
{
    TAsyncSocket socket(nullptr);
    socket.SetLineMode(true);
    socket.SetLineLimit(10);
    std::vector<int> exceeded;
    bool keep = false;
    socket.OnLineLimitExceeded = [&](TObject*, int Count, bool& ClearData) {
        exceeded.push_back(Count);
        ClearData = !keep;
    };
    std::vector<std::string> lines;
    socket.OnDataAvailable = [&](TObject*, WORD) { lines.push_back(socket.ReceiveStr()); };
    int peer = Open(socket);
    SendAll(peer, "elevenbytes");
    ASSERT_TRUE(PumpUntil([&] { return exceeded.size() == 1; }));
    EXPECT_EQ(exceeded[0], 11);
    EXPECT_EQ(socket.GetRcvdCnt(), 0);
    SendAll(peer, "ok\r\n");
    ASSERT_TRUE(PumpUntil([&] { return lines.size() == 1; }));
    EXPECT_EQ(lines[0], "ok\r\n");

    // SendLine returns the bytes sent, line end included: "abc" plus CRLF is 5. An empty line
    // sends nothing and returns 0, which is why the peer gets only "abc\r\nde\n".
    EXPECT_EQ(socket.SendLine("abc"), 5);
    EXPECT_EQ(socket.SendLine(""), 0);
    socket.SetLineEnd("\n");
    EXPECT_EQ(socket.SendLine("de"), 3);
    EXPECT_EQ(ReceiveUpTo(peer, 8), "abc\r\nde\n");
    socket.SetLineEnd("\r\n");

    // Terminal-style peers: echo and line editing.
    socket.SetLineEcho(true);
    socket.SetLineEdit(true);
    lines.clear();
    SendAll(peer, "ab\bc\td\r\n");
    ASSERT_TRUE(PumpUntil([&] { return lines.size() == 1; }));
    EXPECT_EQ(lines[0], "ac      d\r\n");
    EXPECT_EQ(ReceiveUpTo(peer, 15), "ab\b \bc      d\r\n");
    CloseFd(peer);
}

// Line mode is switched off inside the first data event. The header comes out as one line, and
// everything after it is handed out as it arrives. Only the first piece is pinned, since the raw
// pieces depend on how the reads split.
TEST_F(LineModeTest, SwitchingLineModeOffHandsOutTheRestRaw)
{
    TAsyncSocket socket(nullptr);
    socket.SetLineMode(true);
    std::vector<std::string> pieces;
    socket.OnDataAvailable = [&](TObject*, WORD) {
        pieces.push_back(socket.ReceiveStr());
        socket.SetLineMode(false);
    };
    int peer = Open(socket);
    SendAll(peer, "header\r\nraw bytes\r\nmore");
    ASSERT_TRUE(PumpUntil([&] {
        std::string all;
        for (const std::string& p : pieces)
            all += p;
        return all == "header\r\nraw bytes\r\nmore";
    }));
    EXPECT_EQ(pieces[0], "header\r\n");
    CloseFd(peer);
}

TEST_F(LineModeTest, ReadLineWaitsWithItsDeadline)
{
    TAsyncSocket socket(nullptr);
    int peer = Open(socket);
    AnsiString line;
    auto start = std::chrono::steady_clock::now();
    {
        const testsupport::HangGuard guard("ReadLine with a deadline of 300 ms");
        // A negative argument is the deadline, as the guard's text states. With nothing sent,
        // ReadLine returns empty once it passes; 290 leaves 10 ms of slack for timer rounding.
        socket.ReadLine(-300, line);
    }
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(line, "");
    // At least its deadline.
    EXPECT_GE(waited, std::chrono::milliseconds(290));

    SendAll(peer, "partial");
    // Text with no line end is returned as it stands once the deadline passes.
    socket.ReadLine(-300, line);
    EXPECT_EQ(line, "partial");

    SendAll(peer, "first\r\nsecond\r\n");
    socket.ReadLine(-5000, line);
    EXPECT_EQ(line, "first\r\n");
    socket.ReadLine(-5000, line);
    EXPECT_EQ(line, "second\r\n");
    // ReadLine serves one line per call even from a single send, and it leaves line mode off as it
    // found it.
    EXPECT_FALSE(socket.GetLineMode());

    socket.Close();
    // After Close, ReadLine throws rather than waiting.
    try {
        socket.ReadLine(1, line);
        FAIL();
    } catch (ESocketException& E) {
        EXPECT_EQ(E.Message, "ReadLine failed: not connected");
    }
    CloseFd(peer);
}

} // namespace
