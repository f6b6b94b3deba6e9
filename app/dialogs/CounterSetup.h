#pragma once
// Counter and shift-code fields as the text field editor's "Sequential" and
// "Shift Codes" pages build them and take them back, and the table of the
// first values a counter prints. Numbers are read with the runtime's
// string-to-integer conversion, which raises EConvertError on a box that
// holds no number.
#include "label/Counter.h"
#include "platform/rtl/Types.h"

#include <array>
#include <vector>

// Items of the counter's "Type" list and the base each writes.
enum TCounterBase { cbBinary, cbOctal, cbDecimal, cbHexadecimal, cbAlphabetical, cbAlphaNumerical, cbOther };
inline constexpr std::array<int, 6> CounterBaseRadix = {2, 8, 10, 16, 26, 36};

// The counter controls as texts, the way the page holds them.
struct TCounterControls {
    AnsiString Start = "0", Stop = "10", Increment = "1", Repeat = "1", ResetTo = "10";
    AnsiString PadCharacter = " ";
    AnsiString Prefix, Suffix;
    int BaseItem = cbDecimal;
    AnsiString CustomBase = "10";
    bool ExternalTrigger = false;
    // The "Trigger equals" item: 0 "Update", 1 "Reset to".
    int TriggerItem = 0;
};

// The base as the field text holds it: "02" .. "36", or the custom base as typed.
AnsiString CounterBaseText(const TCounterControls& controls);
// The radix of the chosen base.
int CounterRadix(const TCounterControls& controls);
// A counter that counts from a larger start down to a smaller stop with a
// positive increment gets a "-" in front of its increment (in the controls).
void SignIncrement(TCounterControls& controls);
// "@COUNTER@" and the mode, start, stop, increment, repeat, reset-to, pad
// character, prefix, suffix and base, each ended by ESC. Signs the increment first.
AnsiString EncodeCounterField(TCounterControls& controls);
// The controls of a stored counter field (the text from just after "@COUNTER@").
TCounterControls DecodeCounterField(const AnsiString& parameters);

// One row of the example table.
struct TCounterExampleRow {
    AnsiString Value;
    // Empty unless the value changes after this print.
    AnsiString IncrementedBy;
    AnsiString Repetition;
};
// The values of the first prints, at most `rows`, as the printer prints the
// field the controls make (the same field text, read the same way); it stops
// early once a counter whose reset-to equals its stop reaches the stop on its
// last repeat. Signs the increment first, as the editor does.
std::vector<TCounterExampleRow> CounterExample(TCounterControls& controls, int rows);

// Column widths of a table whose headers must show whole in `available`
// pixels: each header on one line when all fit so, else wrapped between
// words (each column as wide as its widest word), the room left shared out.
// lineWidths and wordWidths are the headers' widths and their widest words'.
struct TColumnFit {
    std::vector<int> Widths;
    // Lines the header row needs.
    int HeaderLines = 1;
};
TColumnFit FitColumnsToHeaders(const std::vector<int>& lineWidths, const std::vector<int>& wordWidths,
                               const std::vector<int>& wordCounts, int minWidth, int available);
// The least the columns take together, their headers wrapped between words.
int WrappedHeadersWidth(const std::vector<int>& wordWidths, int minWidth);

// One shift of the "Shift Codes" page, as typed.
struct TShiftEntry {
    AnsiString Hour, Minute, Code;
};
inline constexpr int MaxShifts = 6;
// "@SHIFT_CODE@" followed, for each shift, by the hour and the minute padded
// with "0" to two characters and the code padded with blanks to eight
// characters (a double-byte character is one), each ended by ESC.
AnsiString EncodeShiftCodeField(const std::vector<TShiftEntry>& shifts);
// The fields of a stored shift-code field (the text from just after
// "@SHIFT_CODE@"), each ended by ESC, "@" or the end: hour, minute and code of
// shift 1, then of shift 2 and on, at most eighteen. Codes keep their padding,
// and the "@" that ends a double-byte character (ァ) ends no field.
std::vector<AnsiString> SplitShiftCodeFields(const AnsiString& parameters);
// The number of shifts (1..6) that so many fields fill.
int ShiftCountOf(int fields);
