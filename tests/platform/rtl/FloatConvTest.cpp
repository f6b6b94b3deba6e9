/*
 * Tests the floating-point formatting and parsing routines: decimal digit extraction, general,
 * fixed and currency formats, picture formatting and parsing text into a double. Most tests are
 * tables of a value and its expected text. Two randomised tests check that the picture writer
 * agrees with the fixed formats, and that seventeen digits in exponent form read back as the same
 * double. Formatting takes separators and currency settings from a TFormatSettings passed in or
 * from the global settings; tests that change the globals put them back with SettingsGuard.
 */
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/Exceptions.h"

#include "tests/platform/rtl/Raises.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Restores the runtime's settings after a test that changes them.
struct SettingsGuard {
    // Assigning a default-constructed TFormatSettings restores the defaults the other tables rely
    // on, such as the "." separator and the "$" currency sign.
    ~SettingsGuard() { FormatSettings = TFormatSettings(); }
};

} // namespace

TEST(FloatConv, FloatToDecimalRoundsHalvesAwayFromZero)
{
    struct Row {
        double value;
        int precision, decimals;
        const char* digits;
        int exponent;
        bool negative;
    } rows[] = {
        {1234.5, 15, 9999, "12345", 4, false},
        {0.125, 18, 2, "13", 0, false}, // exact half: up
        {1.005, 18, 2, "1", 1, false},  // 1.00499999... in binary: down
        {-2.5, 18, 0, "3", 1, true},
        {0.6, 18, 0, "1", 1, false},
        {0.4, 18, 0, "", 0, false}, // rounded to zero: no sign
        {-0.004, 18, 2, "", 0, false},
        {0.05, 18, 1, "1", 0, false},
        {9.96, 2, 9999, "1", 2, false}, // carry into a new digit
        {1.0 / 3, 15, 9999, "333333333333333", 0, false},
        {0, 15, 9999, "", 0, false},
    };
    // Digits are rounded both to Precision significant digits and to Decimals places after the
    // point. Exponent places the point relative to the first digit, so 1234.5 gives digits 12345
    // with exponent 4. Trailing zeros are dropped, and a zero result has no digits, exponent 0 and
    // no sign.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        TFloatRec rec;
        FloatToDecimal(rec, r.value, r.precision, r.decimals);
        EXPECT_EQ(rec.Digits, r.digits);
        EXPECT_EQ(rec.Exponent, r.exponent);
        EXPECT_EQ(rec.Negative, r.negative);
    }
    TFloatRec rec;
    // Infinity and NaN are marked by special Exponent values instead of digits.
    FloatToDecimal(rec, std::numeric_limits<double>::infinity(), 15, 0);
    EXPECT_EQ(rec.Exponent, FloatInfinite);
    FloatToDecimal(rec, std::nan(""), 15, 0);
    EXPECT_EQ(rec.Exponent, FloatNaN);
}

TEST(FloatConv, FloatToStrGivesTheShortestGeneralForm)
{
    struct Row {
        double value;
        const char* text;
    } rows[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {1234.5, "1234.5"},
        {-0.5, "-0.5"},
        {100, "100"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {123456789012345678.0, "1.23456789012346E17"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.5e-7, "1.5E-7"},
        {-2.5e-10, "-2.5E-10"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
    };
    // Up to fifteen significant digits print in plain form. 1e15 has sixteen integer digits, so it
    // switches to exponent form, as do values below 0.0001; exponents carry no plus sign or
    // leading zeros.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(FloatToStr(r.value), r.text);
    }
}

TEST(FloatConv, FloatToStrFFormats)
{
    struct Row {
        double value;
        TFloatFormat format;
        int precision, digits;
        const char* text;
    } rows[] = {
        {1234.5678, ffFixed, 8, 2, "1234.57"},
        {1234.5678, ffFixed, 15, 0, "1235"},
        {-0.001, ffFixed, 15, 2, "0.00"},
        {0.5, ffFixed, 15, 3, "0.500"},
        {1234.5678, ffFixed, 3, 2, "1.23E03"}, // more digits than the precision
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {-1234.5, ffNumber, 15, 1, "-1,234.5"},
        {999.5, ffNumber, 15, 0, "1,000"},
        {1234.5678, ffExponent, 4, 2, "1.235E+03"},
        {0.00012, ffExponent, 3, 0, "1.20E-4"},
        {0, ffExponent, 3, 2, "0.00E+00"},
        {1234.5, ffGeneral, 3, 0, "1.23E3"},
        {1234.5, ffGeneral, 15, 0, "1234.5"},
        {1234.5, ffCurrency, 15, 2, "$1,234.50"},
        {-1234.5, ffCurrency, 15, 2, "($1,234.50)"},
        {0.004, ffCurrency, 15, 2, "$0.00"},
    };
    // ffFixed falls back to exponent form when the integer part needs more digits than the
    // precision, as 1234.5678 does at precision 3. ffNumber adds thousand separators. ffExponent
    // always signs the exponent and pads it to at least the given digit count. With the default
    // layout ffCurrency puts negatives in parentheses.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(FloatToStrF(r.value, r.format, r.precision, r.digits), r.text);
    }
}

TEST(FloatConv, CurrencyLayoutsFollowTheSettings)
{
    SettingsGuard guard;
    CurrencyString = "EUR";
    const char* negative[] = {"(EUR1.50)", "-EUR1.50",  "EUR-1.50",   "EUR1.50-",  "(1.50EUR)", "-1.50EUR",
                              "1.50-EUR",  "1.50EUR-",  "-1.50 EUR",  "-EUR 1.50", "1.50 EUR-", "EUR 1.50-",
                              "EUR -1.50", "1.50- EUR", "(EUR 1.50)", "(1.50 EUR)"};
    for (int layout = 0; layout < 16; ++layout) {
        SCOPED_TRACE(layout);
        // NegCurrFormat picks one of sixteen placements of the sign or parentheses, the currency
        // string and a space; the table holds the text expected for each index.
        NegCurrFormat = BYTE(layout);
        EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2), negative[layout]);
    }
    const char* positive[] = {"EUR1.50", "1.50EUR", "EUR 1.50", "1.50 EUR"};
    for (int layout = 0; layout < 4; ++layout) {
        // CurrencyFormat picks one of four positive layouts in the same way.
        CurrencyFormat = BYTE(layout);
        EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 15, 2), positive[layout]);
    }
}

TEST(FloatConv, FormatFloatPictures)
{
    // The class library's own table of pictures, and more.
    struct Row {
        const char* picture;
        double value;
        const char* text;
    } rows[] = {
        {"", 1234, "1234"},
        {"", -1234, "-1234"},
        {"", 0.5, "0.5"},
        {"", 0, "0"},
        {"0", 1234, "1234"},
        {"0", -1234, "-1234"},
        {"0", 0.5, "1"},
        {"0", 0, "0"},
        {"0.00", 1234, "1234.00"},
        {"0.00", -1234, "-1234.00"},
        {"0.00", 0.5, "0.50"},
        {"0.00", 0, "0.00"},
        {"#.##", 1234, "1234"},
        {"#.##", -1234, "-1234"},
        {"#.##", 0.5, ".5"},
        {"#.##", 0, ""},
        {"#,##0.00", 1234, "1,234.00"},
        {"#,##0.00", -1234, "-1,234.00"},
        {"#,##0.00", 0.5, "0.50"},
        {"#,##0.00", 0, "0.00"},
        {"#,##0.00;(#,##0.00)", 1234, "1,234.00"},
        {"#,##0.00;(#,##0.00)", -1234, "(1,234.00)"},
        {"#,##0.00;(#,##0.00)", 0.5, "0.50"},
        {"#,##0.00;(#,##0.00)", 0, "0.00"},
        {"#,##0.00;;Zero", 1234, "1,234.00"},
        {"#,##0.00;;Zero", -1234, "-1,234.00"},
        {"#,##0.00;;Zero", 0.5, "0.50"},
        {"#,##0.00;;Zero", 0, "Zero"},
        {"0.000E+00", 1234, "1.234E+03"},
        {"0.000E+00", -1234, "-1.234E+03"},
        {"0.000E+00", 0.5, "5.000E-01"},
        {"0.000E+00", 0, "0.000E+00"},
        {"#.###E-0", 1234, "1.234E3"},
        {"#.###E-0", -1234, "-1.234E3"},
        {"#.###E-0", 0.5, "5E-1"},
        {"#.###E-0", 0, "0E0"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0", 5, "5"},
        {"0,000", 5, "0,005"},
        {"###.#", 12.34, "12.3"},
        {"###.#", 12.36, "12.4"},
        {"###.#", 0.04, ""},
        {"0.00", 0.125, "0.13"},
        {"0.00", 1.005, "1.00"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.0", -0.04, "0.0"},
        {"00000", 42, "00042"},
        {".00", 12.5, "12.50"},
        {"0.##", 5, "5"},
        {"0.0#", 1.5, "1.5"},
        {"\"$\"#,##0.00", 1234.5, "$1,234.50"},
        {"'Total: '0.0' mm'", 53.25, "Total: 53.3 mm"},
        {"0;minus 0", -3, "minus 3"},
        {"0.00", 1e20, "1E20"},
        {"0.00", std::numeric_limits<double>::infinity(), "INF"},
    };
    // A picture has up to three sections separated by semicolons, for positive, negative and zero
    // values, and an empty negative section reuses the positive one with a minus sign. "0" forces
    // a digit, "#" shows one only when significant, and a "," anywhere turns on thousand grouping.
    // Quoted text is copied as it is, a value that rounds to zero shows no minus sign, and values
    // too large for the picture fall back to general form.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.picture) + " of " + std::to_string(r.value));
        EXPECT_EQ(FormatFloat(r.picture, r.value), r.text);
    }
}

TEST(FloatConv, SeparatorsComeFromTheSettings)
{
    TFormatSettings german;
    german.DecimalSeparator = ',';
    german.ThousandSeparator = '.';
    // With these separators "." groups thousands and "," is the decimal point, for output and
    // parsing alike, so "1.5" no longer parses.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, german), "1.234,50");
    EXPECT_EQ(FloatToStr(0.5, german), "0,5");
    EXPECT_EQ(StrToFloat("1,5", german), 1.5);
    EXPECT_THROW(StrToFloat("1.5", german), EConvertError);
    // The global settings stay as they were.
    EXPECT_EQ(FloatToStr(0.5), "0.5");

    // From here the global separator is changed, and the guard restores it when the test ends,
    // even after a failure.
    SettingsGuard guard;
    DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(2.25), "2,25");
    EXPECT_EQ(StrToFloat("2,25"), 2.25);
}

TEST(FloatConv, StrToFloatReadsOnlyWholeNumbers)
{
    struct Row {
        const char* text;
        bool valid;
        double value;
    } rows[] = {
        {"1.5", true, 1.5},  {" 1.5 ", true, 1.5}, {"-.5", true, -0.5},  {"+5.", true, 5},
        {"1e3", true, 1000}, {"1E-2", true, 0.01}, {"2.5e+1", true, 25}, {"007", true, 7},
        {"1e-400", true, 0}, {".", false, 0},      {"", false, 0},       {"-", false, 0},
        {"1e", false, 0},    {"1e+", false, 0},    {"e5", false, 0},     {"1,5", false, 0},
        {"1,000", false, 0}, {"0x10", false, 0},   {"inf", false, 0},    {"nan", false, 0},
        {"1e400", false, 0}, {"1.5x", false, 0},   {"1 5", false, 0},    {"\t1", false, 0},
    };
    // Accepted: surrounding spaces, a sign, no digit on one side of the point, and an exponent;
    // rejected: tabs, thousand separators, hex, inf, nan and trailing text. An underflow such as
    // 1e-400 gives 0, while an overflow such as 1e400 is invalid; TryStrToFloat reports failure by
    // its result and StrToFloatDef by returning the default.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        double v = -1;
        EXPECT_EQ(TryStrToFloat(r.text, v), r.valid);
        if (r.valid) {
            EXPECT_DOUBLE_EQ(v, r.value);
        }
        EXPECT_DOUBLE_EQ(StrToFloatDef(r.text, 42), r.valid ? r.value : 42);
    }
    EXPECT_TRUE(
        Raises<EConvertError>([&] { StrToFloat("12,5"); }, "'12,5' is not a valid floating point value"));
}

TEST(FloatConv, TextRoundTripsThroughFloatToStr)
{
    // The tolerance is relative, 1e-14 of the value, since fifteen-digit text need not give back
    // the exact double.
    for (double v : {0.1, 53.3, -1234.5678, 1e-5, 6.02214076e23, 1.0 / 7}) {
        SCOPED_TRACE(v);
        double back = StrToFloat(FloatToStr(v));
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14);
    }
}

TEST(FloatConv, PicturesAndFixedFormatsAgree)
{
    // Two ways to the same text: the picture writer and the fixed formats.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-6, 14);
    for (int round = 0; round < 2000; ++round) {
        // Magnitudes run up to about 1e15 with either sign; the exponent-form trace shows the
        // value in full when an assertion fails.
        double v = mantissa(random) * std::pow(10.0, exponent(random));
        SCOPED_TRACE(FloatToStrF(v, ffExponent, 17, 0));
        ASSERT_EQ(FormatFloat("0.00", v), FloatToStrF(v, ffFixed, 18, 2));
        ASSERT_EQ(FormatFloat("#,##0.000", v), FloatToStrF(v, ffNumber, 18, 3));
        ASSERT_EQ(FormatFloat("0", v), FloatToStrF(v, ffFixed, 18, 0));
    }
}

TEST(FloatConv, SeventeenDigitsGiveTheSameDoubleBack)
{
    std::mt19937_64 random(5);
    for (int round = 0; round < 2000; ++round) {
        // Random bit patterns reach subnormals and extreme exponents; infinities and NaNs are
        // skipped, so only finite values are compared.
        uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v))
            continue;
        // Seventeen significant digits identify any double, so parsing the text must return
        // exactly the same value, not merely a near one.
        AnsiString text = FloatToStrF(v, ffExponent, 17, 0);
        ASSERT_EQ(StrToFloat(text), v) << text;
    }
}
