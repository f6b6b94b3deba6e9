// The simulator as a separate process, reached the way the program reaches a
// printer: over TCP on 127.0.0.1 and over a pseudo-terminal, for every model
// class, with frames written out by hand.
#include "tests/printer-sim/LineClient.h"
#include "tests/support/PrinterSim.h"

#include <gtest/gtest.h>

using namespace simtest;
using testsupport::PrinterSim;
using testsupport::PrinterSimOptions;

namespace {

const std::string Version = "READ_PRINTER_VERSION";

struct ClassCase {
    int ModelClass;
    std::string Request; // READ_PRINTER_VERSION as that class frames it
    std::string Reply;   // what the printer answers
};

// The class 1 trailers are the check values of the two bodies, high byte first.
const ClassCase ClassCases[] = {
    {0, "~1000020READ_PRINTER_VERSION", "~1000027READ_PRINTER_VERSION=4.21\r\n"},
    {1, std::string("^R.CS0000020READ_PRINTER_VERSION") + "\x58\xA9",
     std::string("^R.CS0000027READ_PRINTER_VERSION=4.21\r\n") + "\xBC\x19"},
    {2, "READ_PRINTER_VERSION", "READ_PRINTER_VERSION=4.21\r\n"},
    {3, "READ_PRINTER_VERSION", "READ_PRINTER_VERSION=4.21\r\n"},
};

class EveryClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(EveryClass, AnswersOverTcpAndLogsTheExactBytes)
{
    const ClassCase& c = GetParam();
    PrinterSim sim(PrinterSimOptions::ForClass(c.ModelClass));
    LineClient line = LineClient::Tcp(sim.Port());
    line.Write(c.Request);
    EXPECT_EQ(line.ReadReply(c.ModelClass), c.Reply);

    auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Raw, c.Request);
    EXPECT_EQ(requests[0].Body, Version);
    EXPECT_EQ(requests[0].Status, "ok");
    EXPECT_EQ(requests[0].Channel.substr(0, 4), "tcp:");
}

TEST_P(EveryClass, AnswersOverAPseudoTerminal)
{
    const ClassCase& c = GetParam();
    PrinterSim sim(PrinterSimOptions::ForClass(c.ModelClass).WithPty());
    ASSERT_FALSE(sim.PtyPath().empty());
    // Twice, closing the line in between, as the program does for every command.
    for (int round = 0; round < 2; ++round) {
        LineClient line = LineClient::Serial(sim.PtyPath());
        line.Write(c.Request);
        EXPECT_EQ(line.ReadReply(c.ModelClass), c.Reply) << "round " << round;
    }
    auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Raw, c.Request);
    EXPECT_EQ(requests[1].Channel, "pty");
}

INSTANTIATE_TEST_SUITE_P(Simulator, EveryClass, ::testing::ValuesIn(ClassCases),
                         [](const auto& info) { return "Class" + std::to_string(info.param.ModelClass); });

TEST(Simulator, KeepsSettingsAcrossConnections)
{
    PrinterSim sim(PrinterSimOptions::ForClass(0));
    {
        LineClient line = LineClient::Tcp(sim.Port());
        line.Write(Class0Frame("SET_DENSITY 70"));
        EXPECT_EQ(line.ReadReply(0), "~1000004\x1bZOK");
    }
    LineClient line = LineClient::Tcp(sim.Port());
    line.Write(Class0Frame("READ_DENSITY\r\n"));
    EXPECT_EQ(line.ReadReply(0), "~1000017READ_DENSITY=70\r\n");
    EXPECT_EQ(sim.StateValue("value.DENSITY"), "70");
}

TEST(Simulator, ServesTcpAndThePseudoTerminalAtOnce)
{
    PrinterSim sim(PrinterSimOptions::ForClass(1).WithPty(true));
    LineClient serial = LineClient::Serial(sim.PtyPath());
    serial.Write(Class1Frame("SET_PRINT_DELAY 250"));
    EXPECT_EQ(serial.ReadReply(1), std::string("^R.CS0000000\xFF\xFF"));
    LineClient tcp = LineClient::Tcp(sim.Port());
    tcp.Write(Class1Frame("READ_PRINT_DELAY"));
    EXPECT_EQ(tcp.ReadReply(1), Class1Frame("READ_PRINT_DELAY=250\r\n"));
}

TEST(Simulator, StopsOnRequestWithExitStatusZero)
{
    PrinterSim sim;
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(Simulator, RefusesABadCommandLine)
{
    EXPECT_THROW(PrinterSim(PrinterSimOptions().WithArguments({"--class", "7"})), std::runtime_error);
}

} // namespace
