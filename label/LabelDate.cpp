/*
 * Works on day, month and year numbers through tables indexed by the leap flag (0 or 1) and month
 * 1..12, with column 0 unused. DayNumber counts days from 1 January of year 1, and DayNumberToDate
 * converts back by way of the Julian Day Number. DayOfWeek and IsoWeekNumber are derived from
 * DayNumber. The month shifts move the month and year first, then clamp the day to the new month's
 * length.
 */
#include "label/LabelDate.h"

namespace LabelDate {

namespace {

constexpr int32_t JulianDayOfDayZero = 1721425;

constexpr int32_t MonthDays[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};
constexpr int32_t DaysBeforeMonth[2][13] = {
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

// This only shortens the day: 31 January plus one month becomes 28 or 29 February.
void ClampDay(int32_t& day, int32_t month, int32_t year)
{
    const int32_t length = MonthLength(month, year);
    if (day > length)
        day = length;
}

} // namespace

bool IsLeapYear(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t MonthLength(int32_t month, int32_t year)
{
    return MonthDays[IsLeapYear(year)][month];
}

int32_t DayOfYear(int32_t day, int32_t month, int32_t year)
{
    return DaysBeforeMonth[IsLeapYear(year)][month] + day;
}

int32_t DayNumber(int32_t day, int32_t month, int32_t year)
{
    const int32_t y = year - 1;
    // For 1 January of year 2, y = 1 and the sum is 365 + 0 + 1 = 366.
    return y * 365 + y / 4 - y / 100 + y / 400 + DayOfYear(day, month, year);
}

void DayNumberToDate(int32_t number, int32_t& day, int32_t& month, int32_t& year)
{
    // Here m counts months from March, so m / 10 is 1 only for January and February, which belong
    // to the next calendar year.
    const int32_t j = number + JulianDayOfDayZero;
    const int32_t a = j + 32044;
    const int32_t b = (4 * a + 3) / 146097;
    const int32_t c = a - 146097 * b / 4;
    const int32_t d = (4 * c + 3) / 1461;
    const int32_t e = c - 1461 * d / 4;
    const int32_t m = (5 * e + 2) / 153;
    day = e - (153 * m + 2) / 5 + 1;
    month = m + 3 - 12 * (m / 10);
    year = 100 * b + d - 4800 + m / 10;
}

int32_t DayOfWeek(int32_t day, int32_t month, int32_t year)
{
    // DayNumber 1, 1 January of year 1, gives 1, Monday; DayNumber 7 gives 7, Sunday.
    return (DayNumber(day, month, year) - 1) % 7 + 1;
}

int32_t IsoWeekNumber(int32_t day, int32_t month, int32_t year)
{
    const int32_t j = DayNumber(day, month, year) + JulianDayOfDayZero;
    const int32_t d4 = (((j + 31741 - j % 7) % 146097) % 36524) % 1461;
    const int32_t l = d4 / 1460;
    return ((d4 - l) % 365 + l) / 7 + 1;
}

void AddYears(int32_t& day, int32_t& month, int32_t& year, int32_t n)
{
    year += n;
    if (month == 2 && day == 29 && !IsLeapYear(year))
        day = 28;
}

void AddMonths(int32_t& day, int32_t& month, int32_t& year, int32_t n)
{
    const int32_t t = month - 1 + n;
    // Here t counts months from January of the old year: December plus 1 gives t = 12, so month 1
    // of the next year.
    month = t % 12 + 1;
    year += t / 12;
    ClampDay(day, month, year);
}

void SubtractMonths(int32_t& day, int32_t& month, int32_t& year, int32_t n)
{
    year -= n / 12;
    const int32_t r = n % 12;
    // Whole years come off first; when the remainder reaches the month, a year is borrowed: March
    // minus 3 gives month 12 of the previous year.
    if (month > r) {
        month -= r;
    } else {
        month = month - r + 12;
        year -= 1;
    }
    ClampDay(day, month, year);
}

} // namespace LabelDate
