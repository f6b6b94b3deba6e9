/*
 * Tests the label counter. FormatCounter writes Value into Text in a radix, with fill, prefix and
 * suffix, and ResetCounter with StepCounter walks the value through its range and repeats. A small
 * builder sets the fields that most cases vary, and each test sets Step, RepeatCount, Prefix and
 * Suffix itself.
 */
#include "label/Counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fill defaults to the null character, and cases that use it show no padding.
CounterRecord Counter(int32_t radix, int32_t value, char fill = 0, int32_t start = 0, int32_t limit = 0,
                      int32_t reset = 0)
{
    CounterRecord c;
    c.Radix = radix;
    c.Value = value;
    c.FillChar = fill;
    c.StartValue = start;
    c.Limit = limit;
    c.ResetValue = reset;
    return c;
}

TEST(Counter, FormatsInEveryRadix)
{
    // In radix 26 the digits are letters with A as zero, so 27 = 1×26 + 1 is "BB". A fill pads to
    // the widest of start, limit and reset written in that radix: limit 7 in binary is 111, so 1
    // becomes 001, and reset 1000 gives "***5". The minus sign stands before the fill. Radices 0,
    // 1 and 37 fall back to decimal.
    struct Case {
        std::string name;
        CounterRecord counter;
        std::string text;
    } cases[] = {
        {"hex", Counter(16, 255), "FF"},
        {"binary", Counter(2, 5), "101"},
        {"decimal zero", Counter(10, 0), "0"},
        {"radix 36", Counter(36, 35), "Z"},
        {"radix 36 two digits", Counter(36, 36 * 2 + 10), "2A"},
        {"octal", Counter(8, 64), "100"},
        {"letters: 0 is A", Counter(26, 0), "A"},
        {"letters: 25 is Z", Counter(26, 25), "Z"},
        {"letters: 27 is BB", Counter(26, 27), "BB"},
        {"binary filled to the widest of start, limit, reset", Counter(2, 5, '0', 0, 7, 0), "101"},
        {"binary 1 filled to 3", Counter(2, 1, '0', 0, 7, 0), "001"},
        {"fill from the start value", Counter(10, 5, '0', 5, 10, 1), "05"},
        {"fill from the reset value", Counter(10, 5, '*', 0, 9, 1000), "***5"},
        {"longer than the width is whole", Counter(10, 12345, '0', 0, 99, 0), "12345"},
        {"letters filled with A", Counter(26, 1, 'A', 0, 26 * 26, 0), "AAB"},
        {"negative value", Counter(10, -7), "-7"},
        {"negative value filled", Counter(10, -7, '0', 0, 100, 0), "-007"},
        {"radix 1 shows decimal", Counter(1, 42), "42"},
        {"radix 0 shows decimal", Counter(0, 42), "42"},
        {"radix 37 shows decimal", Counter(37, 42), "42"},
    };
    for (Case& c : cases) {
        FormatCounter(c.counter);
        EXPECT_EQ(c.counter.Text, c.text) << c.name;
    }
}

TEST(Counter, PrefixAndSuffixSurroundTheNumber)
{
    CounterRecord c = Counter(2, 1, '0', 0, 7, 0);
    c.Prefix = "S";
    c.Suffix = "/";
    FormatCounter(c);
    EXPECT_EQ(c.Text, "S001/");
}

TEST(Counter, TextIsCutTo99Characters)
{
    // 60 + 3 + 60 is 123 characters, and cutting to 99 leaves 36 of the suffix: 60 + 3 + 36 = 99.
    CounterRecord c = Counter(10, 123);
    c.Prefix = std::string(60, 'p');
    c.Suffix = std::string(60, 's');
    FormatCounter(c);
    EXPECT_EQ(c.Text, std::string(60, 'p') + "123" + std::string(36, 's'));
}

// Resets the counter, then records the value before each step. The record is taken by value, so
// the caller's copy is left as it was.
std::vector<int32_t> Values(CounterRecord c, int steps)
{
    std::vector<int32_t> values;
    ResetCounter(c);
    for (int i = 0; i < steps; ++i) {
        values.push_back(c.Value);
        StepCounter(c);
    }
    return values;
}

TEST(Counter, StepsRepeatAndWrap)
{
    // Counting down by 1 from reset 3 with limit 0, the step after 0 returns to 3.
    CounterRecord down = Counter(10, 0, 0, 3, 0, 3);
    down.Step = -1;
    down.RepeatCount = 1;
    EXPECT_EQ(Values(down, 7), (std::vector<int32_t>{3, 2, 1, 0, 3, 2, 1}));

    // Counting up from 1, the step past limit 3 returns to reset 1.
    CounterRecord up = Counter(10, 0, 0, 1, 3, 1);
    up.Step = 1;
    up.RepeatCount = 1;
    EXPECT_EQ(Values(up, 5), (std::vector<int32_t>{1, 2, 3, 1, 2}));

    CounterRecord still = up;
    still.Step = 0;
    // With step 0 the value stays at its reset on every step.
    EXPECT_EQ(Values(still, 4), (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST(Counter, RepeatCountHoldsEachValue)
{
    // With RepeatCount 3 each value shows three times. RepeatsLeft counts 3, 2, 1, and on the next
    // step the value moves by 5 and RepeatsLeft goes back to 3.
    CounterRecord c = Counter(10, 0, 0, 10, 100, 10);
    c.Step = 5;
    c.RepeatCount = 3;
    ResetCounter(c);
    std::vector<int32_t> values, left;
    for (int i = 0; i < 7; ++i) {
        values.push_back(c.Value);
        left.push_back(c.RepeatsLeft);
        StepCounter(c);
    }
    EXPECT_EQ(values, (std::vector<int32_t>{10, 10, 10, 15, 15, 15, 20}));
    EXPECT_EQ(left, (std::vector<int32_t>{3, 2, 1, 3, 2, 1, 3}));
}

TEST(Counter, StepPastTheNumberRangeWraps)
{
    // 2147483600 + 100 passes the int32 range, and the counter lands on reset 7 instead of a
    // wrapped negative number.
    CounterRecord c = Counter(10, 2147483600, 0, 0, 2147483647, 7);
    c.Step = 100;
    c.RepeatCount = 1;
    c.RepeatsLeft = 1;
    StepCounter(c);
    EXPECT_EQ(c.Value, 7);
}

} // namespace
