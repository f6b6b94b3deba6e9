// What a mail server and mail texts hand the mail client: reply lines,
// EHLO announcements, Base64 and quoted-printable text, encoded header
// words, addresses. None may read out of bounds, and every encoding must
// read back to what was encoded.
#include "net/MailHeaders.h"
#include "net/MimeUtils.h"
#include "net/SmtpReply.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);

    AnsiString decoded;
    TryBase64Decode(text, decoded);
    if (decoded.size() > text.size())
        __builtin_trap();
    Base64Decode(text);
    if (Base64Decode(Base64Encode(text)) != text)
        __builtin_trap();

    DecodeQuotedPrintable(text);
    if (DecodeQuotedPrintable(SplitQuotedPrintableString(EncodeQuotedPrintable(text))) != text)
        __builtin_trap();
    AnsiString stuffed = text;
    DotEscape(stuffed);

    AnsiString charset;
    DecodeHeaderText(text, &charset);
    if (DecodeHeaderText(EncodeHeaderText(text, "iso-8859-1")) != text && !HasLineBreak(text))
        __builtin_trap();
    AnsiString name, address;
    ParseEmail(text, name, address);
    MimeParameter("filename", text, "utf-8");

    // The reply side: lines out of a bounded buffer, their codes, the
    // mechanisms they announce.
    TSmtpLineBuffer buffer;
    TStringList mechanisms;
    size_t at = 0;
    while (at < text.size()) {
        at += size_t(buffer.Append(text.data() + at, int(text.size() - at)));
        AnsiString line;
        while (buffer.NextLine(line)) {
            bool continuation = false;
            SmtpReplyCode(line, continuation);
            SmtpAuthMechanisms(line, mechanisms);
            SmtpAnnouncesStartTls(line);
        }
        if (buffer.Overflowed())
            continue;
        if (at < text.size() && buffer.Count() == TSmtpLineBuffer::Capacity)
            break;
    }
    return 0;
}
