#include "net/MailTexts.h"

#include "platform/rtl/SystemTexts.h"

#include <QString>

AnsiString MailText(int number)
{
    return WideToMailText(SystemText(number));
}

AnsiString MailText(int number, const AnsiString& value)
{
    return WideToMailText(SystemText(number, {MailTextToWide(value)}));
}

AnsiString MailText(int number, const AnsiString& value0, const AnsiString& value1)
{
    return WideToMailText(SystemText(number, {MailTextToWide(value0), MailTextToWide(value1)}));
}

WideString MailTextToWide(const AnsiString& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toStdU16String();
}

AnsiString WideToMailText(const WideString& text)
{
    return QString::fromStdU16String(text).toUtf8().toStdString();
}
