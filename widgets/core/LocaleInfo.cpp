/*
 * Answers Win32-style locale queries from the runtime's settings. GetLocaleInfoW serves the ANSI
 * code page for any locale, through LocaleCodePage and the LanguageCodePages table, and every
 * other item only for the program's locale, taken from the runtime's FormatSettings by
 * ProgramLocaleItem. GetThreadLocale reads the runtime's SysLocale.DefaultLCID, and both
 * GetUserDefaultLCID and IsProgramLocale depend on it. GetKeyboardLayout runs the other way, using
 * CodePageLanguages to pick a language for the system's ANSI code page.
 */
#include "widgets/core/LocaleInfo.h"

#include "platform/os/CodePages.h"
#include "platform/os/LastError.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SystemInfo.h"

#include <algorithm>
#include <string>

namespace {

// The ANSI code page of each primary language; Unicode-only languages have 0.
struct TLanguageCodePage {
    // The primary language: the low 10 bits of a LANGID, as PRIMARYLANGID extracts them.
    WORD Primary;
    UINT CodePage;
};
// Searched linearly, and the first match wins. A primary missing from the table makes
// LocaleCodePage return false, while an entry of 0 still succeeds, so GetLocaleInfoW answers "0".
constexpr TLanguageCodePage LanguageCodePages[] = {
    {0x01, 1256}, {0x02, 1251}, {0x03, 1252}, {0x04, 936},  {0x05, 1250}, {0x06, 1252}, {0x07, 1252},
    {0x08, 1253}, {0x09, 1252}, {0x0A, 1252}, {0x0B, 1252}, {0x0C, 1252}, {0x0D, 1255}, {0x0E, 1250},
    {0x0F, 1252}, {0x10, 1252}, {0x11, 932},  {0x12, 949},  {0x13, 1252}, {0x14, 1252}, {0x15, 1250},
    {0x16, 1252}, {0x18, 1250}, {0x19, 1251}, {0x1A, 1250}, {0x1B, 1250}, {0x1C, 1250}, {0x1D, 1252},
    {0x1E, 874},  {0x1F, 1254}, {0x20, 1256}, {0x21, 1252}, {0x22, 1251}, {0x23, 1251}, {0x24, 1250},
    {0x25, 1257}, {0x26, 1257}, {0x27, 1257}, {0x29, 1256}, {0x2A, 1258}, {0x2B, 0},    {0x2C, 1254},
    {0x2D, 1252}, {0x2F, 1251}, {0x36, 1252}, {0x37, 0},    {0x38, 1252}, {0x39, 0},    {0x3C, 1252},
    {0x3E, 1252}, {0x3F, 1251}, {0x40, 1251}, {0x41, 1252}, {0x43, 1254}, {0x44, 1251}, {0x45, 0},
    {0x46, 0},    {0x47, 0},    {0x49, 0},    {0x4A, 0},    {0x4B, 0},    {0x4C, 0},    {0x4E, 0},
    {0x4F, 0},    {0x50, 1251}, {0x52, 1252}, {0x56, 1252}, {0x57, 0},    {0x5A, 0},    {0x62, 1252},
    {0x64, 1252}, {0x65, 0},    {0x6E, 1252},
};

// The language that stands for each ANSI code page on the keyboard.
struct TCodePageLanguage {
    UINT CodePage;
    LANGID Language;
};
// Searched by GetKeyboardLayout for the page GetACP reports; a page not listed falls back to
// 0x0409.
constexpr TCodePageLanguage CodePageLanguages[] = {
    {1250, 0x0405}, {1251, 0x0419}, {1252, 0x0409}, {1253, 0x0408}, {1254, 0x041F},
    {1255, 0x040D}, {1256, 0x0401}, {1257, 0x0425}, {1258, 0x042A}, {874, 0x041E},
    {932, 0x0411},  {936, 0x0804},  {949, 0x0412},  {950, 0x0404},
};

// Only these locales get the FormatSettings-based items; any other LCID fails for everything but
// the code page.
bool IsProgramLocale(LCID locale)
{
    return locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT || locale == GetThreadLocale();
}

// The ANSI code page of a locale; false for an unknown one.
bool LocaleCodePage(LCID locale, UINT& codePage)
{
    // The default pseudo-locales report the page GetACP returns rather than a table entry.
    if (locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT) {
        codePage = GetACP();
        return true;
    }
    if (locale == LOCALE_INVARIANT) {
        codePage = 1252;
        return true;
    }
    // Example: 0x0C1A gives primary 0x0C1A & 0x3FF = 0x1A and sub 0x0C1A >> 10 = 3, so the table's
    // 1250 is replaced below by 1251.
    const LANGID language = LANGIDFROMLCID(locale);
    const WORD primary = PRIMARYLANGID(language), sub = SUBLANGID(language);
    auto found = std::find_if(std::begin(LanguageCodePages), std::end(LanguageCodePages),
                              [&](const TLanguageCodePage& e) { return e.Primary == primary; });
    if (found == std::end(LanguageCodePages))
        return false;
    // The script overrides run only after a table hit, so they refine primaries the table already
    // knows and cannot add new ones.
    codePage = found->CodePage;
    // Languages written in more than one script.
    if (primary == 0x04 && (sub == 1 || sub == 3 || sub == 5))
        codePage = 950; // traditional Chinese
    else if (primary == 0x1A && (sub == 3 || sub == 7 || sub == 8))
        codePage = 1251; // Serbian and Bosnian in Cyrillic
    else if ((primary == 0x2C || primary == 0x43) && sub == 2)
        codePage = 1251; // Azeri and Uzbek in Cyrillic
    return true;
}

// Decimal text through std::to_string; callers widen it with AnsiToWide.
std::string Digits(long value)
{
    return std::to_string(value);
}

// The program locale's number and currency items, from the runtime's settings.
bool ProgramLocaleItem(LCTYPE item, WideString& text)
{
    // Read afresh on every call, so changes to FormatSettings show up in the next query.
    const TFormatSettings& s = FormatSettings;
    switch (item) {
    // Both the number and the currency digit counts come from CurrencyDecimals.
    case LOCALE_IDIGITS:
    case LOCALE_ICURRDIGITS:
        text = AnsiToWide(Digits(s.CurrencyDecimals));
        return true;
    case LOCALE_SDECIMAL:
    case LOCALE_SMONDECIMALSEP:
        text = AnsiToWide(AnsiString(1, s.DecimalSeparator));
        return true;
    case LOCALE_STHOUSAND:
    case LOCALE_SMONTHOUSANDSEP:
        text = AnsiToWide(AnsiString(1, s.ThousandSeparator));
        return true;
    case LOCALE_SGROUPING:
    case LOCALE_SMONGROUPING:
        // Grouping and leading zero are fixed texts, not taken from FormatSettings.
        text = u"3;0";
        return true;
    case LOCALE_ILZERO:
        text = u"1";
        return true;
    case LOCALE_SCURRENCY:
        text = AnsiToWide(s.CurrencyString);
        return true;
    case LOCALE_ICURRENCY:
        text = AnsiToWide(Digits(s.CurrencyFormat));
        return true;
    case LOCALE_INEGCURR:
        text = AnsiToWide(Digits(s.NegCurrFormat));
        return true;
    case LOCALE_SDATE:
        text = AnsiToWide(AnsiString(1, s.DateSeparator));
        return true;
    case LOCALE_STIME:
        text = AnsiToWide(AnsiString(1, s.TimeSeparator));
        return true;
    case LOCALE_SSHORTDATE:
        text = AnsiToWide(s.ShortDateFormat);
        return true;
    case LOCALE_SLONGDATE:
        text = AnsiToWide(s.LongDateFormat);
        return true;
    case LOCALE_S1159:
        text = AnsiToWide(s.TimeAMString);
        return true;
    case LOCALE_S2359:
        text = AnsiToWide(s.TimePMString);
        return true;
    // An unlisted item makes GetLocaleInfoW fail with ERROR_INVALID_PARAMETER, even for the
    // program locale.
    default:
        return false;
    }
}

} // namespace

LCID GetThreadLocale()
{
    return LCID(SysLocale.DefaultLCID);
}

LCID GetUserDefaultLCID()
{
    return GetThreadLocale();
}

// The thread id is ignored; every thread gets the same layout.
HKL GetKeyboardLayout(DWORD)
{
    const UINT acp = GetACP();
    auto found = std::find_if(std::begin(CodePageLanguages), std::end(CodePageLanguages),
                              [&](const TCodePageLanguage& e) { return e.CodePage == acp; });
    const LANGID language = found == std::end(CodePageLanguages) ? LANGID(0x0409) : found->Language;
    // The language fills both words of the handle, e.g. 0x0409 gives 0x04090409.
    return HKL(language) | (HKL(language) << 16);
}

int GetLocaleInfoW(LCID Locale, LCTYPE LCType, WideChar* Data, int Size)
{
    // The no-user-override flag is stripped, so the runtime's settings are answered either way.
    const LCTYPE item = LCType & ~LOCALE_NOUSEROVERRIDE;
    WideString text;
    UINT codePage = 0;
    // When LocaleCodePage rejects the locale, the else branch runs and fails, because
    // ProgramLocaleItem has no code-page case.
    if (item == LOCALE_IDEFAULTANSICODEPAGE && LocaleCodePage(Locale, codePage)) {
        text = AnsiToWide(Digits(long(codePage)));
    } else if (!IsProgramLocale(Locale) || !ProgramLocaleItem(item, text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The terminator is counted: the text "1252" needs 5.
    const int needed = int(text.size()) + 1;
    // A size query writes nothing to Data and leaves the last error untouched.
    if (Size == 0)
        return needed;
    // A null Data with a nonzero Size fails just as a short buffer does.
    if (Size < needed || !Data) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(text.begin(), text.end(), Data);
    Data[text.size()] = 0;
    return needed;
}
