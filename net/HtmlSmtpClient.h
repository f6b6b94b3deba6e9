#pragma once
// THtmlSmtpClient: a mail of a plain-text part and an HTML part (both
// quoted-printable) as multipart/alternative, followed by inline images
// (EmailImages, referred to as "cid:IMAGE<n>") and attached files, inside
// multipart/related. With ContentType smtpPlainText it sends PlainText as a
// plain mail with EmailFiles attached. Long lines are folded with soft line
// breaks, never cut.
#include "net/SmtpMailClient.h"

#include <deque>
#include <vector>

class THtmlSmtpClient : public TSmtpClient {
    Q_OBJECT
public:
    explicit THtmlSmtpClient(TComponent* AOwner);

    TStrings* GetPlainText() const { return PlainText.get(); }
    void SetPlainText(TStrings* Value);
    TStrings* GetHtmlText() const { return HtmlText.get(); }
    void SetHtmlText(TStrings* Value);
    TStrings* GetEmailImages() const { return EmailImages.get(); }
    void SetEmailImages(TStrings* Value);
    AnsiString GetHtmlCharSet() const { return HtmlCharSet; }
    void SetHtmlCharSet(const AnsiString& Value) { HtmlCharSet = Value; }
    AnsiString GetOuterBoundary() const { return OuterBoundary; }
    AnsiString GetInnerBoundary() const { return InnerBoundary; }

    // Streams kept with the images; they are stored, not sent.
    TStream* GetImageStream(int Index) const;
    void SetImageStream(int Index, TStream* Stream);
    int GetImageStreamCount() const { return int(ImageStreams.size()); }
    void ClearImageStreamArray() { ImageStreams.clear(); }

    virtual void GenerateBoundaries();

protected:
    void TriggerGetData(int LineNum, AnsiString& MsgLine, int MaxLen, bool& More) override;
    void TriggerProcessHeader(TStrings* HdrLines) override;
    void PrepareEMail() override;
    void CheckValues(bool forMessage) override;
    void NextBodyLine(int LineNum, AnsiString& Line, int MaxLen, bool& More) override;

private:
    // Queues the next lines of the HTML message; false once it is done.
    bool ProduceLines();
    void QueueTextLine(const AnsiString& Line);
    AnsiString AttachmentName(int Number) const;

    std::unique_ptr<TStringList> PlainText = std::make_unique<TStringList>();
    std::unique_ptr<TStringList> HtmlText = std::make_unique<TStringList>();
    std::unique_ptr<TStringList> EmailImages = std::make_unique<TStringList>();
    std::vector<TStream*> ImageStreams;
    AnsiString HtmlCharSet = "iso-8859-1";
    TSmtpMimeState MimeState = smtpMimeIntro;
    int TextIndex = 0;
    int ImageNumber = 1;
    bool PartHeaderSent = false;
    AnsiString OuterBoundary;
    AnsiString InnerBoundary;
    std::deque<AnsiString> Pending;
};
