#pragma once
// Why a mail was not sent, in the user's language (platform/rtl/SystemTexts.h),
// as the mail client keeps its replies and errors: UTF-8, as the mail
// protocol's own replies are ASCII or UTF-8. Values filled in are UTF-8 too.
#include "platform/rtl/Types.h"

AnsiString MailText(int number);
AnsiString MailText(int number, const AnsiString& value);
AnsiString MailText(int number, const AnsiString& value0, const AnsiString& value1);

// A mail text (UTF-8) as the user's wide text, and back.
WideString MailTextToWide(const AnsiString& text);
AnsiString WideToMailText(const WideString& text);
