/*
 * Asynchronous SMTP client driven by socket events. Each elementary request (Connect, Ehlo,
 * MailFrom, RcptTo, Data, Quit...) checks readiness, sends one command through ExecAsync and
 * returns. SocketDataAvailable cuts the incoming bytes into lines, decrypting first when Tls
 * exists. HandleLine routes each line through FNext to NextExecAsync, which turns the reply code
 * into RequestResult and then calls DoneAsync or TriggerRequestDone. Open and Mail set FctSet and
 * NextRequest, so each step's TriggerRequestDone calls DoHighLevelAsync for the next step. The
 * final report reaches OnRequestDone as a posted message from the event loop.
 */
#include "net/SmtpClient.h"

#include "net/MailHeaders.h"
#include "net/MailTexts.h"
#include "net/Md5.h"
#include "net/MimeUtils.h"
#include "net/SmtpTls.h"
#include "net/SocketResolve.h"
#include "platform/os/WinsockErrorTexts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SystemTexts.h"

#include <QTimer>

#include <algorithm>

namespace {

// Passed to OnHeaderLine as Size; BodyLineSize is passed to OnGetData as MaxLen.
constexpr int HeaderLineSize = 1024;
constexpr int BodyLineSize = 1023;
// RFC 5321: a line of the message holds at most 998 characters.
constexpr size_t MaxBodyLine = 998;
// Sent in the X-Mailer header of every message whose headers this client builds.
constexpr const char* MailerName = "Varnimo SMTP client 1.0";
// Shown to OnCommand and OnDisplay in place of any command that carries credentials.
constexpr const char* Masked = "****";
// Lines one reply may have: an EHLO reply has a few dozen; a server that
// sends more is not speaking SMTP.
constexpr int MaxReplyLines = 256;
// AUTH mechanisms kept of what a server announces.
constexpr int MaxAuthMechanisms = 32;

// A socket error in the user's language, with its number. The message table
// words the errors a connection commonly meets; one it has no words for (a
// host name that is not found) the socket table names in English, and only a
// code that neither knows is unknown.
AnsiString MailSocketError(int error)
{
    // The message table is used when it has a specific number for the error, or when the socket
    // table has no text for it either. Otherwise, and whenever the table text is empty, the
    // English description is used.
    const int number = SocketErrorTextNumber(error);
    WideString text;
    if (number != SocketErrorUnknownText || !WinsockErrorText(error))
        text = SystemText(number);
    if (text.empty())
        text = AnsiToWide(AsyncSocketErrorDesc(error));
    return MailText(MailTextSocketError, WideToMailText(text), IntToStr(error));
}

// Tab is allowed; casting to uint8_t keeps bytes of 128 and above from reading as negative and
// being rejected.
bool HasControlCharacter(const AnsiString& S)
{
    for (char c : S)
        if (uint8_t(c) < 32 && c != '\t')
            return true;
    return false;
}

// Only the address part of a "Name <address>" item is kept; the display name is dropped.
AnsiString AddressOf(const AnsiString& Text)
{
    AnsiString name, address;
    ParseEmail(Text, name, address);
    return address;
}

} // namespace

// The hidden window through which OnRequestDone is delivered. The destructor and ThreadDetach null
// Client so a posted message cannot reach a freed or detached client.
class TCustomSmtpClient::TSmtpWindow : public MessageWindow {
public:
    explicit TSmtpWindow(TCustomSmtpClient* Owner) : Client(Owner) {}
    void WndProc(TMessage& Message) override
    {
        if (!Client)
            return;
        try {
            Client->WndProc(Message);
        } catch (...) {
            // A handler's failure must not reach the event loop.
        }
    }
    TCustomSmtpClient* Client;
};

// The reply timer is single-shot and restarted by each step. Its slot swallows exceptions because
// a throw inside a Qt timer slot would otherwise unwind through the event loop.
TCustomSmtpClient::TCustomSmtpClient(TComponent* AOwner) : TComponent(AOwner)
{
    Window = new TSmtpWindow(this);
    Socket->OnSessionClosed = [this](TObject*, WORD Error) { SocketSessionClosed(Error); };
    ReplyTimer = new QTimer();
    ReplyTimer->setSingleShot(true);
    QObject::connect(ReplyTimer, &QTimer::timeout, ReplyTimer, [this]() {
        try {
            ReplyTimedOut();
        } catch (...) {
        }
    });
}

// The timer is deleted first so it cannot fire mid-teardown. The socket's handlers are cleared
// before the socket is reset, so closing it cannot call back into this half-destroyed object. The
// password is wiped from memory.
TCustomSmtpClient::~TCustomSmtpClient()
{
    Destroying();
    delete ReplyTimer;
    Tls.reset();
    Socket->OnSessionClosed = nullptr;
    Socket->OnSessionConnected = nullptr;
    Socket->OnDataAvailable = nullptr;
    Socket->OnDataSent = nullptr;
    Socket->OnDnsLookupDone = nullptr;
    Socket.reset();
    WipeSecret(Password);
    if (Window) {
        Window->Client = nullptr;
        Window->Retire();
        Window->deleteLater();
    }
}

// ---------------------------------------------------------------------------
// Properties

void TCustomSmtpClient::SetPassword(const AnsiString& Value)
{
    // The old secret is wiped before the new value replaces it.
    WipeSecret(Password);
    Password = Value;
}

// The strings are copied one by one; a null list just empties RcptName.
void TCustomSmtpClient::SetRcptName(TStrings* Value)
{
    RcptName->Clear();
    if (Value)
        for (int i = 0; i < Value->Count(); ++i)
            RcptName->Add(Value->Strings(i));
}

void TCustomSmtpClient::SetMailMessage(TStrings* Value)
{
    MailMessage->Clear();
    if (Value)
        for (int i = 0; i < Value->Count(); ++i)
            MailMessage->Add(Value->Strings(i));
}

// ContentTypeText is what Data writes into the Content-Type header.
void TCustomSmtpClient::SetContentType(TSmtpContentType Value)
{
    ContentType = Value;
    ContentTypeText = Value == smtpPlainText ? "text/plain" : "text/html";
}

// Reverses SetShareMode. 0x20 and any value outside the four listed read back as
// smtpShareDenyWrite.
TSmtpShareMode TCustomSmtpClient::GetShareMode() const
{
    switch (ShareModeFlags) {
    case 0x00:
        return smtpShareCompat;
    case 0x10:
        return smtpShareExclusive;
    case 0x30:
        return smtpShareDenyRead;
    case 0x40:
        return smtpShareDenyNone;
    default:
        return smtpShareDenyWrite;
    }
}

void TCustomSmtpClient::SetShareMode(TSmtpShareMode Value)
{
    switch (Value) {
    case smtpShareCompat:
        ShareModeFlags = 0x00;
        break;
    case smtpShareExclusive:
        ShareModeFlags = 0x10;
        break;
    case smtpShareDenyRead:
        ShareModeFlags = 0x30;
        break;
    case smtpShareDenyNone:
        ShareModeFlags = 0x40;
        break;
    default:
        ShareModeFlags = 0x20;
    }
}

bool TCustomSmtpClient::GetTlsActive() const
{
    return Tls && Tls->Established();
}

// The three lists are joined with ";" so SplitAddressList sees them as one list; an empty list
// only adds an empty separator.
void TCustomSmtpClient::RcptNameAdd(const AnsiString& ToList, const AnsiString& CcList,
                                    const AnsiString& BccList)
{
    SplitAddressList(ToList + ";" + CcList + ";" + BccList, *RcptName);
}

// ---------------------------------------------------------------------------
// Events

void TCustomSmtpClient::TriggerDisplay(const AnsiString& Msg)
{
    if (OnDisplay)
        OnDisplay(this, Msg);
}

void TCustomSmtpClient::TriggerCommand(const AnsiString& Msg)
{
    if (OnCommand)
        OnCommand(this, Msg);
}

// During an EHLO reply each line is scanned for AUTH mechanisms and the STARTTLS keyword.
// Mechanisms are added only while fewer than 32 are held, and a line that overshoots is trimmed
// back: 30 held plus a line naming 5 gives 35, cut to 32.
void TCustomSmtpClient::TriggerResponse(const AnsiString& Msg)
{
    if (FctPrv == smtpFctEhlo) {
        if (AuthTypesSupported->Count() < MaxAuthMechanisms) {
            SmtpAuthMechanisms(Msg, *AuthTypesSupported);
            while (AuthTypesSupported->Count() > MaxAuthMechanisms)
                AuthTypesSupported->Delete(AuthTypesSupported->Count() - 1);
        }
        if (SmtpAnnouncesStartTls(Msg))
            StartTlsOffered = true;
    }
    if (OnResponse)
        OnResponse(this, Msg);
}

void TCustomSmtpClient::TriggerStateChange()
{
    if (OnStateChange)
        OnStateChange(this);
}

// Without a handler the body ends at once, and the message is sent with its headers only.
void TCustomSmtpClient::TriggerGetData(int LineNum, AnsiString& MsgLine, int MaxLen, bool& More)
{
    if (!OnGetData) {
        More = false;
        return;
    }
    OnGetData(this, LineNum, MsgLine, MaxLen, More);
}

void TCustomSmtpClient::TriggerHeaderLine(AnsiString& Line, int Size)
{
    if (OnHeaderLine)
        OnHeaderLine(this, Line, Size);
}

void TCustomSmtpClient::TriggerProcessHeader(TStrings* Lines)
{
    if (OnProcessHeader)
        OnProcessHeader(this, Lines);
}

void TCustomSmtpClient::TriggerSessionConnected(WORD ErrCode)
{
    if (OnSessionConnected)
        OnSessionConnected(this, ErrCode);
}

void TCustomSmtpClient::TriggerSessionClosed(WORD ErrCode)
{
    if (OnSessionClosed)
        OnSessionClosed(this, ErrCode);
}

// Fires OnStateChange only on a real change, so setting the same state twice raises one event.
void TCustomSmtpClient::StateChange(TSmtpState NewState)
{
    if (State == NewState)
        return;
    State = NewState;
    TriggerStateChange();
}

// RequestDoneFlag makes each request report once; callers reset it before starting the next. A
// pending ClosingCode overrides the code passed in. With a NextRequest set, the chain continues
// and nothing is reported yet. Otherwise the final result is recorded and posted to the window. If
// no message was set, error 10060 (at least WSAEINTR) gets the socket's description, while 550
// gets "550 Request failed".
void TCustomSmtpClient::TriggerRequestDone(WORD ErrorCode)
{
    if (RequestDoneFlag)
        return;
    RequestDoneFlag = true;
    if (ClosingCode != 0) {
        ErrorCode = WORD(ClosingCode);
        RequestResult = ClosingCode;
    }
    if (NextRequest) {
        if (State != smtpAbort)
            StateChange(smtpInternalReady);
        (this->*NextRequest)();
        return;
    }
    StopReplyTimer();
    ClosingCode = 0;
    DoneCode = ErrorCode;
    // Every failure says what it was.
    if (ErrorCode != 0 && ErrorMessage.empty())
        ErrorMessage =
            IntToStr(ErrorCode) + " " +
            (ErrorCode >= WSAEINTR ? AsyncSocketErrorDesc(ErrorCode) : AnsiString("Request failed"));
    StateChange(smtpReady);
    HighLevelFlag = false;
    if (Window)
        PostMessage(Window->Handle(), WM_SMTP_REQUEST_DONE, 0, LPARAM(ErrorCode));
}

// The error code travels in LParam; RequestType is read at delivery time.
void TCustomSmtpClient::WndProc(TMessage& Msg)
{
    if (Msg.Msg == WM_SMTP_REQUEST_DONE && OnRequestDone)
        OnRequestDone(this, RequestType, WORD(Msg.LParam));
}

// Ends a request with 500 without sending anything. The flag is reset first so TriggerRequestDone
// does not ignore the report.
void TCustomSmtpClient::RefuseRequest(TSmtpRequest RqType, const AnsiString& Response)
{
    LastResponse = Response;
    StatusCode = 500;
    RequestResult = 500;
    SetErrorMessage();
    if (!HighLevelFlag)
        RequestType = RqType;
    RequestDoneFlag = false;
    TriggerRequestDone(500);
}

// The first error of a request is kept; later ones do not replace it.
void TCustomSmtpClient::SetErrorMessage()
{
    if (ErrorMessage.empty())
        ErrorMessage = LastResponse;
}

void TCustomSmtpClient::DisplayLastResponse()
{
    TriggerDisplay("< " + LastResponse);
}

// smtpInternalReady also counts, so a step inside a chain or a reply handler can start the next
// command.
void TCustomSmtpClient::CheckReady()
{
    if (State != smtpReady && State != smtpInternalReady)
        throw SmtpException("SMTP component not ready");
}

// With forMessage false, only what HELO, EHLO, MAIL FROM and RCPT TO put on the wire is checked.
// The header fields and charset are checked only before VRFY or DATA. Any failure throws before
// anything is sent.
void TCustomSmtpClient::CheckValues(bool forMessage)
{
    // A header's value is text in CharSet: a line break of that charset's
    // (NEL, the line and paragraph separators) is one too.
    auto check = [this](const AnsiString& value, const char* what) {
        // The check takes CharSet so that line breaks of that encoding are caught as well as CR
        // and LF.
        if (HasLineBreak(value, CharSet))
            throw SmtpException(AnsiString(what) + " contains a line break; nothing was sent");
    };
    // The whole value is checked for line breaks, and the extracted address for control
    // characters, angle brackets and length, so nothing can break out of the MAIL FROM:<...> and
    // RCPT TO:<...> commands.
    auto checkAddress = [](const AnsiString& value, const char* what) {
        AnsiString address = AddressOf(value);
        if (HasLineBreak(value) || HasControlCharacter(address) ||
            address.find_first_of("<>") != AnsiString::npos || address.size() > MaxAddressLength)
            throw SmtpException(AnsiString(what) + " is not a valid address; nothing was sent");
    };
    check(SignOn, "SignOn");
    checkAddress(FromName, "FromName");
    for (int i = 0; i < RcptName->Count(); ++i)
        checkAddress(RcptName->Strings(i), "RcptName");
    if (!forMessage)
        return;
    check(HdrFrom, "HdrFrom");
    check(HdrTo, "HdrTo");
    check(HdrCc, "HdrCc");
    check(HdrReplyTo, "HdrReplyTo");
    check(HdrReturnPath, "HdrReturnPath");
    check(HdrSubject, "HdrSubject");
    check(HdrSender, "HdrSender");
    check(CharSet, "CharSet");
    // What no fold can shorten keeps a header line within what the mail
    // protocol allows: an address within its 254 characters, a charset name
    // within its 40 (the encoded words carry it on every line).
    if (CharSet.size() > MaxCharSetName || CharSet.find_first_of(" \t?\"") != AnsiString::npos)
        throw SmtpException("CharSet is not a charset name; nothing was sent");
    // An item with no parsed address and no blank in its name is a bare address, so its length is
    // limited like an address.
    auto checkLengths = [](const AnsiString& value, const char* what) {
        TStringList items;
        SplitAddressList(value, items);
        for (int i = 0; i < items.Count(); ++i) {
            AnsiString name, address;
            ParseEmail(items.Strings(i), name, address);
            if (address.size() > MaxAddressLength ||
                (address.empty() && name.find_first_of(" \t") == AnsiString::npos &&
                 name.size() > MaxAddressLength))
                throw SmtpException(AnsiString(what) + " holds an address longer than " +
                                    IntToStr(int(MaxAddressLength)) + " characters; nothing was sent");
        }
    };
    checkLengths(HdrFrom, "HdrFrom");
    checkLengths(HdrTo, "HdrTo");
    checkLengths(HdrCc, "HdrCc");
    checkLengths(HdrReplyTo, "HdrReplyTo");
    checkLengths(HdrReturnPath, "HdrReturnPath");
    checkLengths(HdrSender, "HdrSender");
}

// ---------------------------------------------------------------------------
// Sending commands and reading replies

void TCustomSmtpClient::SendSessionText(const AnsiString& Text)
{
    // Nothing is sent unless the socket is connected. Once Tls exists, all session text goes out
    // encrypted.
    if (Socket->GetState() != wsConnected)
        return;
    if (Tls) {
        Socket->SendStr(Tls->Encrypt(Text));
        return;
    }
    Socket->SendStr(Text);
}

// DisplayText replaces the command only in events; the wire always gets the real command followed
// by CR LF.
void TCustomSmtpClient::SendCommand(const AnsiString& Cmd, const AnsiString& DisplayText)
{
    const AnsiString& shown = DisplayText.empty() ? Cmd : DisplayText;
    TriggerCommand(shown);
    TriggerDisplay("> " + shown);
    SendSessionText(Cmd + "\r\n");
}

// CheckReady and the connection test throw before any state changes. The reply timer starts before
// the command is sent, so the time-out covers the whole wait. An empty Ok list accepts any code
// below 500.
void TCustomSmtpClient::ExecAsync(TSmtpRequest RqType, const AnsiString& Cmd, std::vector<int> Ok,
                                  TSmtpNextProc Done, const AnsiString& DisplayText)
{
    CheckReady();
    if (!Connected)
        throw SmtpException("SMTP component not connected");
    if (!HighLevelFlag)
        RequestType = RqType;
    OkResponses = std::move(Ok);
    RequestDoneFlag = false;
    FNext = &TCustomSmtpClient::NextExecAsync;
    DoneAsync = Done;
    StateChange(smtpWaitingResponse);
    StartReplyTimer();
    SendCommand(Cmd, DisplayText);
}

// A continuation line such as "250-SIZE" returns false, so only the last line of a reply ends the
// request. ReplyLines restarts at each final line, which limits lines per reply.
bool TCustomSmtpClient::TakeReplyCode(int& Code)
{
    DisplayLastResponse();
    bool continuation = false;
    Code = SmtpReplyCode(LastResponse, continuation);
    if (continuation)
        return false;
    ReplyLines = 0;
    StatusCode = Code;
    return true;
}

// With Ok {250}, "550 no" gives RequestResult 550 and its text as the error. With an empty Ok
// list, 354 gives 0. A line starting "abc" is outside 100..599 and gives 500. An accepted QUIT
// while still connected reports nothing here; SocketSessionClosed reports when the server hangs
// up.
void TCustomSmtpClient::NextExecAsync()
{
    int code = 0;
    if (!TakeReplyCode(code))
        return;
    if (code < 100 || code > 599) {
        // Not a status line: never a success.
        RequestResult = 500;
        SetErrorMessage();
    } else if (OkResponses.empty()) {
        RequestResult = code >= 500 ? code : 0;
        if (RequestResult)
            SetErrorMessage();
    } else if (std::find(OkResponses.begin(), OkResponses.end(), code) != OkResponses.end()) {
        RequestResult = 0;
    } else {
        RequestResult = code;
        SetErrorMessage();
    }
    if (DoneAsync) {
        // DoneAsync is copied before the call because the handler may start another ExecAsync that
        // replaces it.
        TSmtpNextProc done = DoneAsync;
        (this->*done)();
        return;
    }
    if (RequestType == smtpQuit && Connected)
        return;
    TriggerRequestDone(WORD(RequestResult));
}

void TCustomSmtpClient::HandleLine()
{
    switch (State) {
    // A banner other than 220 sets ClosingCode and closes the socket, so SocketSessionClosed
    // reports that code. A line with no code gives 500.
    case smtpWaitingBanner: {
        int code = 0;
        if (!TakeReplyCode(code))
            return;
        if (code != 220) {
            SetErrorMessage();
            RequestResult = code ? code : 500;
            ClosingCode = RequestResult;
            Socket->Close();
            return;
        }
        StateChange(smtpConnected);
        TriggerSessionConnected(0);
        TriggerRequestDone(0);
        return;
    }
    case smtpWaitingResponse:
        if (!FNext)
            throw SmtpException("Program error: FNext is nil");
        (this->*FNext)();
        return;
    // Lines outside any request are only displayed.
    default:
        DisplayLastResponse();
    }
}

// On the TLS path, raw bytes are decrypted into plain, and any handshake data returned is sent
// straight back. On the clear path, bytes are read into the buffer's free space; a full buffer
// reads nothing and is caught by the overflow test below. Plain text is fed to ReplyBuffer in
// pieces because Append may take less than offered. The loop repeats while lines drain, until all
// of plain is taken or the connection ends.
void TCustomSmtpClient::SocketDataAvailable(WORD)
{
    AnsiString plain;
    if (Tls) {
        char raw[4096];
        int count = Socket->Receive(raw, sizeof raw);
        if (count <= 0)
            return;
        bool wasEstablished = Tls->Established();
        AnsiString failure;
        AnsiString reply = Tls->Decrypt(raw, count, plain, failure);
        if (!reply.empty())
            Socket->SendStr(reply);
        if (!failure.empty()) {
            TlsHandshakeDone(false, failure);
            return;
        }
        if (!wasEstablished && Tls->Established())
            TlsHandshakeDone(true, AnsiString());
        // Tls is tested again because the handshake handler above has just run.
        if (Tls && Tls->PeerClosed()) {
            // The server ends TLS (after QUIT): answer in kind and hang up
            // once its last words are read.
            Socket->SendStr(Tls->Shutdown());
            Socket->CloseDelayed();
        }
    } else {
        int room = 0;
        char* at = ReplyBuffer.FreeSpace(room);
        if (room > 0) {
            int count = Socket->Receive(at, room);
            if (count <= 0)
                return;
            ReplyBuffer.Commit(count);
        }
    }
    size_t taken = 0;
    do {
        if (taken < plain.size())
            taken += size_t(ReplyBuffer.Append(plain.data() + taken, int(plain.size() - taken)));
        AnsiString line;
        // The reply timer runs from the command to the reply's last line: a
        // server that answers a byte at a time, or line after line without
        // end, is held to the same time as a silent one.
        while (Connected && ReplyBuffer.NextLine(line)) {
            // The 257th line of one reply ends the session with 500.
            if (++ReplyLines > MaxReplyLines) {
                EndSession(500, "500 " + MailText(MailTextReplyTooManyLines, IntToStr(MaxReplyLines)));
                return;
            }
            LastResponse = line;
            TriggerResponse(line);
            HandleLine();
        }
        if (ReplyBuffer.Overflowed()) {
            EndSession(500, "500 " + MailText(MailTextReplyLineTooLong, IntToStr(TSmtpLineBuffer::Capacity)));
            return;
        }
    } while (Connected && taken < plain.size());
}

// ---------------------------------------------------------------------------
// Connecting

void TCustomSmtpClient::Connect()
{
    // Every per-session field is reset before the look-up. If the look-up cannot start, the state
    // is rolled back to ready and the exception still reaches the caller.
    CheckReady();
    if (Connected)
        throw SmtpException("SMTP component already connected");
    if (!HighLevelFlag)
        RequestType = smtpConnect;
    RequestDoneFlag = false;
    ReplyBuffer.Clear();
    ReplyLines = 0;
    RequestResult = 0;
    ESmtpSupported = false;
    StartTlsOffered = false;
    ClosingCode = 0;
    Tls.reset();
    ErrorMessage.clear();
    LastResponse.clear();
    StateChange(smtpDnsLookup);
    Socket->OnDataSent = nullptr;
    Socket->OnDnsLookupDone = [this](TObject*, WORD Error) { SocketDnsLookupDone(Error); };
    StartReplyTimer();
    try {
        Socket->DnsLookup(Host);
    } catch (...) {
        StopReplyTimer();
        RequestDoneFlag = true;
        StateChange(smtpReady);
        throw;
    }
}

// A failed look-up leaves no session to close, so the connected, closed and request-done events
// are all raised here. A synchronous failure of Connect reports the socket's last error, or 500
// when that is 0.
void TCustomSmtpClient::SocketDnsLookupDone(WORD Error)
{
    if (Error != 0) {
        LastResponse = "500 " + MailSocketError(Error);
        StatusCode = 500;
        SetErrorMessage();
        RequestResult = Error;
        TriggerSessionConnected(Error);
        TriggerSessionClosed(Error);
        TriggerRequestDone(Error);
        return;
    }
    Socket->SetAddr(Socket->GetDnsResult());
    Socket->SetLocalAddr(LocalAddr);
    Socket->SetProtoText("tcp");
    Socket->SetPort(Port);
    Socket->OnSessionConnected = [this](TObject*, WORD E) { SocketSessionConnected(E); };
    Socket->OnDataAvailable = [this](TObject*, WORD E) { SocketDataAvailable(E); };
    StateChange(smtpConnecting);
    try {
        Socket->Connect();
    } catch (Exception& E) {
        LastResponse = "500 " + AnsiString(E.ClassName()) + ": " + E.Message;
        StatusCode = 500;
        RequestResult = 500;
        SetErrorMessage();
        int code = Socket->GetLastError();
        TriggerRequestDone(WORD(code ? code : 500));
    }
}

// With implicit TLS the handshake starts right after the TCP connection. The state is already
// smtpWaitingBanner, so a successful handshake waits for the banner, which is then read through
// TLS.
void TCustomSmtpClient::SocketSessionConnected(WORD Error)
{
    if (Error != 0) {
        LastResponse = "500 " + MailSocketError(Error);
        StatusCode = 500;
        Connected = false;
        RequestResult = 500;
        SetErrorMessage();
        TriggerRequestDone(Error);
        Socket->Close();
        StateChange(smtpReady);
        return;
    }
    Connected = true;
    StateChange(smtpWaitingBanner);
    if (TlsMode == smtpTlsImplicit) {
        // The whole session, banner included, runs inside TLS.
        AnsiString failure;
        Tls = std::make_unique<TSmtpTls>();
        AnsiString hello = Tls->Start(Host, TlsCAFile, failure);
        if (!failure.empty()) {
            TlsHandshakeDone(false, failure);
            return;
        }
        Socket->SendStr(hello);
    }
}

// The result is ClosingCode when set, otherwise 0 after QUIT, otherwise WSAEINTR. It becomes
// RequestResult only when no result is set yet. The "closed before the request ended" message is
// added only when the request has not reported and no message exists.
void TCustomSmtpClient::SocketSessionClosed(WORD Error)
{
    Connected = false;
    Tls.reset();
    Socket->OnDataSent = nullptr;
    TriggerSessionClosed(Error);
    int code = ClosingCode ? ClosingCode : (RequestType == smtpQuit ? 0 : WSAEINTR);
    if (code && !RequestResult)
        RequestResult = code;
    if (code && !RequestDoneFlag && ErrorMessage.empty()) {
        LastResponse = IntToStr(code) + " The server closed the connection before the request ended";
        SetErrorMessage();
    }
    TriggerRequestDone(WORD(code));
}

// Ends the session with Code. If a socket or connection exists, it is aborted. Otherwise the
// client is still looking the host up, and that look-up is cancelled. RequestDoneFlag keeps a
// later close event from reporting a second time.
void TCustomSmtpClient::EndSession(int Code, const AnsiString& Message)
{
    LastResponse = Message;
    StatusCode = Code;
    SetErrorMessage();
    RequestResult = Code;
    ClosingCode = Code;
    CloseTransferStreams();
    Socket->OnDataSent = nullptr;
    if (Socket->GetState() != wsClosed || Connected) {
        Socket->Abort();
    } else {
        Socket->CancelDnsLookup();
    }
    Connected = false;
    // Nothing was left to report the end (no connection, no look-up).
    TriggerRequestDone(WORD(Code));
}

// ---------------------------------------------------------------------------
// TLS

void TCustomSmtpClient::StartTls()
{
    // With smtpTlsWhenOffered and no STARTTLS announced, with TLS not wanted, or with TLS already
    // active, the step succeeds at once. With smtpTlsRequired and no offer, the step is refused
    // with 500.
    bool wanted = TlsMode == smtpTlsWhenOffered || TlsMode == smtpTlsRequired;
    if (GetTlsActive() || !wanted || (TlsMode == smtpTlsWhenOffered && !StartTlsOffered)) {
        // Nothing to do: the step ends at once.
        if (!HighLevelFlag)
            RequestType = smtpStartTls;
        RequestDoneFlag = false;
        TriggerRequestDone(0);
        return;
    }
    if (!StartTlsOffered) {
        RefuseRequest(smtpStartTls, "500 " + MailText(MailTextNoStartTls));
        return;
    }
    ExecAsync(smtpStartTls, "STARTTLS", {220}, &TCustomSmtpClient::StartTlsNext);
}

// Runs on the reply to STARTTLS; any code but 220 ends the request.
void TCustomSmtpClient::StartTlsNext()
{
    if (RequestResult != 0) {
        TriggerRequestDone(WORD(RequestResult));
        return;
    }
    // Whatever came in clear after the reply to STARTTLS was not protected:
    // taking it as the first reply inside TLS would let anyone on the way
    // answer for the server.
    if (ReplyBuffer.Count() > 0) {
        ReplyBuffer.Clear();
        EndSession(500, "500 " + MailText(MailTextClearAfterStartTls));
        return;
    }
    AnsiString failure;
    Tls = std::make_unique<TSmtpTls>();
    AnsiString hello = Tls->Start(Host, TlsCAFile, failure);
    if (!failure.empty()) {
        TlsHandshakeDone(false, failure);
        return;
    }
    // The reply handler waits for the handshake; no line is expected.
    FNext = nullptr;
    Socket->SendStr(hello);
}

// After a STARTTLS handshake, the state is set directly to smtpInternalReady so ExecAsync's
// CheckReady passes. EHLO is then sent as part of the same smtpStartTls request, and EhloNext ends
// it.
void TCustomSmtpClient::TlsHandshakeDone(bool Ok, const AnsiString& Why)
{
    if (!Ok) {
        EndSession(500, "500 " + MailText(MailTextTlsFailed, Why));
        return;
    }
    if (State == smtpWaitingBanner)
        return; // implicit TLS: the banner comes next
    // After STARTTLS the server forgets what it announced: ask again.
    ESmtpSupported = false;
    StartTlsOffered = false;
    AuthTypesSupported->Clear();
    FctPrv = smtpFctEhlo;
    State = smtpInternalReady;
    ExecAsync(smtpStartTls, "EHLO " + SignOnName(), {250}, &TCustomSmtpClient::EhloNext);
}

// ---------------------------------------------------------------------------
// Elementary requests

AnsiString TCustomSmtpClient::SignOnName() const
{
    // EHLO and HELO take one word, so "my host" is sent as "my_host".
    AnsiString name = SignOn.empty() ? LocalHostName() : SignOn;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

void TCustomSmtpClient::Helo()
{
    CheckValues(false);
    FctPrv = smtpFctHelo;
    ExecAsync(smtpHelo, "HELO " + SignOnName(), {250}, nullptr);
}

void TCustomSmtpClient::Ehlo()
{
    CheckValues(false);
    FctPrv = smtpFctEhlo;
    AuthTypesSupported->Clear();
    StartTlsOffered = false;
    ExecAsync(smtpEhlo, "EHLO " + SignOnName(), {250}, &TCustomSmtpClient::EhloNext);
}

// Only an accepted EHLO marks the server as ESMTP, and Auth refuses to run without that mark.
void TCustomSmtpClient::EhloNext()
{
    if (!Connected)
        return;
    if (RequestResult == 0)
        ESmtpSupported = true;
    TriggerRequestDone(WORD(RequestResult));
}

void TCustomSmtpClient::Vrfy()
{
    CheckValues(true);
    FctPrv = smtpFctVrfy;
    // HdrTo is sent as it stands, with no address extraction.
    ExecAsync(smtpVrfy, "VRFY " + HdrTo, {250}, nullptr);
}

void TCustomSmtpClient::MailFrom()
{
    CheckValues(false);
    FctPrv = smtpFctMailFrom;
    ExecAsync(smtpMailFrom, "MAIL FROM:<" + AddressOf(FromName) + ">", {250}, nullptr);
}

// ItemCount starts at -1 so the first RcptToNext sends recipient 0. The refusal and acceptance
// records start fresh for each run.
void TCustomSmtpClient::RcptTo()
{
    if (RcptName->Count() == 0)
        throw SmtpException("RcptName list is empty");
    CheckValues(false);
    FctPrv = smtpFctRcptTo;
    ItemCount = -1;
    FirstRcptRefusal = 0;
    RcptAccepted = false;
    RcptToNext();
}

// With three recipients, items 0 and 1 continue through RcptToDone and item 2 ends through
// RcptToLastDone. With one recipient, the first command is already the last.
void TCustomSmtpClient::RcptToNext()
{
    ++ItemCount;
    TSmtpNextProc done = ItemCount < RcptName->Count() - 1 ? &TCustomSmtpClient::RcptToDone
                                                           : &TCustomSmtpClient::RcptToLastDone;
    ExecAsync(smtpRcptTo, "RCPT TO:<" + AddressOf(RcptName->Strings(ItemCount)) + ">", {250, 251}, done);
}

// Only the first refusal code is kept.
void TCustomSmtpClient::RecordRcptResult()
{
    if (RequestResult == 0)
        RcptAccepted = true;
    else if (FirstRcptRefusal == 0)
        FirstRcptRefusal = RequestResult;
}

void TCustomSmtpClient::RcptToDone()
{
    RecordRcptResult();
    State = smtpInternalReady;
    RcptToNext();
}

void TCustomSmtpClient::RcptToLastDone()
{
    RecordRcptResult();
    // Inside Mail, with three recipients where the second is refused 550, RequestResult is 0 so
    // DATA goes on, and PartialRefusal 550 becomes the chain's final result. Called alone, the
    // first refusal is reported even if others were accepted.
    if (HighLevelFlag) {
        // The message still goes to those accepted; the request reports the
        // refusal at its end.
        RequestResult = RcptAccepted ? 0 : FirstRcptRefusal;
        if (RcptAccepted && FirstRcptRefusal && !PartialRefusal)
            PartialRefusal = FirstRcptRefusal;
    } else {
        RequestResult = FirstRcptRefusal;
    }
    TriggerRequestDone(WORD(RequestResult));
}

// Without a connection, QUIT succeeds at once without sending anything.
void TCustomSmtpClient::Quit()
{
    CheckReady();
    FctPrv = smtpFctQuit;
    if (!Connected) {
        if (!HighLevelFlag)
            RequestType = smtpQuit;
        RequestDoneFlag = false;
        TriggerRequestDone(0);
        return;
    }
    ExecAsync(smtpQuit, "QUIT", {221}, nullptr);
}

void TCustomSmtpClient::Rset()
{
    FctPrv = smtpFctRset;
    ExecAsync(smtpRset, "RSET", {250}, nullptr);
}

// smtpAbort is set before the socket is torn down. Any request-done report in between therefore
// keeps the state, and DoHighLevelAsync turns it into 426. The component is left ready for a new
// Connect.
void TCustomSmtpClient::Abort()
{
    CloseTransferStreams();
    StateChange(smtpAbort);
    Socket->CancelDnsLookup();
    Socket->Abort();
    Connected = false;
    Tls.reset();
    StateChange(smtpReady);
}

// ---------------------------------------------------------------------------
// Authentication

void TCustomSmtpClient::Auth()
{
    FctPrv = smtpFctAuth;
    if (!ESmtpSupported) {
        RefuseRequest(smtpAuth, "500 " + MailText(MailTextNoEsmtp));
        return;
    }
    TSmtpAuthType method = AuthType;
    AuthAutoSelecting = method == smtpAuthAutoSelect;
    // When nothing usable is announced, CRAM-MD5 is still tried. A 504 reply then falls back
    // through AuthFallback.
    if (AuthAutoSelecting) {
        // The strongest of those announced that this client speaks.
        TStrings& offered = *AuthTypesSupported;
        if (offered.IndexOf("CRAM-MD5") >= 0)
            method = smtpAuthCramMD5;
        else if (offered.IndexOf("LOGIN") >= 0)
            method = smtpAuthLogin;
        else if (offered.IndexOf("PLAIN") >= 0)
            method = smtpAuthPlain;
        else
            method = smtpAuthCramMD5;
    }
    // smtpAuthNone ends with 500. Called alone, NextRequest is cleared so the refusal is final.
    if (method == smtpAuthNone) {
        if (!HighLevelFlag)
            NextRequest = nullptr;
        RefuseRequest(smtpAuth, "500 " + MailText(MailTextNoLoginMethod));
        return;
    }
    if (method == smtpAuthCramSha1)
        throw Exception("CRAM-SHA1 authentication is not available: SHA1 not available");
    // Credentials go out only inside TLS unless AllowCleartextAuth is set.
    if (!GetTlsActive() && !AllowCleartextAuth) {
        RefuseRequest(smtpAuth, "500 " + MailText(MailTextLoginNotEncrypted));
        return;
    }
    DoAuth(method);
}

void TCustomSmtpClient::DoAuth(TSmtpAuthType Method)
{
    AuthMethod = Method;
    switch (Method) {
    case smtpAuthPlain: {
        // No authorisation identity: the server takes the one of Username.
        AnsiString credentials = AnsiString(1, '\0') + Username + AnsiString(1, '\0') + Password;
        AnsiString command = "AUTH PLAIN " + Base64Encode(credentials);
        ExecAsync(smtpAuth, command, {235}, &TCustomSmtpClient::AuthNextPlain,
                  AnsiString("AUTH PLAIN ") + Masked);
        WipeSecret(credentials);
        WipeSecret(command);
        break;
    }
    case smtpAuthLogin:
        ExecAsync(smtpAuth, "AUTH LOGIN", {334}, &TCustomSmtpClient::AuthNextLogin);
        break;
    default:
        ExecAsync(smtpAuth, "AUTH CRAM-MD5", {334}, &TCustomSmtpClient::AuthNextCramMD5);
        break;
    }
}

// The fallback order is CRAM-MD5, then LOGIN, then PLAIN. It moves on only while auto-selecting
// and only on 504. Any other failure while auto-selecting replaces the error with the "login
// method unknown" text. A 504 on PLAIN, the last method, keeps the server's own reply.
void TCustomSmtpClient::AuthFallback(TSmtpAuthType Next)
{
    if (AuthAutoSelecting && StatusCode == 504 && Next != smtpAuthNone) {
        // The server does not know this mechanism after all: the next one.
        ErrorMessage.clear();
        State = smtpInternalReady;
        DoAuth(Next);
        return;
    }
    if (AuthAutoSelecting && StatusCode != 504)
        ErrorMessage = "500 " + MailText(MailTextLoginMethodUnknown);
    TriggerRequestDone(WORD(RequestResult));
}

void TCustomSmtpClient::AuthNextPlain()
{
    if (RequestResult != 0) {
        AuthFallback(smtpAuthNone);
        return;
    }
    TriggerRequestDone(0);
}

// After the 334 to AUTH LOGIN, the Base64 user name goes out and another 334 is expected before
// the password.
void TCustomSmtpClient::AuthNextLogin()
{
    if (RequestResult != 0) {
        AuthFallback(smtpAuthPlain);
        return;
    }
    State = smtpInternalReady;
    AnsiString user = Base64Encode(Username);
    ExecAsync(smtpAuth, user, {334}, &TCustomSmtpClient::AuthNextLoginNext, Masked);
    WipeSecret(user);
}

// A refusal here is final: the server did accept the LOGIN mechanism itself.
void TCustomSmtpClient::AuthNextLoginNext()
{
    if (RequestResult != 0) {
        TriggerRequestDone(WORD(RequestResult));
        return;
    }
    State = smtpInternalReady;
    AnsiString password = Base64Encode(Password);
    ExecAsync(smtpAuth, password, {235}, nullptr, Masked);
    WipeSecret(password);
}

// The challenge follows "334 ", so a reply of fewer than 5 characters carries none. The response
// is Username, a blank, and the lowercase hex HMAC-MD5 of the decoded challenge keyed by the
// password, all Base64-encoded. Every intermediate secret is wiped afterwards.
void TCustomSmtpClient::AuthNextCramMD5()
{
    if (RequestResult != 0) {
        AuthFallback(smtpAuthLogin);
        return;
    }
    if (LastResponse.size() < 5) {
        LastResponse = "500 Malformed MD5 Challege: " + LastResponse;
        StatusCode = 500;
        SetErrorMessage();
        RequestResult = 500;
        TriggerRequestDone(500);
        return;
    }
    AnsiString challenge = Base64Decode(LastResponse.substr(4));
    TMD5Digest digest = HmacMD5(Password, challenge);
    AnsiString response = Username + " " + DigestToLowerHex(digest);
    AnsiString encoded = Base64Encode(response);
    State = smtpInternalReady;
    ExecAsync(smtpAuth, encoded, {235}, nullptr, Masked);
    WipeSecret(response);
    WipeSecret(encoded);
    digest.fill(0);
}

// ---------------------------------------------------------------------------
// The message

void TCustomSmtpClient::Data()
{
    // Unless OwnHeaders is set, HdrLines is filled here and ends with a blank line, which
    // separates headers from body. The offsets 6 and 8 are the lengths of "From: " and "Sender: ",
    // so encoding accounts for the field name. A priority of 1 or 2 is urgent, 3 normal, and
    // higher values non-urgent. Subject is always written, even when empty.
    CheckValues(true);
    FctPrv = smtpFctData;
    DataLineNum = 0;
    MoreLines = true;
    ItemCount = -1;
    DataStarted = false;
    TransferFailure.clear();
    HdrLines->Clear();
    if (!OwnHeaders) {
        TStringList& h = *HdrLines;
        if (!Trim(HdrReplyTo).empty())
            AddAddressHeader(h, "Reply-To:", HdrReplyTo, CharSet);
        if (!Trim(HdrReturnPath).empty())
            h.Add("Return-Path: " + HdrReturnPath);
        if (!HdrFrom.empty())
            h.Add("From: " + EncodeAddress(HdrFrom, CharSet, 6));
        if (!HdrTo.empty())
            AddAddressHeader(h, "To:", HdrTo, CharSet);
        if (!HdrCc.empty())
            AddAddressHeader(h, "Cc:", HdrCc, CharSet);
        const AnsiString subject = "Subject: ";
        h.Add(subject + EncodeHeaderText(HdrSubject, CharSet, subject.size()));
        if (!Trim(HdrSender).empty())
            h.Add("Sender: " + EncodeAddress(HdrSender, CharSet, 8));
        else if (!Trim(HdrFrom).empty())
            h.Add("Sender: " + EncodeAddress(HdrFrom, CharSet, 8));
        h.Add("Mime-Version: 1.0");
        h.Add("Content-Type: " + ContentTypeText + "; charset=\"" + CharSet + "\"");
        if (EightBitBody)
            h.Add("Content-Transfer-Encoding: 8bit");
        h.Add("Date: " + Rfc822DateTime(Now()));
        if (HdrPriority != smtpPriorityNone) {
            int priority = int(HdrPriority);
            h.Add("X-Priority: " + IntToStr(priority));
            if (priority <= 2) {
                h.Add("Priority: urgent");
                h.Add("X-MSMail-Priority: High");
            } else if (priority == 3) {
                h.Add("Priority: Normal");
                h.Add("X-MSMail-Priority: Normal");
            } else {
                h.Add("Priority: non-urgent");
                h.Add("X-MSMail-Priority: Low");
            }
        }
        h.Add(AnsiString("X-Mailer: ") + MailerName);
        TriggerProcessHeader(HdrLines.get());
        h.Add("");
    } else {
        // With OwnHeaders, ItemCount 0 plus the increment in DataNext skips the empty HdrLines.
        ItemCount = 0;
    }
    ExecAsync(smtpData, "DATA", {354}, &TCustomSmtpClient::DataNext);
}

// The first call is the reply to DATA. Each later call comes from DataSent, after the previous
// line has been sent, so exactly one line is in flight. The reply timer restarts for every line.
// Headers go first, then body lines from OnGetData, then "." ends the message and 250 is expected.
void TCustomSmtpClient::DataNext()
{
    if (!Connected) {
        Socket->OnDataSent = nullptr;
        return;
    }
    if (!DataStarted) {
        DataStarted = true;
        // Refused: not one byte of the message may follow, or the server
        // would read it as commands.
        if (RequestResult != 0) {
            TriggerRequestDone(WORD(RequestResult));
            return;
        }
    }
    StartReplyTimer();
    ++ItemCount;
    if (ItemCount >= 0 && ItemCount < HdrLines->Count()) {
        AnsiString line = HdrLines->Strings(ItemCount);
        TriggerHeaderLine(line, HeaderLineSize);
        // A long header goes out folded, whoever made it.
        line = FoldHeaderLine(line);
        TriggerDisplay("> " + line);
        Socket->OnDataSent = [this](TObject*, WORD) { DataSent(); };
        SendSessionText(line + "\r\n");
        return;
    }
    if (MoreLines) {
        ++DataLineNum;
        AnsiString line;
        try {
            TriggerGetData(DataLineNum, line, BodyLineSize, MoreLines);
        } catch (std::exception& E) {
            MoreLines = false;
            if (TransferFailure.empty())
                TransferFailure = E.what();
        }
        // The handler may have aborted or ended the session; nothing more is sent then.
        if (!Connected || State == smtpReady || State == smtpAbort)
            return;
        if (!TransferFailure.empty()) {
            FailTransfer(TransferFailure);
            return;
        }
        if (MoreLines) {
            TriggerDisplay("> " + line);
            Socket->OnDataSent = [this](TObject*, WORD) { DataSent(); };
            SendBodyLine(line);
            return;
        }
    }
    Socket->OnDataSent = nullptr;
    State = smtpInternalReady;
    ExecAsync(smtpData, ".", {250}, nullptr);
}

// "ab\r\n.c" goes out as "ab\r\n..c\r\n". A 2000-character line becomes pieces of 998, 998 and 4,
// each stuffed if it starts with ".". A trailing break adds no empty line, while an empty Line
// still sends one "\r\n".
void TCustomSmtpClient::SendBodyLine(const AnsiString& Line)
{
    // Every physical line is a line of its own: bare CR or LF end it, long
    // ones are cut into pieces the server accepts, and each that starts with
    // "." is stuffed, so nothing in the text can end the data early.
    AnsiString wire;
    size_t at = 0;
    for (;;) {
        size_t end = Line.find_first_of("\r\n", at);
        AnsiString physical = Line.substr(at, end == AnsiString::npos ? AnsiString::npos : end - at);
        size_t piece = 0;
        do {
            AnsiString part = physical.substr(piece, MaxBodyLine);
            if (!part.empty() && part[0] == '.')
                wire += ".";
            wire += part + "\r\n";
            piece += MaxBodyLine;
        } while (piece < physical.size());
        if (end == AnsiString::npos)
            break;
        at = end + 1;
        if (Line[end] == '\r' && at < Line.size() && Line[at] == '\n')
            ++at;
        if (at >= Line.size())
            break;
    }
    SendSessionText(wire);
}

// Called when the socket has sent the previous line; the state is reset so the next ExecAsync or
// line can start.
void TCustomSmtpClient::DataSent()
{
    State = smtpInternalReady;
    DataNext();
}

void TCustomSmtpClient::FailTransfer(const AnsiString& Why)
{
    EndSession(500, "500 " + MailText(MailTextNotSent, Why));
}

// ---------------------------------------------------------------------------
// Chained requests

void TCustomSmtpClient::Open()
{
    // Without login or TLS, HELO is enough. Otherwise EHLO is needed for the capability list. The
    // StartTls step is always queued and passes through when TLS is not wanted.
    CheckValues(false);
    if (AuthType == smtpAuthNone && TlsMode == smtpTlsNone)
        HighLevelAsync(smtpOpen, SmtpFct(smtpFctConnect) | SmtpFct(smtpFctHelo));
    else
        HighLevelAsync(smtpOpen, SmtpFct(smtpFctConnect) | SmtpFct(smtpFctEhlo) | SmtpFct(smtpFctStartTls) |
                                     (AuthType != smtpAuthNone ? SmtpFct(smtpFctAuth) : 0));
}

void TCustomSmtpClient::Mail()
{
    if (RcptName->Count() == 0)
        throw SmtpException("RcptName list is empty");
    CheckValues(true);
    HighLevelAsync(smtpMail, SmtpFct(smtpFctMailFrom) | SmtpFct(smtpFctRcptTo) | SmtpFct(smtpFctData));
}

// Throws before any state changes when a step would connect an already connected client. Every
// per-request result, including PartialRefusal, is reset for the new chain.
void TCustomSmtpClient::HighLevelAsync(TSmtpRequest RqType, TSmtpFctSet Fcts)
{
    if (Connected && (Fcts & SmtpFct(smtpFctConnect)))
        throw SmtpException("SMTP component already connected");
    CheckReady();
    RequestType = RqType;
    RequestResult = 0;
    FctSet = Fcts;
    FctPrv = smtpFctNone;
    HighLevelResult = 0;
    HighLevelFlag = true;
    PartialRefusal = 0;
    ClosingCode = 0;
    LastResponse.clear();
    ErrorMessage.clear();
    DoHighLevelAsync();
}

// Runs once at the start and again after each step, through NextRequest. Each call starts the
// first pending step in Order, clears its bit and returns to wait. After a failure, a refused EHLO
// falls back to HELO when allowed; otherwise the result is kept and only a pending QUIT still
// runs. When no step is left, the chain reports HighLevelResult, or PartialRefusal when that is 0.
void TCustomSmtpClient::DoHighLevelAsync()
{
    if (State == smtpAbort) {
        FctSet = 0;
        HighLevelResult = 426;
        RequestResult = 426;
        ErrorMessage = "426 " + MailText(MailTextAborted);
    }
    NextRequest = &TCustomSmtpClient::DoHighLevelAsync;
    if (RequestResult != 0) {
        if (FctPrv == smtpFctEhlo && !GetTlsActive() && TlsMode != smtpTlsRequired &&
            !(FctSet & SmtpFct(smtpFctAuth))) {
            // A server that refuses EHLO gets HELO, when nothing the user
            // asked for needs EHLO: neither TLS required nor a login.
            FctSet = SmtpFct(smtpFctHelo);
        } else {
            HighLevelResult = RequestResult;
            bool quitPending = (FctSet & SmtpFct(smtpFctQuit)) && FctPrv != smtpFctQuit;
            FctSet = quitPending ? SmtpFct(smtpFctQuit) : 0;
        }
    }
    static const TSmtpFct Order[] = {smtpFctConnect, smtpFctHelo, smtpFctEhlo,     smtpFctStartTls,
                                     smtpFctAuth,    smtpFctVrfy, smtpFctMailFrom, smtpFctRcptTo,
                                     smtpFctData,    smtpFctQuit};
    for (TSmtpFct fct : Order) {
        if (!(FctSet & SmtpFct(fct)))
            continue;
        FctSet &= TSmtpFctSet(~SmtpFct(fct));
        FctPrv = fct;
        try {
            switch (fct) {
            case smtpFctConnect:
                Connect();
                break;
            case smtpFctHelo:
                Helo();
                break;
            case smtpFctEhlo:
                Ehlo();
                break;
            case smtpFctStartTls:
                FctPrv = smtpFctStartTls;
                StartTls();
                break;
            case smtpFctAuth:
                Auth();
                break;
            case smtpFctVrfy:
                Vrfy();
                break;
            case smtpFctMailFrom:
                MailFrom();
                break;
            case smtpFctRcptTo:
                RcptTo();
                break;
            case smtpFctData:
                Data();
                break;
            case smtpFctQuit:
                Quit();
                break;
            default:
                break;
            }
        } catch (std::exception& E) {
            // A step that cannot even start ends the whole request.
            LastResponse = "500 " + AnsiString(E.what());
            StatusCode = 500;
            SetErrorMessage();
            FctSet = 0;
            NextRequest = nullptr;
            RequestDoneFlag = false;
            TriggerRequestDone(500);
        }
        return;
    }
    FctSet = 0;
    NextRequest = nullptr;
    RequestDoneFlag = false;
    int result = HighLevelResult ? HighLevelResult : PartialRefusal;
    TriggerRequestDone(WORD(result));
}

// ---------------------------------------------------------------------------
// Reply time-out

void TCustomSmtpClient::StartReplyTimer()
{
    // ReplyTimeout is in seconds; zero or a negative value disables the time-out.
    if (ReplyTimeout > 0)
        ReplyTimer->start(ReplyTimeout * 1000);
}

void TCustomSmtpClient::StopReplyTimer()
{
    ReplyTimer->stop();
}

// No request is running once the client is ready. Every other expiry ends the session with 426.
void TCustomSmtpClient::ReplyTimedOut()
{
    if (State == smtpReady)
        return;
    if (RequestType == smtpQuit && StatusCode == 221 && Connected) {
        // QUIT was accepted; the server just does not hang up.
        Socket->Close();
        return;
    }
    EndSession(426, "426 Timeout");
}

// ---------------------------------------------------------------------------
// Threads

void TCustomSmtpClient::ThreadAttach()
{
    // ThreadDetach drops the window, and TriggerRequestDone posts nothing without one, so
    // OnRequestDone stays silent until ThreadAttach makes a new window.
    Socket->ThreadAttach();
    if (!Window)
        Window = new TSmtpWindow(this);
}

void TCustomSmtpClient::ThreadDetach()
{
    Socket->ThreadDetach();
    if (Window) {
        Window->Client = nullptr;
        Window->Retire();
        Window->deleteLater();
        Window = nullptr;
    }
}
