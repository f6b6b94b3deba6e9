/*
 * Looks up the user's wording for a mail text by its number and fills in its values. The program's
 * message table comes first; when it gives nothing, the English table here is used. Values and
 * results are UTF-8 on the mail side and wide text inside, so each MailText overload turns its
 * values wide, formats them, and turns the result back into UTF-8.
 */
#include "net/MailTexts.h"

#include "platform/rtl/SystemTexts.h"

#include <QString>

namespace {

// Each entry pairs a mail-text number with its English; "%0:s" and "%1:s" are the first and second
// values passed to MailText.
constexpr TSystemText EnglishTexts[] = {
    {MailTextTlsFailed, u"TLS: %0:s"},
    {MailTextTlsModuleMissing, u"TLS is not available (%0:s)"},
    {MailTextNoTlsSession, u"no TLS session"},
    {MailTextCertificateRefused, u"the server's certificate is not accepted: %0:s"},
    {MailTextCertificatesUnreadable, u"cannot read the certificates of %0:s"},
    {MailTextNoTlsContext, u"cannot make a TLS context"},
    {MailTextTlsHandshakeFailed, u"handshake failed (%0:s)"},
    {MailTextNoStartTls, u"The server does not offer STARTTLS."},
    {MailTextClearAfterStartTls, u"TLS: the server sent data in clear text after agreeing to STARTTLS"},
    {MailTextLoginNotEncrypted, u"Authentication refused: the connection is not encrypted (allow "
                                u"authentication in clear text to go on)."},
    {MailTextNotSent, u"%0:s (the message was not sent)"},
    {MailTextReplyTooManyLines, u"Reply of more than %0:s lines"},
    {MailTextReplyLineTooLong, u"Reply line longer than %0:s bytes"},
    {MailTextAborted, u"Operation aborted."},
    {MailTextAttachmentUnreadable, u"Cannot open the attachment '%0:s': %1:s"},
    {MailTextNoEsmtp, u"ESMTP not supported."},
    {MailTextNoLoginMethod, u"No Authentication Type Selected."},
    {MailTextLoginMethodUnknown, u"Authentication Type could not be determined."},
    {MailTextSocketError, u"%0:s (socket error %1:s)"},
};

// Entry `number` in the current language: the message table's once it is
// there, else the English.
WideString Text(int number, std::initializer_list<TVarRec> values)
{
    // An empty result means the message table has no text for this number yet, so the English
    // below stands in.
    const WideString text = SystemText(number, values);
    if (!text.empty())
        return text;
    // A number missing from EnglishTexts gives null here, and the result is then an empty string.
    const char16_t* english = MailTextEnglish(number);
    return english ? WideFormat(english, values) : WideString();
}

} // namespace

const char16_t* MailTextEnglish(int number)
{
    return EnglishOf(EnglishTexts, number);
}

AnsiString MailText(int number)
{
    // With no values, a placeholder in the text gets nothing to fill it.
    return WideToMailText(Text(number, {}));
}

AnsiString MailText(int number, const AnsiString& value)
{
    return WideToMailText(Text(number, {MailTextToWide(value)}));
}

AnsiString MailText(int number, const AnsiString& value0, const AnsiString& value1)
{
    return WideToMailText(Text(number, {MailTextToWide(value0), MailTextToWide(value1)}));
}

WideString MailTextToWide(const AnsiString& text)
{
    // The UTF-8 bytes are read by their size, not up to a zero byte, so embedded zeros stay in.
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toStdU16String();
}

AnsiString WideToMailText(const WideString& text)
{
    return QString::fromStdU16String(text).toUtf8().toStdString();
}
