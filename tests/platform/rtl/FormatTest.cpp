/*
 * Checks Format, FormatBuf, WideFormat and WideFormatBuf against tables of format strings,
 * arguments and expected text. Each table row runs under SCOPED_TRACE, so a failing row names its
 * format string. The specifier table covers width, precision, left alignment, explicit argument
 * indexes and '*' values taken from the argument list. The error table expects EConvertError with
 * an exact message, checked through Raises. Other tests check that a TVarRec keeps its text after
 * the variable it was built from is gone, that TFormatSettings supplies separators and currency,
 * and that the buffer variants stop at the buffer size.
 */
#include "platform/rtl/Format.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntConv.h"

#include "tests/platform/rtl/Raises.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

// Each row is one format string, its arguments and the exact text Format must return. The rows
// share no state, so their order does not matter.
TEST(Format, Specifiers)
{
    // A class string argument, so %s is tried with an AnsiString as well as with plain character
    // pointers.
    const AnsiString name = "Zelt";
    struct Row {
        const char* format;
        // Built from brace lists of mixed types, so each TVarRec records which kind of value it
        // holds.
        std::vector<TVarRec> args;
        const char* text;
    } rows[] = {
        {"plain", {}, "plain"},
        {"100%%", {}, "100%"},
        {"%d", {42}, "42"},
        {"%d", {-7}, "-7"},
        {"%D", {42}, "42"},
        {"%5d|", {42}, "   42|"},
        {"%-5d|", {42}, "42   |"},
        {"%.3d", {-5}, "-005"},
        {"%0.3d", {7}, "007"},
        {"%.2d:%.2d", {9, 5}, "09:05"},
        {"%02d", {5}, " 5"}, // "0" is a width here, not a fill
        {"%d", {INT64_MIN}, "-9223372036854775808"},
        {"%u", {-1}, "4294967295"},
        {"%u", {int64_t(-1)}, "18446744073709551615"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%x", {int64_t(-1)}, "FFFFFFFFFFFFFFFF"},
        {"%.8X%.8X", {0x1234, 0xABCDu}, "000012340000ABCD"},
        {"%d", {4294967295u}, "4294967295"},
        {"%d", {uint8_t(200)}, "200"},
        {"%s", {"abc"}, "abc"},
        {"%s", {name}, "Zelt"},
        {"%.2s", {name}, "Ze"},
        {"%6s|%-6s|", {name, name}, "  Zelt|Zelt  |"},
        {"%s", {'x'}, "x"},
        {"%s", {static_cast<const char*>(nullptr)}, ""},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {1234.5}, "1.23E+003"},
        {"%e", {-0.00012}, "-1.20000000000000E-004"},
        {"%f", {1234.5}, "1234.50"},
        {"%.0f", {2.5}, "3"},
        {"%.3f", {2.0}, "2.000"},
        {"%8.1f|", {3.14159}, "     3.1|"},
        {"%g", {1234.5}, "1234.5"},
        {"%g", {0.5}, "0.5"},
        {"%.3g", {1234.5}, "1.23E003"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.0n", {1234567.891}, "1,234,568"},
        {"%m", {1234.5}, "$1,234.50"},
        {"%m", {-1234.5}, "($1,234.50)"},
        {"%.0m", {2.5}, "$3"},
        {"%d %d %0:d %1:d", {10, 20}, "10 20 10 20"},
        {"%1:s %s %0:s", {"a", "b", "c"}, "b c a"},
        {"%*d|", {5, 42}, "   42|"},
        {"%-*d|", {4, 1}, "1   |"},
        {"%.*f", {1, 2.25}, "2.3"},
        {"%.*d", {3, 7}, "007"},
        {"%*.*f|", {7, 2, 3.14159}, "   3.14|"},
        {"%s=%d", {"READ_DENSITY", 50}, "READ_DENSITY=50"},
        {"%s: WSAStartup error #%d", {"wsock32.dll", 10091}, "wsock32.dll: WSAStartup error #10091"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        // An explicit index moves the running argument position. In "%1:s %s %0:s" with a, b, c,
        // %1: takes b, the plain %s then takes the next one, c, and %0: takes a. With "%.3d" and
        // -5, the precision counts digits only, so the sign comes in front of "005".
        EXPECT_EQ(Format(r.format, r.args), r.text);
    }
}

TEST(Format, PointersAreHexadecimalAddresses)
{
    // Any local will do; only its address is formatted.
    int x = 0;
    AnsiString text = Format("%p", {&x});
    // %p pads to two hex digits per pointer byte, which is 16 characters on a 64-bit build.
    EXPECT_EQ(text.size(), sizeof(void*) * 2);
    // The "$" prefix makes StrToInt64 read the text as hexadecimal, which turns it back into the
    // address for comparison.
    EXPECT_EQ(StrToInt64("$" + text), int64_t(reinterpret_cast<uintptr_t>(&x)));
    // A null pointer still gives the full width, all zeros.
    EXPECT_EQ(Format("%p", {nullptr}), AnsiString(sizeof(void*) * 2, '0'));
}

TEST(Format, BadFormatsAndArgumentsRaiseInsteadOfGuessing)
{
    struct Row {
        const char* format;
        std::vector<TVarRec> args;
        // The whole expected message, including the quoted format.
        const char* message;
    } rows[] = {
        {"%d", {"text"}, "Format '%d' invalid or incompatible with argument"},
        {"%d", {2.5}, "Format '%d' invalid or incompatible with argument"},
        {"%d", {true}, "Format '%d' invalid or incompatible with argument"},
        {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
        {"%s", {5}, "Format '%s' invalid or incompatible with argument"},
        {"%p", {5}, "Format '%p' invalid or incompatible with argument"},
        {"%x", {'c'}, "Format '%x' invalid or incompatible with argument"},
        {"%z", {1}, "Format '%z' invalid or incompatible with argument"},
        {"%ld", {1}, "Format '%ld' invalid or incompatible with argument"},
        {"100% sure", {}, "Format '100% sure' invalid or incompatible with argument"},
        {"%", {}, "Format '%' invalid or incompatible with argument"},
        {"%5", {}, "Format '%5' invalid or incompatible with argument"},
        {"%*d", {"5", 1}, "Format '%*d' invalid or incompatible with argument"},
        {"%1234567d", {1}, "Format '%1234567d' invalid or incompatible with argument"},
        {"%.9999999f", {1.0}, "Format '%.9999999f' invalid or incompatible with argument"},
        {"%d %d", {1}, "No argument for format '%d %d'"},
        {"%s", {}, "No argument for format '%s'"},
        {"%2:d", {1, 2}, "No argument for format '%2:d'"},
        {"%*d", {}, "No argument for format '%*d'"},
        // The message quotes at most 31 characters of the format.
        {"This format is far too long to quote: %d",
         {"x"},
         "Format 'This format is far too long to ' invalid or incompatible with argument"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        // Raises is given the expected message as well as the exception class, so a right class
        // with a wrong message also fails.
        EXPECT_TRUE(Raises<EConvertError>([&] { Format(r.format, r.args); }, r.message));
    }
}

TEST(Format, ArgumentsOutliveTheVariablesTheyWereMadeFrom)
{
    // Declared outside the block so that it outlives both strings it is built from.
    std::vector<TVarRec> args;
    {
        AnsiString temporary = "kept";
        // The AnsiString variable ends at the closing brace. The Format call below still reads
        // "kept", so the record must not depend on that variable.
        args.emplace_back(temporary);
        // A WideString temporary ends even sooner, at the end of this statement.
        args.emplace_back(WideString(u"wide"));
    }
    // A wide argument in an 8-bit format comes out as its 8-bit text.
    EXPECT_EQ(Format("%s %s", args), "kept wide");
}

TEST(Format, SettingsGiveTheSeparators)
{
    // A default TFormatSettings with four fields replaced; the other fields keep whatever defaults
    // the type gives.
    TFormatSettings s;
    s.DecimalSeparator = ',';
    s.ThousandSeparator = ' ';
    s.CurrencyString = "kr";
    s.CurrencyFormat = 3;
    std::vector<TVarRec> args{1234.5};
    // %.1f uses the decimal separator only, with no thousands grouping, unlike %n.
    EXPECT_EQ(Format("%.1f", args, s), "1234,5");
    // %n without a precision shows two decimals, as in the Specifiers table, and groups with the
    // space separator from s.
    EXPECT_EQ(Format("%n", args, s), "1 234,50");
    // %m takes the currency string and CurrencyFormat from s. Here the amount comes first and "kr"
    // after it, in place of the "$" prefix of the defaults.
    EXPECT_EQ(Format("%m", args, s), "1 234,50 kr");
}

TEST(Format, FormatBufWritesAtMostTheBufferSize)
{
    // Seven '#' plus the terminating zero fill all eight bytes, so any byte written past the limit
    // would show.
    char buffer[8] = "#######";
    std::vector<TVarRec> args{123456};
    const AnsiString fmt = "id=%d";
    // With room for 5 characters, "id=123456" is cut to "id=12" and 5 is returned. The last two
    // '#' stay, so nothing is written past the limit, not even a terminator.
    unsigned n = FormatBuf(buffer, 5, fmt.data(), unsigned(fmt.size()), args);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(AnsiString(buffer, 7), "id=12##");
    n = FormatBuf(buffer, 8, fmt.data(), 3, args); // only "id=" of the format
    // Formatting stops before any %d is reached, so the unused argument raises no error.
    EXPECT_EQ(n, 3u);
}

TEST(Format, WideFormatMixesWideAndAnsiArguments)
{
    // A wide argument goes into a wide format unchanged, even a character the 8-bit code page
    // lacks.
    EXPECT_EQ(WideFormat(u"%s=%d", {u"\u4E2D", 5}), u"\u4E2D=5");
    // An 8-bit argument is read in the ANSI code page (Windows-1252 here).
    EXPECT_EQ(WideFormat(u"%s|%s", {"caf\xE9", u'\u20AC'}), u"caf\u00E9|\u20AC");
    // Width, precision and left alignment work as in Format: 2.25 at one decimal gives 2.3, padded
    // to five columns.
    EXPECT_EQ(WideFormat(u"%5.1f|%-3s|", {2.25, u"ab"}), u"  2.3|ab |");
    // The %% escape also works in a wide format.
    EXPECT_EQ(WideFormat(u"100%%", {}), u"100%");
    // A wide argument in an 8-bit format goes through the code page.
    EXPECT_EQ(Format("%s", {WideString(u"\u00E9\u4E2D")}), "\xE9?");
    // The error message is 8-bit, so the é of the wide format appears there as its code page byte.
    EXPECT_TRUE(Raises<EConvertError>([&] { WideFormat(u"%d \u00E9", {u"x"}); },
                                      "Format '%d \xE9' invalid or incompatible with argument"));

    // Four wide characters with no room for a terminator.
    WideChar buffer[4];
    const WideString fmt = u"%d";
    // 123456 is cut to its first four digits, and 4 is returned, counted in characters rather than
    // bytes.
    EXPECT_EQ(WideFormatBuf(buffer, 4, fmt.data(), unsigned(fmt.size()), std::vector<TVarRec>{123456}), 4u);
    EXPECT_EQ(WideString(buffer, 4), u"1234");
}
