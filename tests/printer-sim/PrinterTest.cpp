// The simulated printer's answers and state: settings written and read back,
// its clock, logins and users, security, fonts, labels and multi-labels.
#include "tools/printer-sim/Printer.h"

#include "admin/PrinterReadBatches.h"
#include "link/KeywordCrc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

using namespace printersim;
using namespace std::string_literals;

namespace {

// 15 January 2024, 12:00:00 UTC: a day without a change of summer time in
// either hemisphere's usual rules near it.
int64_t Clock = 1705320000;

// Builds a configuration of the given model class whose clock reads the shared Clock variable. A
// test can therefore move the printer's time by changing Clock, but it must put it back, because
// every printer built later reads the same variable.
TPrinterConfig Config(int modelClass = 1)
{
    TPrinterConfig config;
    config.ModelClass = modelClass;
    config.Now = [] { return Clock; };
    return config;
}

// Sends one message and keeps only the reply text. Whether a reply is sent at all is lost here, so
// tests that need that use Execute directly.
std::string Ask(TPrinter& printer, const std::string& body)
{
    return printer.Execute(body).Body;
}

// The value of KEY=value in a reply, up to its CR; "?" when the key is absent.
std::string Field(const std::string& reply, const std::string& key)
{
    // Walks the reply one CR LF line at a time. rfind at position 0 only tests whether the line
    // starts with key followed by "=". For example, key READ_DENSITY in "READ_DENSITY=70\r\n"
    // gives "70". A last line without CR LF is still checked, because end is npos and substr takes
    // the rest.
    size_t at = 0;
    while (at < reply.size()) {
        size_t end = reply.find("\r\n", at);
        std::string line = reply.substr(at, end - at);
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    return "?";
}

// A batch as the program sends it: a command a line.
template <class Commands> std::string Batch(const Commands& commands)
{
    // Every command, the last included, ends with CR LF, so the number of CR LF pairs in a batch
    // equals its number of commands.
    std::string text;
    for (const char* command : commands)
        text += std::string(command) + "\r\n";
    return text;
}

// The batches come from the program's own read lists, so these tests send exactly the commands the
// program reads. Poll is used as it stands.
const std::string BatchA = Batch(ParameterReadBatchA), BatchB = Batch(ParameterReadBatchB),
                  BatchC = Batch(ParameterReadBatchC), BatchD = Batch(ParameterReadBatchD);
const std::string Poll = NetworkPollCommands;

TEST(Printer, AnswersEveryBatchTheProgramReadsWithoutAnError)
{
    // Each batch goes to a fresh printer. No line of its reply may be an error: neither the first,
    // nor any line after a LF.
    for (const std::string& batch : {BatchA, BatchB, BatchC, BatchD, Poll}) {
        TPrinter printer(Config());
        std::string reply = Ask(printer, batch);
        EXPECT_NE(reply.substr(0, 6), "ERROR:") << reply;
        EXPECT_EQ(reply.find("\nERROR:"), std::string::npos) << reply;
        // One line per command, in order, each keyed by its command word.
        size_t lines = 0;
        // Counts the CR LF pairs in the batch; stepping by two moves past each pair. The reply
        // must hold as many LFs, so every command answers with exactly one line.
        for (size_t at = 0; (at = batch.find("\r\n", at)) != std::string::npos; at += 2)
            ++lines;
        EXPECT_EQ(size_t(std::count(reply.begin(), reply.end(), '\n')), lines);
    }
}

// Class 1 reports "Zelt 64e", LED status 0 until a label is loaded, and "-" for an empty error
// slot. Class 3 reports another type and print width. The PrintheadType and PrinterType config
// fields replace what the model would report.
TEST(Printer, ReportsItsModelAndDefaults)
{
    TPrinter zelt(Config(1));
    std::string a = Ask(zelt, BatchA);
    EXPECT_EQ(Field(a, "READ_PRINTER_TYPE"), "Zelt 64e");
    EXPECT_EQ(Field(a, "READ_LED_STATUS"), "0"); // no label yet
    EXPECT_EQ(Field(a, "READ_LABEL_TITLE"), "");
    EXPECT_EQ(Field(a, "READ_DATE_LANGUAGE"), "1");
    EXPECT_EQ(Field(Ask(zelt, BatchB), "READ_PRINTHEAD_TYPE"), "0");
    EXPECT_EQ(Field(Ask(zelt, BatchB), "READ_ERROR_SLOT_9"), "-");

    TPrinter thermal(Config(3));
    EXPECT_EQ(Field(Ask(thermal, "READ_PRINTER_TYPE\r\n"), "READ_PRINTER_TYPE"), "Brellam TT107");
    EXPECT_EQ(Field(Ask(thermal, "READ_PRINTAREA_WIDTH\r\n"), "READ_PRINTAREA_WIDTH"), "106.7");

    TPrinterConfig ink = Config();
    ink.PrintheadType = "1";
    ink.PrinterType = "Zelt 28e ink";
    TPrinter inkPrinter(ink);
    EXPECT_EQ(Field(Ask(inkPrinter, BatchB), "READ_PRINTHEAD_TYPE"), "1");
    EXPECT_EQ(Field(Ask(inkPrinter, BatchA), "READ_PRINTER_TYPE"), "Zelt 28e ink");
}

// One request body and the exact reply text expected for it.
struct Exchange {
    std::string Request;
    std::string Reply;
};

// A named run of exchanges sent to one printer in order, so each read sees the writes before it.
struct SettingCase {
    const char* Name;
    std::vector<Exchange> Steps;
};

// A refused SET keeps the old value: density stays at its default of 50 after 150 is refused. With
// no value, SET_SPEED reports its minimum while SET_DENSITY reports a missing value. A status word
// such as PRINTER_TYPE cannot be set and is answered as an unknown command named by its check
// value. Addresses keep their zero padding. Passwords are read back without a key. A leading minus
// is kept only where negatives are allowed. A successful SET answers nothing, so in a
// multi-command message only the failing line and the reads appear.
const SettingCase SettingCases[] = {
    {"DensityRoundTrip", {{"SET_DENSITY 70", ""}, {"READ_DENSITY", "READ_DENSITY=70\r\n"}}},
    {"LeadingZerosDropped",
     {{"SET_PRINT_QUANTITY 00012", ""}, {"READ_PRINT_QUANTITY", "READ_PRINT_QUANTITY=12\r\n"}}},
    {"AboveMaximum",
     {{"SET_DENSITY 150", "ERROR:SET_DENSITY MAXIMUM IS 100\r\n"}, {"READ_DENSITY", "READ_DENSITY=50\r\n"}}},
    {"BelowMinimum", {{"SET_SPEED 99", "ERROR:SET_SPEED MINIMUM IS 100\r\n"}}},
    {"NoValueOutsideTheRange", {{"SET_SPEED", "ERROR:SET_SPEED MINIMUM IS 100\r\n"}}},
    {"NoValueInsideTheRange", {{"SET_DENSITY", "ERROR:MISSING VALUE: SET_DENSITY\r\n"}}},
    {"TenDigits", {{"SET_PRINT_DELAY 1234567890", "ERROR:NUMBER >10 DIGITS: SET_PRINT_DELAY\r\n"}}},
    {"ResistanceRange",
     {{"SET_PRINTHEAD_RESISTANCE 999", "ERROR:SET_PRINTHEAD_RESISTANCE MINIMUM IS 1000\r\n"}}},
    {"TwoStateSetting", {{"SET_PRINT_LEVEL 1", ""}, {"READ_PRINT_LEVEL", "READ_PRINT_LEVEL=1\r\n"}}},
    {"TwoStateRange", {{"SET_RELAY_LEVEL 2", "ERROR:SET_RELAY_LEVEL MAXIMUM IS 1\r\n"}}},
    {"Orientation",
     {{"SET_LABEL_ORIENTATION 3", ""}, {"READ_LABEL_ORIENTATION", "READ_LABEL_ORIENTATION=3\r\n"}}},
    {"StatusCannotBeSet",
     {{"SET_PRINTER_TYPE X",
       "ERROR:"s + std::to_string(KeywordCrc("SET_PRINTER_TYPE")) + " NOT KNOWN COMMAND\r\n"}}},
    {"UnknownCommand",
     {{"PRINT_IT", "ERROR:" + std::to_string(KeywordCrc("PRINT_IT")) + " NOT KNOWN COMMAND\r\n"}}},
    {"UnknownRead",
     {{"READ_NOTHING", "ERROR:" + std::to_string(KeywordCrc("READ_NOTHING")) + " NOT KNOWN COMMAND\r\n"}}},
    {"PaddedAddress",
     {{"SET_IP_ADDRESS 192.168.001.005", ""}, {"READ_IP_ADDRESS", "READ_IP_ADDRESS=192.168.001.005\r\n"}}},
    {"ShortAddress", {{"SET_SUBNET_MASK 010.001.", "ERROR:BAD ADDRESS: SET_SUBNET_MASK\r\n"}}},
    {"AddressPartTooLarge", {{"SET_GATEWAY 300.1.1.1", "ERROR:BAD ADDRESS: SET_GATEWAY\r\n"}}},
    {"EmptyAddress", {{"SET_GATEWAY ", "ERROR:MISSING VALUE: SET_GATEWAY\r\n"}}},
    {"PasswordIsReadBare", {{"SET_PASSWORD Open Sesame", ""}, {"READ_PASSWORD", "Open Sesame\r\n"}}},
    {"EmptyPasswordLeavesNone", {{"SET_PASSWORD ", ""}, {"READ_PASSWORD", "\r\n"}}},
    {"NegativeOffset",
     {{"SET_X_OFFSET -5", ""},
      {"READ_X_OFFSET", "READ_X_OFFSET=-5\r\n"},
      {"SET_Y_OFFSET 7-", ""},
      {"READ_Y_OFFSET", "READ_Y_OFFSET=7\r\n"}}},
    {"SignOnlyWhereNegativeIsAllowed", {{"SET_DENSITY -5", ""}, {"READ_DENSITY", "READ_DENSITY=5\r\n"}}},
    {"PrintCount", {{"SET_PRINT_COUNT 41", ""}, {"READ_PRINT_COUNT", "READ_PRINT_COUNT=41\r\n"}}},
    // Words known only by their check values: 0x6DD8 sets value B (5..50), 0xF053 reads value C.
    {"WordKnownByItsCheckValue",
     {{"READ_CBGK 20", ""}, {"READ_CBGK 51", "ERROR:READ_CBGK MAXIMUM IS 50\r\n"}}},
    {"ReadWordKnownByItsCheckValue", {{"READ_ABDS", "READ_ABDS=0\r\n"}}},
    {"EmptyLinesSayNothing",
     {{"\r\n\r\nSET_DENSITY 10\r\n\r\n", ""}, {"READ_DENSITY\r\n", "READ_DENSITY=10\r\n"}}},
    {"SeveralInOneMessage",
     {{"SET_DENSITY 10\r\nSET_SPEED 1\r\nREAD_DENSITY\r\nREAD_SPEED\r\n",
       "ERROR:SET_SPEED MINIMUM IS 100\r\nREAD_DENSITY=10\r\nREAD_SPEED=300\r\n"}}},
};

class Settings : public ::testing::TestWithParam<SettingCase> {};

// Each case starts from a fresh printer with the default configuration, and a failing step shows
// the request that caused it.
TEST_P(Settings, AreWrittenCheckedAndReadBack)
{
    TPrinter printer(Config());
    for (const Exchange& step : GetParam().Steps)
        EXPECT_EQ(Ask(printer, step.Request), step.Reply) << step.Request;
}

// Names each instance after its case, so a failure reports the case by name.
INSTANTIATE_TEST_SUITE_P(Printer, Settings, ::testing::ValuesIn(SettingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Printer, AcknowledgesByModelClass)
{
    // Only class 1 acknowledges with an empty string; classes 0, 2 and 3 answer ESC followed by
    // "ZOK".
    EXPECT_EQ(TPrinter(Config(0)).Acknowledgement(), "\x1bZOK");
    EXPECT_EQ(TPrinter(Config(1)).Acknowledgement(), "");
    EXPECT_EQ(TPrinter(Config(2)).Acknowledgement(), "\x1bZOK");
    EXPECT_EQ(TPrinter(Config(3)).Acknowledgement(), "\x1bZOK");
}

// The multi-line forms take one KEY=value line per part. Once set, the time runs on from the
// configured clock: moving Clock ahead by 70 seconds turns 07:05:00 into 07:06:10. Clock is
// restored so later tests start from the same instant.
TEST(PrinterClock, TakesTheMultiLineFormsAndKeepsRunning)
{
    TPrinter printer(Config());
    EXPECT_EQ(Ask(printer, "SET_TIME\r\nHOUR=07\r\nMINUTE=05\r\nSECOND=00"), "");
    EXPECT_EQ(Ask(printer, "READ_TIME"), "READ_TIME=07:05:00\r\n");
    EXPECT_EQ(Ask(printer, "SET_DATE\r\nDAY=03\r\nMONTH=04\r\nYEAR=2025"), "");
    EXPECT_EQ(Ask(printer, "READ_DATE\r\nREAD_TIME\r\n"), "READ_DATE=03/04/2025\r\nREAD_TIME=07:05:00\r\n");
    Clock += 70;
    EXPECT_EQ(Ask(printer, "READ_TIME"), "READ_TIME=07:06:10\r\n");
    Clock -= 70;
}

// 31,2,2010 passes because day, month and year are each checked only against their own range, and
// it reads back as 28 February. A year of 0024 is below 1970, and a time without its SECOND line
// is missing a value. The final read shows that the refused sets left the date as it was.
TEST(PrinterClock, TakesTheOneLineFormsAndChecksRanges)
{
    TPrinter printer(Config());
    EXPECT_EQ(Ask(printer, "SET_DATE 31,2,2010"), ""); // each number only against its own range
    EXPECT_EQ(Ask(printer, "READ_DATE"), "READ_DATE=28/02/2010\r\n");
    EXPECT_EQ(Ask(printer, "SET_DATE 1,13,2010"), "ERROR:SET_DATE MAXIMUM IS 12\r\n");
    EXPECT_EQ(Ask(printer, "SET_DATE\r\nDAY=05\r\nMONTH=06\r\nYEAR=0024"),
              "ERROR:SET_DATE MINIMUM IS 1970\r\n");
    EXPECT_EQ(Ask(printer, "SET_TIME 24,0,0"), "ERROR:SET_TIME MAXIMUM IS 23\r\n");
    EXPECT_EQ(Ask(printer, "SET_TIME\r\nHOUR=10\r\nMINUTE=00"), "ERROR:MISSING VALUE: SET_TIME\r\n");
    EXPECT_EQ(Ask(printer, "READ_DATE"), "READ_DATE=28/02/2010\r\n");
}

// A login block carries only the decimal check values of name and password, never the texts. It
// has no trailing CR LF.
std::string LoginRequest(const std::string& name, const std::string& password)
{
    return "LOGIN\r\nNAME_CRC=" + std::to_string(KeywordCrc(name)) +
           "\r\nPASSWORD_CRC=" + std::to_string(KeywordCrc(password));
}

// A user block ends with CR LF, so several blocks can be joined into one message and each is read
// in turn.
std::string UserBlock(const std::string& name, const std::string& password, int access)
{
    return "SET_USER\r\nNAME_CRC=" + std::to_string(KeywordCrc(name)) +
           "\r\nPASSWORD_CRC=" + std::to_string(KeywordCrc(password)) +
           "\r\nACCESS_LEVEL=" + std::to_string(access) + "\r\n";
}

// After the list is cleared, two users are added in one message. A login answers with the user's
// access level, and LOGOUT 2 drops the level to 0. A message lacking PASSWORD_CRC is refused as
// missing a value.
TEST(PrinterUsers, LoginChecksTheCheckValuesOfTheList)
{
    TPrinter printer(Config());
    EXPECT_EQ(Ask(printer, "CLEAR_USER_LIST"), "");
    EXPECT_EQ(Ask(printer, UserBlock("anna", "secret", 2) + UserBlock("bob", "pw", 1)), "");
    EXPECT_EQ(printer.Users().size(), 2u);

    EXPECT_EQ(Ask(printer, LoginRequest("anna", "secret")), "ACCESS_LEVEL=2\r\n");
    EXPECT_EQ(printer.AccessLevel(), 2);
    EXPECT_EQ(Ask(printer, "LOGOUT 2"), "");
    EXPECT_EQ(printer.AccessLevel(), 0);
    EXPECT_EQ(Ask(printer, LoginRequest("bob", "pw")), "ACCESS_LEVEL=1\r\n");
    // Check values, not texts: the same letters in other case are another user.
    EXPECT_EQ(Ask(printer, LoginRequest("Anna", "secret")), "ERROR:LOGIN FAILED\r\n");
    EXPECT_EQ(Ask(printer, LoginRequest("anna", "wrong")), "ERROR:LOGIN FAILED\r\n");
    EXPECT_EQ(printer.AccessLevel(), 1); // a failed login leaves the level as it was
    EXPECT_EQ(Ask(printer, "LOGIN\r\nNAME_CRC=1"), "ERROR:MISSING VALUE: LOGIN\r\n");
}

// Ten users fill the list. Sending user3 again replaces that entry in place: the size stays 10 and
// the entry at index 3 now has access 2. An eleventh name is refused as a full list, an access
// level above 2 is refused as a range error, and a block without PASSWORD_CRC is missing a value.
TEST(PrinterUsers, ReplacesAUserOfTheSameNameAndKeepsTenAtMost)
{
    TPrinter printer(Config());
    std::string blocks;
    for (int i = 0; i < 10; ++i)
        blocks += UserBlock("user" + std::to_string(i), "pw", 1);
    EXPECT_EQ(Ask(printer, blocks), "");
    EXPECT_EQ(Ask(printer, UserBlock("user3", "new", 2)), "");
    EXPECT_EQ(printer.Users().size(), 10u);
    EXPECT_EQ(printer.Users()[3].Access, 2);
    EXPECT_EQ(Ask(printer, UserBlock("eleventh", "pw", 1)), "ERROR:USER LIST FULL\r\n");
    EXPECT_EQ(Ask(printer, UserBlock("x", "pw", 3)), "ERROR:SET_USER MAXIMUM IS 2\r\n");
    EXPECT_EQ(Ask(printer, "SET_USER\r\nNAME_CRC=1\r\nACCESS_LEVEL=1"), "ERROR:MISSING VALUE: SET_USER\r\n");
    EXPECT_EQ(Ask(printer, "CLEAR_USER_LIST"), "");
    EXPECT_TRUE(printer.Users().empty());
}

// With users configured and security level 1, nothing may be changed before a login: settings,
// labels and the password read are all denied, while ordinary reads are still answered. Level 1
// may load labels and print, but not download fonts or change settings; level 2 may change
// settings. In the last message, SET_SECURITY_LEVEL 0 runs before LOGOUT, while level 2 still
// holds, so later changes pass without a login.
TEST(PrinterSecurity, GatesChangesByAccessLevelOnceSecurityIsOn)
{
    TPrinterConfig config = Config();
    config.Users = {{KeywordCrc("op"), KeywordCrc("1"), 1}, {KeywordCrc("boss"), KeywordCrc("2"), 2}};
    TPrinter printer(config);
    const std::string label = "LABEL_TITLE L\r\nLABEL_WIDTH 100\r\n";
    EXPECT_EQ(Ask(printer, "SET_SECURITY_LEVEL 1"), "");

    EXPECT_EQ(Ask(printer, "SET_DENSITY 60"), "ERROR:ACCESS DENIED: SET_DENSITY\r\n");
    EXPECT_EQ(Ask(printer, label), "ERROR:ACCESS DENIED: LABEL_TITLE\r\n");
    EXPECT_EQ(Ask(printer, "READ_PASSWORD"), "ERROR:ACCESS DENIED: READ_PASSWORD\r\n");
    EXPECT_EQ(Ask(printer, "READ_DENSITY"), "READ_DENSITY=50\r\n");

    EXPECT_EQ(Ask(printer, LoginRequest("op", "1")), "ACCESS_LEVEL=1\r\n");
    EXPECT_EQ(Ask(printer, label), "");
    EXPECT_EQ(Ask(printer, "REQUEST_PRINT"), "");
    EXPECT_EQ(Ask(printer, "FONT_DOWNLOAD\r\n  NAME=A\r\n  DATA=xyz"),
              "ERROR:ACCESS DENIED: FONT_DOWNLOAD\r\n");
    EXPECT_EQ(Ask(printer, "SET_DENSITY 60"), "ERROR:ACCESS DENIED: SET_DENSITY\r\n");

    EXPECT_EQ(Ask(printer, LoginRequest("boss", "2")), "ACCESS_LEVEL=2\r\n");
    EXPECT_EQ(Ask(printer, "SET_DENSITY 60"), "");
    EXPECT_EQ(Ask(printer, "SET_SECURITY_LEVEL 0\r\nLOGOUT 2"), "");
    EXPECT_EQ(Ask(printer, "SET_DENSITY 61"), "");
}

// With an empty user list, security level 1 denies nothing.
TEST(PrinterSecurity, HasNoEffectWithoutUsers)
{
    TPrinter printer(Config());
    EXPECT_EQ(Ask(printer, "SET_SECURITY_LEVEL 1"), "");
    EXPECT_EQ(Ask(printer, "SET_DENSITY 60"), "");
}

// A new printer holds two built-in fonts in slots 0 and 1, and slots 2 to 7 show "-" with size 0.
// After the download, memory used is 410328 + 393092 + 5 = 803425. A second download under the
// same name replaces the first: there are still three fonts and the size is now 3. FONT_DELETE
// removes the built-in fonts too, so the list then reports 0.
TEST(PrinterFonts, ListsDownloadsAndDeletes)
{
    TPrinter printer(Config());
    std::string emptySlots;
    for (int slot = 2; slot < 8; ++slot)
        emptySlots +=
            "FONT_NAME_" + std::to_string(slot) + "=-\r\nFONT_SIZE_" + std::to_string(slot) + "=0\r\n";
    EXPECT_EQ(Ask(printer, "READ_FONT_LIST"), "READ_FONT_LIST=2\r\nFONT_NAME_0=Liberation Sans\r\n"
                                              "FONT_SIZE_0=410328\r\nFONT_NAME_1=Liberation Serif\r\n"
                                              "FONT_SIZE_1=393092\r\n" +
                                                  emptySlots);
    // The font file runs to the end of the message, zero bytes and line ends included.
    EXPECT_EQ(Ask(printer, "FONT_DOWNLOAD\r\n  NAME=Gothic\r\n  DATA=\0\1\r\n\2"s), "");
    EXPECT_EQ(printer.Fonts().back().Name, "Gothic");
    EXPECT_EQ(printer.Fonts().back().Size, 5u);
    EXPECT_EQ(Ask(printer, "READ_FONT_USED"), "READ_FONT_USED=803425\r\n");
    EXPECT_EQ(Ask(printer, "FONT_DOWNLOAD\r\n  NAME=Gothic\r\n  DATA=abc"), "");
    EXPECT_EQ(printer.Fonts().size(), 3u);
    EXPECT_EQ(printer.Fonts().back().Size, 3u);

    TPrinter::TAnswer deleted = printer.Execute("FONT_DELETE");
    EXPECT_FALSE(deleted.Reply); // busy clearing its font memory: no answer
    EXPECT_EQ(Ask(printer, "READ_FONT_LIST").substr(0, 35), "READ_FONT_LIST=0\r\nFONT_NAME_0=-\r\nFO");
}

// Fixing FONT_SIZE at 810000 leaves 6580 bytes beside the built-in fonts' 803420, so 10000 bytes
// do not fit. With more memory, six one-byte fonts fill slots 2 to 7 and the next one finds no
// slot. An empty DATA or a missing NAME counts as a missing value.
TEST(PrinterFonts, RefusesWhatDoesNotFit)
{
    TPrinter printer(Config());
    printer.Set("FONT_SIZE", "810000");
    EXPECT_EQ(Ask(printer, "FONT_DOWNLOAD\r\n  NAME=Big\r\n  DATA=" + std::string(10000, 'x')),
              "ERROR:FONT MEMORY FULL\r\n");
    printer.Set("FONT_SIZE", "4194304");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Ask(printer, "FONT_DOWNLOAD\r\n  NAME=F" + std::to_string(i) + "\r\n  DATA=x"), "");
    EXPECT_EQ(Ask(printer, "FONT_DOWNLOAD\r\n  NAME=Ninth\r\n  DATA=x"), "ERROR:NO FREE FONT SLOT\r\n");
    EXPECT_EQ(Ask(printer, "FONT_DOWNLOAD\r\n  NAME=Empty\r\n  DATA="),
              "ERROR:MISSING VALUE: FONT_DOWNLOAD\r\n");
    EXPECT_EQ(Ask(printer, "FONT_DOWNLOAD\r\n  DATA=x"), "ERROR:MISSING VALUE: FONT_DOWNLOAD\r\n");
}

// A label as the program's writer writes it for printing: header, one block
// of each kind of shape, a text in an internal font and a packed graphic
// (rows FF and 81 of an 8 by 2 picture: marker 00, then both as literals).
std::string ShelfLabel(const std::string& title = "Shelf")
{
    // The title parameter lets several distinct labels be built from this one text.
    // SET_PRINT_QUANTITY and SET_DENSITY inside the label are ordinary commands run as they are
    // read. The FONT value holds ESC and a name after the font, of which only the part before ESC
    // is kept.
    return "LABEL_TITLE " + title +
           "\r\n"
           "LABEL_FILENAME shelf.vnl\r\n"
           "LABEL_AUTHOR Anna\r\n"
           "LABEL_DESCRIPTION Top shelf\r\n"
           "LABEL_WIDTH 500\r\n"
           "LABEL_HEIGHT 300\r\n"
           "LABEL_SOFTWARE_VERSION 0.1\r\n"
           "SET_PRINT_QUANTITY 00000\r\n"
           "SET_DENSITY 55\r\n"
           "FIELD 0\r\n"
           "DRAW_FILL_RECTANGLE\r\n"
           "  X=1.000\r\n  Y=2.000\r\n  WIDTH=10.000\r\n  HEIGHT=5.000\r\n"
           "FIELD 1\r\n"
           "DRAW_TEXT\r\n"
           "  TEXT=Hello\r\n  X=12.000\r\n  Y=1.000\r\n  ANGLE=0\r\n  FONT=INTERNAL3\x1bSans\r\n"
           "  BOLD=FALSE\r\n  ITALIC=FALSE\r\n  UNDERLINE=FALSE\r\n  INVERSE=FALSE\r\n  SIZE=10\r\n"
           "FIELD 2\r\n"
           "DRAW_GRAPHIC\r\n"
           "  X=30.000\r\n  Y=3.000\r\n  BITMAP_WIDTH=8\r\n  BITMAP_HEIGHT=2\r\n  WIDTH=4.000\r\n"
           "  HEIGHT=1.000\r\n  ANGLE=0\r\n  DATA_SIZE=3\r\n  DATA=\x00\xFF\x81\r\n"
           "FIELD 3\r\n"
           "DRAW_LINE\r\n  LOCKED\r\n  X=0.000\r\n  Y=20.000\r\n  LINE_WIDTH=0.500\r\n  WIDTH=40.000\r\n"
           "FIELD 4\r\n"
           "DRAW_CIRCLE\r\n  LINE_WIDTH=0.300\r\n  X=40.000\r\n  Y=10.000\r\n  RADIUS=4.000\r\n"s;
}

// The whole message becomes one label whose Bytes equals the message length. A line stores its
// thickness as its height, and a circle stores its diameter as its width: radius 4 gives 8.
// Loading the label sets LED status to 1, and the density set inside it reads back as 55.
TEST(PrinterLabels, StoresALabelWithItsObjectsAndMakesItCurrent)
{
    TPrinter printer(Config());
    const std::string text = ShelfLabel();
    EXPECT_EQ(Ask(printer, text), "");
    ASSERT_NE(printer.CurrentLabel(), nullptr);
    const TLabel& label = *printer.CurrentLabel();
    EXPECT_EQ(label.Title, "Shelf");
    EXPECT_EQ(label.Author, "Anna");
    EXPECT_EQ(label.Width, 500);
    EXPECT_EQ(label.Height, 300);
    EXPECT_EQ(label.Bytes, text.size());
    ASSERT_EQ(label.Objects.size(), 5u);
    EXPECT_EQ(label.Objects[1].Font, "INTERNAL3");
    EXPECT_EQ(label.Objects[1].Text, "Hello");
    EXPECT_EQ(label.Objects[2].Picture.Rows, "\xFF\x81");
    EXPECT_TRUE(label.Objects[3].Locked);
    EXPECT_DOUBLE_EQ(label.Objects[3].Height, 0.5); // the thickness of a horizontal line
    EXPECT_DOUBLE_EQ(label.Objects[4].Width, 8.0);
    EXPECT_EQ(Ask(printer, "READ_LABEL_TITLE\r\nREAD_LED_STATUS\r\nREAD_DENSITY\r\n"),
              "READ_LABEL_TITLE=Shelf\r\nREAD_LED_STATUS=1\r\nREAD_DENSITY=55\r\n");
}

// The reply line to a word that is no command.
std::string NotKnown(const std::string& word)
{
    // The error line for a word that is not a command, naming the word by its decimal check value.
    return "ERROR:" + std::to_string(KeywordCrc(word)) + " NOT KNOWN COMMAND\r\n";
}

// One object block, the exact reply expected, and how many objects (0 or 1) it should leave in the
// label.
struct BlockCase {
    const char* Name;
    std::string Block;
    std::string Reply;
    size_t Objects;
};

// A filled circle takes no LINE_WIDTH, so that block is refused whole. Without DATA_SIZE the
// picture is read unpacked. Three packed bytes give only two of the three rows the block declares,
// so that picture is refused.
const BlockCase BlockCases[] = {
    {"FilledCircleWithALineWidth",
     "DRAW_FILL_CIRCLE\r\n  LINE_WIDTH=1.000\r\n  X=1.000\r\n  Y=1.000\r\n  RADIUS=1.000\r\n",
     "ERROR:WRONG NAME OR MISSING VARIABLE\r\n", 0},
    {"MissingKey", "DRAW_RECTANGLE\r\n  X=1.000\r\n  Y=1.000\r\n  WIDTH=1.000\r\n  HEIGHT=1.000\r\n",
     "ERROR:WRONG NAME OR MISSING VARIABLE\r\n", 0},
    // A block ends at the key that completes it: the lines after it are
    // commands, whatever they look like.
    {"KeyAfterCompletion",
     "DRAW_FILL_CIRCLE\r\n  X=1.000\r\n  Y=1.000\r\n  RADIUS=1.000\r\n  WIDTH=2.000\r\n",
     NotKnown("WIDTH=2.000"), 1},
    {"OptionalKeyAfterCompletion",
     "DRAW_LINE\r\n  X=1\r\n  Y=1\r\n  WIDTH=9\r\n  LINE_WIDTH=0.3\r\n  LOCKED\r\n", NotKnown("LOCKED"), 1},
    {"KeyOfAnotherBlock", "DRAW_FILL_CIRCLE\r\n  X=1.000\r\n  WIDTH=2.000\r\n  Y=1.000\r\n  RADIUS=1.000\r\n",
     "ERROR:WRONG NAME OR MISSING VARIABLE\r\n" + NotKnown("Y=1.000") + NotKnown("RADIUS=1.000"), 0},
    // Key lines need no indent.
    {"KeysWithoutIndent", "DRAW_RECTANGLE\r\nLINE_WIDTH=1\r\nHEIGHT=2\r\nX=1\r\nWIDTH=3\r\nY=1\r\n", "", 1},
    // Ranges: X as wide as the program reads it, the rest as the label language says.
    {"ValueOutOfRange",
     "DRAW_FILL_RECTANGLE\r\n  X=1.000\r\n  Y=1.000\r\n  WIDTH=1.000\r\n  HEIGHT=1000.000\r\n",
     "ERROR:DRAW_FILL_RECTANGLE MAXIMUM IS 999\r\n", 0},
    {"WidestPositions", "DRAW_FILL_RECTANGLE\r\n  X=2000\r\n  Y=999\r\n  WIDTH=999\r\n  HEIGHT=999\r\n", "",
     1},
    {"XBeyondTheWidestLabel", "DRAW_FILL_CIRCLE\r\n  X=2000.1\r\n  Y=1\r\n  RADIUS=1\r\n",
     "ERROR:DRAW_FILL_CIRCLE MAXIMUM IS 2000\r\n" + NotKnown("Y=1") + NotKnown("RADIUS=1"), 0},
    {"YBeyond999", "DRAW_CIRCLE\r\n  X=1\r\n  Y=1000\r\n  RADIUS=1\r\n  LINE_WIDTH=1\r\n",
     "ERROR:DRAW_CIRCLE MAXIMUM IS 999\r\n" + NotKnown("RADIUS=1") + NotKnown("LINE_WIDTH=1"), 0},
    {"RadiusBeyond999", "DRAW_FILL_CIRCLE\r\n  X=1\r\n  Y=1\r\n  RADIUS=999.5\r\n",
     "ERROR:DRAW_FILL_CIRCLE MAXIMUM IS 999\r\n", 0},
    // Packed pictures up to what the largest picture (9999 x 9999) may pack to.
    {"PackedSizeBeyondTheLargestPicture",
     "DRAW_GRAPHIC\r\n  X=1\r\n  Y=1\r\n  BITMAP_WIDTH=8\r\n  BITMAP_HEIGHT=1\r\n  DATA_SIZE=12999085\r\n",
     "ERROR:DRAW_GRAPHIC MAXIMUM IS 12999084\r\n", 0},
    // A block ends at its first error; its other key lines are commands.
    {"EmptyText",
     "DRAW_TEXT\r\n  TEXT=\r\n  X=1\r\n  Y=1\r\n  ANGLE=0\r\n  FONT=INTERNAL0\r\n  INVERSE=FALSE\r\n  "
     "SIZE=9\r\n",
     "ERROR:WRONG NAME OR MISSING VARIABLE\r\n" + NotKnown("X=1") + NotKnown("Y=1") + NotKnown("ANGLE=0") +
         NotKnown("FONT=INTERNAL0") + NotKnown("INVERSE=FALSE") + NotKnown("SIZE=9"),
     0},
    {"UnicodeText",
     "DRAW_TEXT\r\n  UNICODE_TEXT=A\0B\0\r\n  X=1\r\n  Y=1\r\n  ANGLE=0\r\n  FONT=Arial\r\n  INVERSE=TRUE\r\n"
     "  SIZE=9\r\n"s,
     "", 1},
    // U+0D15 then U+4E0A: their bytes hold CR LF across the two code units,
    // which is text, not the value's end.
    {"UnicodeTextWithACrLfAcrossCodeUnits",
     "DRAW_TEXT\r\n  UNICODE_TEXT=\x15\x0D\x0A\x4E\r\n  X=1\r\n  Y=1\r\n  ANGLE=0\r\n  FONT=Arial\r\n"
     "  INVERSE=TRUE\r\n  SIZE=9\r\n"s,
     "", 1},
    {"PackedEmptyPicture",
     "DRAW_GRAPHIC\r\n  X=1\r\n  Y=1\r\n  BITMAP_WIDTH=0\r\n  BITMAP_HEIGHT=0\r\n  WIDTH=1\r\n  HEIGHT=1\r\n"
     "  ANGLE=0\r\n  DATA_SIZE=0\r\n  DATA=\r\n"s,
     "", 1},
    {"RawPicture",
     "DRAW_GRAPHIC\r\n  X=1\r\n  Y=1\r\n  BITMAP_WIDTH=12\r\n  BITMAP_HEIGHT=1\r\n  WIDTH=1\r\n  HEIGHT=1\r\n"
     "  ANGLE=0\r\n  DATA=\r\n\r\n"s,
     "", 1},
    {"PackedPictureCutShort",
     "DRAW_GRAPHIC\r\n  X=1\r\n  Y=1\r\n  BITMAP_WIDTH=8\r\n  BITMAP_HEIGHT=3\r\n  WIDTH=1\r\n  HEIGHT=1\r\n"
     "  ANGLE=0\r\n  DATA_SIZE=3\r\n  DATA=\x00\xFF\x81\r\n"s,
     "ERROR:BAD PICTURE DATA: DRAW_GRAPHIC\r\n", 0},
    {"GraphicWithoutPicture",
     "DRAW_GRAPHIC\r\n  X=1\r\n  Y=1\r\n  BITMAP_WIDTH=0\r\n  BITMAP_HEIGHT=0\r\n  WIDTH=1\r\n  HEIGHT=1\r\n "
     " ANGLE=0\r\n"
     "\r\n",
     "ERROR:WRONG NAME OR MISSING VARIABLE\r\n", 0},
    {"BarcodeKeepsItsBarWidthOnABadOne",
     "DRAW_BARCODE\r\n  X=1\r\n  Y=1\r\n  HEIGHT=9\r\n  WIDTH=20\r\n  ANGLE=0\r\n  FONT=INTERNAL1\r\n  "
     "SIZE=8\r\n"
     "  BAR_WIDTH=150\r\n  READABLE=TRUE\r\n  TEXT_POSITION=BELOW\r\n  ALIGNMENT=CENTRE\r\n  "
     "BARTYPE=EAN13\r\n"
     "  TEXT=4006381333931\r\n",
     "", 1},
    {"VerticalLine", "DRAW_LINE\r\n  X=1\r\n  Y=1\r\n  LINE_WIDTH=0.3\r\n  HEIGHT=9\r\n", "", 1},
};

// Google Test prints a parameter with this overload, so a failure shows the case name instead of
// the block's raw bytes.
void PrintTo(const BlockCase& c, std::ostream* out)
{
    *out << c.Name;
}

class Blocks : public ::testing::TestWithParam<BlockCase> {};

// Each block sits between a label header and a fixed line block. The object count therefore shows
// both whether this block was kept and that reading went on after it: the expected count is
// c.Objects + 1.
TEST_P(Blocks, AreCheckedLikeThePrinterLanguageSays)
{
    const BlockCase& c = GetParam();
    TPrinter printer(Config());
    EXPECT_EQ(Ask(printer, "LABEL_TITLE T\r\nFIELD 0\r\n" + c.Block +
                               "FIELD 1\r\nDRAW_LINE\r\n  X=0\r\n  Y=0\r\n"
                               "  LINE_WIDTH=1\r\n  WIDTH=5\r\n"),
              c.Reply);
    ASSERT_NE(printer.CurrentLabel(), nullptr);
    // The next block is read whatever became of this one.
    EXPECT_EQ(printer.CurrentLabel()->Objects.size(), c.Objects + 1);
}

INSTANTIATE_TEST_SUITE_P(PrinterLabels, Blocks, ::testing::ValuesIn(BlockCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// 20000 by 10000 is accepted. One more in each direction is refused, and both refusals are
// reported. The label titled W that replaced the first then has 533 by 900.
TEST(PrinterLabels, TakesTheLabelSizesTheProgramAllows)
{
    TPrinter printer(Config());
    EXPECT_EQ(Ask(printer, "LABEL_TITLE W\r\nLABEL_WIDTH 20000\r\nLABEL_HEIGHT 10000\r\n"), "");
    EXPECT_EQ(printer.CurrentLabel()->Width, 20000);
    EXPECT_EQ(printer.CurrentLabel()->Height, 10000);
    EXPECT_EQ(Ask(printer, "LABEL_TITLE W\r\nLABEL_WIDTH 20001\r\nLABEL_HEIGHT 10001\r\n"),
              "ERROR:LABEL_WIDTH MAXIMUM IS 20000\r\nERROR:LABEL_HEIGHT MAXIMUM IS 10000\r\n");
    EXPECT_EQ(printer.CurrentLabel()->Width, 533);
    EXPECT_EQ(printer.CurrentLabel()->Height, 900);
}

TEST(PrinterLabels, ReadsCommandWordsAsTheLabelReaderDoes)
{
    // Each case runs on a fresh printer, so density reads start from the default of 50.
    struct Case {
        std::string Body, Reply;
    } cases[] = {
        // A word runs to a blank, ",", CR or LF: "=" belongs to it.
        {"SET_DENSITY=60\r\nREAD_DENSITY\r\n", NotKnown("SET_DENSITY=60") + "READ_DENSITY=50\r\n"},
        {"READ_DENSITY=\r\n", NotKnown("READ_DENSITY=")},
        // Blanks before a word are passed over; "," ends it.
        {"   READ_DENSITY\r\n", "READ_DENSITY=50\r\n"},
        {"SET_DENSITY,70\r\nREAD_DENSITY\r\n", "READ_DENSITY=70\r\n"},
        // Key lines below a word that is not known are commands of their own.
        {"SET_NOTHING\r\n  A=1\r\n", NotKnown("SET_NOTHING") + NotKnown("A=1")},
    };
    for (const Case& c : cases) {
        TPrinter printer(Config());
        EXPECT_EQ(Ask(printer, c.Body), c.Reply) << c.Body;
    }
}

// A label with an existing title replaces the stored one rather than adding a third. The new A
// becomes current and has no objects.
TEST(PrinterLabels, ReplacesALabelOfTheSameTitle)
{
    TPrinter printer(Config());
    Ask(printer, ShelfLabel("A"));
    Ask(printer, ShelfLabel("B"));
    Ask(printer, "LABEL_TITLE A\r\nLABEL_WIDTH 100\r\n");
    ASSERT_EQ(printer.Labels().size(), 2u);
    EXPECT_EQ(printer.CurrentLabel()->Title, "A");
    EXPECT_TRUE(printer.CurrentLabel()->Objects.empty());
}

// MULTIPLE_LABELS stores each label with its own objects and byte count. Each REQUEST_PRINT moves
// the current label to the next one and wraps after the last, so four prints give One, Two, Three,
// One and a print count of 4.
TEST(PrinterLabels, PrintsAMultiLabelsLabelsInTurn)
{
    TPrinter printer(Config());
    EXPECT_EQ(
        Ask(printer, "MULTIPLE_LABELS\r\n" + ShelfLabel("One") + ShelfLabel("Two") + ShelfLabel("Three")),
        "");
    EXPECT_EQ(printer.Labels().size(), 3u);
    EXPECT_EQ(printer.Labels()[1].Objects.size(), 5u);
    EXPECT_EQ(printer.Labels()[1].Bytes, ShelfLabel("Two").size());
    std::vector<std::string> printed;
    for (int i = 0; i < 4; ++i) {
        printed.push_back(printer.CurrentLabel()->Title);
        EXPECT_EQ(Ask(printer, "REQUEST_PRINT"), "");
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"One", "Two", "Three", "One"}));
    EXPECT_EQ(Ask(printer, "READ_PRINT_COUNT"), "READ_PRINT_COUNT=4\r\n");
}

// Printing without a label is refused. Twenty prints of the 50 mm label, 1000 mm in all, use up a
// foil length of 1: foil left drops to 0 and LED status becomes 5. With quantity 2 the third print
// is refused, and only that refusal yields a line. The ESC X12 form is refused the same way.
TEST(PrinterPrinting, CountsPrintsAndUsesFoil)
{
    TPrinter printer(Config());
    EXPECT_EQ(Ask(printer, "REQUEST_PRINT"), "ERROR:NO LABEL LOADED\r\n");
    Ask(printer, ShelfLabel()); // 50 mm wide
    EXPECT_EQ(Ask(printer, "SET_FOIL_LENGTH 1\r\nSET_LOW_FOIL_LENGTH 1"), "");
    EXPECT_EQ(Ask(printer, "READ_FOIL_LEFT\r\nREAD_LED_STATUS\r\n"),
              "READ_FOIL_LEFT=1\r\nREAD_LED_STATUS=1\r\n");
    for (int i = 0; i < 20; ++i)
        Ask(printer, "REQUEST_PRINT");
    EXPECT_EQ(Ask(printer, "READ_FOIL_LEFT\r\nREAD_LED_STATUS\r\n"),
              "READ_FOIL_LEFT=0\r\nREAD_LED_STATUS=5\r\n");
    // A new roll: the same length sent again fills it up.
    EXPECT_EQ(Ask(printer, "SET_FOIL_LENGTH 1\r\nREAD_FOIL_LEFT"), "READ_FOIL_LEFT=1\r\n");

    EXPECT_EQ(Ask(printer, "SET_PRINT_QUANTITY 2\r\nSET_PRINT_COUNT 0"), "");
    EXPECT_EQ(Ask(printer, "REQUEST_PRINT\r\nREQUEST_PRINT\r\nREQUEST_PRINT"),
              "ERROR:PRINT QUANTITY REACHED\r\n");
    EXPECT_EQ(Ask(printer, "\x1bX12"), "ERROR:PRINT QUANTITY REACHED\r\n");
}

// Set fixes a value the printer would otherwise work out, and Unset returns it to the worked-out
// value: 0 with no label loaded. Set returns false for a name the printer does not hold.
TEST(PrinterControl, FixesAWorkedOutValueUntilUnset)
{
    TPrinter printer(Config());
    EXPECT_TRUE(printer.Set("LED_STATUS", "10"));
    EXPECT_EQ(Ask(printer, "READ_LED_STATUS"), "READ_LED_STATUS=10\r\n");
    printer.Unset("LED_STATUS");
    EXPECT_EQ(Ask(printer, "READ_LED_STATUS"), "READ_LED_STATUS=0\r\n");
    EXPECT_TRUE(printer.Set("ERROR_SLOT_0", "E12 HEAD TEMPERATURE"));
    EXPECT_EQ(Ask(printer, "READ_ERROR_SLOT_0"), "READ_ERROR_SLOT_0=E12 HEAD TEMPERATURE\r\n");
    EXPECT_FALSE(printer.Set("NO_SUCH_VALUE", "1"));
}

// State returns key/value pairs, and they are copied into a map for lookup. A user is listed as
// name check value, password check value and access level; labels, users and fonts are keyed by
// their index.
TEST(PrinterControl, DescribesItsStateAsKeyValuePairs)
{
    TPrinter printer(Config());
    Ask(printer, ShelfLabel());
    Ask(printer, UserBlock("anna", "pw", 2));
    std::map<std::string, std::string> state;
    for (const auto& [key, value] : printer.State())
        state[key] = value;
    EXPECT_EQ(state["class"], "1");
    EXPECT_EQ(state["current_label"], "Shelf");
    EXPECT_EQ(state["labels"], "1");
    EXPECT_EQ(state["label.0.objects"], "5");
    EXPECT_EQ(state["users"], "1");
    EXPECT_EQ(state["user.0"],
              std::to_string(KeywordCrc("anna")) + "," + std::to_string(KeywordCrc("pw")) + ",2");
    EXPECT_EQ(state["font.1.name"], "Liberation Serif");
    EXPECT_EQ(state["value.DENSITY"], "55");
    EXPECT_EQ(state["value.LED_STATUS"], "1");
}

} // namespace
