#pragma once
// Why a mail was not sent, in the user's language, as the mail client keeps
// its replies and errors: UTF-8, as the mail protocol's own replies are ASCII
// or UTF-8. Values filled in are UTF-8 too. Each text has its number in the
// program's message table, which the language files translate, and its
// English here, where the table takes it from; until the table is there (a
// program made of the layers below it) the English stands.
#include "platform/rtl/Types.h"

// 772 .. 789: why a mail was not sent, from the mail client and its TLS.
constexpr int MailTextTlsFailed = 772;
constexpr int MailTextTlsModuleMissing = 773;
constexpr int MailTextNoTlsSession = 774;
constexpr int MailTextCertificateRefused = 775;
constexpr int MailTextCertificatesUnreadable = 776;
constexpr int MailTextNoTlsContext = 777;
constexpr int MailTextTlsHandshakeFailed = 778;
constexpr int MailTextNoStartTls = 779;
constexpr int MailTextClearAfterStartTls = 780;
constexpr int MailTextLoginNotEncrypted = 781;
constexpr int MailTextNotSent = 782;
constexpr int MailTextReplyTooManyLines = 783;
constexpr int MailTextReplyLineTooLong = 784;
constexpr int MailTextAborted = 785;
constexpr int MailTextAttachmentUnreadable = 786;
constexpr int MailTextNoEsmtp = 787;
constexpr int MailTextNoLoginMethod = 788;
constexpr int MailTextLoginMethodUnknown = 789;
constexpr int MailTextSocketError = 792;

// The English of entry `number` when it is a mail text, else null.
const char16_t* MailTextEnglish(int number);

AnsiString MailText(int number);
AnsiString MailText(int number, const AnsiString& value);
AnsiString MailText(int number, const AnsiString& value0, const AnsiString& value1);

// A mail text (UTF-8) as the user's wide text, and back.
WideString MailTextToWide(const AnsiString& text);
AnsiString WideToMailText(const WideString& text);
