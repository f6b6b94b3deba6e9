#pragma once
// Text crossing from the class library's 8-bit strings to Qt and back,
// through the ANSI code page.
#include "platform/rtl/Types.h"

#include <QString>

QString AnsiToQString(const AnsiString& text);
// Characters the code page cannot hold become "?".
AnsiString QStringToAnsi(const QString& text);
// One byte of the ANSI code page as UTF-16, and one UTF-16 unit as a byte;
// "?" where the other side has no such character.
WideChar AnsiCharToWide(char C);
char WideCharToAnsi(WideChar C);
inline QString WideToQString(const WideString& text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}
inline WideString QStringToWide(const QString& text)
{
    return WideString(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}
