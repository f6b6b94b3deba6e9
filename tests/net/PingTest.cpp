// Ping: an echo of 127.0.0.1, the texts of its failures, and, inside a
// network namespace the test makes (root only), an address with nothing
// behind it and one without a route.
#include "net/Ping.h"
#include "platform/os/Icmp.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/HangGuard.h"
#include "tests/support/NetworkNamespace.h"

#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

using namespace nettest;

namespace {

// Set in the child's environment; its presence marks the run inside the namespace, where
// PingNamespace runs and InsideANetworkNamespace skips.
constexpr const char* InsideVariable = "VARNIMO_TEST_IN_NETNS";

// What the component tells the window.
struct PingLog {
    // Hooks all three events, so a test can compare the whole sequence the component reported, in
    // order.
    explicit PingLog(TPing& ping)
    {
        ping.OnDisplay = [this](TObject*, TObject*, const AnsiString& Msg) {
            Lines.push_back("display " + Msg);
        };
        ping.OnEchoRequest = [this](TObject*, TObject*) { Lines.push_back("request"); };
        ping.OnEchoReply = [this](TObject*, TObject*, int Error) {
            Lines.push_back("reply " + std::to_string(Error));
        };
    }
    std::vector<std::string> Lines;
};

class PingTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    // Restores the default opener, so a test that injected Refuse or RawRefused does not pass it
    // on to the next test.
    void TearDown() override { SetIcmpSocketOpener(nullptr); }
};

// Tries a raw ICMP socket, then an ICMP datagram socket; true if either opens, and the descriptor
// is closed again at once.
bool IcmpAllowed()
{
    int fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (fd < 0)
        fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

TEST_F(PingTest, EchoOfTheLoopback)
{
    if (!IcmpAllowed())
        GTEST_SKIP() << "this process may open no ICMP socket (CAP_NET_RAW or net.ipv4.ping_group_range)";
    TPing ping(nullptr);
    PingLog log(ping);
    ping.SetSize(56);
    ping.SetTimeout(2000);
    ping.SetTTL(64);
    ping.SetFlags(0);
    ping.SetAddress("127.0.0.1");
    // Ping returns 1 on an answered echo; the log holds one request followed by a reply with 1.
    EXPECT_EQ(ping.Ping(), 1);
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"request", "reply 1"}));
    ICMP_ECHO_REPLY reply = ping.GetReply();
    EXPECT_EQ(reply.Status, 0u);
    EXPECT_EQ(reply.DataSize, 56);
    // Measured, and within the time-out the echo was given.
    EXPECT_LE(reply.RoundTripTime, 2000u);
    // The reply's Address is in network byte order, hence htonl on the loopback constant.
    EXPECT_EQ(reply.Address, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(ping.GetHostIP(), "127.0.0.1");
    EXPECT_EQ(ping.GetHostName(), "127.0.0.1");
    EXPECT_EQ(ping.GetErrorCode(), 0);
    EXPECT_EQ(ping.GetErrorString(), "No error");

    // By name, and the echoed data is the fixed text, then blanks.
    ping.SetAddress("localhost");
    ping.SetSize(60);
    EXPECT_EQ(ping.Ping(), 1);
    EXPECT_EQ(ping.GetHostIP(), "127.0.0.1");
    EXPECT_EQ(ping.GetReply().DataSize, 60);

    // Drives the ICMP layer directly: 20 bytes of IcmpEchoText are sent into a buffer with 64
    // bytes of room beyond the reply record.
    HANDLE handle = IcmpCreateFile();
    std::string request = std::string(IcmpEchoText).substr(0, 20);
    std::vector<char> buffer(sizeof(ICMP_ECHO_REPLY) + 64);
    ASSERT_EQ(IcmpSendEcho(handle, htonl(INADDR_LOOPBACK), request.data(), WORD(request.size()), nullptr,
                           buffer.data(), DWORD(buffer.size()), 2000),
              1u);
    ICMP_ECHO_REPLY record;
    std::memcpy(&record, buffer.data(), sizeof record);
    // Data holds the offset of the echoed bytes within the buffer, which here starts right after
    // the record.
    ASSERT_EQ(record.Data, sizeof(ICMP_ECHO_REPLY));
    EXPECT_EQ(std::string(buffer.data() + record.Data, record.DataSize), request);
    EXPECT_TRUE(IcmpCloseHandle(handle));
    // A second close of the same handle fails.
    EXPECT_FALSE(IcmpCloseHandle(handle));
}

TEST_F(PingTest, NamesThatDoNotResolve)
{
    TPing ping(nullptr);
    PingLog log(ping);
    // The trailing dot makes the name fully qualified, and the .invalid domain never resolves, so
    // the result does not depend on search domains.
    ping.SetAddress("no-such-printer.invalid.");
    EXPECT_EQ(ping.Ping(), 0);
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"display Unable to resolve no-such-printer.invalid.",
                                                   "display Invalid host address"}));
    EXPECT_EQ(ping.GetErrorString(), "Bad Destination");
    EXPECT_EQ(ping.GetErrorCode(), 11018);
}

// Opener that fails every socket kind: EPERM for a raw socket, EACCES for any other type.
int Refuse(int type)
{
    errno = type == SOCK_RAW ? EPERM : EACCES;
    return -1;
}

TEST_F(PingTest, WithoutPermissionTheMessageSaysWhatIsMissing)
{
    SetIcmpSocketOpener(Refuse);
    TPing ping(nullptr);
    PingLog log(ping);
    ping.SetAddress("127.0.0.1");
    EXPECT_EQ(ping.Ping(), 0);
    ASSERT_EQ(log.Lines.size(), 3u);
    const std::string& display = log.Lines[1];
    EXPECT_EQ(display.rfind("display Ping is not permitted", 0), 0u) << display;
    EXPECT_NE(display.find("CAP_NET_RAW"), std::string::npos);
    EXPECT_NE(display.find("net.ipv4.ping_group_range"), std::string::npos);
    EXPECT_EQ(log.Lines[2], "reply 0");
    EXPECT_EQ(ping.GetErrorCode(), 11050);
    EXPECT_EQ(ping.GetErrorString().rfind("General failure: Ping is not permitted", 0), 0u);
}

// The outer half: runs this program again inside a new network namespace.
TEST_F(PingTest, InsideANetworkNamespace)
{
    // In the child the variable is set, so this outer test skips there instead of starting yet
    // another namespace.
    if (std::getenv(InsideVariable))
        GTEST_SKIP() << "already inside";
    // Runs only the PingNamespace tests in the child; NotRun carries a reason when the namespace
    // could not be made, and the test then skips.
    testsupport::TNamespaceRun run =
        testsupport::RunThisProgramInNetworkNamespace("PingNamespace.*", InsideVariable);
    if (!run.NotRun.empty())
        GTEST_SKIP() << run.NotRun;
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    for (const char* test :
         {"PingNamespace.NobodyBehindTheAddressAndNoRoute", "PingNamespace.UnprivilegedDatagramSocket"})
        EXPECT_TRUE(run.Passed(test)) << test << "\n" << run.Output;
}

// The inner half: only inside the namespace.
class PingNamespace : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv(InsideVariable))
            GTEST_SKIP() << "runs inside the namespace PingTest.InsideANetworkNamespace makes";
        EnsureApplication();
        // Static, so the ip commands run once per process, the first time SetUp gets past the
        // skip; a second "link add v0" would fail because the link already exists.
        static bool prepared = false;
        if (!prepared) {
            // lo up; a link to 10.9.9.0/24 where nobody answers; nothing else.
            for (const QStringList& command :
                 {QStringList{"link", "set", "lo", "up"},
                  QStringList{"link", "add", "v0", "type", "veth", "peer", "name", "v1"},
                  QStringList{"addr", "add", "10.9.9.1/24", "dev", "v0"},
                  QStringList{"link", "set", "v0", "up"}, QStringList{"link", "set", "v1", "up"}}) {
                QProcess ip;
                ip.start("ip", command);
                ASSERT_TRUE(ip.waitForFinished(10000));
                // The failing command and ip's standard error are appended to the failure message.
                ASSERT_EQ(ip.exitCode(), 0)
                    << command.join(' ').toStdString() << ip.readAllStandardError().toStdString();
            }
            prepared = true;
        }
    }
};

TEST_F(PingNamespace, NobodyBehindTheAddressAndNoRoute)
{
    TPing ping(nullptr);
    PingLog log(ping);
    ping.SetTimeout(500);
    ping.SetAddress("10.9.9.2");
    // The window stays alive while the echo waits.
    int ticks = 0;
    // The 50 ms timer counts ticks while Ping waits; at least one tick shows that events were
    // processed during the wait.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    auto start = std::chrono::steady_clock::now();
    {
        const testsupport::HangGuard guard("A ping with a time-out of 500 ms");
        EXPECT_EQ(ping.Ping(), 0);
    }
    auto waited = std::chrono::steady_clock::now() - start;
    // At least its time-out, and the window answered its timer meanwhile.
    EXPECT_GE(waited, std::chrono::milliseconds(450));
    EXPECT_GE(ticks, 1);
    EXPECT_EQ(ping.GetErrorString(), "Request timed out");
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"request", "reply 0"}));

    ping.SetAddress("192.0.2.1");
    EXPECT_EQ(ping.Ping(), 0);
    EXPECT_EQ(ping.GetErrorString(), "Destination network unreachable");

    // The loopback still answers, so the earlier failures left the component usable.
    ping.SetAddress("127.0.0.1");
    EXPECT_EQ(ping.Ping(), 1);
    EXPECT_EQ(ping.GetErrorString(), "No error");
}

// Refuses only raw sockets, so the datagram kind must be used; SOCK_CLOEXEC keeps the descriptor
// out of child processes.
int RawRefused(int type)
{
    if (type == SOCK_RAW) {
        errno = EPERM;
        return -1;
    }
    return ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
}

// The ICMP datagram socket, once the group range allows it.
TEST_F(PingNamespace, UnprivilegedDatagramSocket)
{
    QProcess sysctl;
    // Lets every group id open ICMP datagram sockets; the setting belongs to the network
    // namespace, so it does not reach the host.
    sysctl.start("sysctl", {"-qw", "net.ipv4.ping_group_range=0 2147483647"});
    ASSERT_TRUE(sysctl.waitForFinished(10000));
    SetIcmpSocketOpener(RawRefused);
    TPing ping(nullptr);
    ping.SetTimeout(500);
    ping.SetAddress("127.0.0.1");
    EXPECT_EQ(ping.Ping(), 1);
    // 56 is the default Size, which this test never sets.
    EXPECT_EQ(ping.GetReply().DataSize, 56);
    ping.SetAddress("10.9.9.2");
    EXPECT_EQ(ping.Ping(), 0);
    EXPECT_EQ(ping.GetErrorString(), "Request timed out");
    ping.SetAddress("192.0.2.1");
    EXPECT_EQ(ping.Ping(), 0);
    EXPECT_EQ(ping.GetErrorString(), "Destination network unreachable");
    SetIcmpSocketOpener(nullptr);
}

} // namespace
