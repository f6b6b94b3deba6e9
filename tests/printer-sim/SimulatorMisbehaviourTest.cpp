// The simulator misbehaving on request, told so on its command line or
// through its control file while it runs, seen from the program's end of the
// line.
#include "tests/printer-sim/LineClient.h"
#include "tests/support/PrinterSim.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace simtest;
using namespace std::string_literals;
using testsupport::PrinterSim;
using testsupport::PrinterSimOptions;

namespace {

const std::string Version = "READ_PRINTER_VERSION";
const std::string Class0Reply = "~1000027READ_PRINTER_VERSION=4.21\r\n";
const std::string Class1Reply = "^R.CS0000027READ_PRINTER_VERSION=4.21\r\n\xBC\x19"s;

std::string AskTcp(PrinterSim& sim, const std::string& frame)
{
    LineClient line = LineClient::Tcp(sim.Port());
    line.Write(frame);
    return line.ReadReply(sim.ModelClass());
}

struct ReplyCase {
    const char* Name;
    int ModelClass;
    std::string Rule;
    std::string Reply;
};

// Each rule holds once; the request after it is answered plainly again.
const ReplyCase ReplyCases[] = {
    {"Late", 0, "times=1 * late 150", Class0Reply},
    {"GarbageBeforeTheStart", 0, "times=1 * garbage \\x00x~y", "\0x~y"s + Class0Reply},
    {"LettersInTheLength", 0, "times=1 READ_* badlength", "~1x00027READ_PRINTER_VERSION=4.21\r\n"},
    {"ErrorReply", 0, "times=1 * error HEAD TOO HOT", "~1000018ERROR:HEAD TOO HOT"},
    {"ParserErrorReply", 0, "times=1 * parser-error", "~1000022PARSER ERROR:SIMULATED"},
    {"ReplyOfItsOwn", 0, "times=1 READ_PRINTER_VERSION reply 0016\\x00\\x01",
     "~1000006"
     "0016\0\1"s},
    {"WrongCheckValue", 1, "times=1 * badcrc", "^R.CS0000027READ_PRINTER_VERSION=4.21\r\n\x43\xE6"s},
    {"Class1Garbage", 1, "times=1 * garbage ^^", "^^" + Class1Reply},
    {"Class2Error", 2, "times=1 * error", "ERROR:SIMULATED"},
};

class Replies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(Replies, AreSpoiledAsTheRuleSays)
{
    const ReplyCase& c = GetParam();
    PrinterSim sim(PrinterSimOptions::ForClass(c.ModelClass));
    sim.Misbehave(c.Rule);
    const std::string frame = c.ModelClass == 0   ? Class0Frame(Version)
                              : c.ModelClass == 1 ? Class1Frame(Version)
                                                  : Version;
    {
        LineClient line = LineClient::Tcp(sim.Port());
        line.Write(frame);
        EXPECT_EQ(line.Read(c.Reply.size()), c.Reply);
    }
    EXPECT_EQ(AskTcp(sim, frame), c.ModelClass == 0   ? Class0Reply
                                  : c.ModelClass == 1 ? Class1Reply
                                                      : "READ_PRINTER_VERSION=4.21\r\n");
}

INSTANTIATE_TEST_SUITE_P(SimulatorMisbehaviour, Replies, ::testing::ValuesIn(ReplyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SimulatorMisbehaviour, TakesRulesFromItsCommandLine)
{
    PrinterSim sim(PrinterSimOptions::ForClass(0).WithRule("READ_PRINTER_VERSION error FROM THE START"));
    EXPECT_EQ(AskTcp(sim, Class0Frame(Version)), "~1000020ERROR:FROM THE START");
    EXPECT_EQ(AskTcp(sim, Class0Frame(Version)), "~1000020ERROR:FROM THE START");
    sim.ClearMisbehaviour();
    EXPECT_EQ(AskTcp(sim, Class0Frame(Version)), Class0Reply);
}

TEST(SimulatorMisbehaviour, GivesNoReplyButCarriesTheCommandOut)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1));
    sim.Misbehave("times=1 SET_DENSITY noreply");
    {
        LineClient line = LineClient::Tcp(sim.Port());
        line.Write(Class1Frame("SET_DENSITY 20"));
        ASSERT_TRUE(sim.WaitForRequests(1));
    }
    EXPECT_TRUE(sim.Replies().empty());
    EXPECT_EQ(AskTcp(sim, Class1Frame("READ_DENSITY")), Class1Frame("READ_DENSITY=20\r\n"));
}

// A printer that keeps its reply back for as long as the test needs, and the
// state telling whether the program's end of the line is still open.
TEST(SimulatorMisbehaviour, HoldsTheReplyUntilReleasedAndSaysWhenTheLineCloses)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1));
    sim.Misbehave("times=1 * hold");
    LineClient line = LineClient::Tcp(sim.Port());
    line.Write(Class1Frame(Version));
    ASSERT_TRUE(sim.WaitForHeld(1));
    EXPECT_EQ(line.Read(1, 0ms), "");
    EXPECT_EQ(sim.StateValue("connections"), "1");
    EXPECT_FALSE(sim.WaitForExchangesEnded(1, 0ms)) << "the line is still open";
    sim.Release();
    EXPECT_EQ(line.Read(Class1Reply.size()), Class1Reply);
    EXPECT_EQ(sim.StateValue("held"), "0");
    line.Close();
    EXPECT_TRUE(sim.WaitForExchangesEnded(1));
    EXPECT_FALSE(sim.WaitForExchangesEnded(2, 0ms)) << "only one request came";
    // The rule held once: the next request is answered at once.
    EXPECT_EQ(AskTcp(sim, Class1Frame(Version)), Class1Reply);
    EXPECT_TRUE(sim.WaitForExchangesEnded(2));
}

TEST(SimulatorMisbehaviour, ClosesTheConnectionInsteadOfReplying)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1));
    sim.Misbehave("times=1 * close");
    LineClient line = LineClient::Tcp(sim.Port());
    line.Write(Class1Frame(Version));
    EXPECT_TRUE(line.PeerClosed());
    EXPECT_EQ(sim.Requests().size(), 1u);
    EXPECT_EQ(AskTcp(sim, Class1Frame(Version)), Class1Reply);
}

TEST(SimulatorMisbehaviour, ClosesNewConnectionsAtOnce)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1));
    sim.Misbehave("times=1 connection close");
    LineClient refused = LineClient::Tcp(sim.Port());
    EXPECT_TRUE(refused.PeerClosed());
    EXPECT_EQ(AskTcp(sim, Class1Frame(Version)), Class1Reply);
}

TEST(SimulatorMisbehaviour, SpoilsEveryRequestOfOneConnection)
{
    PrinterSim sim(PrinterSimOptions::ForClass(0));
    sim.Misbehave("times=1 connection error BUSY");
    LineClient line = LineClient::Tcp(sim.Port());
    for (int i = 0; i < 2; ++i) {
        line.Write(Class0Frame(Version));
        EXPECT_EQ(line.ReadReply(0), "~1000010ERROR:BUSY");
    }
    EXPECT_EQ(AskTcp(sim, Class0Frame(Version)), Class0Reply);
}

TEST(SimulatorMisbehaviour, CutsAReplyShortAndHangsUp)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1));
    sim.Misbehave("times=1 * cut 15");
    sim.Misbehave("times=1 * hangup");
    LineClient line = LineClient::Tcp(sim.Port());
    line.Write(Class1Frame(Version));
    EXPECT_EQ(line.Read(100), "^R.CS0000027REA"); // ends when the simulator hangs up
    ASSERT_EQ(sim.Replies().size(), 1u);
    EXPECT_EQ(sim.Replies()[0].Frame, "^R.CS0000027REA");
}

TEST(SimulatorMisbehaviour, CutsAReplyShortOnThePseudoTerminal)
{
    PrinterSim sim(PrinterSimOptions::ForClass(0).WithPty());
    sim.Misbehave("times=1 * cut 12");
    LineClient line = LineClient::Serial(sim.PtyPath());
    line.Write(Class0Frame(Version));
    EXPECT_EQ(line.Read(12), "~1000027READ");
    // The line stays usable: the next request is answered whole.
    line.Write(Class0Frame(Version));
    EXPECT_EQ(line.ReadReply(0), Class0Reply);
}

// Writes the bytes without blocking until the line takes no more; returns
// how many it took.
size_t FillLine(int fd, const std::string& bytes)
{
    size_t taken = 0;
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    while (taken < bytes.size()) {
        ssize_t count = write(fd, bytes.data() + taken, std::min<size_t>(4096, bytes.size() - taken));
        if (count <= 0)
            break;
        taken += size_t(count);
    }
    fcntl(fd, F_SETFL, flags);
    return taken;
}

// Sends a frame to a line whose far end does not read: what the line takes
// without blocking must fall short of it; once CTS is on again the rest goes
// through and the simulator has the whole frame.
void ExpectStalledThenWhole(PrinterSim& sim, LineClient& line, const std::string& frame)
{
    size_t taken = FillLine(line.Fd(), frame);
    EXPECT_LT(taken, frame.size());
    EXPECT_TRUE(sim.Requests().empty());
    sim.SetCts(true);
    EXPECT_TRUE(sim.CtsOn());
    line.Write(frame.substr(taken));
    ASSERT_TRUE(sim.WaitForRequests(1));
    EXPECT_EQ(sim.Requests()[0].Status, "ok");
    EXPECT_TRUE(sim.Requests()[0].Raw == frame); // not printed: a megabyte
}

TEST(SimulatorMisbehaviour, StallsThePseudoTerminalWhileCtsIsOff)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1).WithPty());
    sim.SetCts(false);
    EXPECT_FALSE(sim.CtsOn());
    LineClient line = LineClient::Serial(sim.PtyPath());
    ExpectStalledThenWhole(sim, line,
                           Class1Frame("LABEL_TITLE stalled\r\n" + std::string(1 << 20, 'x'), 'L'));
}

TEST(SimulatorMisbehaviour, StallsATcpConnectionWhileCtsIsOff)
{
    PrinterSim sim(PrinterSimOptions::ForClass(0));
    sim.SetCts(false);
    LineClient line = LineClient::Tcp(sim.Port());
    // A small send buffer, so that the sender's side cannot swallow the frame.
    int size = 16384;
    setsockopt(line.Fd(), SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    ExpectStalledThenWhole(sim, line, Class0Frame("LABEL_TITLE big\r\n" + std::string(900000, 'x')));
}

TEST(SimulatorMisbehaviour, ReadsSlowlyButWhole)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1));
    sim.SetSlow(1);
    EXPECT_EQ(sim.StateValue("slow"), "1");
    const std::string body = "LABEL_TITLE slow\r\nLABEL_DESCRIPTION " + std::string(1500, 'x') + "\r\n";
    EXPECT_EQ(AskTcp(sim, Class1Frame(body, 'L')).substr(0, 12), "^RLCS0000000");
    sim.SetSlow(0);
    EXPECT_EQ(sim.StateValue("slow"), "0");
}

TEST(SimulatorMisbehaviour, DoesNotCutAnUnframedRequestItReadsSlowly)
{
    // The line is quiet between slow reads only because the printer waits:
    // the request still ends only after the quiet time.
    PrinterSim sim(PrinterSimOptions::ForClass(2).WithArguments({"--idle-ms", "20"}));
    sim.SetSlow(60);
    const std::string text = "SET_DENSITY 33\r\nSET_SPEED 300\r\nREAD_DENSITY\r\n";
    EXPECT_EQ(AskTcp(sim, text), "READ_DENSITY=33\r\n");
    ASSERT_EQ(sim.Requests().size(), 1u);
    EXPECT_EQ(sim.Requests()[0].Body, text);
}

} // namespace

namespace {

// What has arrived on the line by now, without waiting for more.
std::string ArrivedSoFar(LineClient& line)
{
    std::string arrived;
    char buffer[4096];
    ssize_t count;
    while ((count = recv(line.Fd(), buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
        arrived.append(buffer, size_t(count));
    return arrived;
}

TEST(SimulatorMisbehaviour, TricklesAReplyWholeAndServesOnWhenItsReaderLeaves)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1));
    sim.Set("SCOPE_RECORDS", "200");
    const std::string frame = Class1Frame("READ_SCOPE_DATA");
    const std::string plain = AskTcp(sim, frame);
    ASSERT_GT(plain.size(), 1200u);

    // Fast enough to be read whole: the same reply, byte for byte.
    sim.Misbehave("times=1 READ_SCOPE_DATA trickle 20000");
    EXPECT_TRUE(AskTcp(sim, frame) == plain);

    // So slow that the reply takes half a minute: what has come once the
    // first bytes are there is a small part of it. Its reader leaves, and
    // the printer answers the next connection.
    sim.Misbehave("times=1 READ_SCOPE_DATA trickle 40");
    {
        LineClient line = LineClient::Tcp(sim.Port());
        line.Write(frame);
        std::string arrived = line.Read(1);
        ASSERT_EQ(arrived, plain.substr(0, 1));
        arrived += ArrivedSoFar(line);
        EXPECT_LT(arrived.size(), plain.size() / 2);
        EXPECT_EQ(arrived, plain.substr(0, arrived.size()));
    }
    EXPECT_EQ(AskTcp(sim, Class1Frame(Version)), Class1Reply);
}

} // namespace
