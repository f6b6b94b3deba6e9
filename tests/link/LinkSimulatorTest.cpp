// The printer link against the printer simulator: over TCP on 127.0.0.1 and
// over a pseudo-terminal, for every model class; large labels, replies that
// never come, connections that close, and CTS off through a fake device.
#include "tests/link/LinkTestSupport.h"

#include "link/CommsLog.h"
#include "link/LinkTexts.h"
#include "link/PrinterFraming.h"
#include "link/ReplyHelpers.h"
#include "platform/os/SerialPorts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Restore.h"
#include "platform/rtl/ShownText.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/WaitUntil.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace linktest;
using testsupport::PrinterSim;
using testsupport::PrinterSimOptions;

const std::string Version = "READ_PRINTER_VERSION";

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Time for a link that talks to the simulator. While the simulator may still
// send, the link's clock stands still and the wait is real (so a slow machine
// cannot make a reply late); once the simulator has said all it will say
// (`PeerDone`), the rest of a wait is jumped over, so that waiting out a
// time-out takes no real time. A simulator that never finishes lets the clock
// run again after a generous real time, so no test hangs.
class TSimulatorTime {
public:
    explicit TSimulatorTime(TFakeClock& clock) : Clock(clock) {}

    TPollFunction Poll()
    {
        return [this](pollfd* fds, nfds_t count, int timeoutMs) {
            int ready = ::poll(fds, count, 0);
            if (ready != 0) {
                Settled = false;
                return ready;
            }
            if (PeerDone && PeerDone()) {
                // The simulator logs a reply just before it writes it, and on
                // a busy machine it may be held up in between: give its bytes
                // a generous real time to arrive before the clock jumps.
                if (!Settled) {
                    ready = ::poll(fds, count, 1000);
                    Settled = ready == 0;
                    if (ready != 0)
                        return ready;
                }
                Clock.Advance(uint64_t(std::max(timeoutMs, 0)));
                return 0;
            }
            auto start = std::chrono::steady_clock::now();
            ready = ::poll(fds, count, std::min(timeoutMs, 50));
            RealWait += std::chrono::steady_clock::now() - start;
            if (RealWait > testsupport::Stretched(testsupport::HangBound))
                Clock.Advance(uint64_t(std::min(timeoutMs, 50)));
            return ready;
        };
    }

    void Expect(std::function<bool()> peerDone)
    {
        PeerDone = std::move(peerDone);
        RealWait = {};
        Settled = false;
    }

private:
    TFakeClock& Clock;
    std::function<bool()> PeerDone;
    std::chrono::steady_clock::duration RealWait{};
    bool Settled = false;
};

struct Channel {
    const char* name;
    bool tcp;
};

class LinkSimulatorTest : public LinkTest {
protected:
    LinkSimulatorTest() : Time(Clock)
    {
        SetSerialDeviceOpener({}); // real devices: the simulator's pseudo-terminal
        Link.SetPoll(Time.Poll());
    }
    ~LinkSimulatorTest() override { SetCommPortDevicePath("COM1", ""); }

    // Starts a simulator of the class and points the link's settings at it.
    // Classes 2 and 3 end a request when the line has been quiet for the
    // simulator's idle time. The link writes a serial line a byte at a time,
    // and a machine busy in every way may hold the test back between two
    // bytes for longer than the 100 ms a printer waits: the simulator's
    // line waits as long as the link's own byte time-out, so that only a
    // link that stopped writing ends a request half-way.
    void Start(int modelClass, bool tcp, PrinterSimOptions options = {})
    {
        options.ModelClass = modelClass;
        if (!tcp)
            options.WithPty();
        if (!tcp && modelClass >= 2 && !options.Gives("--idle-ms"))
            options.WithArguments({"--idle-ms", std::to_string(TPrinterLink::ByteTimeout)});
        Sim = std::make_unique<PrinterSim>(options);
        PrinterModelClass = modelClass;
        PointAt(Settings, tcp, Sim->Port(), Sim->PtyPath());
    }

    // One exchange; the simulator is done once it has replied.
    bool Send(const std::string& command, AnsiString& reply, bool ignoreErrors = false)
    {
        size_t replies = Sim->Replies().size();
        Time.Expect([this, replies] { return Sim->Replies().size() > replies; });
        return ignoreErrors ? Link.SendIgnoreErrorReply(command, reply)
                            : Link.SendAndLookForReply(command, reply);
    }

    TSimulatorTime Time;
    std::unique_ptr<PrinterSim> Sim;
};

class LinkSimulator : public LinkSimulatorTest,
                      public ::testing::WithParamInterface<std::tuple<int, Channel>> {};

TEST_P(LinkSimulator, VersionExchange)
{
    auto [modelClass, channel] = GetParam();
    Start(modelClass, channel.tcp);
    AnsiString reply;
    ASSERT_TRUE(Send(Version, reply)) << (Messages.Shown.empty() ? "" : Messages.Shown.front());
    EXPECT_EQ(ReplyField(reply, "READ_PRINTER_VERSION"), "4.21") << reply;
    EXPECT_TRUE(Messages.Shown.empty());

    // The simulator got exactly the framed command, with a good check value.
    ASSERT_TRUE(Sim->WaitForRequests(1));
    std::vector<testsupport::SimRequest> requests = Sim->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Status, "ok");
    EXPECT_EQ(requests[0].Body, Version);
    EXPECT_EQ(requests[0].Raw,
              FrameHeader(modelClass, Version) + Version + FrameTrailer(modelClass, Version));

    // Every exchange opens and closes the link: a second one works the same way.
    ASSERT_TRUE(Send("READ_DENSITY", reply));
    EXPECT_FALSE(ReplyField(reply, "READ_DENSITY").empty()) << reply;
}

TEST_P(LinkSimulator, LargeLabel)
{
    auto [modelClass, channel] = GetParam();
    // Classes 2 and 3 end a request when the line goes quiet: a sender held
    // up by a busy machine must not end it half-way, over TCP either.
    PrinterSimOptions options;
    options.Arguments = {"--idle-ms", std::to_string(TPrinterLink::ByteTimeout)};
    Start(modelClass, channel.tcp, options);
    // A megabyte over TCP for every class and over the serial line for class
    // 1 (one byte per write); class 0 frames at most 999999 bytes.
    size_t size = channel.tcp || modelClass == 1 ? 1024 * 1024 : 64 * 1024;
    std::string label = "LABEL_TITLE Big\r\nLABEL_DESCRIPTION ";
    label += std::string(std::min(size, MaxFrameBody(modelClass)) - label.size() - 2, 'd') + "\r\n";
    AnsiString reply;
    Link.SerialTimeout = 30000;
    Link.NetworkTimeout = 30000;
    EXPECT_TRUE(Send(label, reply, true)) << (Messages.Shown.empty() ? "" : Messages.Shown.front());
    ASSERT_TRUE(Sim->WaitForRequests(1));
    std::vector<testsupport::SimRequest> requests = Sim->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Status, "ok");
    EXPECT_TRUE(requests[0].Body == label) << requests[0].Body.size() << " of " << label.size();
    EXPECT_TRUE(Sim->WaitForState("current_label", "Big"));
    EXPECT_EQ(Display.Progress.back(), 0);
}

TEST_P(LinkSimulator, AReplyThatNeverComes)
{
    auto [modelClass, channel] = GetParam();
    Start(modelClass, channel.tcp, PrinterSimOptions().WithRule(Version + " noreply"));
    Time.Expect([this] { return Sim->Requests().size() >= 1; });
    AnsiString reply;
    uint64_t start = GetTickCount64();
    bool result = Link.SendAndLookForReply(Version, reply);
    uint64_t waited = GetTickCount64() - start;
    if (modelClass >= 2) {
        // Unframed classes take silence as the end of an empty reply.
        EXPECT_TRUE(result);
        EXPECT_EQ(reply, "");
        EXPECT_TRUE(Messages.Shown.empty());
        EXPECT_GE(waited, 500u);
        return;
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{"Printer did not respond"});
    EXPECT_EQ(Link.LastError(), u"Printer did not respond");
    // The whole time-out passed on the link's clock: 3 s for an ordinary
    // class 1 command on a serial line, else the serial or network time-out.
    int expected = channel.tcp ? Link.NetworkTimeout : (modelClass == 1 ? 3000 : Link.SerialTimeout);
    EXPECT_GE(waited, uint64_t(expected));
}

TEST_P(LinkSimulator, ErrorReplies)
{
    auto [modelClass, channel] = GetParam();
    Start(modelClass, channel.tcp, PrinterSimOptions().WithRule("READ_SPEED error SPEED NOT SET"));
    AnsiString reply;
    EXPECT_FALSE(Send("READ_SPEED", reply));
    EXPECT_EQ(reply, "");
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].rfind("ERROR:", 0), 0u) << Messages.Shown[0];
    EXPECT_TRUE(Send("READ_SPEED", reply, true));
    EXPECT_EQ(reply.rfind("ERROR:", 0), 0u) << reply;
}

std::string ChannelName(const ::testing::TestParamInfo<std::tuple<int, Channel>>& info)
{
    return std::string("Class") + std::to_string(std::get<0>(info.param)) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Link, LinkSimulator,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3),
                                            ::testing::Values(Channel{"Tcp", true}, Channel{"Pty", false})),
                         ChannelName);

using LinkSimulatorTcp = LinkSimulatorTest;
using LinkSimulatorPty = LinkSimulatorTest;

TEST_F(LinkSimulatorTcp, AClosedConnectionIsNoticedAtOnce)
{
    Start(1, true, PrinterSimOptions().WithRule(Version + " close"));
    // No jump of the clock: the closed connection alone must end the wait.
    Time.Expect({});
    AnsiString reply;
    uint64_t start = GetTickCount64();
    EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
    EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{"The connection has been dropped."});
    EXPECT_LT(GetTickCount64() - start, uint64_t(Link.NetworkTimeout));
}

TEST_F(LinkSimulatorTcp, OddAndDamagedReplies)
{
    Settings.Log = true;
    struct Case {
        std::string rule;
        bool result;
        std::string logged;  // a record the log must hold
        std::string message; // shown, or empty for none
    } cases[] = {
        // A check value that does not fit is taken, and noted in the log only.
        {Version + " badcrc", true, "\r\n[CHECK VALUE] = received 0x", ""},
        // Bytes before the start character are skipped.
        {Version + " garbage \\x01\\x02noise", true, "\r\n[READ] = READ_PRINTER_VERSION=4.21", ""},
        // A reply cut short inside its length fails and says so.
        {Version + " cut 8", false, "\r\n[READ] = ", WideToAnsi(ReplyLengthDamagedText())},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(CommsLogPath());
        Start(1, true, PrinterSimOptions().WithRule(c.rule));
        Messages.Shown.clear();
        AnsiString reply;
        EXPECT_EQ(Send(Version, reply), c.result) << c.rule;
        if (c.message.empty())
            EXPECT_TRUE(Messages.Shown.empty()) << c.rule << ": " << Messages.Shown.front();
        else
            EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{c.message}) << c.rule;
        if (c.result) {
            EXPECT_EQ(ReplyField(reply, Version), "4.21") << c.rule;
        }
        std::string log = ReadFileBytes(CommsLogPath());
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.rule << ": " << log;
    }
}

TEST_F(LinkSimulatorTcp, SecretsStayOutOfTheLog)
{
    Start(1, true, PrinterSimOptions().WithPassword("Kestrel7").WithUser("anna:osprey9:2"));
    Settings.Log = true;
    std::filesystem::remove(CommsLogPath());
    AnsiString reply;
    // The printer answers READ_PASSWORD with the bare password.
    ASSERT_TRUE(Send("READ_PASSWORD", reply));
    EXPECT_EQ(reply, "Kestrel7\r\n");
    ASSERT_TRUE(Send("LOGIN\r\nNAME_CRC=" + std::to_string(KeywordCrc("anna")) +
                         "\r\nPASSWORD_CRC=" + std::to_string(KeywordCrc("osprey9")),
                     reply));
    EXPECT_EQ(ReplyValue(reply), "2");
    ASSERT_TRUE(Send("SET_PASSWORD Heron3", reply));
    ASSERT_TRUE(Send("READ_PASSWORD", reply));
    EXPECT_EQ(reply, "Heron3\r\n");
    std::string log = ReadFileBytes(CommsLogPath());
    for (const std::string& secret :
         {std::string("Kestrel7"), std::string("Heron3"), std::to_string(KeywordCrc("osprey9"))})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
    EXPECT_NE(log.find("\r\n[READ] = ********\r\n"), std::string::npos) << log;
}

TEST_F(LinkSimulatorTcp, ConnectErrors)
{
    Start(1, true);
    int port = Sim->Port();
    Sim->Stop();
    Settings.Port = std::to_string(port);
    const AnsiString place = Settings.Address + ":" + Settings.Port;
    AnsiString reply;
    EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
    EXPECT_EQ(Messages.Boxes,
              std::vector<AnsiString>{"Connect Error: The printer \"Line 1\" at " + place +
                                      " could not be reached: The attempt to connect was rejected"});
    EXPECT_EQ(Link.LastError(), u"The attempt to connect was rejected");

    // A name outside the code page shows whole, and a connection checked
    // before it is stored goes by the name typed for it.
    const struct {
        const char* Favourite;
        uint8_t Checking;
        const char* Shown;
    } names[] = {{"Linie Süd – 2", 0, "Linie Süd – 2"}, {"", 1, "Neu Ost"}};
    for (const auto& n : names) {
        const TRestore<WideString> favourite(CurrentFavourite, UTF8Decode(n.Favourite));
        const TRestore<uint8_t> checking(Link.CheckingShownConnection, n.Checking);
        Settings.Name = u"Neu Ost";
        Messages.Boxes.clear();
        EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
        EXPECT_EQ(Messages.Boxes, std::vector<AnsiString>{"Connect Error: The printer \"" +
                                                          AnsiString(n.Shown) + "\" at " + place +
                                                          " could not be reached: The attempt to connect was "
                                                          "rejected"});
    }

    // In quiet mode the monitor's log gets it instead of a box.
    Messages.Boxes.clear();
    EXPECT_FALSE(Link.SendQuiet(Version, reply, u"Line 2"));
    EXPECT_TRUE(Messages.Boxes.empty());
    ASSERT_EQ(Messages.MonitorLines.size(), 1u);
    EXPECT_NE(Messages.MonitorLines[0].find("[Line 2] - Connect Error: The attempt to connect was rejected"),
              std::string::npos);

    Settings.Address = "printer.example";
    EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
    EXPECT_EQ(Messages.Boxes.back(),
              "Connect Error: The printer \"Line 1\" at printer.example:" + Settings.Port +
                  " could not be reached: The remote address is not a valid address ");

    // A port that no TCP port can be, or no number at all (a favourite's
    // file edited by hand), is refused for what it is; a port is digits and
    // nothing else, so blanks, signs and other bases are refused alike at
    // either end.
    Settings.Address = "127.0.0.1";
    for (const std::string portText : {"-1", "0", "65536", "70000", "abc", "10x", "", "99999999999", " 80",
                                       "80 ", "+80", "0x50", "$50", "\t80"}) {
        Settings.Port = portText;
        Messages.Boxes.clear();
        EXPECT_FALSE(Link.SendAndLookForReply(Version, reply)) << portText;
        EXPECT_EQ(Messages.Boxes, std::vector<AnsiString>{
                                      "Connect Error: The printer \"Line 1\" at " +
                                      WideToAnsi(ShownText("127.0.0.1:" + portText)) +
                                      " could not be reached: " + WideToAnsi(PortOutOfRangeText(portText))});
        EXPECT_FALSE(Link.TcpClient.IsOpen());
    }

    // A favourite's name from a file edited by hand, with control bytes and
    // a megabyte long: the box shows it escaped and cut.
    const WideString saved = CurrentFavourite;
    CurrentFavourite = u"Evil\x1B[2J\r\nName" + WideString(1 << 20, u'n');
    Settings.Port = "0";
    Messages.Boxes.clear();
    EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
    CurrentFavourite = saved;
    ASSERT_EQ(Messages.Boxes.size(), 1u);
    EXPECT_NE(Messages.Boxes[0].find("\"Evil\\x1B[2J\\r\\nName"), std::string::npos) << Messages.Boxes[0];
    EXPECT_EQ(Messages.Boxes[0].find_first_of("\x1B\r\n"), std::string::npos);
    EXPECT_LT(Messages.Boxes[0].size(), 1000u);
}

TEST_F(LinkSimulatorTcp, AddressesWithLeadingZerosAsPrintersReportThem)
{
    Start(0, true);
    for (const char* address : {"127.0.0.1", "127.000.000.001", "127.0.00.01"}) {
        Settings.Address = address;
        AnsiString reply;
        EXPECT_TRUE(Send(Version, reply)) << address;
        EXPECT_EQ(ReplyField(reply, Version), "4.21") << address;
    }
    EXPECT_TRUE(Messages.Boxes.empty());
}

// Printers of classes 2 and 3 often answer and close the connection: that
// ends the reply, and is no error.
TEST_F(LinkSimulatorTcp, AnUnframedReplyEndsWhenThePrinterCloses)
{
    for (int modelClass : {2, 3}) {
        Start(modelClass, true, PrinterSimOptions().WithRule("* hangup"));
        Messages.Shown.clear();
        AnsiString reply;
        EXPECT_TRUE(Send(Version, reply)) << modelClass;
        EXPECT_EQ(ReplyField(reply, Version), "4.21") << reply;
        EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front();
        EXPECT_TRUE(Send("SET_DENSITY 60", reply)) << modelClass;
        EXPECT_EQ(reply, "");
        EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front();
    }
}

// A serial device on the simulator's pseudo-terminal whose CTS line follows
// the simulator's (which a pseudo-terminal cannot carry).
class TCtsDevice : public TSerialDevice {
public:
    TCtsDevice(std::unique_ptr<TSerialDevice> line, const std::atomic<bool>& cts)
        : Line(std::move(line)), Cts(cts)
    {
    }
    bool Configure(const DCB& dcb, DWORD& error) override { return Line->Configure(dcb, error); }
    long Write(const void* data, size_t length, DWORD& error) override
    {
        return Line->Write(data, length, error);
    }
    long Read(void* data, size_t length, DWORD& error) override { return Line->Read(data, length, error); }
    bool GetModemStatus(DWORD& status) override
    {
        status = (Cts ? MS_CTS_ON : 0) | MS_DSR_ON;
        return true;
    }
    int Descriptor() const override { return Line->Descriptor(); }

private:
    std::unique_ptr<TSerialDevice> Line;
    const std::atomic<bool>& Cts;
};

// On a serial line every byte written is logged, the frame's check bytes
// too: for a command whose secret the log masks they are masked as well,
// since the check value of a short command narrows its secret down to a
// handful of candidates.
TEST_F(LinkSimulatorPty, CheckBytesOfSecretCommandsAreMaskedInTheLog)
{
    Start(1, false);
    Settings.Log = true;
    std::filesystem::remove(CommsLogPath());
    const std::string secret = "SET_PASSWORD Heron3";
    const std::string login = "LOGIN\r\nNAME_CRC=" + std::to_string(KeywordCrc("anna")) +
                              "\r\nPASSWORD_CRC=" + std::to_string(KeywordCrc("Osprey9"));
    AnsiString reply;
    for (const std::string& command : {secret, login, Version})
        Send(command, reply, true);
    const std::string log = ReadFileBytes(CommsLogPath());
    auto trailer = [](const std::string& body) { return FrameTrailer(1, body); };
    // Each write is its own record: the header, the body, the two check bytes.
    const std::string mark = WriteRecordMark;
    EXPECT_NE(log.find(mark + "SET_PASSWORD ******" + mark + "**" + ReadRecordMark), std::string::npos)
        << log;
    EXPECT_EQ(log.find(mark + trailer(secret)), std::string::npos) << log;
    EXPECT_EQ(log.find(mark + trailer(login)), std::string::npos) << log;
    EXPECT_EQ(log.find("Heron3"), std::string::npos) << log;
    // A command without a secret keeps its check bytes in the log.
    EXPECT_NE(log.find(mark + Version + mark + trailer(Version)), std::string::npos) << log;
}

TEST_F(LinkSimulatorPty, CtsOffThroughAFakeDevice)
{
    // The line's CTS as the device reports it, set together with the
    // simulator's own (which then reads nothing), and outliving every device
    // the link opens.
    std::atomic<bool> cts = true;
    auto setCts = [&](bool on) {
        Sim->SetCts(on);
        cts = on;
    };
    for (int modelClass : {2, 3}) {
        Start(modelClass, false);
        SetSerialDeviceOpener(
            [&cts](const std::string& path, DWORD& error) -> std::unique_ptr<TSerialDevice> {
                std::unique_ptr<TSerialDevice> line = OpenTermiosDevice(path, error);
                return line ? std::make_unique<TCtsDevice>(std::move(line), cts) : nullptr;
            });
        setCts(false);
        Messages.Shown.clear();
        AnsiString reply;
        EXPECT_FALSE(Send("PRINT_COUNT", reply));
        EXPECT_EQ(Messages.Shown,
                  std::vector<AnsiString>{"Printer not ready to receive. Check the cable is connected"});

        // With CTS on again the same command goes through.
        setCts(true);
        Messages.Shown.clear();
        EXPECT_TRUE(Send(Version, reply));
        EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front();
        EXPECT_EQ(ReplyField(reply, Version), "4.21") << reply;
        ASSERT_TRUE(Sim->WaitForRequests(1));
        EXPECT_EQ(Sim->Requests().size(), 1u) << "nothing was sent while CTS was off";
        // The next class's simulator has a line of its own.
        Link.CloseLink();
        SetSerialDeviceOpener({});
    }
}

} // namespace
