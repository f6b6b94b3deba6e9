#pragma once
// The program's locale: how the numbers, dates and times the program shows
// are written (the runtime's FormatSettings), and the toolkit's default
// locale, which its own windows show sizes, dates and file types in. The
// program chooses it with its interface language; the environment's locale
// never decides it. Files and printers never read it: their writers keep "."
// and their fixed formats.
#include "platform/rtl/FormatSettings.h"

class QLocale;

// The runtime's settings for `Locale`: its decimal and thousands separators,
// its short date (with a four-digit year, as desktop programs show dates) and
// long date, its short time, the same with seconds as the long time, its names of
// months, days and the halves of the day. A name or separator the ANSI code
// page cannot hold keeps the English one: never a "?". The currency and list
// settings stay the English ones.
TFormatSettings LocaleFormatSettings(const QLocale& Locale);

// Makes `Locale` the program's: the toolkit's default and the runtime's
// FormatSettings.
void SetProgramLocale(const QLocale& Locale);
