// The program's locale: the runtime's settings made from a locale, as the
// numbers, dates and times the program shows read in it, and the code page
// that must hold every name and separator (the English one where it cannot).
#include "platform/rtl/ProgramLocale.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatConv.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <string>

namespace {

class ProgramLocale : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetAnsiCodePageForTesting(0);
        FormatSettings = TFormatSettings();
        QLocale::setDefault(QLocale::c());
    }
};

TDateTime Morning()
{
    return EncodeDate(2026, 12, 15) + EncodeTime(9, 20, 8, 0);
}

TDateTime Evening()
{
    return EncodeDate(2026, 3, 2) + EncodeTime(21, 5, 0, 0);
}

// English (United States) is what the runtime starts with: the settings made
// from its locale are those, field by field.
TEST_F(ProgramLocale, EnglishIsTheRuntimesOwnStart)
{
    const TFormatSettings english = LocaleFormatSettings(QLocale("en_US"));
    const TFormatSettings start;
    EXPECT_EQ(english.DecimalSeparator, start.DecimalSeparator);
    EXPECT_EQ(english.ThousandSeparator, start.ThousandSeparator);
    EXPECT_EQ(english.DateSeparator, start.DateSeparator);
    EXPECT_EQ(english.TimeSeparator, start.TimeSeparator);
    EXPECT_EQ(english.ShortDateFormat, start.ShortDateFormat);
    EXPECT_EQ(english.LongDateFormat, start.LongDateFormat);
    EXPECT_EQ(english.ShortTimeFormat, start.ShortTimeFormat);
    EXPECT_EQ(english.LongTimeFormat, start.LongTimeFormat);
    EXPECT_EQ(english.TimeAMString, start.TimeAMString);
    EXPECT_EQ(english.TimePMString, start.TimePMString);
    EXPECT_EQ(english.LongMonthNames, start.LongMonthNames);
    EXPECT_EQ(english.ShortMonthNames, start.ShortMonthNames);
    EXPECT_EQ(english.LongDayNames, start.LongDayNames);
    EXPECT_EQ(english.ShortDayNames, start.ShortDayNames);
}

// A date and time as the program shows it (a log line, the service report's
// date), a number with a decimal and a long date, in each language's locale
// under its own code page; the bytes are that page's.
TEST_F(ProgramLocale, DatesTimesAndNumbersReadAsTheLanguageWritesThem)
{
    const struct {
        const char* Locale;
        UINT Page;
        std::string Morning, Evening, Number, LongDate;
    } cases[] = {
        {"en_US", 1252, "12/15/2026 9:20:08 AM", "3/2/2026 9:05:00 PM", "42.8", "Tuesday, December 15, 2026"},
        {"de_DE", 1252, "15.12.2026 09:20:08", "02.03.2026 21:05:00", "42,8", "Dienstag, 15. Dezember 2026"},
        {"fr_FR", 1252, "15/12/2026 09:20:08", "02/03/2026 21:05:00", "42,8",
         "mardi 15 d\xE9"
         "cembre 2026"},
        {"es_ES", 1252, "15/12/2026 9:20:08", "2/3/2026 21:05:00", "42,8", "martes, 15 de diciembre de 2026"},
        {"sv_SE", 1252, "2026-12-15 09:20:08", "2026-03-02 21:05:00", "42,8", "tisdag 15 december 2026"},
        {"da_DK", 1252, "15.12.2026 09.20.08", "02.03.2026 21.05.00", "42,8",
         "tirsdag den 15. december 2026"},
        {"nl_NL", 1252, "15-12-2026 09:20:08", "02-03-2026 21:05:00", "42,8", "dinsdag 15 december 2026"},
        {"pl_PL", 1250, "15.12.2026 09:20:08", "2.03.2026 21:05:00", "42,8", "wtorek, 15 grudzie\xF1 2026"},
        {"hu_HU", 1250, "2026. 12. 15. 9:20:08", "2026. 03. 02. 21:05:00", "42,8",
         "2026. december 15., kedd"},
        {"ru_RU", 1251, "15.12.2026 09:20:08", "02.03.2026 21:05:00", "42,8",
         "\xE2\xF2\xEE\xF0\xED\xE8\xEA, 15 \xE4\xE5\xEA\xE0\xE1\xF0\xFC 2026 \xE3."},
        {"ja_JP", 932, "2026/12/15 9:20:08", "2026/03/02 21:05:00", "42.8",
         "2026\x94N12\x8C\x8E"
         "15\x93\xFA\x89\xCE\x97j\x93\xFA"},
        {"ko_KR", 949, "2026. 12. 15. \xBF\xC0\xC0\xFC 9:20:08", "2026. 3. 2. \xBF\xC0\xC8\xC4 9:05:00",
         "42.8", "2026\xB3\xE2 12\xBF\xF9 15\xC0\xCF \xC8\xAD\xBF\xE4\xC0\xCF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Locale);
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        SetProgramLocale(QLocale(c.Locale));
        EXPECT_EQ(QLocale().name(), c.Locale) << "the toolkit's default follows";
        EXPECT_EQ(DateTimeToStr(Morning()), c.Morning);
        EXPECT_EQ(DateTimeToStr(Evening()), c.Evening);
        EXPECT_EQ(FloatToStr(42.8), c.Number);
        EXPECT_EQ(FormatDateTime("dddddd", Morning()), c.LongDate);
    }
}

// A language shown before the code page of its letters is in use (the page
// follows from the next start): what the page cannot hold is written the
// English way, never as "?".
TEST_F(ProgramLocale, WhatTheCodePageCannotHoldStaysEnglishNeverAQuestionMark)
{
    ASSERT_TRUE(SetAnsiCodePageForTesting(1252));
    SetProgramLocale(QLocale("ru_RU"));
    EXPECT_EQ(DateTimeToStr(Morning()), "15.12.2026 09:20:08");
    EXPECT_EQ(FormatDateTime("mmmm dddd", Morning()), "December Tuesday");
    EXPECT_EQ(FloatToStr(42.8), "42,8");
    SetProgramLocale(QLocale("ko_KR"));
    EXPECT_EQ(DateTimeToStr(Morning()), "2026. 12. 15. AM 9:20:08");
    SetProgramLocale(QLocale("ja_JP"));
    EXPECT_EQ(FormatDateTime("dddddd", Morning()), "Tuesday, December 15, 2026");
    // French groups thousands with a narrow no-break space, which 1252 does
    // not hold: the no-break space stands for it.
    SetProgramLocale(QLocale("fr_FR"));
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891), "1\xA0"
                                                    "234\xA0"
                                                    "567,89");
    ASSERT_TRUE(SetAnsiCodePageForTesting(932));
    SetProgramLocale(QLocale("fr_FR"));
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891), "1 234 567,89");
    for (const char* locale : {"ru_RU", "ko_KR", "ja_JP", "zh_CN", "tr_TR", "pl_PL"})
        for (UINT page : {1250u, 1251u, 1252u, 1254u, 932u, 936u, 949u}) {
            ASSERT_TRUE(SetAnsiCodePageForTesting(page));
            SetProgramLocale(QLocale(locale));
            const AnsiString shown = FormatDateTime("dddddd tt mmm ddd", Evening());
            EXPECT_EQ(shown.find('?'), AnsiString::npos) << locale << " in " << page << ": " << shown;
        }
}

} // namespace
