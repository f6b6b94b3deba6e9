/*
 * Turns the "Sequential" and "Shift Codes" controls into field texts and back, and works out the
 * example table and the column widths of a table with fitted headers. EncodeCounterField signs the
 * increment, then writes the mode, five zero-padded numbers, pad, prefix, suffix and base, each
 * ended by ESC; DecodeCounterField maps a decoded counter record back onto the controls.
 * CounterExample encodes the controls, decodes that same text and steps the record with the
 * label's counter functions, so its rows follow the field text rather than the boxes. Shift codes
 * go out as hour, minute and code per shift and come back as at most eighteen split fields.
 */
#include "app/dialogs/CounterSetup.h"

#include "app/dialogs/FieldText.h"
#include "label/Autocodes.h"
#include "label/LabelFormat.h"
#include "platform/rtl/IntConv.h"

#include <algorithm>
#include <numeric>

namespace {

using LabelFormat::Esc;

constexpr std::string_view CounterToken = "@COUNTER@";
constexpr std::string_view ShiftCodeToken = "@SHIFT_CODE@";
// Numbers of a counter field are written with at least this many digits.
constexpr int CounterNumberWidth = 7;
constexpr int ShiftTimeWidth = 2;
constexpr int ShiftCodeWidth = 8;
// Three fields per shift (hour, minute, code), so six shifts give eighteen.
constexpr size_t ShiftFieldsMax = 3 * MaxShifts;

AnsiString TriggerModeText(const TCounterControls& controls)
{
    // Item 1 of "Trigger equals" is "Reset to"; any other item is "Update".
    if (!controls.ExternalTrigger)
        return "SOFTWARE";
    return controls.TriggerItem == 1 ? "RESET_TO" : "UPDATE";
}

} // namespace

AnsiString CounterBaseText(const TCounterControls& controls)
{
    // Only the listed bases index the radix table: cbHexadecimal gives 16, written "16", and
    // cbBinary gives 2, written "02". cbOther or any out-of-range item writes the custom box as
    // typed.
    if (controls.BaseItem >= cbBinary && controls.BaseItem < cbOther)
        return PadLeft(IntToStr(CounterBaseRadix[size_t(controls.BaseItem)]), 2, '0');
    return controls.CustomBase;
}

int CounterRadix(const TCounterControls& controls)
{
    if (controls.BaseItem >= cbBinary && controls.BaseItem < cbOther)
        return CounterBaseRadix[size_t(controls.BaseItem)];
    return StrToInt(controls.CustomBase);
}

void SignIncrement(TCounterControls& controls)
{
    // Start 10, stop 0, increment "2" becomes "-2". An increment that is already negative or zero,
    // or a stop at or above the start, leaves the box as it is.
    if (StrToInt(controls.Stop) < StrToInt(controls.Start) && StrToInt(controls.Increment) > 0)
        controls.Increment = "-" + controls.Increment;
}

AnsiString EncodeCounterField(TCounterControls& controls)
{
    SignIncrement(controls);
    AnsiString text(CounterToken);
    text += TriggerModeText(controls) + Esc;
    // Each number is padded with "0" to seven characters ("5" becomes "0000005"); a longer one is
    // written whole.
    for (const AnsiString* number :
         {&controls.Start, &controls.Stop, &controls.Increment, &controls.Repeat, &controls.ResetTo})
        text += PadLeft(*number, CounterNumberWidth, '0') + Esc;
    // An empty pad box still writes one blank, so the field always holds a pad character.
    text += PadLeft(controls.PadCharacter, 1, ' ') + Esc;
    text += controls.Prefix + Esc;
    text += controls.Suffix + Esc;
    text += CounterBaseText(controls) + Esc;
    return text;
}

TCounterControls DecodeCounterField(const AnsiString& parameters)
{
    CounterRecord counter;
    DecodeCounterParameters(parameters, 0, counter);
    TCounterControls controls;
    controls.Start = IntToStr(counter.StartValue);
    controls.Stop = IntToStr(counter.Limit);
    controls.Increment = IntToStr(counter.Step);
    controls.Repeat = IntToStr(counter.RepeatCount);
    controls.ResetTo = IntToStr(counter.ResetValue);
    controls.Prefix = counter.Prefix;
    controls.Suffix = counter.Suffix;
    // A fill character of 0 leaves the pad box empty.
    controls.PadCharacter = counter.FillChar ? AnsiString(1, counter.FillChar) : AnsiString();
    const auto radix = std::find(CounterBaseRadix.begin(), CounterBaseRadix.end(), counter.Radix);
    // A radix missing from the table selects cbOther. CustomBase gets the radix text in every
    // case, listed bases included.
    controls.BaseItem = radix == CounterBaseRadix.end() ? cbOther : int(radix - CounterBaseRadix.begin());
    controls.CustomBase = IntToStr(counter.Radix);
    // Mode 'R' or 'U' means an external trigger, and only 'R' selects "Reset to"; any other mode
    // reads as software.
    controls.ExternalTrigger = counter.TriggerMode == 'R' || counter.TriggerMode == 'U';
    controls.TriggerItem = counter.TriggerMode == 'R' ? 1 : 0;
    return controls;
}

std::vector<TCounterExampleRow> CounterExample(TCounterControls& controls, int rows)
{
    SignIncrement(controls);
    // A box that holds no number raises, as the class library's conversion does.
    for (const AnsiString* number :
         {&controls.Start, &controls.Repeat, &controls.Stop, &controls.ResetTo, &controls.Increment})
        StrToInt(*number);
    // This call is made only for its exception: a custom base box holding no number raises here,
    // before a field text is built.
    CounterRadix(controls);
    // The table shows what the printer prints: the field text the page
    // builds, read back as the printer and the label read it (a "-" inside a
    // prefix starts it again, an empty pad box writes a blank that pads).
    const AnsiString field = EncodeCounterField(controls);
    CounterRecord counter;
    // The text is decoded from just after "@COUNTER@", the same form DecodeCounterField takes.
    DecodeCounterParameters(std::string_view(field).substr(CounterToken.size()), 0, counter);
    ResetCounter(counter);

    std::vector<TCounterExampleRow> table;
    for (int row = 1; row <= rows; ++row) {
        FormatCounter(counter);
        TCounterExampleRow line;
        line.Value = counter.Text;
        line.Repetition = IntToStr(counter.RepeatsLeft);
        // A value changes only after the print that uses its last repeat, so only that row shows
        // the step.
        if (counter.RepeatsLeft == 1)
            line.IncrementedBy = IntToStr(counter.Step);
        table.push_back(line);
        // This is the early stop described in the header; without it the table always runs to
        // `rows` rows.
        if (counter.ResetValue == counter.Limit && counter.Value == counter.Limit && counter.RepeatsLeft == 1)
            break;
        StepCounter(counter);
    }
    return table;
}

AnsiString EncodeShiftCodeField(const std::vector<TShiftEntry>& shifts)
{
    AnsiString text(ShiftCodeToken);
    for (const TShiftEntry& shift : shifts) {
        // Every shift passed in is written, empty boxes included. Hour "7" becomes "07", and code
        // "A" becomes "A" followed by seven blanks.
        text += PadLeft(shift.Hour, ShiftTimeWidth, '0') + Esc;
        text += PadLeft(shift.Minute, ShiftTimeWidth, '0') + Esc;
        text += PadRight(shift.Code, ShiftCodeWidth, ' ') + Esc;
    }
    return text;
}

std::vector<AnsiString> SplitShiftCodeFields(const AnsiString& parameters)
{
    std::vector<AnsiString> fields;
    size_t start = 0;
    // Empty parameters give no fields, and text after the eighteenth field is ignored.
    while (start < parameters.size() && fields.size() < ShiftFieldsMax) {
        // When neither ESC nor "@" follows, FindCharacter gives the text's size, so the last field
        // runs to the end and `start` passes it.
        const size_t end = FindCharacter(parameters, start, std::string_view("\x1B@", 2));
        fields.push_back(parameters.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

int ShiftCountOf(int fields)
{
    // Three fields give 1 and five give 2, so a shift with fields missing still counts. Zero
    // fields give 1, and twenty give 7, clamped to 6.
    return std::clamp((fields + 1) / 3, 1, MaxShifts);
}

namespace {

// Room around a header's text in its cell.
constexpr int HeaderPadding = 6;

// The columns' widths for texts of these widths.
std::vector<int> ColumnWidths(const std::vector<int>& texts, int minWidth)
{
    std::vector<int> result;
    for (int text : texts)
        result.push_back(std::max(minWidth, text + HeaderPadding));
    return result;
}

int Sum(const std::vector<int>& values)
{
    return std::accumulate(values.begin(), values.end(), 0);
}

} // namespace

int WrappedHeadersWidth(const std::vector<int>& wordWidths, int minWidth)
{
    return Sum(ColumnWidths(wordWidths, minWidth));
}

TColumnFit FitColumnsToHeaders(const std::vector<int>& lineWidths, const std::vector<int>& wordWidths,
                               const std::vector<int>& wordCounts, int minWidth, int available)
{
    TColumnFit fit;
    fit.Widths = ColumnWidths(lineWidths, minWidth);
    // One-line headers are tried first. Only when they overflow are the widest words used, with as
    // many header lines as the header with the most words.
    if (Sum(fit.Widths) > available) {
        fit.Widths = ColumnWidths(wordWidths, minWidth);
        fit.HeaderLines = std::max(1, *std::max_element(wordCounts.begin(), wordCounts.end()));
    }
    // A spare of 10 over three columns adds 4, 3 and 3: the remainder goes to the first columns.
    // When even the wrapped widths overflow, the spare is negative and the widths are kept.
    const int spare = available - Sum(fit.Widths);
    if (spare > 0 && !fit.Widths.empty())
        for (size_t i = 0; i < fit.Widths.size(); ++i)
            fit.Widths[i] +=
                spare / int(fit.Widths.size()) + (int(i) < spare % int(fit.Widths.size()) ? 1 : 0);
    return fit;
}
