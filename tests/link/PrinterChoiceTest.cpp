// Choosing a printer: model classes of printer types, favourite connection
// texts, and the login and logout commands.
#include "link/KeywordCrc.h"
#include "link/Login.h"
#include "link/PrinterModels.h"
#include "link/PrinterSelection.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(PrinterModels, ClassOfEachPrinterType)
{
    // Class is empty for texts that name no known type, so the check compares the whole optional
    // and not only its value.
    struct Case {
        const char* Type;
        std::optional<int> Class;
    } cases[] = {
        {"Brellam 28e", 0}, {"Brellam 32e", 0},      {"Brellam 53e", 0},         {"Zelt 64e", 1},
        {"Zelt 128e", 1},   {"Brellam TT53", 2},     {"Brellam TT107", 3},       {"My Zelt line 3", 1},
        {"", std::nullopt}, {"Laser", std::nullopt}, {"zelt 64e", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelClassOfPrinterType(c.Type), c.Class) << c.Type;
    // Only the two TT types, classes 2 and 3 above, count as thermal transfer; a class 1 type does
    // not.
    EXPECT_TRUE(IsThermalTransferType("Brellam TT53"));
    EXPECT_TRUE(IsThermalTransferType("Brellam TT107"));
    EXPECT_FALSE(IsThermalTransferType("Zelt 64e"));
}

TEST(PrinterSelection, SerialAddressesAndSettings)
{
    // Only an upper-case "COM" prefix marks a serial address.
    EXPECT_TRUE(IsSerialAddress("COM3"));
    EXPECT_FALSE(IsSerialAddress("10.0.0.5"));
    EXPECT_FALSE(IsSerialAddress("com3"));
    // The port number is read from all digits after "COM", so two digits give 12, and a bare "COM"
    // gives 0.
    EXPECT_EQ(ComPortNumberOfAddress("COM3"), 3);
    EXPECT_EQ(ComPortNumberOfAddress("COM9"), 9);
    EXPECT_EQ(ComPortNumberOfAddress("COM12"), 12);
    EXPECT_EQ(ComPortNumberOfAddress("COM"), 0);
    // Settings split at commas with the spaces around each part dropped, so both spellings give
    // the same four parts; one value gives one part.
    EXPECT_EQ(SplitLinkSettings("57600, N, 8, 1"), (std::vector<AnsiString>{"57600", "N", "8", "1"}));
    EXPECT_EQ(SplitLinkSettings("9600,N,8,1"), (std::vector<AnsiString>{"9600", "N", "8", "1"}));
    EXPECT_EQ(SplitLinkSettings("9600"), (std::vector<AnsiString>{"9600"}));
}

TEST(PrinterSelection, ConnectionTexts)
{
    TLinkSettings settings;
    EXPECT_EQ(ConnectionText(settings), "COM 1:9600,N,8,1");
    // ComPort is counted from 0: index 2 is shown as "COM 3".
    settings.ComPort = 2;
    settings.Baud = "57600";
    EXPECT_EQ(ConnectionText(settings), "COM 3:57600,N,8,1");
    // Using = 1 switches to the IP form, which prints address and port and none of the serial
    // fields.
    settings.Using = 1;
    settings.Address = "10.0.0.5";
    settings.Port = "1024";
    EXPECT_EQ(ConnectionText(settings), "IP 10.0.0.5 :1024");
}

TEST(Login, CommandsCarryCheckValuesOnly)
{
    // Name and password go out only as decimal KeywordCrc values, one key per CRLF-separated line.
    AnsiString command = BuildLoginCommand("a", "secret");
    EXPECT_EQ(command, "LOGIN\r\nNAME_CRC=" + std::to_string(KeywordCrc("a")) +
                           "\r\nPASSWORD_CRC=" + std::to_string(KeywordCrc("secret")));
    EXPECT_EQ(command.find("secret"), AnsiString::npos);
    EXPECT_EQ(BuildLogoutCommand(2), "LOGOUT 2");
}

TEST(Login, NamesAndPasswordsWithoutRegardToCase)
{
    // The user list sends the values of the lower-case texts; a login must
    // send the same for a user who types capitals.
    const struct {
        const char* Typed;
        const char* Lower;
    } cases[] = {
        {"A", "a"}, {"Anna", "anna"}, {"SeCrEt", "secret"}, {"\xC4RGER", "\xE4rger"}, {"abc", "abc"}};
    for (const auto& c : cases) {
        EXPECT_EQ(UserCheckValue(c.Typed), KeywordCrc(c.Lower)) << c.Typed;
        EXPECT_EQ(BuildLoginCommand(c.Typed, c.Typed), BuildLoginCommand(c.Lower, c.Lower)) << c.Typed;
    }
    // A fixed number pins the check function itself, so any change to how it is computed shows
    // here.
    EXPECT_EQ(UserCheckValue("abc"), 8767u);
    EXPECT_NE(UserCheckValue("anna"), UserCheckValue("anne"));
}

TEST(Login, AccessLevelOfTheReply)
{
    EXPECT_EQ(AccessLevelOfReply("ACCESS_LEVEL=2\r\n"), 2);
    EXPECT_EQ(AccessLevelOfReply("ACCESS_LEVEL=1"), 1);
    // The low eight bits, as a signed byte.
    EXPECT_EQ(AccessLevelOfReply("ACCESS_LEVEL=258"), 2);
    // 255 is 0xFF, which as a signed byte is -1.
    EXPECT_EQ(AccessLevelOfReply("ACCESS_LEVEL=255"), -1);
    // A value that is not a number, or an empty reply, throws instead of giving a default level.
    EXPECT_THROW(AccessLevelOfReply("ACCESS_LEVEL=manager"), EConvertError);
    EXPECT_THROW(AccessLevelOfReply(""), EConvertError);
}

} // namespace
