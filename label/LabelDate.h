#pragma once
// Calendar arithmetic on plain day, month and year numbers in the proleptic
// Gregorian calendar, as placeholders and the counter example use it. Kept in
// a namespace of its own: the runtime has date routines of the same names
// that work on TDateTime.
#include <cstdint>

namespace LabelDate {

bool IsLeapYear(int32_t year);
// Days in `month` (1..12).
int32_t MonthLength(int32_t month, int32_t year);
// 1..366.
int32_t DayOfYear(int32_t day, int32_t month, int32_t year);
// Days since 1 January of year 1, that day being 1 (the Julian Day Number is
// this plus 1721425).
int32_t DayNumber(int32_t day, int32_t month, int32_t year);
void DayNumberToDate(int32_t number, int32_t& day, int32_t& month, int32_t& year);
// 1 Monday .. 7 Sunday.
int32_t DayOfWeek(int32_t day, int32_t month, int32_t year);
// The ISO 8601 week, 1..53.
int32_t IsoWeekNumber(int32_t day, int32_t month, int32_t year);
// 29 February becomes 28 February in a year that has none.
void AddYears(int32_t& day, int32_t& month, int32_t& year, int32_t n);
// n >= 1; a day past the new month's end becomes its last day.
void AddMonths(int32_t& day, int32_t& month, int32_t& year, int32_t n);
void SubtractMonths(int32_t& day, int32_t& month, int32_t& year, int32_t n);

} // namespace LabelDate
