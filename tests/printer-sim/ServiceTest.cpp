// The simulated printer's service side: every command of the diagnostics
// window, what it answers and what it changes, values fixed from outside and
// the analogue read-outs that drift while nobody fixes them.
#include "tools/printer-sim/Printer.h"

#include <gtest/gtest.h>

#include <string>

using namespace printersim;

namespace {

// Builds the configuration every test here starts from: model class 1 and a clock that always
// returns the same instant, so any value the printer derives from the time reads the same on every
// run.
TPrinterConfig Config()
{
    TPrinterConfig config;
    config.ModelClass = 1;
    config.Now = [] { return int64_t(1705320000); };
    return config;
}

// Sends one request body, which may hold several CRLF-separated commands, and keeps only the reply
// body. Each command that answers adds its own line, and commands that only act add nothing.
std::string Ask(TPrinter& printer, const std::string& body)
{
    return printer.Execute(body).Body;
}

// Scans the printer's state pairs in order and returns the first value whose name matches. An
// absent key yields "?", so a missing entry fails any comparison with a real expected value.
std::string StateOf(const TPrinter& printer, const std::string& key)
{
    for (const auto& [name, value] : printer.State())
        if (name == key)
            return value;
    return "?";
}

// All cases run in array order against one printer, so later rows depend on earlier ones.
// SET_AUTOPRINT 2 expects AUTOPRINT still at the 1 set just before it, and the empty SET_TEST_TIME
// expects the 7 kept. TEST_FORMAT_17 is rejected and leaves test_prints at 2. READ_HIGH_VOLTAGE
// reads the 121 set by SET_BOARD_VOLTAGES.
TEST(ServiceCommands, AnswersAndEffects)
{
    TPrinter printer(Config());
    const struct {
        const char* Request;
        const char* Reply;
        const char* Key; // a state value the request leaves ("" for none)
        const char* Value;
    } cases[] = {
        // Actuators are acknowledged with an empty reply.
        {"TEST_HEAD_SOLENOID", "", "service.last_test", "TEST_HEAD_SOLENOID"},
        {"TEST_FOIL_MOTOR_FORWARD", "", "service.last_test", "TEST_FOIL_MOTOR_FORWARD"},
        {"TEST_DAC_HIGH_VOLTAGE", "", "service.last_test", "TEST_DAC_HIGH_VOLTAGE"},
        {"AIR_PURGE 1", "", "value.AIR_PURGE", "1"},
        // Measuring tests answer with their own word.
        {"TEST_IN_SOLENOID", "TEST_IN_SOLENOID=150\r\n", "", ""},
        {"TEST_OUT_SOLENOID", "TEST_OUT_SOLENOID=138\r\n", "", ""},
        {"TEST_FOIL_ENCODER", "TEST_FOIL_ENCODER=480\r\n", "", ""},
        {"TEST_CARRIAGE_ENCODER", "TEST_CARRIAGE_ENCODER=-96\r\n", "", ""},
        // Test formats print; a value after the word tunes them.
        {"TEST_FORMAT_3 10", "", "value.TEST_FORMAT", "TEST_FORMAT_3 10"},
        {"TEST_FORMAT_16", "", "service.test_prints", "2"},
        {"TEST_FORMAT_17", "ERROR:56212 NOT KNOWN COMMAND\r\n", "service.test_prints", "2"},
        // Batches of reads answer one line each.
        {"READ_INK_LOW\r\nREAD_INPUT_LEVELS", "READ_INK_LOW=0\r\nREAD_INPUT_LEVELS=24\r\n", "", ""},
        {"READ_INTERRUPT_ACTIVITY", "READ_INTERRUPT_ACTIVITY=25\r\n", "", ""},
        {"READ_PRINTHEAD_SETUP", "BAND=2\r\nRAW_VALUE=75\r\nTYPE=ZH53-300\r\n", "", ""},
        {"READ_LOW_VOLTAGE\r\nREAD_HIGH_VOLTAGE", "READ_LOW_VOLTAGE=104\r\nREAD_HIGH_VOLTAGE=118\r\n", "",
         ""},
        // Switches.
        {"SET_AUTOPRINT 1", "", "value.AUTOPRINT", "1"},
        {"SET_AUTOPRINT 2", "ERROR:SET_AUTOPRINT MAXIMUM IS 1\r\n", "value.AUTOPRINT", "1"},
        {"SET_RUNNING 0", "", "value.RUNNING", "0"},
        {"SET_FAX_MODE 1", "", "value.FAX_MODE", "1"},
        {"SCOPE_CARRIAGE 1", "", "value.SCOPE_CARRIAGE", "1"},
        {"SET_RIG_MODE 1", "", "value.RIG_MODE", "1"},
        {"SET_TEST_TIME 7", "", "value.TEST_TIME", "7"},
        {"SET_TEST_TIME ", "ERROR:MISSING VALUE: SET_TEST_TIME\r\n", "value.TEST_TIME", "7"},
        {"TEST_PARAM_3 90", "", "value.TEST_PARAM_3", "90"},
        {"DOOR_OPEN", "", "value.DOOR", "1"},
        {"DOOR_CLOSE", "", "value.DOOR", "0"},
        {"TEST_DOOR_OPEN", "", "service.last_test", "TEST_DOOR_OPEN"},
        // The model: set as a list position, read counted from 1.
        {"SET_MODEL 2", "", "value.MODEL", "3"},
        {"READ_MODEL", "READ_MODEL=3\r\n", "", ""},
        // Board voltages in tenths of a volt, on key lines.
        {"SET_BOARD_VOLTAGES\r\n  LOW_VOLTAGE=101\r\n  HIGH_VOLTAGE=121\r\n", "", "value.LOW_VOLTAGE", "101"},
        {"READ_HIGH_VOLTAGE", "READ_HIGH_VOLTAGE=121\r\n", "", ""},
        {"SET_BOARD_VOLTAGES\r\n  LOW_VOLTAGE=101\r\n", "ERROR:MISSING VALUE: SET_BOARD_VOLTAGES\r\n", "",
         ""},
        // Service counters.
        {"READ_PRINTS_DONE\r\nREAD_SERVICE_TIME", "READ_PRINTS_DONE=12480\r\nREAD_SERVICE_TIME=312\r\n", "",
         ""},
        {"RESET_SERVICE", "", "value.PRINTS_DONE", "0"},
        {"RESET_GENERAL_ERROR", "", "value.GENERAL_ERROR", "0"},
        // Diagnostics mode and the red LED test go out in their escape forms.
        {"\x1bR4199", "", "service.diagnostics_mode", "1"},
        {"READ_LED_STATUS", "READ_LED_STATUS=8\r\n", "", ""},
        {"\x1bR4100", "", "service.diagnostics_mode", "0"},
        {"\x1bR4113", "", "service.last_test", "RED_LED"},
        {"WAKE_SHELL", "", "", ""},
        {"READ_PIXELS_IN_LABEL", "ERROR:NO LABEL LOADED\r\n", "", ""},
        {"DELETE_LABEL", "ERROR:NO LABEL LOADED\r\n", "", ""},
    };
    // Each failure is tagged with the request that caused it, because many rows share one printer.
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(printer, c.Request), c.Reply) << c.Request;
        // A Key whose first character is NUL skips the state check, but the reply is still
        // compared.
        if (*c.Key) {
            EXPECT_EQ(StateOf(printer, c.Key), c.Value) << c.Request;
        }
    }
}

TEST(ServiceCommands, LabelsPixelsDefaultsAndErrors)
{
    TPrinter printer(Config());
    // A label with one filled box of 10 by 5 mm: 120 by 60 dots at 12 dots a mm.
    ASSERT_EQ(Ask(printer, "LABEL_TITLE Box\r\nLABEL_WIDTH 300\r\nLABEL_HEIGHT 300\r\nDRAW_FILL_RECTANGLE\r\n"
                           "  X=1.000\r\n  Y=1.000\r\n  WIDTH=10.000\r\n  HEIGHT=5.000\r\n"),
              "");
    const std::string pixels = Ask(printer, "READ_PIXELS_IN_LABEL");
    // rfind with position 0 only matches at the start, so this is a prefix test that the reply
    // names READ_PIXELS_IN_LABEL.
    ASSERT_EQ(pixels.rfind("READ_PIXELS_IN_LABEL=", 0), 0u) << pixels;
    // The prefix "READ_PIXELS_IN_LABEL=" is 21 characters long, so the count starts at index 21.
    // stol stops at the trailing CRLF.
    const long count = std::stol(pixels.substr(21));
    // At 12 dots a millimetre the box is 120 by 60 dots, or 7200. Accepting anything strictly
    // between 119×59 (7021) and 122×62 (7564) allows for a dot or two of rounding at each edge.
    EXPECT_GT(count, 119 * 59);
    EXPECT_LT(count, 122 * 62);
    // A value set from outside replaces the counted one and is answered verbatim.
    printer.Set("PIXELS_IN_LABEL", "777");
    EXPECT_EQ(Ask(printer, "READ_PIXELS_IN_LABEL"), "READ_PIXELS_IN_LABEL=777\r\n");

    // With a label loaded, DELETE_LABEL succeeds silently. It leaves no current label and an empty
    // label list, unlike the error it gave on an empty printer.
    EXPECT_EQ(Ask(printer, "DELETE_LABEL"), "");
    EXPECT_EQ(printer.CurrentLabel(), nullptr);
    EXPECT_TRUE(printer.Labels().empty());

    // Factory defaults put the settings back; the error list is cleared on its own.
    printer.Set("ERROR_SLOT_3", "FOIL BREAK");
    ASSERT_EQ(Ask(printer, "SET_DENSITY 80\r\nSET_AUTOPRINT 1"), "");
    // The error slot, set directly beforehand, reads "-" once the list is cleared.
    EXPECT_EQ(Ask(printer, "CLEAR_ERROR_LIST"), "");
    EXPECT_EQ(*printer.Value("ERROR_SLOT_3"), "-");
    // Factory defaults restore DENSITY and AUTOPRINT from the values just set to 80 and 1. The
    // service.factory_resets counter records one reset.
    EXPECT_EQ(Ask(printer, "SET_DEFAULT_PRINTER"), "");
    EXPECT_EQ(*printer.Value("DENSITY"), "50");
    EXPECT_EQ(*printer.Value("AUTOPRINT"), "0");
    EXPECT_EQ(StateOf(printer, "service.factory_resets"), "1");

    // The debug label: a label that carries a print-cycle profile.
    ASSERT_EQ(Ask(printer, "LABEL_TITLE label\r\nSET_FAX_MODE 1\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 1150\r\n"
                           "SET_AUTOPRINT 1\r\n  PRINT_CYCLE P[10]A[5]"),
              "");
    EXPECT_EQ(*printer.Value("PRINT_CYCLE"), "P[10]A[5]");
    EXPECT_EQ(*printer.Value("FAX_MODE"), "1");
    EXPECT_EQ(printer.CurrentLabel()->Title, "label");
}

TEST(ServiceCommands, AnalogueValuesDriftUntilFixed)
{
    TPrinter printer(Config());
    const std::string first = Ask(printer, "READ_PRINTHEAD_TYPE\r\nREAD_A_TO_D");
    // On a fresh printer with the fixed clock, the first analogue reading is exact, so this whole
    // reply is pinned.
    EXPECT_EQ(first, "READ_PRINTHEAD_TYPE=0\r\nPRINTHEAD_TEMPERATURE=34.3\r\nBOARD_TEMPERATURE=31.1\r\n"
                     "AIR_PRESSURE=5.3\r\nHEAD_VOLTAGE=24.1\r\n");
    // Offset 23 is the length of "READ_PRINTHEAD_TYPE=0\r\n", so the substring is just the
    // READ_A_TO_D part. A second reading must differ from it, because unfixed values drift between
    // reads.
    EXPECT_NE(Ask(printer, "READ_A_TO_D"), first.substr(23));

    // Fixed values read exactly as set, whatever they are.
    for (const auto& [name, value] : {std::pair{"PRINTHEAD_TEMPERATURE", "DISCONNECTED"},
                                      {"BOARD_TEMPERATURE", "60"},
                                      {"AIR_PRESSURE", "4.25"},
                                      {"HEAD_VOLTAGE", "24.96"}})
        EXPECT_TRUE(printer.Set(name, value)) << name;
    const std::string fixed = "PRINTHEAD_TEMPERATURE=DISCONNECTED\r\nBOARD_TEMPERATURE=60\r\n"
                              "AIR_PRESSURE=4.25\r\nHEAD_VOLTAGE=24.96\r\n";
    // Two reads in a row give the identical text, so fixed values do not drift.
    EXPECT_EQ(Ask(printer, "READ_A_TO_D"), fixed);
    EXPECT_EQ(Ask(printer, "READ_A_TO_D"), fixed);
    // After Unset, HEAD_VOLTAGE drifts again. Only the absence of the fixed text is checked, since
    // a drifting value cannot be pinned.
    printer.Unset("HEAD_VOLTAGE");
    EXPECT_EQ(Ask(printer, "READ_A_TO_D").find("HEAD_VOLTAGE=24.96"), std::string::npos);

    // Measured test values and inputs are set the same way.
    EXPECT_TRUE(printer.Set("TEST_IN_SOLENOID", "-13"));
    // The set value is answered as given, including its sign, in place of the built-in
    // measurement.
    EXPECT_EQ(Ask(printer, "TEST_IN_SOLENOID"), "TEST_IN_SOLENOID=-13\r\n");
    EXPECT_TRUE(printer.Set("INPUT_LEVELS", "511"));
    EXPECT_EQ(Ask(printer, "READ_INPUT_LEVELS"), "READ_INPUT_LEVELS=511\r\n");
    EXPECT_TRUE(printer.Set("RAW_VALUE", "29"));
    // Fixing RAW_VALUE changes only that line of the setup reply; BAND and TYPE stay as before.
    EXPECT_EQ(Ask(printer, "READ_PRINTHEAD_SETUP"), "BAND=2\r\nRAW_VALUE=29\r\nTYPE=ZH53-300\r\n");
    // Set reports false for a name the printer does not know, rather than creating it.
    EXPECT_FALSE(printer.Set("NO_SUCH_VALUE", "1"));
}

} // namespace

namespace {

// The 78 settings the diagnostics window checks, each answered by name.
const char* const CheckedSettings[] = {"PRINTER_TYPE",
                                       "PRINTHEAD_TYPE",
                                       "PRINTER_VERSION",
                                       "PIC_VERSION",
                                       "PRINTER_FPGA",
                                       "PRINTHEAD_SIZE",
                                       "LOW_INK_LEVEL",
                                       "INK_OUT_LEVEL",
                                       "FONT_USED",
                                       "FONT_SIZE",
                                       "LABEL_TITLE",
                                       "LABEL_AUTHOR",
                                       "PRINTAREA_HEIGHT",
                                       "PRINTAREA_WIDTH",
                                       "MACHINE_ID",
                                       "CUSTOMER_ID",
                                       "LINE_ID",
                                       "DENSITY",
                                       "SPEED",
                                       "PRINTHEAD_RESISTANCE",
                                       "FOIL_LENGTH",
                                       "LOW_FOIL_LENGTH",
                                       "FOIL_LEFT",
                                       "INHIBIT_LEVEL",
                                       "RELAY_LEVEL",
                                       "PRINT_DELAY",
                                       "PRINT_BUFFER",
                                       "TRAVERSE_FOIL",
                                       "FOILSAVE",
                                       "PRINT_LEVEL",
                                       "PRINT_QUANTITY",
                                       "PRINT_COUNT",
                                       "PRINTHEAD_SERIAL",
                                       "LABEL_ORIENTATION",
                                       "IP_ADDRESS",
                                       "SUBNET_MASK",
                                       "GATEWAY",
                                       "AUTOPRINT",
                                       "LED_STATUS",
                                       "PREHEATER",
                                       "X_OFFSET",
                                       "Y_OFFSET",
                                       "RUNNING",
                                       "ENCODER",
                                       "SPIT_DELAY",
                                       "SPIT_INTERVAL",
                                       "PRINT_STRETCH",
                                       "PRINTHEAD_CLOSING",
                                       "ON_TIME",
                                       "INK_LOW_PRINTS",
                                       "CONTINUOUSLY_PRINT",
                                       "INHIBIT_DELAY",
                                       "PRINTHEAD_MILEAGE",
                                       "DATE",
                                       "TIME",
                                       "PRINT_DEBOUNCE",
                                       "SERVICE_TIME",
                                       "PRINTS_DONE",
                                       "MOTION",
                                       "POROUS",
                                       "ERROR_SLOT_0",
                                       "ERROR_SLOT_1",
                                       "ERROR_SLOT_2",
                                       "ERROR_SLOT_3",
                                       "ERROR_SLOT_4",
                                       "ERROR_SLOT_5",
                                       "ERROR_SLOT_6",
                                       "ERROR_SLOT_7",
                                       "ERROR_SLOT_8",
                                       "ERROR_SLOT_9",
                                       "INPUT_LEVELS",
                                       "ENCODER1_DPM",
                                       "ENCODER2_DPM",
                                       "PIXELS_IN_LABEL",
                                       "CHARACTER_SPACING",
                                       "MODEL",
                                       "USER_COUNT",
                                       "FOIL_INDEX"};

// Packs one 6-byte scope record: time in 3 bytes, most significant first, then a signal byte, then
// the value in 2 bytes, most significant first. Record(356, 12, 65535) gives 0x00 0x01 0x64, 0x0C,
// 0xFF 0xFF. Bits of time above 24 and of value above 16 are dropped.
std::string Record(int time, int signal, int value)
{
    // Each char conversion keeps the low 8 bits of the shifted value, which is what splits the
    // integers into bytes.
    const char bytes[6] = {char(time >> 16), char(time >> 8),  char(time),
                           char(signal),     char(value >> 8), char(value)};
    // The explicit length keeps zero bytes, such as the leading 0x00 of time 256. A C-string
    // constructor would end the string there.
    return std::string(bytes, 6);
}

} // namespace

TEST(ServiceCommands, EverySettingOfTheCheckIsAnswered)
{
    TPrinter printer(Config());
    // Guards the list's length, so a dropped or added name fails here instead of silently changing
    // what the loop covers.
    ASSERT_EQ(std::size(CheckedSettings), 78u);
    // A label in the printer, for its title, author and pixels.
    Ask(printer, "LABEL_TITLE Crate\r\nLABEL_AUTHOR Ann\r\nLABEL_WIDTH 300\r\nLABEL_HEIGHT 300\r\n"
                 "DRAW_RECTANGLE\r\n  LINE_WIDTH=0.5\r\n  X=1\r\n  Y=1\r\n  WIDTH=10\r\n  HEIGHT=10\r\n");
    // Every name gets its READ_ form. Only the "NAME=" prefix is checked here; exact values are
    // pinned only by the checks that follow.
    for (const char* name : CheckedSettings) {
        const std::string reply = Ask(printer, std::string("READ_") + name);
        EXPECT_EQ(reply.rfind(std::string("READ_") + name + "=", 0), 0u) << reply;
    }
    EXPECT_EQ(Ask(printer, "READ_LABEL_AUTHOR"), "READ_LABEL_AUTHOR=Ann\r\n");
    EXPECT_EQ(Ask(printer, "READ_ENCODER1_DPM\r\nREAD_ENCODER2_DPM"),
              "READ_ENCODER1_DPM=12\r\nREAD_ENCODER2_DPM=5\r\n");
    // The IDs take a line of text, kept as sent; the foil left sets the roll.
    EXPECT_EQ(Ask(printer, "SET_MACHINE_ID Line b\r\nREAD_MACHINE_ID"), "READ_MACHINE_ID=Line b\r\n");
    EXPECT_EQ(Ask(printer, "SET_LINE_ID "), "ERROR:MISSING VALUE: SET_LINE_ID\r\n");
    EXPECT_EQ(Ask(printer, "SET_FOIL_LEFT 450\r\nREAD_FOIL_LEFT"), "READ_FOIL_LEFT=450\r\n");
    // 700 is over the limit of 600 and is refused with an error naming that maximum.
    EXPECT_EQ(Ask(printer, "SET_FOIL_LEFT 700"), "ERROR:SET_FOIL_LEFT MAXIMUM IS 600\r\n");
    EXPECT_EQ(Ask(printer, "SET_CHARACTER_SPACING 3\r\nREAD_CHARACTER_SPACING"),
              "READ_CHARACTER_SPACING=3\r\n");
}

TEST(ServiceCommands, TheLabelSourceComesBackByteForByte)
{
    TPrinter printer(Config());
    // Before any label is loaded there is no source to return.
    EXPECT_EQ(Ask(printer, "READ_LABEL_SOURCE"), "ERROR:NO LABEL LOADED\r\n");
    const std::string label = "LABEL_TITLE Crate\r\nLABEL_WIDTH 300\r\nLABEL_HEIGHT 200\r\n";
    Ask(printer, label);
    // The source comes back exactly as sent, line endings and all, not rebuilt from the parsed
    // label.
    EXPECT_EQ(Ask(printer, "READ_LABEL_SOURCE"), label);
}

TEST(ServiceCommands, TheScopeTraceTheTimingsAndTheProfile)
{
    TPrinter printer(Config());
    // A new printer holds a few print cycles, then the end mark.
    const std::string trace = Ask(printer, "READ_SCOPE_DATA");
    // A new printer already holds trace data longer than 600 bytes, followed by the 5-byte
    // "END\r\n" mark.
    ASSERT_GT(trace.size(), 600u);
    EXPECT_EQ(trace.substr(trace.size() - 5), "END\r\n");
    // Without the end mark, the length divides by 6: the trace is whole records in the same layout
    // Record builds.
    EXPECT_EQ((trace.size() - 5) % 6, 0u);
    // A trace set from outside, NUL bytes and all.
    const std::string records = Record(256, 1, 1) + Record(356, 12, 65535);
    // The set trace contains NUL bytes. Set takes it as a std::string, so they survive, and the
    // reply is those bytes plus the end mark.
    ASSERT_TRUE(printer.Set("SCOPE_DATA", records));
    EXPECT_EQ(Ask(printer, "READ_SCOPE_DATA"), records + "END\r\n");
    // SCOPE_RECORDS is taken as given and shows in the service state under service.scope_records.
    ASSERT_TRUE(printer.Set("SCOPE_RECORDS", "1000000"));
    EXPECT_EQ(StateOf(printer, "service.scope_records"), "1000000");
    // Clearing leaves only the end mark.
    EXPECT_EQ(Ask(printer, "CLEAR_SCOPE_DATA"), "");
    EXPECT_EQ(Ask(printer, "READ_SCOPE_DATA"), "END\r\n");
    // The print-cycle read-out asks by escape form.
    EXPECT_EQ(Ask(printer, "\x1bR48"), "01850\r\n");
    EXPECT_EQ(Ask(printer, "\x1bR4204"), "35\r\n");
    // CYCLE_TIME is kept as text, so its leading zero appears in the reply.
    ASSERT_TRUE(printer.Set("CYCLE_TIME", "01234"));
    EXPECT_EQ(Ask(printer, "\x1bR48"), "01234\r\n");
    // A print-cycle profile is accepted silently and stored exactly as sent in value.PRINT_CYCLE.
    EXPECT_EQ(Ask(printer, "PRINT_CYCLE A[F,C,120,50,300]W[10]"), "");
    EXPECT_EQ(StateOf(printer, "value.PRINT_CYCLE"), "A[F,C,120,50,300]W[10]");
}
