#pragma once
// TCustomSmtpClient: the event-driven SMTP client. Every operation sends at
// most one command and returns at once; the reply is handled when it comes,
// in the thread that owns the component, and the end of every request comes
// as OnRequestDone through the message loop (never inside the operation).
// Open (connect, greet, protect, authenticate) and Mail (sender, recipients,
// message) chain the single commands.
//
// Beyond the protocol engine it was built after, the client is careful with
// what it sends and what it is told:
// - a value with CR or LF (a header, an address, SignOn) is refused with
//   SmtpException before anything is sent;
// - every body line that starts with "." is stuffed, and bare CR or LF in a
//   line ends the line (no smuggled end of data);
// - the message goes out only after the server's 354;
// - a refused recipient is reported (the request's code is the first
//   refusal) although the others still get the message;
// - AUTH PLAIN sends an empty authorisation identity; auto-select takes the
//   strongest mechanism the client speaks;
// - passwords never reach OnCommand or OnDisplay, are not stored in layouts,
//   and the encoded forms are wiped after use;
// - every request has a reply time-out (ReplyTimeout seconds) for the whole
//   reply, a reply line longer than the buffer or a reply of more than a few
//   hundred lines ends the session with 500, a garbled status code is a
//   failure, and every failure has its text in ErrorMessage;
// - with TlsMode the session is protected by STARTTLS or implicit TLS with
//   certificate and host checks, and AUTH is refused on a connection in
//   clear text unless AllowCleartextAuth is set. A server that refuses EHLO
//   gets HELO only when neither TLS is required nor a login asked for;
//   bytes sent in clear after the server agreed to STARTTLS end the session.
#include "net/AsyncSocket.h"
#include "net/SmtpReply.h"
#include "net/SmtpTypes.h"
#include "platform/os/MessageWindow.h"
#include "platform/rtl/Component.h"

#include <memory>
#include <vector>

class QTimer;
class TSmtpTls;

// The window message that carries the end of a request.
constexpr UINT WM_SMTP_REQUEST_DONE = WM_USER + 1;

class TCustomSmtpClient : public TComponent {
    Q_OBJECT
    Q_PROPERTY(std::string Host READ GetHost WRITE SetHost)
    Q_PROPERTY(std::string Port READ GetPort WRITE SetPort)
    Q_PROPERTY(std::string LocalAddr READ GetLocalAddr WRITE SetLocalAddr)
    Q_PROPERTY(std::string SignOn READ GetSignOn WRITE SetSignOn)
    Q_PROPERTY(std::string Username READ GetUsername WRITE SetUsername STORED false)
    Q_PROPERTY(std::string Password READ GetPassword WRITE SetPassword STORED false)
    Q_PROPERTY(SmtpTypes::TSmtpAuthType AuthType READ GetAuthType WRITE SetAuthType)
    Q_PROPERTY(std::string FromName READ GetFromName WRITE SetFromName)
    Q_PROPERTY(std::string HdrFrom READ GetHdrFrom WRITE SetHdrFrom)
    Q_PROPERTY(std::string HdrTo READ GetHdrTo WRITE SetHdrTo)
    Q_PROPERTY(std::string HdrCc READ GetHdrCc WRITE SetHdrCc)
    Q_PROPERTY(std::string HdrReplyTo READ GetHdrReplyTo WRITE SetHdrReplyTo)
    Q_PROPERTY(std::string HdrReturnPath READ GetHdrReturnPath WRITE SetHdrReturnPath)
    Q_PROPERTY(std::string HdrSubject READ GetHdrSubject WRITE SetHdrSubject)
    Q_PROPERTY(std::string HdrSender READ GetHdrSender WRITE SetHdrSender)
    Q_PROPERTY(SmtpTypes::TSmtpPriority HdrPriority READ GetHdrPriority WRITE SetHdrPriority)
    Q_PROPERTY(std::string CharSet READ GetCharSet WRITE SetCharSet)
    Q_PROPERTY(SmtpTypes::TSmtpContentType ContentType READ GetContentType WRITE SetContentType)
    Q_PROPERTY(bool OwnHeaders READ GetOwnHeaders WRITE SetOwnHeaders)
    Q_PROPERTY(SmtpTypes::TSmtpShareMode ShareMode READ GetShareMode WRITE SetShareMode)
    Q_PROPERTY(int ReplyTimeout READ GetReplyTimeout WRITE SetReplyTimeout)
    Q_PROPERTY(SmtpTypes::TSmtpTlsMode TlsMode READ GetTlsMode WRITE SetTlsMode)
    Q_PROPERTY(bool AllowCleartextAuth READ GetAllowCleartextAuth WRITE SetAllowCleartextAuth)

public:
    explicit TCustomSmtpClient(TComponent* AOwner);
    ~TCustomSmtpClient() override;

    // Single commands.
    virtual void Connect();
    virtual void Helo();
    virtual void Ehlo();
    virtual void StartTls();
    virtual void Auth();
    virtual void Vrfy();
    virtual void MailFrom();
    virtual void RcptTo();
    virtual void Data();
    virtual void Quit();
    virtual void Rset();
    virtual void Abort();
    // Chained requests.
    virtual void Open();
    virtual void Mail();

    // Adds the items of the three lists to RcptName.
    void RcptNameAdd(const AnsiString& ToList, const AnsiString& CcList, const AnsiString& BccList);
    void ThreadAttach();
    void ThreadDetach();

    AnsiString GetHost() const { return Host; }
    void SetHost(const AnsiString& Value) { Host = Value; }
    AnsiString GetPort() const { return Port; }
    void SetPort(const AnsiString& Value) { Port = Value; }
    AnsiString GetLocalAddr() const { return LocalAddr; }
    void SetLocalAddr(const AnsiString& Value) { LocalAddr = Value; }
    AnsiString GetSignOn() const { return SignOn; }
    void SetSignOn(const AnsiString& Value) { SignOn = Value; }
    AnsiString GetUsername() const { return Username; }
    void SetUsername(const AnsiString& Value) { Username = Value; }
    AnsiString GetPassword() const { return Password; }
    void SetPassword(const AnsiString& Value);
    TSmtpAuthType GetAuthType() const { return AuthType; }
    void SetAuthType(TSmtpAuthType Value) { AuthType = Value; }
    AnsiString GetFromName() const { return FromName; }
    void SetFromName(const AnsiString& Value) { FromName = Value; }
    TStrings* GetRcptName() const { return RcptName.get(); }
    void SetRcptName(TStrings* Value);
    TStrings* GetMailMessage() const { return MailMessage.get(); }
    void SetMailMessage(TStrings* Value);
    AnsiString GetHdrFrom() const { return HdrFrom; }
    void SetHdrFrom(const AnsiString& Value) { HdrFrom = Value; }
    AnsiString GetHdrTo() const { return HdrTo; }
    void SetHdrTo(const AnsiString& Value) { HdrTo = Value; }
    AnsiString GetHdrCc() const { return HdrCc; }
    void SetHdrCc(const AnsiString& Value) { HdrCc = Value; }
    AnsiString GetHdrReplyTo() const { return HdrReplyTo; }
    void SetHdrReplyTo(const AnsiString& Value) { HdrReplyTo = Value; }
    AnsiString GetHdrReturnPath() const { return HdrReturnPath; }
    void SetHdrReturnPath(const AnsiString& Value) { HdrReturnPath = Value; }
    AnsiString GetHdrSubject() const { return HdrSubject; }
    void SetHdrSubject(const AnsiString& Value) { HdrSubject = Value; }
    AnsiString GetHdrSender() const { return HdrSender; }
    void SetHdrSender(const AnsiString& Value) { HdrSender = Value; }
    TSmtpPriority GetHdrPriority() const { return HdrPriority; }
    void SetHdrPriority(TSmtpPriority Value) { HdrPriority = Value; }
    AnsiString GetCharSet() const { return CharSet; }
    void SetCharSet(const AnsiString& Value) { CharSet = Value; }
    TSmtpContentType GetContentType() const { return ContentType; }
    virtual void SetContentType(TSmtpContentType Value);
    bool GetOwnHeaders() const { return OwnHeaders; }
    void SetOwnHeaders(bool Value) { OwnHeaders = Value; }
    TSmtpShareMode GetShareMode() const;
    void SetShareMode(TSmtpShareMode Value);
    WORD GetShareModeFlags() const { return ShareModeFlags; }
    int GetReplyTimeout() const { return ReplyTimeout; }
    void SetReplyTimeout(int Value) { ReplyTimeout = Value; }
    TSmtpTlsMode GetTlsMode() const { return TlsMode; }
    void SetTlsMode(TSmtpTlsMode Value) { TlsMode = Value; }
    bool GetAllowCleartextAuth() const { return AllowCleartextAuth; }
    void SetAllowCleartextAuth(bool Value) { AllowCleartextAuth = Value; }
    // A file of trusted certificates (PEM) used besides the system's; empty
    // for the system's only.
    AnsiString GetTlsCAFile() const { return TlsCAFile; }
    void SetTlsCAFile(const AnsiString& Value) { TlsCAFile = Value; }
    // True while the session runs over TLS.
    bool GetTlsActive() const;

    TSmtpState GetState() const { return State; }
    AnsiString GetErrorMessage() const { return ErrorMessage; }
    AnsiString GetLastResponse() const { return LastResponse; }
    int GetStatusCode() const { return StatusCode; }
    bool GetConnected() const { return Connected; }
    TStrings* GetAuthTypesSupported() const { return AuthTypesSupported.get(); }
    TAsyncSocket* GetSocket() const { return Socket.get(); }

    TSmtpDisplay OnDisplay;
    TSmtpDisplay OnCommand;
    TSmtpDisplay OnResponse;
    TSmtpGetDataEvent OnGetData;
    TSmtpHeaderLineEvent OnHeaderLine;
    TSmtpProcessHeaderEvent OnProcessHeader;
    TSmtpRequestDone OnRequestDone;
    TSmtpSessionEvent OnSessionConnected;
    TSmtpSessionEvent OnSessionClosed;
    TNotifyEvent OnStateChange;

protected:
    using TSmtpNextProc = void (TCustomSmtpClient::*)();

    virtual void TriggerDisplay(const AnsiString& Msg);
    virtual void TriggerCommand(const AnsiString& Msg);
    virtual void TriggerResponse(const AnsiString& Msg);
    virtual void TriggerRequestDone(WORD ErrorCode);
    virtual void TriggerStateChange();
    virtual void TriggerGetData(int LineNum, AnsiString& MsgLine, int MaxLen, bool& More);
    virtual void TriggerHeaderLine(AnsiString& Line, int Size);
    virtual void TriggerProcessHeader(TStrings* HdrLines);
    virtual void TriggerSessionConnected(WORD ErrCode);
    virtual void TriggerSessionClosed(WORD ErrCode);
    // Sends one command line; DisplayText (when not empty) is what OnCommand
    // and OnDisplay show in its place (for secrets).
    virtual void SendCommand(const AnsiString& Cmd, const AnsiString& DisplayText = AnsiString());
    virtual void WndProc(TMessage& Msg);
    // A failed transfer's stream is closed here (attachments).
    virtual void CloseTransferStreams() {}

    void StateChange(TSmtpState NewState);
    void CheckReady();
    void SetErrorMessage();
    // Ends the request with 500 and Response, without asking the server.
    void RefuseRequest(TSmtpRequest RqType, const AnsiString& Response);
    void ExecAsync(TSmtpRequest RqType, const AnsiString& Cmd, std::vector<int> OkResponses,
                   TSmtpNextProc DoneAsync, const AnsiString& DisplayText = AnsiString());
    void HighLevelAsync(TSmtpRequest RqType, TSmtpFctSet Fcts);
    void DoHighLevelAsync();
    // Refuses (SmtpException) every value that would break a command or a
    // header; `forMessage` includes the headers (and those of the parts a
    // kind of message writes).
    virtual void CheckValues(bool forMessage);
    // Ends the message transfer without the final ".", so the server never
    // delivers a broken message; the request fails with 500 and Why.
    void FailTransfer(const AnsiString& Why);

    // The transfer.
    void DataNext();
    void SendBodyLine(const AnsiString& Line);

    AnsiString Host;
    AnsiString Port = "smtp";
    AnsiString LocalAddr = "0.0.0.0";
    AnsiString SignOn;
    AnsiString Username;
    AnsiString Password;
    TSmtpAuthType AuthType = smtpAuthNone;
    AnsiString FromName;
    std::unique_ptr<TStringList> RcptName = std::make_unique<TStringList>();
    std::unique_ptr<TStringList> MailMessage = std::make_unique<TStringList>();
    AnsiString HdrFrom, HdrTo, HdrCc, HdrReplyTo, HdrReturnPath, HdrSubject, HdrSender;
    TSmtpPriority HdrPriority = smtpPriorityNone;
    AnsiString CharSet = "iso-8859-1";
    TSmtpContentType ContentType = smtpPlainText;
    AnsiString ContentTypeText = "text/plain";
    bool OwnHeaders = false;
    WORD ShareModeFlags = 0x20;
    int ReplyTimeout = 60;
    TSmtpTlsMode TlsMode = smtpTlsWhenOffered;
    bool AllowCleartextAuth = false;
    AnsiString TlsCAFile;
    // The body is known to hold bytes above 127 (its encoding says 8bit).
    bool EightBitBody = false;

    TSmtpState State = smtpReady;
    AnsiString ErrorMessage;
    AnsiString LastResponse;
    int StatusCode = 0;
    bool Connected = false;
    bool ESmtpSupported = false;
    bool StartTlsOffered = false;
    TSmtpRequest RequestType = smtpConnect;
    bool RequestDoneFlag = true;
    int RequestResult = 0;
    TSmtpNextProc FNext = nullptr;
    std::vector<int> OkResponses;
    TSmtpNextProc DoneAsync = nullptr;
    TSmtpNextProc NextRequest = nullptr;
    TSmtpFctSet FctSet = 0;
    TSmtpFct FctPrv = smtpFctNone;
    int HighLevelResult = 0;
    bool HighLevelFlag = false;
    std::unique_ptr<TStringList> AuthTypesSupported = std::make_unique<TStringList>();
    std::unique_ptr<TStringList> HdrLines = std::make_unique<TStringList>();
    int ItemCount = -1;
    int DataLineNum = 0;
    bool MoreLines = false;
    bool DataStarted = false;
    AnsiString TransferFailure;
    // Recipients of the current RCPT TO run.
    int FirstRcptRefusal = 0;
    bool RcptAccepted = false;
    int PartialRefusal = 0;
    // Set when the session ends for a reason the client chose.
    int ClosingCode = 0;
    // The code the last finished request reported.
    int DoneCode = 0;

    std::unique_ptr<TAsyncSocket> Socket = std::make_unique<TAsyncSocket>(nullptr);

private:
    class TSmtpWindow;

    void NextExecAsync();
    void EhloNext();
    void StartTlsNext();
    void AuthNextPlain();
    void AuthNextLogin();
    void AuthNextLoginNext();
    void AuthNextCramMD5();
    void AuthFallback(TSmtpAuthType Next);
    void DoAuth(TSmtpAuthType Method);
    void RcptToNext();
    void RcptToDone();
    void RcptToLastDone();
    void RecordRcptResult();
    void DataSent();
    AnsiString SignOnName() const;
    void DisplayLastResponse();
    // Shows the reply line and reads its code; false for a line of a
    // multi-line reply that is not its last.
    bool TakeReplyCode(int& Code);
    void HandleLine();

    void SocketDnsLookupDone(WORD Error);
    void SocketSessionConnected(WORD Error);
    void SocketSessionClosed(WORD Error);
    void SocketDataAvailable(WORD Error);
    void TlsHandshakeDone(bool Ok, const AnsiString& Why);
    // Sends bytes of the session (through TLS when it is on).
    void SendSessionText(const AnsiString& Text);
    // Ends the session because of the client's own finding.
    void EndSession(int Code, const AnsiString& Message);

    void StartReplyTimer();
    void StopReplyTimer();
    void ReplyTimedOut();

    TSmtpWindow* Window = nullptr;
    TSmtpLineBuffer ReplyBuffer;
    // Lines of the reply being read (and lines no request waited for).
    int ReplyLines = 0;
    QTimer* ReplyTimer = nullptr;
    std::unique_ptr<TSmtpTls> Tls;
    TSmtpAuthType AuthMethod = smtpAuthNone;
    bool AuthAutoSelecting = false;
};
