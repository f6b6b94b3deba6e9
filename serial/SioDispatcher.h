#pragma once
// The engine behind one open serial port: the receive and transmit rings,
// the triggers and the handlers told when one fires, line and modem status,
// flow control, the byte trace and the dispatch log. The driver side
// (device, threads) is a derived class, reached through the virtual
// operations.
#include "serial/EventTimer.h"
#include "serial/SioDataTrigger.h"
#include "serial/SioMisc.h"

#include "platform/os/CommPort.h"
#include "platform/os/MessageWindow.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class TComponent;

// Trigger notifications (window messages; the same numbers go to procedure
// and event handlers). lParam is (port-list index << 16) + data.
constexpr UINT SIO_TRIGGERAVAIL = 0x7E01;
constexpr UINT SIO_TRIGGERDATA = 0x7E02;
constexpr UINT SIO_TRIGGERTIMER = 0x7E03;
constexpr UINT SIO_TRIGGERSTATUS = 0x7E04;
// How long a trigger message to a window may wait for its thread.
constexpr UINT SioNotifyTimeoutMs = 3000;

// The receive ring holds this many bytes whatever input size is asked for.
constexpr int SioInRingSize = 8192;
constexpr int SioMaxTriggerLength = 21;
constexpr uint32_t SioMaxTraceEntries = 4000000;

// Status trigger types.
enum : uint16_t { stNotActive, stModem, stLine, stOutBuffFree, stOutBuffUsed, stOutSent };

// Line error bits.
constexpr uint8_t CE_RXOVER = 1;
constexpr uint8_t CE_OVERRUN = 2;
constexpr uint8_t CE_RXPARITY = 4;
constexpr uint8_t CE_FRAME = 8;
constexpr uint8_t CE_BREAK = 16;

// The modem-status byte: lines in the high nibble, their changes in the low.
constexpr uint8_t DeltaCTSMask = 0x01;
constexpr uint8_t DeltaDSRMask = 0x02;
constexpr uint8_t DeltaRIMask = 0x04;
constexpr uint8_t DeltaDCDMask = 0x08;
constexpr uint8_t CTSMask = 0x10;
constexpr uint8_t DSRMask = 0x20;
constexpr uint8_t RIMask = 0x40;
constexpr uint8_t DCDMask = 0x80;

// Device events.
constexpr uint32_t EV_RXCHAR = 0x0001;
constexpr uint32_t EV_CTS = 0x0008;
constexpr uint32_t EV_DSR = 0x0010;
constexpr uint32_t EV_RLSD = 0x0020;
constexpr uint32_t EV_BREAK = 0x0040;
constexpr uint32_t EV_ERR = 0x0080;
constexpr uint32_t EV_RING = 0x0100;
constexpr uint32_t EV_RINGTE = 0x2000;

// InitPort options.
constexpr uint32_t ipAssertDTR = 0x01;
constexpr uint32_t ipAssertRTS = 0x02;
constexpr uint32_t ipAutoDTR = 0x10;
constexpr uint32_t ipAutoRTS = 0x20;

// Hardware flow options.
constexpr uint32_t hfUseDTR = 1;
constexpr uint32_t hfUseRTS = 2;
constexpr uint32_t hfRequireDSR = 4;
constexpr uint32_t hfRequireCTS = 8;
// Software flow options.
constexpr uint32_t sfTransmitFlow = 1;
constexpr uint32_t sfReceiveFlow = 2;

// Flow states (the component's TFlowControlState + 1).
enum : int32_t {
    fsOff = 1,
    fsOn = 2,
    fsDsrHold = 3,
    fsCtsHold = 4,
    fsDcdHold = 5,
    fsXOutHold = 6,
    fsXInHold = 7,
    fsXBothHold = 8
};

struct COMSTAT {
    DWORD cbInQue = 0;
    DWORD cbOutQue = 0;
};

// A trigger handler that is a plain procedure.
using TSioTriggerProc = void (*)(UINT Msg, WPARAM wParam, LPARAM lParam);
// A trigger handler that is a method: the key tells registrations apart.
using TSioNotifyEvent = std::function<void(uint32_t Msg, uint32_t wParam, int32_t lParam)>;

struct TSioTimerTrigger {
    uint16_t Handle = 0;
    EventTimer Timer;
    int32_t Ticks = 0;
    bool Active = false;
};

struct TSioDataTriggerRecord {
    uint16_t Handle = 0;
    TSioDataTriggerMatcher Matcher;
    bool Matched = false;
};

struct TSioStatusTrigger {
    uint16_t Handle = 0;
    uint16_t Type = stNotActive;
    uint16_t Value = 0;
    bool Enabled = false;
    bool Hit = false;
    uint8_t ModemSnapshot = 0;
};

// The triggers copied out across a close and reopen.
struct TTriggerSave {
    uint16_t LenTrigger = 0;
    std::vector<TSioTimerTrigger> Timers;
    std::vector<TSioDataTriggerRecord> Data;
    std::vector<TSioStatusTrigger> Status;
    uint16_t NextHandle = 1;
    bool Saved = false;
};

class TSioBaseDispatcher {
public:
    explicit TSioBaseDispatcher(TComponent* aOwner);
    virtual ~TSioBaseDispatcher();
    TSioBaseDispatcher(const TSioBaseDispatcher&) = delete;
    TSioBaseDispatcher& operator=(const TSioBaseDispatcher&) = delete;

    TComponent* Owner() const { return FOwner; }
    int PortIndex() const { return FPortIndex; }
    std::string ComName;

    // The driver.
    virtual int32_t EscapeComFunction(DWORD aFunction) = 0;
    // Queue 0 the output, 1 the input.
    virtual int32_t FlushCom(int aQueue) = 0;
    virtual int32_t GetComError(COMSTAT& aStat) = 0;
    virtual int32_t GetComState(DCB& aDCB) = 0;
    virtual int32_t SetComState(const DCB& aDCB) = 0;
    // Bytes read (never waits); negative on failure.
    virtual int32_t ReadCom(uint8_t* aBuf, int aSize) = 0;
    // Queues bytes for the device; the count taken, negative on failure.
    virtual int32_t WriteCom(const uint8_t* aBuf, int aSize) = 0;
    virtual int32_t SetupCom(int aInSize, int aOutSize) = 0;
    virtual int32_t OpenCom(const std::string& aName, int aInSize, int aOutSize) = 0;
    virtual int32_t CloseCom() = 0;
    virtual void StartDispatcher() = 0;
    virtual void StopDispatcher() = 0;
    virtual int32_t ProcessCommunications() = 0;
    virtual void SetThreadBoost(uint8_t aBoost);
    virtual void UpdateHandlerFlags(int aUpdate);
    // True while a worker thread of the port still runs.
    virtual bool Active() const { return false; }
    // Sends one byte at once, ahead of the transmit ring (XON and XOFF).
    virtual int32_t TransmitChar(char aChar) = 0;

    // Opening and closing.
    int32_t InitPort(const std::string& aName, int32_t aBaud, uint16_t aParity, uint16_t aDataBits,
                     uint16_t aStopBits, uint16_t aInSize, uint16_t aOutSize, uint32_t aOptions);
    void DonePort();
    bool ClosePending() const { return FClosePending; }
    bool NotificationInProgress() const { return FEventBusy; }

    // Line.
    int32_t SetLine(int32_t aBaud, uint16_t aParity, uint16_t aDataBits, uint16_t aStopBits);
    int32_t GetLine(int32_t& aBaud, uint16_t& aParity, uint16_t& aDataBits, uint16_t& aStopBits);
    int32_t ChangeBaud(int32_t aBaud);
    int32_t SetDtr(bool aOn);
    int32_t SetRts(bool aOn);
    int32_t SetModem(bool aDtr, bool aRts);
    int32_t SendBreak(int32_t aTicks, bool aYield);
    int32_t SetBreak(bool aOn);
    int32_t SetRS485Mode(bool aOn);
    int32_t SetBaseAddress(uint16_t aAddress);
    uint16_t GetBaseAddress() const { return FBaseAddress; }

    // Modem and line status.
    uint8_t GetModemStatus();
    bool CheckCTS();
    bool CheckDSR();
    bool CheckRI();
    bool CheckDCD();
    bool CheckDeltaCTS();
    bool CheckDeltaDSR();
    bool CheckDeltaRI();
    bool CheckDeltaDCD();
    // The accumulated error bits (CE_RXOVER .. CE_FRAME), cleared by the call;
    // the break bit stays for CheckLineBreak.
    int32_t GetLineError();
    bool CheckLineBreak();

    // Reading.
    bool CharReady();
    int32_t PeekChar(char& aChar, uint16_t aIndex);
    int32_t GetChar(char& aChar);
    int32_t PeekBlock(void* aBlock, uint16_t aLen);
    int32_t GetBlock(void* aBlock, uint16_t aLen);
    int32_t InBuffUsed();
    int32_t InBuffFree();
    int32_t FlushInBuffer();

    // Writing.
    int32_t PutChar(char aChar);
    int32_t PutString(const std::string& aText);
    int32_t PutBlock(const void* aBlock, uint32_t aLen);
    int32_t OutBuffUsed();
    int32_t OutBuffFree();
    int32_t FlushOutBuffer();
    void BufferSizes(int32_t& aInSize, int32_t& aOutSize) const;

    // Triggers.
    int32_t AddDataTrigger(const std::string& aData, bool aIgnoreCase);
    int32_t AddDataTriggerLen(const char* aData, bool aIgnoreCase, uint32_t aLen);
    int32_t AddTimerTrigger();
    int32_t AddStatusTrigger(uint16_t aType);
    int32_t RemoveTrigger(uint16_t aHandle);
    void RemoveAllTriggers();
    int32_t SetTimerTrigger(uint16_t aHandle, int32_t aTicks, bool aActivate);
    int32_t ExtendTimer(uint16_t aHandle, int32_t aTicks);
    int32_t TimerTicksRemaining(uint16_t aHandle, int32_t& aTicks);
    int32_t SetStatusTrigger(uint16_t aHandle, uint16_t aValue, bool aActivate);
    int32_t ChangeLengthTrigger(uint16_t aCount);
    int32_t ClassifyStatusTrigger(uint16_t aHandle);
    void SaveTriggers(TTriggerSave& aSave);
    void RestoreTriggers(const TTriggerSave& aSave);
    static void ClearSaveBuffers(TTriggerSave& aSave);

    // Handlers.
    int32_t RegisterWndTriggerHandler(HWND aWindow);
    int32_t RegisterProcTriggerHandler(TSioTriggerProc aProc);
    int32_t RegisterEventTriggerHandler(const void* aKey, TSioNotifyEvent aEvent);
    int32_t RegisterSyncEventTriggerHandler(const void* aKey, TSioNotifyEvent aEvent);
    int32_t DeregisterWndTriggerHandler(HWND aWindow);
    int32_t DeregisterProcTriggerHandler(TSioTriggerProc aProc);
    int32_t DeregisterEventTriggerHandler(const void* aKey);
    void SetEventBusy(bool& aWasBusy, bool aBusy);

    // Options and user pointers.
    void OptionsOn(uint32_t aOptions);
    void OptionsOff(uint32_t aOptions);
    bool OptionsAreOn(uint32_t aOptions) const;
    int32_t SetDataPointer(void* aPointer, int aIndex);
    int32_t GetDataPointer(void*& aPointer, int aIndex) const;

    // Flow control.
    int32_t HWFlowOptions(uint16_t aBufferFull, uint16_t aBufferResume, uint32_t aOptions);
    int32_t HWFlowState();
    int32_t SWFlowEnable(uint16_t aBufferFull, uint16_t aBufferResume, uint32_t aOptions);
    int32_t SWFlowDisable();
    int32_t SWFlowState();
    int32_t SWFlowChars(char aOn, char aOff);
    // Hardware bits in the low byte, software bits in the next, then the
    // XON and XOFF characters.
    uint32_t GetFlowOptions();

    // Trace.
    int32_t InitTracing(uint32_t aEntries);
    void AddTraceEntry(char aKind, char aByte);
    int32_t StartTracing();
    int32_t StopTracing();
    int32_t ClearTracing();
    void AbortTracing();
    int32_t DumpTrace(const std::string& aFileName, bool aInHex, bool aAllHex);
    int32_t AppendTrace(const std::string& aFileName, bool aInHex, bool aAllHex);
    bool TracingOn() const { return FTracingOn; }
    bool HasTrace() const { return !FTrace.empty(); }

    // Dispatch log.
    int32_t InitDispatchLogging(uint32_t aSize);
    void StartDispatchLogging();
    void StopDispatchLogging();
    void ClearDispatchLogging();
    void AbortDispatchLogging();
    int32_t DumpDispatchLog(const std::string& aFileName, bool aInHex, bool aAllHex);
    int32_t AppendDispatchLog(const std::string& aFileName, bool aInHex, bool aAllHex);
    void AddDispatchEntry(uint8_t aType, uint8_t aSubType, uint32_t aData, const void* aBuffer,
                          uint32_t aLen);
    int32_t AddStringToLog(const std::string& aText);
    bool LoggingOn() const { return FLoggingOn; }

    // One cycle of the dispatcher thread: device events of the last mask,
    // reading, status and receive triggers; then the timer cycle.
    void ProcessDeviceEvents(uint32_t aEventMask, uint8_t aNewErrors, uint8_t aModemLines);
    void ProcessTimerCycle();
    // Timer, status and receive triggers, stopping at the first that fires.
    bool CheckTriggers();
    // True when the receive ring cannot take another byte.
    bool RxRingFull();
    // Transmission is held by the peer (XOFF, CTS or DSR low).
    bool TransmitHeld();

protected:
    // Stops the threads and frees the rings.
    virtual void DonePortPrimBase();
    // Runs a synchronised handler on the user-interface thread.
    virtual void SyncCall(const std::function<void()>& aCall) { aCall(); }
    int32_t SetCommStateFix(DCB& aDCB);
    void WaitTxSent();
    void ExtractData();
    // Takes flow-control characters out of received bytes when the peer's
    // XON/XOFF govern transmission; returns the bytes kept.
    int FilterFlowChars(uint8_t* aBuf, int aCount);
    void ApplyReceiveFlow();
    bool SendNotify(UINT aMsg, uint16_t aTrigger, uint16_t aData);
    uint16_t NewHandle();
    int32_t DumpTraceTo(const std::string& aFileName, bool aAppend, bool aInHex, bool aAllHex);
    int32_t DumpLogTo(const std::string& aFileName, bool aAppend, bool aInHex, bool aAllHex);
    bool CheckTimerTriggers();
    bool CheckStatusTriggers();
    bool CheckReceiveTriggers();
    bool StatusTriggerFires(TSioStatusTrigger& aTrigger);
    void CopyOut(uint8_t* aTo, int aFrom, int aLen) const;
    int HeldLocked() const;
    void ConsumeLocked(int aCount);
    void AddTraceBytes(char aKind, const uint8_t* aBytes, size_t aCount);

    TComponent* FOwner;
    int FPortIndex = -1;

    // Receive ring (input section).
    std::recursive_mutex FInputSection;
    std::vector<uint8_t> FInRing;
    int FInHead = 0; // write index
    int FInTail = 0; // read index
    bool FInFull = false;
    // Bytes of the held data already scanned for triggers, counted from the
    // read index, and totals that tell one availability position from the next.
    int FScanned = 0;
    uint64_t FScanTotal = 0;
    uint64_t FLastAvailTotal = UINT64_MAX;
    uint32_t FConsumed = 0;    // by the handler now running
    uint32_t FMaxConsumed = 0; // by any handler of this notification
    bool FDeliveringData = false;

    // Transmit ring (output section).
    std::recursive_mutex FOutputSection;
    std::vector<uint8_t> FOutRing;
    int FOutHead = 0;
    int FOutTail = 0;
    bool FOutFull = false;
    int FOutSize = 0;
    int FInSize = 4096;

    // Everything else (data section).
    std::recursive_mutex FDataSection;
    DCB FDCB;
    COMSTAT FComStat;
    std::atomic<uint8_t> FLineErrors{0};
    std::atomic<uint8_t> FModemStatus{0};
    DWORD FBaud = 0;
    bool FWantDtr = true;
    bool FWantRts = true;
    bool FDtrAuto = false;
    bool FRtsAuto = false;
    bool FRS485 = false;
    uint16_t FBaseAddress = 0;
    uint8_t FThreadBoost = 0;
    uint32_t FOptions = 0;
    void* FDataPointers[3] = {};

    // Flow control: bytes read are checked against these.
    uint16_t FFlowFull = 0;
    uint16_t FFlowResume = 0;
    std::atomic<bool> FXOffReceived{false}; // the peer said stop
    bool FXOffSent = false;                 // we said stop
    bool FHandshakeDropped = false;         // DTR/RTS dropped to say stop

    // Triggers.
    uint16_t FLenTrigger = 0;
    std::vector<TSioTimerTrigger> FTimerTriggers;
    std::vector<TSioDataTriggerRecord> FDataTriggers;
    std::vector<TSioStatusTrigger> FStatusTriggers;
    uint16_t FHandleCounter = 1;
    bool FStatusHit = false;
    std::atomic<bool> FOutSentPending{false};

    // Handlers.
    struct WndHandler {
        HWND Window;
        bool Deleted;
    };
    struct ProcHandler {
        TSioTriggerProc Proc;
        bool Deleted;
    };
    struct EventHandler {
        const void* Key;
        TSioNotifyEvent Event;
        bool Synchronised;
        bool Deleted;
    };
    std::vector<WndHandler> FWndHandlers;
    std::vector<ProcHandler> FProcHandlers;
    std::vector<EventHandler> FEventHandlers;
    bool FHandlersPresent = false;
    bool FWindowNotify = false;
    std::atomic<bool> FEventBusy{false};
    bool FDeletePending = false;
    std::atomic<bool> FClosePending{false};

    // Trace and log, under a lock of their own that is taken last.
    std::mutex FTraceLock;
    bool FTracingOn = false;
    std::vector<uint8_t> FTrace; // kind, byte pairs
    uint32_t FTraceMax = 0;
    uint32_t FTraceHead = 0;
    bool FTraceWrapped = false;
    bool FLoggingOn = false;
    std::vector<uint8_t> FLog;
    size_t FLogHead = 0;
    size_t FLogUsed = 0;
    uint32_t FLogStart = 0;

    bool FDeviceOpen = false;
};

// The ports open in this process.
void LockPortList();
void UnlockPortList();
// The dispatcher at a port-list index, or null; call under the lock.
TSioBaseDispatcher* PortListEntry(int aIndex);
