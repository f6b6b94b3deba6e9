/*
 * Wide-text forms of the mask helpers: two forward to the template versions, and one maps the "/"
 * and ":" literals through the 8-bit lookup.
 */
#include "widgets/controls/UniMask.h"

#include "platform/rtl/Conversions.h"

WideString MaskDoFormatTextW(const AnsiString& EditMask, const WideString& Value, WideChar Blank)
{
    return MaskDoFormatTextT(EditMask, Value, Blank);
}

WideString PadInputLiteralsW(const AnsiString& EditMask, const WideString& Value, WideChar Blank)
{
    return PadInputLiteralsT(EditMask, Value, Blank);
}

WideChar MaskIntlLiteralToWChar(WideChar Ch)
{
    if (Ch != u'/' && Ch != u':')
        return Ch;
    const WideString separator = AnsiToWide(AnsiString(1, MaskIntlLiteralToChar(char(Ch))));
    // An empty conversion keeps the literal itself.
    return separator.empty() ? Ch : separator[0];
}
