// The simulator's lines as a whole: discovery datagrams (several printers at
// once), the request log's record of broken frames, the control file, a
// linked pseudo-terminal path and requests cut off by the line going quiet.
#include "tests/printer-sim/LineClient.h"
#include "tests/support/NetworkNamespace.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/WaitUntil.h"

#include "link/KeywordCrc.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <set>

using namespace simtest;
using namespace std::string_literals;
using testsupport::PrinterSim;
using testsupport::PrinterSimOptions;

namespace {

// The discovery request used by every test here: eight leading bytes, 32 zero bytes and one
// closing byte, 41 bytes in all, the same length as a reply. The broadcast test expects each reply
// to begin with the first ten bytes of this request.
const std::string DiscoverRequest = "\x55\x01\xFF\xFF\xFF\xFF\xFF\xFF"s + std::string(32, '\0') + "\xB0";

// One reply to a discovery request and where it came from.
struct Answer {
    // The datagram as received, cut to the 100-byte buffer in SendDiscover; a discovery reply is
    // 41 bytes.
    std::string Bytes;
    // The sender's address in dotted form, as inet_ntoa gives it, so it can be compared with an
    // address string.
    std::string From;
    // The sender's port in host byte order; the broadcast test expects 59000.
    int FromPort = 0;
};

// A UDP socket of the program's side, bound to `local`:`localPort`, sending
// one request to `address`:`port` and taking every reply that comes until
// `count` have come (or the time-out passed).
std::vector<Answer> SendDiscover(const std::string& local, int localPort, const std::string& address,
                                 int port, size_t count, std::chrono::milliseconds timeout = 10s)
{
    // SOCK_CLOEXEC closes the socket in any child that the test process executes, so the child
    // does not inherit it.
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_port = htons(uint16_t(localPort));
    inet_pton(AF_INET, local.c_str(), &from.sin_addr);
    std::vector<Answer> answers;
    // Port 0 lets the kernel choose a free port. A fixed port such as 59001 fails here if another
    // socket holds it, and the empty list returned then makes the caller's size check fail as
    // well.
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) < 0) {
        ADD_FAILURE() << "cannot bind " << local << ":" << localPort << ": " << strerror(errno);
        close(fd);
        return answers;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    // A failed send is recorded, but the wait still runs, so the missing answers are also reported
    // after the time-out.
    if (sendto(fd, DiscoverRequest.data(), DiscoverRequest.size(), 0, reinterpret_cast<sockaddr*>(&to),
               sizeof to) != ssize_t(DiscoverRequest.size()))
        ADD_FAILURE() << "cannot send to " << address << ": " << strerror(errno);
    // The predicate drains what is already queued without blocking, and the waiter blocks in poll
    // for at most the given slice, so an arriving answer ends the wait at once rather than after a
    // fixed sleep.
    testsupport::WaitUntil(
        [&] {
            pollfd fds{fd, POLLIN, 0};
            // Reading stops at count, so any further reply is left in the socket and dropped at
            // close; a poll time-out of 0 only checks whether a datagram is waiting.
            while (answers.size() < count && poll(&fds, 1, 0) > 0) {
                char buffer[100];
                sockaddr_in sender{};
                socklen_t length = sizeof sender;
                const ssize_t got =
                    recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &length);
                // Only datagrams of at least one byte become answers.
                if (got > 0)
                    answers.push_back({std::string(buffer, size_t(got)), inet_ntoa(sender.sin_addr),
                                       ntohs(sender.sin_port)});
            }
            // The answers live outside the lambda, so they accumulate across every call during the
            // wait.
            return answers.size() >= count;
        },
        std::to_string(count) + " discovery answers", timeout,
        [fd](std::chrono::milliseconds wait) {
            pollfd fds{fd, POLLIN, 0};
            // The poll result is ignored because the predicate is asked again either way and makes
            // the decision.
            poll(&fds, 1, int(wait.count()));
        });
    // On time-out, fewer than count answers come back, and the callers' size assertions report the
    // shortfall.
    close(fd);
    return answers;
}

// The replies' bytes to a request from loopback.
std::vector<std::string> Discover(const std::string& address, int port, size_t count)
{
    std::vector<std::string> replies;
    for (Answer& answer : SendDiscover("127.0.0.1", 0, address, port, count))
        replies.push_back(std::move(answer.Bytes));
    return replies;
}

// The request as the program sends it: from UDP port 59001 to the broadcast
// address 255.255.255.255, port 59000; replies come back to port 59001.
std::vector<Answer> BroadcastDiscover(size_t count)
{
    return SendDiscover("0.0.0.0", 59001, "255.255.255.255", 59000, count);
}

// Adds the bytes with each char taken as 0..255, so a sign-extended char cannot lower the sum. An
// intact reply sums to a multiple of 256; for example, bytes 0x01 and 0xFF add up to 256, which is
// 0 mod 256.
unsigned Sum(const std::string& bytes)
{
    return std::accumulate(bytes.begin(), bytes.end(), 0u, [](unsigned a, char b) { return a + uint8_t(b); });
}

TEST(SimulatorDiscovery, AnswersADiscoverRequest)
{
    // These arguments give the values the reply carries at fixed offsets: the MAC at 10-15, the
    // listening address at 16-19, the subnet mask at 20-23, the type number at 28, the machine
    // number at 29 and the OS text at 32-39.
    PrinterSim sim(PrinterSimOptions::ForClass(1).WithDiscovery().WithArguments(
        {"--mac", "00-1A-2B-3C-4D-5E", "--subnet", "255.255.255.0", "--type-number", "2", "--machine", "9",
         "--os", "ZELT4.21"}));
    ASSERT_GT(sim.DiscoveryPort(), 0);
    auto replies = Discover("127.0.0.1", sim.DiscoveryPort(), 1);
    ASSERT_EQ(replies.size(), 1u);
    const std::string& reply = replies[0];
    ASSERT_EQ(reply.size(), 41u);
    EXPECT_EQ(Sum(reply) % 256, 0u);
    EXPECT_EQ(reply.substr(10, 6), "\x00\x1A\x2B\x3C\x4D\x5E"s);
    EXPECT_EQ(reply.substr(16, 4), "\x7F\x00\x00\x01"s); // where it listens
    EXPECT_EQ(reply.substr(20, 4), "\xFF\xFF\xFF\x00"s);
    EXPECT_EQ(reply[28], 2);
    EXPECT_EQ(reply[29], 9);
    EXPECT_EQ(reply.substr(32, 8), "ZELT4.21");
}

TEST(SimulatorDiscovery, MisbehavesOnRequest)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1).WithDiscovery());
    // Both rules are queued before the request; the one reply read here is cut to 20 bytes.
    sim.Misbehave("times=1 discovery badcrc");
    sim.Misbehave("times=1 discovery cut 20");
    auto spoiled = Discover("127.0.0.1", sim.DiscoveryPort(), 1);
    ASSERT_EQ(spoiled.size(), 1u);
    EXPECT_EQ(spoiled[0].size(), 20u);
    // A badcrc rule on its own keeps the reply's length, but its byte sum is no longer 0 mod 256.
    sim.Misbehave("times=1 discovery badcrc");
    auto wrongSum = Discover("127.0.0.1", sim.DiscoveryPort(), 1);
    ASSERT_EQ(wrongSum.size(), 1u);
    EXPECT_NE(Sum(wrongSum[0]) % 256, 0u);
    // A 100 ms delay stays well inside SendDiscover's 10 s wait, so the late reply still arrives
    // and is intact.
    sim.Misbehave("times=1 discovery late 100");
    auto late = Discover("127.0.0.1", sim.DiscoveryPort(), 1);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(Sum(late[0]) % 256, 0u);
}

TEST(SimulatorDiscovery, SeveralPrintersAnswerOneBroadcastOnOnePort)
{
    // Bound to the loopback broadcast address, printers share the port and
    // each receives the request sent there.
    const std::string broadcast = "127.255.255.255";
    // Port 0 lets the first simulator pick its port; the second is then given that same port and
    // address so both share it.
    PrinterSim first(PrinterSimOptions::ForClass(1)
                         .WithDiscovery(0, broadcast)
                         .WithArguments({"--mac", "00-00-00-00-00-01"}));
    PrinterSim second(PrinterSimOptions::ForClass(0)
                          .WithDiscovery(first.DiscoveryPort(), broadcast)
                          .WithArguments({"--mac", "00-00-00-00-00-02"}));
    // Equal ports show that the second simulator bound beside the first instead of taking another
    // port.
    ASSERT_EQ(second.DiscoveryPort(), first.DiscoveryPort());
    // Sent to the broadcast address itself, one request reaches both printers, so two replies are
    // awaited.
    auto replies = Discover(broadcast, first.DiscoveryPort(), 2);
    ASSERT_EQ(replies.size(), 2u);
    std::set<char> macs;
    for (const std::string& reply : replies)
        macs.insert(reply[15]);
    EXPECT_EQ(macs, (std::set<char>{1, 2}));
}

// In a network of its own, two simulated printers listen on the discovery
// port on every address, as printers do, and both answer the broadcast.
TEST(SimulatorDiscovery, AnswersTheBroadcastAsTheProgramSendsIt)
{
    const std::string address = testsupport::NamespaceAddress;
    // The lambda runs inside a network namespace of its own; if none can be made, the reason comes
    // back and the test is skipped rather than failed.
    std::string why = testsupport::RunInNetworkNamespace([&] {
        auto printer = [&](int modelClass, const char* mac) {
            // Each printer listens on port 59000 on every address, but --bind gives the address
            // its reply reports and its TCP port serves on.
            return PrinterSimOptions::ForClass(modelClass)
                .WithDiscovery(59000, "0.0.0.0")
                .WithArguments({"--bind", address, "--mac", mac, "--subnet", "255.255.255.0"});
        };
        PrinterSim first(printer(1, "00-1A-2B-3C-4D-01"));
        PrinterSim second(printer(0, "00-1A-2B-3C-4D-02"));
        ASSERT_EQ(first.DiscoveryPort(), 59000);
        ASSERT_EQ(second.DiscoveryPort(), 59000);
        auto answers = BroadcastDiscover(2);
        ASSERT_EQ(answers.size(), 2u);
        std::set<char> macs;
        for (const Answer& answer : answers) {
            ASSERT_EQ(answer.Bytes.size(), 41u);
            EXPECT_EQ(Sum(answer.Bytes) % 256, 0u);
            EXPECT_EQ(answer.Bytes.substr(0, 10), DiscoverRequest.substr(0, 10));
            // Each says the address it can be reached at, and answers from it.
            EXPECT_EQ(answer.Bytes.substr(16, 4), "\x0A\x09\x00\x01"s);
            EXPECT_EQ(answer.Bytes.substr(20, 4), "\xFF\xFF\xFF\x00"s);
            EXPECT_EQ(answer.From, address);
            EXPECT_EQ(answer.FromPort, 59000);
            macs.insert(answer.Bytes[15]);
        }
        EXPECT_EQ(macs, (std::set<char>{1, 2}));
        // The printer found answers at the address it gave.
        LineClient line = LineClient::Tcp(first.Port(), address);
        line.Write(Class1Frame("READ_PRINTER_VERSION"));
        EXPECT_EQ(line.ReadReply(1), Class1Frame("READ_PRINTER_VERSION=4.21\r\n"));
    });
    // An empty reason means the namespace ran and the assertions above took effect.
    if (!why.empty())
        GTEST_SKIP() << why;
}

TEST(SimulatorLog, RecordsBrokenFramesWithTheirStatus)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1));
    LineClient line = LineClient::Tcp(sim.Port());
    line.Write("^R.CS0000005LOGIN\x17\xDB"); // one off in the check value
    EXPECT_EQ(line.ReadReply(1), Class1Frame("ERROR:BAD CHECK VALUE\r\n"));
    // A letter inside the length field gives a bad-length error.
    line.Write("^R.CS00x");
    EXPECT_EQ(line.ReadReply(1), Class1Frame("ERROR:BAD LENGTH\r\n"));
    // The type letter L makes the log mark this frame bad-type, although a reply with a 24-byte
    // body still comes back.
    line.Write("^RLCS0000005LOGIN\x17\xDA");
    EXPECT_EQ(line.ReadReply(1).substr(0, 12), "^RLCS0000024");
    // The header promises 5 body bytes, but only 3 arrive before the close, so the frame is logged
    // as incomplete and gets no reply.
    line.Write("^R.CS0000005LOG");
    line.Close(); // gone in the middle of a frame

    // Waiting for four entries covers the last one, which is logged once the simulator sees the
    // line close.
    ASSERT_TRUE(sim.WaitForRequests(4));
    auto requests = sim.Requests();
    std::vector<std::string> statuses;
    for (const auto& request : requests)
        statuses.push_back(request.Status);
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"bad-check-value", "bad-length", "bad-type", "incomplete"}));
    // The log keeps the body even of a frame refused for its check value.
    EXPECT_EQ(requests[0].Body, "LOGIN");
    // An incomplete frame is logged raw, exactly as far as it got.
    EXPECT_EQ(requests[3].Raw, "^R.CS0000005LOG");
    auto replies = sim.Replies();
    // There are three replies, one for each frame except the cut-off one, and they are numbered
    // from 1.
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].Sequence, 1);
    EXPECT_EQ(replies[0].Body, "ERROR:BAD CHECK VALUE\r\n");
}

TEST(SimulatorLog, KeepsBinaryBodiesExactly)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1));
    std::string font = "FONT_DOWNLOAD\r\n  NAME=Bin\r\n  DATA=";
    // All 256 byte values, zero included, go into the body, so the log must keep it byte for byte.
    for (int i = 0; i < 256; ++i)
        font.push_back(char(i));
    // The s suffix keeps the final NUL, which a plain string literal would drop.
    font += "\n\r\n\0"s;
    LineClient line = LineClient::Tcp(sim.Port());
    line.Write(Class1Frame(font, 'F'));
    EXPECT_EQ(line.ReadReply(1), "^RFCS0000000\xFF\xFF"s);
    ASSERT_EQ(sim.Requests().size(), 1u);
    EXPECT_EQ(sim.Requests()[0].Body, font);
    EXPECT_EQ(sim.StateValue("font.2.name"), "Bin");
    // 260 is the data after DATA=: the 256 byte values plus the four bytes of "\n\r\n\0".
    EXPECT_EQ(sim.StateValue("font.2.size"), "260");
}

TEST(SimulatorLine, DropsAFrameWhenTheLineGoesQuietInsideIt)
{
    PrinterSim sim(PrinterSimOptions::ForClass(0).WithPty().WithArguments({"--frame-timeout-ms", "50"}));
    LineClient line = LineClient::Serial(sim.PtyPath());
    // The header announces 20 body bytes, the length of READ_PRINTER_VERSION, but only the 12
    // bytes of READ_PRINTER are sent; after 50 ms of quiet the frame is dropped.
    line.Write("~1000020READ_PRINTER");
    ASSERT_TRUE(sim.WaitForRequests(1));
    EXPECT_EQ(sim.Requests()[0].Status, "incomplete");
    // The next whole frame is read on its own, so nothing of the dropped frame is left in the
    // simulator's buffer.
    line.Write(Class0Frame("READ_PRINTER_VERSION"));
    // 27 is the length of READ_PRINTER_VERSION=4.21 with its CR LF: 20 + 1 + 4 + 2.
    EXPECT_EQ(line.ReadReply(0), "~1000027READ_PRINTER_VERSION=4.21\r\n");
}

TEST(SimulatorLine, CarriesOutAnUnframedRequestCutOffByTheConnectionClosing)
{
    // Classes 2 and 3 end a request when the line goes quiet; a program that
    // sends and hangs up at once (a command that needs no reply) still counts.
    PrinterSim sim(PrinterSimOptions::ForClass(2).WithArguments({"--idle-ms", "5000"}));
    {
        LineClient line = LineClient::Tcp(sim.Port());
        // Leaving the block destroys the client, which closes the connection right after this
        // write.
        line.Write("SET_DENSITY 33");
    }
    // No reply can be read, so the state value is what shows the command was carried out.
    EXPECT_TRUE(sim.WaitForState("value.DENSITY", "33"));
}

TEST(SimulatorLine, LinksThePseudoTerminalWhereAsked)
{
    // The process ID in the name keeps runs made at the same time from sharing one link.
    const std::filesystem::path link =
        std::filesystem::temp_directory_path() / ("varnimo-sim-link-" + std::to_string(getpid()));
    {
        PrinterSim sim(PrinterSimOptions::ForClass(3).WithPty().WithArguments({"--pty-link", link.string()}));
        ASSERT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), sim.PtyPath());
        // The line is opened through the link rather than through the terminal path itself.
        LineClient line = LineClient::Serial(link.string());
        line.Write("READ_PRINTER_TYPE\r\n");
        EXPECT_EQ(line.ReadReply(3), "READ_PRINTER_TYPE=Brellam TT107\r\n");
    }
    // symlink_status looks at the link itself rather than what it points to, so this shows that
    // stopping the simulator removed the link.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST(SimulatorControl, SetsWhatThePrinterReportsAndTheLineState)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1));
    // Set goes through the control file before any connection is made; both values then appear in
    // the reply.
    sim.Set("LED_STATUS", "2");
    sim.Set("ERROR_SLOT_0", "E07 FOIL BROKEN");
    LineClient line = LineClient::Tcp(sim.Port());
    // Two reads in one frame give two lines in one reply, in the order they were asked.
    line.Write(Class1Frame("READ_LED_STATUS\r\nREAD_ERROR_SLOT_0\r\n"));
    EXPECT_EQ(line.ReadReply(1), Class1Frame("READ_LED_STATUS=2\r\nREAD_ERROR_SLOT_0=E07 FOIL BROKEN\r\n"));
    // After Unset, LED_STATUS reads as 0.
    sim.Unset("LED_STATUS");
    line.Write(Class1Frame("READ_LED_STATUS"));
    EXPECT_EQ(line.ReadReply(1), Class1Frame("READ_LED_STATUS=0\r\n"));
    // A line the simulator cannot use is passed over, and the next ones still count.
    sim.Control("no such control");
    sim.Control("# a comment");
    sim.Misbehave("times=1 * error AFTER");
    line.Write(Class1Frame("READ_LED_STATUS"));
    EXPECT_EQ(line.ReadReply(1), Class1Frame("ERROR:AFTER"));
}

// Passwords reach the simulator in a file or the environment, never on its
// command line, which every user of the computer can read.
TEST(SimulatorControl, StartsWithUsersAndValuesButNoPasswordOnItsCommandLine)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1)
                       .WithUser("Anna:pass:word:2")
                       .WithPassword("s3cret")
                       .WithArguments({"--set", "PRINT_COUNT=17", "--printhead", "ink"}));
    EXPECT_EQ(sim.StateValue("users"), "1");
    // The user entry is split at its first and last colons, so the password keeps its inner colon.
    // The name and password are stored as KeywordCrc of their lowercase forms, followed by the
    // level.
    EXPECT_EQ(sim.StateValue("user.0"),
              std::to_string(KeywordCrc("anna")) + "," + std::to_string(KeywordCrc("pass:word")) + ",2");
    EXPECT_EQ(sim.StateValue("value.PRINT_COUNT"), "17");
    // --printhead ink is stored as type 1.
    EXPECT_EQ(sim.StateValue("value.PRINTHEAD_TYPE"), "1");
    EXPECT_EQ(sim.StateValue("value.PASSWORD"), "s3cret");
    // /proc/<pid>/cmdline holds the arguments separated by NUL bytes, so it is read in binary and
    // searched as one string.
    std::ifstream cmdline("/proc/" + std::to_string(sim.Pid()) + "/cmdline", std::ios::binary);
    const std::string shown((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    EXPECT_NE(shown.find("--password-file"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("s3cret"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("pass:word"), std::string::npos) << shown;
}

TEST(SimulatorControl, TakesPasswordsFromTheEnvironment)
{
    // These are set before the simulator starts and read by it; they are unset right after so
    // later tests in the same process start without them.
    setenv("VARNIMO_SIM_PASSWORD", "Heron3", 1);
    // Users are separated by newlines, one name:password:level per line.
    setenv("VARNIMO_SIM_USERS", "anna:Osprey9:1\nBoss:Pw2:2\n", 1);
    PrinterSim sim(PrinterSimOptions::ForClass(1));
    unsetenv("VARNIMO_SIM_PASSWORD");
    unsetenv("VARNIMO_SIM_USERS");
    EXPECT_EQ(sim.StateValue("value.PASSWORD"), "Heron3");
    EXPECT_EQ(sim.StateValue("users"), "2");
    // user.1 is the second line, Boss; as Pw2 becoming pw2 shows, both the name and the password
    // are lowercased before KeywordCrc.
    EXPECT_EQ(sim.StateValue("user.1"),
              std::to_string(KeywordCrc("boss")) + "," + std::to_string(KeywordCrc("pw2")) + ",2");
}

TEST(SimulatorControl, RefusesPasswordsOnItsCommandLine)
{
    for (const char* option : {"--password s3cret", "--user Anna:pass:2"}) {
        // 2>&1 sends the error output into the pipe so the refusal message can be searched.
        const std::string command = PrinterSim::ExecutablePath() + " " + option + " 2>&1";
        FILE* run = popen(command.c_str(), "r");
        ASSERT_NE(run, nullptr);
        std::string output;
        char buffer[512];
        // Reading runs until end of file, which comes when the refused process exits.
        while (size_t got = fread(buffer, 1, sizeof buffer, run))
            output.append(buffer, got);
        // pclose returns the wait status; only whether it is nonzero is checked.
        const int status = pclose(run);
        EXPECT_NE(status, 0) << option;
        EXPECT_NE(output.find("is not taken: the process list would show the password"), std::string::npos)
            << output;
    }
}

} // namespace
