#pragma once
// The printer link: the one road by which the program talks to a printer.
// Each exchange opens the serial port or the TCP connection of the selected
// printer, frames and sends one command, reads, unframes and checks the reply,
// and closes the link again. Everything runs on the calling thread: the
// caller waits for the exchange, while the windows go on painting and taking
// clicks when the program's wait (EventLoopPoll) is installed.
#include "link/ExchangeState.h"
#include "link/LinkInterfaces.h"
#include "link/LinkWait.h"
#include "link/ReceiveRing.h"
#include "link/TcpClient.h"
#include "platform/os/CommPort.h"
#include "platform/rtl/Types.h"

#include <memory>

// Twice the time an 11-bit character (start bit, eight data bits, parity and
// a stop bit) takes on a serial line of this speed, in microseconds.
constexpr int LineByteAllowanceUs(DWORD baudRate)
{
    const uint64_t twoCharacters = 2 * 11 * 1000000ull;
    return baudRate == 0 ? int(twoCharacters / 300) : int((twoCharacters + baudRate - 1) / baudRate);
}

class TPrinterLink {
public:
    // Serial bodies go out in chunks of this size so that the progress bar moves.
    static constexpr size_t SerialChunk = 2000;
    // The time-out value that marks a silent probe.
    static constexpr int SilentProbeTimeout = 1000;
    // Ordinary class 1 commands wait this long for the start of the reply.
    static constexpr int OrdinaryCommandTimeout = 3000;
    static constexpr int ByteTimeout = 5000;
    // Classes 2 and 3: reply bound and the wait for each byte.
    static constexpr int UnframedReplyLimit = 100;
    static constexpr int UnframedByteTimeout = 500;
    // One step of the reply wait, counted down on the main window.
    static constexpr int WaitStep = 100;
    // A reply that streams is taken this much at a time, the windows given a
    // turn between slices.
    static constexpr size_t StreamSlice = 64 * 1024;
    // A reply has the time-out for its start; once a frame has started, its
    // deadline moves on by this much for every byte that has arrived, so that
    // a reply may fall behind the slowest real line by the time-out and no
    // more, whatever length it announces. A serial line gets twice the time
    // an 11-bit character takes at its configured speed. A network printer
    // answers at hundreds of kilobytes a second or more: TCP is allowed no
    // less than 20,000 bytes a second, which no working printer falls below.
    static constexpr int SerialByteAllowanceUs(DWORD baudRate) { return LineByteAllowanceUs(baudRate); }
    static constexpr int NetworkFloorBytesPerSecond = 20000;
    static constexpr int NetworkByteAllowanceUs = 1000000 / NetworkFloorBytesPerSecond;

    TPrinterLink();
    ~TPrinterLink();
    TPrinterLink(const TPrinterLink&) = delete;
    TPrinterLink& operator=(const TPrinterLink&) = delete;

    // The send operations. Each opens the link, makes one exchange and closes
    // the link whatever happens. One asked for while another waits (a click
    // or a timer while the windows go on) does nothing and returns false.
    bool SendAndLookForReply(const AnsiString& command, AnsiString& reply);
    // Errors go to the network monitor's log instead of message boxes.
    bool SendQuiet(const AnsiString& command, AnsiString& reply, const WideString& printerName);
    // No reply is awaited; the result carries no meaning.
    bool SendNoReply(const AnsiString& command, AnsiString& reply);
    // "ERROR:" replies come back as ordinary replies.
    bool SendIgnoreErrorReply(const AnsiString& command, AnsiString& reply);

    // How far the last exchange got (link/ExchangeState.h).
    using TExchangeEnd = ::TExchangeEnd;
    TExchangeEnd LastEnd() const { return Exchange.End(); }

    // True while an exchange is under way.
    bool Exchanging() const { return InExchange; }
    // What the last exchange failed with, as its message said; empty after
    // one that succeeded or was stopped.
    const WideString& LastError() const { return LastErrorText; }
    // Ends the exchange under way as soon as it waits: it fails without a
    // message (whoever stops it says why). Nothing happens between exchanges.
    void CancelExchange();
    // Whether the user stopped the exchange under way or the last one (or
    // the exchanges of the last link a caller opened itself). Stays so until
    // the next one begins.
    bool Stopped() const { return Exchange.Stopped(); }

    bool OpenLink();
    bool Transact(AnsiString command, AnsiString& reply);
    void CloseLink();

    // Shows a link error, or logs it to the network monitor in quiet mode.
    void CommsError(const WideString& message);
    // True when a printer is selected, a silent probe runs or the shown
    // connection is being checked; otherwise says so, opens the favourites
    // dialog and returns false.
    bool CheckPrinterSelected();
    bool ConnectTcp();
    void DisconnectTcp();

    // Link state.
    std::unique_ptr<TCommPort> SerialPort;
    uint8_t LinkIsTcp = 0;
    int SerialTimeout = 10000;
    int NetworkTimeout = 10000;
    int ReplyTimeout = 10000;
    // What an ordinary class 1 command waits for the start of its reply on a
    // serial line; OrdinaryCommandTimeout unless a caller needs more.
    int OrdinaryReplyTimeout = OrdinaryCommandTimeout;
    // Set while the communications window checks the connection it shows:
    // that connection is then used whether or not a favourite is selected.
    uint8_t CheckingShownConnection = 0;
    uint8_t QuietLink = 0;
    uint8_t ExpectReply = 1;
    uint8_t IgnoreErrorReply = 0;
    WideString MonitorPrinterName;
    // The allowance per announced reply byte of the open link.
    int ByteAllowanceUs = NetworkByteAllowanceUs;
    TReceiveRing ReceiveRing;
    TTcpClient TcpClient;

    // What the link reads and reports through; the defaults show nothing.
    TCommunicationsControls* Controls;
    TLinkDisplay* Display;
    TLinkMessages* Messages;
    // How the link waits, and where it reads the time (empty: the system's
    // clock); tests move a fake clock of the link's own instead.
    void SetPoll(TPollFunction poll, TTickFunction ticks = {});
    // The program's wait: the windows go on while an exchange waits.
    void UseEventLoopWait();

private:
    enum class TReadStatus { Ok, TimedOut, Closed, Cancelled };

    bool SetSerialTimeouts();
    bool SetupSerialPort(const AnsiString& baud, const AnsiString& parity, const AnsiString& data,
                         const AnsiString& stop);
    bool WriteLink(const AnsiString& bytes, const AnsiString& logged);
    bool SendChunked(const AnsiString& body, const AnsiString& logged);
    bool WriteSerial(const char* bytes, size_t length, const AnsiString& logged);
    // A framed reply that announces more than `lengthLimit` bytes is refused.
    bool ReadReply(AnsiString& reply, int firstTimeout, int byteTimeout, size_t lengthLimit);
    TReadStatus ReadByte(uint8_t& byte, int timeout);
    // Moves what has arrived into the receive ring, waiting up to waitMs for
    // something to arrive.
    TReadStatus PumpInput(int waitMs);
    void Pause(int milliseconds);
    bool ModelHasCts() const;
    bool LogComms() const;
    bool SilentProbe() const { return ReplyTimeout == SilentProbeTimeout; }
    void ReportDropped(int firstTimeout);
    // A link that did not open: the box names the printer, where it was
    // looked for (address:port, or the serial port and its device) and why.
    void ReportConnectError(const AnsiString& place, const WideString& reason);
    WideString PrinterShownName() const;
    // The displays, told only of a change: each call may repaint at once.
    void ShowProgress(int percent);
    void ShowCountdown(int seconds);
    void ShowBusy(bool busy);

    // A class 1 reply whose check value does not fit is taken all the same
    // (printers may rely on that); the mismatch goes to the log after the reply.
    AnsiString CheckValueNote;

    TPollFunction Poll;
    TTickFunction Ticks;
    // The link's clock: now, and the milliseconds from a time of it until now.
    uint32_t TickCount() const;
    int32_t Since(uint32_t start) const { return int32_t(TickCount() - start); }
    WideString LastErrorText;
    // The exchange under way or the last one: how far it got, whether stopped.
    TExchangeState Exchange;
    bool InExchange = false;
    bool WindowsGoOn = false;
    TLinkSettings DefaultControls;
    TLinkDisplay DefaultDisplay;
    TLinkMessages DefaultMessages;
};

// The program's printer link.
extern TPrinterLink PrinterLink;

bool SendAndLookForReply(const AnsiString& command, AnsiString& reply);
bool SendQuiet(const AnsiString& command, AnsiString& reply, const WideString& printerName);
bool SendNoReply(const AnsiString& command, AnsiString& reply);
bool SendIgnoreErrorReply(const AnsiString& command, AnsiString& reply);
bool OpenLink();
bool Transact(const AnsiString& command, AnsiString& reply);
void CloseLink();
void CommsError(const WideString& message);
