// The printer parameters without a window: the read batches, the values
// taken from a printer's reply, the LED sequence of a status word, addresses,
// clock commands, and the update's commands with every refusal.
#include "admin/PrinterParameters.h"
#include "localisation/MessageNumbers.h"

#include "localisation/MessageTexts.h"
#include "platform/rtl/Conversions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using S = TPrinterSetting;

TEST(PrinterParameters, ReadBatchesAreTheirCommandsEachEndedByCrLf)
{
    // The two substring lengths are whole commands: "READ_LED_STATUS\r\n" is 17 characters and
    // "READ_LABEL_TITLE\r\n" is 18, giving 35. The two offset reads are 15 each, giving the last
    // 30. So batch A opens with the LED status read and closes with the Y offset read.
    const AnsiString a = ReadBatchCommand(TReadBatch::A);
    EXPECT_EQ(a.substr(0, 35), "READ_LED_STATUS\r\nREAD_LABEL_TITLE\r\n");
    EXPECT_EQ(a.substr(a.size() - 30), "READ_X_OFFSET\r\nREAD_Y_OFFSET\r\n");
    // Batch C is compared whole: nine reads in this order, and the last one also ends with CR LF,
    // so no command is left unterminated.
    EXPECT_EQ(
        ReadBatchCommand(TReadBatch::C),
        "READ_SPEED\r\nREAD_POROUS\r\nREAD_PRINTHEAD_CLOSING\r\nREAD_SPIT_DELAY\r\nREAD_SPIT_INTERVAL\r\n"
        "READ_PRINT_STRETCH\r\nREAD_INK_LOW_PRINTS\r\nREAD_ENCODER\r\nREAD_CONTINUOUSLY_PRINT\r\n");
    // Every command ends with CR LF, so counting the pairs counts the commands. Each search starts
    // two characters past the last pair found, so no pair is counted twice.
    auto lines = [](const AnsiString& text) {
        size_t count = 0;
        for (size_t at = text.find("\r\n"); at != AnsiString::npos; at = text.find("\r\n", at + 2))
            ++count;
        return count;
    };
    // Batch A holds 20 commands, B holds 17 and D holds 10; C's nine are spelled out above.
    EXPECT_EQ(lines(a), 20u);
    EXPECT_EQ(lines(ReadBatchCommand(TReadBatch::B)), 17u);
    EXPECT_EQ(lines(ReadBatchCommand(TReadBatch::D)), 10u);
    // In batch B the last error-slot read is followed directly by the IP address read.
    EXPECT_NE(ReadBatchCommand(TReadBatch::B).find("READ_ERROR_SLOT_9\r\nREAD_IP_ADDRESS\r\n"),
              AnsiString::npos);
}

TEST(PrinterParameters, ValuesThatDoNotParseGiveNothing)
{
    // Only bare digits parse: leading zeros are dropped ("007" gives 7), while a blank, sign,
    // point, letter or empty text gives no value. A ten-digit value is refused as well.
    EXPECT_EQ(NumberValue("60"), 60);
    EXPECT_EQ(NumberValue("007"), 7);
    for (const char* bad : {"", "6a", "-1", " 60", "60 ", "1234567890", "1.5"})
        EXPECT_FALSE(NumberValue(bad).has_value()) << bad;
    // Exactly "1" or "0" is taken, so "01" is refused even though it reads as a number.
    EXPECT_EQ(TwoStateValue("1"), true);
    EXPECT_EQ(TwoStateValue("0"), false);
    for (const char* bad : {"", "2", "on", "01"})
        EXPECT_FALSE(TwoStateValue(bad).has_value()) << bad;
    EXPECT_EQ(OrientationValue("3"), 3);
    EXPECT_FALSE(OrientationValue("4").has_value());
    // The printer's date languages 1 to 6 become indexes 0 to 5; "0" and "7" lie outside that
    // range.
    EXPECT_EQ(DateLanguageIndex("1"), 0);
    EXPECT_EQ(DateLanguageIndex("6"), 5);
    for (const char* bad : {"0", "7", "9", "", "1x"})
        EXPECT_FALSE(DateLanguageIndex(bad).has_value()) << bad;
    // Offsets move the image either way: their values may be signed.
    EXPECT_EQ(SignedNumberValue("-5"), -5);
    EXPECT_EQ(SignedNumberValue("12"), 12);
    // One leading minus followed by digits is the only signed form: a plus sign, a lone or doubled
    // minus, a trailing minus and a blank after the minus are all refused.
    for (const char* bad : {"-", "--5", "5-", "+5", "- 5", ""})
        EXPECT_FALSE(SignedNumberValue(bad).has_value()) << bad;
    // The setting chooses the parser: the X and Y offsets take a sign, and the print delay does
    // not, so "-12" gives nothing there.
    EXPECT_EQ(SettingNumberValue(S::XOffset, "-12"), -12);
    EXPECT_EQ(SettingNumberValue(S::YOffset, "-3"), -3);
    EXPECT_FALSE(SettingNumberValue(S::PrintDelay, "-12").has_value());
    EXPECT_EQ(LedStatusValue("10"), 10u);
    EXPECT_FALSE(LedStatusValue("abc").has_value());

    // Fields are kept as text with their zeros. Each must be two digits for the time, and day and
    // month two digits and the year four for the date. Because of this, "9:05:03" and "24/12/23"
    // are refused.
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
    // Bit 8 wins (10, 8, 15 give 0), then bit 2 (2, 6, 3 give 1), then bit 4 (4, 5 give 4), then
    // bit 1 (1 gives 5). With none of these bits set the sequence is 6, even if a higher bit is
    // set, as 16 shows. For example, 6 = 4 + 2 gives 1, because bit 2 outranks bit 4.
    const std::pair<uint32_t, int> cases[] = {{10, 0}, {8, 0}, {15, 0}, {2, 1}, {6, 1}, {3, 1},
                                              {4, 4},  {5, 4}, {1, 5},  {0, 6}, {16, 6}};
    for (auto [status, sequence] : cases)
        EXPECT_EQ(LedSequenceOfStatus(status), sequence) << status;
}

TEST(PrinterParameters, ClockCommandsAreMultiLineWithZeroFilledFields)
{
    // Each field gets its own line and is zero-filled: two digits for hour, minute, second, day
    // and month, four for the year (24 becomes 0024). No CR LF follows the last line.
    EXPECT_EQ(SetTimeCommand(7, 5, 0), "SET_TIME\r\nHOUR=07\r\nMINUTE=05\r\nSECOND=00");
    EXPECT_EQ(SetTimeCommand(23, 59, 58), "SET_TIME\r\nHOUR=23\r\nMINUTE=59\r\nSECOND=58");
    EXPECT_EQ(SetDateCommand(1, 2, 24), "SET_DATE\r\nDAY=01\r\nMONTH=02\r\nYEAR=0024");
    EXPECT_EQ(SetDateCommand(31, 12, 2024), "SET_DATE\r\nDAY=31\r\nMONTH=12\r\nYEAR=2024");
}

TEST(PrinterParameters, AddressesArePaddedAndOnlyFourPartsOfAByteAreAddresses)
{
    // Each dot-separated part is padded to three digits and at most four parts are kept. A part
    // longer than three digits stays as it is. A short address keeps a trailing dot ("10.1"
    // becomes "010.001."), and an empty text stays empty.
    const std::pair<const char*, const char*> padded[] = {{"192.168.1.5", "192.168.001.005"},
                                                          {"010.001.002.003", "010.001.002.003"},
                                                          {"0.0.0.0", "000.000.000.000"},
                                                          {"10.1", "010.001."},
                                                          {"1.2.3.4.5", "001.002.003.004"},
                                                          {"1234.1.1.1", "1234.001.001.001"},
                                                          {"", ""}};
    for (auto [text, result] : padded)
        EXPECT_EQ(PadIpAddress(text), result) << text;

    // An address needs exactly four parts of one to three digits, each at most 255. "010" passes,
    // but "0001", empty parts, signs, letters, blanks and a trailing CR LF do not.
    for (const char* good : {"192.168.1.5", "0.0.0.0", "255.255.255.255", "010.001.002.003"})
        EXPECT_TRUE(IsIpAddress(good)) << good;
    for (const char* bad : {"10.1", "1.2.3.4.5", "256.1.1.1", "1234.1.1.1", "1..2.3", "", "1.2.3.", ".1.2.3",
                            "a.b.c.d", " 1.2.3.4", "1.2.3.4\r\n", "1.2.3.-4", "0001.2.3.4"})
        EXPECT_FALSE(IsIpAddress(bad)) << bad;
}

TEST(PrinterParameters, OldPasswordIsComparedWithoutCaseOrSurroundingBlanks)
{
    // Case and surrounding whitespace are ignored on both sides, including the CR LF of a printer
    // reply; an empty old password does not match "zelt".
    EXPECT_TRUE(OldPasswordMatches("Zelt\r\n", "zelt"));
    EXPECT_TRUE(OldPasswordMatches("zelt", " ZELT "));
    EXPECT_FALSE(OldPasswordMatches("zelt", "zel"));
    EXPECT_FALSE(OldPasswordMatches("", "zelt"));
}

// Flattens the plan's steps into one list of commands, keeping step order and the order within
// each step.
std::vector<AnsiString> CommandsOf(const TUpdatePlan& plan)
{
    std::vector<AnsiString> commands;
    for (const TUpdateStep& step : plan.Steps)
        commands.insert(commands.end(), step.Commands.begin(), step.Commands.end());
    return commands;
}

TEST(PrinterParameters, AnUpdateWritesInItsOwnOrderWhateverTheOrderOfTheChanges)
{
    // The changes are listed in nearly reverse order, yet the plan below writes density first and
    // the offsets last.
    const std::vector<TSettingChange> changes = {
        {S::YOffset, {u"-3"}},
        {S::XOffset, {u"-120"}},
        {S::DateLanguage, {u"3"}},
        {S::Password, {u"zelt", u"Neu 1", u"Neu 1"}},
        {S::Network, {u"10.1.2.3", u"255.255.0.0", u"10.1.0.1"}},
        {S::Date, {u"1", u"2", u"2024"}},
        {S::Time, {u"7", u"5", u"0"}},
        {S::LabelOrientation, {u"2"}},
        {S::PrintLevel, {u"1"}},
        {S::RelayLevel, {u"0"}},
        {S::FoilLength, {u"750"}},
        {S::SerialNumber, {u"A12"}},
        {S::Density, {u"70"}},
        // Read and shown only.
        {S::FoilSave, {u"20"}},
        {S::TraverseFoil, {u"1"}},
    };
    TUpdatePlan plan;
    ASSERT_FALSE(BuildUpdatePlan(changes, plan).has_value());
    // Foil length is followed by a READ_FOIL_LEFT, and the password step opens with READ_PASSWORD.
    // Time, date and the three network addresses come out zero-filled and padded, and no command
    // carries the old password.
    EXPECT_EQ(CommandsOf(plan),
              (std::vector<AnsiString>{"SET_DENSITY 70", "SET_FOIL_LENGTH 750", "READ_FOIL_LEFT",
                                       "SET_PRINT_LEVEL 1", "SET_RELAY_LEVEL 0", "SET_LABEL_ORIENTATION 2",
                                       "SET_TIME\r\nHOUR=07\r\nMINUTE=05\r\nSECOND=00",
                                       "SET_DATE\r\nDAY=01\r\nMONTH=02\r\nYEAR=2024",
                                       "SET_IP_ADDRESS 010.001.002.003", "SET_SUBNET_MASK 255.255.000.000",
                                       "SET_GATEWAY 010.001.000.001", "READ_PASSWORD", "SET_PASSWORD Neu 1",
                                       "SET_PRINTHEAD_SERIAL A12", "SET_DATE_LANGUAGE 3", "SET_X_OFFSET -120",
                                       "SET_Y_OFFSET -3"}));
    // The old password is kept on the password step rather than in a command.
    ASSERT_NE(plan.Find(S::Password), nullptr);
    EXPECT_EQ(plan.Find(S::Password)->OldPassword, "zelt");
    EXPECT_FALSE(PlanRemovesPassword(plan));
    EXPECT_EQ(plan.Find(S::Network)->Commands.size(), 3u);
    // Foil save and traverse foil are read-only, so they make no step at all, and their changes
    // vanish from the plan.
    EXPECT_EQ(plan.Find(S::FoilSave), nullptr);
}

TEST(PrinterParameters, EmptyNewPasswordsLeaveThePrinterWithoutOne)
{
    TUpdatePlan plan;
    // Two empty new passwords send "SET_PASSWORD " with its trailing blank, and the plan counts as
    // removing the password.
    ASSERT_FALSE(BuildUpdatePlan({{S::Password, {u"zelt", u"", u""}}}, plan).has_value());
    EXPECT_EQ(CommandsOf(plan), (std::vector<AnsiString>{"READ_PASSWORD", "SET_PASSWORD "}));
    EXPECT_TRUE(PlanRemovesPassword(plan));
}

TEST(PrinterParameters, EveryRangeEndIsTakenAndOneBeyondRefused)
{
    struct RangeCase {
        S Setting;
        int Field;
        int Min, Max;
    };
    const RangeCase cases[] = {
        {S::Time, 0, 0, 23},     {S::Time, 1, 0, 59},     {S::Time, 2, 0, 59},
        {S::Date, 0, 1, 31},     {S::Date, 1, 1, 12},     {S::Resistance, 0, 1000, 1500},
        {S::Density, 0, 0, 100}, {S::Speed, 0, 100, 600}, {S::PrintStretch, 0, 1, 10},
    };
    // Each listed field is tried at both ends of its range and one step beyond each end. The
    // message must name the field's caption and the range.
    for (const RangeCase& c : cases) {
        const size_t fields = FieldCaptions(c.Setting).size();
        auto change = [&](int value) {
            // Every other field of the setting holds "1", which lies inside each listed range, so
            // only the tested field can be refused.
            std::vector<WideString> texts(fields, u"1");
            texts[size_t(c.Field)] = AnsiToWide(std::to_string(value));
            return TSettingChange{c.Setting, texts};
        };
        const WideString name = AnsiToWide(FieldCaptions(c.Setting)[size_t(c.Field)]);
        for (int taken : {c.Min, c.Max}) {
            TUpdatePlan plan;
            EXPECT_FALSE(BuildUpdatePlan({change(taken)}, plan).has_value())
                << WideToAnsi(name) << " " << taken;
        }
        for (int refused : {c.Min - 1, c.Max + 1}) {
            // A value below zero would fail as not a number rather than as out of range; a minimum
            // of 1 still tests 0 here.
            if (refused < 0)
                continue; // a minus sign is no number of these fields
            TUpdatePlan plan;
            const std::optional<TFieldRefusal> refusal = BuildUpdatePlan({change(refused)}, plan);
            ASSERT_TRUE(refusal.has_value()) << WideToAnsi(name) << " " << refused;
            EXPECT_EQ(refusal->Field, c.Field);
            EXPECT_EQ(refusal->Message, OutOfRangeText(name, {c.Min, c.Max}));
        }
    }
    // Numbers without a range in the printer's terms: their edit's length
    // bounds them. The year is zero-filled to four digits.
    TUpdatePlan plan;
    // An empty optional means no refusal. A print quantity of 99999 and a two-digit year are both
    // taken. The quantity's command comes first, so index 1 is the date, with the year filled to
    // 0024.
    EXPECT_FALSE(BuildUpdatePlan({{S::Date, {u"1", u"1", u"24"}}, {S::PrintQuantity, {u"99999"}}}, plan));
    EXPECT_EQ(CommandsOf(plan)[1], "SET_DATE\r\nDAY=01\r\nMONTH=01\r\nYEAR=0024");
    EXPECT_EQ(WideToAnsi(OutOfRangeText(u"Hours", {0, 23})), "\"Hours\" takes a whole number from 0 to 23.");
}

// Field is the index of the refused text within the change: for a password 0 is the old one, 1 the
// new one and 2 the confirmation; for the network 0, 1 and 2 are address, mask and gateway.
struct RefusalCase {
    const char* Name;
    TSettingChange Change;
    int Field;
    WideString Message;
};

TEST(PrinterParameters, ARefusedFieldRefusesTheWholeUpdate)
{
    // Control characters are found before the number parse, so "60\r\n..." reports a line break,
    // not letters. A minus sign counts as "not a number" in a count but as "not a signed number"
    // in an offset. The confirmation is compared with case, and a code-page refusal names the
    // first character that cannot be taken.
    const RefusalCase cases[] = {
        {"command in a number",
         {S::Density, {u"60\r\nSET_PRINT_COUNT 0"}},
         0,
         ControlCharacterText(u"Density")},
        {"line feed in a text", {S::SerialNumber, {u"12\n34"}}, 0, ControlCharacterText(u"Serial Number")},
        {"carriage return in a password",
         {S::Password, {u"zelt", u"a\rb", u"a\rb"}},
         1,
         ControlCharacterText(u"New Password")},
        {"letters in a number", {S::PrintCount, {u"12a"}}, 0, NotANumberText(u"Current print count")},
        {"a minus sign in a count", {S::PrintDelay, {u"-5"}}, 0, NotANumberText(u"Print Delay")},
        {"a minus sign alone", {S::XOffset, {u"-"}}, 0, NotASignedNumberText(u"X-Offset")},
        {"a minus sign after digits", {S::YOffset, {u"5-"}}, 0, NotASignedNumberText(u"Y-Offset")},
        {"empty number", {S::Speed, {u""}}, 0, NotANumberText(u"Speed")},
        {"speed below its bar", {S::Speed, {u"45"}}, 0, OutOfRangeText(u"Speed", {100, 600})},
        {"letters in the time", {S::Time, {u"7", u"5a", u"0"}}, 1, NotANumberText(u"Minutes")},
        {"hour 99", {S::Time, {u"99", u"5", u"0"}}, 0, OutOfRangeText(u"Hours", {0, 23})},
        {"month 13", {S::Date, {u"1", u"13", u"2024"}}, 1, OutOfRangeText(u"Month", {1, 12})},
        {"short address",
         {S::Network, {u"10.1", u"255.0.0.0", u"10.0.0.1"}},
         0,
         NotAnAddressText(u"IP Address")},
        {"part above 255",
         {S::Network, {u"10.0.0.2", u"255.0.0.0", u"10.0.0.256"}},
         2,
         NotAnAddressText(u"Gateway")},
        {"confirmation in other case",
         {S::Password, {u"zelt", u"Secret", u"secret"}},
         2,
         u"New passwords do not match"},
        // With "?" in their place the printer would take another password.
        {"a password the code page cannot hold",
         {S::Password,
          {u"zelt", u"\u043F\u0430\u0440\u043E\u043B\u044C", u"\u043F\u0430\u0440\u043E\u043B\u044C"}},
         1,
         OutsideCodePageText(u"New Password", u"\u043F")},
        {"an old password the code page cannot hold",
         {S::Password, {u"\u79D8\u5BC6", u"a", u"a"}},
         0,
         OutsideCodePageText(u"Old Password", u"\u79D8")},
        {"a serial number the code page cannot hold",
         {S::SerialNumber, {u"A\u0416"}},
         0,
         OutsideCodePageText(u"Serial Number", u"\u0416")},
    };
    // Each bad change sits between two good ones. The refusal must name the bad change's setting
    // and field, and the plan must stay empty, so no part of the update is sent.
    for (const RefusalCase& c : cases) {
        // A good change with it goes no further either.
        TUpdatePlan plan;
        const std::optional<TFieldRefusal> refusal =
            BuildUpdatePlan({{S::PrintQuantity, {u"5"}}, c.Change, {S::YOffset, {u"1"}}}, plan);
        ASSERT_TRUE(refusal.has_value()) << c.Name;
        EXPECT_EQ(refusal->Setting, c.Change.Setting) << c.Name;
        EXPECT_EQ(refusal->Field, c.Field) << c.Name;
        EXPECT_EQ(refusal->Message, c.Message) << c.Name;
        EXPECT_TRUE(plan.Steps.empty()) << c.Name;
    }
    // The window names fields as it shows them, in the user's language.
    TUpdatePlan plan;
    // The third argument supplies the field names used in messages; here it gives keyword and
    // index, so the text shows "DENSITY#0". The valid speed after it is still not planned.
    const std::optional<TFieldRefusal> refusal = BuildUpdatePlan(
        {{S::Density, {u"60\r\nSET_PRINT_COUNT 0"}}, {S::Speed, {u"300"}}}, plan, [](S setting, int field) {
            return AnsiToWide(SettingInfo(setting).Keyword) + u"#" + AnsiToWide(std::to_string(field));
        });
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(
        WideToAnsi(refusal->Message),
        "\"DENSITY#0\" holds a line break or another control character, which would cut the command to the "
        "printer in two. Remove it and press Update again.");
    EXPECT_EQ(WideToAnsi(OutsideCodePageText(u"New Password", u"x")),
              "\"New Password\" holds the character \"x\", which the printer cannot take: it would arrive as "
              "\"?\". Please use other characters.");
    EXPECT_EQ(WideToAnsi(PasswordWrongText()), "Password is not correct");
}

TEST(PrinterParameters, MessagesAreMadeFromOneFormatThatATranslationMayReorder)
{
    EXPECT_EQ(WideToAnsi(NotAnIntegerText(u"2a")), "\"2a\" is not a valid integer value");
    EXPECT_EQ(WideToAnsi(ParametersCaption(u"Parameters", "Zelt 64e")), "Parameters.   Printer - Zelt 64e");
    EXPECT_EQ(WideToAnsi(SettingsNotTakenText({u"Density", u"Network"})),
              "The printer did not take these settings: Density, Network. They stay marked; press Update to "
              "send them again.");
    // Each kind of end in its own sentence, only when it names a setting.
    EXPECT_EQ(
        WideToAnsi(UpdateSummaryText({u"Density"}, {}, {u"Speed"}, {u"Network", u"Mode"})),
        "The printer took these settings: Density. The link to the printer broke after these settings were "
        "sent, so whether the printer took them is not known: Speed. They stay marked; press Get settings "
        "to see what the printer holds. These settings were not sent to the printer: Network, Mode. They "
        "stay marked; press Update to send them.");
    EXPECT_EQ(
        WideToAnsi(UpdateSummaryText({}, {}, {}, {u"Speed"})),
        "These settings were not sent to the printer: Speed. They stay marked; press Update to send them.");
    // A language that puts the value last.
    MessageTexts[TextNotAnInteger] = u"Kein Ganzzahlwert: %0:s";
    MessageTexts[TextFieldOutOfRange] = u"%1:d..%2:d f\u00FCr %0:s";
    MessageTexts[TextParametersCaption] = u"%1:s - %0:s";
    EXPECT_EQ(NotAnIntegerText(u"2a"), u"Kein Ganzzahlwert: 2a");
    EXPECT_EQ(OutOfRangeText(u"Speed", {100, 600}), u"100..600 f\u00FCr Speed");
    EXPECT_EQ(ParametersCaption(u"Parameter", "Zelt 64e"), u"Zelt 64e - Parameter");
    // Later tests expect the English texts, so the changed formats are replaced before the test
    // ends.
    LoadEnglishMessageTexts();
}

} // namespace
