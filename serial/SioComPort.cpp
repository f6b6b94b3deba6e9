/*
 * Implements the serial port component. Its settings live in fields while the port is closed and
 * are pushed to a dispatcher object while it is open. InitPort builds the dispatcher, opens the
 * device and replays every setting with FReapply set, so values equal to the stored ones are still
 * sent. DonePort saves the triggers and tells users, then finishes at once or, when called from
 * inside a port event, posts SIO_PORTCLOSING so the hidden window finishes later. Dispatcher
 * notifications arrive through that window in HiddenWndProc and fan out to the event handlers.
 * Data, trigger, trace and log calls go through ValidDispatcher, which may open the port
 * automatically.
 */
#include "serial/SioComPort.h"

#include "serial/SioErrors.h"
#include "serial/SioExceptions.h"
#include "serial/SioQuit.h"
#include "serial/SioSelCom.h"
#include "serial/SioWin32Dispatcher.h"

#include "platform/rtl/Thread.h"

#include <chrono>
#include <thread>

const char* const ParityName[5] = {"None", "Odd", "Even", "Mark", "Space"};

namespace {

// The hidden window through which the dispatcher's threads reach the port.
class TSioComWindow : public MessageWindow {
public:
    // The window refers to its port without owning it; the port owns the window through FWindow
    // and resets it in its destructor.
    explicit TSioComWindow(TSioCustomComPort* aPort) : FPort(aPort) {}
    // Every message goes to the port, which filters out the ones it does not handle.
    void WndProc(TMessage& Message) override { FPort->HiddenWndProc(Message); }

private:
    TSioCustomComPort* FPort;
};

constexpr uint32_t OptionUseEventWord = 4;

} // namespace

std::function<int()>& TSioCustomComPort::PortPrompt()
{
    // One prompt is shared by all ports; when set, ValidateComport calls it instead of
    // SioSelectComPort.
    static std::function<int()> prompt;
    return prompt;
}

TSioCustomComPort::TSioCustomComPort(TComponent* AOwner) : TSioBaseComponent(AOwner) {}

TSioCustomComPort::~TSioCustomComPort()
{
    // Set before closing so that the Destroying() checks in FinishClose and the Deregister calls
    // take their destroying path.
    ComponentState |= csDestroying;
    if (FPortState == psOpen)
        DonePort();
    // A close still waiting for the port's threads ends here.
    while (FDispatcher && FDispatcher->Active()) {
        // Running synchronized calls and sent messages lets the dispatcher's threads finish any
        // notification they are blocked delivering to this thread.
        CheckSynchronize();
        ProcessSentMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FDispatcher.reset();
    FWindow.reset();
    // Frees trigger data saved by DonePort or Assign that no reopen used.
    TSioBaseDispatcher::ClearSaveBuffers(FTriggerSave);
}

std::string TSioCustomComPort::ComName(int N)
{
    // Example: 3 gives "COM3".
    return "COM" + std::to_string(N);
}

TSioCustomComPort* TSioCustomComPort::SearchComPort(TComponent* Owner)
{
    // Depth-first over the owner's components: the first port found, either a direct child or
    // nested inside one, is returned; null when there is no owner or no port.
    if (!Owner)
        return nullptr;
    for (int i = 0; i < Owner->ComponentCount(); ++i) {
        TComponent* c = Owner->Components(i);
        if (auto* port = dynamic_cast<TSioCustomComPort*>(c))
            return port;
        if (auto* inner = SearchComPort(c))
            return inner;
    }
    return nullptr;
}

int32_t TSioCustomComPort::Checked(int32_t Status)
{
    return CheckException(this, Status);
}

// Opening and closing.

TSioBaseDispatcher* TSioCustomComPort::ActivateDeviceLayer()
{
    // An installed factory takes precedence over the device layer and may supply any dispatcher.
    if (DispatcherFactory)
        return DispatcherFactory(this);
    // Only the Win32 layer has a built-in dispatcher; any other layer raises ENullApi.
    if (FDeviceLayer != dlWin32)
        throw ENullApi(ecNullApi, false);
    return new TSioWin32Dispatcher(this);
}

void TSioCustomComPort::ValidateComport()
{
    // A configured port number is used as it stands; only 0 leads to the prompt or an error.
    if (FComNumber != 0)
        return;
    if (!FPromptForPort)
        throw ENoPortSelected(ecNoPortSelected, false);
    // The installed prompt takes precedence over the selection dialog; an answer of 0 or below
    // counts as cancelled.
    int chosen = PortPrompt() ? PortPrompt()() : SioSelectComPort();
    if (chosen <= 0)
        throw ENoPortSelected(ecNoPortSelected, false);
    FComNumber = chosen;
}

int32_t TSioCustomComPort::InitializePort()
{
    // Asserting DTR or RTS at open follows those settings, and automatic DTR or RTS follows the
    // hardware flow bits that use them.
    uint32_t options = (FDTR ? ipAssertDTR : 0) | (FRTS ? ipAssertRTS : 0) |
                       ((FHWFlowOptions & (1 << hwfUseDTR)) ? ipAutoDTR : 0) |
                       ((FHWFlowOptions & (1 << hwfUseRTS)) ? ipAutoRTS : 0);
    return FDispatcher->InitPort("\\\\.\\" + ComName(FComNumber), FBaud, uint16_t(FParity),
                                 uint16_t(FDataBits), uint16_t(FStopBits), uint16_t(FInSize),
                                 uint16_t(FOutSize), options);
}

void TSioCustomComPort::InitPort()
{
    if (TapiMode != tmOn)
        ValidateComport();
    // Any earlier dispatcher is replaced, and ComName is set before InitializePort runs.
    FDispatcher.reset(ActivateDeviceLayer());
    FDispatcher->ComName = ComName(FComNumber);
    try {
        int32_t status = InitializePort();
        // Device statuses -5, -2 and -3 are mapped to the library's already-open and bad-id codes
        // before the check.
        if (status == -5)
            status = ecAlreadyOpen;
        else if (status == -2 || status == -3)
            status = ecBadId;
        if (status < 0) {
            // CheckException may raise its own exception; if it returns, a plain ESIOException
            // with the status is raised, so a negative status never falls through as open.
            CheckException(this, status);
            throw ESIOException(status, false);
        }
        // The state must be open before the replay, because each setter touches the dispatcher
        // only when FPortState is psOpen.
        FPortState = psOpen;
        UpdateHandlerFlag();
        // FReapply makes every setter below resend its stored value even though it is unchanged;
        // it is cleared after the replay.
        FReapply = true;
        SetTracing(FTracing);
        SetLogging(FLogging);
        SetHWFlowOptions(FHWFlowOptions);
        SetSWFlowOptions(FSWFlowOptions);
        SetXOnChar(FXOnChar);
        SetXOffChar(FXOffChar);
        SetTriggerLength(FTriggerLength);
        SetDTR(FDTR);
        SetRTS(FRTS);
        SetUseEventWord(FUseEventWord);
        SetRS485Mode(FRS485Mode);
        SetThreadBoost(FThreadBoost);
        FReapply = false;
        FOpen = true;
        // The hidden window is registered after the replay, so notifications start once the
        // settings are in place.
        RegisterComPort(true);
        // Triggers saved by an earlier close or by Assign are restored once into the new
        // dispatcher.
        if (FTriggersSaved) {
            FTriggersSaved = false;
            FDispatcher->RestoreTriggers(FTriggerSave);
        }
        // Users and OnPortOpen are told last, once the port is fully usable.
        PortOpen();
    } catch (...) {
        FReapply = false;
        FOpen = false;
        FPortState = psClosed;
        FWindow.reset();
        FDispatcher.reset();
        throw;
    }
}

void TSioCustomComPort::RegisterComPort(bool Enabling)
{
    if (Enabling) {
        // The window is created once and kept until the port deregisters.
        if (!FWindow)
            FWindow = std::make_unique<TSioComWindow>(this);
        FDispatcher->RegisterWndTriggerHandler(FWindow->Handle());
        UpdateHandlerFlag();
    } else if (FWindow) {
        if (FDispatcher)
            FDispatcher->DeregisterWndTriggerHandler(FWindow->Handle());
        FWindow.reset();
    }
}

void TSioCustomComPort::DonePort()
{
    if (FPortState != psOpen)
        return;
    // tlDump writes an active trace or log out to its file and switches it off before the port
    // goes.
    SetTracing(tlDump);
    SetLogging(tlDump);
    // psShuttingDown makes the data, trigger and wait calls return early, and turns SetOpen(true)
    // into a pending reopen.
    FPortState = psShuttingDown;
    PortClosing();
    // Triggers are saved so the next InitPort of this component restores them.
    FDispatcher->SaveTriggers(FTriggerSave);
    FTriggersSaved = true;
    if (FEventDepth == 0 && !FWaitPrepared) {
        // Not inside an event of this port: a notification on its way to
        // this thread is answered (this port's window now drops it) and
        // one running elsewhere is awaited, so the close completes now.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The wait for a running notification is capped at five seconds.
        while (FDispatcher->NotificationInProgress() && std::chrono::steady_clock::now() < until) {
            CheckSynchronize();
            ProcessSentMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The dispatcher may leave the close pending; the posted SIO_PORTCLOSING carries the port
    // index in the high word of lParam, where HiddenWndProc reads it with LParamHi.
    FDispatcher->DonePort();
    if (FDispatcher->ClosePending()) {
        // Asked from inside an event of this port: the hidden window ends
        // the close once the dispatcher's threads are gone.
        PostMessage(FWindow->Handle(), SIO_PORTCLOSING, 0, LPARAM(DWORD(FDispatcher->PortIndex()) << 16));
        return;
    }
    FinishClose();
}

void TSioCustomComPort::FinishClose()
{
    // Runs directly from DonePort, or from HiddenWndProc once the dispatcher's threads have
    // stopped.
    RegisterComPort(false);
    FDispatcher.reset();
    FPortState = psClosed;
    FOpen = false;
    PortClose();
    // A SetOpen(true) made during the shutdown reopens here, except while the component is being
    // destroyed.
    if (FReopenPending && !Destroying()) {
        FReopenPending = false;
        InitPort();
    }
}

void TSioCustomComPort::SetOpen(bool Value)
{
    // No second dispatcher may start while one is shutting down, so the request is kept and
    // FinishClose reopens.
    if (Value && FPortState == psShuttingDown) {
        FReopenPending = true;
        return;
    }
    if (Value == FOpen)
        return;
    // At design or load time only the flag changes; Loaded opens the port later through
    // FOpenOnLoad.
    if (Designing() || Loading()) {
        FOpen = Value;
        if (Value)
            FOpenOnLoad = true;
        return;
    }
    if (Value) {
        if (FPortState == psClosed)
            InitPort();
    } else {
        // Closing cancels any pending reopen.
        FReopenPending = false;
        DonePort();
    }
}

void TSioCustomComPort::Loaded()
{
    TSioBaseComponent::Loaded();
    // In the designer the port never opens.
    if (Designing())
        return;
    if (FOpenOnLoad)
        FOpen = true;
    // FOpen is cleared before InitPort because a successful open is what sets it; a failed open
    // during loading goes to SioHandleException instead of breaking the load.
    if (FOpen && FPortState == psClosed) {
        FOpenOnLoad = false;
        FOpen = false;
        try {
            InitPort();
        } catch (const std::exception& e) {
            FOpen = false;
            SioHandleException(e);
        }
    }
}

void TSioCustomComPort::ForcePortOpen()
{
    // Takes effect only with AutoOpen set, and marks the port to be opened by Loaded.
    if (FAutoOpen)
        FOpenOnLoad = true;
}

TSioBaseDispatcher* TSioCustomComPort::GetDispatcher()
{
    // Auto-open: asking a closed port for its dispatcher opens it, unless at design or load time
    // or with AutoOpen off; a port that is shutting down still returns its current dispatcher.
    if (!FDispatcher && !Designing() && !Loading() && FPortState == psClosed && FAutoOpen)
        SetOpen(true);
    return FDispatcher.get();
}

TSioBaseDispatcher* TSioCustomComPort::ValidDispatcher()
{
    TSioBaseDispatcher* d = GetDispatcher();
    // Raises ecCommNotOpen when there is no dispatcher even after the auto-open attempt.
    if (!d)
        RaiseSioException(ecCommNotOpen);
    return d;
}

void TSioCustomComPort::HiddenWndProc(TMessage& Message)
{
    const UINT msg = Message.Msg;
    Message.Result = 0;
    // Only the trigger message range and SIO_PORTCLOSING are handled; any other message keeps
    // result 0.
    if (!(msg >= SIO_TRIGGERAVAIL && msg <= SIO_TRIGGERSTATUS) && msg != SIO_PORTCLOSING)
        return;
    // Look the port up under the lock and call it outside: a handler may
    // open or close ports itself.
    LockPortList();
    // The port index in the high word of lParam picks the dispatcher from the port list; a message
    // for a dispatcher this port no longer owns, such as one queued before a reopen, is dropped.
    TSioBaseDispatcher* d = PortListEntry(Message.LParamHi());
    bool ours = d && d == FDispatcher.get();
    UnlockPortList();
    if (!ours)
        return;
    if (msg == SIO_PORTCLOSING) {
        // While the dispatcher's threads still run, the message is posted again, so the close is
        // polled through the message queue until they are gone.
        if (FDispatcher->Active())
            PostMessage(FWindow->Handle(), msg, Message.WParam, Message.LParam);
        else
            FinishClose();
        return;
    }
    // Triggers that arrive while shutting down or closed are dropped.
    if (FPortState != psOpen)
        return;
    const uint16_t wParam = uint16_t(Message.WParam);
    // Counts this handler in FEventDepth for its whole run, even when a handler throws, so
    // DonePort can tell it is called from inside an event.
    struct Depth {
        int& Count;
        explicit Depth(int& c) : Count(c) { ++Count; }
        ~Depth() { --Count; }
    } depth(FEventDepth);
    // The general OnTrigger runs first; its data is the count for an availability trigger and the
    // low word of lParam for the others.
    Trigger(uint16_t(msg), wParam, msg == SIO_TRIGGERAVAIL ? wParam : Message.LParamLo());
    switch (msg) {
    case SIO_TRIGGERAVAIL:
        TriggerAvail(wParam);
        break;
    case SIO_TRIGGERDATA:
        TriggerData(wParam);
        break;
    case SIO_TRIGGERTIMER:
        TriggerTimer(wParam);
        break;
    case SIO_TRIGGERSTATUS:
        TriggerStatus(wParam);
        // The dispatcher sorts a status trigger into one of the specific events; the handler just
        // called may have closed the port, so a null dispatcher is allowed for.
        switch (FDispatcher ? FDispatcher->ClassifyStatusTrigger(wParam) : 0) {
        case stModem:
            TriggerModemStatus();
            break;
        case stLine:
            TriggerLineError(GetLineError(), GetLineBreak());
            break;
        case stOutBuffFree:
            TriggerOutbuffFree();
            break;
        case stOutBuffUsed:
            TriggerOutbuffUsed();
            break;
        case stOutSent:
            TriggerOutSent();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// Events.

bool TSioCustomComPort::AnyTriggerEvent() const
{
    return FOnTrigger || FOnTriggerAvail || FOnTriggerData || FOnTriggerStatus || FOnTriggerTimer ||
           FOnTriggerLineError || FOnTriggerModemStatus || FOnTriggerOutbuffFree || FOnTriggerOutbuffUsed ||
           FOnTriggerOutSent;
}

void TSioCustomComPort::UpdateHandlerFlag()
{
    // Sends 1 when any trigger handler is assigned and 2 when none is; nothing is sent while the
    // port is not open, and InitPort sends it after opening.
    if (FPortState == psOpen && FDispatcher)
        FDispatcher->UpdateHandlerFlags(AnyTriggerEvent() ? 1 : 2);
}

// Each handler setter stores the handler and then refreshes the dispatcher's handler flag.
#define SIO_EVENT_SETTER(Name, Type)                                                                         \
    void TSioCustomComPort::Set##Name(Type Value)                                                            \
    {                                                                                                        \
        F##Name = std::move(Value);                                                                          \
        UpdateHandlerFlag();                                                                                 \
    }
SIO_EVENT_SETTER(OnTrigger, TTriggerEvent)
SIO_EVENT_SETTER(OnTriggerAvail, TTriggerAvailEvent)
SIO_EVENT_SETTER(OnTriggerData, TTriggerDataEvent)
SIO_EVENT_SETTER(OnTriggerStatus, TTriggerStatusEvent)
SIO_EVENT_SETTER(OnTriggerTimer, TTriggerTimerEvent)
SIO_EVENT_SETTER(OnTriggerLineError, TTriggerLineErrorEvent)
SIO_EVENT_SETTER(OnTriggerModemStatus, TPortNotifyEvent)
SIO_EVENT_SETTER(OnTriggerOutbuffFree, TPortNotifyEvent)
SIO_EVENT_SETTER(OnTriggerOutbuffUsed, TPortNotifyEvent)
SIO_EVENT_SETTER(OnTriggerOutSent, TPortNotifyEvent)
#undef SIO_EVENT_SETTER

void TSioCustomComPort::Trigger(uint16_t Msg, uint16_t TriggerHandle, uint16_t Data)
{
    if (FOnTrigger)
        FOnTrigger(this, Msg, TriggerHandle, Data);
}

void TSioCustomComPort::TriggerAvail(uint16_t Count)
{
    if (FOnTriggerAvail)
        FOnTriggerAvail(this, Count);
}

void TSioCustomComPort::TriggerData(uint16_t TriggerHandle)
{
    if (FOnTriggerData)
        FOnTriggerData(this, TriggerHandle);
}

void TSioCustomComPort::TriggerStatus(uint16_t TriggerHandle)
{
    if (FOnTriggerStatus)
        FOnTriggerStatus(this, TriggerHandle);
}

void TSioCustomComPort::TriggerTimer(uint16_t TriggerHandle)
{
    if (FOnTriggerTimer)
        FOnTriggerTimer(this, TriggerHandle);
}

void TSioCustomComPort::TriggerLineError(uint16_t Error, bool LineBreak)
{
    if (FOnTriggerLineError)
        FOnTriggerLineError(this, Error, LineBreak);
}

void TSioCustomComPort::TriggerModemStatus()
{
    if (FOnTriggerModemStatus)
        FOnTriggerModemStatus(this);
}

void TSioCustomComPort::TriggerOutbuffFree()
{
    if (FOnTriggerOutbuffFree)
        FOnTriggerOutbuffFree(this);
}

void TSioCustomComPort::TriggerOutbuffUsed()
{
    if (FOnTriggerOutbuffUsed)
        FOnTriggerOutbuffUsed(this);
}

void TSioCustomComPort::TriggerOutSent()
{
    if (FOnTriggerOutSent)
        FOnTriggerOutSent(this);
}

void TSioCustomComPort::WaitChar(char C)
{
    if (OnWaitChar)
        OnWaitChar(this, C);
}

// Users.

void TSioCustomComPort::RegisterUser(HWND Handle)
{
    // Plain users hear only of open and close; users added by the Ex calls are also told when the
    // port starts closing.
    FUsers.push_back({Handle, nullptr, {}, {}, false});
}

void TSioCustomComPort::RegisterUserEx(HWND Handle)
{
    FUsers.push_back({Handle, nullptr, {}, {}, true});
}

void TSioCustomComPort::RegisterUserCallback(const void* Key, TPortCallback Callback)
{
    FUsers.push_back({nullptr, Key, std::move(Callback), {}, false});
}

void TSioCustomComPort::RegisterUserCallbackEx(const void* Key, TPortCallbackEx CallbackEx)
{
    FUsers.push_back({nullptr, Key, {}, std::move(CallbackEx), true});
}

void TSioCustomComPort::DeregisterUser(HWND Handle)
{
    // Does nothing while destroying; a handle registered more than once is removed in every copy.
    if (!Destroying())
        std::erase_if(FUsers, [&](const UserRecord& u) { return u.Handle && u.Handle == Handle; });
}

void TSioCustomComPort::DeregisterUserCallback(const void* Key)
{
    // Removes only plain callback records with this key, leaving Ex callbacks and window users;
    // every matching copy goes.
    if (!Destroying())
        std::erase_if(FUsers, [&](const UserRecord& u) { return !u.Handle && u.Key == Key && u.Callback; });
}

void TSioCustomComPort::DeregisterUserCallbackEx(const void* Key)
{
    if (!Destroying())
        std::erase_if(FUsers, [&](const UserRecord& u) { return !u.Handle && u.Key == Key && u.CallbackEx; });
}

void TSioCustomComPort::TellUsers(TSioCallbackType Type)
{
    // Indexed by Type, so the order of the callback types must match: open, closing, closed.
    static const UINT messages[] = {SIO_PORTOPEN, SIO_PORTCLOSING, SIO_PORTCLOSE};
    // A callback may deregister users: walk a copy, last registered first.
    std::vector<UserRecord> users = FUsers;
    for (auto it = users.rbegin(); it != users.rend(); ++it) {
        // ctClosing goes only to users registered through an Ex call.
        if (Type == ctClosing && !it->Extended)
            continue;
        // A window user gets a sent message that is handled before the walk goes on; a plain
        // callback gets true for open and false for close.
        if (it->Handle)
            SendMessage(it->Handle, messages[Type], 0, 0);
        else if (it->CallbackEx)
            it->CallbackEx(this, Type);
        else if (it->Callback)
            it->Callback(this, Type == ctOpen);
    }
}

void TSioCustomComPort::PortOpen()
{
    TellUsers(ctOpen);
    if (OnPortOpen)
        OnPortOpen(this);
}

void TSioCustomComPort::PortClose()
{
    TellUsers(ctClosed);
    if (OnPortClose)
        OnPortClose(this);
}

void TSioCustomComPort::PortClosing()
{
    TellUsers(ctClosing);
}

// Settings.

void TSioCustomComPort::SetDeviceLayer(TDeviceLayer Value)
{
    // Only dlWin32 is accepted, and only while the port is closed; any other value is ignored.
    if (Value == FDeviceLayer || FPortState != psClosed || Value != dlWin32)
        return;
    FDeviceLayer = Value;
    DeviceLayerChanged();
}

void TSioCustomComPort::SetComNumber(int Value)
{
    if (Value == FComNumber)
        return;
    // A closed port, or design or load time, changes only the number; an open port is closed and
    // reopened on the new number.
    if (Designing() || Loading() || FPortState != psOpen) {
        FComNumber = Value;
        return;
    }
    // The triggers are saved and restored by hand, and SetOpen(false) dumps tracing and logging,
    // so their states are set again before InitPort replays them.
    TTriggerSave saved;
    FDispatcher->SaveTriggers(saved);
    TTraceLogState tracing = FTracing;
    TTraceLogState logging = FLogging;
    SetOpen(false);
    FComNumber = Value;
    SetTracing(tracing);
    SetLogging(logging);
    SetOpen(true);
    if (FDispatcher)
        FDispatcher->RestoreTriggers(saved);
}

// A change to any of the four line values reconfigures an open port with all four at once; the
// field has already changed if Checked raises.
#define SIO_LINE_SETTER(Name, Type)                                                                          \
    void TSioCustomComPort::Set##Name(Type Value)                                                            \
    {                                                                                                        \
        if (Value == F##Name)                                                                                \
            return;                                                                                          \
        F##Name = Value;                                                                                     \
        if (FPortState == psOpen && FDispatcher)                                                             \
            Checked(                                                                                         \
                FDispatcher->SetLine(FBaud, uint16_t(FParity), uint16_t(FDataBits), uint16_t(FStopBits)));   \
    }
SIO_LINE_SETTER(Baud, int)
SIO_LINE_SETTER(Parity, TParity)
SIO_LINE_SETTER(DataBits, int)
SIO_LINE_SETTER(StopBits, int)
#undef SIO_LINE_SETTER

void TSioCustomComPort::SetInSize(int Value)
{
    // The sizes take effect at the next open, where InitializePort reads them.
    FInSize = Value;
}

void TSioCustomComPort::SetOutSize(int Value)
{
    FOutSize = Value;
}

void TSioCustomComPort::SetDTR(bool Value)
{
    // DTR is sent before the field changes, so if Checked raises the stored value stays as it was.
    if (Value == FDTR && !FReapply)
        return;
    if (FPortState == psOpen && FDispatcher)
        Checked(FDispatcher->SetDtr(Value));
    FDTR = Value;
}

void TSioCustomComPort::SetRTS(bool Value)
{
    if (Value == FRTS && !FReapply)
        return;
    if (FPortState == psOpen && FDispatcher)
        Checked(FDispatcher->SetRts(Value));
    FRTS = Value;
}

void TSioCustomComPort::SetHWFlowOptions(int Value)
{
    if (Value == FHWFlowOptions && !FReapply)
        return;
    // Only the low four bits go to the dispatcher as flow options.
    const uint32_t bits = uint32_t(Value) & 0x0F;
    if (bits) {
        // Flow control needs thresholds: an unset or too-high full level becomes 90 % of the input
        // size and an unset or too-high resume level 10 %; an input size of 4096 gives 3686 and
        // 409.
        if (FBufferFull == 0 || FBufferFull > FInSize)
            FBufferFull = FInSize * 9 / 10;
        if (FBufferResume == 0 || FBufferResume > FBufferFull)
            FBufferResume = FInSize / 10;
    }
    if (FPortState == psOpen && FDispatcher)
        Checked(FDispatcher->HWFlowOptions(uint16_t(FBufferFull), uint16_t(FBufferResume), bits));
    FHWFlowOptions = Value;
    // RTS or CTS hardware flow and RS-485 mode exclude each other: setting either clears the other
    // in the stored fields.
    if (Value & ((1 << hwfUseRTS) | (1 << hwfRequireCTS)))
        FRS485Mode = false;
}

void TSioCustomComPort::SetSWFlowOptions(TSWFlowOptions Value)
{
    if (Value == FSWFlowOptions && !FReapply)
        return;
    // Maps the four TSWFlowOptions values, by position, to receive and transmit flow bits.
    static const uint32_t bitsOf[] = {0, sfReceiveFlow, sfTransmitFlow, sfReceiveFlow | sfTransmitFlow};
    const uint32_t bits = bitsOf[Value];
    if (bits) {
        if (FBufferFull == 0 || FBufferFull > FInSize)
            FBufferFull = FInSize * 9 / 10;
        if (FBufferResume == 0 || FBufferResume > FBufferFull)
            FBufferResume = FInSize / 10;
    }
    // No bits disables software flow; otherwise it is enabled with the same thresholds as hardware
    // flow.
    if (FPortState == psOpen && FDispatcher)
        Checked(bits ? FDispatcher->SWFlowEnable(uint16_t(FBufferFull), uint16_t(FBufferResume), bits)
                     : FDispatcher->SWFlowDisable());
    FSWFlowOptions = Value;
}

void TSioCustomComPort::SetXOnChar(char Value)
{
    if (Value == FXOnChar && !FReapply)
        return;
    // Both characters are sent together, so changing one resends the other as well.
    FXOnChar = Value;
    if (FPortState == psOpen && FDispatcher)
        Checked(FDispatcher->SWFlowChars(FXOnChar, FXOffChar));
}

void TSioCustomComPort::SetXOffChar(char Value)
{
    if (Value == FXOffChar && !FReapply)
        return;
    FXOffChar = Value;
    if (FPortState == psOpen && FDispatcher)
        Checked(FDispatcher->SWFlowChars(FXOnChar, FXOffChar));
}

void TSioCustomComPort::ReapplyFlow()
{
    // Forces both flow settings to be sent again with the new thresholds, and restores FReapply
    // even when one raises, so a replay in InitPort keeps its flag.
    bool saved = FReapply;
    FReapply = true;
    try {
        SetHWFlowOptions(FHWFlowOptions);
        SetSWFlowOptions(FSWFlowOptions);
    } catch (...) {
        FReapply = saved;
        throw;
    }
    FReapply = saved;
}

void TSioCustomComPort::SetBufferFull(int Value)
{
    if (Value == FBufferFull && !FReapply)
        return;
    // A level above the input size would never be reached: 90 % of it.
    FBufferFull = Value <= FInSize ? Value : FInSize * 9 / 10;
    ReapplyFlow();
}

void TSioCustomComPort::SetBufferResume(int Value)
{
    if (Value == FBufferResume && !FReapply)
        return;
    // A resume level above the full level falls back to 10 % of the input size and is then capped
    // at the full level; with full 100, a resume of 200 and input 4096 this gives 409, capped to
    // 100.
    FBufferResume = Value <= FBufferFull ? Value : FInSize / 10;
    if (FBufferResume > FBufferFull)
        FBufferResume = FBufferFull;
    ReapplyFlow();
}

void TSioCustomComPort::SetUseEventWord(bool Value)
{
    if (Value == FUseEventWord && !FReapply)
        return;
    FUseEventWord = Value;
    if (FPortState == psOpen && FDispatcher) {
        if (Value)
            FDispatcher->OptionsOn(OptionUseEventWord);
        else
            FDispatcher->OptionsOff(OptionUseEventWord);
    }
}

void TSioCustomComPort::SetRS485Mode(bool Value)
{
    if (Value == FRS485Mode && !FReapply)
        return;
    FRS485Mode = Value;
    if (FPortState == psOpen && FDispatcher)
        FDispatcher->SetRS485Mode(Value);
    // Enabling RS-485 drops RTS and CTS flow and lowers RTS; disabling it changes neither.
    if (Value) {
        FHWFlowOptions &= ~((1 << hwfUseRTS) | (1 << hwfRequireCTS));
        SetRTS(false);
    }
}

void TSioCustomComPort::SetTriggerLength(uint16_t Value)
{
    if (Value == FTriggerLength && !FReapply)
        return;
    FTriggerLength = Value;
    if (FPortState == psOpen && FDispatcher)
        FDispatcher->ChangeLengthTrigger(Value);
}

void TSioCustomComPort::SetThreadBoost(TSioThreadBoost Value)
{
    if (Value == FThreadBoost && !FReapply)
        return;
    FThreadBoost = Value;
    if (FPortState == psOpen && FDispatcher)
        FDispatcher->SetThreadBoost(uint8_t(Value));
}

void TSioCustomComPort::SetBaseAddress(uint16_t Value)
{
    // Ignored while closed; the address is not stored.
    if (FPortState == psOpen && FDispatcher)
        FDispatcher->SetBaseAddress(Value);
}

// Trace and log states.

TSioCustomComPort::TraceLogOps TSioCustomComPort::TracingOps()
{
    TSioBaseDispatcher* d = FDispatcher.get();
    // The operations capture the dispatcher as it is now, so they are only usable while it lives;
    // resuming starts the existing trace or creates one of FTraceSize entries when there is none.
    return {[d] { d->AbortTracing(); },
            [this, d] { return d->HasTrace() ? d->StartTracing() : d->InitTracing(FTraceSize); },
            [d] { d->StopTracing(); },
            [d] { return d->ClearTracing(); },
            [this, d] { return d->InitTracing(FTraceSize); },
            [this, d](bool append) {
                d->StartTracing();
                return append ? d->AppendTrace(FTraceName, FTraceHex, FTraceAllHex)
                              : d->DumpTrace(FTraceName, FTraceHex, FTraceAllHex);
            }};
}

TSioCustomComPort::TraceLogOps TSioCustomComPort::LoggingOps()
{
    TSioBaseDispatcher* d = FDispatcher.get();
    // Of the logging operations only init and write report a status; the others return 0.
    return {[d] { d->AbortDispatchLogging(); },
            [d] {
                d->StartDispatchLogging();
                return 0;
            },
            [d] { d->StopDispatchLogging(); },
            [d] {
                d->ClearDispatchLogging();
                return 0;
            },
            [this, d] { return d->InitDispatchLogging(FLogSize); },
            [this, d](bool append) {
                d->StartDispatchLogging();
                return append ? d->AppendDispatchLog(FLogName, FLogHex, FLogAllHex)
                              : d->DumpDispatchLog(FLogName, FLogHex, FLogAllHex);
            }};
}

void TSioCustomComPort::ApplyTraceLog(TTraceLogState& State, TTraceLogState Value, const TraceLogOps& Ops)
{
    // Active means on or paused, the only states in which there is a buffer to abort, write or
    // clear.
    const bool active = State == tlOn || State == tlPause;
    switch (Value) {
    case tlOff:
        if (active)
            Ops.Abort();
        State = tlOff;
        break;
    case tlOn:
        // tlOn resumes a paused buffer and creates a new one from any other state.
        Checked(State == tlPause ? Ops.Resume() : Ops.Init());
        State = tlOn;
        break;
    case tlDump:
    case tlAppend:
        if (active) {
            // The state goes to off before writing, so a write that fails still ends the trace or
            // log.
            State = tlOff;
            Checked(Ops.Write(Value == tlAppend));
        }
        break;
    case tlClear:
        if (active)
            Checked(Ops.Clear());
        break;
    case tlPause:
        // Pausing applies only to a running trace or log; from any other state it does nothing.
        if (State == tlOn) {
            Ops.Pause();
            State = tlPause;
        }
        break;
    }
}

void TSioCustomComPort::SetTraceLogState(TTraceLogState& State, TTraceLogState Value, bool Tracing)
{
    if (Value == State && !FReapply)
        return;
    // While closed only on or off is stored, with every other request storing off; InitPort
    // replays the stored value.
    if (FPortState != psOpen || !FDispatcher) {
        State = Value == tlOn ? tlOn : tlOff;
        return;
    }
    // Forcing off during a replay makes tlOn create a fresh buffer with Init rather than resume.
    if (FReapply && Value == tlOn)
        State = tlOff;
    ApplyTraceLog(State, Value, Tracing ? TracingOps() : LoggingOps());
}

void TSioCustomComPort::SetTracing(TTraceLogState Value)
{
    SetTraceLogState(FTracing, Value, true);
}

void TSioCustomComPort::SetLogging(TTraceLogState Value)
{
    SetTraceLogState(FLogging, Value, false);
}

void TSioCustomComPort::RestartTraceLog(TTraceLogState& State, bool Tracing)
{
    // An active trace or log restarts empty at the new size; a paused one
    // ends switched off.
    if (FPortState != psOpen || !FDispatcher || (State != tlOn && State != tlPause))
        return;
    TTraceLogState old = State;
    (Tracing ? TracingOps() : LoggingOps()).Abort();
    State = tlOff;
    // Reapplying the old state from off: tlOn creates a buffer at the new size, and tlPause from
    // off does nothing.
    SetTraceLogState(State, old, Tracing);
}

void TSioCustomComPort::SetTraceSize(uint32_t Value)
{
    FTraceSize = std::min<uint32_t>(Value, SioMaxTraceEntries);
    RestartTraceLog(FTracing, true);
}

void TSioCustomComPort::SetLogSize(uint32_t Value)
{
    FLogSize = std::min<uint32_t>(Value, 16000000);
    RestartTraceLog(FLogging, false);
}

// Status.

#define SIO_OPEN_GETTER(Type, Name, Call, Neutral)                                                           \
    Type TSioCustomComPort::Name()                                                                           \
    {                                                                                                        \
        return FPortState == psOpen && FDispatcher ? Type(FDispatcher->Call()) : Type(Neutral);              \
    }
// Each status getter asks the dispatcher only while the port is open and otherwise returns a
// neutral value, such as SioInRingSize free input and FOutSize free output.
SIO_OPEN_GETTER(bool, GetDSR, CheckDSR, false)
SIO_OPEN_GETTER(bool, GetCTS, CheckCTS, false)
SIO_OPEN_GETTER(bool, GetDCD, CheckDCD, false)
SIO_OPEN_GETTER(bool, GetRI, CheckRI, false)
SIO_OPEN_GETTER(bool, GetDeltaDSR, CheckDeltaDSR, false)
SIO_OPEN_GETTER(bool, GetDeltaCTS, CheckDeltaCTS, false)
SIO_OPEN_GETTER(bool, GetDeltaDCD, CheckDeltaDCD, false)
SIO_OPEN_GETTER(bool, GetDeltaRI, CheckDeltaRI, false)
SIO_OPEN_GETTER(bool, GetLineBreak, CheckLineBreak, false)
SIO_OPEN_GETTER(uint8_t, GetModemStatus, GetModemStatus, 0)
SIO_OPEN_GETTER(int32_t, GetInBuffUsed, InBuffUsed, 0)
SIO_OPEN_GETTER(int32_t, GetInBuffFree, InBuffFree, SioInRingSize)
SIO_OPEN_GETTER(int32_t, GetOutBuffUsed, OutBuffUsed, 0)
SIO_OPEN_GETTER(int32_t, GetOutBuffFree, OutBuffFree, FOutSize)
SIO_OPEN_GETTER(uint16_t, GetBaseAddress, GetBaseAddress, 0)
#undef SIO_OPEN_GETTER

uint16_t TSioCustomComPort::GetLineError()
{
    if (FPortState != psOpen || !FDispatcher)
        return 0;
    // Unlike the other status getters, the line error goes through Checked, so a failed read can
    // raise.
    return uint16_t(Checked(FDispatcher->GetLineError()));
}

TSioCustomComPort::TFlowControlState TSioCustomComPort::GetFlowState()
{
    // A closed port is not opened to answer: that would raise its lines.
    if (FPortState != psOpen || !FDispatcher)
        return fcOff;
    // Both dispatcher flow states are one above TFlowControlState; a hardware state other than
    // fcOff wins, and the software state is clamped at 0.
    int hw = FDispatcher->HWFlowState() - 1;
    if (hw != fcOff)
        return TFlowControlState(hw);
    return TFlowControlState(std::max(FDispatcher->SWFlowState() - 1, 0));
}

// Data.

bool TSioCustomComPort::CharReady()
{
    // During shutdown no character is reported ready; otherwise a closed port is auto-opened or
    // raises.
    return FPortState != psShuttingDown && ValidDispatcher()->CharReady();
}

char TSioCustomComPort::PeekChar(uint16_t Count, int32_t* Status)
{
    char c = 0;
    // During shutdown the status is ecCommNotOpen and the dispatcher is not touched; the character
    // is 0 whenever the status is not 0.
    int32_t status =
        FPortState == psShuttingDown ? ecCommNotOpen : Checked(ValidDispatcher()->PeekChar(c, Count));
    if (Status)
        *Status = status;
    return status == 0 ? c : 0;
}

char TSioCustomComPort::GetChar(int32_t* Status)
{
    char c = 0;
    int32_t status = FPortState == psShuttingDown ? ecCommNotOpen : Checked(ValidDispatcher()->GetChar(c));
    if (Status)
        *Status = status;
    return status == 0 ? c : 0;
}

void TSioCustomComPort::PeekBlock(void* Block, uint16_t Len)
{
    // The block, put and flush calls do nothing during shutdown; otherwise a closed port is
    // auto-opened or raises.
    if (FPortState != psShuttingDown)
        Checked(ValidDispatcher()->PeekBlock(Block, Len));
}

void TSioCustomComPort::GetBlock(void* Block, uint16_t Len)
{
    if (FPortState != psShuttingDown)
        Checked(ValidDispatcher()->GetBlock(Block, Len));
}

void TSioCustomComPort::PutChar(char C)
{
    if (FPortState != psShuttingDown)
        Checked(ValidDispatcher()->PutChar(C));
}

void TSioCustomComPort::PutString(const std::string& S)
{
    // The whole string goes out in one PutBlock call with a 32-bit length, while PutBlock's own
    // argument is 16-bit.
    if (FPortState != psShuttingDown)
        Checked(ValidDispatcher()->PutBlock(S.data(), uint32_t(S.size())));
}

int32_t TSioCustomComPort::PutBlock(const void* Block, uint16_t Len)
{
    if (FPortState == psShuttingDown)
        return ecCommNotOpen;
    return Checked(ValidDispatcher()->PutBlock(Block, Len));
}

void TSioCustomComPort::FlushInBuffer()
{
    if (FPortState != psShuttingDown)
        Checked(ValidDispatcher()->FlushInBuffer());
}

void TSioCustomComPort::FlushOutBuffer()
{
    if (FPortState != psShuttingDown)
        Checked(ValidDispatcher()->FlushOutBuffer());
}

void TSioCustomComPort::ProcessCommunications()
{
    if (FPortState != psShuttingDown)
        Checked(ValidDispatcher()->ProcessCommunications());
}

void TSioCustomComPort::SendBreak(uint16_t Ticks, bool Yield)
{
    // The break calls pass no status through Checked.
    if (FPortState != psShuttingDown)
        ValidDispatcher()->SendBreak(Ticks, Yield);
}

void TSioCustomComPort::SetBreak(bool BreakOn)
{
    if (FPortState != psShuttingDown)
        ValidDispatcher()->SetBreak(BreakOn);
}

// Triggers.

uint16_t TSioCustomComPort::AddDataTrigger(const std::string& Data, bool IgnoreCase)
{
    // During shutdown 0 is returned in place of a trigger handle; handles are narrowed to 16 bits.
    if (FPortState == psShuttingDown)
        return 0;
    return uint16_t(
        Checked(ValidDispatcher()->AddDataTriggerLen(Data.data(), IgnoreCase, uint32_t(Data.size()))));
}

uint16_t TSioCustomComPort::AddTimerTrigger()
{
    return FPortState == psShuttingDown ? 0 : uint16_t(Checked(ValidDispatcher()->AddTimerTrigger()));
}

uint16_t TSioCustomComPort::AddStatusTrigger(uint16_t SType)
{
    return FPortState == psShuttingDown ? 0 : uint16_t(Checked(ValidDispatcher()->AddStatusTrigger(SType)));
}

void TSioCustomComPort::SetTimerTrigger(uint16_t TriggerHandle, int32_t Ticks, bool Activate)
{
    if (FPortState != psShuttingDown)
        Checked(ValidDispatcher()->SetTimerTrigger(TriggerHandle, Ticks, Activate));
}

void TSioCustomComPort::SetStatusTrigger(uint16_t TriggerHandle, uint16_t Value, bool Activate)
{
    if (FPortState != psShuttingDown)
        Checked(ValidDispatcher()->SetStatusTrigger(TriggerHandle, Value, Activate));
}

void TSioCustomComPort::RemoveTrigger(uint16_t TriggerHandle)
{
    // Removing triggers never opens the port, unlike adding them.
    if (FPortState == psOpen && FDispatcher)
        Checked(FDispatcher->RemoveTrigger(TriggerHandle));
}

void TSioCustomComPort::RemoveAllTriggers()
{
    if (FPortState == psOpen && FDispatcher) {
        FDispatcher->RemoveAllTriggers();
        // Removing every trigger also drops the length trigger, so the stored length becomes 0.
        FTriggerLength = 0;
    }
}

// Waiting for text.

bool TSioCustomComPort::CheckForString(uint8_t& Index, char C, const std::string& ReceivedString,
                                       bool IgnoreCase)
{
    // Matches one received character incrementally: Index holds how many characters already match
    // and is updated for the next call; the result is true once the whole string has been seen,
    // with Index reset to 0.
    if (FPortState == psShuttingDown || ReceivedString.empty())
        return false;
    auto norm = [IgnoreCase](char c) {
        return IgnoreCase ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    };
    // Only the first 255 characters count, so a match length always fits in the uint8_t Index.
    std::string s = ReceivedString.substr(0, 255);
    for (char& ch : s)
        ch = norm(ch);
    // The prefix table lets a failed match fall back to the longest part
    // that still fits, so "aab" is found in "aaab".
    std::vector<size_t> prefix(s.size(), 0);
    // prefix[i] is the length of the longest proper prefix of s that ends at i; for "aab" it is 0,
    // 1, 0.
    for (size_t i = 1, k = 0; i < s.size(); ++i) {
        while (k > 0 && s[i] != s[k])
            k = prefix[k - 1];
        if (s[i] == s[k])
            ++k;
        prefix[i] = k;
    }
    // A stale Index past the string is capped at its last position.
    size_t matched = std::min<size_t>(Index, s.size() - 1);
    char c = norm(C);
    // With "aab" after "aa" (Index 2), another 'a' meets s[2] = 'b', so the match falls back to
    // prefix[1] = 1; s[1] is 'a', giving 2, and a following 'b' completes the match.
    while (matched > 0 && s[matched] != c)
        matched = prefix[matched - 1];
    if (s[matched] == c)
        ++matched;
    if (matched == s.size()) {
        Index = 0;
        return true;
    }
    Index = uint8_t(matched);
    return false;
}

void TSioCustomComPort::PrepareWait()
{
    if (FPortState == psShuttingDown)
        return;
    // FWaitBusy receives the event's earlier busy state, which the next wait uses to decide
    // whether to clear the mark it leaves.
    FWaitPrepared = true;
    ValidDispatcher()->SetEventBusy(FWaitBusy, true);
}

namespace {

// Takes received bytes until one of the matchers completes, the timer runs
// out or the application quits; 1-based number of the matcher, or 0.
uint16_t WaitForMatch(TSioCustomComPort* aPort, TSioBaseDispatcher* aDispatcher,
                      std::vector<TSioDataTriggerMatcher>& aMatchers, int32_t aTimeout, bool aYield,
                      const std::function<void(char)>& aWaitChar)
{
    EventTimer timer;
    NewTimer(timer, aTimeout);
    // A pending quit ends the wait with 0, the same result as no match.
    while (!SioQuitRequested()) {
        char c = 0;
        // Each received byte goes to the wait-char callback and then to each matcher in turn; the
        // first matcher to complete wins, so earlier strings take priority.
        if (aDispatcher->GetChar(c) == 0) {
            aWaitChar(c);
            for (size_t i = 0; i < aMatchers.size(); ++i)
                if (aMatchers[i].Feed(uint8_t(c)))
                    return uint16_t(i + 1);
            continue;
        }
        // The timeout is looked at only when no byte is waiting.
        if (TimerExpired(timer))
            return 0;
        // Never spin: handle events or sleep a little between looks.
        if (!aYield || SafeYield() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    (void)aPort;
    return 0;
}

} // namespace

bool TSioCustomComPort::WaitForString(const std::string& S, int32_t Timeout, bool Yield, bool IgnoreCase)
{
    // An empty string counts as found at once, and so does a call during shutdown.
    if (S.empty() || FPortState == psShuttingDown)
        return true;
    TSioBaseDispatcher* d = ValidDispatcher();
    bool wasBusy = false;
    // The event is marked busy for the wait, recording whether it already was.
    d->SetEventBusy(wasBusy, true);
    std::vector<TSioDataTriggerMatcher> matchers{TSioDataTriggerMatcher(S, IgnoreCase)};
    uint16_t found = WaitForMatch(this, d, matchers, Timeout, Yield, [this](char c) { WaitChar(c); });
    // The busy mark is cleared only if it was not set before: as recorded by PrepareWait when that
    // ran, or as recorded here otherwise.
    if (FWaitPrepared ? !FWaitBusy : !wasBusy) {
        bool ignored;
        d->SetEventBusy(ignored, false);
    }
    // A prepared wait covers only one wait.
    FWaitPrepared = FWaitBusy = false;
    return found != 0;
}

uint16_t TSioCustomComPort::WaitForMultiString(const std::string& S, int32_t Timeout, bool Yield,
                                               bool IgnoreCase, char SepChar)
{
    // Returns 0 for an empty string or during shutdown.
    if (S.empty() || FPortState == psShuttingDown)
        return 0;
    TSioBaseDispatcher* d = ValidDispatcher();
    bool wasBusy = false;
    d->SetEventBusy(wasBusy, true);
    std::vector<TSioDataTriggerMatcher> matchers;
    size_t start = 0;
    std::string text = S.substr(0, 255);
    // The first 255 characters are split on SepChar, empty pieces are skipped and at most 127
    // matchers are built; "OK|ERROR" with '|' waits for either and returns 1 or 2, counting only
    // non-empty pieces.
    while (start < text.size() && matchers.size() < 127) {
        size_t end = text.find(SepChar, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            matchers.emplace_back(text.substr(start, end - start), IgnoreCase);
        start = end + 1;
    }
    uint16_t found = WaitForMatch(this, d, matchers, Timeout, Yield, [this](char c) { WaitChar(c); });
    if (FWaitPrepared ? !FWaitBusy : !wasBusy) {
        bool ignored;
        d->SetEventBusy(ignored, false);
    }
    FWaitPrepared = FWaitBusy = false;
    return found;
}

// Trace and log operations.

void TSioCustomComPort::AddStringToLog(const std::string& S)
{
    if (FPortState != psShuttingDown)
        ValidDispatcher()->AddStringToLog(S);
}

void TSioCustomComPort::AddTraceEntry(char CurEntry, char CurCh)
{
    if (FPortState == psShuttingDown)
        return;
    // A trace entry never raises: when there is still no dispatcher after auto-open, it is
    // dropped.
    if (TSioBaseDispatcher* d = GetDispatcher())
        d->AddTraceEntry(CurEntry, CurCh);
}

// Runs Call on the dispatcher, auto-opening the port or raising when there is none, then records
// After as the state, with -1 keeping the current one; if Checked raises, any After other than
// tlOff is not recorded.
void TSioCustomComPort::TraceLogCall(TTraceLogState& State, int After,
                                     const std::function<int32_t(TSioBaseDispatcher*)>& Call)
{
    if (FPortState == psShuttingDown)
        return;
    TSioBaseDispatcher* d = ValidDispatcher();
    if (After == tlOff)
        State = tlOff; // a dump ends the trace even when writing fails
    Checked(Call(d));
    if (After >= 0)
        State = TTraceLogState(After);
}

void TSioCustomComPort::InitTracing(uint32_t NumEntries)
{
    // 0 leaves the configured trace size as it is.
    if (NumEntries)
        FTraceSize = std::min<uint32_t>(NumEntries, SioMaxTraceEntries);
    TraceLogCall(FTracing, tlOn, [&](TSioBaseDispatcher* d) { return d->InitTracing(NumEntries); });
}

void TSioCustomComPort::StartTracing()
{
    TraceLogCall(FTracing, tlOn, [](TSioBaseDispatcher* d) { return d->StartTracing(); });
}

void TSioCustomComPort::StopTracing()
{
    TraceLogCall(FTracing, tlPause, [](TSioBaseDispatcher* d) { return d->StopTracing(); });
}

void TSioCustomComPort::DumpTrace(const std::string& FName, bool InHex)
{
    TraceLogCall(FTracing, tlOff,
                 [&](TSioBaseDispatcher* d) { return d->DumpTrace(FName, InHex, FTraceAllHex); });
}

void TSioCustomComPort::AppendTrace(const std::string& FName, bool InHex)
{
    TraceLogCall(FTracing, tlOff,
                 [&](TSioBaseDispatcher* d) { return d->AppendTrace(FName, InHex, FTraceAllHex); });
}

void TSioCustomComPort::ClearTracing()
{
    TraceLogCall(FTracing, -1, [](TSioBaseDispatcher* d) { return d->ClearTracing(); });
}

void TSioCustomComPort::AbortTracing()
{
    TraceLogCall(FTracing, tlOff, [](TSioBaseDispatcher* d) {
        d->AbortTracing();
        return 0;
    });
}

void TSioCustomComPort::InitLogging(uint32_t Size)
{
    if (Size)
        FLogSize = std::min<uint32_t>(Size, 16000000);
    TraceLogCall(FLogging, tlOn, [&](TSioBaseDispatcher* d) {
        // Logging init is given FLogSize, so a Size of 0 reuses the configured size.
        d->InitDispatchLogging(FLogSize);
        return 0;
    });
}

void TSioCustomComPort::StartLogging()
{
    TraceLogCall(FLogging, tlOn, [](TSioBaseDispatcher* d) {
        d->StartDispatchLogging();
        return 0;
    });
}

void TSioCustomComPort::StopLogging()
{
    TraceLogCall(FLogging, tlPause, [](TSioBaseDispatcher* d) {
        d->StopDispatchLogging();
        return 0;
    });
}

void TSioCustomComPort::DumpLog(const std::string& FName, bool InHex)
{
    TraceLogCall(FLogging, tlOff,
                 [&](TSioBaseDispatcher* d) { return d->DumpDispatchLog(FName, InHex, FLogAllHex); });
}

void TSioCustomComPort::AppendLog(const std::string& FName, bool InHex)
{
    TraceLogCall(FLogging, tlOff,
                 [&](TSioBaseDispatcher* d) { return d->AppendDispatchLog(FName, InHex, FLogAllHex); });
}

void TSioCustomComPort::ClearLogging()
{
    TraceLogCall(FLogging, -1, [](TSioBaseDispatcher* d) {
        d->ClearDispatchLogging();
        return 0;
    });
}

void TSioCustomComPort::AbortLogging()
{
    TraceLogCall(FLogging, tlOff, [](TSioBaseDispatcher* d) {
        d->AbortDispatchLogging();
        return 0;
    });
}

void TSioCustomComPort::Assign(TPersistent* Source)
{
    // From another port this copies the users, the triggers of an open source and every setting,
    // but not the open state; any other source goes to the base class.
    auto* source = dynamic_cast<TSioCustomComPort*>(Source);
    if (!source) {
        TSioBaseComponent::Assign(Source);
        return;
    }
    FUsers = source->FUsers;
    // An open source's triggers are saved into this port and restored when it next opens.
    if (source->FPortState == psOpen && source->FDispatcher) {
        source->FDispatcher->SaveTriggers(FTriggerSave);
        FTriggersSaved = true;
    }
    FDeviceLayer = source->FDeviceLayer;
    FComNumber = source->FComNumber;
    FBaud = source->FBaud;
    FParity = source->FParity;
    FDataBits = source->FDataBits;
    FStopBits = source->FStopBits;
    FInSize = source->FInSize;
    FOutSize = source->FOutSize;
    FAutoOpen = source->FAutoOpen;
    FPromptForPort = source->FPromptForPort;
    FRS485Mode = source->FRS485Mode;
    FThreadBoost = source->FThreadBoost;
    FDTR = source->FDTR;
    FRTS = source->FRTS;
    FBufferFull = source->FBufferFull;
    FBufferResume = source->FBufferResume;
    FHWFlowOptions = source->FHWFlowOptions;
    FSWFlowOptions = source->FSWFlowOptions;
    FXOnChar = source->FXOnChar;
    FXOffChar = source->FXOffChar;
    FTracing = source->FTracing;
    FTraceSize = source->FTraceSize;
    FTraceName = source->FTraceName;
    FTraceHex = source->FTraceHex;
    FTraceAllHex = source->FTraceAllHex;
    FLogging = source->FLogging;
    FLogSize = source->FLogSize;
    FLogName = source->FLogName;
    FLogHex = source->FLogHex;
    FLogAllHex = source->FLogAllHex;
    FTriggerLength = source->FTriggerLength;
    FReapply = source->FReapply;
    // Handlers go through their setters so that the handler flag of an open port is refreshed.
    SetOnTrigger(source->FOnTrigger);
    SetOnTriggerAvail(source->FOnTriggerAvail);
    SetOnTriggerData(source->FOnTriggerData);
    SetOnTriggerStatus(source->FOnTriggerStatus);
    SetOnTriggerTimer(source->FOnTriggerTimer);
    OnPortOpen = source->OnPortOpen;
    OnPortClose = source->OnPortClose;
    TapiMode = source->TapiMode;
}
