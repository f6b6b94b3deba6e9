#pragma once
// Placeholders ("autocodes") in the text of text fields and barcodes: words
// between two "@", some followed by parameters separated by ESC, that show
// the date and time in many forms, date codes from user tables, a counter, the
// current shift's code, a multi-line text or a variable-text pattern. Label
// files and printers get the text unexpanded; the screen shows it expanded.
#include "label/Counter.h"
#include "label/ObjectProperties.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <span>
#include <string_view>

// The moment a text is expanded for.
struct AutocodeClock {
    int32_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};
// From the runtime's clock (Now, which tests can replace).
AutocodeClock AutocodeClockNow();

enum class Autocode {
    CustomerId,
    MachineId,
    LineId,
    NameOfDay,
    NameOfDay3,
    DayOfWeek,
    DayOfMonth,
    DayOfMonth2,
    Julian,
    Julian3,
    Month,
    Month2,
    MonthName,
    MonthName3,
    Year,
    Year2,
    Year1,
    Week,
    Week2,
    Hour24,
    Hour24_2,
    Hour12,
    Hour12_2,
    AmPm,
    Minutes,
    Minutes2,
    Seconds,
    Seconds2,
    YearCode,
    MonthCode,
    WeekOfYearCode,
    DayCode,
    DayOfWeekCode,
    AdvanceDays,
    AdvanceWeeks,
    AdvanceMonths,
    AdvanceYears,
    DateTime,
    Counter,
    ShiftCode,
    MultiLine,
    VariableText,
};

struct AutocodeEntry {
    std::string_view Name;
    uint32_t Check;
    Autocode Code;
};

// The 42 placeholders.
std::span<const AutocodeEntry> Autocodes();
// The placeholder of a name between two "@"; nullptr for any other word.
const AutocodeEntry* FindAutocode(std::string_view name);

// The first character from `from` (where a character begins) that is one of
// `bytes`, stepping through the ANSI page's characters (CharacterSize): the
// second byte of a double-byte character may be the byte of "@" and opens no
// placeholder. The text's size when there is none.
size_t FindCharacter(std::string_view text, size_t from, std::string_view bytes);

// The text of `object` as the screen shows it, for the given moment; sets the
// object's TextFieldType (0 or 1 by its font, 2 counter, 3 date and time, 5
// shift code, 7 or 8 multi-line). A numeric parameter that is not a number
// raises the runtime's EConvertError.
AnsiString ExpandAutocodes(ObjectProperties& object, const AutocodeClock& now);
// The same for the moment of the call.
AnsiString ExpandAutocodes(ObjectProperties& object);
// The same expansion as the interface shows it (the text field editor's
// example): the expanded text widened from the code page, with the month and
// day names labels print (LabelDateNames.h), so it shows what prints.
WideString ExpandAutocodesForScreen(ObjectProperties& object, const AutocodeClock& now);
WideString ExpandAutocodesForScreen(ObjectProperties& object);

// Reads the ten ESC-ended counter fields of a "@COUNTER@" text from byte
// `start` (just after the placeholder) and returns the position after the
// tenth ESC. Fields: trigger mode, start, stop, increment, repeat count,
// reset-to value, pad character, prefix, suffix, base. As the printer reads
// them, a "-" in any field starts that field again from the "-": "00000-1" is
// -1, a prefix "LOT-" is "-" and "A-B" is "-B".
int32_t DecodeCounterParameters(std::string_view text, int32_t start, CounterRecord& counter);

// Every ESC becomes CR LF: the lines of a multi-line field.
AnsiString EscToLineBreaks(std::string_view text);
