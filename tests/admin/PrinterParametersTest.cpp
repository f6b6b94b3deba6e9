// The printer parameters without a window: the read batches, the values
// taken from a printer's reply, the LED sequence of a status word, addresses,
// clock commands, and the update's commands with every refusal.
#include "admin/PrinterParameters.h"

#include "localisation/MessageTexts.h"
#include "platform/rtl/Conversions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using S = TPrinterSetting;

TEST(PrinterParameters, ReadBatchesAreTheirCommandsEachEndedByCrLf)
{
    const AnsiString a = ReadBatchCommand(TReadBatch::A);
    EXPECT_EQ(a.substr(0, 35), "READ_LED_STATUS\r\nREAD_LABEL_TITLE\r\n");
    EXPECT_EQ(a.substr(a.size() - 30), "READ_X_OFFSET\r\nREAD_Y_OFFSET\r\n");
    EXPECT_EQ(
        ReadBatchCommand(TReadBatch::C),
        "READ_SPEED\r\nREAD_POROUS\r\nREAD_PRINTHEAD_CLOSING\r\nREAD_SPIT_DELAY\r\nREAD_SPIT_INTERVAL\r\n"
        "READ_PRINT_STRETCH\r\nREAD_INK_LOW_PRINTS\r\nREAD_ENCODER\r\nREAD_CONTINUOUSLY_PRINT\r\n");
    auto lines = [](const AnsiString& text) {
        size_t count = 0;
        for (size_t at = text.find("\r\n"); at != AnsiString::npos; at = text.find("\r\n", at + 2))
            ++count;
        return count;
    };
    EXPECT_EQ(lines(a), 20u);
    EXPECT_EQ(lines(ReadBatchCommand(TReadBatch::B)), 17u);
    EXPECT_EQ(lines(ReadBatchCommand(TReadBatch::D)), 10u);
    EXPECT_NE(ReadBatchCommand(TReadBatch::B).find("READ_ERROR_SLOT_9\r\nREAD_IP_ADDRESS\r\n"),
              AnsiString::npos);
}

TEST(PrinterParameters, ValuesThatDoNotParseGiveNothing)
{
    EXPECT_EQ(NumberValue("60"), 60);
    EXPECT_EQ(NumberValue("007"), 7);
    for (const char* bad : {"", "6a", "-1", " 60", "60 ", "1234567890", "1.5"})
        EXPECT_FALSE(NumberValue(bad).has_value()) << bad;
    EXPECT_EQ(TwoStateValue("1"), true);
    EXPECT_EQ(TwoStateValue("0"), false);
    for (const char* bad : {"", "2", "on", "01"})
        EXPECT_FALSE(TwoStateValue(bad).has_value()) << bad;
    EXPECT_EQ(OrientationValue("3"), 3);
    EXPECT_FALSE(OrientationValue("4").has_value());
    EXPECT_EQ(DateLanguageIndex("1"), 0);
    EXPECT_EQ(DateLanguageIndex("6"), 5);
    for (const char* bad : {"0", "7", "9", "", "1x"})
        EXPECT_FALSE(DateLanguageIndex(bad).has_value()) << bad;
    EXPECT_EQ(LedStatusValue("10"), 10u);
    EXPECT_FALSE(LedStatusValue("abc").has_value());

    EXPECT_EQ(TimeValue("09:05:03"), (TClockFields{"09", "05", "03"}));
    // The separators are not looked at.
    EXPECT_EQ(TimeValue("23-59-58"), (TClockFields{"23", "59", "58"}));
    EXPECT_EQ(DateValue("24/12/2023"), (TClockFields{"24", "12", "2023"}));
    for (const char* bad : {"", "9:05:03", "09:05", "ab:cd:ef", "09:05:0x"})
        EXPECT_FALSE(TimeValue(bad).has_value()) << bad;
    for (const char* bad : {"24/12/23", "2/12/2023", "24/12/20x3"})
        EXPECT_FALSE(DateValue(bad).has_value()) << bad;
}

TEST(PrinterParameters, LedSequenceTakesTheFirstBitThatMatters)
{
    const std::pair<uint32_t, int> cases[] = {{10, 0}, {8, 0}, {15, 0}, {2, 1}, {6, 1}, {3, 1},
                                              {4, 4},  {5, 4}, {1, 5},  {0, 6}, {16, 6}};
    for (auto [status, sequence] : cases)
        EXPECT_EQ(LedSequenceOfStatus(status), sequence) << status;
}

TEST(PrinterParameters, ClockCommandsAreMultiLineWithZeroFilledFields)
{
    EXPECT_EQ(SetTimeCommand(7, 5, 0), "SET_TIME\r\nHOUR=07\r\nMINUTE=05\r\nSECOND=00");
    EXPECT_EQ(SetTimeCommand(23, 59, 58), "SET_TIME\r\nHOUR=23\r\nMINUTE=59\r\nSECOND=58");
    EXPECT_EQ(SetDateCommand(1, 2, 24), "SET_DATE\r\nDAY=01\r\nMONTH=02\r\nYEAR=0024");
    EXPECT_EQ(SetDateCommand(31, 12, 2024), "SET_DATE\r\nDAY=31\r\nMONTH=12\r\nYEAR=2024");
}

TEST(PrinterParameters, AddressesArePaddedAndOnlyFourPartsOfAByteAreAddresses)
{
    const std::pair<const char*, const char*> padded[] = {{"192.168.1.5", "192.168.001.005"},
                                                          {"010.001.002.003", "010.001.002.003"},
                                                          {"0.0.0.0", "000.000.000.000"},
                                                          {"10.1", "010.001."},
                                                          {"1.2.3.4.5", "001.002.003.004"},
                                                          {"1234.1.1.1", "1234.001.001.001"},
                                                          {"", ""}};
    for (auto [text, result] : padded)
        EXPECT_EQ(PadIpAddress(text), result) << text;

    for (const char* good : {"192.168.1.5", "0.0.0.0", "255.255.255.255", "010.001.002.003"})
        EXPECT_TRUE(IsIpAddress(good)) << good;
    for (const char* bad : {"10.1", "1.2.3.4.5", "256.1.1.1", "1234.1.1.1", "1..2.3", "", "1.2.3.", ".1.2.3",
                            "a.b.c.d", " 1.2.3.4", "1.2.3.4\r\n", "1.2.3.-4", "0001.2.3.4"})
        EXPECT_FALSE(IsIpAddress(bad)) << bad;
}

TEST(PrinterParameters, OldPasswordIsComparedWithoutCaseOrSurroundingBlanks)
{
    EXPECT_TRUE(OldPasswordMatches("Zelt\r\n", "zelt"));
    EXPECT_TRUE(OldPasswordMatches("zelt", " ZELT "));
    EXPECT_FALSE(OldPasswordMatches("zelt", "zel"));
    EXPECT_FALSE(OldPasswordMatches("", "zelt"));
}

std::vector<AnsiString> CommandsOf(const TUpdatePlan& plan)
{
    std::vector<AnsiString> commands;
    for (const TUpdateStep& step : plan.Steps)
        commands.insert(commands.end(), step.Commands.begin(), step.Commands.end());
    return commands;
}

TEST(PrinterParameters, AnUpdateWritesInItsOwnOrderWhateverTheOrderOfTheChanges)
{
    const std::vector<TSettingChange> changes = {
        {S::YOffset, {"3"}},
        {S::DateLanguage, {"3"}},
        {S::Password, {"zelt", "Neu 1", "Neu 1"}},
        {S::Network, {"10.1.2.3", "255.255.0.0", "10.1.0.1"}},
        {S::Date, {"1", "2", "2024"}},
        {S::Time, {"7", "5", "0"}},
        {S::LabelOrientation, {"2"}},
        {S::PrintLevel, {"1"}},
        {S::RelayLevel, {"0"}},
        {S::FoilLength, {"750"}},
        {S::SerialNumber, {"A12"}},
        {S::Density, {"70"}},
        // Read and shown only.
        {S::FoilSave, {"20"}},
        {S::TraverseFoil, {"1"}},
    };
    TUpdatePlan plan;
    ASSERT_FALSE(BuildUpdatePlan(changes, plan).has_value());
    EXPECT_EQ(CommandsOf(plan),
              (std::vector<AnsiString>{"SET_DENSITY 70", "SET_FOIL_LENGTH 750", "READ_FOIL_LEFT",
                                       "SET_PRINT_LEVEL 1", "SET_RELAY_LEVEL 0", "SET_LABEL_ORIENTATION 2",
                                       "SET_TIME\r\nHOUR=07\r\nMINUTE=05\r\nSECOND=00",
                                       "SET_DATE\r\nDAY=01\r\nMONTH=02\r\nYEAR=2024",
                                       "SET_IP_ADDRESS 010.001.002.003", "SET_SUBNET_MASK 255.255.000.000",
                                       "SET_GATEWAY 010.001.000.001", "READ_PASSWORD", "SET_PASSWORD Neu 1",
                                       "SET_PRINTHEAD_SERIAL A12", "SET_DATE_LANGUAGE 3", "SET_Y_OFFSET 3"}));
    ASSERT_NE(plan.Find(S::Password), nullptr);
    EXPECT_EQ(plan.Find(S::Password)->OldPassword, "zelt");
    EXPECT_EQ(plan.Find(S::Network)->Commands.size(), 3u);
    EXPECT_EQ(plan.Find(S::FoilSave), nullptr);
}

struct RefusalCase {
    const char* Name;
    TSettingChange Change;
    int Field;
    WideString Message;
};

TEST(PrinterParameters, ARefusedFieldRefusesTheWholeUpdate)
{
    const RefusalCase cases[] = {
        {"command in a number",
         {S::Density, {"60\r\nSET_PRINT_COUNT 0"}},
         0,
         ControlCharacterText("Density")},
        {"line feed in a text", {S::SerialNumber, {"12\n34"}}, 0, ControlCharacterText("Serial Number")},
        {"carriage return in a password",
         {S::Password, {"zelt", "a\rb", "a\rb"}},
         1,
         ControlCharacterText("New Password")},
        {"letters in a number", {S::PrintCount, {"12a"}}, 0, NotANumberText("Current print count")},
        {"empty number", {S::Speed, {""}}, 0, NotANumberText("Speed")},
        {"letters in the time", {S::Time, {"7", "5a", "0"}}, 1, NotANumberText("Minutes")},
        {"short address", {S::Network, {"10.1", "255.0.0.0", "10.0.0.1"}}, 0, NotAnAddressText("IP Address")},
        {"part above 255",
         {S::Network, {"10.0.0.2", "255.0.0.0", "10.0.0.256"}},
         2,
         NotAnAddressText("Gateway")},
        {"empty new password", {S::Password, {"zelt", "", ""}}, 1, EmptyPasswordText()},
        {"confirmation in other case",
         {S::Password, {"zelt", "Secret", "secret"}},
         2,
         u"New passwords do not match"},
    };
    for (const RefusalCase& c : cases) {
        // A good change with it goes no further either.
        TUpdatePlan plan;
        const std::optional<TFieldRefusal> refusal =
            BuildUpdatePlan({{S::PrintQuantity, {"5"}}, c.Change, {S::YOffset, {"1"}}}, plan);
        ASSERT_TRUE(refusal.has_value()) << c.Name;
        EXPECT_EQ(refusal->Setting, c.Change.Setting) << c.Name;
        EXPECT_EQ(refusal->Field, c.Field) << c.Name;
        EXPECT_EQ(refusal->Message, c.Message) << c.Name;
        EXPECT_TRUE(plan.Steps.empty()) << c.Name;
    }
    TUpdatePlan plan;
    const std::optional<TFieldRefusal> refusal =
        BuildUpdatePlan({{S::Density, {"60\r\nSET_PRINT_COUNT 0"}}, {S::Speed, {"300"}}}, plan);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(
        WideToAnsi(refusal->Message),
        "\"Density\" holds a line break or another control character, which would cut the command to the "
        "printer in two. Remove it and press Update again.");
    EXPECT_EQ(WideToAnsi(PasswordWrongText()), "Password is not correct");
}

} // namespace
