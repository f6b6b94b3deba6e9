#pragma once
// The runtime's dates and times. A TDateTime counts days since 1899-12-30;
// its fraction is the time of day. Before that day the whole part counts
// backwards and the fraction still counts forwards: -1.25 is 1899-12-29 06:00.
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

#include <array>

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerDay = HoursPerDay * 60;
inline constexpr int SecsPerDay = MinsPerDay * 60;
inline constexpr int MSecsPerDay = SecsPerDay * 1000;
// Days from 0001-01-01 to 1899-12-31.
inline constexpr int DateDelta = 693594;

// Milliseconds of the day, and days since 0001-01-01 counted from 1.
struct TTimeStamp {
    int Time = 0;
    int Date = 0;
};
TTimeStamp DateTimeToTimeStamp(TDateTime DateTime);
TDateTime TimeStampToDateTime(const TTimeStamp& TimeStamp);

bool IsLeapYear(WORD Year);
// MonthDays[IsLeapYear(y)][m] for m = 1..12; [0] is unused.
using TDayTable = std::array<WORD, 13>;
extern const std::array<TDayTable, 2> MonthDays;

// Year 1..9999, Month 1..12, Day 1..days of the month; EncodeDate raises
// EConvertError "Invalid argument to date encode" otherwise.
bool TryEncodeDate(WORD Year, WORD Month, WORD Day, TDateTime& Date);
TDateTime EncodeDate(WORD Year, WORD Month, WORD Day);
// Hour 0..23, Min and Sec 0..59, MSec 0..999; EncodeTime raises EConvertError
// "Invalid argument to time encode" otherwise.
bool TryEncodeTime(WORD Hour, WORD Min, WORD Sec, WORD MSec, TDateTime& Time);
TDateTime EncodeTime(WORD Hour, WORD Min, WORD Sec, WORD MSec);
// Dates before 0001-01-01 give 0 for all three.
void DecodeDate(TDateTime DateTime, WORD& Year, WORD& Month, WORD& Day);
// The time of day only: whole days are dropped, so 1.5 and 0.5 both give 12:00.
void DecodeTime(TDateTime DateTime, WORD& Hour, WORD& Min, WORD& Sec, WORD& MSec);
// 1 is Sunday, 7 is Saturday.
int DayOfWeek(TDateTime DateTime);
// Moves by whole months, keeping the time; the day is cut to the last day of
// the month reached (January 31 plus one month is February 28 or 29).
TDateTime IncMonth(TDateTime DateTime, int NumberOfMonths = 1);
// DateTime's date with NewTime's time of day.
void ReplaceTime(TDateTime& DateTime, TDateTime NewTime);

// The local date and time, from the runtime's clock (below).
TDateTime Now();
TDateTime Date();
TDateTime Time();

// The one place where the runtime reads the local clock. Tests install a
// source of their own (TFakeNow is the usual one); nullptr restores the
// system clock. Safe to call from any thread.
using TNowSource = TDateTime (*)();
void SetNowSource(TNowSource Source);

// While it lives, Now returns the value it holds; the previous source comes
// back when it goes.
class TFakeNow {
public:
    explicit TFakeNow(TDateTime Value);
    ~TFakeNow();
    TFakeNow(const TFakeNow&) = delete;
    TFakeNow& operator=(const TFakeNow&) = delete;
    void Set(TDateTime Value);
    void Advance(TDateTime Days);

private:
    TNowSource Previous;
    TDateTime PreviousValue;
};

// The class library's date and time pictures (letters in either case):
//   c       ShortDateFormat, then " " and LongTimeFormat unless the time is midnight
//   d dd    day (dd with a leading zero); ddd dddd short / long day name;
//           ddddd ShortDateFormat; dddddd LongDateFormat
//   m mm    month; mmm mmmm short / long month name; right after h or hh
//           m and mm are minutes
//   yy yyyy two / four-digit year
//   h hh    hour (12-hour clock when an am/pm specifier follows)
//   n nn    minute     s ss  second     z zzz  millisecond
//   t tt    ShortTimeFormat / LongTimeFormat
//   am/pm   "am" or "pm" as written; a/p "a" or "p"; ampm TimeAMString or TimePMString
//   /  :    DateSeparator / TimeSeparator
//   "text" 'text'  copied as it is
// An empty picture means "c".
AnsiString FormatDateTime(const AnsiString& Format, TDateTime DateTime);
AnsiString FormatDateTime(const AnsiString& Format, TDateTime DateTime, const TFormatSettings& Settings);
AnsiString DateTimeToStr(TDateTime DateTime);
AnsiString DateToStr(TDateTime DateTime);
AnsiString TimeToStr(TDateTime DateTime);

// Read dates as ShortDateFormat orders them ("12/31/2024"; a missing year is
// the current one, a two-digit year falls in TwoDigitYearCenturyWindow) and
// times as "h[:m[:s[.z]]]" with an optional AM/PM before or after. The Str*
// forms raise EConvertError "'<S>' is not a valid date" (time, date and time).
bool TryStrToDate(const AnsiString& S, TDateTime& Value);
bool TryStrToTime(const AnsiString& S, TDateTime& Value);
bool TryStrToDateTime(const AnsiString& S, TDateTime& Value);
TDateTime StrToDate(const AnsiString& S);
TDateTime StrToTime(const AnsiString& S);
TDateTime StrToDateTime(const AnsiString& S);

// A date and time as the system's calls take it; wDayOfWeek is 0 for Sunday.
struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};
void DateTimeToSystemTime(TDateTime DateTime, SYSTEMTIME& SystemTime);
// Raises EConvertError for a date or time out of range.
TDateTime SystemTimeToDateTime(const SYSTEMTIME& SystemTime);
