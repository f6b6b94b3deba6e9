// The port component over real pseudo-terminals: settings, data both ways,
// triggers and the threads they fire on, trace and log files, and closing.
#include "SerialTestSupport.h"

#include "serial/EventTimer.h"
#include "serial/SioComPort.h"
#include "serial/SioErrors.h"
#include "serial/SioExceptions.h"

#include <gtest/gtest.h>

#include <QThread>

#include <fstream>
#include <sstream>

using namespace serialtest;

namespace {

// A recognisable pattern, so a lost or doubled byte shows.
std::string Pattern(size_t size, unsigned seed)
{
    std::string s(size, '\0');
    // The seed is mixed into the start value, so seeds 1 and 2 give unrelated streams for the two
    // directions.
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state, since the low bits of this step repeat with a short
        // period.
        s[i] = char(x >> 16);
    }
    return s;
}

std::string ReadFile(const std::string& path)
{
    // Opened in binary so CR and LF bytes come back exactly as they were written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a fresh socat pair with COM3 mapped to end A. Auto-open is off, so the port opens
// only when a test asks.
class ComPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        ASSERT_TRUE(Pair.Ready());
        SetCommPortDevicePath("COM3", Pair.PathA);
        Port.SetComNumber(3);
        Port.SetAutoOpen(false);
    }
    void TearDown() override
    {
        // The port is closed before the COM3 mapping is removed.
        Port.SetOpen(false);
        SetCommPortDevicePath("COM3", "");
    }

    SocatPair Pair;
    TSioComPort Port{nullptr};
};

TEST_F(ComPortTest, OpensAt9600N81AndTalksBothWays)
{
    Port.SetBaud(9600);
    Port.SetParity(TSioCustomComPort::pNone);
    Port.SetDataBits(8);
    Port.SetStopBits(1);
    Port.SetOpen(true);
    ASSERT_TRUE(Port.GetOpen());
    Port.PutString("hello\r\n");
    EXPECT_EQ(Pair.Peer.Read(7), "hello\r\n");
    ASSERT_TRUE(Pair.Peer.Write("reply"));
    // Bytes reach the port's input buffer only while events are handled, so the test pumps until
    // five are there rather than sleeping.
    ASSERT_TRUE(PumpUntil([&] { return Port.GetInBuffUsed() >= 5; }));
    char buffer[5];
    Port.GetBlock(buffer, 5);
    EXPECT_EQ(std::string(buffer, 5), "reply");
    EXPECT_EQ(Port.GetInBuffUsed(), 0);
}

TEST_F(ComPortTest, AMegabyteEachWayArrivesWhole)
{
    // A 60000-byte output buffer is far smaller than the megabyte sent, so the sender must keep
    // waiting for room.
    Port.SetOutSize(60000);
    Port.SetBaud(115200);
    // The handler is in place before anything arrives: data that finds none
    // stays in the port, and once the port's buffer is full no more arrives
    // to fire the trigger again.
    std::string got;
    Port.SetOnTriggerAvail([&](TSioCustomComPort* cp, uint16_t count) {
        std::string block(count, '\0');
        cp->GetBlock(block.data(), count);
        got += block;
    });
    Port.SetOpen(true);
    const std::string out = Pattern(1 << 20, 1);
    const std::string in = Pattern(1 << 20, 2);
    std::string peerGot;
    // The peer writes and reads at the same time. If it did one direction first, a full line in
    // the other direction could stall both ends.
    std::thread peer([&] {
        std::thread writer([&] { Pair.Peer.Write(in); });
        peerGot = Pair.Peer.Read(out.size());
        writer.join();
    });
    size_t sent = 0;
    testsupport::WaitUntil(
        [&] {
            if (sent < out.size()) {
                size_t room = size_t(Port.GetOutBuffFree());
                // Each pass puts at most the free room, the rest, or 16384 bytes, whichever is
                // least. With 60000 free and 1048576 left, that is 16384, which also fits the
                // uint16_t count.
                size_t n = std::min({room, out.size() - sent, size_t(16384)});
                if (n > 0) {
                    Port.PutBlock(out.data() + sent, uint16_t(n));
                    sent += n;
                }
            }
            return sent == out.size() && got.size() >= in.size();
        },
        "both ways' bytes through the port", testsupport::HangBound,
        // Kept turning: the port's buffers are refilled and emptied from here.
        [](std::chrono::milliseconds) { QCoreApplication::processEvents(QEventLoop::AllEvents, 1); });
    peer.join();
    EXPECT_EQ(sent, out.size());
    // Compared with EXPECT_TRUE rather than EXPECT_EQ, so a failure prints only the sizes, not a
    // megabyte of bytes.
    EXPECT_TRUE(peerGot == out) << "peer got " << peerGot.size() << " bytes";
    EXPECT_TRUE(got == in) << "port got " << got.size() << " bytes";
}

TEST_F(ComPortTest, TriggersFireOnTheUserInterfaceThread)
{
    Port.SetOpen(true);
    QThread* ui = QThread::currentThread();
    std::vector<std::string> seen;
    bool otherThread = false;
    Port.SetOnTriggerData([&](TSioCustomComPort*, uint16_t handle) {
        otherThread |= QThread::currentThread() != ui;
        seen.push_back("data " + std::to_string(handle));
    });
    Port.SetOnTriggerTimer([&](TSioCustomComPort*, uint16_t handle) {
        otherThread |= QThread::currentThread() != ui;
        seen.push_back("timer " + std::to_string(handle));
    });
    // The peer later sends "OK" in upper case, so the true argument must let case differ.
    uint16_t ok = Port.AddDataTrigger("ok", true);
    uint16_t timer = Port.AddTimerTrigger();
    EXPECT_NE(ok, timer);
    Port.SetTimerTrigger(timer, 2, true);
    // The timer fires first because the peer has not written yet.
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen[0], "timer " + std::to_string(timer));
    ASSERT_TRUE(Pair.Peer.Write("xxOK"));
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen[1], "data " + std::to_string(ok));
    EXPECT_FALSE(otherThread);
    // A 22-character trigger is refused, and an unknown handle is rejected.
    EXPECT_THROW(Port.AddDataTrigger(std::string(22, 'x'), false), ETriggerTooLong);
    EXPECT_THROW(Port.SetTimerTrigger(12345, 1, true), EBadTriggerHandle);
}

TEST_F(ComPortTest, AvailabilityComesBeforeTheMatchThatEndsIt)
{
    Port.SetOpen(true);
    std::vector<std::string> seen;
    Port.SetOnTriggerAvail(
        [&](TSioCustomComPort*, uint16_t count) { seen.push_back("avail " + std::to_string(count)); });
    Port.SetOnTriggerData([&](TSioCustomComPort*, uint16_t) { seen.push_back("data"); });
    Port.AddDataTrigger("OK", false);
    ASSERT_TRUE(Pair.Peer.Write("xOK"));
    ASSERT_TRUE(PumpUntil([&] { return seen.size() >= 2; }));
    // Of "xOK", only the "x" before the match is reported as available, and that report comes
    // before the data trigger.
    EXPECT_EQ(seen[0], "avail 1");
    EXPECT_EQ(seen[1], "data");
}

TEST_F(ComPortTest, WaitForStringBacktracksAndTimesOut)
{
    Port.SetOpen(true);
    ASSERT_TRUE(Pair.Peer.Write("aaab"));
    // After "aa" matches, the third "a" breaks the match. The search must fall back and keep the
    // last two a's to find "aab" in "aaab".
    EXPECT_TRUE(Port.WaitForString("aab", Secs2Ticks(10), true, false));
    EXPECT_FALSE(Port.WaitForString("never", 2, false, false));
    ASSERT_TRUE(Pair.Peer.Write("...ERROR"));
    // Three separators give the result 2 for "ERROR", the second entry.
    EXPECT_EQ(Port.WaitForMultiString("OK|ERROR|", Secs2Ticks(10), true, false, '|'), 2);
    // An empty string is found at once.
    EXPECT_TRUE(Port.WaitForString("", 1, false, false));
    uint8_t index = 0;
    bool hit = false;
    // The index carries the match position between calls, so only the last character's call
    // reports the hit.
    for (char c : std::string("aaab"))
        hit = Port.CheckForString(index, c, "aab", false);
    EXPECT_TRUE(hit);
}

TEST_F(ComPortTest, TraceAndLogAreWrittenWhenThePortCloses)
{
    QTemporaryDir dir;
    std::string trace = dir.filePath("port.trc").toStdString();
    std::string log = dir.filePath("port.log").toStdString();
    Port.SetTraceName(trace);
    Port.SetLogName(log);
    Port.SetTraceHex(false);
    Port.SetTracing(TSioCustomComPort::tlOn);
    Port.SetLogging(TSioCustomComPort::tlOn);
    Port.SetOpen(true);
    Port.PutString("AT\r");
    EXPECT_EQ(Pair.Peer.Read(3), "AT\r");
    ASSERT_TRUE(Pair.Peer.Write("AB\r\n"));
    ASSERT_TRUE(PumpUntil([&] { return Port.GetInBuffUsed() == 4; }));
    char buffer[4];
    Port.GetBlock(buffer, 4);
    Port.AddStringToLog("marker text");
    Port.SetOpen(false);
    // Closing the port writes the files and turns tracing off.
    EXPECT_EQ(Port.GetTracing(), TSioCustomComPort::tlOff);
    // With hex off, the trace writes control bytes as bracketed decimal codes: CR as [13] and LF
    // as [10].
    EXPECT_EQ(ReadFile(trace), "Transmit: \nAT[13]\n\nReceive: \nAB[13][10]\n");
    std::string text = ReadFile(log);
    EXPECT_NE(text.find("Time      Type      SubType       Data      OtherData"), std::string::npos);
    EXPECT_NE(text.find("WriteCom"), std::string::npos);
    EXPECT_NE(text.find("ReadCom"), std::string::npos);
    // In the log, the space inside the added text appears bracketed as [20].
    EXPECT_NE(text.find("marker[20]text"), std::string::npos);
    EXPECT_NE(text.find("Device: COM3"), std::string::npos);
}

TEST_F(ComPortTest, TraceAndLogSizesAreCapped)
{
    Port.SetTraceSize(5000000);
    // Sizes above the caps are cut to 4000000 for the trace and 16000000 for the log.
    EXPECT_EQ(Port.GetTraceSize(), 4000000u);
    Port.SetLogSize(20000000);
    EXPECT_EQ(Port.GetLogSize(), 16000000u);
    Port.SetTracing(TSioCustomComPort::tlDump);
    // Asking for a dump leaves tracing off.
    EXPECT_EQ(Port.GetTracing(), TSioCustomComPort::tlOff);
}

TEST_F(ComPortTest, BaudChangesKeepThePortOpenAndComNumberReopens)
{
    PtyPair other;
    ASSERT_FALSE(other.SlavePath.empty());
    SetCommPortDevicePath("COM4", other.SlavePath);
    Port.SetOpen(true);
    uint16_t trigger = Port.AddDataTrigger("go", false);
    Port.SetBaud(2400);
    EXPECT_TRUE(Port.GetOpen());
    // Changing the number closes COM3 and opens COM4 on the pty slave. The master then shows 2400
    // baud, so the baud carries over, and the data trigger added before the reopen still fires.
    Port.SetComNumber(4);
    EXPECT_TRUE(Port.GetOpen());
    EXPECT_EQ(cfgetospeed(&(const termios&)other.Settings()), speed_t(B2400));
    int fired = 0;
    Port.SetOnTriggerData([&](TSioCustomComPort*, uint16_t h) { fired += h == trigger; });
    ASSERT_TRUE(other.Master.Write("go"));
    ASSERT_TRUE(PumpUntil([&] { return fired == 1; }));
    Port.SetOpen(false);
    SetCommPortDevicePath("COM4", "");
}

TEST_F(ComPortTest, ClosedPortGivesNeutralAnswersWithoutOpening)
{
    // A closed port reports these free counts, no flow state and no modem bits, without opening.
    EXPECT_EQ(Port.GetInBuffFree(), 8192);
    EXPECT_EQ(Port.GetOutBuffFree(), 4096);
    EXPECT_EQ(Port.GetFlowState(), TSioCustomComPort::fcOff);
    EXPECT_EQ(Port.GetModemStatus(), 0);
    EXPECT_FALSE(Port.GetOpen());
    EXPECT_THROW(Port.PutString("x"), ECommNotOpen);
    // With auto-open on, a write opens the port instead of throwing.
    Port.SetAutoOpen(true);
    Port.PutString("auto");
    EXPECT_TRUE(Port.GetOpen());
    EXPECT_EQ(Pair.Peer.Read(4), "auto");
}

TEST_F(ComPortTest, PortNumberZeroAsksOrRefuses)
{
    // This port has no number set, so opening needs the prompt.
    TSioComPort port(nullptr);
    port.SetPromptForPort(false);
    try {
        port.SetOpen(true);
        FAIL();
    } catch (const ENoPortSelected& e) {
        EXPECT_EQ(e.ErrorCode, -2011);
    }
    EXPECT_FALSE(port.GetOpen());
    int asked = 0;
    // The prompt is shared by all ports and is cleared at the end of the test, so no later test
    // sees it.
    TSioCustomComPort::PortPrompt() = [&] {
        ++asked;
        return 0;
    };
    port.SetPromptForPort(true);
    EXPECT_THROW(port.SetOpen(true), ENoPortSelected);
    EXPECT_EQ(asked, 1);
    TSioCustomComPort::PortPrompt() = [&] { return 3; };
    // The prompt's answer of 3 opens COM3, which SetUp mapped to the socat end.
    port.SetOpen(true);
    EXPECT_TRUE(port.GetOpen());
    EXPECT_EQ(port.GetComNumber(), 3);
    port.SetOpen(false);
    TSioCustomComPort::PortPrompt() = {};
}

TEST_F(ComPortTest, MissingAndBusyPortsGiveTheirErrors)
{
    SetCommPortDevicePath("COM5", "/dev/does-not-exist-here");
    TSioComPort missing(nullptr);
    missing.SetComNumber(5);
    EXPECT_THROW(missing.SetOpen(true), EBadId);
    SetCommPortDevicePath("COM5", "");
    Port.SetOpen(true);
    TSioComPort second(nullptr);
    second.SetComNumber(3);
    // COM3 is already held by Port, so the second port fails and stays closed.
    EXPECT_THROW(second.SetOpen(true), EAlreadyOpen);
    EXPECT_FALSE(second.GetOpen());
}

TEST_F(ComPortTest, OpenCloseRepeatedlyWhileDataFlows)
{
    std::atomic<bool> stop{false};
    // Write failures are ignored with a 50 ms bound, because the port is closed for part of each
    // round and the line can fill.
    std::thread flood([&] {
        std::string chunk = Pattern(4096, 9);
        while (!stop)
            Pair.Peer.Write(chunk, std::chrono::milliseconds(50));
    });
    std::atomic<size_t> got{0};
    Port.SetOnTriggerAvail([&](TSioCustomComPort* cp, uint16_t count) {
        std::string block(count, '\0');
        cp->GetBlock(block.data(), count);
        got += count;
    });
    for (int i = 0; i < 15; ++i) {
        Port.SetOpen(true);
        Port.PutString(Pattern(1000, unsigned(i)));
        // The port is closed while the flood comes, once data has flowed
        // through this opening.
        const size_t before = got;
        const bool flowed = bool(testsupport::PumpUntil([&] { return got > before; },
                                                        "data through opening " + std::to_string(i)));
        EXPECT_TRUE(flowed);
        Port.SetOpen(false);
        // On a loaded machine a notification can still be on its way when the
        // port closes; the close then completes through the port's window.
        EXPECT_TRUE(PumpUntil([&] { return Port.PortState() == TSioCustomComPort::psClosed; }));
        // Without flow, every later round would also wait out the hang bound, so the loop stops.
        if (!flowed)
            break;
    }
    stop = true;
    flood.join();
}

TEST_F(ComPortTest, ClosingFromInsideAnEventEndsEveryThread)
{
    int opened = 0, closed = 0;
    Port.OnPortOpen = [&](TSioCustomComPort*) { ++opened; };
    Port.OnPortClose = [&](TSioCustomComPort*) { ++closed; };
    Port.SetOnTriggerAvail([&](TSioCustomComPort* cp, uint16_t) {
        cp->SetOpen(false);
        // Inside the handler the port is still shutting down, not closed. The SetOpen(true) call
        // is carried out once the close completes.
        EXPECT_EQ(cp->PortState(), TSioCustomComPort::psShuttingDown);
        cp->SetOpen(true); // reopens once the close is done
    });
    Port.SetOpen(true);
    ASSERT_TRUE(Pair.Peer.Write("close me"));
    ASSERT_TRUE(PumpUntil([&] { return closed == 1 && opened == 2; }));
    EXPECT_EQ(Port.PortState(), TSioCustomComPort::psOpen);
    // The handler is removed so that further data cannot close the reopened port again. The final
    // close then completes at once, with no pumping.
    Port.SetOnTriggerAvail({});
    Port.SetOpen(false);
    EXPECT_EQ(closed, 2);
}

TEST_F(ComPortTest, UsersAreToldInReverseOrder)
{
    std::vector<std::string> told;
    int key1 = 0, key2 = 0;
    Port.RegisterUserCallback(
        &key1, [&](TSioCustomComPort*, bool opening) { told.push_back(opening ? "1 open" : "1 closed"); });
    Port.RegisterUserCallbackEx(&key2, [&](TSioCustomComPort*, TSioCustomComPort::TSioCallbackType type) {
        told.push_back("2 " + std::to_string(int(type)));
    });
    Port.SetOpen(true);
    Port.SetOpen(false);
    // The Ex callback, registered last, is told before the plain one both when opening and when
    // closing. It gets type 0 on open, and 1 then 2 on close.
    EXPECT_EQ(told, (std::vector<std::string>{"2 0", "1 open", "2 1", "2 2", "1 closed"}));
    Port.DeregisterUserCallback(&key1);
    Port.DeregisterUserCallbackEx(&key2);
    told.clear();
    Port.SetOpen(true);
    EXPECT_TRUE(told.empty());
}

TEST(ComPortSettings, FlowLevelsFollowTheInputSize)
{
    TSioComPort port(nullptr);
    port.SetRS485Mode(true);
    port.SetHWFlowOptions(1 << TSioCustomComPort::hwfUseRTS);
    // Turning on RTS flow control turns off RS485 mode. The levels 3686 and 409 are nine tenths
    // and one tenth of 4096, rounded down.
    EXPECT_EQ(port.GetBufferFull(), 3686);
    EXPECT_EQ(port.GetBufferResume(), 409);
    EXPECT_FALSE(port.GetRS485Mode());
    // Levels above these are refused and the old values stay.
    port.SetBufferFull(10000);
    EXPECT_EQ(port.GetBufferFull(), 3686);
    port.SetBufferResume(5000);
    EXPECT_EQ(port.GetBufferResume(), 409);
    port.SetUseMSRShadow(false);
    // Turning the shadow off is refused, and it stays on.
    EXPECT_TRUE(port.GetUseMSRShadow());
}

} // namespace
