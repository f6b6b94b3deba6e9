/*
 * Runs a serial device through three worker threads that share state through atomics and events.
 * The com thread polls the device and its modem lines, ORs what changed into FEventMask,
 * FPendingErrors and FModemLines, sets FComEvent and then waits on FReadyEvent. The dispatcher
 * thread takes those values, hands them to ProcessDeviceEvents and sets FReadyEvent. The output
 * thread drains the transmit ring that WriteCom fills under FOutputSection. StartDispatcher starts
 * the threads in turn, and StopDispatcher sets FKill and every event, then waits for all three.
 */
#include "serial/SioWin32Dispatcher.h"

#include "serial/SioErrors.h"

#include "platform/os/MessageWindow.h"
#include "platform/os/SerialPorts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Thread.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <thread>
#include <vector>

// A worker thread bound to one dispatcher.
class TSioDispatcherThread : public TThread {
public:
    // Keeps the dispatcher and the loop function to run; StartDispatcher calls Start once the
    // object is built.
    TSioDispatcherThread(TSioWin32Dispatcher* aDispatcher, void (TSioWin32Dispatcher::*aRun)())
        : TThread(true), FDispatcher(aDispatcher), FRun(aRun)
    {
    }
    ~TSioDispatcherThread() override { TerminateAndWait(); }

protected:
    // Runs the chosen loop, then lowers the dispatcher's running count through ThreadGone, which
    // is the count Active reads.
    void Execute() override
    {
        (FDispatcher->*FRun)();
        FDispatcher->ThreadGone();
    }

private:
    TSioWin32Dispatcher* FDispatcher;
    void (TSioWin32Dispatcher::*FRun)();
};

namespace {

// How often the com thread looks at the modem lines: poll cannot wake on them.
constexpr int ModemPollMs = 10;
// How long a thread waits before it looks at its flags again.
constexpr int WaitSliceMs = 50;
// Bytes given to the device in one write.
constexpr int WriteChunk = 4096;

// Folds the Win32 modem status bits into the dispatcher's one-byte line mask; bits other than CTS,
// DSR, RING and RLSD are dropped.
uint8_t ModemByte(DWORD status)
{
    return uint8_t(((status & MS_CTS_ON) ? CTSMask : 0) | ((status & MS_DSR_ON) ? DSRMask : 0) |
                   ((status & MS_RING_ON) ? RIMask : 0) | ((status & MS_RLSD_ON) ? DCDMask : 0));
}

// A leading "\\.\" prefix is stripped (rfind at 0 is a starts-with test), so "\\.\COM3" and "COM3"
// give the same path; OpenCom treats an empty path as file not found.
std::string DevicePathOf(const std::string& aName)
{
    std::string name = aName;
    if (name.rfind("\\\\.\\", 0) == 0)
        name = name.substr(4);
    return CommPortDevicePath(name);
}

} // namespace

TSioWin32Dispatcher::TSioWin32Dispatcher(TComponent* aOwner) : TSioBaseDispatcher(aOwner) {}

TSioWin32Dispatcher::~TSioWin32Dispatcher()
{
    StopDispatcher();
    FDevice.reset();
}

// The buffer sizes are ignored. The modem lines are read once on success so FModemStatus is
// current before any thread runs; if that read fails, FModemStatus keeps its old value. ComName
// keeps the first name it was given.
int32_t TSioWin32Dispatcher::OpenCom(const std::string& aName, int, int)
{
    std::string path = DevicePathOf(aName);
    if (path.empty())
        return -int32_t(ERROR_FILE_NOT_FOUND);
    DWORD error = 0;
    FDevice = OpenSerialDevice(path, error);
    if (!FDevice)
        return -int32_t(error ? error : ERROR_GEN_FAILURE);
    if (ComName.empty())
        ComName = aName;
    DWORD status = 0;
    if (FDevice->GetModemStatus(status))
        FModemStatus = ModemByte(status);
    return 0;
}

int32_t TSioWin32Dispatcher::CloseCom()
{
    StopDispatcher();
    FDevice.reset();
    return 0;
}

// The queue sizes are ignored; this only reports whether a device is open.
int32_t TSioWin32Dispatcher::SetupCom(int, int)
{
    return FDevice ? 0 : ecCommNotOpen;
}

// Returns the stored copy without asking the device.
int32_t TSioWin32Dispatcher::GetComState(DCB& aDCB)
{
    aDCB = FDCB;
    return 0;
}

int32_t TSioWin32Dispatcher::SetComState(const DCB& aDCB)
{
    if (!FDevice)
        return ecCommNotOpen;
    // XON and XOFF are the dispatcher's own business (it keeps their state);
    // the device passes the characters through.
    DCB device = aDCB;
    device.fOutX = 0;
    device.fInX = 0;
    DWORD error = 0;
    if (!FDevice->Configure(device, error))
        return -int32_t(error ? error : ERROR_INVALID_PARAMETER);
    return 0;
}

int32_t TSioWin32Dispatcher::EscapeComFunction(DWORD aFunction)
{
    return FDevice && FDevice->EscapeFunction(aFunction) ? 0 : -1;
}

// The input count comes from the device; the output count comes from the ring. A full ring gives
// FOutSize; otherwise it is head minus tail modulo size. For example, size 8, head 2 and tail 6
// give (2-6+8)%8 = 4. The result is also kept in FComStat.
int32_t TSioWin32Dispatcher::GetComError(COMSTAT& aStat)
{
    long waiting = FDevice ? FDevice->InputWaiting() : 0;
    aStat.cbInQue = waiting > 0 ? DWORD(waiting) : 0;
    std::lock_guard out(FOutputSection);
    aStat.cbOutQue = FOutRing.empty() ? 0
                     : FOutFull       ? DWORD(FOutSize)
                                      : DWORD((FOutHead - FOutTail + FOutSize) % FOutSize);
    FComStat = aStat;
    return 0;
}

// Reads straight from the device on the calling thread; both an error and no data give 0.
int32_t TSioWin32Dispatcher::ReadCom(uint8_t* aBuf, int aSize)
{
    if (!FDevice || aSize <= 0)
        return 0;
    DWORD error = 0;
    long got = FDevice->Read(aBuf, size_t(aSize), error);
    return got < 0 ? 0 : int32_t(got);
}

// Copies into the ring in at most two pieces, the second wrapping to the start. For example, size
// 8, head 6 and 4 bytes put 2 bytes at 6..7 and 2 at 0..1, leaving the head at 2. A head equal to
// the tail after a write means full, because the empty state is head equal to tail with FOutFull
// clear. The output thread is then woken.
int32_t TSioWin32Dispatcher::WriteCom(const uint8_t* aBuf, int aSize)
{
    {
        std::lock_guard out(FOutputSection);
        int first = std::min(aSize, FOutSize - FOutHead);
        std::memcpy(FOutRing.data() + FOutHead, aBuf, size_t(first));
        std::memcpy(FOutRing.data(), aBuf + first, size_t(aSize - first));
        FOutHead = (FOutHead + aSize) % FOutSize;
        FOutFull = FOutHead == FOutTail;
    }
    FOutputEvent.Set();
    return aSize;
}

// Writes one byte straight to the device, bypassing the ring. After a zero-byte write it waits up
// to 2 ms for the device to accept output or for the kill event, then tries again, up to 100
// times.
int32_t TSioWin32Dispatcher::TransmitChar(char aChar)
{
    if (!FDevice)
        return ecCommNotOpen;
    DWORD error = 0;
    for (int tries = 0; tries < 100; ++tries) {
        long n = FDevice->Write(&aChar, 1, error);
        if (n == 1)
            return 0;
        if (n < 0)
            return ecPutBlockFail;
        WaitDevice(POLLOUT, {&FKillEvent}, 2);
    }
    return ecPutBlockFail;
}

// Queue 0 is output. The output thread is asked, through FOutFlushEvent, to stop sending; it
// answers by setting FGeneralEvent, and this call waits up to 5 s for that. The ring indices are
// then reset and the device's output purged. Any other queue value purges only the device's input.
int32_t TSioWin32Dispatcher::FlushCom(int aQueue)
{
    if (aQueue == 0) {
        if (FOutThread && !FOutThread->Finished()) {
            FOutFlushEvent.Set();
            FGeneralEvent.Wait(5000);
        }
        {
            std::lock_guard out(FOutputSection);
            FOutHead = FOutTail = 0;
            FOutFull = false;
        }
        if (FDevice)
            FDevice->Purge(false, true);
        return 0;
    }
    if (FDevice)
        FDevice->Purge(true, false);
    return 0;
}

// The threads do all the work, so this only yields the CPU.
int32_t TSioWin32Dispatcher::ProcessCommunications()
{
    std::this_thread::yield();
    return 0;
}

// Runs aCall through the dispatcher thread's Synchronize while that thread exists, and directly on
// the calling thread otherwise.
void TSioWin32Dispatcher::SyncCall(const std::function<void()>& aCall)
{
    if (FDispThread)
        FDispThread->Synchronize(aCall);
    else
        aCall();
}

// Under FDataSection, clears the kill state and starts the com, dispatcher and output threads in
// that order. After each start it waits up to 3 s for the thread's first FGeneralEvent signal. A
// second start without a stop throws.
void TSioWin32Dispatcher::StartDispatcher()
{
    std::lock_guard data(FDataSection);
    if (FStarted)
        throw Exception("Dispatcher already started");
    FKill = false;
    FKillEvent.Reset();
    FClosePending = false;
    FGeneralEvent.Reset();
    auto start = [this](std::unique_ptr<TSioDispatcherThread>& thread, void (TSioWin32Dispatcher::*run)()) {
        // The thread is counted before it starts, so Active is true at once and ThreadGone can
        // never take FRunning below zero.
        ++FRunning;
        thread = std::make_unique<TSioDispatcherThread>(this, run);
        thread->Start();
        FGeneralEvent.Wait(3000);
    };
    start(FComThread, &TSioWin32Dispatcher::ComThreadRun);
    start(FDispThread, &TSioWin32Dispatcher::DispThreadRun);
    start(FOutThread, &TSioWin32Dispatcher::OutThreadRun);
    FStarted = true;
}

void TSioWin32Dispatcher::StopDispatcher()
{
    if (!FStarted)
        return;
    // FKill is set before the events, so a thread woken by any of them sees the flag when it
    // checks.
    FKill = true;
    FKillEvent.Set();
    FOutFlushEvent.Set();
    FReadyEvent.Set();
    FComEvent.Set();
    // Only the main thread answers Synchronize calls and sent messages while it waits; other
    // callers just sleep.
    const bool uiThread = TThread::IsMainThread();
    for (auto* thread : {&FOutThread, &FComThread, &FDispThread}) {
        if (!*thread)
            continue;
        // A dispatcher thread may be handing a notification to this thread:
        // answer it while waiting, so neither waits for the other.
        while (!(*thread)->Finished()) {
            if (uiThread) {
                CheckSynchronize();
                ProcessSentMessages();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        (*thread)->WaitFor();
        thread->reset();
    }
    FStarted = false;
}

// Runs on the ending thread itself; once every thread has called it, Active returns false.
void TSioWin32Dispatcher::ThreadGone()
{
    --FRunning;
}

// The device descriptor, when there is one, is always fds[0], so only its revents decide the
// result. An error or hang-up also counts as ready, so the caller goes on to the read or write
// that reports the error.
bool TSioWin32Dispatcher::WaitDevice(short aPollEvents, std::initializer_list<const TSioEvent*> aEvents,
                                     int aTimeoutMs)
{
    std::vector<pollfd> fds;
    int device = FDevice ? FDevice->Descriptor() : -1;
    if (device >= 0)
        fds.push_back({device, aPollEvents, 0});
    for (const TSioEvent* e : aEvents)
        if (e->Descriptor() >= 0)
            fds.push_back({e->Descriptor(), POLLIN, 0});
    if (device < 0) {
        // A device without a descriptor is polled.
        ::poll(fds.data(), nfds_t(fds.size()), std::min(aTimeoutMs, 2));
        return false;
    }
    int ready = ::poll(fds.data(), nfds_t(fds.size()), aTimeoutMs);
    return ready > 0 && (fds[0].revents & (aPollEvents | POLLERR | POLLHUP));
}

// The com thread: turns what the device shows into an event mask.
void TSioWin32Dispatcher::ComThreadRun()
{
    // Tells StartDispatcher that this thread is running.
    FGeneralEvent.Set();
    DWORD status = 0;
    FDevice->GetModemStatus(status);
    uint8_t lines = ModemByte(status);
    FModemLines = lines;
    TSerialLineCounts counts;
    // If the device cannot report line counts at the start, line errors are never tracked during
    // this run.
    bool counting = FDevice->GetLineCounts(counts);
    while (!FKill) {
        uint32_t mask = 0;
        // While RxRingFull reports true, no input is looked for and no EV_RXCHAR is raised, but
        // the modem lines are still checked.
        if (RxRingFull()) {
            FKillEvent.Wait(ModemPollMs);
        } else if (FDevice->Descriptor() >= 0) {
            if (WaitDevice(POLLIN, {&FKillEvent}, ModemPollMs))
                mask |= EV_RXCHAR;
        } else {
            FKillEvent.Wait(1);
            if (FDevice->InputWaiting() > 0)
                mask |= EV_RXCHAR;
        }
        if (FKill)
            break;
        if (FDevice->GetModemStatus(status)) {
            uint8_t now = ModemByte(status);
            // XOR gives the lines that changed. For example, the old lines CTS|DSR and the new
            // lines DSR give CTS, hence EV_CTS. For RI, a rising line gives EV_RING and a falling
            // one gives EV_RINGTE.
            uint8_t changed = uint8_t(now ^ lines);
            if (changed & CTSMask)
                mask |= EV_CTS;
            if (changed & DSRMask)
                mask |= EV_DSR;
            if (changed & DCDMask)
                mask |= EV_RLSD;
            if (changed & RIMask)
                mask |= (now & RIMask) ? EV_RING : EV_RINGTE;
            lines = now;
            FModemLines = now;
        }
        TSerialLineCounts latest;
        if (counting && FDevice->GetLineCounts(latest)) {
            uint8_t errors = 0;
            // Each counter that moved since the last snapshot sets its CE_ bit; a break raises
            // EV_BREAK and any other error raises EV_ERR.
            if (latest.Frame != counts.Frame)
                errors |= CE_FRAME;
            if (latest.Parity != counts.Parity)
                errors |= CE_RXPARITY;
            if (latest.Overrun != counts.Overrun)
                errors |= CE_OVERRUN;
            if (latest.BufferOverrun != counts.BufferOverrun)
                errors |= CE_RXOVER;
            if (latest.Break != counts.Break)
                errors |= CE_BREAK;
            counts = latest;
            if (errors & CE_BREAK)
                mask |= EV_BREAK;
            if (errors & ~CE_BREAK)
                mask |= EV_ERR;
            // ORed in, so errors build up until the dispatcher thread takes them.
            FPendingErrors |= errors;
        }
        // Nothing new, so the dispatcher thread is not woken.
        if (!mask)
            continue;
        // ORed into the atomic so that bits not yet taken are kept.
        FEventMask |= mask;
        FComEvent.Set();
        // Wait for the dispatcher thread to have taken the data; the kill
        // event ends the wait too.
        while (!FKill && !FReadyEvent.Wait(WaitSliceMs)) {
        }
    }
    FGeneralEvent.Set();
}

// The dispatcher thread: reading and triggers.
void TSioWin32Dispatcher::DispThreadRun()
{
    // Waits up to 50 ms per slice for FComEvent but calls ProcessDeviceEvents on every slice,
    // timeout or not. exchange(0) takes and clears each value in one step, so bits the com thread
    // adds afterwards wait for the next slice. FReadyEvent is set only when the com thread
    // signalled, which releases that thread.
    FGeneralEvent.Set();
    while (!FKill && !FClosePending) {
        bool signalled = FComEvent.Wait(WaitSliceMs);
        if (FKill)
            break;
        ProcessDeviceEvents(FEventMask.exchange(0), FPendingErrors.exchange(0), FModemLines);
        if (signalled)
            FReadyEvent.Set();
    }
    if (FClosePending) {
        // The port was closed from inside a notification: end the other
        // threads; whoever owns the dispatcher frees it once none runs.
        FKill = true;
        FKillEvent.Set();
        FReadyEvent.Set();
        FOutFlushEvent.Set();
    }
    FGeneralEvent.Set();
}

// Gives the stretch from the tail up to the head, or up to the ring's end when the data wraps,
// capped at WriteChunk. For example, size 8, tail 6 and head 2 give 2 bytes (6..7), and the
// wrapped part comes on the next call. With a full ring (head equal to tail), the stretch runs
// from the tail to the end.
bool TSioWin32Dispatcher::NextOutput(const uint8_t*& aData, int& aLength)
{
    std::lock_guard out(FOutputSection);
    if (FOutRing.empty() || (!FOutFull && FOutHead == FOutTail))
        return false;
    int end = (FOutHead > FOutTail) ? FOutHead : FOutSize;
    aData = FOutRing.data() + FOutTail;
    aLength = std::min(end - FOutTail, WriteChunk);
    return true;
}

// Moves the tail past the bytes written and clears FOutFull. Once the ring drains, both indices go
// back to 0, so later output starts at the ring's start and comes out in longer stretches.
void TSioWin32Dispatcher::OutputDone(int aCount)
{
    std::lock_guard out(FOutputSection);
    FOutTail = (FOutTail + aCount) % FOutSize;
    FOutFull = false;
    if (FOutTail == FOutHead)
        FOutHead = FOutTail = 0;
}

// The output thread: drains the transmit ring while the peer lets it.
void TSioWin32Dispatcher::OutThreadRun()
{
    // In each pass a pending flush comes first, then the check for queued output, then flow
    // control, and only then the write.
    FGeneralEvent.Set();
    std::vector<pollfd> fds;
    while (!FKill && !FClosePending) {
        if (FOutFlushEvent.Wait(0)) {
            FGeneralEvent.Set();
            continue;
        }
        const uint8_t* data = nullptr;
        int length = 0;
        if (!NextOutput(data, length)) {
            FOutputEvent.Wait(WaitSliceMs);
            continue;
        }
        if (TransmitHeld()) {
            // The peer said stop: keep the bytes and look again shortly.
            if (!FOutFlushEvent.IsSet())
                FKillEvent.Wait(5);
            continue;
        }
        DWORD error = 0;
        // A partial write releases only the bytes written; the rest is offered again on the next
        // pass.
        long written = FDevice->Write(data, size_t(length), error);
        if (written > 0) {
            OutputDone(int(written));
        } else if (written == 0) {
            // The device took nothing, so this waits until it accepts output, or until a kill or a
            // flush.
            WaitDevice(POLLOUT, {&FKillEvent, &FOutFlushEvent}, WaitSliceMs);
        } else {
            // A device that fails to write (gone, hung up) must not spin.
            FKillEvent.Wait(WaitSliceMs);
        }
    }
    FGeneralEvent.Set();
}
