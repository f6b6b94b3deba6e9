// What the diagnostics window sends and how it reads what comes back, without
// a window or a printer: the command table, commands built from typed texts,
// bits and panel colours, distances, numbers, gauge positions and the serial
// page's counts and character codes.
#include "diagnostics/DiagnosticsValues.h"
#include "diagnostics/DiagnosticsCommands.h"
#include "label/MainWindowServices.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace DC = DiagnosticsCommands;

namespace {

// Each case hands the table entry's escape and keyword forms to the chooser, with an empty third
// argument, and expects the text on the wire. Some formats carry a fixed parameter after their
// keyword (TestFormat(3) sends " 10"), while formats 1 and 16 send none; the diagnostics-mode and
// LED entries expect the escape form.
TEST(DiagnosticsCommandsTest, TheChooserSendsTheKeywordFormOrTheEscapeForm)
{
    const struct {
        TDiagnosticsCommand Command;
        const char* Sent;
    } cases[] = {
        {DC::HeadSolenoid, "TEST_HEAD_SOLENOID"},   {DC::InputLevels, "READ_INK_LOW\r\nREAD_INPUT_LEVELS"},
        {DC::PrintLabel, "REQUEST_PRINT"},          {DC::AutoPrintOn, "SET_AUTOPRINT 1"},
        {DC::ClutchSolenoid, "TEST_FOIL_SOLENOID"}, {DC::EnterDiagnosticsMode, "\x1bR4199"},
        {DC::ExitDiagnosticsMode, "\x1bR4100"},     {DC::RedLed, "\x1bR4113"},
        {DC::TestFormat(1), "TEST_FORMAT_1"},       {DC::TestFormat(2), "TEST_FORMAT_2 2"},
        {DC::TestFormat(3), "TEST_FORMAT_3 10"},    {DC::TestFormat(4), "TEST_FORMAT_4 1"},
        {DC::TestFormat(16), "TEST_FORMAT_16"},
    };
    // Streaming the expected text names the failing entry, since several cases share the same
    // command type.
    for (const auto& c : cases)
        EXPECT_EQ(ChooseCommand(c.Command.Escape, c.Command.Keyword, ""), c.Sent) << c.Sent;
    // The escape forms the table keeps beside the keywords.
    EXPECT_STREQ(DC::TestFormat(11).Escape, "\x1bR401020");
    // Formats 11 and 14 are checked only for their escape strings, which the chooser cases above
    // never reach.
    EXPECT_STREQ(DC::TestFormat(14).Escape, "\x1bR401310");
    // Formats 0 and 17, on either side of the 1 to 16 range used above, are expected to have an
    // empty keyword.
    EXPECT_STREQ(DC::TestFormat(17).Keyword, "");
    EXPECT_STREQ(DC::TestFormat(0).Keyword, "");
}

// A typed value is appended after one space exactly as typed: empty, padded, non-numeric and
// accented text all pass, with é going out as the single byte 0xE9. Any control character (CR, LF,
// tab, ESC, DEL, U+0085, U+2028) refuses the whole command, so a value cannot smuggle in a second
// command line.
TEST(DiagnosticsCommandsTest, TypedValuesGoInWholeOrNotAtAll)
{
    const struct {
        const char16_t* Value;
        const char* Command; // "" when refused
    } cases[] = {
        {u"2", "SET_TEST_TIME 2"},
        {u"", "SET_TEST_TIME "},
        {u" 12 ", "SET_TEST_TIME  12 "},
        {u"abc", "SET_TEST_TIME abc"},
        {u"\u00e9t\u00e9", "SET_TEST_TIME \xe9t\xe9"},
        {u"2\r\nSET_DEFAULT_PRINTER", ""},
        {u"2\n", ""},
        {u"\t2", ""},
        {u"2\x1b", ""},
        {u"2\x7f", ""},
        {u"2\u0085", ""},
        {u"2\u2028", ""},
    };
    for (const auto& c : cases) {
        // value_or("") maps a refusal to "", which stays distinct from an accepted empty value
        // because that still gives "SET_TEST_TIME ".
        std::optional<AnsiString> command = CommandWithValue("SET_TEST_TIME", c.Value);
        EXPECT_EQ(command.value_or(""), c.Command) << WideToAnsi(c.Value);
    }
    // A NUL inside the text counts as the control character it is.
    EXPECT_FALSE(CommandWithValue("TEST_PARAM_1", std::u16string(u"2\0X", 3)));

    // The block is a header line, then one indented KEY=value line per voltage, each ending in
    // CRLF, including the last.
    EXPECT_EQ(*BoardVoltagesCommand(u"104", u"118"),
              "SET_BOARD_VOLTAGES\r\n  LOW_VOLTAGE=104\r\n  HIGH_VOLTAGE=118\r\n");
    EXPECT_EQ(*BoardVoltagesCommand(u"", u""), "SET_BOARD_VOLTAGES\r\n  LOW_VOLTAGE=\r\n  HIGH_VOLTAGE=\r\n");
    // A CRLF in the low value would add a forged HIGH_VOLTAGE line, so the whole block is refused.
    EXPECT_FALSE(BoardVoltagesCommand(u"104\r\n  HIGH_VOLTAGE=999", u"118"));
    EXPECT_FALSE(BoardVoltagesCommand(u"104", u"1\n"));

    // Any non-negative model number is sent as typed; -1 gives no command.
    EXPECT_EQ(*SetModelCommand(0), "SET_MODEL 0");
    EXPECT_EQ(*SetModelCommand(7), "SET_MODEL 7");
    EXPECT_FALSE(SetModelCommand(-1));

    // An empty pattern still yields a label: escape "R43" and a keyword block that ends in
    // "PRINT_CYCLE " with its trailing space.
    std::optional<TDebugLabel> label = DebugLabelCommand(u"");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Escape, "R43");
    const std::string ending = "SET_AUTOPRINT 1\r\n  PRINT_CYCLE ";
    EXPECT_EQ(label->Keyword.substr(label->Keyword.size() - ending.size()), ending);
    // rfind with start position 0 only matches at the front, so this checks the block's opening
    // lines.
    EXPECT_EQ(label->Keyword.rfind("LABEL_TITLE label\r\nSET_FAX_MODE 1\r\n", 0), 0u);
    label = DebugLabelCommand(u"P[1]A[20]");
    EXPECT_EQ(label->Escape, "R43P[1]A[20]");
    // 23 is the length of "  PRINT_CYCLE P[1]A[20]": 2 spaces, 11 letters, 1 space and 9 pattern
    // characters.
    EXPECT_EQ(label->Keyword.substr(label->Keyword.size() - 23), "  PRINT_CYCLE P[1]A[20]");
    // A line break in the pattern would add its own command line after PRINT_CYCLE, so the label
    // is refused.
    EXPECT_FALSE(DebugLabelCommand(u"P[1]\r\nDELETE_LABEL"));
}

// The panels' colours for a reply: R lit, m not.
template <size_t N> std::string Colours(const std::array<TInputPanel, N>& panels, const char* reply)
{
    std::string colours;
    // ReplyBits is dereferenced without a check, so every reply given to Colours must parse.
    const int16_t bits = *ReplyBits(reply);
    for (const TInputPanel& panel : panels)
        colours += InputColour(panel, bits) == InputActiveColour ? 'R' : 'm';
    return colours;
}

// For example, "128" sets only bit 7: the last panel lights, and the print signal, active on a
// clear bit 0, lights too, giving "RmmmmR".
TEST(DiagnosticsValuesTest, BitsLightTheirPanels)
{
    // The interrupt activity: print signal (active on a clear bit), then the
    // encoders, head FIFO, magazine lock and trigger, bits 0 and 3 to 7.
    EXPECT_EQ(Colours(InterruptActivityPanels, "0"), "Rmmmmm");
    EXPECT_EQ(Colours(InterruptActivityPanels, "1"), "mmmmmm");
    EXPECT_EQ(Colours(InterruptActivityPanels, "255"), "mRRRRR");
    EXPECT_EQ(Colours(InterruptActivityPanels, "8"), "RRmmmm");
    EXPECT_EQ(Colours(InterruptActivityPanels, "128"), "RmmmmR");
    // Input levels, bit 8 down to bit 0; replies are 16-bit signed numbers.
    EXPECT_EQ(Colours(InputLevelPanels, "511"), "RRRRRRRRR");
    EXPECT_EQ(Colours(InputLevelPanels, "0"), "mmmmmmmmm");
    // 257 is 256 + 1, so bits 8 and 0 light the first and last panels only.
    EXPECT_EQ(Colours(InputLevelPanels, "257"), "RmmmmmmmR");
    // Replies are taken as 16-bit signed values: -1 has all bits set, 65536 keeps none and 32768
    // reads back as -32768. A leading '+' is allowed; spaces, hex, fractions, trailing letters, a
    // lone sign and "99999999999" are refused.
    EXPECT_EQ(Colours(InputLevelPanels, "-1"), "RRRRRRRRR");
    EXPECT_EQ(Colours(InputLevelPanels, "65536"), "mmmmmmmmm");
    EXPECT_EQ(*ReplyBits("32768"), -32768);
    for (const char* bad : {"", " 1", "1 ", "0x10", "$10", "1.0", "12a", "+", "-", "99999999999"})
        EXPECT_FALSE(ReplyBits(bad)) << bad;
    EXPECT_EQ(*ReplyBits("+7"), 7);

    // Only the exact reply "1" shows ink low; "01", padded text and an empty reply stay idle.
    for (auto [reply, colour] : {std::pair{"1", InputActiveColour},
                                 {"0", InputIdleColour},
                                 {"01", InputIdleColour},
                                 {" 1", InputIdleColour},
                                 {"1 ", InputIdleColour},
                                 {"", InputIdleColour}})
        EXPECT_EQ(InkLowColour(reply), colour) << "\"" << reply << "\"";
}

// The expected distances are the reply divided by 12 and truncated toward zero: 150 gives 12.5,
// shown as 12, and -13 gives -1. int32 max is accepted and 2147483648 is refused.
TEST(DiagnosticsValuesTest, DistancesNumbersAndGauges)
{
    for (auto [reply, shown] : {std::pair{"150", "12 mm"},
                                {"11", "0 mm"},
                                {"-13", "-1 mm"},
                                {"-11", "0 mm"},
                                {"24", "2 mm"},
                                {"2147483647", "178956970 mm"}})
        EXPECT_EQ(WideToAnsi(SolenoidDistanceText(reply).value_or(u"?")), shown) << reply;
    for (const char* bad : {"", "12.5", "x", "2147483648"})
        EXPECT_FALSE(SolenoidDistanceText(bad)) << bad;

    // One decimal place with a trailing ".0" and a leading zero dropped: 24.96 rounds to 25.0,
    // shown as "25", and 0.5 shows as ".5". -5.25 rounds away from zero to "-5.3".
    for (auto [value, shown] : {std::pair{24.96, "25"},
                                {59.94, "59.9"},
                                {59.95, "60"},
                                {60.0, "60"},
                                {-5.25, "-5.3"},
                                {12.34, "12.3"},
                                {0.5, ".5"}})
        EXPECT_EQ(OneDecimal(value), shown) << value;

    // Numbers read with "." whatever the locale.
    const char separator = FormatSettings.DecimalSeparator;
    // The separator is restored right after the check; a failed EXPECT does not return, so the
    // restore still runs.
    FormatSettings.DecimalSeparator = ',';
    EXPECT_DOUBLE_EQ(ReadingNumber("24.96").value_or(-1), 24.96);
    FormatSettings.DecimalSeparator = separator;
    // Non-finite results, INF, NAN and 1e999 (which overflows), are refused like text.
    for (const char* bad : {"", "DISCONNECTED", "1.2.3", "INF", "NAN", "1e999"})
        EXPECT_FALSE(ReadingNumber(bad)) << bad;

    // 60 is where the temperature colours switch: 59.9 is still green and lime, 60 is maroon and
    // red.
    EXPECT_EQ(TemperatureColours(59.9).After, clGreen);
    EXPECT_EQ(TemperatureColours(59.9).Before, clLime);
    EXPECT_EQ(TemperatureColours(60).After, clMaroon);
    EXPECT_EQ(TemperatureColours(60).Before, clRed);
    EXPECT_EQ(TemperatureColours(-20).After, clGreen);
    // No reading, or one at or below the scale, shows no column: the tube
    // above the value is empty, not green.
    const struct {
        std::optional<double> Celsius;
        TColor After, Before;
    } thermometers[] = {
        {std::nullopt, clWhite, clGray}, {-20, clWhite, clLime},  {-10, clWhite, clLime},
        {-9.9, clGreen, clLime},         {59.9, clGreen, clLime}, {60, clMaroon, clRed},
        {500, clMaroon, clRed},
    };
    // The second argument, -10, is the scale's bottom. At or below it, or with no reading, the
    // After colour is white, and a missing reading also greys the Before colour.
    for (const auto& t : thermometers) {
        const TThermometerColours colours = ThermometerColours(t.Celsius, -10);
        // value_or(-999) only labels the missing-reading case in failure output.
        EXPECT_EQ(colours.After, t.After) << t.Celsius.value_or(-999);
        EXPECT_EQ(colours.Before, t.Before) << t.Celsius.value_or(-999);
    }

    // The needle truncates toward zero (-3.7 gives -3), is capped at 1000000 and reads NaN as 0.
    for (auto [volts, needle] :
         {std::pair{24.96, 24}, {29.999, 29}, {-0.5, 0}, {-3.7, -3}, {45.0, 45}, {1e30, 1000000}})
        EXPECT_EQ(HeadVoltageNeedle(volts), needle) << volts;
    EXPECT_EQ(HeadVoltageNeedle(std::numeric_limits<double>::quiet_NaN()), 0);
    // A "0" reply gives a 30 V scale; "1" and an empty reply both give 45.
    EXPECT_EQ(HeadVoltageScaleMax("0"), 30);
    EXPECT_EQ(HeadVoltageScaleMax("1"), 45);
    EXPECT_EQ(HeadVoltageScaleMax(""), 45);

    // Raw values of 29 and below read "Cable Tight", and 30 and above read "-". The expected bands
    // match raw % 50 as C++ computes it: 75 gives 25, 50 gives 0, and -60 gives -10.
    for (auto [raw, cable, band] : {std::tuple{29, "Cable Tight", 29},
                                    {30, "-", 30},
                                    {75, "-", 25},
                                    {-7, "Cable Tight", -7},
                                    {-60, "Cable Tight", -10},
                                    {50, "-", 0}}) {
        EXPECT_EQ(WideToAnsi(CableText(raw)), cable) << raw;
        EXPECT_EQ(BandGaugeValue(raw), band) << raw;
    }

    // The position is the model number minus one, capped at the list's last entry (9 becomes 5
    // with 6 entries), and is -1 for numbers of 0 or below. A bare "6" works like "READ_MODEL=6",
    // and an empty list gives -1.
    for (auto [reply, position] : {std::pair{"READ_MODEL=1\r\n", 0},
                                   {"READ_MODEL=4\r\n", 3},
                                   {"READ_MODEL=9\r\n", 5},
                                   {"READ_MODEL=0\r\n", -1},
                                   {"READ_MODEL=-2\r\n", -1},
                                   {"6", 5}})
        EXPECT_EQ(ModelListPosition(reply, 6).value_or(99), position) << reply;
    EXPECT_FALSE(ModelListPosition("READ_MODEL=two\r\n", 6));
    EXPECT_EQ(ModelListPosition("READ_MODEL=3\r\n", 0).value_or(99), -1);
}

TEST(DiagnosticsValuesTest, SerialCountsAndCharacterCodes)
{
    // Choices 0 to 2 fix the count at 1, 10 and 100 and ignore the text. Choice 3 reads the typed
    // count, spaces allowed, from 1 to 100000.
    EXPECT_EQ(RepeatCount(0, u"x"), 1);
    EXPECT_EQ(RepeatCount(1, u""), 10);
    EXPECT_EQ(RepeatCount(2, u""), 100);
    for (auto [typed, count] : {std::pair{u"1", 1}, {u" 250 ", 250}, {u"100000", 100000}})
        EXPECT_EQ(RepeatCount(3, typed).value_or(-1), count);
    for (const char16_t* bad : {u"", u"0", u"-5", u"100001", u"1e3", u"ten", u"99999999999999999999"})
        EXPECT_FALSE(RepeatCount(3, bad)) << WideToAnsi(bad);
    EXPECT_FALSE(RepeatCount(-1, u"1"));

    // Decimal codes 0 to 255 only; leading zeros and a leading space are accepted, while hex,
    // letters and out-of-range values are refused.
    for (auto [typed, code] : {std::pair{u"027", 27}, {u"0", 0}, {u"255", 255}, {u" 65", 65}})
        EXPECT_EQ(CharacterCode(typed).value_or(999), code) << WideToAnsi(typed);
    for (const char16_t* bad : {u"256", u"300", u"-1", u"", u"A", u"0x1B"})
        EXPECT_FALSE(CharacterCode(bad)) << WideToAnsi(bad);
}

// Multi-line commands are joined with ", " and indented value lines are dropped. The four-command
// label block shows its first three and then "...", and the long print cycle is cut after 48
// characters.
TEST(DiagnosticsStatusTest, TheStatusLineNamesTheCommandThePrinterAndTheOutcome)
{
    const struct {
        const char* Command;
        const char* Shown;
    } commands[] = {
        {"TEST_LEDS", "TEST_LEDS"},
        {"READ_INK_LOW\r\nREAD_INPUT_LEVELS", "READ_INK_LOW, READ_INPUT_LEVELS"},
        // A block's indented values are not commands; an escape form shows its ESC.
        {"SET_BOARD_VOLTAGES\r\n  LOW_VOLTAGE=104\r\n  HIGH_VOLTAGE=118\r\n", "SET_BOARD_VOLTAGES"},
        {"\x1bR4199", "ESC R4199"},
        {"LABEL_TITLE label\r\nSET_FAX_MODE 1\r\nLABEL_FILENAME label.vnl\r\nLABEL_AUTHOR\r\n  X=2",
         "LABEL_TITLE label, SET_FAX_MODE 1, LABEL_FILENAME label.vnl, ..."},
        {"PRINT_CYCLE B[C,O]A[F,C,100,10,200]W[50]P[]B[C,O]A[F,C,100,10,200]W[50]P[]",
         "PRINT_CYCLE B[C,O]A[F,C,100,10,200]W[50]P[]B[C,O..."},
        // Secrets never reach the screen.
        {"SET_PASSWORD zelt", "SET_PASSWORD ****"},
        {"", ""},
    };
    for (const auto& c : commands)
        EXPECT_EQ(CommandSummary(c.Command), c.Shown) << c.Command;

    // Reply lines are joined with "; ", and their line endings are dropped.
    EXPECT_EQ(ReplySummary("READ_INK_LOW\r\nREAD_INPUT_LEVELS", "READ_INK_LOW=0\r\nREAD_INPUT_LEVELS=24\r\n"),
              u"READ_INK_LOW=0; READ_INPUT_LEVELS=24");
    EXPECT_EQ(ReplySummary("READ_PASSWORD", "zelt\r\n"), u"****");
    // A 300-character reply keeps its first 120 characters plus "...".
    EXPECT_EQ(ReplySummary("READ_PRINTER_VERSION", std::string(300, 'x')),
              AnsiToWide(std::string(120, 'x') + "..."));
    // A scope trace is binary data: the line gives its size.
    EXPECT_EQ(ReplySummary("READ_SCOPE_DATA", std::string("\0\x12\x34\x01\xFF\x10", 6) + "END\r\n"),
              u"11 bytes");

    EXPECT_EQ(SendingStatusText("TEST_LEDS", u"Bench"), u"Sending TEST_LEDS to Bench ...");
    EXPECT_EQ(ExchangeStatusText(true, "TEST_LEDS", u"Bench", "TEST_LEDS", u""),
              u"Sent TEST_LEDS to Bench. The printer answered: TEST_LEDS");
    // A reply that is only a line ending is reported as accepted rather than echoed.
    EXPECT_EQ(ExchangeStatusText(true, "SET_RUNNING 1", u"Bench", "\r\n", u""),
              u"Sent SET_RUNNING 1 to Bench. The printer took it.");
    EXPECT_EQ(ExchangeStatusText(false, "TEST_LEDS", u"Bench", "", u"Printer did not respond"),
              u"Sending TEST_LEDS to Bench failed: Printer did not respond");
    // A failure without an error text reads as not finished rather than failed.
    EXPECT_EQ(ExchangeStatusText(false, "TEST_LEDS", u"Bench", "", u""),
              u"Sending TEST_LEDS to Bench did not finish.");
}

} // namespace
