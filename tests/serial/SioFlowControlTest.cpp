// Flow control against peers that use it: XON/XOFF over a pseudo-terminal,
// the modem lines through the fake device; and the events that modem lines
// and line errors raise.
#include "SerialTestSupport.h"

#include "serial/EventTimer.h"
#include "serial/SioComPort.h"
#include "serial/SioExceptions.h"
#include "tests/support/PrinterSim.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace serialtest;

namespace {

using Port = TSioCustomComPort;

TEST(SioFlowControl, SoftwareFlowHoldsOutputWhileThePeerSaysStop)
{
    EnsureApplication();
    SocatPair pair;
    ASSERT_TRUE(pair.Ready());
    SetCommPortDevicePath("COM6", pair.PathA);
    TSioComPort port(nullptr);
    port.SetComNumber(6);
    port.SetSWFlowOptions(Port::swfTransmit);
    port.SetOpen(true);
    // The peer writes the stop character, and the test waits until the port's flow state shows its
    // output held before it queues any data.
    ASSERT_TRUE(pair.Peer.Write("\x13"));
    ASSERT_TRUE(PumpUntil([&] { return port.GetFlowState() == Port::fcXOutHold; }));
    // All 3000 bytes stay queued while output is held, which GetOutBuffUsed confirms below.
    port.PutString(std::string(3000, 'h'));
    // Held: nothing goes out over several of the port's writes.
    Pump(std::chrono::milliseconds(300));
    EXPECT_EQ(pair.Peer.ReadFor(std::chrono::milliseconds(100)), "");
    EXPECT_EQ(port.GetOutBuffUsed(), 3000);
    // The go character releases the hold, and all 3000 bytes reach the peer in order.
    ASSERT_TRUE(pair.Peer.Write("\x11"));
    EXPECT_EQ(pair.Peer.Read(3000), std::string(3000, 'h'));
    EXPECT_EQ(port.GetFlowState(), Port::fcOn);
    // The flow characters never reach the reader.
    EXPECT_EQ(port.GetInBuffUsed(), 0);
    port.SetOpen(false);
    // Clearing the path removes the COM6 mapping, so later tests start without it.
    SetCommPortDevicePath("COM6", "");
}

TEST(SioFlowControl, SoftwareFlowSaysStopWhenTheInputFillsAndGoOnWhenRead)
{
    EnsureApplication();
    SocatPair pair;
    ASSERT_TRUE(pair.Ready());
    SetCommPortDevicePath("COM6", pair.PathA);
    TSioComPort port(nullptr);
    port.SetComNumber(6);
    // With a full mark of 1000 and a resume mark of 100, receiving 1200 bytes crosses 1000, so the
    // port sends the stop character and enters fcXInHold; reading all 1200 drops usage to 0, below
    // 100, and the port sends the go character.
    port.SetBufferFull(1000);
    port.SetBufferResume(100);
    port.SetSWFlowOptions(Port::swfReceive);
    port.SetOpen(true);
    ASSERT_TRUE(pair.Peer.Write(std::string(1200, 'r')));
    // Read(1, 10 s) takes exactly one byte from the peer: the one the port wrote.
    EXPECT_EQ(pair.Peer.Read(1, std::chrono::seconds(10)), "\x13");
    EXPECT_EQ(port.GetFlowState(), Port::fcXInHold);
    std::string sink(1200, '\0');
    // Waiting for all 1200 bytes lets the single GetBlock below empty the input in one call.
    ASSERT_TRUE(PumpUntil([&] { return port.GetInBuffUsed() == 1200; }));
    port.GetBlock(sink.data(), 1200);
    EXPECT_EQ(pair.Peer.Read(1, std::chrono::seconds(10)), "\x11");
    EXPECT_EQ(port.GetFlowState(), Port::fcOn);
    port.SetOpen(false);
    SetCommPortDevicePath("COM6", "");
}

// A handler on the dispatcher thread, as the terminal's receive handler is:
// it takes every byte it is told of off the port; Heard() is what it took.
class DispatcherListener {
public:
    // The handler runs on the dispatcher thread, so Text is guarded by Lock, and Heard takes the
    // same lock from the test thread.
    explicit DispatcherListener(TSioComPort& port) : Port(port)
    {
        Port.Dispatcher()->RegisterEventTriggerHandler(this, [this](uint32_t msg, uint32_t count, int32_t) {
            // Only the data-available message is acted on; every other trigger message is ignored.
            if (msg != SIO_TRIGGERAVAIL)
                return;
            std::string block(count, '\0');
            // GetBlock takes a 16-bit length, so count is narrowed; the blocks in these tests are
            // far below 65535.
            Port.Dispatcher()->GetBlock(block.data(), uint16_t(count));
            std::lock_guard g(Lock);
            Text += block;
        });
    }
    // Deregistering in the destructor keeps the dispatcher from calling into a listener that has
    // gone out of scope.
    ~DispatcherListener() { Port.Dispatcher()->DeregisterEventTriggerHandler(this); }
    std::string Heard()
    {
        std::lock_guard g(Lock);
        return Text;
    }

private:
    TSioComPort& Port;
    std::mutex Lock;
    std::string Text;
};

// Device is declared before ThePort, so the fake COM7 device is built before the port and
// destroyed after it.
class FakePortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // CTS, DSR and RLSD start on, so nothing is held at open; single tests then switch one
        // line off.
        Device.Line->Modem = MS_CTS_ON | MS_DSR_ON | MS_RLSD_ON;
        ThePort.SetComNumber(7);
    }
    FakePort Device{7};
    TSioComPort ThePort{nullptr};
};

TEST_F(FakePortTest, HardwareFlowHoldsOutputWhileCTSIsOff)
{
    // hwfRequireCTS is a bit index, so it is shifted into a mask before being passed.
    ThePort.SetHWFlowOptions(1 << Port::hwfRequireCTS);
    ThePort.SetOpen(true);
    // Dropping CTS on the device should show in GetCTS and move the flow state to fcCtsHold.
    Device.Line->SetModem(MS_CTS_ON, false);
    ASSERT_TRUE(PumpUntil([&] { return !ThePort.GetCTS(); }));
    EXPECT_EQ(ThePort.GetFlowState(), Port::fcCtsHold);
    ThePort.PutString("held");
    // Held: nothing goes out over several of the port's writes.
    Pump(std::chrono::milliseconds(200));
    // TakeWritten returns what reached the device; an empty result means the held string did not
    // go out.
    EXPECT_EQ(Device.Line->TakeWritten(), "");
    Device.Line->SetModem(MS_CTS_ON, true);
    // Raising CTS again releases the four queued bytes.
    ASSERT_TRUE(PumpUntil([&] { return Device.Line->Written == "held"; }));
    EXPECT_EQ(ThePort.GetFlowState(), Port::fcOn);
}

TEST_F(FakePortTest, RTSDropsWhileTheInputIsFull)
{
    // 600 bytes pass the 500-byte full mark, so RTS is lowered; reading all of them falls below
    // the 50-byte resume mark and raises it again.
    ThePort.SetBufferFull(500);
    ThePort.SetBufferResume(50);
    ThePort.SetHWFlowOptions(1 << Port::hwfUseRTS);
    ThePort.SetOpen(true);
    EXPECT_TRUE(Device.Line->Rts);
    Device.Line->Send(std::string(600, 'x'));
    ASSERT_TRUE(PumpUntil([&] {
        // Rts is changed from the port's thread, so it is read under the device's lock.
        std::lock_guard g(Device.Line->Lock);
        return !Device.Line->Rts;
    }));
    std::string sink(600, '\0');
    ThePort.GetBlock(sink.data(), 600);
    std::lock_guard g(Device.Line->Lock);
    EXPECT_TRUE(Device.Line->Rts);
}

// The port raises DTR on open, and both setters reach the device lines before the checks, since
// nothing is pumped in between.
TEST_F(FakePortTest, DTRAndRTSFollowTheirProperties)
{
    ThePort.SetOpen(true);
    EXPECT_TRUE(Device.Line->Dtr);
    ThePort.SetDTR(false);
    ThePort.SetRTS(false);
    EXPECT_FALSE(Device.Line->Dtr);
    EXPECT_FALSE(Device.Line->Rts);
    // Once SendBreak(1, false) has returned, the device shows no break in progress.
    ThePort.SendBreak(1, false);
    EXPECT_FALSE(Device.Line->Break);
}

TEST_F(FakePortTest, ModemLinesAndLineErrorsRaiseStatusEvents)
{
    ThePort.SetOpen(true);
    int modem = 0;
    std::vector<std::pair<uint16_t, bool>> errors;
    ThePort.SetOnTriggerModemStatus([&](TSioCustomComPort*) { ++modem; });
    ThePort.SetOnTriggerLineError([&](TSioCustomComPort*, uint16_t error, bool brk) {
        errors.push_back({error, brk});
    });
    // Each status trigger is added and then armed: the modem trigger watches CTS and DCD, and the
    // line trigger watches the 0x0F error mask.
    uint16_t lines = ThePort.AddStatusTrigger(stModem);
    ThePort.SetStatusTrigger(lines, CTSMask | DCDMask, true);
    uint16_t lineErrors = ThePort.AddStatusTrigger(stLine);
    ThePort.SetStatusTrigger(lineErrors, 0x0F, true);
    EXPECT_TRUE(ThePort.GetDCD());
    // Dropping RLSD reads as DCD falling: one modem event is counted and the DCD delta flag is
    // set.
    Device.Line->SetModem(MS_RLSD_ON, false);
    ASSERT_TRUE(PumpUntil([&] { return modem == 1; }));
    EXPECT_FALSE(ThePort.GetDCD());
    EXPECT_TRUE(ThePort.GetDeltaDCD());
    {
        std::lock_guard g(Device.Line->Lock);
        // Bumping the device's frame and break counters is reported as one line error carrying
        // CE_FRAME with the break flag set.
        Device.Line->Counts.Frame++;
        Device.Line->Counts.Break++;
    }
    ASSERT_TRUE(PumpUntil([&] { return errors.size() == 1; }));
    EXPECT_EQ(errors[0].first, CE_FRAME);
    EXPECT_TRUE(errors[0].second);
    // A trigger fires once until it is set again.
    Device.Line->SetModem(MS_RLSD_ON, true);
    // Over a few of the port's looks at its modem lines, no second trigger.
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(modem, 1);
}

TEST_F(FakePortTest, LineSettingsReachTheDevice)
{
    struct Case {
        int Baud;
        Port::TParity Parity;
        int DataBits;
        int StopBits;
        BYTE ExpectedStop;
    };
    // The expected stop constant is not always the count given: 2 gives TWOSTOPBITS, 1 with 5 data
    // bits gives ONE5STOPBITS, and 0 gives ONESTOPBIT.
    const Case cases[] = {{9600, Port::pNone, 8, 1, ONESTOPBIT},
                          {19200, Port::pEven, 7, 1, ONESTOPBIT},
                          {115200, Port::pOdd, 8, 2, TWOSTOPBITS},
                          {1200, Port::pMark, 5, 1, ONE5STOPBITS},
                          {300, Port::pSpace, 6, 0, ONESTOPBIT}};
    ThePort.SetOpen(true);
    // The port stays open through every change, and each setting is read back from the device
    // straight after it is set.
    for (const Case& c : cases) {
        ThePort.SetBaud(c.Baud);
        ThePort.SetParity(c.Parity);
        ThePort.SetDataBits(c.DataBits);
        ThePort.SetStopBits(c.StopBits);
        std::lock_guard g(Device.Line->Lock);
        EXPECT_EQ(Device.Line->Settings.BaudRate, DWORD(c.Baud));
        // Parity is compared as the enum's byte value, so the order of TParity has to match the
        // device's parity codes.
        EXPECT_EQ(Device.Line->Settings.Parity, BYTE(c.Parity));
        EXPECT_EQ(Device.Line->Settings.ByteSize, BYTE(c.DataBits));
        EXPECT_EQ(Device.Line->Settings.StopBits, c.ExpectedStop);
    }
    EXPECT_TRUE(ThePort.GetOpen());
}

// Both the dispatcher listener and the OnTriggerAvail handler take the same six bytes, and
// afterwards the input buffer is empty.
TEST_F(FakePortTest, ReadsOfferEveryHandlerTheSameBytes)
{
    ThePort.SetOpen(true);
    std::string second;
    DispatcherListener first(ThePort);
    ThePort.SetOnTriggerAvail([&](TSioCustomComPort* cp, uint16_t count) {
        std::string block(count, '\0');
        cp->GetBlock(block.data(), count);
        second += block;
    });
    Device.Line->Send("shared");
    ASSERT_TRUE(PumpUntil([&] { return second.size() == 6; }));
    EXPECT_EQ(first.Heard(), "shared");
    EXPECT_EQ(second, "shared");
    EXPECT_EQ(ThePort.GetInBuffUsed(), 0);
}

// The bytes arrive before any handler exists, yet the listener registered afterwards still hears
// "greeting" without any new data.
TEST_F(FakePortTest, AHandlerRegisteredAfterTheBytesCameHearsOfThem)
{
    ThePort.SetOpen(true);
    Device.Line->Send("greeting");
    ASSERT_TRUE(PumpUntil([&] { return ThePort.GetInBuffUsed() == 8; }));
    // Attached after the bytes were taken and checked, as a terminal is that
    // opens its port and then listens: nothing more comes from the peer.
    DispatcherListener listener(ThePort);
    EXPECT_TRUE(PumpUntil([&] { return listener.Heard() == "greeting"; }));
}

TEST_F(FakePortTest, TheReceiveRingHolds8192BytesWhateverTheInputSize)
{
    // SetInSize(4096) does not cap the ring: 10000 bytes fill it to 8192 with none free, and
    // reading those lets the other 1808 in.
    ThePort.SetInSize(4096);
    ThePort.SetOpen(true);
    Device.Line->Send(std::string(10000, 'z'));
    ASSERT_TRUE(PumpUntil([&] { return ThePort.GetInBuffUsed() == 8192; }));
    EXPECT_EQ(ThePort.GetInBuffFree(), 0);
    std::string sink(8192, '\0');
    ThePort.GetBlock(sink.data(), 8192);
    ASSERT_TRUE(PumpUntil([&] { return ThePort.GetInBuffUsed() == 10000 - 8192; }));
}

} // namespace

namespace {

// The simulator answers on its own pseudo-terminal, and the value set for DENSITY is what the port
// must see after it sends READ_DENSITY.
TEST(SioPrinterLine, ThePortTalksToThePrinterSimulatorOverItsPseudoTerminal)
{
    EnsureApplication();
    // WithPty gives the simulator a pseudo-terminal, whose path is mapped to COM8 below.
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(2).WithPty());
    ASSERT_FALSE(sim.PtyPath().empty());
    sim.Set("DENSITY", "density-42");
    SetCommPortDevicePath("COM8", sim.PtyPath());
    TSioComPort port(nullptr);
    port.SetComNumber(8);
    port.SetBaud(9600);
    port.SetOpen(true);
    port.PutString("READ_DENSITY\r\n");
    EXPECT_TRUE(port.WaitForString("density-42", Secs2Ticks(10), true, false));
    EXPECT_TRUE(sim.WaitForRequests(1));
    // The simulator records each request; the first body must be the exact command, line ending
    // included.
    EXPECT_EQ(sim.Requests().at(0).Body, "READ_DENSITY\r\n");
    port.SetOpen(false);
    SetCommPortDevicePath("COM8", "");
}

} // namespace
