#pragma once
// The runtime's locale settings for numbers, currency, dates and times.
// They start with English (United States) values and are not read from the
// Linux locale, so that the program behaves the same on every machine; the
// program may change them (a test that does so restores them with
// `FormatSettings = TFormatSettings()`). Numbers that the program writes to
// files and printers never go through DecimalSeparator: those writers use
// their own "." helpers.
#include "platform/rtl/Types.h"

#include <array>

struct TFormatSettings {
    AnsiString CurrencyString = "$";
    // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    BYTE CurrencyFormat = 0;
    // The sixteen Windows negative-currency layouts; 0 is "($1)".
    BYTE NegCurrFormat = 0;
    BYTE CurrencyDecimals = 2;
    char ThousandSeparator = ',';
    char DecimalSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char ListSeparator = ',';
    AnsiString ShortDateFormat = "M/d/yyyy";
    AnsiString LongDateFormat = "dddd, MMMM d, yyyy";
    AnsiString TimeAMString = "AM";
    AnsiString TimePMString = "PM";
    AnsiString ShortTimeFormat = "h:mm AMPM";
    AnsiString LongTimeFormat = "h:mm:ss AMPM";
    // Indexed from 1 as in the class library: [1] is January, [0] is unused.
    std::array<AnsiString, 13> ShortMonthNames{"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<AnsiString, 13> LongMonthNames{"",        "January",  "February", "March",  "April",
                                              "May",     "June",     "July",     "August", "September",
                                              "October", "November", "December"};
    // Indexed from 1 as in the class library: [1] is Sunday, [0] is unused.
    std::array<AnsiString, 8> ShortDayNames{"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<AnsiString, 8> LongDayNames{"",          "Sunday",   "Monday", "Tuesday",
                                           "Wednesday", "Thursday", "Friday", "Saturday"};
    // A two-digit year is taken within this many years before the current
    // year and 100 - this many after it; 0 means the current century.
    int TwoDigitYearCenturyWindow = 50;
};

// The settings every routine uses unless it is given others.
inline TFormatSettings FormatSettings;

// The class library's global names for the same settings.
inline AnsiString& CurrencyString = FormatSettings.CurrencyString;
inline BYTE& CurrencyFormat = FormatSettings.CurrencyFormat;
inline BYTE& NegCurrFormat = FormatSettings.NegCurrFormat;
inline BYTE& CurrencyDecimals = FormatSettings.CurrencyDecimals;
inline char& ThousandSeparator = FormatSettings.ThousandSeparator;
inline char& DecimalSeparator = FormatSettings.DecimalSeparator;
inline char& DateSeparator = FormatSettings.DateSeparator;
inline char& TimeSeparator = FormatSettings.TimeSeparator;
inline char& ListSeparator = FormatSettings.ListSeparator;
inline AnsiString& ShortDateFormat = FormatSettings.ShortDateFormat;
inline AnsiString& LongDateFormat = FormatSettings.LongDateFormat;
inline AnsiString& TimeAMString = FormatSettings.TimeAMString;
inline AnsiString& TimePMString = FormatSettings.TimePMString;
inline AnsiString& ShortTimeFormat = FormatSettings.ShortTimeFormat;
inline AnsiString& LongTimeFormat = FormatSettings.LongTimeFormat;
inline std::array<AnsiString, 13>& ShortMonthNames = FormatSettings.ShortMonthNames;
inline std::array<AnsiString, 13>& LongMonthNames = FormatSettings.LongMonthNames;
inline std::array<AnsiString, 8>& ShortDayNames = FormatSettings.ShortDayNames;
inline std::array<AnsiString, 8>& LongDayNames = FormatSettings.LongDayNames;
inline int& TwoDigitYearCenturyWindow = FormatSettings.TwoDigitYearCenturyWindow;
