#pragma once
// Locale identifiers and the locale information the layer asks for. The
// program's thread locale is the runtime's (English, United States, unless
// the runtime is told otherwise), and its number and currency settings are
// the runtime's FormatSettings, so texts formatted here agree with those the
// runtime formats. Any locale answers its ANSI code page.
#include "widgets/core/UniTypes.h"

// Language and locale identifiers. The sort identifier is the whole high
// word, not masked to four bits.
constexpr LANGID MAKELANGID(WORD Primary, WORD Sub)
{
    return LANGID(Primary | (Sub << 10));
}
constexpr WORD PRIMARYLANGID(LANGID Id)
{
    return WORD(Id & 0x3FF);
}
constexpr WORD SUBLANGID(LANGID Id)
{
    return WORD(Id >> 10);
}
constexpr LCID MAKELCID(LANGID Lang, WORD Sort)
{
    return LCID(Lang) | (LCID(Sort) << 16);
}
constexpr LANGID LANGIDFROMLCID(LCID Lcid)
{
    return LANGID(Lcid & 0xFFFF);
}
constexpr WORD SORTIDFROMLCID(LCID Lcid)
{
    return WORD(Lcid >> 16);
}

inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_INVARIANT = 0x007F;

inline constexpr LCTYPE LOCALE_NOUSEROVERRIDE = 0x80000000;
inline constexpr LCTYPE LOCALE_IDIGITS = 0x11;
inline constexpr LCTYPE LOCALE_SDECIMAL = 0x0E;
inline constexpr LCTYPE LOCALE_STHOUSAND = 0x0F;
inline constexpr LCTYPE LOCALE_SGROUPING = 0x10;
inline constexpr LCTYPE LOCALE_ILZERO = 0x12;
inline constexpr LCTYPE LOCALE_SCURRENCY = 0x14;
inline constexpr LCTYPE LOCALE_SMONDECIMALSEP = 0x16;
inline constexpr LCTYPE LOCALE_SMONTHOUSANDSEP = 0x17;
inline constexpr LCTYPE LOCALE_SMONGROUPING = 0x18;
inline constexpr LCTYPE LOCALE_ICURRDIGITS = 0x19;
inline constexpr LCTYPE LOCALE_ICURRENCY = 0x1B;
inline constexpr LCTYPE LOCALE_INEGCURR = 0x1C;
inline constexpr LCTYPE LOCALE_SDATE = 0x1D;
inline constexpr LCTYPE LOCALE_STIME = 0x1E;
inline constexpr LCTYPE LOCALE_SSHORTDATE = 0x1F;
inline constexpr LCTYPE LOCALE_SLONGDATE = 0x20;
inline constexpr LCTYPE LOCALE_S1159 = 0x28;
inline constexpr LCTYPE LOCALE_S2359 = 0x29;
inline constexpr LCTYPE LOCALE_IDEFAULTANSICODEPAGE = 0x1004;

// The program's locale: the runtime's SysLocale.DefaultLCID.
LCID GetThreadLocale();
LCID GetUserDefaultLCID();
// The keyboard layout: its low word is the language whose ANSI code page is
// the system's, since typed characters reach 8-bit windows in that page.
HKL GetKeyboardLayout(DWORD ThreadId);

// As the Win32 call: the item's text and its terminator into Data (Size
// characters); Size 0 asks for the size. 0 with the last error set
// (ERROR_INVALID_PARAMETER for an unknown locale or item,
// ERROR_INSUFFICIENT_BUFFER) on failure.
int GetLocaleInfoW(LCID Locale, LCTYPE LCType, WideChar* Data, int Size);
