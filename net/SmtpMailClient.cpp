/*
 * Builds the body of an outgoing message one line at a time for the base client's DATA transfer.
 * Data checks the request, and PrepareEMail resets the per-message state and queues the preamble
 * and the MailMessage lines in BodyQueue. TriggerGetData then hands out lines in this order:
 * queued lines, then the OnGetData lines fetched through NextBodyLine, then for each file a part
 * header followed by Base64 lines from FileStream, and finally the closing boundary.
 * TriggerHeaderLine turns the Content-Type header into multipart/mixed whenever a boundary exists.
 * CurrentFile, FileStarted, ClosingQueued and OpenRetries carry the progress from one call to the
 * next.
 */
#include "net/SmtpMailClient.h"

#include "net/MailHeaders.h"
#include "net/MailTexts.h"
#include "net/MimeUtils.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/StrUtils.h"

#include <random>

namespace {

// Any byte above 127 makes the text part "8bit" instead of "7bit".
bool HasEightBit(const TStrings& Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        for (char c : Lines.Strings(i))
            if (uint8_t(c) > 127)
                return true;
    return false;
}

// Each draw adds at least eight hex digits, and the result is then cut to exactly Digits, so 16
// digits take two draws; a Digits of 0 or less gives an empty string.
AnsiString RandomHex(int Digits)
{
    // Static, so one device serves every call.
    static std::random_device device;
    AnsiString text;
    while (int(text.size()) < Digits)
        text += IntToHex(uint64_t(device()), 8);
    return text.substr(0, size_t(Digits));
}

} // namespace

TSmtpClient::TSmtpClient(TComponent* AOwner) : TCustomSmtpClient(AOwner) {}

TSmtpClient::~TSmtpClient()
{
    EndFileEncBase64(FileStream);
}

void TSmtpClient::AssignExistingFiles(TStringList& List, TStrings* Value)
{
    // The list is cleared first, so a throw leaves only the names accepted before the missing
    // file, and a null Value leaves it empty.
    List.Clear();
    if (!Value)
        return;
    for (int i = 0; i < Value->Count(); ++i) {
        AnsiString name = Trim(Value->Strings(i));
        if (name.empty())
            continue;
        if (!FileExists(name))
            throw SmtpException("File not found '" + name + "'");
        List.Add(name);
    }
}

bool TSmtpClient::AnyLineHolds(const TStrings& Lines, const AnsiString& Text)
{
    for (int i = 0; i < Lines.Count(); ++i)
        if (Lines.Strings(i).find(Text) != AnsiString::npos)
            return true;
    return false;
}

void TSmtpClient::SetEmailFiles(TStrings* Value)
{
    AssignExistingFiles(*EmailFiles, Value);
}

void TSmtpClient::TriggerAttachContentType(int FileNumber, AnsiString& FileName, AnsiString& ContentType)
{
    if (OnAttachContentType)
        OnAttachContentType(this, FileNumber, FileName, ContentType);
}

void TSmtpClient::TriggerAttachHeader(int FileNumber, const AnsiString& FileName, TStrings* Lines)
{
    if (OnAttachHeader)
        OnAttachHeader(this, FileNumber, FileName, Lines);
}

void TSmtpClient::Data()
{
    // The values are checked before anything is queued, so a refused request does not prepare a
    // body; the base Data then starts the transfer with BodyQueue already filled.
    CheckValues(true);
    PrepareEMail();
    TCustomSmtpClient::Data();
}

void TSmtpClient::PrepareEMail()
{
    // Resets all per-message state, since these fields survive from the previous message; BodyFlag
    // makes the OnGetData lines follow the queued ones.
    BodyFlag = true;
    CurrentFile = 0;
    BodyLine = 0;
    FileStarted = false;
    ClosingQueued = false;
    OpenRetries = 0;
    BodyQueue->Clear();
    EightBitBody = HasEightBit(*MailMessage);
    const char* textEncoding = EightBitBody ? "8bit" : "7bit";
    // A boundary and the preamble exist only when there are attachments; a plain message sends its
    // lines with no MIME framing here.
    if (EmailFiles->Count() > 0) {
        // Random, so that no line of the text can pass for it.
        do
            Boundary = "= Multipart Boundary " + FormatDateTime("mmddyyhhnn", Now()) + "." + RandomHex(16);
        while (AnyLineHolds(*MailMessage, Boundary));
        BodyQueue->Add("This is a multipart MIME message.");
        BodyQueue->Add("");
        BodyQueue->Add("--" + Boundary);
        BodyQueue->Add(FoldHeaderLine("Content-Type: " + ContentTypeText + "; charset=\"" + CharSet + "\""));
        BodyQueue->Add(AnsiString("Content-Transfer-Encoding: ") + textEncoding);
        BodyQueue->Add("");
    } else {
        Boundary.clear();
    }
    // The MailMessage lines go after the text part's headers, so they form the first MIME part.
    for (int i = 0; i < MailMessage->Count(); ++i)
        BodyQueue->Add(MailMessage->Strings(i));
}

void TSmtpClient::TriggerHeaderLine(AnsiString& Line, int Size)
{
    // 13 is the length of "CONTENT-TYPE:", and the match ignores case; without attachments the
    // header line passes through unchanged.
    if (!Boundary.empty() && Line.size() >= 13 && SameText(Line.substr(0, 13), "CONTENT-TYPE:"))
        Line = "Content-Type: multipart/mixed;\r\n\tboundary=\"" + Boundary + "\"";
    TCustomSmtpClient::TriggerHeaderLine(Line, Size);
}

void TSmtpClient::CloseTransferStreams()
{
    EndFileEncBase64(FileStream);
    FileStarted = false;
}

void TSmtpClient::NextBodyLine(int LineNum, AnsiString& Line, int MaxLen, bool& More)
{
    TCustomSmtpClient::TriggerGetData(LineNum, Line, MaxLen, More);
}

// The retry counter spans calls: with MaxOpenRetries at 3, the first three retry requests return
// fsRetry, and the fourth resets the counter and skips the file.
TSmtpClient::TFileStep TSmtpClient::OpenFile(int Index, const AnsiString& Name)
{
    TSmtpBeforeOpenFileAction before = smtpBeforeOpenFileNone;
    if (OnBeforeFileOpen)
        OnBeforeFileOpen(this, Index, Name, before);
    if (before == smtpBeforeOpenFileNext)
        return fsSkip;
    if (before == smtpBeforeOpenFileAbort)
        return fsAborted;

    TSmtpAfterOpenFileAction after = smtpAfterOpenFileNone;
    try {
        // Only std::exception is caught here, and the handler then receives it.
        FileStream = InitFileEncBase64(Name, ShareModeFlags);
    } catch (std::exception& E) {
        FileStream = nullptr;
        if (OnAfterFileOpen)
            OnAfterFileOpen(this, Index, Name, &E, after);
        switch (after) {
        case smtpAfterOpenFileNext:
            return fsSkip;
        case smtpAfterOpenFileAbort:
            return fsAborted;
        case smtpAfterOpenFileRetry:
            if (++OpenRetries <= MaxOpenRetries)
                return fsRetry;
            OpenRetries = 0;
            return fsSkip;
        default:
            TransferFailure = MailText(MailTextAttachmentUnreadable, AnsiToUtf8(Name), E.what());
            return fsFailed;
        }
    }
    if (OnAfterFileOpen)
        OnAfterFileOpen(this, Index, Name, nullptr, after);
    if (after == smtpAfterOpenFileNone) {
        OpenRetries = 0;
        return fsOpened;
    }
    // The file opened, but the handler asked to skip, abort or retry, so the stream is closed
    // before the result is returned.
    EndFileEncBase64(FileStream);
    if (after == smtpAfterOpenFileNext)
        return fsSkip;
    if (after == smtpAfterOpenFileAbort)
        return fsAborted;
    if (++OpenRetries <= MaxOpenRetries)
        return fsRetry;
    OpenRetries = 0;
    return fsSkip;
}

void TSmtpClient::TriggerGetData(int LineNum, AnsiString& MsgLine, int MaxLen, bool& More)
{
    (void)LineNum;
    if (BodyQueue->Count() > 0) {
        MsgLine = BodyQueue->Strings(0);
        BodyQueue->Delete(0);
        More = true;
        return;
    }
    // When OnGetData reports no more, its line is discarded and the call falls through to the
    // attachment steps, so no call is spent on it.
    if (BodyFlag) {
        ++BodyLine;
        More = true;
        NextBodyLine(BodyLine, MsgLine, MaxLen, More);
        if (More)
            return;
        BodyFlag = false;
        MsgLine.clear();
    }
    // Each call yields one Base64 line. After the last file ends, the blank line and the closing
    // delimiter are queued and go out on the next calls.
    if (FileStarted) {
        bool fileMore = false;
        MsgLine = DoFileEncBase64(FileStream, fileMore);
        if (!fileMore) {
            EndFileEncBase64(FileStream);
            FileStarted = false;
            ++CurrentFile;
            if (CurrentFile >= EmailFiles->Count()) {
                BodyQueue->Add("");
                BodyQueue->Add("--" + Boundary + "--");
                ClosingQueued = true;
            }
        }
        More = true;
        return;
    }
    // The empty line returned now is the blank line before the part. The part headers queued below
    // go out on the following calls, and so does another empty line after each fsRetry or fsSkip.
    if (CurrentFile < EmailFiles->Count()) {
        // An empty line precedes each attachment part.
        MsgLine.clear();
        More = true;
        AnsiString name = EmailFiles->Strings(CurrentFile);
        switch (OpenFile(CurrentFile, name)) {
        case fsSkip:
            ++CurrentFile;
            return;
        case fsRetry:
            return;
        case fsAborted:
            More = false;
            Abort();
            return;
        case fsFailed:
            More = false;
            return;
        case fsOpened:
            break;
        }
        AnsiString shortName = ExtractFileName(name);
        AnsiString contentType = FilenameToContentType(shortName);
        TriggerAttachContentType(CurrentFile, shortName, contentType);
        BodyQueue->Add("--" + Boundary);
        BodyQueue->Add(FoldHeaderLine("Content-Type: " + contentType + ";"));
        BodyQueue->Add("\t" + MimeParameter("name", shortName, CharSet));
        BodyQueue->Add("Content-Transfer-Encoding: base64");
        BodyQueue->Add("Content-Disposition: attachment;");
        BodyQueue->Add("\t" + MimeParameter("filename", shortName, CharSet));
        TriggerAttachHeader(CurrentFile, shortName, BodyQueue.get());
        BodyQueue->Add("");
        FileStarted = true;
        return;
    }
    // ClosingQueued keeps the closing delimiter from being queued a second time after the file
    // path has already added it.
    if (!Boundary.empty() && !ClosingQueued) {
        // The last files were skipped: the message still ends its parts.
        ClosingQueued = true;
        MsgLine.clear();
        BodyQueue->Add("--" + Boundary + "--");
        More = true;
        return;
    }
    // This is reached with no queue, no body, no file left and the closing delimiter already sent,
    // or at once in a message without attachments.
    More = false;
}
