/*
 * Builds an HTML mail line by line for the SMTP transfer, or hands plain mails to TSmtpClient.
 * PrepareEMail and TriggerProcessHeader each reset MimeState and draw new boundaries.
 * TriggerProcessHeader also rewrites the Content-Type header, so the body produced afterwards uses
 * the boundaries that header names. TriggerGetData hands out one Pending entry per call and
 * refills Pending through ProduceLines, a state machine that runs from the intro through the plain
 * part, the HTML part and the attachments to the closing delimiter.
 */
#include "net/HtmlSmtpClient.h"

#include "net/MailHeaders.h"
#include "net/MimeUtils.h"
#include "platform/os/Clock.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/StrUtils.h"

#include <random>

namespace {

constexpr size_t QuotedPrintableLine = 76;

void CopyLines(TStringList& Target, TStrings* Source)
{
    // The target is cleared first, so a null source leaves it empty rather than unchanged.
    Target.Clear();
    if (Source)
        for (int i = 0; i < Source->Count(); ++i)
            Target.Add(Source->Strings(i));
}

} // namespace

THtmlSmtpClient::THtmlSmtpClient(TComponent* AOwner) : TSmtpClient(AOwner)
{
    SetContentType(smtpHtml);
}

void THtmlSmtpClient::SetPlainText(TStrings* Value)
{
    CopyLines(*PlainText, Value);
}

void THtmlSmtpClient::SetHtmlText(TStrings* Value)
{
    CopyLines(*HtmlText, Value);
}

void THtmlSmtpClient::SetEmailImages(TStrings* Value)
{
    AssignExistingFiles(*EmailImages, Value);
}

TStream* THtmlSmtpClient::GetImageStream(int Index) const
{
    // An index outside the vector gives nullptr instead of failing.
    return Index >= 0 && Index < int(ImageStreams.size()) ? ImageStreams[size_t(Index)] : nullptr;
}

void THtmlSmtpClient::SetImageStream(int Index, TStream* Stream)
{
    if (Index < 0)
        return;
    // The vector grows with null slots: SetImageStream(3, s) on an empty vector gives four
    // entries, of which 0 to 2 are null. A null Stream still grows the vector but never overwrites
    // an existing entry.
    if (Index >= int(ImageStreams.size()))
        ImageStreams.resize(size_t(Index) + 1, nullptr);
    if (Stream)
        ImageStreams[size_t(Index)] = Stream;
}

void THtmlSmtpClient::GenerateBoundaries()
{
    static std::random_device device;
    // Both boundaries share the tick-count prefix and the random part and differ only in "_0." and
    // "_1.".
    std::uniform_int_distribution<uint32_t> below(0, 2147483646);
    // A new pair is drawn whenever AnyLineHolds finds either boundary in a line of PlainText or
    // HtmlText.
    do {
        AnsiString prefix = "----=_NextPart_000_" + IntToHex(uint64_t(GetTickCount()), 8);
        AnsiString random = IntToHex(uint64_t(below(device)), 8);
        OuterBoundary = prefix + "_0." + random;
        InnerBoundary = prefix + "_1." + random;
    } while (AnyLineHolds(*PlainText, OuterBoundary) || AnyLineHolds(*HtmlText, OuterBoundary) ||
             AnyLineHolds(*PlainText, InnerBoundary) || AnyLineHolds(*HtmlText, InnerBoundary));
}

void THtmlSmtpClient::CheckValues(bool forMessage)
{
    // This check applies only to a message whose body this class builds, so HtmlCharSet is ignored
    // for smtpPlainText.
    TSmtpClient::CheckValues(forMessage);
    // The HTML part's charset stands in its header as the message's does.
    if (forMessage && ContentType != smtpPlainText &&
        (HasLineBreak(HtmlCharSet) || HtmlCharSet.size() > MaxCharSetName ||
         HtmlCharSet.find_first_of(" \t?\"") != AnsiString::npos))
        throw SmtpException("HtmlCharSet is not a charset name; nothing was sent");
}

void THtmlSmtpClient::PrepareEMail()
{
    if (ContentType == smtpPlainText) {
        TSmtpClient::PrepareEMail();
        return;
    }
    // All per-message state is reset here, so a second send starts again at the intro with fresh
    // boundaries.
    EightBitBody = false;
    MimeState = smtpMimeIntro;
    GenerateBoundaries();
    Pending.clear();
    TextIndex = 0;
    ImageNumber = 1;
    PartHeaderSent = false;
    FileStarted = false;
    OpenRetries = 0;
}

void THtmlSmtpClient::TriggerProcessHeader(TStrings* Lines)
{
    if (ContentType != smtpPlainText) {
        MimeState = smtpMimeIntro;
        GenerateBoundaries();
        for (int i = 0; i < Lines->Count(); ++i) {
            AnsiString line = Lines->Strings(i);
            // Only the first header that starts with "Content-Type:" (13 characters, any case) is
            // replaced. When no such header exists, none is added.
            if (line.size() >= 13 && SameText(line.substr(0, 13), "Content-Type:")) {
                Lines->SetStrings(
                    i, "Content-Type: multipart/related; type=\"multipart/alternative\"; boundary=\"" +
                           OuterBoundary + "\"");
                break;
            }
        }
    }
    TSmtpClient::TriggerProcessHeader(Lines);
}

void THtmlSmtpClient::NextBodyLine(int LineNum, AnsiString& Line, int, bool& More)
{
    More = LineNum >= 1 && LineNum <= PlainText->Count();
    Line = More ? PlainText->Strings(LineNum - 1) : AnsiString();
}

void THtmlSmtpClient::QueueTextLine(const AnsiString& Line)
{
    // One logical line; its soft breaks make it several physical lines, and
    // the transfer stuffs each that starts with ".".
    AnsiString encoded = EncodeQuotedPrintable(Line);
    // 76 is the quoted-printable limit on line length. A shorter encoded line is queued unsplit.
    if (encoded.size() > QuotedPrintableLine)
        encoded = SplitQuotedPrintableString(encoded);
    Pending.push_back(encoded);
}

AnsiString THtmlSmtpClient::AttachmentName(int Number) const
{
    int images = EmailImages->Count();
    // Numbers count from 1 over the images and then the files. With 2 images, number 3 names
    // EmailFiles[0].
    return Number <= images ? EmailImages->Strings(Number - 1) : EmailFiles->Strings(Number - images - 1);
}

bool THtmlSmtpClient::ProduceLines()
{
    // Each call queues at least one entry and returns true, or returns false once the body is
    // finished or cannot go on.
    switch (MimeState) {
    case smtpMimeIntro:
        Pending.push_back("This is a multipart MIME formatted message.");
        Pending.push_back("");
        Pending.push_back("--" + OuterBoundary);
        Pending.push_back(
            FoldHeaderLine("Content-Type: multipart/alternative; boundary=\"" + InnerBoundary + "\""));
        Pending.push_back("");
        Pending.push_back("--" + InnerBoundary);
        Pending.push_back(FoldHeaderLine("Content-Type: text/plain; charset=\"" + CharSet + "\""));
        Pending.push_back("Content-Transfer-Encoding: quoted-printable");
        Pending.push_back("");
        MimeState = smtpMimePlainText;
        TextIndex = 0;
        return true;
    case smtpMimePlainText:
        // The text goes one logical line per call. After the last line, the same call closes the
        // plain part and opens the HTML part.
        if (TextIndex < PlainText->Count()) {
            QueueTextLine(PlainText->Strings(TextIndex++));
            return true;
        }
        Pending.push_back("");
        Pending.push_back("--" + InnerBoundary);
        Pending.push_back(FoldHeaderLine("Content-Type: text/html; charset=\"" + HtmlCharSet + "\""));
        Pending.push_back("Content-Transfer-Encoding: quoted-printable");
        Pending.push_back("");
        MimeState = smtpMimeHtmlText;
        TextIndex = 0;
        return true;
    case smtpMimeHtmlText:
        if (TextIndex < HtmlText->Count()) {
            QueueTextLine(HtmlText->Strings(TextIndex++));
            return true;
        }
        Pending.push_back("");
        Pending.push_back("--" + InnerBoundary + "--");
        Pending.push_back("");
        MimeState = smtpMimeImages;
        ImageNumber = 1;
        PartHeaderSent = false;
        return true;
    case smtpMimeImages: {
        // While a file is open, each call queues one base64 line. At its end, the file is closed,
        // a blank line ends the part, and the next number follows.
        if (FileStarted) {
            bool more = false;
            Pending.push_back(DoFileEncBase64(FileStream, more));
            if (!more) {
                EndFileEncBase64(FileStream);
                FileStarted = false;
                Pending.push_back("");
                ++ImageNumber;
            }
            return true;
        }
        int images = EmailImages->Count();
        // Once every image and file is past, only the closing outer delimiter remains. The next
        // call then returns false.
        if (ImageNumber > images + EmailFiles->Count()) {
            Pending.push_back("--" + OuterBoundary + "--");
            MimeState = smtpMimeDone;
            return true;
        }
        AnsiString name = AttachmentName(ImageNumber);
        bool image = ImageNumber <= images;
        // An attachment takes at least two calls: the first queues its part header, and the second
        // queues the blank line and opens the file.
        if (!PartHeaderSent) {
            AnsiString shortName = ExtractFileName(name);
            AnsiString contentType = FilenameToContentType(shortName);
            TriggerAttachContentType(ImageNumber, shortName, contentType);
            Pending.push_back("--" + OuterBoundary);
            Pending.push_back(FoldHeaderLine("Content-Type: " + contentType + ";") + "\r\n\t" +
                              MimeParameter("name", shortName, CharSet));
            Pending.push_back("Content-Transfer-Encoding: base64");
            Pending.push_back(
                AnsiString(image ? "Content-Disposition: inline;" : "Content-Disposition: attachment;") +
                "\r\n\t" + MimeParameter("filename", shortName, CharSet));
            // Images are numbered from 1 and files from 1 among the files. With 2 images, number 3
            // gets "<FILE1>".
            Pending.push_back(image ? "Content-ID: <IMAGE" + IntToStr(ImageNumber) + ">"
                                    : "X-File-ID: <FILE" + IntToStr(ImageNumber - images) + ">");
            TriggerAttachHeader(ImageNumber, shortName, nullptr);
            PartHeaderSent = true;
            return true;
        }
        // The empty line that ends the part header; the file opens now.
        Pending.push_back("");
        switch (OpenFile(ImageNumber, name)) {
        case fsOpened:
            FileStarted = true;
            PartHeaderSent = false;
            return true;
        case fsSkip:
            ++ImageNumber;
            PartHeaderSent = false;
            return true;
        // ImageNumber and PartHeaderSent stay as they are, so the next call tries OpenFile again
        // for the same attachment.
        case fsRetry:
            return true;
        case fsAborted:
            Abort();
            return false;
        case fsFailed:
            return false;
        }
        return false;
    }
    case smtpMimeDone:
        return false;
    }
    return false;
}

void THtmlSmtpClient::TriggerGetData(int LineNum, AnsiString& MsgLine, int MaxLen, bool& More)
{
    if (ContentType == smtpPlainText) {
        TSmtpClient::TriggerGetData(LineNum, MsgLine, MaxLen, More);
        return;
    }
    // The loop runs until something is queued or ProduceLines reports the end. On the first call
    // the intro queues nine entries and only "This is a multipart MIME formatted message." is
    // returned.
    More = true;
    while (Pending.empty() && More)
        More = ProduceLines();
    // A false result ends the body even when that last call had queued an entry. That entry is not
    // sent.
    if (More && !Pending.empty()) {
        MsgLine = Pending.front();
        Pending.pop_front();
    } else {
        More = false;
        MsgLine.clear();
    }
    // OnGetData sees every line, including the final empty one, and may change it or More.
    if (OnGetData && State != smtpReady)
        OnGetData(this, LineNum, MsgLine, MaxLen, More);
}
