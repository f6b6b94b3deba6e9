/*
 * Implements the runtime's dates and times: converting between day counts, millisecond timestamps
 * and calendar fields; reading the local clock through a replaceable source; writing dates from
 * pictures; and reading them back from text. TTimeStamp is the common middle step: DecodeDate,
 * DecodeTime and DayOfWeek all go through DateTimeToTimeStamp, so they treat dates before day 0 in
 * the same way. TDateTimeWriter decodes its value once, then walks a picture and appends to Out,
 * re-entering Append for nested short and long formats. TDateTimeReader consumes its text from
 * Pos, so a time can be read where a date ended. The clock state lives in two atomics that
 * SetNowSource and TFakeNow share.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysConst.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>

// Indexed by a bool converted to 0 or 1, so the second row, with 29 days in February, serves leap
// years.
const std::array<TDayTable, 2> MonthDays{{
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
}};

namespace {

// Converts CLOCK_REALTIME to local calendar fields with localtime_r. The milliseconds come from
// tv_nsec / 1000000, which always falls in 0..999.
TDateTime SystemNow()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    TDateTime date;
    TryEncodeDate(WORD(local.tm_year + 1900), WORD(local.tm_mon + 1), WORD(local.tm_mday), date);
    // A leap second shows as the last second of the minute.
    TDateTime time = EncodeTime(WORD(local.tm_hour), WORD(local.tm_min), WORD(std::min(local.tm_sec, 59)),
                                WORD(ts.tv_nsec / 1000000));
    return date + time;
}

// A null source means the system clock. Atomics let SetNowSource and Now run on different threads.
std::atomic<TNowSource> NowSource{nullptr};
std::atomic<double> FakeNowValue{0};

// A plain function pointer cannot carry a value, so the fake time is read from the FakeNowValue
// atomic.
TDateTime FakeNowSource()
{
    return FakeNowValue.load();
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Case-insensitive match, through SameText. The length check comes before substr, so a word that
// would run past the end simply fails.
bool StartsWithText(const AnsiString& s, size_t at, const char* word)
{
    size_t n = std::char_traits<char>::length(word);
    return at + n <= s.size() && SameText(s.substr(at, n), word);
}

// A printf-style precision pads with zeros and never cuts digits: Number(5, 2) gives "05" and
// Number(123, 2) gives "123".
AnsiString Number(int value, int digits)
{
    return Format("%.*d", {digits, value});
}

// Turns one TDateTime into text by a picture; the result builds up in Out.
class TDateTimeWriter {
public:
    TDateTimeWriter(TDateTime dt, const TFormatSettings& s) : DT(dt), S(s)
    {
        DecodeDate(dt, Year, Month, Day);
        DecodeTime(dt, Hour, Min, Sec, MSec);
    }

    void Append(const AnsiString& format, int level)
    {
        // A picture nested deeper than the short or long formats is not
        // expanded, so a format that names itself cannot recurse for ever.
        if (level >= 2)
            return;
        // The letter token seen last, so that m or mm right after h or hh means minutes.
        // Non-letters leave it unchanged, so in "hh:mm" the mm is still minutes; in "hh d mm" it
        // is the month.
        char lastToken = ' ';
        size_t i = 0;
        while (i < format.size()) {
            char starter = format[i++];
            char token = Upper(starter);
            if (IsLetter(starter)) {
                if (token == 'M' && lastToken == 'H')
                    token = 'N';
                lastToken = token;
            }
            // Counts the run of the exact starter character, case included, so "Mm" is read as two
            // separate one-letter runs.
            auto count = [&]() {
                int n = 1;
                while (i < format.size() && format[i] == starter) {
                    ++n;
                    ++i;
                }
                return n;
            };
            switch (token) {
            case 'Y': {
                int n = count();
                // One or two y give two digits (2024 gives "24"); three or more give four.
                Out += n <= 2 ? Number(Year % 100, 2) : Number(Year, 4);
                break;
            }
            case 'M': {
                int n = count();
                if (n <= 2)
                    Out += Number(Month, n);
                else
                    Out += n == 3 ? S.ShortMonthNames[Month] : S.LongMonthNames[Month];
                break;
            }
            case 'D': {
                int n = count();
                if (n <= 2)
                    Out += Number(Day, n);
                else if (n == 3)
                    Out += S.ShortDayNames[size_t(DayOfWeek(DT))];
                else if (n == 4)
                    Out += S.LongDayNames[size_t(DayOfWeek(DT))];
                else
                    Append(n == 5 ? S.ShortDateFormat : S.LongDateFormat, level + 1);
                break;
            }
            case 'H': {
                int n = std::min(count(), 2);
                int h = Hour;
                // TwelveHour is a member, so an am/pm seen earlier also affects later hours,
                // including those in nested pictures. On the 12-hour clock 0 becomes 12 and 13
                // becomes 1.
                if (TwelveHour || AmPmFollows(format, i)) {
                    if (h == 0)
                        h = 12;
                    else if (h > 12)
                        h -= 12;
                }
                Out += Number(h, n);
                break;
            }
            case 'N':
                Out += Number(Min, std::min(count(), 2));
                break;
            case 'S':
                Out += Number(Sec, std::min(count(), 2));
                break;
            case 'Z':
                Out += Number(MSec, std::min(count(), 3));
                break;
            case 'T':
                Append(count() == 1 ? S.ShortTimeFormat : S.LongTimeFormat, level + 1);
                break;
            case 'C':
                count();
                Append(S.ShortDateFormat, level + 1);
                // The time is left out only at exact midnight to the second; milliseconds are
                // ignored.
                if (Hour != 0 || Min != 0 || Sec != 0) {
                    Out += ' ';
                    Append(S.LongTimeFormat, level + 1);
                }
                break;
            case 'A':
                // AmPm starts matching at i - 1, because the starter has already been consumed.
                AmPm(format, i, starter);
                break;
            case '/':
                // A zero separator character writes nothing.
                if (S.DateSeparator)
                    Out += S.DateSeparator;
                break;
            case ':':
                if (S.TimeSeparator)
                    Out += S.TimeSeparator;
                break;
            case '\'':
            case '"': {
                // The text runs to the next quote of the same kind and is copied without it; a
                // quote that is never closed takes the rest of the picture.
                size_t close = format.find(starter, i);
                size_t end = close == AnsiString::npos ? format.size() : close;
                Out += format.substr(i, end - i);
                i = end == format.size() ? end : end + 1;
                break;
            }
            default:
                Out += starter;
            }
        }
    }

    AnsiString Out;

private:
    // Whether an am/pm specifier comes after the hour, before the next hour.
    static bool AmPmFollows(const AnsiString& format, size_t from)
    {
        // Either quote character flips the quoted state; quotes are not paired by kind.
        bool quoted = false;
        for (size_t p = from; p < format.size(); ++p) {
            char c = format[p];
            if (c == '\'' || c == '"') {
                quoted = !quoted;
            } else if (!quoted && (c == 'a' || c == 'A')) {
                // Only the first unquoted a counts, so a day-name aaa after the hour gives false.
                // A later h ends the search first.
                return StartsWithText(format, p, "am/pm") || StartsWithText(format, p, "a/p") ||
                       StartsWithText(format, p, "ampm");
            } else if (!quoted && (c == 'h' || c == 'H')) {
                return false;
            }
        }
        return false;
    }

    void AmPm(const AnsiString& format, size_t& i, char starter)
    {
        size_t at = i - 1;
        bool pm = Hour >= 12;
        if (StartsWithText(format, at, "am/pm")) {
            // Takes the picture's own letters, so its case is kept: "AM/PM" at 15:00 writes "PM".
            Out += format.substr(pm ? at + 3 : at, 2);
            i = at + 5;
            TwelveHour = true;
        } else if (StartsWithText(format, at, "a/p")) {
            Out += format.substr(pm ? at + 2 : at, 1);
            i = at + 3;
            TwelveHour = true;
        } else if (StartsWithText(format, at, "ampm")) {
            Out += pm ? S.TimePMString : S.TimeAMString;
            i = at + 4;
            TwelveHour = true;
        } else if (StartsWithText(format, at, "aaaa")) {
            Out += S.LongDayNames[size_t(DayOfWeek(DT))];
            i = at + 4;
        } else if (StartsWithText(format, at, "aaa")) {
            Out += S.ShortDayNames[size_t(DayOfWeek(DT))];
            i = at + 3;
        } else {
            Out += starter;
        }
    }

    TDateTime DT;
    const TFormatSettings& S;
    WORD Year, Month, Day, Hour, Min, Sec, MSec;
    bool TwelveHour = false;
};

// The reader of dates and times, after the class library's: numbers of up to
// four digits, blanks allowed between the parts.
class TDateTimeReader {
public:
    // Holds references to the text and the settings, so both must outlive the reader.
    TDateTimeReader(const AnsiString& s, const TFormatSettings& settings) : S(s), Settings(settings) {}

    bool AtEnd() const { return Pos >= S.size(); }

    bool Date(TDateTime& value)
    {
        // Two numbers joined by the date separator are required; a third part is optional.
        WORD n1 = 0, n2 = 0, n3 = 0, y = 0, m = 0, d = 0;
        int l1 = 0, l2 = 0, l3 = 0;
        if (!Number(n1, l1) || !Char(Settings.DateSeparator) || !Number(n2, l2))
            return false;
        const char order = DateOrder();
        WORD y0, m0, d0;
        DecodeDate(Now(), y0, m0, d0);
        if (Char(Settings.DateSeparator)) {
            if (!Number(n3, l3))
                return false;
            int yearLength;
            if (order == 'Y') {
                y = n1, m = n2, d = n3, yearLength = l1;
            } else if (order == 'D') {
                y = n3, m = n2, d = n1, yearLength = l3;
            } else {
                y = n3, m = n1, d = n2, yearLength = l3;
            }
            if (yearLength <= 2) {
                // Example, with the current year 2024 and a window of 50: the base is 1974, so 30
                // becomes 1930, which is below the base and moves to 2030, while 80 stays 1980.
                // With a window of 0, every two-digit year lands in the base's century (24 gives
                // 2024). A year written with four digits, such as "0024", is not moved.
                int window = Settings.TwoDigitYearCenturyWindow;
                int centuryBase = int(y0) - window;
                int year = y + centuryBase / 100 * 100;
                if (window > 0 && year < centuryBase)
                    year += 100;
                y = WORD(year);
            }
        } else {
            y = y0;
            if (order == 'D')
                d = n1, m = n2;
            else
                m = n1, d = n2;
        }
        // A trailing separator is accepted, as in "12/31/".
        Char(Settings.DateSeparator);
        Blanks();
        return TryEncodeDate(y, m, d, value);
    }

    bool Time(TDateTime& value)
    {
        // AM/PM may come before the hour; it is looked for after the hour only if none came first.
        int baseHour = AmPm();
        if (baseHour >= 0)
            Blanks();
        WORD hour, min = 0, sec = 0, msec = 0;
        int digits;
        if (!Number(hour, digits))
            return false;
        if (Char(Settings.TimeSeparator)) {
            if (!Number(min, digits))
                return false;
            if (Char(Settings.TimeSeparator)) {
                if (!Number(sec, digits))
                    return false;
                // Milliseconds are read only after seconds, following the decimal separator.
                if (Char(Settings.DecimalSeparator) && !Number(msec, digits))
                    return false;
            }
        }
        if (baseHour < 0)
            baseHour = AmPm();
        // With AM/PM the hour must be 1..12; 12 becomes 0 before the base is added, so 12 AM is 0,
        // 12 PM is 12 and 3 PM is 15.
        if (baseHour >= 0) {
            if (hour == 0 || hour > 12)
                return false;
            if (hour == 12)
                hour = 0;
            hour = WORD(hour + baseHour);
        }
        Blanks();
        return TryEncodeTime(hour, min, sec, msec, value);
    }

    size_t Pos = 0;

private:
    void Blanks()
    {
        while (Pos < S.size() && S[Pos] == ' ')
            ++Pos;
    }

    bool Number(WORD& value, int& digits)
    {
        Blanks();
        size_t i = Pos;
        int n = 0;
        // Reading stops once the value reaches 1000, so at most four significant digits are taken:
        // "12345" reads 1234 and leaves the 5.
        while (i < S.size() && S[i] >= '0' && S[i] <= '9' && n < 1000)
            n = n * 10 + (S[i++] - '0');
        if (i == Pos)
            return false;
        digits = int(i - Pos);
        Pos = i;
        value = WORD(n);
        return true;
    }

    bool Char(char c)
    {
        Blanks();
        if (Pos < S.size() && S[Pos] == c) {
            ++Pos;
            return true;
        }
        return false;
    }

    bool Word(const AnsiString& word)
    {
        Blanks();
        // An empty word never matches, so an empty TimeAMString cannot match everywhere. The match
        // is case-insensitive.
        if (word.empty() || !StartsWithText(S, Pos, word.c_str()))
            return false;
        Pos += word.size();
        return true;
    }

    // 0 for AM, 12 for PM, -1 when neither stands here.
    int AmPm()
    {
        if (Word(Settings.TimeAMString) || Word("AM"))
            return 0;
        if (Word(Settings.TimePMString) || Word("PM"))
            return 12;
        return -1;
    }

    // 'M' (month, day, year), 'D' (day, month, year) or 'Y' (year, month, day).
    char DateOrder() const
    {
        // The first Y, M or D letter in ShortDateFormat decides the order; with none, month first
        // is assumed.
        for (char c : Settings.ShortDateFormat) {
            char u = Upper(c);
            if (u == 'Y' || u == 'M' || u == 'D')
                return u;
        }
        return 'M';
    }

    const AnsiString& S;
    const TFormatSettings& Settings;
};

} // namespace

TTimeStamp DateTimeToTimeStamp(TDateTime DateTime)
{
    // Far beyond any real date (and not-a-number) is clamped rather than
    // overflowing the integer arithmetic.
    double scaled = DateTime * MSecsPerDay;
    const double limit = 1e17;
    scaled = std::isnan(scaled) ? 0 : std::clamp(scaled, -limit, limit);
    int64_t ms = int64_t(std::nearbyint(scaled));
    TTimeStamp result;
    // Division truncates toward zero and the time is taken from |ms|. Example: -1.25 gives ms
    // -108000000, Date DateDelta - 1 and Time 21600000 (06:00), matching 1899-12-29 06:00.
    result.Date = int(DateDelta + ms / MSecsPerDay);
    result.Time = int((ms < 0 ? -ms : ms) % MSecsPerDay);
    return result;
}

TDateTime TimeStampToDateTime(const TTimeStamp& TimeStamp)
{
    int64_t ms = (int64_t(TimeStamp.Date) - DateDelta) * MSecsPerDay;
    // The time takes the sign of the whole-day milliseconds, undoing the split above.
    ms += ms >= 0 ? TimeStamp.Time : -TimeStamp.Time;
    return double(ms) / MSecsPerDay;
}

bool IsLeapYear(WORD Year)
{
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

bool TryEncodeDate(WORD Year, WORD Month, WORD Day, TDateTime& Date)
{
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12)
        return false;
    const TDayTable& table = MonthDays[IsLeapYear(Year)];
    if (Day < 1 || Day > table[Month])
        return false;
    // Counts days from 1 for 0001-01-01: the day, the earlier months of the year, then the earlier
    // years with their leap days. 0001-01-01 gives 1 - DateDelta = -693593.
    int days = Day;
    for (int m = 1; m < Month; ++m)
        days += table[size_t(m)];
    int y = Year - 1;
    days += y * 365 + y / 4 - y / 100 + y / 400;
    Date = double(days - DateDelta);
    return true;
}

TDateTime EncodeDate(WORD Year, WORD Month, WORD Day)
{
    TDateTime result;
    if (!TryEncodeDate(Year, Month, Day, result))
        throw EConvertError(SDateEncodeError);
    return result;
}

bool TryEncodeTime(WORD Hour, WORD Min, WORD Sec, WORD MSec, TDateTime& Time)
{
    if (Hour >= HoursPerDay || Min >= 60 || Sec >= 60 || MSec >= 1000)
        return false;
    // 06:00 gives 21600000 / 86400000 = 0.25. The largest value, 86399999, fits in an int.
    Time = double((Hour * 3600 + Min * 60 + Sec) * 1000 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(WORD Hour, WORD Min, WORD Sec, WORD MSec)
{
    TDateTime result;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, result))
        throw EConvertError(STimeEncodeError);
    return result;
}

void DecodeDate(TDateTime DateTime, WORD& Year, WORD& Month, WORD& Day)
{
    // Lengths in days of one year, a 4-year block, a 100-year block and a 400-year block.
    const int D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
    int t = DateTimeToTimeStamp(DateTime).Date;
    if (t <= 0) {
        Year = Month = Day = 0;
        return;
    }
    --t;
    int y = 1 + t / D400 * 400;
    t %= D400;
    int i = t / D100, d = t % D100;
    // A quotient of 4 falls on the last day of a 400-year or 4-year block, for example the 31st of
    // December of a year divisible by 400. It is folded back into the block before it, where that
    // day belongs.
    if (i == 4) {
        --i;
        d += D100;
    }
    y += i * 100;
    y += d / D4 * 4;
    d %= D4;
    i = d / D1;
    d %= D1;
    if (i == 4) {
        --i;
        d += D1;
    }
    y += i;
    const TDayTable& table = MonthDays[IsLeapYear(WORD(y))];
    int m = 1;
    // d is zero-based within the year here. Example: t = 1 (0001-01-01) becomes 0 and gives year
    // 1, month 1, day 1.
    while (d >= table[size_t(m)])
        d -= table[size_t(m++)];
    Year = WORD(y);
    Month = WORD(m);
    Day = WORD(d + 1);
}

void DecodeTime(TDateTime DateTime, WORD& Hour, WORD& Min, WORD& Sec, WORD& MSec)
{
    int ms = DateTimeToTimeStamp(DateTime).Time;
    // Time is milliseconds without a sign, so -1.25 and 0.25 both give 06:00.
    Hour = WORD(ms / 3600000);
    Min = WORD(ms / 60000 % 60);
    Sec = WORD(ms / 1000 % 60);
    MSec = WORD(ms % 1000);
}

int DayOfWeek(TDateTime DateTime)
{
    // Day 1 (0001-01-01, a Monday) gives 1 % 7 + 1 = 2, so Sunday is 1.
    int d = DateTimeToTimeStamp(DateTime).Date % 7;
    return (d < 0 ? d + 7 : d) + 1;
}

void ReplaceTime(TDateTime& DateTime, TDateTime NewTime)
{
    DateTime = std::trunc(DateTime);
    // Only the size of NewTime's fraction is used, applied in the direction of the date's sign:
    // DateTime -1.75 with NewTime 0.25 gives -1.25.
    double t = std::fabs(NewTime - std::trunc(NewTime));
    DateTime = DateTime >= 0 ? DateTime + t : DateTime - t;
}

TDateTime IncMonth(TDateTime DateTime, int NumberOfMonths)
{
    WORD year, month, day;
    DecodeDate(DateTime, year, month, day);
    // Counts months from year 0. Example: 2024-01-31 plus 1 gives 24289, which is year 2024, month
    // 2, day 29. A total below 12 means a year before 1 and raises an error.
    int months = year * 12 + (month - 1) + NumberOfMonths;
    int y = months / 12, m = months % 12 + 1;
    if (months < 12 || y > 9999)
        throw EConvertError(SDateEncodeError);
    int last = MonthDays[IsLeapYear(WORD(y))][size_t(m)];
    TDateTime result = EncodeDate(WORD(y), WORD(m), WORD(std::min<int>(day, last)));
    ReplaceTime(result, DateTime);
    return result;
}

TDateTime Now()
{
    // The source is loaded once, so a concurrent change cannot swap it between the null test and
    // the call.
    TNowSource source = NowSource.load();
    return source ? source() : SystemNow();
}

TDateTime Date()
{
    // Keeps the whole days of Now, truncated toward zero through the timestamp.
    return double(DateTimeToTimeStamp(Now()).Date - DateDelta);
}

TDateTime Time()
{
    return double(DateTimeToTimeStamp(Now()).Time) / MSecsPerDay;
}

void SetNowSource(TNowSource Source)
{
    NowSource.store(Source);
}

// Saves the source and value in place before installing its own. Nested fakes restore each other
// correctly only if they are destroyed in reverse order of creation.
TFakeNow::TFakeNow(TDateTime Value) : Previous(NowSource.load()), PreviousValue(FakeNowValue.load())
{
    FakeNowValue.store(Value);
    SetNowSource(FakeNowSource);
}

TFakeNow::~TFakeNow()
{
    FakeNowValue.store(PreviousValue);
    SetNowSource(Previous);
}

void TFakeNow::Set(TDateTime Value)
{
    FakeNowValue.store(Value);
}

void TFakeNow::Advance(TDateTime Days)
{
    FakeNowValue.store(FakeNowValue.load() + Days);
}

AnsiString FormatDateTime(const AnsiString& Format, TDateTime DateTime)
{
    return FormatDateTime(Format, DateTime, FormatSettings);
}

AnsiString FormatDateTime(const AnsiString& Format, TDateTime DateTime, const TFormatSettings& Settings)
{
    TDateTimeWriter writer(DateTime, Settings);
    // An empty picture is written as "c".
    writer.Append(Format.empty() ? AnsiString("c") : Format, 0);
    return writer.Out;
}

AnsiString DateTimeToStr(TDateTime DateTime)
{
    return FormatDateTime("", DateTime);
}

AnsiString DateToStr(TDateTime DateTime)
{
    return FormatDateTime(FormatSettings.ShortDateFormat, DateTime);
}

AnsiString TimeToStr(TDateTime DateTime)
{
    return FormatDateTime(FormatSettings.LongTimeFormat, DateTime);
}

bool TryStrToDate(const AnsiString& S, TDateTime& Value)
{
    TDateTimeReader reader(S, FormatSettings);
    // The whole text must be used up; trailing text makes the read fail.
    return reader.Date(Value) && reader.AtEnd();
}

bool TryStrToTime(const AnsiString& S, TDateTime& Value)
{
    TDateTimeReader reader(S, FormatSettings);
    return reader.Time(Value) && reader.AtEnd();
}

bool TryStrToDateTime(const AnsiString& S, TDateTime& Value)
{
    TDateTimeReader reader(S, FormatSettings);
    TDateTime date = 0, time = 0;
    // If the date cannot be read, or anything after it is not a time, the whole text is tried as a
    // bare time: "14:30" fails as a date because no date separator follows 14.
    if (!reader.Date(date) || !(reader.AtEnd() || reader.Time(time)) || !reader.AtEnd())
        return TryStrToTime(S, Value);
    // The time's fraction is applied in the direction of the date's sign, as in
    // SystemTimeToDateTime.
    Value = date >= 0 ? date + time : date - time;
    return true;
}

namespace {

// On failure the message and S go to RaiseConvertError; otherwise the value read is returned.
TDateTime ReadOrRaise(bool (*reader)(const AnsiString&, TDateTime&), const AnsiString& S, const char* message)
{
    TDateTime value;
    if (!reader(S, value))
        RaiseConvertError(message, S);
    return value;
}

} // namespace

TDateTime StrToDate(const AnsiString& S)
{
    return ReadOrRaise(TryStrToDate, S, SInvalidDate);
}

TDateTime StrToTime(const AnsiString& S)
{
    return ReadOrRaise(TryStrToTime, S, SInvalidTime);
}

TDateTime StrToDateTime(const AnsiString& S)
{
    return ReadOrRaise(TryStrToDateTime, S, SInvalidDateTime);
}

void DateTimeToSystemTime(TDateTime DateTime, SYSTEMTIME& SystemTime)
{
    DecodeDate(DateTime, SystemTime.wYear, SystemTime.wMonth, SystemTime.wDay);
    DecodeTime(DateTime, SystemTime.wHour, SystemTime.wMinute, SystemTime.wSecond, SystemTime.wMilliseconds);
    // DayOfWeek counts 1..7 from Sunday; the system field counts 0..6.
    SystemTime.wDayOfWeek = WORD(DayOfWeek(DateTime) - 1);
}

TDateTime SystemTimeToDateTime(const SYSTEMTIME& SystemTime)
{
    const TDateTime date = EncodeDate(SystemTime.wYear, SystemTime.wMonth, SystemTime.wDay);
    const TDateTime time =
        EncodeTime(SystemTime.wHour, SystemTime.wMinute, SystemTime.wSecond, SystemTime.wMilliseconds);
    // Before day 0 the fraction still counts forwards.
    return date >= 0 ? date + time : date - time;
}
