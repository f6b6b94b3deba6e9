/*
 * Tests the date and time routines, which store a moment as a double counting days from 1899-12-30
 * with the time of day as the fraction. They cover encoding and decoding with their range checks,
 * picture formatting, parsing driven by the global format settings, the replaceable clock, and
 * SYSTEMTIME conversion. Tests that change FormatSettings declare a SettingsGuard before the first
 * change, so the defaults come back when the test's scope ends. TFakeNow objects nest: each one's
 * moment holds until it is destroyed, then the outer one's moment applies again.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include "tests/platform/rtl/Raises.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

// Resets every format setting to a default-constructed TFormatSettings, so a test's separators,
// formats or month names cannot leak into later tests, even when an assertion leaves the test
// early.
struct SettingsGuard {
    ~SettingsGuard() { FormatSettings = TFormatSettings(); }
};

// Just adds the date and time values, so it gives the stored form only from 1899-12-30 onwards.
// For 1899-12-29 06:00 it would give -1 + 0.25 = -0.75, while the tests below expect -1.25.
TDateTime At(WORD y, WORD m, WORD d, WORD h = 0, WORD n = 0, WORD s = 0, WORD ms = 0)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, s, ms);
}

} // namespace

TEST(DateTime, EncodeDateCountsDaysFrom1899_12_30)
{
    struct Row {
        WORD y, m, d;
        double value;
    } rows[] = {
        {1899, 12, 30, 0},       {1899, 12, 31, 1},    {1900, 1, 1, 2},
        {2000, 1, 1, 36526},     {1899, 12, 29, -1},   {1, 1, 1, -693593},
        {9999, 12, 31, 2958465}, {2000, 2, 29, 36585}, {2024, 3, 5, 45356},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        // Each row is decoded again, so the table checks both directions, including negative days
        // such as 1899-12-29 = -1.
        EXPECT_EQ(EncodeDate(r.y, r.m, r.d), r.value);
        WORD y, m, d;
        DecodeDate(r.value, y, m, d);
        EXPECT_EQ(y, r.y);
        EXPECT_EQ(m, r.m);
        EXPECT_EQ(d, r.d);
    }
}

TEST(DateTime, EncodingRefusesDatesAndTimesThatDoNotExist)
{
    struct Row {
        WORD y, m, d;
    } bad[] = {{2000, 2, 30}, {1900, 2, 29}, {2023, 2, 29}, {0, 1, 1},   {10000, 1, 1},
               {2000, 0, 1},  {2000, 13, 1}, {2000, 4, 31}, {2000, 1, 0}};
    for (const Row& r : bad) {
        SCOPED_TRACE(std::to_string(r.y) + "-" + std::to_string(r.m) + "-" + std::to_string(r.d));
        // The 123 preset shows that a refused date leaves the output untouched. 1900-02-29 fails
        // because 1900 is a multiple of 100 but not of 400.
        TDateTime v = 123;
        EXPECT_FALSE(TryEncodeDate(r.y, r.m, r.d, v));
        EXPECT_EQ(v, 123);
        EXPECT_TRUE(
            Raises<EConvertError>([&] { EncodeDate(r.y, r.m, r.d); }, "Invalid argument to date encode"));
    }
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    // One millisecond short of a whole day. The double comparison allows for the rounding in the
    // division.
    EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 59, 999), (MSecsPerDay - 1.0) / MSecsPerDay);
    // Each row puts one field exactly one past its largest allowed value.
    for (auto time : {std::array<WORD, 4>{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}}) {
        TDateTime t;
        EXPECT_FALSE(TryEncodeTime(time[0], time[1], time[2], time[3], t));
        EXPECT_TRUE(Raises<EConvertError>([&] { EncodeTime(time[0], time[1], time[2], time[3]); },
                                          "Invalid argument to time encode"));
    }
}

TEST(DateTime, NegativeValuesCountTheTimeForwards)
{
    // -1.25 is 1899-12-29 06:00: the whole part goes back, the fraction forward.
    WORD y, m, d, h, n, s, ms;
    DecodeDate(-1.25, y, m, d);
    DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ((std::array<WORD, 5>{y, m, d, h, n}), (std::array<WORD, 5>{1899, 12, 29, 6, 0}));
    // The stamp's day count is offset so that day 0 is DateDelta. The time is in milliseconds:
    // 06:00 gives 6 × 3600000 = 21600000.
    TTimeStamp ts = DateTimeToTimeStamp(-1.25);
    EXPECT_EQ(ts.Date, DateDelta - 1);
    EXPECT_EQ(ts.Time, 6 * 3600000);
    EXPECT_EQ(TimeStampToDateTime(ts), -1.25);

    TDateTime t = EncodeDate(1899, 12, 29);
    // Replacing the time on a negative date keeps the forward convention: -1 with 06:00 becomes
    // -1.25, not -0.75.
    ReplaceTime(t, EncodeTime(6, 0, 0, 0));
    EXPECT_EQ(t, -1.25);

    // A time that rounds up to a whole day moves to the next day.
    DecodeDate(1.9999999999, y, m, d);
    // 1e-10 of a day is about 0.009 ms, so the time rounds up to 00:00:00.000 of day 2, which is
    // 1900-01-01.
    DecodeTime(1.9999999999, h, n, s, ms);
    EXPECT_EQ((std::array<WORD, 4>{d, h, n, s}), (std::array<WORD, 4>{1, 0, 0, 0}));
    // Far outside any date: no overflow, just no date.
    DecodeDate(1e300, y, m, d);
    DecodeDate(std::nan(""), y, m, d);
}

TEST(DateTime, DecodeTimeDropsWholeDays)
{
    WORD h, n, s, ms;
    // 1.5 plus 0:01:02.003 decodes as 12:01:02.003, because the whole day 1 is dropped.
    DecodeTime(1.5 + EncodeTime(0, 1, 2, 3), h, n, s, ms);
    EXPECT_EQ((std::array<WORD, 4>{h, n, s, ms}), (std::array<WORD, 4>{12, 1, 2, 3}));
}

TEST(DateTime, DayOfWeekStartsOnSunday)
{
    // Numbered 1 to 7 from Sunday. Day 0 and 2000-01-01 are Saturdays (7), and -1.25, a Friday,
    // gives 6.
    EXPECT_EQ(DayOfWeek(EncodeDate(2000, 1, 1)), 7); // Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2000, 1, 2)), 1); // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 5)), 3); // Tuesday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);
    EXPECT_EQ(DayOfWeek(EncodeDate(1, 1, 1)), 2); // Monday
    EXPECT_EQ(DayOfWeek(-1.25), 6);
}

TEST(DateTime, LeapYearsAndMonthLengths)
{
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2012));
    EXPECT_FALSE(IsLeapYear(2013));
    // Indexed by the leap-year flag first, then by month number counted from 1.
    EXPECT_EQ(MonthDays[false][2], 28);
    EXPECT_EQ(MonthDays[true][2], 29);
    EXPECT_EQ(MonthDays[true][12], 31);
}

TEST(DateTime, IncMonthKeepsTheTimeAndCutsTheDay)
{
    struct Row {
        TDateTime from;
        int months;
        TDateTime to;
    } rows[] = {
        {At(2001, 1, 31, 8, 30), 1, At(2001, 2, 28, 8, 30)},
        {At(2000, 1, 31), 1, At(2000, 2, 29)},
        {At(2000, 3, 31), -1, At(2000, 2, 29)},
        {At(2000, 1, 15), -1, At(1999, 12, 15)},
        {At(2000, 1, 15), 25, At(2002, 2, 15)},
        {At(2000, 1, 15), -24, At(1998, 1, 15)},
        {At(2000, 5, 10), 0, At(2000, 5, 10)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.from) + " + " + std::to_string(r.months));
        EXPECT_DOUBLE_EQ(IncMonth(r.from, r.months), r.to);
    }
    // Before 1899-12-30 the time still counts forwards.
    EXPECT_DOUBLE_EQ(IncMonth(-1.25, 1), EncodeDate(1900, 1, 29) + 0.25);
    // One month past 9999-12 would fall in year 10000, outside the encodable range.
    EXPECT_THROW(IncMonth(At(9999, 12, 1), 1), EConvertError);
}

TEST(DateTime, NowComesFromTheInstalledClock)
{
    const TDateTime moment = At(2024, 3, 5, 14, 7, 9, 45);
    {
        TFakeNow clock(moment);
        EXPECT_EQ(Now(), moment);
        EXPECT_EQ(Date(), EncodeDate(2024, 3, 5));
        EXPECT_DOUBLE_EQ(Time(), EncodeTime(14, 7, 9, 45));
        // Advance moves the fake moment by whole days, here one.
        clock.Advance(1);
        EXPECT_EQ(Now(), moment + 1);
        {
            TFakeNow inner(5);
            EXPECT_EQ(Now(), 5);
        }
        // Destroying the inner clock restores the outer clock's advanced moment, not the original
        // one.
        EXPECT_EQ(Now(), moment + 1);
    }
    // The system clock again: some time after this code was written.
    EXPECT_GT(Now(), EncodeDate(2024, 1, 1));
}

TEST(DateTime, FormatDateTimePictures)
{
    // Expected text assumes the default settings: month-first short date, English names and a
    // 12-hour long time.
    const TDateTime t = At(2024, 3, 5, 14, 7, 9, 45); // a Tuesday
    struct Row {
        const char* picture;
        const char* text;
    } rows[] = {
        {"yyyy-mm-dd hh:nn:ss.zzz", "2024-03-05 14:07:09.045"},
        {"d/m/yy", "5/3/24"},
        {"y", "24"},
        {"dd mmm yyyy", "05 Mar 2024"},
        {"dddd, mmmm d", "Tuesday, March 5"},
        {"ddd", "Tue"},
        {"ddddd", "3/5/2024"},
        {"dddddd", "Tuesday, March 5, 2024"},
        {"h:nn am/pm", "2:07 pm"},
        {"hh:mm AM/PM", "02:07 PM"},
        {"h:n a/p", "2:7 p"},
        {"h:nn A/P", "2:07 P"},
        {"hh:nn ampm", "02:07 PM"},
        {"hh:mm", "14:07"},                   // "mm" after "hh" is minutes
        {"hh 'o''clock' mm", "14 oclock 07"}, // quotes do not double; mm still follows hh
        {"c", "3/5/2024 2:07:09 PM"},
        {"", "3/5/2024 2:07:09 PM"},
        {"t", "2:07 PM"},
        {"tt", "2:07:09 PM"},
        {"\"Date:\" yyyy", "Date: 2024"},
        {"'h'h", "h14"},
        {"s.z", "9.45"},
        {"mmddyyhhnn", "0305241407"},
        {"dd-mm-yyyy (hh-nn)", "05-03-2024 (14-07)"},
        {"aaaa aaa", "Tuesday Tue"},
        {"x?!", "x?!"},
        {"'unclosed", "unclosed"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.picture);
        EXPECT_EQ(FormatDateTime(r.picture, t), r.text);
    }
}

TEST(DateTime, FormatDateTimeEdges)
{
    // Midnight leaves the time out of "c"; noon and midnight on the 12-hour clock.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5)), "3/5/2024");
    // On the 12-hour clock, midnight reads 12 am and noon reads 12 pm.
    EXPECT_EQ(FormatDateTime("h am/pm", EncodeDate(2024, 3, 5)), "12 am");
    EXPECT_EQ(FormatDateTime("h am/pm", At(2024, 3, 5, 12)), "12 pm");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -1.25), "1899-12-29 06:00");
    EXPECT_EQ(FormatDateTime("yy", EncodeDate(2005, 1, 1)), "05");
    EXPECT_EQ(DateTimeToStr(At(2026, 12, 8, 14, 5)), "12/8/2026 2:05:00 PM");
    EXPECT_EQ(DateToStr(At(2026, 12, 8, 14, 5)), "12/8/2026");
    EXPECT_EQ(TimeToStr(At(2026, 12, 8, 14, 5)), "2:05:00 PM");

    // The changes below reach DateTimeToStr through ShortDateFormat, LongTimeFormat and the two
    // separators, which replace "/" and ":" in the output.
    SettingsGuard guard;
    DateSeparator = '.';
    TimeSeparator = '.';
    ShortDateFormat = "dd/mm/yyyy";
    LongTimeFormat = "hh:nn:ss";
    ShortMonthNames[3] = "M\xE4r";
    EXPECT_EQ(DateTimeToStr(At(2024, 3, 5, 14, 7, 9)), "05.03.2024 14.07.09");
    EXPECT_EQ(FormatDateTime("d mmm", At(2024, 3, 5)), "5 M\xE4r");
    // A format that names itself does not recurse for ever.
    ShortDateFormat = "ddddd";
    // A short date format that expands to itself yields empty text instead of endless expansion.
    EXPECT_EQ(FormatDateTime("ddddd", At(2024, 3, 5)), "");
}

TEST(DateTime, StrToDateReadsTheShortDateOrder)
{
    // The fixed clock supplies the current year for dates typed without one and anchors the
    // two-digit-year window. With now in 2025, 75 falls within 50 years before now and reads as
    // 1975, while 74 becomes 2074.
    TFakeNow clock(At(2025, 6, 1));
    struct Row {
        const char* text;
        bool valid;
        TDateTime value;
    } rows[] = {
        {"3/5/2024", true, At(2024, 3, 5)},
        {" 3 / 5 / 2024 ", true, At(2024, 3, 5)},
        {"03/05/2024", true, At(2024, 3, 5)},
        {"3/5", true, At(2025, 3, 5)}, // the current year
        {"3/5/24", true, At(2024, 3, 5)},
        {"3/5/75", true, At(1975, 3, 5)}, // within 50 years before now
        {"3/5/74", true, At(2074, 3, 5)},
        {"3/5/2024/", true, At(2024, 3, 5)},
        {"2/30/2024", false, 0},
        {"13/1/2024", false, 0},
        {"3-5-2024", false, 0},
        {"3/5/2024 x", false, 0},
        {"3", false, 0},
        {"", false, 0},
        {"3/5/12345", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // The -7 preset is compared only for valid rows; a refused text's output is not checked.
        TDateTime v = -7;
        EXPECT_EQ(TryStrToDate(r.text, v), r.valid);
        if (r.valid) {
            EXPECT_EQ(v, r.value);
        }
    }
    // With the default month-first order, 31 is read as a month and refused. The message quotes
    // the input.
    EXPECT_TRUE(Raises<EConvertError>([&] { StrToDate("31/12/2024"); }, "'31/12/2024' is not a valid date"));

    SettingsGuard guard;
    // The order of d, m and y in ShortDateFormat sets the reading order, so "5/3" now means 5
    // March of the clock's year, 2025.
    ShortDateFormat = "dd/mm/yyyy";
    EXPECT_EQ(StrToDate("31/12/2024"), At(2024, 12, 31));
    EXPECT_EQ(StrToDate("5/3"), At(2025, 3, 5));
    ShortDateFormat = "yyyy-mm-dd";
    // The separator comes from DateSeparator, not from the format, so both must change together.
    DateSeparator = '-';
    EXPECT_EQ(StrToDate("2024-12-31"), At(2024, 12, 31));
}

TEST(DateTime, StrToTimeAndStrToDateTime)
{
    struct Row {
        const char* text;
        bool valid;
        TDateTime value;
    } rows[] = {
        {"14:07", true, EncodeTime(14, 7, 0, 0)},
        {"14:07:09", true, EncodeTime(14, 7, 9, 0)},
        {"14:07:09.045", true, EncodeTime(14, 7, 9, 45)},
        {"2:07 PM", true, EncodeTime(14, 7, 0, 0)},
        {"2:07 pm", true, EncodeTime(14, 7, 0, 0)},
        {"PM 2:07", true, EncodeTime(14, 7, 0, 0)},
        {"12:00 AM", true, 0},
        {"12:30 PM", true, EncodeTime(12, 30, 0, 0)},
        {"7", true, EncodeTime(7, 0, 0, 0)},
        {"13:00 PM", false, 0},
        {"0:10 AM", false, 0},
        {"25:00", false, 0},
        {"14:60", false, 0},
        {"14:", false, 0},
        {"14:07 x", false, 0},
        {"", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        TDateTime v = -7;
        EXPECT_EQ(TryStrToTime(r.text, v), r.valid);
        if (r.valid) {
            EXPECT_DOUBLE_EQ(v, r.value);
        }
    }
    EXPECT_THROW(StrToTime("25:00"), EConvertError);

    TFakeNow clock(At(2025, 6, 1));
    EXPECT_DOUBLE_EQ(StrToDateTime("3/5/2024 2:07:09 PM"), At(2024, 3, 5, 14, 7, 9));
    EXPECT_DOUBLE_EQ(StrToDateTime("3/5/2024"), At(2024, 3, 5));
    // A time alone gives that time on day 0, not on the clock's date.
    EXPECT_DOUBLE_EQ(StrToDateTime("14:07"), EncodeTime(14, 7, 0, 0));
    // Before 1899-12-30 the time counts forwards from the start of the day.
    EXPECT_DOUBLE_EQ(StrToDateTime("12/29/1899 6:00 AM"), -1.25);
    EXPECT_TRUE(Raises<EConvertError>([&] { StrToDateTime("3/5/2024 2:07 PM junk"); },
                                      "'3/5/2024 2:07 PM junk' is not a valid date and time"));
    // What FormatDateTime writes, StrToDateTime reads back.
    const TDateTime t = At(2024, 11, 30, 23, 59, 58);
    // The default long time format includes seconds, so 23:59:58 survives the round trip.
    EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(t)), t);
}

namespace {

TEST(DateTime, SystemTimesCarryDateTimeAndWeekdayBothWays)
{
    struct Row {
        TDateTime Value;
        SYSTEMTIME Time;
    } rows[] = {
        // A Thursday afternoon.
        {EncodeDate(2026, 3, 12) + EncodeTime(14, 5, 6, 7), {2026, 3, 4, 12, 14, 5, 6, 7}},
        // Before day 0 the time still counts forwards.
        {-1.25, {1899, 12, 5, 29, 6, 0, 0, 0}},
        {0, {1899, 12, 6, 30, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SYSTEMTIME t;
        DateTimeToSystemTime(r.Value, t);
        EXPECT_EQ(std::tuple(t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond,
                             t.wMilliseconds),
                  std::tuple(r.Time.wYear, r.Time.wMonth, r.Time.wDayOfWeek, r.Time.wDay, r.Time.wHour,
                             r.Time.wMinute, r.Time.wSecond, r.Time.wMilliseconds))
            << r.Value;
        EXPECT_DOUBLE_EQ(SystemTimeToDateTime(r.Time), r.Value);
    }
    EXPECT_TRUE(Raises<EConvertError>(
        [] {
            // 30 February fails the date check, and hour 24 below fails the time check, each with
            // its own message.
            SystemTimeToDateTime(SYSTEMTIME{2026, 2, 0, 30});
        },
        "Invalid argument to date encode"));
    EXPECT_TRUE(Raises<EConvertError>(
        [] {
            SystemTimeToDateTime(SYSTEMTIME{2026, 2, 0, 1, 24});
        },
        "Invalid argument to time encode"));
}

} // namespace
