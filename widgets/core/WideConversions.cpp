/*
 * Converts between UTF-16 and 8-bit text and finds the code pages of character sets, locales and
 * the keyboard. Code pages 65000 and 65001 go to the runtime's UTF-7 and UTF-8 routines, and every
 * other page goes through the system's conversion. The locale helpers fall back to the system ANSI
 * code page when the locale data cannot be read.
 */
#include "widgets/core/WideConversions.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "widgets/core/LocaleInfo.h"

#include <cstdlib>

UINT DefaultSystemCodePage()
{
    return CP_ACP;
}

AnsiString WideStringToUTF8(const WideString& S)
{
    return UTF8Encode(S);
}

WideString UTF8ToWideString(const AnsiString& S)
{
    return UTF8Decode(S);
}

WideString StringToWideStringEx(const AnsiString& S, UINT CodePage)
{
    if (CodePage == CP_UTF7)
        return UTF7ToWideString(S);
    if (CodePage == CP_UTF8)
        return UTF8ToWideString(S);
    return CodePageToWide(S, CodePage);
}

AnsiString WideStringToStringEx(const WideString& WS, UINT CodePage)
{
    if (CodePage == CP_UTF7)
        return WideStringToUTF7(WS);
    if (CodePage == CP_UTF8)
        return WideStringToUTF8(WS);
    return WideToCodePage(WS, CodePage);
}

WideString UCS2ToWideString(const AnsiString& Value)
{
    // Each pair of bytes becomes one unit, low byte first, so bytes 0x41, 0x00 give "A". Dividing
    // the size by 2 drops an odd last byte.
    WideString result(Value.size() / 2, u'\0');
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = char16_t(static_cast<unsigned char>(Value[2 * i]) |
                             static_cast<unsigned char>(Value[2 * i + 1]) << 8);
    return result;
}

AnsiString WideStringToUCS2(const WideString& Value)
{
    AnsiString result(Value.size() * 2, '\0');
    for (size_t i = 0; i < Value.size(); ++i) {
        result[2 * i] = char(Value[i] & 0xFF);
        result[2 * i + 1] = char(Value[i] >> 8);
    }
    return result;
}

UINT CharSetToCodePage(DWORD CharSet)
{
    CHARSETINFO info{};
    // With TCI_SRCCHARSET, the character set value itself is passed in the pointer argument.
    // Win32Check raises when the call fails.
    Win32Check(TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t(CharSet)), &info, TCI_SRCCHARSET));
    return info.ciACP;
}

UINT LCIDToCodePage(LCID ALcid)
{
    WideChar buffer[6] = {};
    // The code page comes back as decimal text whose length counts the terminator: "1252" gives a
    // length of 5 and the value 1252. A failed call or any non-digit falls back to GetACP.
    int length = GetLocaleInfoW(ALcid, LOCALE_IDEFAULTANSICODEPAGE, buffer, 6);
    if (length <= 1)
        return GetACP();
    UINT value = 0;
    for (int i = 0; i < length - 1; ++i) {
        if (buffer[i] < u'0' || buffer[i] > u'9')
            return GetACP();
        value = value * 10 + UINT(buffer[i] - u'0');
    }
    return value;
}

UINT KeyboardCodePage()
{
    // The low word of the layout handle is its language identifier, which is used here as the
    // locale.
    return LCIDToCodePage(LCID(GetKeyboardLayout(0) & 0xFFFF));
}

WORD KeyUnicode(WORD CharCode)
{
    if (CharCode >= 256)
        return CharCode;
    const char byte = char(CharCode);
    WideChar result = 0;
    if (MultiByteToWideChar(KeyboardCodePage(), MB_USEGLYPHCHARS, &byte, 1, &result, 1) != 1)
        return 0;
    return result;
}

void StrSwapByteOrder(WideChar* Str)
{
    if (!Str)
        return;
    for (; *Str; ++Str)
        *Str = WideChar((*Str >> 8) | (*Str << 8));
}
