/*
 * Turns system colours into RGB through the application's Qt palette, falling back to a fixed
 * table when the index has no palette role or no QGuiApplication exists, and converts between
 * TColor, COLORREF and QColor. One name table serves both directions of the name lookup, and
 * IdentToColor also accepts "$"-prefixed hexadecimal and decimal numbers.
 */
#include "platform/gui/graphics/Color.h"

#include <QGuiApplication>
#include <QPalette>

#include <cstdlib>
#include <strings.h>

namespace {

// The standard Windows scheme, used where the palette has no matching role.
constexpr COLORREF ClassicSysColors[31] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};

COLORREF FromQt(const QColor& c)
{
    // Alpha is dropped; the channels are packed with red in the low byte.
    return RGB(c.red(), c.green(), c.blue());
}

struct NamedColor {
    TColor value;
    const char* name;
};

// Searched linearly in both directions, so for ColorToIdent the first entry with a value wins.
constexpr NamedColor ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
};

} // namespace

COLORREF GetSysColor(int index)
{
    // Indices outside 0..30 give 0; index 25 has no COLOR_ constant but is in range and reads the
    // table.
    if (index < 0 || index > 30)
        return 0;
    // Without an application there is no palette, so the table answers for every index.
    if (!qGuiApp)
        return ClassicSysColors[index];
    const QPalette pal = QGuiApplication::palette();
    // The Active group is used throughout, except for grey text, so the result does not depend on
    // window focus.
    switch (index) {
    case COLOR_WINDOW:
        return FromQt(pal.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT:
    case COLOR_MENUTEXT:
        return FromQt(pal.color(QPalette::Active, QPalette::WindowText));
    case COLOR_BTNFACE:
    case COLOR_MENU:
    case COLOR_MENUBAR:
        return FromQt(pal.color(QPalette::Active, QPalette::Button));
    case COLOR_BTNTEXT:
        return FromQt(pal.color(QPalette::Active, QPalette::ButtonText));
    case COLOR_BTNSHADOW:
        return FromQt(pal.color(QPalette::Active, QPalette::Mid));
    case COLOR_3DDKSHADOW:
        return FromQt(pal.color(QPalette::Active, QPalette::Shadow));
    case COLOR_BTNHIGHLIGHT:
        return FromQt(pal.color(QPalette::Active, QPalette::Light));
    case COLOR_3DLIGHT:
        return FromQt(pal.color(QPalette::Active, QPalette::Midlight));
    case COLOR_HIGHLIGHT:
    case COLOR_MENUHILIGHT:
        return FromQt(pal.color(QPalette::Active, QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT:
        return FromQt(pal.color(QPalette::Active, QPalette::HighlightedText));
    case COLOR_GRAYTEXT:
        // Grey text is the palette's disabled Text colour.
        return FromQt(pal.color(QPalette::Disabled, QPalette::Text));
    case COLOR_INFOTEXT:
        return FromQt(pal.color(QPalette::Active, QPalette::ToolTipText));
    case COLOR_INFOBK:
        return FromQt(pal.color(QPalette::Active, QPalette::ToolTipBase));
    case COLOR_HOTLIGHT:
        return FromQt(pal.color(QPalette::Active, QPalette::Link));
    default:
        return ClassicSysColors[index];
    }
}

COLORREF ColorToRGB(TColor color)
{
    // A system colour has its top bit set, so it is negative; its low byte is the index, e.g.
    // clBtnFace 0x8000000F gives index 15, the Button role.
    if (color < 0)
        return GetSysColor(color & 0xFF);
    // Returned unmasked so callers can still tell them from real colours; masking would turn
    // clNone into 0xFFFFFF.
    if (color == clNone || color == clDefault)
        return COLORREF(color);
    // The top byte is dropped: 0x01FF0000 becomes 0xFF0000.
    return COLORREF(color) & 0xFFFFFF;
}

QColor ToQColor(TColor color)
{
    // Masked again, so clNone draws as 0xFFFFFF and clDefault as 0x000000.
    const COLORREF c = ColorToRGB(color) & 0xFFFFFF;
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQColor(const QColor& color)
{
    // Always a plain RGB value, never a system colour or special value.
    return TColor(RGB(color.red(), color.green(), color.blue()));
}

bool IdentToColor(const char* ident, TColor& color)
{
    // On every false return the output is left unchanged.
    if (!ident)
        return false;
    for (const NamedColor& n : ColorNames) {
        // Case-insensitive: "CLRED" matches clRed.
        if (strcasecmp(n.name, ident) == 0) {
            color = n.value;
            return true;
        }
    }
    // "$00FF8000" (hexadecimal, as layouts write unnamed colours) or a decimal number.
    char* end = nullptr;
    if (ident[0] == '$') {
        const unsigned long v = strtoul(ident + 1, &end, 16);
        // At least one digit and nothing after it: "$" alone or "$FFx" is rejected.
        if (end == ident + 1 || *end)
            return false;
        // Keeps the 32-bit pattern, so "$8000000F" reads as clBtnFace.
        color = TColor(uint32_t(v));
        return true;
    }
    // Decimal gives the same values signed: "-2147483633" is 0x8000000F, clBtnFace.
    const long v = strtol(ident, &end, 10);
    if (end == ident || *end)
        return false;
    color = TColor(int32_t(v));
    return true;
}

const char* ColorToIdent(TColor color)
{
    // Returns null for a value with no entry, such as 0x123456.
    for (const NamedColor& n : ColorNames)
        if (n.value == color)
            return n.name;
    return nullptr;
}
