/*
 * Tests the LabelDate calendar functions against fixed cases and against each other. Day numbers
 * count from 1.1.1 as day 1, and weekdays run from 1 for Monday to 7 for Sunday. Each day number
 * must turn back into its own date through DayNumberToDate, over four centuries. ISO week numbers
 * are checked against known dates and against a second count built on each week's Thursday. Moving
 * by years or months keeps the day where it can and falls back to the month's last day where it
 * cannot.
 */
#include "label/LabelDate.h"

#include <gtest/gtest.h>

namespace {

using namespace LabelDate;

// Date gathers the three day, month and year out-parameters, so results compare with == and print
// through operator<< when a check fails.
struct Date {
    int32_t day, month, year;
    bool operator==(const Date&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Date& d)
{
    return os << d.day << "." << d.month << "." << d.year;
}

TEST(LabelDate, LeapYears)
{
    // These cases cover the century rule: 1900 and 2100 are not leap years, while 2000 and 2400
    // are.
    for (auto [year, leap] : {std::pair{1900, false}, std::pair{2000, true}, std::pair{2012, true},
                              std::pair{2013, false}, std::pair{2100, false}, std::pair{2400, true}})
        EXPECT_EQ(IsLeapYear(year), leap) << year;
}

TEST(LabelDate, DayNumbersWeekdaysAndDaysOfYear)
{
    // A worked case: 29.2.2000 is day 730120 + 59 = 730179, and day 60 of its year. 1.1.2000, with
    // weekday 6, is a Saturday.
    struct Case {
        Date date;
        int32_t dayNumber, dayOfWeek, dayOfYear;
    } cases[] = {
        {{1, 1, 1}, 1, 1, 1},           {{1, 1, 2000}, 730120, 6, 1},
        {{29, 2, 2000}, 730179, 2, 60}, {{31, 12, 2000}, 730485, 7, 366},
        {{5, 3, 2014}, 735297, 3, 64},  {{31, 12, 2013}, 735233, 2, 365},
        {{1, 3, 2013}, 734928, 5, 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayNumber(c.date.day, c.date.month, c.date.year), c.dayNumber) << c.date;
        EXPECT_EQ(DayOfWeek(c.date.day, c.date.month, c.date.year), c.dayOfWeek) << c.date;
        EXPECT_EQ(DayOfYear(c.date.day, c.date.month, c.date.year), c.dayOfYear) << c.date;
        Date back{};
        DayNumberToDate(c.dayNumber, back.day, back.month, back.year);
        EXPECT_EQ(back, c.date);
    }
}

TEST(LabelDate, DayNumberToDateInvertsEveryDayOfFourCenturies)
{
    // Each day after 1.1.1800 must raise the number by exactly one. The range holds the non-leap
    // years 1800 and 1900 and the leap year 2000. ASSERT stops at the first failure rather than
    // reporting thousands of them.
    int32_t expected = DayNumber(1, 1, 1800);
    for (int32_t year = 1800; year < 2200; ++year)
        for (int32_t month = 1; month <= 12; ++month)
            for (int32_t day = 1; day <= MonthLength(month, year); ++day, ++expected) {
                ASSERT_EQ(DayNumber(day, month, year), expected);
                Date back{};
                DayNumberToDate(expected, back.day, back.month, back.year);
                ASSERT_EQ(back, (Date{day, month, year}));
            }
}

TEST(LabelDate, IsoWeeks)
{
    struct Case {
        Date date;
        int32_t week;
    } cases[] = {
        {{31, 12, 2012}, 1},  {{1, 1, 2010}, 53}, {{4, 1, 2010}, 1},   {{3, 1, 2010}, 53},
        {{28, 12, 2009}, 53}, {{1, 1, 2015}, 1},  {{29, 12, 2014}, 1}, {{28, 12, 2014}, 52},
        {{5, 3, 2014}, 10},   {{1, 1, 2021}, 53}, {{1, 1, 2017}, 52},  {{2, 1, 2017}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsoWeekNumber(c.date.day, c.date.month, c.date.year), c.week) << c.date;
}

// The week of the Thursday of the date's week, counted from that year's first
// Thursday: the ISO rule worked out another way.
int32_t WeekByThursday(int32_t day, int32_t month, int32_t year)
{
    // Taking away the weekday (1 for Monday) and adding 4 lands on that week's Thursday. For
    // example, Monday 31.12.2012 gives Thursday 3.1.2013.
    const int32_t thursday = DayNumber(day, month, year) - DayOfWeek(day, month, year) + 4;
    Date t{};
    DayNumberToDate(thursday, t.day, t.month, t.year);
    // The week is counted in the Thursday's own year. So for 3.1.2013, day 3, the result is (3 -
    // 1) / 7 + 1 = 1.
    return (DayOfYear(t.day, t.month, t.year) - 1) / 7 + 1;
}

TEST(LabelDate, IsoWeekFollowsTheThursdayRuleEveryDay)
{
    // Each day of 1970 to 2100 must agree, including the days near the turn of each year where
    // weeks 52, 53 and 1 meet.
    for (int32_t year = 1970; year <= 2100; ++year)
        for (int32_t month = 1; month <= 12; ++month)
            for (int32_t day = 1; day <= MonthLength(month, year); ++day)
                ASSERT_EQ(IsoWeekNumber(day, month, year), WeekByThursday(day, month, year))
                    << Date{day, month, year};
}

TEST(LabelDate, MovingByYearsAndMonths)
{
    // Op picks which function a case calls: AddYears, AddMonths, or SubtractMonths.
    enum Op { Years, Months, LessMonths };
    struct Case {
        Date from;
        Op op;
        int32_t n;
        Date to;
    } cases[] = {
        {{29, 2, 2012}, Years, 1, {28, 2, 2013}},       {{29, 2, 2012}, Years, 4, {29, 2, 2016}},
        {{15, 6, 2012}, Years, -2, {15, 6, 2010}},      {{31, 1, 2012}, Months, 1, {29, 2, 2012}},
        {{31, 1, 2013}, Months, 1, {28, 2, 2013}},      {{31, 10, 2013}, Months, 14, {31, 12, 2014}},
        {{15, 12, 2013}, Months, 1, {15, 1, 2014}},     {{15, 1, 2013}, LessMonths, 1, {15, 12, 2012}},
        {{31, 5, 2013}, LessMonths, 3, {28, 2, 2013}},  {{15, 3, 2013}, LessMonths, 25, {15, 2, 2011}},
        {{31, 3, 2012}, LessMonths, 1, {29, 2, 2012}},  {{15, 3, 2013}, LessMonths, 13, {15, 2, 2012}},
        {{15, 3, 2013}, LessMonths, 12, {15, 3, 2012}},
    };
    for (const Case& c : cases) {
        Date d = c.from;
        if (c.op == Years)
            AddYears(d.day, d.month, d.year, c.n);
        else if (c.op == Months)
            AddMonths(d.day, d.month, d.year, c.n);
        else
            SubtractMonths(d.day, d.month, d.year, c.n);
        // Days too large for the new month fall back to its last day. For example, 31.1.2012 plus
        // one month gives 29.2.2012, and 29.2.2012 plus one year gives 28.2.2013.
        EXPECT_EQ(d, c.to) << c.from << " by " << c.n;
    }
}

} // namespace
