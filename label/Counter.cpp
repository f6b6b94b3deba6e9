/*
 * Formats, steps and resets the counter record printed on labels, and the record holds all the
 * shared state. FormatCounter builds Text from Value. StepCounter counts prints down and moves
 * Value by Step once RepeatsLeft runs out, wrapping at Limit. ResetCounter puts back StartValue
 * and a full repeat countdown.
 */
#include "label/Counter.h"

#include <algorithm>

namespace {

constexpr int32_t LettersOnlyRadix = 26;

int32_t UsableRadix(int32_t radix)
{
    return radix >= 2 && radix <= 36 ? radix : 10;
}

// Digits of a non-negative value, least significant first.
AnsiString ReversedDigits(int64_t value, int32_t radix)
{
    AnsiString digits;
    do {
        // In radix 26 every digit is a letter, with no '0'..'9'. For example, 28 gives 'C' and
        // then 'B', which reads "BC" once reversed.
        const int digit = int(value % radix);
        if (radix == LettersOnlyRadix)
            digits += char('A' + digit);
        else
            digits += char(digit < 10 ? '0' + digit : 'A' + digit - 10);
        value /= radix;
    } while (value != 0);
    return digits;
}

int32_t DigitCount(int64_t value, int32_t radix)
{
    int32_t count = 1;
    for (; value >= radix; value /= radix)
        ++count;
    return count;
}

} // namespace

void FormatCounter(CounterRecord& counter)
{
    const int32_t radix = UsableRadix(counter.Radix);
    const int64_t value = counter.Value;
    // The value is a widened int32, so negating it cannot overflow even at the type's minimum.
    AnsiString digits = ReversedDigits(value < 0 ? -value : value, radix);
    std::reverse(digits.begin(), digits.end());

    AnsiString number = value < 0 ? "-" : "";
    if (counter.FillChar != 0) {
        // The fill width comes from the widest of the start, limit and reset values, never below
        // 0. For example, Limit 999 in radix 10 gives 3 digits, so value 7 with fill '0' prints
        // "007".
        const int64_t widest = std::max<int64_t>({0, counter.StartValue, counter.Limit, counter.ResetValue});
        const int32_t width = DigitCount(widest, radix);
        if (width > int32_t(digits.size()))
            number.append(size_t(width) - digits.size(), counter.FillChar);
    }
    number += digits;
    counter.Text = (counter.Prefix + number + counter.Suffix).substr(0, CounterTextMax);
}

void StepCounter(CounterRecord& counter)
{
    // With RepeatCount 0 or 1, RepeatsLeft drops below 1 on every call, so the value steps on each
    // print.
    counter.RepeatsLeft -= 1;
    if (counter.RepeatsLeft >= 1)
        return;
    counter.RepeatsLeft = counter.RepeatCount;
    // Widened, so that a step past the end of the number range still wraps.
    const int64_t next = int64_t(counter.Value) + counter.Step;
    // Passing Limit in the direction of Step wraps to ResetValue. Landing exactly on Limit still
    // counts.
    if ((counter.Step > 0 && next > counter.Limit) || (counter.Step < 0 && next < counter.Limit))
        counter.Value = counter.ResetValue;
    else
        counter.Value = int32_t(next);
}

void ResetCounter(CounterRecord& counter)
{
    counter.RepeatsLeft = counter.RepeatCount;
    counter.Value = counter.StartValue;
}
