#pragma once
// TSmtpClient: the mail client with a body. It sends the MailMessage lines,
// then the lines of OnGetData, then the files of EmailFiles as Base64
// attachments of a multipart/mixed message.
//
// Attachment names are encoded for headers (quotes escaped, non-ASCII names
// as RFC 2231 parameters), the boundary is random and never found in the
// body, a file that cannot be opened fails the request without delivering a
// cut-off message, and a file that keeps failing after OnAfterFileOpen asked
// for a retry MaxOpenRetries times is skipped.
#include "net/SmtpClient.h"
#include "platform/rtl/Streams.h"

constexpr int MaxOpenRetries = 3;

class TSmtpClient : public TCustomSmtpClient {
    Q_OBJECT
public:
    explicit TSmtpClient(TComponent* AOwner);
    ~TSmtpClient() override;

    void Data() override;

    TStrings* GetEmailFiles() const { return EmailFiles.get(); }
    // Takes every non-blank line (trimmed); SmtpException "File not found
    // '<name>'" for a file that does not exist (the names before it stay).
    void SetEmailFiles(TStrings* Value);
    // The boundary of the current message; empty without attachments.
    AnsiString GetBoundary() const { return Boundary; }

    TSmtpAttachmentContentType OnAttachContentType;
    TSmtpAttachHeader OnAttachHeader;
    TSmtpBeforeFileOpenEvent OnBeforeFileOpen;
    TSmtpAfterFileOpenEvent OnAfterFileOpen;

protected:
    enum TFileStep { fsOpened, fsSkip, fsRetry, fsAborted, fsFailed };

    virtual void TriggerAttachContentType(int FileNumber, AnsiString& FileName, AnsiString& ContentType);
    virtual void TriggerAttachHeader(int FileNumber, const AnsiString& FileName, TStrings* HdrLines);
    virtual void PrepareEMail();
    void TriggerGetData(int LineNum, AnsiString& MsgLine, int MaxLen, bool& More) override;
    void TriggerHeaderLine(AnsiString& Line, int Size) override;
    void CloseTransferStreams() override;
    // The lines after the queued ones: OnGetData's.
    virtual void NextBodyLine(int LineNum, AnsiString& Line, int MaxLen, bool& More);
    // Opens file number Index (Name) for encoding, with OnBeforeFileOpen and
    // OnAfterFileOpen; fsFailed leaves the reason in TransferFailure.
    TFileStep OpenFile(int Index, const AnsiString& Name);
    // A list of names whose files must all exist.
    static void AssignExistingFiles(TStringList& List, TStrings* Value);
    // True when a line of Lines holds Text.
    static bool AnyLineHolds(const TStrings& Lines, const AnsiString& Text);

    std::unique_ptr<TStringList> EmailFiles = std::make_unique<TStringList>();
    std::unique_ptr<TStringList> BodyQueue = std::make_unique<TStringList>();
    TStream* FileStream = nullptr;
    int CurrentFile = 0;
    AnsiString Boundary;
    bool FileStarted = false;
    bool BodyFlag = false;
    bool ClosingQueued = false;
    int BodyLine = 0;
    int OpenRetries = 0;
};
