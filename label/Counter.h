#pragma once
// A sequential number printed on labels: its value, how it steps and how it
// is shown.
#include "platform/rtl/Types.h"

#include <cstdint>

// The printer keeps at most this many characters of a counter's texts.
constexpr size_t CounterTextMax = 99;

struct CounterRecord {
    int32_t Value = 0;
    // Prints that show one value, and prints left before the next step.
    int32_t RepeatCount = 0;
    int32_t RepeatsLeft = 0;
    // 2..36; 26 shows letters only ("A" is 0).
    int32_t Radix = 10;
    int32_t StartValue = 0;
    // Negative to count down.
    int32_t Step = 0;
    // The value beyond which the counter wraps to ResetValue.
    int32_t Limit = 0;
    int32_t ResetValue = 0;
    // Put before numbers shorter than the widest value; 0 for none.
    char FillChar = 0;
    // Prefix, number and suffix, cut to CounterTextMax characters.
    AnsiString Text;
    AnsiString Prefix;
    AnsiString Suffix;
    // 'R', 'U' or 0; kept for the printer.
    char TriggerMode = 0;
};

// Sets Text from Value. A radix outside 2..36 shows the number in decimal; a
// negative value shows "-" before its digits (and before any fill).
void FormatCounter(CounterRecord& counter);
// One print later: after RepeatCount prints the value moves by Step and wraps
// to ResetValue once it passes Limit.
void StepCounter(CounterRecord& counter);
void ResetCounter(CounterRecord& counter);
