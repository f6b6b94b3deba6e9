/*
 * Keeps a process-wide table of ports, whose index goes into every notification. Each port has a
 * receive ring filled from the device, while output goes straight to the device driver. InitPort
 * opens and configures the device, resets the rings and triggers, and starts the dispatcher;
 * DonePort undoes this, or defers it when called from inside a notification. ProcessDeviceEvents
 * records modem line changes and line errors, pulls new bytes into the ring, then runs the status,
 * data, length and timer checks. Each check fires at most one trigger through SendNotify, which
 * calls event, procedure and window handlers in that order. FDataSection guards triggers and
 * handlers, FInputSection the receive ring and FOutputSection the write path; where two are
 * nested, FDataSection is taken first.
 */
#include "serial/SioDispatcher.h"

#include "serial/SioErrors.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Function-local statics exist on first use, whatever the order in which files are initialised.
std::mutex& PortListLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<TSioBaseDispatcher*>& PortList()
{
    // Slot numbers are the ports' FPortIndex values; a closed port leaves nullptr in its slot.
    static std::vector<TSioBaseDispatcher*> list;
    return list;
}

// Baud codes of the index form, from 0xFF10 up; 0 keeps the code.
DWORD TranslateBaud(DWORD aBaud)
{
    static const DWORD indexed[] = {110, 300, 600, 1200,  2400, 4800, 9600, 14400,  19200, 0, 0, 38400,
                                    0,   0,   0,   56000, 0,    0,    0,    128000, 0,     0, 0, 256000};
    // A code in 0xFF10..0xFF27 is an index into the table. For example 0xFF16 is index 6 and gives
    // 9600, while 0xFF19 is index 9, whose entry is 0, so 0xFF19 comes back unchanged. Values
    // outside the range, such as a plain 57600, pass through.
    if (aBaud == 0xFEFF)
        return 115200;
    if (aBaud >= 0xFF10 && aBaud <= 0xFF27 && indexed[aBaud - 0xFF10])
        return indexed[aBaud - 0xFF10];
    return aBaud;
}

} // namespace

// Callers can hold the list lock across several PortListEntry calls, since ports add and remove
// themselves under this lock.
void LockPortList()
{
    PortListLock().lock();
}

void UnlockPortList()
{
    PortListLock().unlock();
}

TSioBaseDispatcher* PortListEntry(int aIndex)
{
    auto& list = PortList();
    // An index out of range yields nullptr, the same as a freed slot.
    return aIndex >= 0 && aIndex < int(list.size()) ? list[size_t(aIndex)] : nullptr;
}

TSioBaseDispatcher::TSioBaseDispatcher(TComponent* aOwner) : FOwner(aOwner)
{
    std::lock_guard guard(PortListLock());
    auto& list = PortList();
    // The lowest free slot is reused. With ports at 0 and 2 and slot 1 freed, the next port gets
    // index 1.
    auto empty = std::find(list.begin(), list.end(), nullptr);
    if (empty != list.end()) {
        *empty = this;
        FPortIndex = int(empty - list.begin());
    } else {
        list.push_back(this);
        FPortIndex = int(list.size()) - 1;
    }
}

TSioBaseDispatcher::~TSioBaseDispatcher()
{
    std::lock_guard guard(PortListLock());
    auto& list = PortList();
    if (FPortIndex >= 0 && FPortIndex < int(list.size()))
        list[size_t(FPortIndex)] = nullptr;
    // Only trailing free slots are trimmed. Free slots in the middle stay nullptr, so the other
    // ports keep their indexes.
    while (!list.empty() && !list.back())
        list.pop_back();
}

// Opening and closing.

int32_t TSioBaseDispatcher::InitPort(const std::string& aName, int32_t aBaud, uint16_t aParity,
                                     uint16_t aDataBits, uint16_t aStopBits, uint16_t aInSize,
                                     uint16_t aOutSize, uint32_t aOptions)
{
    // Each failure goes through DonePort. DonePort closes the device only once FDeviceOpen is set,
    // but it always stops the dispatcher and clears the rings.
    int32_t result = OpenCom(aName, aInSize, aOutSize);
    if (result < 0) {
        DonePort();
        return result;
    }
    FDeviceOpen = true;
    result = SetupCom(aInSize, aOutSize);
    if (result < 0) {
        DonePort();
        return result;
    }
    // The receive ring always has SioInRingSize bytes; aInSize only sets FInSize, clamped to at
    // least 1.
    FInSize = std::max<int>(aInSize, 1);
    {
        std::lock_guard in(FInputSection);
        FInRing.assign(SioInRingSize, 0);
        FInHead = FInTail = 0;
        FInFull = false;
        FScanned = 0;
    }
    {
        std::lock_guard out(FOutputSection);
        // FOutSize, at least 1, is the limit against which PutBlock checks the driver's output
        // queue.
        FOutSize = std::max<int>(aOutSize, 1);
        FOutRing.assign(size_t(FOutSize), 0);
        FOutHead = FOutTail = 0;
        FOutFull = false;
    }
    // The device's current state is the base that SetLine edits, changing only the fields it is
    // given.
    GetComState(FDCB);
    FDtrAuto = aOptions & ipAutoDTR;
    FRtsAuto = aOptions & ipAutoRTS;
    FWantDtr = aOptions & ipAssertDTR;
    FWantRts = aOptions & ipAssertRTS;
    RemoveAllTriggers();
    FStatusHit = false;
    // Keeps the current line bits in the high nibble and drops old delta bits from the low nibble.
    FModemStatus = uint8_t(FModemStatus & 0xF0);
    // The line is written whatever it held before.
    FBaud = 0;
    FDCB.ByteSize = 0;
    // With FBaud at zero, SetLine neither takes its no-change shortcut nor waits for queued output
    // to drain.
    result = SetLine(aBaud, aParity, aDataBits, aStopBits);
    if (result < 0) {
        DonePort();
        return result;
    }
    COMSTAT stat;
    GetComError(stat);
    AbortTracing();
    AbortDispatchLogging();
    FLogStart = SioTimeGetTime();
    // The dispatcher starts last, so its first pass sees the rings, triggers and line already set.
    StartDispatcher();
    return 0;
}

void TSioBaseDispatcher::DonePort()
{
    {
        std::lock_guard data(FDataSection);
        if (FEventBusy) {
            // Asked from inside a notification: the dispatcher thread ends
            // the port when the notification is over.
            FClosePending = true;
            return;
        }
    }
    // FlushCom(0) drops unsent output and FlushCom(1) drops pending input, as FlushOutBuffer and
    // FlushInBuffer use them. FDeviceOpen keeps a second DonePort from closing the device again.
    if (FDeviceOpen) {
        FlushCom(0);
        FlushCom(1);
        CloseCom();
        FDeviceOpen = false;
    }
    DonePortPrimBase();
}

void TSioBaseDispatcher::DonePortPrimBase()
{
    // The dispatcher stops before the rings are cleared. Empty rings then make ExtractData return
    // at once, HeldLocked report 0 and PutBlock answer ecCommNotOpen.
    StopDispatcher();
    {
        std::lock_guard in(FInputSection);
        FInRing.clear();
        FInHead = FInTail = 0;
        FInFull = false;
    }
    std::lock_guard out(FOutputSection);
    FOutRing.clear();
    FOutHead = FOutTail = 0;
    FOutFull = false;
}

void TSioBaseDispatcher::SetThreadBoost(uint8_t aBoost)
{
    // Priorities above normal need privileges on Linux: the boost is kept
    // for the record only.
    FThreadBoost = aBoost;
}

// aUpdate 1 turns window notification on, 2 turns it off, and any other value only recomputes. One
// window handler counts only while FWindowNotify is set. With a single window and FWindowNotify
// false, FHandlersPresent is false and SendNotify returns at once.
void TSioBaseDispatcher::UpdateHandlerFlags(int aUpdate)
{
    std::lock_guard data(FDataSection);
    if (aUpdate == 1)
        FWindowNotify = true;
    else if (aUpdate == 2)
        FWindowNotify = false;
    FHandlersPresent = FWndHandlers.size() > 1 || !FProcHandlers.empty() || !FEventHandlers.empty() ||
                       (FWindowNotify && !FWndHandlers.empty());
}

// Line.

int32_t TSioBaseDispatcher::SetCommStateFix(DCB& aDCB)
{
    // Automatic DTR means hardware handshake; otherwise the line is held on or off as FWantDtr
    // asks.
    aDCB.fDtrControl = FDtrAuto ? DTR_CONTROL_HANDSHAKE : FWantDtr ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    // In RS485 mode an RTS already set to toggle is kept; otherwise RTS follows the same rule as
    // DTR.
    if (!(FRS485 && aDCB.fRtsControl == RTS_CONTROL_TOGGLE))
        aDCB.fRtsControl = FRtsAuto   ? RTS_CONTROL_HANDSHAKE
                           : FWantRts ? RTS_CONTROL_ENABLE
                                      : RTS_CONTROL_DISABLE;
    int32_t result = SetComState(aDCB);
    if (result < 0)
        return result;
    // FDCB and FBaud change only after the device accepts the state, so a failure leaves the old
    // settings recorded.
    FDCB = aDCB;
    FBaud = aDCB.BaudRate;
    // Lines not under handshake are driven again explicitly. RTS is left alone in RS485 mode.
    if (!FDtrAuto)
        EscapeComFunction(FWantDtr ? SETDTR : CLRDTR);
    if (!FRtsAuto && !FRS485)
        EscapeComFunction(FWantRts ? SETRTS : CLRRTS);
    return 0;
}

void TSioBaseDispatcher::WaitTxSent()
{
    // A bounded wait: the queued bytes leave within a second at any line
    // speed in use, and a stopped peer must not freeze the caller.
    for (int i = 0; i < 500 && OutBuffUsed() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Character bits count start, data and one stop bit, plus one for parity and one for more than
    // one stop bit. The wait is about 18 character times, in 100 ns units rounded up to
    // milliseconds, and doubled when under 1 ms. At 9600 baud with 8N1 (10 bits) this gives 1041 *
    // 10 * 18 = 187380, so 19 ms.
    DWORD baud = std::max<DWORD>(TranslateBaud(FDCB.BaudRate), 1);
    int64_t bits =
        FDCB.ByteSize + 2 + (FDCB.Parity != NOPARITY ? 1 : 0) + (FDCB.StopBits != ONESTOPBIT ? 1 : 0);
    int64_t t = int64_t(10000000 / baud) * bits * 18;
    if (t < 10000)
        t *= 2;
    std::this_thread::sleep_for(std::chrono::milliseconds((t + 9999) / 10000));
}

int32_t TSioBaseDispatcher::SetLine(int32_t aBaud, uint16_t aParity, uint16_t aDataBits, uint16_t aStopBits)
{
    std::lock_guard data(FDataSection);
    DCB dcb = FDCB;
    // Certain values keep a field unchanged: baud 0, parity 5, data bits 9 and stop bits 3.
    // ChangeBaud passes the last three.
    if (aBaud != 0)
        dcb.BaudRate = DWORD(aBaud);
    if (aParity != 5)
        dcb.Parity = BYTE(aParity);
    if (aDataBits != 9)
        dcb.ByteSize = BYTE(aDataBits);
    if (aStopBits != 3) {
        // Stop bits 0 or 1 give one stop bit; 2 or more give two. Five data bits always get 1.5
        // stop bits.
        int stop = aStopBits == 0 ? 1 : std::min<int>(aStopBits, 2);
        dcb.StopBits = stop == 1 ? ONESTOPBIT : TWOSTOPBITS;
    }
    if (dcb.ByteSize == 5)
        dcb.StopBits = ONE5STOPBITS;
    // These flags are forced on every call. The test below also requires them in FDCB, so a device
    // state that differs in them is rewritten even when the line settings are equal.
    dcb.fBinary = 1;
    dcb.fTXContinueOnXoff = 1;
    dcb.fParity = 0;
    dcb.fDsrSensitivity = 0;
    dcb.fNull = 0;
    if (FBaud != 0 && dcb.BaudRate == FDCB.BaudRate && dcb.Parity == FDCB.Parity &&
        dcb.ByteSize == FDCB.ByteSize && dcb.StopBits == FDCB.StopBits && FDCB.fBinary &&
        FDCB.fTXContinueOnXoff && !FDCB.fParity && !FDCB.fDsrSensitivity && !FDCB.fNull)
        return 0;
    // Queued output drains before a change, so it goes out with the old settings. A line never
    // set, with FBaud at 0, skips the wait.
    if (FBaud != 0)
        WaitTxSent();
    return SetCommStateFix(dcb);
}

int32_t TSioBaseDispatcher::GetLine(int32_t& aBaud, uint16_t& aParity, uint16_t& aDataBits,
                                    uint16_t& aStopBits)
{
    std::lock_guard data(FDataSection);
    // The baud is reported in plain form through TranslateBaud, and 1.5 stop bits are reported as
    // 1.
    aBaud = int32_t(TranslateBaud(FDCB.BaudRate));
    aParity = FDCB.Parity;
    aDataBits = FDCB.ByteSize;
    aStopBits = FDCB.StopBits == TWOSTOPBITS ? 2 : 1;
    return 0;
}

int32_t TSioBaseDispatcher::ChangeBaud(int32_t aBaud)
{
    return SetLine(aBaud, 5, 9, 3);
}

int32_t TSioBaseDispatcher::SetDtr(bool aOn)
{
    std::lock_guard data(FDataSection);
    FWantDtr = aOn;
    // The wish is stored even under handshake, and SetCommStateFix applies it once handshake is
    // off.
    if (FDtrAuto)
        return 0;
    return EscapeComFunction(aOn ? SETDTR : CLRDTR) < 0 ? ecBadArgument : 0;
}

int32_t TSioBaseDispatcher::SetRts(bool aOn)
{
    std::lock_guard data(FDataSection);
    FWantRts = aOn;
    if (FRtsAuto)
        return 0;
    return EscapeComFunction(aOn ? SETRTS : CLRRTS) < 0 ? ecBadArgument : 0;
}

int32_t TSioBaseDispatcher::SetModem(bool aDtr, bool aRts)
{
    int32_t result = SetDtr(aDtr);
    return result < 0 ? result : SetRts(aRts);
}

int32_t TSioBaseDispatcher::SendBreak(int32_t aTicks, bool aYield)
{
    // In RS485 mode RTS is raised around the break. It is dropped afterwards only if the driver's
    // output queue reads empty.
    if (FRS485)
        EscapeComFunction(SETRTS);
    EscapeComFunction(SETBREAK);
    DelayTicks(aTicks, aYield);
    EscapeComFunction(CLRBREAK);
    if (FRS485 && OutBuffUsed() == 0)
        EscapeComFunction(CLRRTS);
    return 0;
}

int32_t TSioBaseDispatcher::SetBreak(bool aOn)
{
    return EscapeComFunction(aOn ? SETBREAK : CLRBREAK) < 0 ? ecBadArgument : 0;
}

int32_t TSioBaseDispatcher::SetRS485Mode(bool aOn)
{
    std::lock_guard data(FDataSection);
    // Takes effect at the next SetCommStateFix or SendBreak; the device state is not rewritten
    // here.
    FRS485 = aOn;
    return 0;
}

int32_t TSioBaseDispatcher::SetBaseAddress(uint16_t aAddress)
{
    FBaseAddress = aAddress;
    return 0;
}

// Modem and line status.

uint8_t TSioBaseDispatcher::GetModemStatus()
{
    // Returns the lines and deltas together and clears every delta in the same atomic step, so a
    // delta set meanwhile by the dispatcher is not lost.
    uint8_t status = FModemStatus.fetch_and(0xF0);
    return status;
}

bool TSioBaseDispatcher::CheckCTS()
{
    return FModemStatus & CTSMask;
}

bool TSioBaseDispatcher::CheckDSR()
{
    return FModemStatus & DSRMask;
}

bool TSioBaseDispatcher::CheckRI()
{
    return FModemStatus & RIMask;
}

bool TSioBaseDispatcher::CheckDCD()
{
    return FModemStatus & DCDMask;
}

bool TSioBaseDispatcher::CheckDeltaCTS()
{
    // Each delta check reads and clears only its own bit; the line bits and the other deltas stay.
    return FModemStatus.fetch_and(uint8_t(~DeltaCTSMask)) & DeltaCTSMask;
}

bool TSioBaseDispatcher::CheckDeltaDSR()
{
    return FModemStatus.fetch_and(uint8_t(~DeltaDSRMask)) & DeltaDSRMask;
}

bool TSioBaseDispatcher::CheckDeltaRI()
{
    return FModemStatus.fetch_and(uint8_t(~DeltaRIMask)) & DeltaRIMask;
}

bool TSioBaseDispatcher::CheckDeltaDCD()
{
    return FModemStatus.fetch_and(uint8_t(~DeltaDCDMask)) & DeltaDCDMask;
}

int32_t TSioBaseDispatcher::GetLineError()
{
    // Clears every error bit except break, and break is also left out of the result;
    // CheckLineBreak reports and clears it separately.
    uint8_t errors = FLineErrors.fetch_and(CE_BREAK);
    return errors & (CE_RXOVER | CE_OVERRUN | CE_RXPARITY | CE_FRAME);
}

bool TSioBaseDispatcher::CheckLineBreak()
{
    return FLineErrors.fetch_and(uint8_t(~CE_BREAK)) & CE_BREAK;
}

// The receive ring.

int TSioBaseDispatcher::HeldLocked() const
{
    if (FInRing.empty())
        return 0;
    // FInFull tells a full ring from an empty one, since both have head equal to tail. With size
    // 8, head 2 and tail 6, the ring holds (2 - 6 + 8) % 8 = 4 bytes.
    if (FInFull)
        return SioInRingSize;
    return (FInHead - FInTail + SioInRingSize) % SioInRingSize;
}

void TSioBaseDispatcher::ConsumeLocked(int aCount)
{
    if (aCount <= 0)
        return;
    FInTail = (FInTail + aCount) % SioInRingSize;
    FInFull = false;
    // FScanned counts the bytes past the tail already fed to the data matchers. It moves back with
    // the tail, so no byte is scanned twice.
    FScanned = std::max(FScanned - aCount, 0);
}

void TSioBaseDispatcher::CopyOut(uint8_t* aTo, int aFrom, int aLen) const
{
    // A span that wraps is copied in two pieces. With size 8, aFrom 6 and aLen 4, two bytes come
    // from the end and two from the start. The caller holds FInputSection.
    int first = std::min(aLen, SioInRingSize - aFrom);
    std::memcpy(aTo, FInRing.data() + aFrom, size_t(first));
    if (aLen > first)
        std::memcpy(aTo + first, FInRing.data(), size_t(aLen - first));
}

bool TSioBaseDispatcher::RxRingFull()
{
    std::lock_guard in(FInputSection);
    return FInFull;
}

int32_t TSioBaseDispatcher::InBuffUsed()
{
    std::lock_guard in(FInputSection);
    // During a data notification, the bytes the current handler took count as gone, although the
    // ring moves only when the notification ends.
    return HeldLocked() - (FDeliveringData ? int(FConsumed) : 0);
}

int32_t TSioBaseDispatcher::InBuffFree()
{
    std::lock_guard in(FInputSection);
    return SioInRingSize - HeldLocked();
}

bool TSioBaseDispatcher::CharReady()
{
    return InBuffUsed() > 0;
}

int32_t TSioBaseDispatcher::PeekBlock(void* aBlock, uint16_t aLen)
{
    std::lock_guard in(FInputSection);
    int skip = FDeliveringData ? int(FConsumed) : 0;
    if (aLen > HeldLocked() - skip)
        return ecBufferIsEmpty;
    CopyOut(static_cast<uint8_t*>(aBlock), (FInTail + skip) % SioInRingSize, aLen);
    return 0;
}

int32_t TSioBaseDispatcher::GetBlock(void* aBlock, uint16_t aLen)
{
    {
        std::lock_guard in(FInputSection);
        int skip = FDeliveringData ? int(FConsumed) : 0;
        if (aLen > HeldLocked() - skip)
            return ecBufferIsEmpty;
        CopyOut(static_cast<uint8_t*>(aBlock), (FInTail + skip) % SioInRingSize, aLen);
        if (FDeliveringData) {
            // Every handler of a notification is offered the same bytes;
            // the ring moves on when the notification is over.
            FConsumed += aLen;
            FMaxConsumed = std::max(FMaxConsumed, FConsumed);
        } else {
            ConsumeLocked(aLen);
        }
    }
    AddTraceBytes('R', static_cast<const uint8_t*>(aBlock), aLen);
    ApplyReceiveFlow();
    return 0;
}

int32_t TSioBaseDispatcher::PeekChar(char& aChar, uint16_t aIndex)
{
    std::lock_guard in(FInputSection);
    int skip = FDeliveringData ? int(FConsumed) : 0;
    // aIndex counts from 1 at the oldest unread byte; 0 is refused.
    if (aIndex < 1 || aIndex > HeldLocked() - skip)
        return ecBufferIsEmpty;
    aChar = char(FInRing[size_t((FInTail + skip + aIndex - 1) % SioInRingSize)]);
    return 0;
}

int32_t TSioBaseDispatcher::GetChar(char& aChar)
{
    return GetBlock(&aChar, 1);
}

int32_t TSioBaseDispatcher::FlushInBuffer()
{
    {
        std::lock_guard data(FDataSection);
        // Partial matches are dropped along with the bytes they began on.
        for (TSioDataTriggerRecord& t : FDataTriggers)
            t.Matcher.Reset();
    }
    FlushCom(1);
    {
        std::lock_guard in(FInputSection);
        // Inside a data notification the flush marks every held byte as taken; SendNotify drops
        // them when it finishes.
        if (FDeliveringData) {
            FConsumed = uint32_t(HeldLocked());
            FMaxConsumed = std::max(FMaxConsumed, FConsumed);
        } else {
            ConsumeLocked(HeldLocked());
        }
    }
    ApplyReceiveFlow();
    return 0;
}

void TSioBaseDispatcher::ExtractData()
{
    {
        std::lock_guard in(FInputSection);
        if (FInRing.empty() || FInFull)
            return;
        int space = SioInRingSize - HeldLocked();
        // Reads at most two pieces, up to the ring's end and then from its start. With size 8,
        // head 6 and tail 3, five bytes are free: up to 2 go into 6..7, then up to 3 into 0..2.
        for (int piece = 0; piece < 2 && space > 0; ++piece) {
            int room = std::min(space, SioInRingSize - FInHead);
            uint8_t* at = FInRing.data() + FInHead;
            int raw = ReadCom(at, room);
            if (raw <= 0)
                break;
            // FilterFlowChars may shrink what was read, so only the remaining got bytes advance
            // the head.
            int got = FilterFlowChars(at, raw);
            // Logged before the bytes can be taken: a reader that has them
            // and then closes the port finds their entry in the log.
            if (got > 0 && FLoggingOn)
                AddDispatchEntry(dtDispatch, 1, uint32_t(got), at, uint32_t(got));
            FInHead = (FInHead + got) % SioInRingSize;
            space -= got;
            // The ring is full when a nonzero read brings the head onto the tail.
            FInFull = got > 0 && FInHead == FInTail;
            // A short read means the driver had nothing more, so the second piece is skipped.
            if (raw < room)
                break;
        }
    }
    ApplyReceiveFlow();
}

// The transmit ring.

int32_t TSioBaseDispatcher::OutBuffUsed()
{
    // The transmit fill is the driver's output queue count, because PutBlock writes straight to
    // the device.
    COMSTAT stat;
    GetComError(stat);
    return int32_t(stat.cbOutQue);
}

int32_t TSioBaseDispatcher::OutBuffFree()
{
    return FOutSize - OutBuffUsed();
}

void TSioBaseDispatcher::BufferSizes(int32_t& aInSize, int32_t& aOutSize) const
{
    aInSize = SioInRingSize;
    aOutSize = FOutSize;
}

int32_t TSioBaseDispatcher::FlushOutBuffer()
{
    return FlushCom(0) < 0 ? ecBadArgument : 0;
}

int32_t TSioBaseDispatcher::PutChar(char aChar)
{
    return PutBlock(&aChar, 1);
}

int32_t TSioBaseDispatcher::PutString(const std::string& aText)
{
    return PutBlock(aText.data(), uint32_t(aText.size()));
}

int32_t TSioBaseDispatcher::PutBlock(const void* aBlock, uint32_t aLen)
{
    {
        // The check and the copy are one step, so two writers never
        // overwrite each other's bytes.
        std::lock_guard out(FOutputSection);
        if (FOutRing.empty())
            return ecCommNotOpen;
        // A block that does not fit is refused whole, so nothing goes out in part; 64-bit
        // arithmetic keeps a large aLen from wrapping.
        if (int64_t(aLen) > int64_t(FOutSize) - OutBuffUsed())
            return ecOutputBufferTooSmall;
        // On an open port a zero-length block succeeds and sends nothing; on a closed one the
        // check above answers first.
        if (aLen == 0)
            return 0;
        if (WriteCom(static_cast<const uint8_t*>(aBlock), int(aLen)) != int32_t(aLen))
            return ecPutBlockFail;
    }
    // Marks new output for the stOutSent trigger, which takes and clears this flag when it fires.
    FOutSentPending = true;
    AddTraceBytes('T', static_cast<const uint8_t*>(aBlock), aLen);
    if (FLoggingOn)
        AddDispatchEntry(dtDispatch, 2, aLen, aBlock, aLen);
    return 0;
}

// Triggers.

uint16_t TSioBaseDispatcher::NewHandle()
{
    // Handles are multiples of 8, which leaves the low bits free for a status trigger's type.
    // After RemoveAllTriggers the counter gives 8, 16 and so on up to 4095 * 8. After that, the
    // lowest multiple of 8 that no trigger holds is searched for, and 0 means none is left. The
    // caller holds FDataSection.
    if (FHandleCounter < 4096)
        return uint16_t(FHandleCounter++ * 8);
    for (uint32_t h = 8; h <= 4096 * 8; h += 8) {
        bool used =
            std::any_of(FTimerTriggers.begin(), FTimerTriggers.end(),
                        [h](auto& t) { return t.Handle == h; }) ||
            std::any_of(FStatusTriggers.begin(), FStatusTriggers.end(),
                        [h](auto& t) { return (t.Handle & ~7u) == h; }) ||
            std::any_of(FDataTriggers.begin(), FDataTriggers.end(), [h](auto& t) { return t.Handle == h; });
        if (!used)
            return uint16_t(h);
    }
    return 0;
}

int32_t TSioBaseDispatcher::AddDataTrigger(const std::string& aData, bool aIgnoreCase)
{
    return AddDataTriggerLen(aData.data(), aIgnoreCase, uint32_t(aData.size()));
}

int32_t TSioBaseDispatcher::AddDataTriggerLen(const char* aData, bool aIgnoreCase, uint32_t aLen)
{
    // Length is checked before locking. Empty text is refused, because its matcher never reports a
    // match.
    if (aLen > SioMaxTriggerLength)
        return ecTriggerTooLong;
    if (aLen == 0)
        return ecBadArgument;
    std::lock_guard data(FDataSection);
    uint16_t handle = NewHandle();
    if (!handle)
        return ecNoMoreTriggers;
    TSioDataTriggerRecord t;
    t.Handle = handle;
    t.Matcher = TSioDataTriggerMatcher(std::string(aData, aLen), aIgnoreCase);
    FDataTriggers.push_back(std::move(t));
    if (FLoggingOn)
        AddDispatchEntry(dtTriggerAlloc, 13, handle, aData, aLen);
    return handle;
}

int32_t TSioBaseDispatcher::AddTimerTrigger()
{
    std::lock_guard data(FDataSection);
    uint16_t handle = NewHandle();
    if (!handle)
        return ecNoMoreTriggers;
    // A new timer starts inactive with zero ticks until SetTimerTrigger arms it.
    FTimerTriggers.push_back({handle, {}, 0, false});
    if (FLoggingOn)
        AddDispatchEntry(dtTriggerAlloc, 14, handle, nullptr, 0);
    return handle;
}

int32_t TSioBaseDispatcher::AddStatusTrigger(uint16_t aType)
{
    if (aType > stOutSent)
        return ecBadArgument;
    std::lock_guard data(FDataSection);
    uint16_t handle = NewHandle();
    if (!handle)
        return ecNoMoreTriggers;
    TSioStatusTrigger t;
    // The type is ORed into the handle's low bits, which NewHandle leaves free. Callers must pass
    // this combined handle back to RemoveTrigger and SetStatusTrigger.
    t.Handle = uint16_t(handle | aType);
    t.Type = aType;
    FStatusTriggers.push_back(t);
    uint8_t type = uint8_t(aType);
    if (FLoggingOn)
        AddDispatchEntry(dtTriggerAlloc, 15, t.Handle, &type, 1);
    return t.Handle;
}

int32_t TSioBaseDispatcher::RemoveTrigger(uint16_t aHandle)
{
    std::lock_guard data(FDataSection);
    // Handle 1 stands for the length trigger, which is switched off by zeroing its count.
    // Otherwise timers are searched first, then status triggers, then data triggers.
    if (aHandle == 1) {
        FLenTrigger = 0;
        return 0;
    }
    if (aHandle < 2)
        return ecBadTriggerHandle;
    auto timer = std::find_if(FTimerTriggers.begin(), FTimerTriggers.end(),
                              [&](auto& t) { return t.Handle == aHandle; });
    if (timer != FTimerTriggers.end()) {
        FTimerTriggers.erase(timer);
        if (FLoggingOn)
            AddDispatchEntry(dtTriggerDispose, 6, aHandle, nullptr, 0);
        return 0;
    }
    auto status = std::find_if(FStatusTriggers.begin(), FStatusTriggers.end(),
                               [&](auto& t) { return t.Handle == aHandle; });
    if (status != FStatusTriggers.end()) {
        uint8_t type = uint8_t(status->Type);
        FStatusTriggers.erase(status);
        if (FLoggingOn)
            AddDispatchEntry(dtTriggerDispose, 15, aHandle, &type, 1);
        return 0;
    }
    auto data2 = std::find_if(FDataTriggers.begin(), FDataTriggers.end(),
                              [&](auto& t) { return t.Handle == aHandle; });
    if (data2 != FDataTriggers.end()) {
        FDataTriggers.erase(data2);
        if (FLoggingOn)
            AddDispatchEntry(dtTriggerDispose, 7, aHandle, nullptr, 0);
        return 0;
    }
    return ecBadTriggerHandle;
}

void TSioBaseDispatcher::RemoveAllTriggers()
{
    std::lock_guard data(FDataSection);
    FTimerTriggers.clear();
    FDataTriggers.clear();
    FStatusTriggers.clear();
    FLenTrigger = 0;
    // Restarting the counter at 1 makes the next handle 8 again.
    FHandleCounter = 1;
}

int32_t TSioBaseDispatcher::SetTimerTrigger(uint16_t aHandle, int32_t aTicks, bool aActivate)
{
    std::lock_guard data(FDataSection);
    for (TSioTimerTrigger& t : FTimerTriggers) {
        if (t.Handle != aHandle)
            continue;
        if (aActivate) {
            // Zero ticks reuses the stored count, so a timer can be rearmed with the same period.
            // Deactivating keeps the count.
            if (aTicks != 0)
                t.Ticks = aTicks;
            NewTimer(t.Timer, t.Ticks);
        }
        t.Active = aActivate;
        if (FLoggingOn) {
            if (aActivate)
                AddDispatchEntry(dtTriggerDataChange, 14, aHandle, &t.Ticks, 4);
            else
                AddDispatchEntry(dtTriggerDataChange, 14, aHandle, "Deactivated", 11);
        }
        return 0;
    }
    return ecBadTriggerHandle;
}

int32_t TSioBaseDispatcher::ExtendTimer(uint16_t aHandle, int32_t aTicks)
{
    std::lock_guard data(FDataSection);
    for (TSioTimerTrigger& t : FTimerTriggers)
        if (t.Handle == aHandle) {
            // Also moves an inactive timer's expiry, but NewTimer replaces that expiry when
            // SetTimerTrigger next activates it.
            t.Timer.ExpireTicks += aTicks;
            if (FLoggingOn)
                AddDispatchEntry(dtTriggerDataChange, 14, aHandle, &aTicks, 4);
            return 0;
        }
    return ecBadTriggerHandle;
}

int32_t TSioBaseDispatcher::TimerTicksRemaining(uint16_t aHandle, int32_t& aTicks)
{
    std::lock_guard data(FDataSection);
    for (TSioTimerTrigger& t : FTimerTriggers)
        if (t.Handle == aHandle) {
            // An inactive timer reports 0.
            aTicks = t.Active ? RemainingTime(t.Timer) : 0;
            return 0;
        }
    return ecBadTriggerHandle;
}

int32_t TSioBaseDispatcher::SetStatusTrigger(uint16_t aHandle, uint16_t aValue, bool aActivate)
{
    std::lock_guard data(FDataSection);
    for (TSioStatusTrigger& t : FStatusTriggers) {
        if (t.Handle != aHandle)
            continue;
        if (t.Type == stLine) {
            // The argument's bits 1, 2, 4, 8 stand for the error bits 2 .. 16.
            aValue = uint16_t((aValue & 0x0F) << 1);
        }
        t.Value = aValue;
        // A modem trigger records the chosen bits now and fires once any of them differs from this
        // record.
        if (t.Type == stModem)
            t.ModemSnapshot = uint8_t(aValue & FModemStatus);
        // Arming clears the pending flag, so only output written afterwards fires the trigger.
        if (t.Type == stOutSent && aActivate)
            FOutSentPending = false;
        t.Enabled = aActivate;
        // Clearing Hit lets a re-armed trigger fire again within the same cycle.
        t.Hit = false;
        if (FLoggingOn) {
            uint32_t value = aValue;
            AddDispatchEntry(dtTriggerDataChange, 15, aHandle, &value, 4);
        }
        return 0;
    }
    return ecBadTriggerHandle;
}

int32_t TSioBaseDispatcher::ChangeLengthTrigger(uint16_t aCount)
{
    std::lock_guard data(FDataSection);
    FLenTrigger = aCount;
    // UINT64_MAX never equals FScanTotal, so the next receive pass may report available bytes even
    // if nothing new arrived.
    FLastAvailTotal = UINT64_MAX;
    if (FLoggingOn)
        AddDispatchEntry(dtTriggerDataChange, 16, aCount, nullptr, 0);
    return 0;
}

int32_t TSioBaseDispatcher::ClassifyStatusTrigger(uint16_t aHandle)
{
    std::lock_guard data(FDataSection);
    for (const TSioStatusTrigger& t : FStatusTriggers)
        if (t.Handle == aHandle)
            return t.Type;
    return ecBadTriggerHandle;
}

void TSioBaseDispatcher::SaveTriggers(TTriggerSave& aSave)
{
    std::lock_guard data(FDataSection);
    aSave.LenTrigger = FLenTrigger;
    aSave.Timers = FTimerTriggers;
    aSave.Data = FDataTriggers;
    aSave.Status = FStatusTriggers;
    aSave.NextHandle = FHandleCounter;
    aSave.Saved = true;
}

void TSioBaseDispatcher::RestoreTriggers(const TTriggerSave& aSave)
{
    std::lock_guard data(FDataSection);
    FLenTrigger = aSave.LenTrigger;
    FTimerTriggers = aSave.Timers;
    FDataTriggers = aSave.Data;
    FStatusTriggers = aSave.Status;
    // The counter never moves back, so handles issued since the save are not handed out again by
    // it. The restored matchers start from zero with no match pending.
    FHandleCounter = std::max(FHandleCounter, aSave.NextHandle);
    for (TSioDataTriggerRecord& t : FDataTriggers) {
        t.Matcher.Reset();
        t.Matched = false;
    }
}

void TSioBaseDispatcher::ClearSaveBuffers(TTriggerSave& aSave)
{
    aSave = TTriggerSave();
}

// Handlers.

int32_t TSioBaseDispatcher::RegisterWndTriggerHandler(HWND aWindow)
{
    {
        std::lock_guard data(FDataSection);
        // Handlers are appended, so each kind is called in the order it was registered.
        FWndHandlers.push_back({aWindow, false});
        if (FLoggingOn)
            AddDispatchEntry(dtTriggerHandlerAlloc, 17, uint32_t(reinterpret_cast<uintptr_t>(aWindow)),
                             nullptr, 0);
    }
    UpdateHandlerFlags(0);
    return 0;
}

int32_t TSioBaseDispatcher::RegisterProcTriggerHandler(TSioTriggerProc aProc)
{
    {
        std::lock_guard data(FDataSection);
        FProcHandlers.push_back({aProc, false});
        if (FLoggingOn)
            AddDispatchEntry(dtTriggerHandlerAlloc, 18, 0, nullptr, 0);
    }
    UpdateHandlerFlags(0);
    return 0;
}

int32_t TSioBaseDispatcher::RegisterEventTriggerHandler(const void* aKey, TSioNotifyEvent aEvent)
{
    {
        std::lock_guard data(FDataSection);
        FEventHandlers.push_back({aKey, std::move(aEvent), false, false});
        if (FLoggingOn)
            AddDispatchEntry(dtTriggerHandlerAlloc, 19, 0, nullptr, 0);
    }
    UpdateHandlerFlags(0);
    return 0;
}

int32_t TSioBaseDispatcher::RegisterSyncEventTriggerHandler(const void* aKey, TSioNotifyEvent aEvent)
{
    {
        std::lock_guard data(FDataSection);
        FEventHandlers.push_back({aKey, std::move(aEvent), true, false});
        if (FLoggingOn)
            AddDispatchEntry(dtTriggerHandlerAlloc, 19, 1, nullptr, 0);
    }
    UpdateHandlerFlags(0);
    return 0;
}

namespace {

// Frees matching records at once, or marks them while a notification runs.
template <class List, class Match> void Deregister(List& list, bool busy, bool& deletePending, Match match)
{
    // SendNotify walks these lists by index, so erasing during a notification would shift entries.
    // Instead, records are marked Deleted, and SendNotify erases them when it finishes.
    for (auto it = list.begin(); it != list.end();) {
        if (!match(*it)) {
            ++it;
        } else if (busy) {
            it->Deleted = true;
            deletePending = true;
            ++it;
        } else {
            it = list.erase(it);
        }
    }
}

} // namespace

int32_t TSioBaseDispatcher::DeregisterWndTriggerHandler(HWND aWindow)
{
    {
        std::lock_guard data(FDataSection);
        Deregister(FWndHandlers, FEventBusy, FDeletePending, [&](auto& h) { return h.Window == aWindow; });
        if (FLoggingOn)
            AddDispatchEntry(dtTriggerHandlerDispose, 17, uint32_t(reinterpret_cast<uintptr_t>(aWindow)),
                             nullptr, 0);
    }
    UpdateHandlerFlags(0);
    return 0;
}

int32_t TSioBaseDispatcher::DeregisterProcTriggerHandler(TSioTriggerProc aProc)
{
    {
        std::lock_guard data(FDataSection);
        Deregister(FProcHandlers, FEventBusy, FDeletePending, [&](auto& h) { return h.Proc == aProc; });
        if (FLoggingOn)
            AddDispatchEntry(dtTriggerHandlerDispose, 18, 0, nullptr, 0);
    }
    UpdateHandlerFlags(0);
    return 0;
}

int32_t TSioBaseDispatcher::DeregisterEventTriggerHandler(const void* aKey)
{
    {
        std::lock_guard data(FDataSection);
        Deregister(FEventHandlers, FEventBusy, FDeletePending, [&](auto& h) { return h.Key == aKey; });
        if (FLoggingOn)
            AddDispatchEntry(dtTriggerHandlerDispose, 19, 0, nullptr, 0);
    }
    UpdateHandlerFlags(0);
    return 0;
}

void TSioBaseDispatcher::SetEventBusy(bool& aWasBusy, bool aBusy)
{
    std::lock_guard data(FDataSection);
    // Hands back the previous busy state so the caller can restore it.
    aWasBusy = FEventBusy.exchange(aBusy);
}

void TSioBaseDispatcher::OptionsOn(uint32_t aOptions)
{
    FOptions |= aOptions;
}

void TSioBaseDispatcher::OptionsOff(uint32_t aOptions)
{
    FOptions &= ~aOptions;
}

bool TSioBaseDispatcher::OptionsAreOn(uint32_t aOptions) const
{
    // True only when every requested bit is on; an empty mask is always on.
    return (FOptions & aOptions) == aOptions;
}

int32_t TSioBaseDispatcher::SetDataPointer(void* aPointer, int aIndex)
{
    // Indexes 1 to 3 are accepted and stored from 0.
    if (aIndex < 1 || aIndex > 3)
        return ecBadArgument;
    FDataPointers[aIndex - 1] = aPointer;
    return 0;
}

int32_t TSioBaseDispatcher::GetDataPointer(void*& aPointer, int aIndex) const
{
    if (aIndex < 1 || aIndex > 3)
        return ecBadArgument;
    aPointer = FDataPointers[aIndex - 1];
    return 0;
}

// Notification.

bool TSioBaseDispatcher::SendNotify(UINT aMsg, uint16_t aTrigger, uint16_t aData)
{
    {
        std::lock_guard data(FDataSection);
        // With no handler that would hear it, the notification counts as handled and FEventBusy is
        // never set.
        if (!FHandlersPresent)
            return true;
        FEventBusy = true;
    }
    // Only the two data messages switch reads to the shared view; other messages let reads consume
    // the ring at once.
    const bool dataMessage = aMsg == SIO_TRIGGERAVAIL || aMsg == SIO_TRIGGERDATA;
    {
        std::lock_guard in(FInputSection);
        FDeliveringData = dataMessage;
        FConsumed = 0;
        FMaxConsumed = 0;
    }
    // The high word carries the port's list index and the low word carries aData. Port 2 with data
    // 5 gives 0x00020005.
    const LPARAM lParam = LPARAM((DWORD(FPortIndex) << 16) | aData);
    bool result = true;
    // Each handler starts again at the ring's tail, so every handler sees the same bytes.
    auto beginHandler = [this] {
        std::lock_guard in(FInputSection);
        FConsumed = 0;
    };
    // A DonePort from inside a handler sets FClosePending. The handlers after it are skipped, and
    // the result becomes false.
    auto stopped = [this, &result] {
        if (FClosePending)
            result = false;
        return FClosePending.load();
    };

    // Each record is copied under FDataSection and the lock is released for the call, so a handler
    // may register or deregister. The index is checked against the current size on every step.
    for (size_t i = 0;; ++i) {
        EventHandler handler;
        {
            std::lock_guard data(FDataSection);
            if (i >= FEventHandlers.size())
                break;
            handler = FEventHandlers[i];
        }
        if (handler.Deleted || !handler.Event)
            continue;
        beginHandler();
        if (handler.Synchronised)
            SyncCall([&] { handler.Event(aMsg, aTrigger, int32_t(lParam)); });
        else
            handler.Event(aMsg, aTrigger, int32_t(lParam));
        if (stopped())
            break;
    }
    // Procedure handlers, and after them window handlers, run only while no close has been asked
    // for.
    for (size_t i = 0; result; ++i) {
        ProcHandler handler;
        {
            std::lock_guard data(FDataSection);
            if (i >= FProcHandlers.size())
                break;
            handler = FProcHandlers[i];
        }
        if (handler.Deleted || !handler.Proc)
            continue;
        beginHandler();
        handler.Proc(aMsg, aTrigger, lParam);
        if (stopped())
            break;
    }
    bool toWindows;
    {
        std::lock_guard data(FDataSection);
        // Windows are notified under the same rule that UpdateHandlerFlags uses.
        toWindows = FWndHandlers.size() > 1 || FWindowNotify;
    }
    for (size_t i = 0; result && toWindows; ++i) {
        WndHandler handler;
        {
            std::lock_guard data(FDataSection);
            if (i >= FWndHandlers.size())
                break;
            handler = FWndHandlers[i];
        }
        if (handler.Deleted)
            continue;
        beginHandler();
        DWORD_PTR answer = 0;
        // With SMTO_NOTIMEOUTIFNOTHUNG the call waits as long as the window responds and gives up
        // after SioNotifyTimeoutMs only if it hangs. The answer is ignored.
        SendMessageTimeout(handler.Window, aMsg, aTrigger, lParam, SMTO_BLOCK | SMTO_NOTIMEOUTIFNOTHUNG,
                           SioNotifyTimeoutMs, &answer);
        if (stopped())
            break;
    }
    {
        std::lock_guard in(FInputSection);
        if (dataMessage) {
            // The ring advances by the most that any single handler took, capped at what it holds.
            // For an availability notice the result is false unless that equals the count offered:
            // 10 offered and 6 taken leaves 4 bytes and returns false.
            ConsumeLocked(int(std::min<uint32_t>(FMaxConsumed, uint32_t(HeldLocked()))));
            if (aMsg == SIO_TRIGGERAVAIL && FMaxConsumed != aTrigger)
                result = false;
        }
        FDeliveringData = false;
    }
    {
        std::lock_guard data(FDataSection);
        FEventBusy = false;
        // Deregistrations made during the notification take effect now.
        if (FDeletePending) {
            FDeletePending = false;
            std::erase_if(FEventHandlers, [](auto& h) { return h.Deleted; });
            std::erase_if(FProcHandlers, [](auto& h) { return h.Deleted; });
            std::erase_if(FWndHandlers, [](auto& h) { return h.Deleted; });
            UpdateHandlerFlags(0);
        }
    }
    ApplyReceiveFlow();
    return result;
}

// Trigger checks.

bool TSioBaseDispatcher::CheckTimerTriggers()
{
    uint16_t handle = 0;
    {
        std::lock_guard data(FDataSection);
        // Nothing is checked while a notification runs or a close is pending, so handlers are not
        // re-entered from their own calls.
        if (FEventBusy || FClosePending)
            return false;
        // One timer fires per call. It is disarmed before the notification, so it fires once per
        // arming.
        for (TSioTimerTrigger& t : FTimerTriggers)
            if (t.Active && TimerExpired(t.Timer)) {
                t.Active = false;
                handle = t.Handle;
                break;
            }
    }
    if (!handle)
        return false;
    if (FLoggingOn)
        AddDispatchEntry(dtTrigger, 6, handle, nullptr, 0);
    SendNotify(SIO_TRIGGERTIMER, handle, 0);
    return true;
}

bool TSioBaseDispatcher::StatusTriggerFires(TSioStatusTrigger& t)
{
    switch (t.Type) {
    case stModem:
        return ((t.ModemSnapshot ^ FModemStatus) & t.Value) != 0;
    case stLine: {
        // Value is replaced by the errors found, narrowing the mask until SetStatusTrigger sets it
        // again; the error bits themselves stay set.
        uint8_t errors = FLineErrors & uint8_t(t.Value);
        if (!errors)
            return false;
        t.Value = errors;
        return true;
    }
    case stOutBuffFree:
        // The buffer triggers read the driver's queue: the free count at least Value, or the used
        // count at most Value.
        return OutBuffFree() >= t.Value;
    case stOutBuffUsed:
        return OutBuffUsed() <= t.Value;
    case stOutSent:
        // Takes and clears the flag in one step, so writes made before this check fire the trigger
        // once.
        return FOutSentPending.exchange(false);
    default:
        return false;
    }
}

bool TSioBaseDispatcher::CheckStatusTriggers()
{
    uint16_t handle = 0;
    uint16_t data16 = 0;
    {
        std::lock_guard data(FDataSection);
        if (FEventBusy || FClosePending)
            return false;
        for (TSioStatusTrigger& t : FStatusTriggers) {
            // A trigger that fires is disabled and marked hit, and it fires again only after
            // SetStatusTrigger re-arms it.
            if (!t.Enabled || t.Hit || !StatusTriggerFires(t))
                continue;
            t.Enabled = false;
            t.Hit = true;
            FStatusHit = true;
            handle = t.Handle;
            // For the buffer triggers, the notification carries the current free or used count,
            // cut to 16 bits.
            if (t.Type == stOutBuffFree)
                data16 = uint16_t(OutBuffFree());
            else if (t.Type == stOutBuffUsed)
                data16 = uint16_t(OutBuffUsed());
            break;
        }
    }
    if (!handle)
        return false;
    if (FLoggingOn)
        AddDispatchEntry(dtTrigger, 8, handle, nullptr, 0);
    SendNotify(SIO_TRIGGERSTATUS, handle, data16);
    return true;
}

bool TSioBaseDispatcher::CheckReceiveTriggers()
{
    // FDataSection is held through the scan, so the triggers cannot change under it. FInputSection
    // is taken only to snapshot the indexes and to store progress.
    std::unique_lock data(FDataSection);
    if (FEventBusy || FClosePending)
        return false;
    int held, tail, scanned;
    {
        std::lock_guard in(FInputSection);
        held = HeldLocked();
        tail = FInTail;
        scanned = FScanned;
    }
    std::vector<std::pair<uint16_t, uint16_t>> matches;
    int longest = 0;
    // The scan stops just after the byte on which any trigger completes. Later bytes wait for the
    // next pass, after handlers have had the matched text. Triggers that complete on the same byte
    // all fire from this pass.
    while (scanned < held) {
        uint8_t byte = FInRing[size_t((tail + scanned) % SioInRingSize)];
        for (TSioDataTriggerRecord& t : FDataTriggers)
            if (!t.Matched && t.Matcher.Feed(byte)) {
                t.Matched = true;
                longest = std::max(longest, int(t.Matcher.Length()));
            }
        ++scanned;
        // FScanTotal counts every byte scanned. Comparing it with FLastAvailTotal keeps the same
        // data from being reported available twice.
        ++FScanTotal;
        if (longest > 0)
            break;
    }
    {
        std::lock_guard in(FInputSection);
        // Stores the progress, capped at what the ring holds now.
        FScanned = std::min(scanned, HeldLocked());
    }
    // Bytes that arrive while nobody listens stay news: the first handler
    // registered hears of them at the next pass (a terminal attached just
    // after the port opened shows what the peer said at once).
    if (longest == 0) {
        // With a length trigger of 4, 6 held bytes and no match, handlers get SIO_TRIGGERAVAIL
        // with 6.
        if (FLenTrigger && FHandlersPresent && FLastAvailTotal != FScanTotal && held >= FLenTrigger) {
            FLastAvailTotal = FScanTotal;
            data.unlock();
            if (FLoggingOn)
                AddDispatchEntry(dtTrigger, 5, uint32_t(held), nullptr, 0);
            SendNotify(SIO_TRIGGERAVAIL, uint16_t(std::min(held, 0xFFFF)), 0);
            return true;
        }
        return false;
    }
    // These are the bytes ahead of the matched text. With 10 scanned and a 3-byte match there are
    // 7, and they are announced first if they reach the length trigger.
    int before = scanned - longest;
    bool avail = FLenTrigger && FHandlersPresent && FLastAvailTotal != FScanTotal && before >= FLenTrigger;
    if (avail)
        FLastAvailTotal = FScanTotal;
    // Matches are gathered with their text lengths, starting from the last registered trigger. The
    // length travels in the notification's low word.
    for (auto it = FDataTriggers.rbegin(); it != FDataTriggers.rend(); ++it)
        if (it->Matched) {
            it->Matched = false;
            matches.emplace_back(it->Handle, uint16_t(it->Matcher.Length()));
        }
    // The lock is released before notifying, because SendNotify takes FDataSection itself and
    // handlers may change triggers.
    data.unlock();
    if (avail) {
        if (FLoggingOn)
            AddDispatchEntry(dtTrigger, 5, uint32_t(before), nullptr, 0);
        SendNotify(SIO_TRIGGERAVAIL, uint16_t(before), 0);
    }
    for (auto [handle, length] : matches) {
        if (FLoggingOn)
            AddDispatchEntry(dtTrigger, 7, handle, nullptr, 0);
        SendNotify(SIO_TRIGGERDATA, handle, length);
    }
    return true;
}

bool TSioBaseDispatcher::CheckTriggers()
{
    // Fires at most one trigger per call, checking timers first, then status, then receive.
    return CheckTimerTriggers() || CheckStatusTriggers() || CheckReceiveTriggers();
}

void TSioBaseDispatcher::ProcessDeviceEvents(uint32_t aEventMask, uint8_t aNewErrors, uint8_t aModemLines)
{
    // A bound on each loop: every pass fires one trigger, and triggers fire
    // once until they are set again, so this is never reached in practice.
    constexpr int MaxPasses = 10000;
    // Every change of the lines sets its delta bit, whether or not its event
    // has come yet: the com thread notes the lines before it raises the event,
    // and a pass in between must not take the change in without its delta.
    // The user interface thread clears delta bits meanwhile, hence the
    // compare and exchange.
    uint8_t old = FModemStatus;
    uint8_t deltas = 0;
    for (;;) {
        deltas = 0;
        if ((old ^ aModemLines) & CTSMask)
            deltas |= DeltaCTSMask;
        if ((old ^ aModemLines) & DSRMask)
            deltas |= DeltaDSRMask;
        if ((old ^ aModemLines) & DCDMask)
            deltas |= DeltaDCDMask;
        if ((old & RIMask) && !(aModemLines & RIMask))
            deltas |= DeltaRIMask; // the trailing edge of a ring
        // On failure, compare_exchange_weak reloads old, so the deltas are worked out again from
        // the latest value; deltas already set are kept.
        if (FModemStatus.compare_exchange_weak(old, uint8_t((aModemLines & 0xF0) | (old & 0x0F) | deltas)))
            break;
    }
    // The order is modem changes, then line errors, then new data with the buffer triggers it may
    // affect, then data and length triggers, and timers last.
    if (deltas || (aEventMask & (EV_CTS | EV_DSR | EV_RLSD | EV_RING | EV_RINGTE))) {
        for (int i = 0; i < MaxPasses && CheckStatusTriggers(); ++i) {
        }
    }
    if (aNewErrors) {
        // Errors add up until GetLineError or CheckLineBreak clears them.
        FLineErrors |= aNewErrors;
        for (int i = 0; i < MaxPasses && CheckStatusTriggers(); ++i) {
        }
    }
    ExtractData();
    for (int i = 0; i < MaxPasses && CheckStatusTriggers(); ++i) {
    }
    for (int i = 0; i < MaxPasses && CheckReceiveTriggers(); ++i) {
    }
    ProcessTimerCycle();
}

void TSioBaseDispatcher::ProcessTimerCycle()
{
    // Status and timer checks alternate until neither fires or a close is pending.
    for (int i = 0; i < 10000 && !FClosePending && (CheckStatusTriggers() || CheckTimerTriggers()); ++i) {
    }
    std::lock_guard data(FDataSection);
    // Ends the cycle by clearing every Hit flag set during it.
    if (FStatusHit) {
        for (TSioStatusTrigger& t : FStatusTriggers)
            t.Hit = false;
        FStatusHit = false;
    }
}
