/*
 * Declares a serial port component whose settings are Qt-style properties backed by private
 * F-fields that carry the defaults, and whose port work is handed to a TSioBaseDispatcher held in
 * a unique_ptr. Every property pairs a getter with a setter, and the sizes cross through int
 * wrappers over uint32_t fields. Trigger events are stored as std::function objects assigned
 * through setters. Window handles and keyed callbacks are both kept as UserRecord entries in one
 * vector. PortState reads only the cached FPortState, and TSioComPort adds nothing but a
 * forwarding constructor.
 */
#pragma once
// The serial port component: the port's settings as properties, opening and
// closing by making and freeing a port dispatcher, settings applied to an
// open port at once, trigger notifications turned into events through a
// hidden window, and registered users told when the port opens, is about to
// close and has closed. Its data, trigger, wait, trace and log operations
// are thin wrappers over the dispatcher.
#include "serial/SioBase.h"
#include "serial/SioDispatcher.h"

#include "platform/os/MessageWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Forward declaration needed because the event typedefs below take a TSioCustomComPort* before the
// class body exists.
class TSioCustomComPort;

// Port-state messages to registered windows.
constexpr UINT SIO_PORTOPEN = 0x7E08;
constexpr UINT SIO_PORTCLOSE = 0x7E09;
constexpr UINT SIO_PORTCLOSING = 0x7E0A;

// The parity names, by TParity.
extern const char* const ParityName[5];

using TTriggerEvent =
    std::function<void(TSioCustomComPort* CP, uint16_t Msg, uint16_t TriggerHandle, uint16_t Data)>;
using TTriggerAvailEvent = std::function<void(TSioCustomComPort* CP, uint16_t Count)>;
using TTriggerHandleEvent = std::function<void(TSioCustomComPort* CP, uint16_t TriggerHandle)>;
using TTriggerDataEvent = TTriggerHandleEvent;
using TTriggerStatusEvent = TTriggerHandleEvent;
using TTriggerTimerEvent = TTriggerHandleEvent;
using TTriggerLineErrorEvent = std::function<void(TSioCustomComPort* CP, uint16_t Error, bool LineBreak)>;
using TWaitCharEvent = std::function<void(TSioCustomComPort* CP, char C)>;
using TPortNotifyEvent = std::function<void(TSioCustomComPort* CP)>;
using TPortCallback = std::function<void(TSioCustomComPort* CP, bool Opening)>;

// Owns both its dispatcher and its hidden message window through unique_ptr, so neither outlives
// the component.
class TSioCustomComPort : public TSioBaseComponent {
    Q_OBJECT
public:
    // Five enumerators, pNone = 0 through pSpace = 4, so any TParity value indexes ParityName[5]
    // within bounds.
    enum TParity { pNone, pOdd, pEven, pMark, pSpace };
    Q_ENUM(TParity)
    enum TDeviceLayer { dlWin32, dlWinsock };
    Q_ENUM(TDeviceLayer)
    enum TTapiMode { tmNone, tmAuto, tmOn, tmOff };
    Q_ENUM(TTapiMode)
    enum TPortState { psClosed, psShuttingDown, psOpen };
    // These are bit positions, not masks: hwfUseDTR plus hwfRequireCTS gives (1 << 0) | (1 << 3) =
    // 9. All four bits fit the uint8_t set type and the int HWFlowOptions field.
    enum THWFlowOptions { hwfUseDTR, hwfUseRTS, hwfRequireDSR, hwfRequireCTS };
    // A set of THWFlowOptions, bit n = option n.
    using THWFlowOptionSet = uint8_t;
    enum TSWFlowOptions { swfNone, swfReceive, swfTransmit, swfBoth };
    Q_ENUM(TSWFlowOptions)
    enum TFlowControlState {
        fcOff,
        fcOn,
        fcDsrHold,
        fcCtsHold,
        fcDcdHold,
        fcXOutHold,
        fcXInHold,
        fcXBothHold
    };
    // One enum serves both the Tracing and the Logging property. SetTraceLogState picks the stream
    // by its bool, and ApplyTraceLog receives it as the matching TraceLogOps.
    enum TTraceLogState { tlOff, tlOn, tlDump, tlAppend, tlClear, tlPause };
    Q_ENUM(TTraceLogState)
    enum TSioCallbackType { ctOpen, ctClosing, ctClosed };
    enum TSioThreadBoost { tbNone, tbPlusOne, tbPlusTwo };
    using TPortCallbackEx = std::function<void(TSioCustomComPort* CP, TSioCallbackType CallbackType)>;

private:
    // Each property's READ and WRITE name the accessors declared under public. TraceSize and
    // LogSize use the Int variants because those fields are uint32_t and the property type is int.
    Q_PROPERTY(TDeviceLayer DeviceLayer READ GetDeviceLayer WRITE SetDeviceLayer)
    Q_PROPERTY(int ComNumber READ GetComNumber WRITE SetComNumber)
    Q_PROPERTY(int Baud READ GetBaud WRITE SetBaud)
    Q_PROPERTY(bool PromptForPort READ GetPromptForPort WRITE SetPromptForPort)
    Q_PROPERTY(TParity Parity READ GetParity WRITE SetParity)
    Q_PROPERTY(int DataBits READ GetDataBits WRITE SetDataBits)
    Q_PROPERTY(int StopBits READ GetStopBits WRITE SetStopBits)
    Q_PROPERTY(int InSize READ GetInSize WRITE SetInSize)
    Q_PROPERTY(int OutSize READ GetOutSize WRITE SetOutSize)
    Q_PROPERTY(bool AutoOpen READ GetAutoOpen WRITE SetAutoOpen)
    Q_PROPERTY(bool Open READ GetOpen WRITE SetOpen)
    Q_PROPERTY(bool DTR READ GetDTR WRITE SetDTR)
    Q_PROPERTY(bool RTS READ GetRTS WRITE SetRTS)
    Q_PROPERTY(int HWFlowOptions READ GetHWFlowOptions WRITE SetHWFlowOptions)
    Q_PROPERTY(TSWFlowOptions SWFlowOptions READ GetSWFlowOptions WRITE SetSWFlowOptions)
    Q_PROPERTY(int BufferFull READ GetBufferFull WRITE SetBufferFull)
    Q_PROPERTY(int BufferResume READ GetBufferResume WRITE SetBufferResume)
    Q_PROPERTY(TTraceLogState Tracing READ GetTracing WRITE SetTracing)
    Q_PROPERTY(int TraceSize READ GetTraceSizeInt WRITE SetTraceSizeInt)
    Q_PROPERTY(std::string TraceName READ GetTraceName WRITE SetTraceName)
    Q_PROPERTY(bool TraceHex READ GetTraceHex WRITE SetTraceHex)
    Q_PROPERTY(bool TraceAllHex READ GetTraceAllHex WRITE SetTraceAllHex)
    Q_PROPERTY(TTraceLogState Logging READ GetLogging WRITE SetLogging)
    Q_PROPERTY(int LogSize READ GetLogSizeInt WRITE SetLogSizeInt)
    Q_PROPERTY(std::string LogName READ GetLogName WRITE SetLogName)
    Q_PROPERTY(bool LogHex READ GetLogHex WRITE SetLogHex)
    Q_PROPERTY(bool LogAllHex READ GetLogAllHex WRITE SetLogAllHex)
    Q_PROPERTY(bool UseEventWord READ GetUseEventWord WRITE SetUseEventWord)
    Q_PROPERTY(bool RS485Mode READ GetRS485Mode WRITE SetRS485Mode)

public:
    explicit TSioCustomComPort(TComponent* AOwner);
    ~TSioCustomComPort() override;

    // Settings.
    TDeviceLayer GetDeviceLayer() const { return FDeviceLayer; }
    void SetDeviceLayer(TDeviceLayer Value);
    int GetComNumber() const { return FComNumber; }
    void SetComNumber(int Value);
    int GetBaud() const { return FBaud; }
    void SetBaud(int Value);
    bool GetPromptForPort() const { return FPromptForPort; }
    void SetPromptForPort(bool Value) { FPromptForPort = Value; }
    TParity GetParity() const { return FParity; }
    void SetParity(TParity Value);
    int GetDataBits() const { return FDataBits; }
    void SetDataBits(int Value);
    int GetStopBits() const { return FStopBits; }
    void SetStopBits(int Value);
    int GetInSize() const { return FInSize; }
    void SetInSize(int Value);
    int GetOutSize() const { return FOutSize; }
    void SetOutSize(int Value);
    bool GetAutoOpen() const { return FAutoOpen; }
    void SetAutoOpen(bool Value) { FAutoOpen = Value; }
    bool GetOpen() const { return FOpen; }
    void SetOpen(bool Value);
    bool GetDTR() const { return FDTR; }
    void SetDTR(bool Value);
    bool GetRTS() const { return FRTS; }
    void SetRTS(bool Value);
    int GetHWFlowOptions() const { return FHWFlowOptions; }
    void SetHWFlowOptions(int Value);
    TSWFlowOptions GetSWFlowOptions() const { return FSWFlowOptions; }
    void SetSWFlowOptions(TSWFlowOptions Value);
    char GetXOnChar() const { return FXOnChar; }
    void SetXOnChar(char Value);
    char GetXOffChar() const { return FXOffChar; }
    void SetXOffChar(char Value);
    int GetBufferFull() const { return FBufferFull; }
    void SetBufferFull(int Value);
    int GetBufferResume() const { return FBufferResume; }
    void SetBufferResume(int Value);
    TTraceLogState GetTracing() const { return FTracing; }
    void SetTracing(TTraceLogState Value);
    uint32_t GetTraceSize() const { return FTraceSize; }
    void SetTraceSize(uint32_t Value);
    // A plain cast of the uint32_t field. The matching setter below clamps first.
    int GetTraceSizeInt() const { return int(FTraceSize); }
    // Negative input is clamped before the cast to uint32_t, so -5 stores 0 and 12000 stores
    // 12000.
    void SetTraceSizeInt(int Value) { SetTraceSize(uint32_t(std::max(Value, 0))); }
    std::string GetTraceName() const { return FTraceName; }
    void SetTraceName(const std::string& Value) { FTraceName = Value; }
    bool GetTraceHex() const { return FTraceHex; }
    void SetTraceHex(bool Value) { FTraceHex = Value; }
    bool GetTraceAllHex() const { return FTraceAllHex; }
    void SetTraceAllHex(bool Value) { FTraceAllHex = Value; }
    TTraceLogState GetLogging() const { return FLogging; }
    void SetLogging(TTraceLogState Value);
    uint32_t GetLogSize() const { return FLogSize; }
    void SetLogSize(uint32_t Value);
    int GetLogSizeInt() const { return int(FLogSize); }
    // Same clamp as SetTraceSizeInt, applied to FLogSize.
    void SetLogSizeInt(int Value) { SetLogSize(uint32_t(std::max(Value, 0))); }
    std::string GetLogName() const { return FLogName; }
    void SetLogName(const std::string& Value) { FLogName = Value; }
    bool GetLogHex() const { return FLogHex; }
    void SetLogHex(bool Value) { FLogHex = Value; }
    bool GetLogAllHex() const { return FLogAllHex; }
    void SetLogAllHex(bool Value) { FLogAllHex = Value; }
    // Always reports true. The setter below is an empty virtual, so setting it has no effect
    // unless a subclass overrides it.
    bool GetUseMSRShadow() const { return true; }
    virtual void SetUseMSRShadow(bool) {}
    bool GetUseEventWord() const { return FUseEventWord; }
    void SetUseEventWord(bool Value);
    // Plain public fields with defaults and no setter, so assigning them runs no code.
    uint16_t CommNotificationLevel = 10;
    TTapiMode TapiMode = tmAuto;
    bool GetRS485Mode() const { return FRS485Mode; }
    void SetRS485Mode(bool Value);
    uint16_t GetTriggerLength() const { return FTriggerLength; }
    void SetTriggerLength(uint16_t Value);
    TSioThreadBoost GetThreadBoost() const { return FThreadBoost; }
    void SetThreadBoost(TSioThreadBoost Value);
    void SetBaseAddress(uint16_t Value);

    // Events; assigning a trigger event goes through its setter so the
    // dispatcher learns whether its window wants messages.
    void SetOnTrigger(TTriggerEvent Value);
    // Each of these setters takes its function by value, as SetOnTrigger does.
    void SetOnTriggerAvail(TTriggerAvailEvent Value);
    void SetOnTriggerData(TTriggerDataEvent Value);
    void SetOnTriggerStatus(TTriggerStatusEvent Value);
    void SetOnTriggerTimer(TTriggerTimerEvent Value);
    void SetOnTriggerLineError(TTriggerLineErrorEvent Value);
    void SetOnTriggerModemStatus(TPortNotifyEvent Value);
    void SetOnTriggerOutbuffFree(TPortNotifyEvent Value);
    void SetOnTriggerOutbuffUsed(TPortNotifyEvent Value);
    void SetOnTriggerOutSent(TPortNotifyEvent Value);
    // Only three trigger events have getters. They return const references to the stored
    // functions, so callers can test them for emptiness or call them without copying.
    const TTriggerAvailEvent& GetOnTriggerAvail() const { return FOnTriggerAvail; }
    const TTriggerStatusEvent& GetOnTriggerStatus() const { return FOnTriggerStatus; }
    const TTriggerTimerEvent& GetOnTriggerTimer() const { return FOnTriggerTimer; }
    // Unlike the trigger events, these three are public fields with no setter, so assigning them
    // runs no code.
    TPortNotifyEvent OnPortOpen;
    TPortNotifyEvent OnPortClose;
    TWaitCharEvent OnWaitChar;

    // Status; neutral answers while the port is not open.
    bool GetDSR();
    bool GetCTS();
    bool GetDCD();
    bool GetRI();
    bool GetDeltaDSR();
    bool GetDeltaCTS();
    bool GetDeltaDCD();
    bool GetDeltaRI();
    bool GetLineBreak();
    // The error bits (CE_RXOVER .. CE_FRAME) since the last call.
    uint16_t GetLineError();
    // Returned as one byte, where the single-line getters above each return bool.
    uint8_t GetModemStatus();
    int32_t GetInBuffUsed();
    int32_t GetInBuffFree();
    int32_t GetOutBuffUsed();
    int32_t GetOutBuffFree();
    uint16_t GetBaseAddress();
    TFlowControlState GetFlowState();
    // Reads the cached FPortState only and never asks the dispatcher, so it also works while no
    // dispatcher exists.
    TPortState PortState() const { return FPortState; }

    // Users told about opening and closing.
    void RegisterUser(HWND Handle);
    void RegisterUserEx(HWND Handle);
    // Key is compared as an opaque pointer and is the only handle DeregisterUserCallback has. Any
    // stable address, for example the registering object's this, serves.
    void RegisterUserCallback(const void* Key, TPortCallback Callback);
    // Keyed like RegisterUserCallback, but the callback receives a TSioCallbackType instead of a
    // bool. It is removed with DeregisterUserCallbackEx.
    void RegisterUserCallbackEx(const void* Key, TPortCallbackEx CallbackEx);
    void DeregisterUser(HWND Handle);
    void DeregisterUserCallback(const void* Key);
    void DeregisterUserCallbackEx(const void* Key);

    // The terminal that answers the host through this port (nil: none).
    void* TerminalLink = nullptr;
    // Makes the dispatcher instead of the device layer (tests, other drivers).
    std::function<TSioBaseDispatcher*(TSioCustomComPort*)> DispatcherFactory;
    // Asked for a port number when ComNumber is 0 and PromptForPort is on;
    // 0 means cancelled. Unset: the port selection dialog, when one is installed.
    static std::function<int()>& PortPrompt();

    // Three ways to reach the dispatcher. Dispatcher() returns the unique_ptr's raw pointer, which
    // may be null and must never be deleted by the caller, since FDispatcher keeps ownership.
    TSioBaseDispatcher* GetDispatcher();
    TSioBaseDispatcher* ValidDispatcher();
    TSioBaseDispatcher* Dispatcher() const { return FDispatcher.get(); }
    void ForcePortOpen();
    // Static, so names can be built for any port number without an instance.
    static std::string ComName(int N);
    // Static lookup that starts from an owner component rather than from a port instance.
    static TSioCustomComPort* SearchComPort(TComponent* Owner);

    // Data.
    bool CharReady();
    // The byte at Count (1-based) without taking it; #0 when there is none
    // (Status tells a real NUL from none).
    char PeekChar(uint16_t Count, int32_t* Status = nullptr);
    // Status is optional. Pass a pointer when a returned #0 must be told apart from no data, as
    // with PeekChar.
    char GetChar(int32_t* Status = nullptr);
    void PeekBlock(void* Block, uint16_t Len);
    void GetBlock(void* Block, uint16_t Len);
    void PutChar(char C);
    void PutString(const std::string& S);
    // The only put call that returns a status. PutChar and PutString return nothing.
    int32_t PutBlock(const void* Block, uint16_t Len);
    void FlushInBuffer();
    void FlushOutBuffer();
    void ProcessCommunications();
    // The Yield flag is passed straight through, as with WaitForString.
    void SendBreak(uint16_t Ticks, bool Yield);
    void SetBreak(bool BreakOn);

    // Triggers.
    uint16_t AddDataTrigger(const std::string& Data, bool IgnoreCase);
    // Returns a handle to pass to SetTimerTrigger, then to RemoveTrigger. The same uint16_t handle
    // comes back as TriggerHandle in the trigger events.
    uint16_t AddTimerTrigger();
    // SType picks the status kind, and SetStatusTrigger later arms it with a Value through the
    // returned handle.
    uint16_t AddStatusTrigger(uint16_t SType);
    void SetTimerTrigger(uint16_t TriggerHandle, int32_t Ticks, bool Activate);
    void SetStatusTrigger(uint16_t TriggerHandle, uint16_t Value, bool Activate);
    void RemoveTrigger(uint16_t TriggerHandle);
    void RemoveAllTriggers();

    // Waiting for text.
    bool CheckForString(uint8_t& Index, char C, const std::string& ReceivedString, bool IgnoreCase);
    // Timeout is signed int32_t, like Ticks in SetTimerTrigger.
    bool WaitForString(const std::string& S, int32_t Timeout, bool Yield, bool IgnoreCase);
    // Returns uint16_t rather than bool, unlike WaitForString.
    uint16_t WaitForMultiString(const std::string& S, int32_t Timeout, bool Yield, bool IgnoreCase,
                                char SepChar);
    void PrepareWait();

    // Trace and log.
    void AddStringToLog(const std::string& S);
    void AddTraceEntry(char CurEntry, char CurCh);
    // NumEntries is uint32_t, the same width as FTraceSize.
    void InitTracing(uint32_t NumEntries);
    void StartTracing();
    void StopTracing();
    void DumpTrace(const std::string& FName, bool InHex);
    void AppendTrace(const std::string& FName, bool InHex);
    void ClearTracing();
    void AbortTracing();
    // Size is uint32_t, the same width as FLogSize.
    void InitLogging(uint32_t Size);
    void StartLogging();
    void StopLogging();
    void DumpLog(const std::string& FName, bool InHex);
    void AppendLog(const std::string& FName, bool InHex);
    void ClearLogging();
    void AbortLogging();

    void Loaded() override;
    void Assign(TPersistent* Source) override;

    // The hidden window's procedure.
    void HiddenWndProc(TMessage& Message);

protected:
    // Protected virtual, so a subclass can override it. It returns a raw dispatcher pointer.
    virtual TSioBaseDispatcher* ActivateDeviceLayer();
    virtual void DeviceLayerChanged() {}
    virtual int32_t InitializePort();
    virtual void RegisterComPort(bool Enabling);
    virtual void ValidateComport();
    // The protected virtuals from here to WaitChar are the per-kind handlers whose public events
    // are the F-fields at the end of the class. A subclass can override any one of them.
    virtual void Trigger(uint16_t Msg, uint16_t TriggerHandle, uint16_t Data);
    virtual void TriggerAvail(uint16_t Count);
    virtual void TriggerData(uint16_t TriggerHandle);
    virtual void TriggerStatus(uint16_t TriggerHandle);
    virtual void TriggerTimer(uint16_t TriggerHandle);
    virtual void UpdateHandlerFlag();
    virtual void TriggerLineError(uint16_t Error, bool LineBreak);
    virtual void TriggerModemStatus();
    virtual void TriggerOutbuffFree();
    virtual void TriggerOutbuffUsed();
    virtual void TriggerOutSent();
    virtual void WaitChar(char C);
    virtual void DonePort();
    virtual void PortOpen();
    virtual void PortClose();
    virtual void PortClosing();
    virtual void InitPort();

private:
    // One record type for both kinds of user. Every field has a null, empty or false default, so a
    // record filled for a window leaves the callback fields empty, and the reverse.
    struct UserRecord {
        HWND Handle = nullptr;
        const void* Key = nullptr;
        TPortCallback Callback;
        TPortCallbackEx CallbackEx;
        bool Extended = false;
    };
    // Runs an operation on the dispatcher unless the port is shutting down;
    // a negative status raises.
    int32_t Checked(int32_t Status);
    void FinishClose();
    void TellUsers(TSioCallbackType Type);
    // A trace or log operation: nothing while shutting down; State takes
    // After (-1: unchanged) once the call succeeded.
    void TraceLogCall(TTraceLogState& State, int After,
                      const std::function<int32_t(TSioBaseDispatcher*)>& Call);
    void ReapplyFlow();
    // What the trace and the log state machine do on the dispatcher.
    struct TraceLogOps {
        std::function<void()> Abort;
        std::function<int32_t()> Resume;
        std::function<void()> Pause;
        std::function<int32_t()> Clear;
        std::function<int32_t()> Init;
        std::function<int32_t(bool append)> Write;
    };
    TraceLogOps TracingOps();
    TraceLogOps LoggingOps();
    // State is taken by reference, so the call updates FTracing or FLogging in place, whichever
    // the caller passes.
    void ApplyTraceLog(TTraceLogState& State, TTraceLogState Value, const TraceLogOps& Ops);
    void SetTraceLogState(TTraceLogState& State, TTraceLogState Value, bool Tracing);
    void RestartTraceLog(TTraceLogState& State, bool Tracing);
    // Each of these three tests one bit of ComponentState, so several can be true at once.
    bool Designing() const { return ComponentState & csDesigning; }
    bool Loading() const { return ComponentState & csLoading; }
    bool Destroying() const { return ComponentState & csDestroying; }
    bool AnyTriggerEvent() const;

    bool FReapply = false;
    TPortState FPortState = psClosed;
    bool FReopenPending = false;
    bool FOpenOnLoad = false;
    std::vector<UserRecord> FUsers;
    bool FTriggersSaved = false;
    // Paired with the FTriggersSaved flag just above.
    TTriggerSave FTriggerSave;
    bool FWaitBusy = false;
    int FEventDepth = 0; // events of this port running on the stack
    bool FWaitPrepared = false;
    // The hidden window behind HiddenWndProc.
    std::unique_ptr<MessageWindow> FWindow;
    TDeviceLayer FDeviceLayer = dlWin32;
    // The only owner of the dispatcher.
    std::unique_ptr<TSioBaseDispatcher> FDispatcher;
    // With FPromptForPort defaulting to true, a new component sits in the prompt case until a port
    // number is set.
    int FComNumber = 0;
    // The defaults give 19200 baud, 8 data bits, no parity and 1 stop bit, with 4096-byte receive
    // and transmit buffers.
    int FBaud = 19200;
    TParity FParity = pNone;
    int FDataBits = 8;
    int FStopBits = 1;
    int FInSize = 4096;
    int FOutSize = 4096;
    bool FOpen = false;
    bool FPromptForPort = true;
    bool FAutoOpen = true;
    bool FRS485Mode = false;
    TSioThreadBoost FThreadBoost = tbNone;
    bool FDTR = true;
    bool FRTS = true;
    // Both thresholds start at 0.
    int FBufferFull = 0;
    int FBufferResume = 0;
    int FHWFlowOptions = 0;
    TSWFlowOptions FSWFlowOptions = swfNone;
    // 17 and 19 are the ASCII DC1 and DC3 codes, the usual XON and XOFF characters.
    char FXOnChar = 17;
    char FXOffChar = 19;
    TTraceLogState FTracing = tlOff;
    // Default of 10000 entries, within the int range the Int wrappers expose.
    uint32_t FTraceSize = 10000;
    std::string FTraceName = "KIVO.TRC";
    bool FTraceHex = true;
    bool FTraceAllHex = false;
    TTraceLogState FLogging = tlOff;
    // Default of 10000, the same as the trace size.
    uint32_t FLogSize = 10000;
    std::string FLogName = "KIVO.LOG";
    bool FLogHex = true;
    bool FLogAllHex = false;
    // Event-word mode is on by default.
    bool FUseEventWord = true;
    // A trigger length of 1 by default.
    uint16_t FTriggerLength = 1;
    // An empty std::function means no handler is assigned. These are filled only through the
    // SetOnTrigger... setters.
    TTriggerEvent FOnTrigger;
    TTriggerAvailEvent FOnTriggerAvail;
    TTriggerDataEvent FOnTriggerData;
    TTriggerStatusEvent FOnTriggerStatus;
    TTriggerTimerEvent FOnTriggerTimer;
    TTriggerLineErrorEvent FOnTriggerLineError;
    TPortNotifyEvent FOnTriggerModemStatus;
    TPortNotifyEvent FOnTriggerOutbuffFree;
    TPortNotifyEvent FOnTriggerOutbuffUsed;
    TPortNotifyEvent FOnTriggerOutSent;
};

// The published form: only the properties.
class TSioComPort : public TSioCustomComPort {
    Q_OBJECT
public:
    // Forwards the owner unchanged and adds no state of its own.
    explicit TSioComPort(TComponent* AOwner) : TSioCustomComPort(AOwner) {}
};
