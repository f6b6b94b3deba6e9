/*
 * Expands the placeholders of a label object's text. Run walks the text by whole ANSI characters,
 * so a trail byte never opens a placeholder. It looks each word between two "@" up by CRC and then
 * by name, and passes a match to Apply, which appends its text to Out and returns where scanning
 * resumes. Date placeholders read a working date that ADVANCE_ placeholders move, so a move
 * affects only the placeholders after it. COUNTER, SHIFT_CODE, MULTI_LINE and VARIABLE_TEXT
 * replace the output gathered so far, and the last three end the scan. TextFieldType is set from
 * the font first, then by placeholders.
 */
#include "label/Autocodes.h"

#include "label/LabelDate.h"
#include "label/LabelFormat.h"
#include "link/KeywordCrc.h"
#include "localisation/LabelDateNames.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace {

using A = Autocode;
constexpr char Esc = LabelFormat::Esc;

// consteval computes every entry's CRC at compile time, so the table needs no start-up work.
consteval AutocodeEntry Entry(std::string_view name, Autocode code)
{
    return {name, KeywordCrcOf(name), code};
}

// FindAutocode takes the first entry whose CRC matches a word, so an entry that follows another
// with the same CRC could never be found.
constexpr AutocodeEntry Entries[] = {
    Entry("CUSTOMER_ID", A::CustomerId),
    Entry("MACHINE_ID", A::MachineId),
    Entry("LINE_ID", A::LineId),
    Entry("NAME_OF_DAY", A::NameOfDay),
    Entry("NAME_OF_DAY_3", A::NameOfDay3),
    Entry("DAY_OF_WEEK", A::DayOfWeek),
    Entry("DAY_OF_MONTH", A::DayOfMonth),
    Entry("DAY_OF_MONTH_2", A::DayOfMonth2),
    Entry("JULIAN", A::Julian),
    Entry("JULIAN_3", A::Julian3),
    Entry("MONTH", A::Month),
    Entry("MONTH_2", A::Month2),
    Entry("MONTH_NAME", A::MonthName),
    Entry("MONTH_NAME_3", A::MonthName3),
    Entry("YEAR", A::Year),
    Entry("YEAR_2", A::Year2),
    Entry("YEAR_1", A::Year1),
    Entry("WEEK", A::Week),
    Entry("WEEK_2", A::Week2),
    Entry("HOUR_24", A::Hour24),
    Entry("HOUR_24_2", A::Hour24_2),
    Entry("HOUR_12", A::Hour12),
    Entry("HOUR_12_2", A::Hour12_2),
    Entry("AM_PM", A::AmPm),
    Entry("MINUTES", A::Minutes),
    Entry("MINUTES_2", A::Minutes2),
    Entry("SECONDS", A::Seconds),
    Entry("SECONDS_2", A::Seconds2),
    Entry("YEAR_CODE", A::YearCode),
    Entry("MONTH_CODE", A::MonthCode),
    Entry("WEEK_OF_YEAR_CODE", A::WeekOfYearCode),
    Entry("DAY_CODE", A::DayCode),
    Entry("DAY_OF_WEEK_CODE", A::DayOfWeekCode),
    Entry("ADVANCE_DAYS", A::AdvanceDays),
    Entry("ADVANCE_WEEKS", A::AdvanceWeeks),
    Entry("ADVANCE_MONTHS", A::AdvanceMonths),
    Entry("ADVANCE_YEARS", A::AdvanceYears),
    Entry("DATE_TIME", A::DateTime),
    Entry("COUNTER", A::Counter),
    Entry("SHIFT_CODE", A::ShiftCode),
    Entry("MULTI_LINE", A::MultiLine),
    Entry("VARIABLE_TEXT", A::VariableText),
};

// Left-pads with zeros up to width and never truncates: Padded(7, 2) is "07", and Padded(123, 2)
// is "123".
AnsiString Padded(int32_t value, size_t width)
{
    AnsiString digits = IntToStr(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

// A month or day name as labels show it, whole or its first three
// characters (not bytes: a double-byte page's letters stay whole).
WideString FirstThree(const WideString& name, bool three)
{
    return three ? name.substr(0, 3) : name;
}

// Text from `from` up to the next ESC (or the end); `next` is set after the ESC.
std::string_view UpToEsc(std::string_view text, size_t from, size_t& next)
{
    const size_t esc = text.find(Esc, from);
    const size_t end = esc == std::string_view::npos ? text.size() : esc;
    next = esc == std::string_view::npos ? text.size() : esc + 1;
    // The result is empty when the field is. For "AB", ESC, "C" read from 0, the result is "AB"
    // and next is 3; with no ESC, next is the text's size.
    return from < end ? text.substr(from, end - from) : std::string_view();
}

// Entry `index` of a code table of `count` equal-width entries.
AnsiString CodeTableEntry(std::string_view table, int32_t count, int32_t index)
{
    // The table is split evenly and leftover bytes are ignored: 25 bytes for 12 entries gives
    // width 2, and index 4 takes bytes 8 and 9. A table shorter than count gives width 0 and an
    // empty entry, as does an index past the table.
    const size_t width = table.size() / size_t(count);
    const size_t from = size_t(index) * width;
    if (width == 0 || from >= table.size())
        return "";
    return AnsiString(table.substr(from, width));
}

// The hour as the printer counts it on a 12-hour clock: 0 from midnight to
// one o'clock, 12 from noon to one, then 1 to 11.
int32_t TwelveHour(int32_t hour)
{
    return hour <= 12 ? hour : hour - 12;
}

struct Shift {
    int32_t Hour = 0, Minute = 0;
    AnsiString Code;
};

// The code the printer shows at `hour`:`minute`, taking the entries in list
// order: one that started in an earlier hour, or in this hour at or before the
// minute, replaces the code so far, and the first entry is taken while there
// is none yet. So it is the last listed shift that has started today, and
// before any has, the first one.
AnsiString CurrentShift(const std::vector<Shift>& shifts, int32_t hour, int32_t minute)
{
    AnsiString code;
    for (const Shift& s : shifts)
        if (s.Hour < hour || code.empty() || (s.Hour == hour && s.Minute <= minute))
            code = Trim(s.Code);
    return code;
}

// Shift entries: hour, minute and code, each ended by ESC, "@" or the end.
std::vector<Shift> ReadShifts(std::string_view text, size_t position)
{
    auto field = [&]() {
        // ESC and "@" both end a field, and the separator is skipped. A field that reaches the end
        // leaves position at the size, which ends the loop below.
        const size_t end = FindCharacter(text, position, std::string_view("\x1B@", 2));
        std::string_view value = text.substr(position, end - position);
        position = end < text.size() ? end + 1 : end;
        return AnsiString(value);
    };
    std::vector<Shift> shifts;
    while (position < text.size()) {
        Shift s;
        s.Hour = StrToInt(field());
        s.Minute = StrToInt(field());
        s.Code = field();
        shifts.push_back(std::move(s));
    }
    return shifts;
}

// A counter field as the printer reads it: a "-" anywhere starts the field
// again from that "-", so "00000-1" is -1 and "LOT-" is "-".
AnsiString CounterField(std::string_view field)
{
    const size_t minus = field.rfind('-');
    return AnsiString(minus == std::string_view::npos ? field : field.substr(minus));
}

int32_t CounterNumber(std::string_view field)
{
    return StrToInt(CounterField(field));
}

class Expander {
public:
    // The time stays fixed at the given clock; only the working date, copied from it here, moves.
    Expander(ObjectProperties& object, const AutocodeClock& now) : Object(object), Now(now)
    {
        Day = now.Day;
        Month = now.Month;
        Year = now.Year;
    }

    const AnsiString& Run()
    {
        const std::string_view text = Object.GetText();
        // An empty text returns empty and leaves TextFieldType as it was.
        if (text.empty())
            return Out;
        // Set before scanning, so placeholders can override it and MULTI_LINE can read which font
        // kind was chosen.
        Object.SetTextFieldType(LabelFormat::IsInternalFont(Object.GetFont()) ? tfInternalFont : tfPcFont);
        size_t i = 0;
        while (i < text.size() && !Finished) {
            const size_t bytes = CharacterSize(CP_ACP, text, i);
            // Copied unchanged: any multi-byte character, any byte other than "@", and an "@" that
            // is the last byte, since no name can follow it.
            if (bytes > 1 || text[i] != '@' || i + 1 == text.size()) {
                Out += text.substr(i, bytes);
                i += bytes;
                continue;
            }
            // The name runs to the next "@"; without one it stops a character
            // short of the end.
            const size_t j = FindCharacter(text, i + 1, "@");
            const size_t nameEnd = j == text.size() ? text.size() - 1 : j;
            // In "@YEAR@x", i is 0 and j is 5, so the name is "YEAR" and any parameters start at
            // 6.
            const AutocodeEntry* entry = FindAutocode(text.substr(i + 1, nameEnd - (i + 1)));
            // An unknown word emits only its "@" and scanning resumes at the next character, so in
            // "a@b@YEAR@" the second "@" still opens YEAR.
            if (!entry) {
                Out += '@';
                ++i;
                continue;
            }
            i = Apply(entry->Code, text, std::min(j + 1, text.size()));
        }
        return Out;
    }

private:
    int32_t DayOfWeek() const { return LabelDate::DayOfWeek(Day, Month, Year); }
    int32_t Week() const { return LabelDate::IsoWeekNumber(Day, Month, Year); }
    int32_t Julian() const { return LabelDate::DayOfYear(Day, Month, Year); }
    WideString DayName(bool three) const { return FirstThree(LabelDayName(DayOfWeek()), three); }
    WideString MonthName(bool three) const { return FirstThree(LabelMonthName(Month), three); }

    // The text of a placeholder that only shows the working date or the time.
    AnsiString Value(Autocode code) const
    {
        switch (code) {
        case A::CustomerId:
            return "1";
        case A::MachineId:
            return "2";
        case A::LineId:
            return "3";
        case A::DayOfWeek:
            return IntToStr(DayOfWeek());
        case A::DayOfMonth:
            return IntToStr(Day);
        case A::DayOfMonth2:
            return Padded(Day, 2);
        case A::Julian:
            return IntToStr(Julian());
        case A::Julian3:
            return Padded(Julian(), 3);
        case A::Month:
            return IntToStr(Month);
        case A::Month2:
            return Padded(Month, 2);
        case A::Year:
            return IntToStr(Year);
        case A::Year2:
            // The year modulo 100 or 10, padded: a year ending in 07 gives "07" and "7".
            return Padded(Year % 100, 2);
        case A::Year1:
            return Padded(Year % 10, 1);
        case A::Week:
            return IntToStr(Week());
        case A::Week2:
            return Padded(Week(), 2);
        case A::Hour24:
            return IntToStr(Now.Hour);
        case A::Hour24_2:
            return Padded(Now.Hour, 2);
        case A::Hour12:
            return IntToStr(TwelveHour(Now.Hour));
        case A::Hour12_2:
            return Padded(TwelveHour(Now.Hour), 2);
        case A::AmPm:
            return Now.Hour < 12 ? "AM" : "PM";
        case A::Minutes:
            return IntToStr(Now.Minute);
        case A::Minutes2:
            return Padded(Now.Minute, 2);
        case A::Seconds:
            return IntToStr(Now.Second);
        case A::Seconds2:
            return Padded(Now.Second, 2);
        default:
            return "";
        }
    }

    // Applies one placeholder whose parameters start at `after`; returns
    // where the scan goes on.
    size_t Apply(Autocode code, std::string_view text, size_t after)
    {
        // Placeholders without parameters leave next at `after`, so the text after the closing "@"
        // is scanned as ordinary text.
        size_t next = after;
        switch (code) {
        default:
            Out += Value(code);
            break;
        case A::NameOfDay:
        case A::NameOfDay3:
            Out += WideToAnsi(DayName(code == A::NameOfDay3));
            break;
        case A::MonthName:
        case A::MonthName3:
            Out += WideToAnsi(MonthName(code == A::MonthName3));
            break;
        case A::YearCode:
            // The code table is the parameter up to the next ESC, which next then skips. Indexes
            // are zero-based, so MONTH_CODE with table "ABCDEFGHIJKL" in month 3 gives "C".
            Out += CodeTableEntry(UpToEsc(text, after, next), 10, Year % 10);
            break;
        case A::MonthCode:
            Out += CodeTableEntry(UpToEsc(text, after, next), 12, Month - 1);
            break;
        case A::WeekOfYearCode:
            Out += CodeTableEntry(UpToEsc(text, after, next), 53, Week() - 1);
            break;
        case A::DayCode:
            Out += CodeTableEntry(UpToEsc(text, after, next), 31, Day - 1);
            break;
        case A::DayOfWeekCode:
            Out += CodeTableEntry(UpToEsc(text, after, next), 7, DayOfWeek() - 1);
            break;
        case A::AdvanceDays:
        case A::AdvanceWeeks:
        case A::AdvanceMonths:
        case A::AdvanceYears:
            // Emits nothing: it only moves the working date, so it changes the placeholders after
            // it, not those before.
            Advance(code, StrToInt(AnsiString(UpToEsc(text, after, next))));
            break;
        case A::DateTime:
            Object.SetTextFieldType(tfDateTime);
            break;
        case A::Counter: {
            CounterRecord counter;
            // The ten counter fields are consumed here and scanning resumes after them. The output
            // becomes the counter's text, which drops anything before the placeholder.
            next = size_t(DecodeCounterParameters(text, int32_t(after), counter));
            FormatCounter(counter);
            Out = counter.Text;
            Object.SetTextFieldType(tfCounter);
            break;
        }
        case A::ShiftCode:
            Out = CurrentShift(ReadShifts(text, after), Now.Hour, Now.Minute);
            Object.SetTextFieldType(tfShiftCode);
            // The shift entries run to the end of the text, so the scan ends here.
            next = text.size();
            break;
        case A::MultiLine:
            Out = EscToLineBreaks(text.substr(after));
            // Relies on the font kind set at the start of Run: an internal font gives multi-line
            // internal, and any other type gives multi-line PC.
            Object.SetTextFieldType(Object.GetTextFieldType() == tfInternalFont ? tfMultiLineInternal
                                                                                : tfMultiLinePc);
            Finished = true;
            break;
        case A::VariableText: {
            Out.clear();
            const size_t esc = text.find(Esc, after);
            // The pattern starts after the first ESC following the placeholder, so without an ESC
            // the output stays empty. Each vertical tab becomes a variable slot: '0' in a barcode
            // and '?' elsewhere.
            const char variable = Object.GetType() == otBarcode ? '0' : '?';
            for (size_t k = esc == std::string_view::npos ? text.size() : esc + 1; k < text.size(); ++k)
                Out += text[k] == LabelFormat::VerticalTab ? variable : text[k];
            Finished = true;
            break;
        }
        }
        return next;
    }

    void Advance(Autocode code, int32_t count)
    {
        switch (code) {
        case A::AdvanceDays:
        case A::AdvanceWeeks: {
            // Weeks become days and the date moves through day numbers, so month and year ends
            // roll over: 3 days from day 30 of a 31-day month gives day 2 of the next.
            const int32_t days = code == A::AdvanceWeeks ? 7 * count : count;
            LabelDate::DayNumberToDate(LabelDate::DayNumber(Day, Month, Year) + days, Day, Month, Year);
            break;
        }
        case A::AdvanceMonths:
            // A count of zero leaves the date unchanged; a negative count goes to SubtractMonths
            // as its magnitude.
            if (count >= 1)
                LabelDate::AddMonths(Day, Month, Year, count);
            else if (count < 0)
                LabelDate::SubtractMonths(Day, Month, Year, -count);
            break;
        default:
            // Only ADVANCE_YEARS reaches here, and its count goes to AddYears as given, zero and
            // negatives included.
            LabelDate::AddYears(Day, Month, Year, count);
        }
    }

    ObjectProperties& Object;
    const AutocodeClock Now;
    // The working date, moved by ADVANCE_ placeholders.
    int32_t Day = 0, Month = 0, Year = 0;
    AnsiString Out;
    bool Finished = false;
};

} // namespace

size_t FindCharacter(std::string_view text, size_t from, std::string_view bytes)
{
    for (size_t i = from; i < text.size(); i += CharacterSize(CP_ACP, text, i))
        if (bytes.find(text[i]) != std::string_view::npos)
            return i;
    return text.size();
}

std::span<const AutocodeEntry> Autocodes()
{
    return Entries;
}

const AutocodeEntry* FindAutocode(std::string_view name)
{
    // The first entry with a matching CRC decides: when its name differs, the word is not a
    // placeholder and later entries are not tried.
    const uint32_t check = KeywordCrc(name);
    for (const AutocodeEntry& entry : Entries)
        if (entry.Check == check)
            return entry.Name == name ? &entry : nullptr;
    return nullptr;
}

AutocodeClock AutocodeClockNow()
{
    // Date and time come from one reading of Now, so they cannot fall on opposite sides of
    // midnight.
    const TDateTime now = Now();
    WORD year, month, day, hour, minute, second, msec;
    DecodeDate(now, year, month, day);
    DecodeTime(now, hour, minute, second, msec);
    return {year, month, day, hour, minute, second};
}

AnsiString ExpandAutocodes(ObjectProperties& object, const AutocodeClock& now)
{
    Expander expander(object, now);
    return expander.Run();
}

WideString ExpandAutocodesForScreen(ObjectProperties& object, const AutocodeClock& now)
{
    // The names are those the code page holds: the screen shows what prints.
    return AnsiToWide(ExpandAutocodes(object, now));
}

WideString ExpandAutocodesForScreen(ObjectProperties& object)
{
    return ExpandAutocodesForScreen(object, AutocodeClockNow());
}

AnsiString ExpandAutocodes(ObjectProperties& object)
{
    return ExpandAutocodes(object, AutocodeClockNow());
}

int32_t DecodeCounterParameters(std::string_view text, int32_t start, CounterRecord& counter)
{
    size_t position = size_t(std::max(start, 0));
    auto field = [&]() {
        size_t next = position;
        // Past the end of the text a field is empty and position stays put, so missing trailing
        // fields all read as empty.
        const std::string_view value =
            position < text.size() ? UpToEsc(text, position, next) : std::string_view();
        position = std::max(next, position);
        return value;
    };
    const AnsiString trigger = CounterField(field());
    counter.TriggerMode = trigger == "RESET_TO" ? 'R' : trigger == "UPDATE" ? 'U' : 0;
    counter.StartValue = CounterNumber(field());
    counter.Value = counter.StartValue;
    counter.Limit = CounterNumber(field());
    counter.Step = CounterNumber(field());
    counter.RepeatCount = CounterNumber(field());
    counter.RepeatsLeft = counter.RepeatCount;
    counter.ResetValue = CounterNumber(field());
    const AnsiString fill = CounterField(field());
    // Only the first byte of the pad field counts; an empty field gives 0.
    counter.FillChar = fill.empty() ? 0 : fill[0];
    // Prefix and suffix are cut to CounterTextMax bytes after the "-" rule applies.
    counter.Prefix = CounterField(field()).substr(0, CounterTextMax);
    counter.Suffix = CounterField(field()).substr(0, CounterTextMax);
    counter.Radix = CounterNumber(field());
    return int32_t(position);
}

AnsiString EscToLineBreaks(std::string_view text)
{
    AnsiString lines;
    for (char c : text) {
        if (c == Esc)
            lines += "\r\n";
        else
            lines += c;
    }
    return lines;
}
