#include "link/PrinterLink.h"

#include "link/CommsLog.h"
#include "link/KeywordCrc.h"
#include "link/LinkTexts.h"
#include "link/PrinterFraming.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "net/SocketResolve.h"
#include "platform/os/Clock.h"
#include "platform/os/SerialPorts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/Restore.h"

#include <algorithm>
#include <string_view>

TPrinterLink PrinterLink;

TPrinterLink::TPrinterLink()
    : Controls(&DefaultControls), Display(&DefaultDisplay), Messages(&DefaultMessages), Poll(SystemPoll)
{
    TcpClient.Exchange = &Exchange;
}

TPrinterLink::~TPrinterLink() = default;

void TPrinterLink::SetPoll(TPollFunction poll, TTickFunction ticks)
{
    WindowsGoOn = false;
    Poll = poll;
    TcpClient.Poll = std::move(poll);
    Ticks = ticks;
    TcpClient.Ticks = std::move(ticks);
}

uint32_t TPrinterLink::TickCount() const
{
    return Ticks ? Ticks() : GetTickCount();
}

void TPrinterLink::UseEventLoopWait()
{
    // Escape while the link waits stops the exchange.
    SetPoll([this](pollfd* fds, nfds_t count, int timeoutMs) {
        return EventLoopPoll(fds, count, timeoutMs, [this] { CancelExchange(); });
    });
    WindowsGoOn = true;
}

bool TPrinterLink::SendAndLookForReply(const AnsiString& command, AnsiString& reply)
{
    static const char* const traceText = "Send and look for reply";
    // The windows go on while an exchange waits: a second exchange asked for
    // meanwhile would talk over the first one's link.
    if (InExchange) {
        reply.clear();
        Messages->Trace("Send and look for reply: another exchange is under way");
        return false;
    }
    Messages->Trace(traceText);
    LastErrorText.clear();
    InExchange = true;
    Exchange.Begin();
    ShowBusy(true);
    Display->ShowStop(true);
    // The link is closed on every way out.
    struct TCloser {
        TPrinterLink& Link;
        ~TCloser()
        {
            try {
                Link.CloseLink();
                Link.ShowBusy(false);
                Link.Display->ShowStop(false);
                Link.Messages->Trace(traceText);
            } catch (...) {
            }
            Link.InExchange = false;
            Link.Exchange.Finish();
        }
    } closer{*this};
    if (!OpenLink())
        return false;
    return Transact(command, reply);
}

void TPrinterLink::CancelExchange()
{
    // An exchange, or a link its caller opened itself and has not closed.
    if (Exchange.Stop())
        InterruptLinkWait();
}

void TPrinterLink::ShowProgress(int percent)
{
    if (Display->ShownByLink.Progress == percent)
        return;
    Display->ShownByLink.Progress = percent;
    Display->SetProgress(percent);
}

void TPrinterLink::ShowCountdown(int seconds)
{
    if (Display->ShownByLink.Countdown == seconds)
        return;
    Display->ShownByLink.Countdown = seconds;
    Display->SetCountdown(seconds);
}

void TPrinterLink::ShowBusy(bool busy)
{
    if (Display->ShownByLink.Busy == busy)
        return;
    Display->ShownByLink.Busy = busy;
    Display->SetBusyCursor(busy);
}

bool TPrinterLink::SendQuiet(const AnsiString& command, AnsiString& reply, const WideString& printerName)
{
    TRestore<uint8_t> quiet(QuietLink, 1);
    MonitorPrinterName = printerName;
    return SendAndLookForReply(command, reply);
}

bool TPrinterLink::SendNoReply(const AnsiString& command, AnsiString& reply)
{
    TRestore<uint8_t> noReply(ExpectReply, 0);
    return SendAndLookForReply(command, reply);
}

bool TPrinterLink::SendIgnoreErrorReply(const AnsiString& command, AnsiString& reply)
{
    TRestore<uint8_t> ignore(IgnoreErrorReply, 1);
    return SendAndLookForReply(command, reply);
}

bool TPrinterLink::CheckPrinterSelected()
{
    if (!CurrentFavourite.empty() || SilentProbe() || CheckingShownConnection)
        return true;
    CommsError(LinkMessageText(TextPrinterMustBeSelected));
    Messages->OpenFavourites();
    return false;
}

void TPrinterLink::CommsError(const WideString& message)
{
    // A stopped exchange fails for the one who stopped it, who says so.
    if (Exchange.Stopping())
        return;
    LastErrorText = message;
    if (QuietLink != 1) {
        Messages->ShowMessage(message);
        Messages->RepaintActiveLabel();
        return;
    }
    Messages->AddMonitorLogLine(AnsiToWide(DateTimeToStr(Now())) + u" [" + ShownText(MonitorPrinterName) +
                                u"] - " + message);
}

bool TPrinterLink::OpenLink()
{
    // A caller that opens the link itself makes its exchanges in it until it
    // closes it: a stop ends them all.
    if (!InExchange) {
        Exchange.Begin();
        Display->ShowStop(true);
    }
    ReplyTimeout = SerialTimeout;
    if (!CheckPrinterSelected())
        return false;

    if (Controls->CommunicateUsing() != 1) {
        AnsiString port = "COM" + IntToStr(Controls->ComPortIndex() + 1);
        DWORD error = 0;
        SerialPort = CreateCommPort(port, error);
        if (!SerialPort) {
            if (!SilentProbe()) {
                const AnsiString device = CommPortDevicePath(port);
                WideString reason;
                if (error == ERROR_ACCESS_DENIED)
                    reason = LinkMessageText(TextSerialPortAlreadyOpen);
                else if (error == ERROR_FILE_NOT_FOUND)
                    reason = LinkMessageText(TextPortDoesNotExist);
                else if (error == ERROR_PRIVILEGE_NOT_HELD)
                    reason = SerialPermissionText(port, device);
                else
                    reason = UnknownSerialCommsText();
                // The monitor's log line names the printer already.
                if (QuietLink == 1)
                    CommsError(reason);
                else
                    ReportConnectError(port + " (" + device + ")", reason);
            }
            return false;
        }
        if (!SetSerialTimeouts() || !SetupSerialPort(Controls->BaudRateText(), Controls->ParityText(),
                                                     Controls->DataText(), Controls->StopText()))
            return false;
        LinkIsTcp = 0;
        ReceiveRing.Reset();
        return true;
    }

    if (!ConnectTcp())
        return false;
    LinkIsTcp = 1;
    ReceiveRing.Reset();
    return true;
}

bool TPrinterLink::SetSerialTimeouts()
{
    COMMTIMEOUTS timeouts;
    if (!SerialPort->GetCommTimeouts(timeouts))
        return false;
    // Reads return at once with what has arrived.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = 0;
    if (!SerialPort->SetCommTimeouts(timeouts)) {
        CommsError(MessageText(TextSetTimeoutsFailed));
        SerialPort.reset();
        return false;
    }
    return true;
}

bool TPrinterLink::SetupSerialPort(const AnsiString& baud, const AnsiString& parity, const AnsiString& data,
                                   const AnsiString& stop)
{
    DCB dcb;
    if (!SerialPort->GetCommState(dcb)) {
        CommsError(MessageText(TextGetCommStateError));
        SerialPort.reset();
        return false;
    }
    AnsiString settings = baud + "," + parity + "," + data + "," + stop;
    if (!BuildCommDCBA(settings.c_str(), &dcb)) {
        CommsError(MessageText(TextBuildCommStateError));
        SerialPort.reset();
        return false;
    }
    if (!SerialPort->SetCommState(dcb)) {
        CommsError(MessageText(TextSetCommStateError));
        SerialPort.reset();
        return false;
    }
    ByteAllowanceUs = SerialByteAllowanceUs(dcb.BaudRate);
    return true;
}

bool TPrinterLink::ConnectTcp()
{
    // The port is converted first, so that a conversion error leaves no
    // socket behind.
    AnsiString address = Controls->NetworkIPAddress();
    // A port that is no number (a favourite's file edited by hand) is as
    // unusable as one out of range, and said the same way.
    uint16_t port = 0;
    const AnsiString place = address + ":" + Controls->SocketPort();
    if (!PortNumber(Controls->SocketPort(), port)) {
        ReportConnectError(place, PortOutOfRangeText(Controls->SocketPort()));
        return false;
    }
    TcpClient.ConnectTimeout = NetworkTimeout;
    TcpClient.SendTimeout = NetworkTimeout;
    ByteAllowanceUs = NetworkByteAllowanceUs;
    int code = TcpClient.Open();
    if (code == 0)
        code = TcpClient.Connect(address, uint32_t(port));
    if (code == 0)
        return true;
    ReportConnectError(place, TcpErrorText(code));
    return false;
}

WideString TPrinterLink::PrinterShownName() const
{
    // A connection checked before it is stored goes by the name typed for it.
    if (CheckingShownConnection)
        return Controls->NewName();
    return CurrentFavourite;
}

void TPrinterLink::ReportConnectError(const AnsiString& place, const WideString& reason)
{
    if (QuietLink == 1)
        CommsError(MessageText(TextConnectError, {reason}));
    else
        Messages->ShowMessageBox(
            PrinterNotReachedText(ShownText(PrinterShownName()), ShownText(place), reason),
            LinkMessageText(TextConnectErrorCaption));
    // Whoever names the printer already (the diagnostics' status line) adds the reason.
    LastErrorText = reason;
}

void TPrinterLink::DisconnectTcp()
{
    int code = TcpClient.Close();
    if (code == 0)
        return;
    if (QuietLink == 1)
        CommsError(MessageText(TextDisconnectError, {TcpErrorText(code)}));
    else
        Messages->ShowMessageBox(TcpErrorText(code), LinkMessageText(TextDisconnectErrorCaption));
}

void TPrinterLink::CloseLink()
{
    // Whatever is open is closed, exactly once.
    SerialPort.reset();
    if (LinkIsTcp == 1) {
        LinkIsTcp = 0;
        DisconnectTcp();
    }
    if (!InExchange) {
        Exchange.Finish();
        Display->ShowStop(false);
    }
}

bool TPrinterLink::ModelHasCts() const
{
    return PrinterModelClass == 2 || PrinterModelClass == 3;
}

bool TPrinterLink::LogComms() const
{
    return Controls->LogComms();
}

void TPrinterLink::Pause(int milliseconds)
{
    if (!Exchange.Stopping())
        Poll(nullptr, 0, milliseconds);
}

bool TPrinterLink::Transact(AnsiString command, AnsiString& reply)
{
    const int modelClass = PrinterModelClass;
    reply.clear();
    Exchange.Reached(TExchangeEnd::NotSent);
    // Nothing to talk through when the link did not open, nor after the
    // user stopped the exchanges made in it.
    if ((!SerialPort && LinkIsTcp != 1) || Exchange.Stopping())
        return false;
    ShowProgress(0);
    ReceiveRing.Reset();
    // The progress bar and the count-down are cleared on every way out.
    struct TDisplayReset {
        TPrinterLink& Link;
        ~TDisplayReset()
        {
            Link.ShowProgress(0);
            Link.ShowCountdown(0);
        }
    } displayReset{*this};

    // A frame whose length field would overflow would be read wrongly by the
    // printer: such a command is refused before anything is sent.
    if (command.size() > MaxFrameBody(modelClass)) {
        CommsError(MessageTooLongText(MaxFrameBody(modelClass)));
        return false;
    }
    if (modelClass == 1 && FrameTypeCharacter(command) == '.' && !SilentProbe())
        ReplyTimeout = OrdinaryReplyTimeout;
    if (ModelHasCts() && LinkIsTcp == 0) {
        DWORD status = 0;
        if (!SerialPort->GetCommModemStatus(&status) || !(status & MS_CTS_ON)) {
            if (!SilentProbe())
                CommsError(LinkMessageText(TextPrinterNotReady));
            return false;
        }
    }

    const AnsiString logged = LogComms() ? MaskSecrets(command) : command;
    const AnsiString header = FrameHeader(modelClass, command);
    if (!header.empty() && !WriteLink(header, header))
        return false;
    if (!SendChunked(command, logged))
        return false;
    // The check bytes of a command whose secret the log masks would narrow
    // the secret down to a handful of candidates: they are masked with it.
    const AnsiString trailer = FrameTrailer(modelClass, command);
    const AnsiString loggedTrailer = logged == command ? trailer : AnsiString(trailer.size(), '*');
    if (!trailer.empty() && !WriteLink(trailer, loggedTrailer))
        return false;
    Exchange.Reached(TExchangeEnd::Unanswered);
    if (command.size() > 100)
        ShowProgress(100);
    Pause(50);

    bool result = true;
    CheckValueNote.clear();
    if (Exchange.Stopping())
        result = false;
    else if (ExpectReply == 1)
        result = ReadReply(reply, LinkIsTcp == 1 ? NetworkTimeout : ReplyTimeout, ByteTimeout,
                           ReplyLengthLimit(modelClass, command));
    if (LogComms()) {
        AppendCommsLog(ReadRecordMark, MaskReply(command, reply));
        if (!CheckValueNote.empty())
            AppendCommsLog(CheckValueRecordMark, CheckValueNote);
    }
    if (result)
        Exchange.Reached(TExchangeEnd::Answered);
    return result;
}

bool TPrinterLink::SendChunked(const AnsiString& body, const AnsiString& logged)
{
    const size_t total = body.size();
    if (total == 0)
        return true;
    const size_t chunk = LinkIsTcp == 1 ? total : SerialChunk;
    size_t sent = 0;
    while (total - sent >= chunk) {
        if (!WriteLink(body.substr(sent, chunk), logged.substr(sent, chunk)))
            return false;
        sent += chunk;
        if (total > 100)
            ShowProgress(int(uint64_t(sent) * 100 / total));
    }
    if (sent < total)
        return WriteLink(body.substr(sent), logged.substr(sent));
    return true;
}

bool TPrinterLink::WriteLink(const AnsiString& bytes, const AnsiString& logged)
{
    if (LinkIsTcp != 1)
        return WriteSerial(bytes.data(), bytes.size(), logged);
    int code = TcpClient.Send(bytes.data(), int(bytes.size()));
    if (code == 0)
        return true;
    // A send that could not finish fails the exchange instead of being cut
    // short; a printer that stopped taking bytes is not ready, as on a serial line.
    if (!SilentProbe())
        CommsError(code == WSAETIMEDOUT ? LinkMessageText(TextPrinterNotReady) : TcpErrorText(code));
    return false;
}

bool TPrinterLink::WriteSerial(const char* bytes, size_t length, const AnsiString& logged)
{
    // Every wait is bounded: a printer that takes nothing for the time-out in
    // force (CTS off, a full line) fails the exchange.
    const int timeout = ReplyTimeout;
    const bool needsCts = ModelHasCts();
    uint32_t lastProgress = TickCount();
    size_t written = 0;
    bool ready = true;
    while (ready && written < length) {
        if (needsCts) {
            DWORD status = 0;
            while (ready && !(SerialPort->GetCommModemStatus(&status) && (status & MS_CTS_ON))) {
                ready = Since(lastProgress) < timeout && !Exchange.Stopping();
                if (ready)
                    Pause(std::min(10, timeout - Since(lastProgress)));
            }
        }
        while (ready && !SerialPort->TransmitCommChar(bytes[written])) {
            int left = timeout - Since(lastProgress);
            ready = GetLastError() == ERROR_IO_PENDING && left > 0 && !Exchange.Stopping();
            if (ready) {
                pollfd room{SerialPort->Descriptor(), POLLOUT, 0};
                Poll(&room, 1, left);
            }
        }
        if (ready) {
            ++written;
            lastProgress = TickCount();
        }
    }
    if (LogComms())
        AppendCommsLog(WriteRecordMark, logged.substr(0, written));
    if (!ready && !SilentProbe())
        CommsError(LinkMessageText(TextPrinterNotReady));
    return ready;
}

TPrinterLink::TReadStatus TPrinterLink::PumpInput(int waitMs)
{
    char buffer[TTcpClient::ReceiveChunk];
    // Moves what is waiting into the ring, a slice at most: true when bytes came.
    auto drain = [&](TReadStatus& status) {
        bool came = false;
        status = TReadStatus::Ok;
        // Never more than the ring can hold: the rest waits in the port.
        for (size_t taken = 0;
             taken < StreamSlice && ReceiveRing.Count() + sizeof buffer <= TReceiveRing::Capacity;) {
            int count = 0;
            if (LinkIsTcp == 1) {
                if (TcpClient.Receive(buffer, &count) != 0)
                    status = TReadStatus::Closed;
            } else {
                DWORD got = 0;
                if (!SerialPort->ReadFile(buffer, sizeof buffer, &got))
                    status = TReadStatus::Closed;
                count = int(got);
            }
            for (int i = 0; i < count; ++i)
                ReceiveRing.PutByte(uint8_t(buffer[i]));
            taken += size_t(count);
            came = came || count > 0;
            if (status != TReadStatus::Ok || count < int(sizeof buffer))
                break;
        }
        return came;
    };

    TReadStatus status;
    pollfd input{LinkIsTcp == 1 ? TcpClient.Socket : SerialPort->Descriptor(), POLLIN, 0};
    // Bytes that came are read first; a close behind them is seen next time.
    // Between slices the wait has a look that does not wait: the program's
    // wait lets the windows take what the user did meanwhile, so that a
    // Stop pressed while a reply streams at full speed ends this exchange.
    if (drain(status)) {
        Poll(&input, 1, 0);
        return TReadStatus::Ok;
    }
    if (status != TReadStatus::Ok)
        return status;
    if (Poll(&input, 1, waitMs) <= 0)
        return TReadStatus::Ok;
    if (drain(status))
        return TReadStatus::Ok;
    if (status == TReadStatus::Ok && (input.revents & (POLLHUP | POLLERR)))
        return TReadStatus::Closed;
    return status;
}

TPrinterLink::TReadStatus TPrinterLink::ReadByte(uint8_t& byte, int timeout)
{
    // The wait goes in steps of 100 ms of the clock, counted down on the main
    // window in seconds; it ends as soon as a byte is there.
    for (int remaining = timeout; remaining > 0; remaining -= WaitStep) {
        if (ReceiveRing.Count() > 0) {
            byte = uint8_t(ReceiveRing.GetByte());
            return TReadStatus::Ok;
        }
        // Once a second, in the step that holds the half second.
        if (remaining % 1000 >= 500 && remaining % 1000 < 500 + WaitStep) {
            ShowBusy(true);
            ShowCountdown(remaining / 1000);
        }
        const uint32_t stepStart = TickCount();
        while (ReceiveRing.Count() == 0) {
            if (Exchange.Stopping())
                return TReadStatus::Cancelled;
            int left = WaitStep - Since(stepStart);
            if (left <= 0)
                break;
            if (PumpInput(left) == TReadStatus::Closed)
                return TReadStatus::Closed;
        }
    }
    if (ReceiveRing.Count() > 0) {
        byte = uint8_t(ReceiveRing.GetByte());
        return TReadStatus::Ok;
    }
    byte = 0;
    return TReadStatus::TimedOut;
}

void TPrinterLink::ReportDropped(int firstTimeout)
{
    if (firstTimeout != SilentProbeTimeout)
        CommsError(TcpErrorText(WSAECONNABORTED));
}

bool TPrinterLink::ReadReply(AnsiString& reply, int firstTimeout, int byteTimeout, size_t lengthLimit)
{
    const int modelClass = PrinterModelClass;
    const bool framed = modelClass == 0 || modelClass == 1;
    const bool silent = firstTimeout == SilentProbeTimeout;
    struct TCursorReset {
        TPrinterLink& Link;
        ~TCursorReset() { Link.ShowBusy(false); }
    } cursorReset{*this};

    // The start of a reply has the time-out. From then on the deadline moves
    // with the bytes that arrive, never with a length the peer announces: a
    // reply may fall behind the slowest real line (ByteAllowanceUs a byte) by
    // the time-out, no more. Bytes that do not advance the frame (zeros in
    // the length) earn nothing.
    uint32_t start = TickCount();
    uint64_t earned = 0;
    auto left = [&] {
        const int64_t allowed = firstTimeout + int64_t((earned * uint64_t(ByteAllowanceUs) + 999) / 1000);
        return int(std::clamp<int64_t>(allowed - Since(start), 0, INT32_MAX));
    };

    uint8_t byte = 0;
    TReadStatus status = TReadStatus::Ok;
    auto next = [&](int timeout) {
        status = ReadByte(byte, std::min(timeout, left()));
        return status == TReadStatus::Ok;
    };
    // A framed reply that ends before its end says why, unless a probe runs.
    auto fail = [&](const WideString& why) {
        if (status == TReadStatus::Cancelled)
            return false;
        if (status == TReadStatus::Closed)
            ReportDropped(firstTimeout);
        else if (!silent)
            CommsError(why);
        return false;
    };

    int length = UnframedReplyLimit;
    if (framed) {
        const char startCharacter = ReplyStartCharacter(modelClass);
        do {
            if (!next(firstTimeout)) {
                if (status == TReadStatus::Cancelled)
                    return false;
                if (status == TReadStatus::Closed)
                    ReportDropped(firstTimeout);
                else if (!silent)
                    CommsError(LinkMessageText(TextPrinterDidNotRespond));
                return false;
            }
        } while (char(byte) != startCharacter);
        start = TickCount();
        for (int i = 0; i < ReplySkipCount(modelClass); ++i, ++earned)
            if (!next(byteTimeout))
                return fail(ReplyLengthDamagedText());
        // Bytes of value 0 are passed over; anything else but a digit is a
        // damaged reply, and so are digits that never come.
        length = 0;
        for (int digits = 0; digits < ReplyLengthDigits(modelClass);) {
            if (!next(byteTimeout))
                return fail(ReplyLengthDamagedText());
            if (byte == 0)
                continue;
            if (byte < '0' || byte > '9')
                return fail(ReplyLengthDamagedText());
            length = length * 10 + (byte - '0');
            ++digits;
            ++earned;
        }
        // More than such a reply can hold would only be waited for.
        if (size_t(length) > lengthLimit)
            return fail(ReplyTooLongText(length, int(std::min<size_t>(lengthLimit, INT32_MAX))));
    } else {
        byteTimeout = UnframedByteTimeout;
    }

    for (int received = 0; received < length; ++received, ++earned) {
        if (!next(byteTimeout)) {
            // An unframed reply ends where the bytes stop: a printer that
            // answers and closes the connection is the normal case.
            if (framed || status == TReadStatus::Cancelled)
                return fail(ReplyIncompleteText(received, length));
            break;
        }
        reply += char(byte);
        if (length > 100 && (received + 1) % 2000 == 0) {
            ShowProgress(int(int64_t(received + 1) * 100 / length));
            ShowBusy(true);
        }
    }

    if (modelClass == 1) {
        if (!next(byteTimeout))
            return fail(ReplyIncompleteText(length, length));
        ++earned;
        const uint32_t high = byte;
        if (!next(byteTimeout))
            return fail(ReplyIncompleteText(length, length));
        const uint32_t sent = (high << 8) | byte;
        if (sent != KeywordCrc(reply))
            CheckValueNote = CheckValueMismatchText(sent, KeywordCrc(reply));
    }
    if (length > 100) {
        ShowProgress(100);
        // Windows that go on while the link waits paint themselves.
        if (!WindowsGoOn)
            Display->RefreshMainWindow();
    }
    if (StripsReplyAcknowledge(modelClass))
        StripReplyAcknowledge(reply);
    if (IgnoreErrorReply == 0 && IsErrorReply(reply)) {
        Exchange.Reached(TExchangeEnd::Refused);
        // Whatever the printer put in it: cut to a box's room, its control
        // bytes shown, its secrets masked.
        CommsError(ShownText(reply, QuietLink == 1 ? TShownLines::One : TShownLines::Kept));
        if (!Exchange.Stopping())
            LastErrorText = ShownText(reply);
        reply.clear();
        return false;
    }
    return true;
}

bool SendAndLookForReply(const AnsiString& command, AnsiString& reply)
{
    return PrinterLink.SendAndLookForReply(command, reply);
}

bool SendQuiet(const AnsiString& command, AnsiString& reply, const WideString& printerName)
{
    return PrinterLink.SendQuiet(command, reply, printerName);
}

bool SendNoReply(const AnsiString& command, AnsiString& reply)
{
    return PrinterLink.SendNoReply(command, reply);
}

bool SendIgnoreErrorReply(const AnsiString& command, AnsiString& reply)
{
    return PrinterLink.SendIgnoreErrorReply(command, reply);
}

bool OpenLink()
{
    return PrinterLink.OpenLink();
}

bool Transact(const AnsiString& command, AnsiString& reply)
{
    return PrinterLink.Transact(command, reply);
}

void CloseLink()
{
    PrinterLink.CloseLink();
}

void CommsError(const WideString& message)
{
    PrinterLink.CommsError(message);
}
