/*
 * Each conversion passes through the UTF-16 wide string and the ANSI code page; the one-character
 * forms convert a one-character string and take its first unit, or "?" when nothing comes back.
 */
#include "platform/gui/graphics/AnsiText.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"

QString AnsiToQString(const AnsiString& text)
{
    return WideToQString(MultiByteToWide(text, CP_ACP));
}

AnsiString QStringToAnsi(const QString& text)
{
    return WideToMultiByte(QStringToWide(text), CP_ACP);
}

WideChar AnsiCharToWide(char C)
{
    const WideString w = AnsiToWide(AnsiString(1, C));
    return w.empty() ? WideChar(u'?') : w[0];
}

char WideCharToAnsi(WideChar C)
{
    const AnsiString a = WideToAnsi(WideString(1, C));
    return a.empty() ? '?' : a[0];
}
