// The network monitor: what a poll reply gives, its log lines and log files,
// the mail settings' checks, "Network.ini", and the window against printer
// simulators over TCP and an SMTP server on the loopback (STARTTLS with a test
// certificate): one cycle over a printer in error, one low on foil and one
// that does not answer; bad values; stopping between printers; a cycle that
// outlasts the interval; slots, dragging and the tiles' buttons.
#include "localisation/MessageNumbers.h"
#include "tests/admin/PrinterWindowsTestSupport.h"

#include "admin/FontSlots.h"
#include "admin/FormNetwork.h"
#include "admin/FrameNetworkPrinter.h"
#include "admin/NetworkMonitor.h"
#include "admin/PictureFiles.h"
#include "gauges/GaugeClock.h"
#include "gauges/GaugeLevelBar.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/MessageTexts.h"
#include "net/SmtpMailClient.h"
#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/dialogs/CommonDialog.h"
#include "platform/gui/dialogs/FileWindow.h"
#include "platform/gui/dialogs/OpenDialog.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/windows/Messages.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/os/Clock.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ShownText.h"
#include "tests/support/EventPump.h"
#include "tests/support/MailServer.h"
#include "tests/support/OwnFileText.h"
#include "tests/support/PrinterSim.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniListView.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QKeyEvent>
#include <QPixmap>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace admintest;
namespace fs = std::filesystem;

namespace {

std::string Text(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

AnsiString Reply(const std::vector<std::pair<const char*, const char*>>& fields)
{
    AnsiString reply;
    for (auto [key, value] : fields)
        reply += AnsiString(key) + "=" + value + "\r\n";
    return reply;
}

// ---------------------------------------------------------------- without a window

TEST(NetworkPoll, TheBatchAsksSevenValues)
{
    EXPECT_STREQ(NetworkPollBatch,
                 "READ_PRINTER_TYPE\r\nREAD_LED_STATUS\r\nREAD_PRINT_COUNT\r\nREAD_FOIL_LEFT\r\n"
                 "READ_FOIL_LENGTH\r\nREAD_LOW_FOIL_LENGTH\r\nREAD_LABEL_TITLE\r\n");
}

TEST(NetworkPoll, RepliesGiveTheirValuesOrSayWhichAreUnknown)
{
    const auto reply = [](const char* led, const char* left, const char* length, const char* low) {
        std::vector<std::pair<const char*, const char*>> fields{
            {"READ_PRINTER_TYPE", "Zelt 64e"}, {"READ_PRINT_COUNT", "1234"}, {"READ_LABEL_TITLE", "Shelf"}};
        for (auto field : {std::pair{"READ_LED_STATUS", led}, std::pair{"READ_FOIL_LEFT", left},
                           std::pair{"READ_FOIL_LENGTH", length}, std::pair{"READ_LOW_FOIL_LENGTH", low}})
            if (field.second)
                fields.push_back(field);
        return Reply(fields);
    };
    const struct {
        const char* Name;
        AnsiString Reply;
        std::optional<int> Led, Percent;
        bool Error, Low;
        std::vector<WideString> Unknown;
    } cases[] = {
        {"Good", reply("1", "240", "600", "50"), 1, 40, false, false, {}},
        {"ErrorBitWithOthers", reply("3", "240", "600", "50"), 3, 40, true, false, {}},
        {"ErrorAlone", reply("2", "600", "600", "50"), 2, 100, true, false, {}},
        {"LowFoilBitIsNoError", reply("5", "40", "600", "50"), 5, 6, false, true, {}},
        {"EqualToTheWarningIsNotLow", reply("1", "50", "600", "50"), 1, 8, false, false, {}},
        {"OneBelowIsLow", reply("1", "49", "600", "50"), 1, 8, false, true, {}},
        {"PercentTruncates", reply("0", "1", "3", "0"), 0, 33, false, false, {}},
        {"FoilLengthZero",
         reply("1", "10", "0", "50"),
         1,
         std::nullopt,
         false,
         true,
         {u"READ_FOIL_LENGTH is 0, so the share of foil left is unknown."}},
        // Only decimal digits make a number: no hexadecimal, no blanks.
        {"HexadecimalLooking",
         reply("1", "x12", "600", "50"),
         1,
         std::nullopt,
         false,
         false,
         {u"READ_FOIL_LEFT \"x12\" is not a number; the value is unknown."}},
        {"SignedAndPlusSigned", reply("+1", "-0", "600", "50"), 1, 0, false, true, {}},
        {"LetterForANumber",
         reply("1", "abc", "600", "50"),
         1,
         std::nullopt,
         false,
         false,
         {u"READ_FOIL_LEFT \"abc\" is not a number; the value is unknown."}},
        {"MissingStatus",
         reply(nullptr, "240", "600", "50"),
         std::nullopt,
         40,
         false,
         false,
         {u"READ_LED_STATUS is missing from the reply; the value is unknown."}},
        {"NothingNumeric",
         reply("", "x", nullptr, "5O"),
         std::nullopt,
         std::nullopt,
         false,
         false,
         {u"READ_LED_STATUS \"\" is not a number; the value is unknown.",
          u"READ_FOIL_LENGTH is missing from the reply; the value is unknown.",
          u"READ_FOIL_LEFT \"x\" is not a number; the value is unknown.",
          u"READ_LOW_FOIL_LENGTH \"5O\" is not a number; the value is unknown."}},
    };
    for (const auto& c : cases) {
        const TPollValues values = ReadPollReply(c.Reply);
        EXPECT_EQ(values.LedStatus, c.Led) << c.Name;
        EXPECT_EQ(values.FoilPercent, c.Percent) << c.Name;
        EXPECT_EQ(values.HasError(), c.Error) << c.Name;
        EXPECT_EQ(values.LowOnFoil(), c.Low) << c.Name;
        EXPECT_EQ(values.Unknown, c.Unknown) << c.Name;
        EXPECT_EQ(values.PrinterType, "Zelt 64e") << c.Name;
        EXPECT_EQ(values.PrintCount, "1234") << c.Name;
        EXPECT_EQ(values.LabelTitle, "Shelf") << c.Name;
    }
    // Nothing at all: every number unknown, the texts empty.
    const TPollValues empty = ReadPollReply("");
    EXPECT_EQ(empty.Unknown.size(), 4u);
    EXPECT_EQ(empty.PrinterType, "");
}

TEST(NetworkPoll, PicturesAndPlacesOfTiles)
{
    // Substrings, with regard to case, the first that matches: "Zelt 128e"
    // of the shipped printer list holds "28e".
    for (auto [type, picture] :
         {std::pair{"Zelt 64e", 0}, std::pair{"Brellam 28e", 1}, std::pair{"64e 28e", 0},
          std::pair{"28e 64e", 0}, std::pair{"Zelt 64E", 2}, std::pair{"Brellam 28E", 2},
          std::pair{"Brellam TT53", 2}, std::pair{"", 2}, std::pair{"Zelt 128e", 1},
          std::pair{"Zelt 164e", 0}, std::pair{"28e", 1}, std::pair{"Zelt-64e", 0}})
        EXPECT_EQ(PrinterPictureOf(type), picture) << type;

    // A 131 by 142 tile on an 800 by 500 background.
    const struct {
        int Left, Top, ExpectLeft, ExpectTop;
    } places[] = {{10, 20, 10, 20},   {-5, 20, 0, 20},      {10, -30, 10, 0},   {700, 20, 669, 20},
                  {10, 400, 10, 358}, {900, 900, 669, 358}, {-900, -900, 0, 0}, {669, 358, 669, 358}};
    for (const auto& p : places) {
        const TTilePlace place = KeepTileInside(p.Left, p.Top, 131, 142, 800, 500);
        EXPECT_EQ(place.Left, p.ExpectLeft) << p.Left << "," << p.Top;
        EXPECT_EQ(place.Top, p.ExpectTop) << p.Left << "," << p.Top;
    }
    // A background smaller than the tile: its top left corner.
    const TTilePlace small = KeepTileInside(50, 50, 131, 142, 100, 100);
    EXPECT_EQ(small.Left, 0);
    EXPECT_EQ(small.Top, 0);
}

TEST(NetworkLog, LinesAndFilesThatNeverOverwriteEachOther)
{
    testsupport::TempHome home;
    const TDateTime when = EncodeDate(2026, 12, 8) + EncodeTime(14, 5, 9, 0);
    const AnsiString stamp = MonitorTimeStamp(when);
    EXPECT_EQ(stamp, DateTimeToStr(when));
    EXPECT_EQ(WideToAnsi(MonitorLogLine(when, u"Monitor Started")), stamp + " - Monitor Started");
    EXPECT_EQ(WideToAnsi(PrinterLogLine(when, u"Line 1", u"Connect Error")),
              stamp + " [Line 1] - Connect Error");
    // A reply's lines are kept, its own line end is left off.
    EXPECT_EQ(WideToAnsi(PollReplyLogLine(when, u"Line 1", "READ_LED_STATUS=1\r\n")),
              stamp + " [Line 1] - (READ_LED_STATUS=1)");
    EXPECT_EQ(WideToAnsi(PollReplyLogLine(when, u"Line 1", "READ_LED_STATUS=1\r\nREAD_PRINT_COUNT=2\r\n")),
              stamp + " [Line 1] - (READ_LED_STATUS=1\nREAD_PRINT_COUNT=2)");
    EXPECT_EQ(WideToAnsi(ProblemLine(u"Line 1", TPrinterProblem::Error)), "Line 1 - Printer has an error");
    EXPECT_EQ(WideToAnsi(ProblemLine(u"Line 2", TPrinterProblem::LowFoil)), "Line 2 - Printer low on foil");
    EXPECT_EQ(WideToAnsi(ProblemLine(u"Line 3", TPrinterProblem::Offline)),
              "Line 3 - Printer did not respond");
    // A printer that could not be asked, with the link's own reason.
    EXPECT_EQ(
        WideToAnsi(ProblemLine(u"Line 3", TPrinterProblem::Offline, u"The attempt to connect was rejected")),
        "Line 3 - The attempt to connect was rejected");
    EXPECT_EQ(WideToAnsi(ProblemLine(u"Line 3", TPrinterProblem::LowFoil, u"no reason of a low foil")),
              "Line 3 - Printer low on foil");

    // Two hides in one second: two files, the first untouched.
    WideString problem;
    const std::string first = SaveMonitorLog(u"one\r\nr\u00e9sum\u00e9", when, problem);
    const std::string second = SaveMonitorLog(u"two\nlines", when, problem);
    const std::string third = SaveMonitorLog(u"three", when + EncodeTime(0, 0, 1, 0), problem);
    EXPECT_EQ(problem, u"");
    EXPECT_EQ(first, (home.Home() / "log" / "08-12-2026 (14-05-09)monitor.txt").string());
    EXPECT_EQ(second, (home.Home() / "log" / "08-12-2026 (14-05-09)monitor 2.txt").string());
    EXPECT_EQ(third, (home.Home() / "log" / "08-12-2026 (14-05-10)monitor.txt").string());
    EXPECT_EQ(Text(first), "one\r\nr\xC3\xA9sum\xC3\xA9");
    EXPECT_EQ(Text(second), "two\r\nlines");

    // A log folder that cannot be made: no file, and why.
    fs::remove_all(home.Home() / "log");
    std::ofstream(home.Home() / "log") << "a file in the way";
    EXPECT_EQ(SaveMonitorLog(u"x", when, problem), "");
    EXPECT_NE(problem.find(u"could not be made"), WideString::npos);
}

TEST(NetworkLog, AReplyLineIsBoundedAndTheFileHoldsTheWholeLog)
{
    testsupport::TempHome home;
    const TDateTime when = EncodeDate(2026, 12, 8) + EncodeTime(14, 5, 9, 0);
    // A printer answering 10 MB costs one bounded line.
    const AnsiString huge(10 * 1024 * 1024, 'P');
    const WideString line = PollReplyLogLine(when, u"Flood", huge);
    EXPECT_LT(line.size(), ShownBoxTextLimit + 100);
    EXPECT_EQ(line.substr(line.size() - 2), u"\u2026)");

    // Every line in the file as it comes, named when finished.
    TMonitorLogFile log;
    WideString problem;
    EXPECT_EQ(log.Finish(when, problem), "");
    for (int i = 0; i < 3 * MaxShownLogLines; ++i)
        ASSERT_TRUE(log.Append(u"line " + AnsiToWide(std::to_string(i)), problem));
    ASSERT_TRUE(log.Append(u"two\nparts", problem));
    const std::string first = log.Finish(when, problem);
    EXPECT_EQ(problem, u"");
    EXPECT_EQ(first, (home.Home() / "log" / "08-12-2026 (14-05-09)monitor.txt").string());
    const std::string text = Text(first);
    EXPECT_EQ(text.rfind("line 0\r\nline 1\r\n", 0), 0u);
    EXPECT_NE(text.find("line " + std::to_string(3 * MaxShownLogLines - 1) + "\r\ntwo\r\nparts\r\n"),
              std::string::npos);
    // The next log of the same second gets a name of its own; nothing is
    // left under a working name.
    ASSERT_TRUE(log.Append(u"again", problem));
    EXPECT_EQ(log.Finish(when, problem),
              (home.Home() / "log" / "08-12-2026 (14-05-09)monitor 2.txt").string());
    EXPECT_EQ(Text(first), text);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(home.Home() / "log"))
        ++files;
    EXPECT_EQ(files, 2);
}

TEST(NetworkSetup, SizesAndPlacesFromTheFileStayOnTheScreen)
{
    const TWindowPlace current{100, 50, 824, 600};
    const struct {
        const char *Width, *Height, *Left, *Top;
        TWindowPlace Expect;
    } cases[] = {
        {"", "", "", "", {100, 50, 824, 600}},
        {"900", "700", "10", "20", {10, 20, 900, 700}},
        // More than 6 GB of window, and a negative height.
        {"2147483647", "-5", "", "", {0, 50, 1280, 300}},
        {"99999999999", "abc", "-99999", "99999", {0, 424, 824, 600}},
        {"1000", "800", "900", "900", {280, 224, 1000, 800}},
        {"10", "10", "-1", "-1", {0, 0, 400, 300}},
        {" 900", "0x300", "+5", "", {5, 50, 824, 600}},
    };
    for (const auto& c : cases) {
        TNetworkSetup setup;
        setup.Width = c.Width;
        setup.Height = c.Height;
        setup.Left = c.Left;
        setup.Top = c.Top;
        const TWindowPlace place = PlaceWithinScreen(setup, current, 1280, 1024, 400, 300);
        EXPECT_EQ(place.Left, c.Expect.Left) << c.Width << " " << c.Height << " " << c.Left << " " << c.Top;
        EXPECT_EQ(place.Top, c.Expect.Top) << c.Width << " " << c.Height << " " << c.Left << " " << c.Top;
        EXPECT_EQ(place.Width, c.Expect.Width) << c.Width << " " << c.Height;
        EXPECT_EQ(place.Height, c.Expect.Height) << c.Width << " " << c.Height;
    }
    // A screen smaller than the smallest window: the screen.
    TNetworkSetup tiny;
    tiny.Width = "5000";
    const TWindowPlace small = PlaceWithinScreen(tiny, current, 320, 200, 400, 300);
    EXPECT_EQ(small.Width, 320);
    EXPECT_EQ(small.Height, 200);
    EXPECT_EQ(small.Left, 0);
    EXPECT_EQ(small.Top, 0);
}

TEST(WarningMail, SettingsAreCheckedBeforeAnythingIsSent)
{
    TWarningMail good;
    good.Recipient = "Operator <ops@plant.example>";
    good.Host = "mail.plant.example:587";
    good.Username = "monitor";
    good.Password = "secret";
    good.Subject = "Varnimo printer notification";
    good.Body = {"Line 1 - Printer has an error"};
    EXPECT_EQ(WarningMailProblem(good), u"");

    const struct {
        const char* Name;
        std::function<void(TWarningMail&)> Change;
        const char16_t* Says;
    } cases[] = {
        {"NoRecipient", [](TWarningMail& m) { m.Recipient = ""; }, u"No e-mail address"},
        {"TwoRecipients", [](TWarningMail& m) { m.Recipient = "a@x.example, b@x.example"; }, u"holds 2"},
        {"ListBySemicolon", [](TWarningMail& m) { m.Recipient = "a@x.example;b@x.example"; }, u"holds 2"},
        {"NotAnAddress", [](TWarningMail& m) { m.Recipient = "operator"; }, u"is not an e-mail address"},
        {"TwoAts", [](TWarningMail& m) { m.Recipient = "a@b@x.example"; }, u"is not an e-mail address"},
        {"NothingAfterAt", [](TWarningMail& m) { m.Recipient = "ops@"; }, u"is not an e-mail address"},
        {"RecipientInjection",
         [](TWarningMail& m) { m.Recipient = "ops@x.example\r\nRCPT TO:<all@x.example>"; }, u"line break"},
        {"HostInjection", [](TWarningMail& m) { m.Host = "mail\nQUIT"; }, u"line break"},
        {"UsernameInjection", [](TWarningMail& m) { m.Username = "mon\ritor"; }, u"line break"},
        {"PasswordInjection", [](TWarningMail& m) { m.Password = "se\ncret"; }, u"line break"},
        {"TabInHost", [](TWarningMail& m) { m.Host = "mail\tx"; }, u"control character"},
        // The subject is UTF-8: its line breaks of every kind are refused.
        {"SubjectNel", [](TWarningMail& m) { m.Subject = "Printer\xC2\x85notification"; }, u"line break"},
        {"SubjectLineSeparator", [](TWarningMail& m) { m.Subject = "Printer\xE2\x80\xA8notification"; },
         u"line break"},
        {"SubjectParagraphSeparator", [](TWarningMail& m) { m.Subject = "Printer\xE2\x80\xA9notification"; },
         u"line break"},
        {"BodyLineBreak", [](TWarningMail& m) { m.Body = {"a\rb"}; }, u"A line of the e-mail"},
        {"PortTooLarge", [](TWarningMail& m) { m.Host = "mail.example:70000"; }, u"is not a host name"},
        {"PortNotANumber", [](TWarningMail& m) { m.Host = "mail.example:smtp"; }, u"is not a host name"},
        {"NoHost", [](TWarningMail& m) { m.Host = ""; }, u"is not a host name"},
    };
    for (const auto& c : cases) {
        TWarningMail mail = good;
        c.Change(mail);
        EXPECT_NE(WarningMailProblem(mail).find(c.Says), WideString::npos)
            << c.Name << ": " << WideToAnsi(WarningMailProblem(mail));
    }

    AnsiString host, port;
    EXPECT_TRUE(ParseMailHost("mail.example", host, port));
    EXPECT_EQ(host + " " + port, "mail.example 25");
    EXPECT_TRUE(ParseMailHost("127.0.0.1:2525", host, port));
    EXPECT_EQ(host + " " + port, "127.0.0.1 2525");
    EXPECT_FALSE(ParseMailHost("mail.example:0", host, port));
    EXPECT_FALSE(ParseMailHost(":25", host, port));
    // The one rule for a port: digits only.
    for (const char* text : {"mail.example: 25", "mail.example:25 ", "mail.example:+25", "mail.example:0x19",
                             "mail.example:$19", "mail.example:65536"})
        EXPECT_FALSE(ParseMailHost(text, host, port)) << text;
    EXPECT_TRUE(ParseMailHost("mail.example:00025", host, port));
}

TEST(NetworkSetup, RoundTripKeepsEveryKeyAndNeverThePassword)
{
    testsupport::TempHome home;
    std::array<std::optional<TNetworkTileSetup>, MaxPrinterTiles> tiles;
    tiles[0] = TNetworkTileSetup{10, 20, u"Line 1"};
    tiles[2] = TNetworkTileSetup{150, 20, u"Line 2"};
    tiles[5] = TNetworkTileSetup{-3, 400, u"Caf\xE9 line"};
    TNetworkSetup settings;
    settings.BackgroundImage = u"/pictures/hall.jpg";
    settings.UpdateTime = "10";
    settings.Width = "820";
    settings.Height = "600";
    settings.Left = "33";
    settings.Email = u"ops@plant.example";
    settings.Host = u"mail.plant.example";
    settings.Username = u"monitor";
    settings.Password = "must-not-be-written";
    settings.Send = settings.LowFoil = true;
    ASSERT_TRUE(WriteNetworkSetup(tiles, settings));

    const std::string file = testsupport::OwnFileText(home.Home() / "Network.ini");
    EXPECT_EQ(file.rfind("[Printer 0]\r\nAllocated=TRUE\r\nX=10\r\nY=20\r\nFavourite=Line 1\r\n"
                         "[Printer 1]\r\nAllocated=FALSE\r\n[Printer 2]\r\nAllocated=TRUE\r\n",
                         0),
              0u)
        << file;
    EXPECT_NE(
        file.find("[Printer 31]\r\nAllocated=FALSE\r\n[Background]\r\nImage=/pictures/hall.jpg\r\n"
                  "[Network]\r\nTimeout=10\r\n[Screen]\r\nWidth=820\r\nHeight=600\r\n[Warning]\r\n"
                  "Email=ops@plant.example\r\nHost=mail.plant.example\r\nUsername=monitor\r\nPassword=\r\n"
                  "Send=TRUE\r\nError=FALSE\r\nLow foil=TRUE\r\nPrinter offline=FALSE\r\n"),
        std::string::npos)
        << file;
    EXPECT_EQ(file.find("must-not-be-written"), std::string::npos);
    EXPECT_EQ(file.find("Left="), std::string::npos);

    const TNetworkSetup read = ReadNetworkSetup();
    ASSERT_EQ(read.Tiles.size(), 3u);
    EXPECT_EQ(read.Tiles[0].X, 10);
    EXPECT_EQ(read.Tiles[1].Favourite, u"Line 2");
    EXPECT_EQ(read.Tiles[2].X, -3);
    EXPECT_EQ(read.Tiles[2].Y, 400);
    EXPECT_EQ(read.Tiles[2].Favourite, u"Caf\xE9 line");
    EXPECT_EQ(read.BackgroundImage, u"/pictures/hall.jpg");
    EXPECT_EQ(read.UpdateTime, "10");
    EXPECT_EQ(read.Width + "x" + read.Height, "820x600");
    EXPECT_EQ(read.Left + read.Top, "");
    EXPECT_EQ(read.Email + u" " + read.Host + u" " + read.Username,
              u"ops@plant.example mail.plant.example monitor");
    EXPECT_EQ(read.Password, "");
    EXPECT_TRUE(read.Send && read.LowFoil && !read.Error && !read.Offline);
    EXPECT_TRUE(read.Problems.empty());

    // Writing again gives the same bytes.
    ASSERT_TRUE(WriteNetworkSetup(tiles, settings));
    EXPECT_EQ(testsupport::OwnFileText(home.Home() / "Network.ini"), file);

    // An emptied slot keeps its old keys, which nobody reads; "Screen" "Left"
    // and "Top" and booleans only when exactly "TRUE"; a position that is no
    // number is 0 and said so; a password an older program wrote is removed.
    tiles[2].reset();
    ASSERT_TRUE(WriteNetworkSetup(tiles, settings));
    std::string edited = testsupport::OwnFileText(home.Home() / "Network.ini");
    EXPECT_NE(edited.find("[Printer 2]\r\nAllocated=FALSE\r\nX=150\r\n"), std::string::npos) << edited;
    WritePrivateProfileStringA("Screen", "Left", "33", ".\\Network.ini");
    WritePrivateProfileStringA("Screen", "Top", "44", ".\\Network.ini");
    WritePrivateProfileStringA("Warning", "Error", "true", ".\\Network.ini");
    WritePrivateProfileStringA("Printer 0", "X", "1O", ".\\Network.ini");
    WritePrivateProfileStringA("Warning", "Password", "old-clear-text", ".\\Network.ini");
    const TNetworkSetup again = ReadNetworkSetup();
    ASSERT_EQ(again.Tiles.size(), 2u);
    EXPECT_EQ(again.Tiles[0].X, 0);
    EXPECT_EQ(again.Tiles[1].Favourite, u"Caf\xE9 line");
    EXPECT_EQ(again.Left + "," + again.Top, "33,44");
    EXPECT_FALSE(again.Error);
    EXPECT_EQ(again.Password, "old-clear-text");
    ASSERT_EQ(again.Problems.size(), 1u);
    EXPECT_NE(again.Problems[0].find(u"\"1O\" of X in [Printer 0]"), WideString::npos);
    EXPECT_TRUE(ClearNetworkSetupPassword());
    EXPECT_EQ(ReadNetworkSetup().Password, "");
    EXPECT_EQ(Text(home.Home() / "Network.ini").find("old-clear-text"), std::string::npos);
    // A file that cannot be replaced: the save says so.
    fs::remove(home.Home() / "Network.ini");
    fs::create_directory(home.Home() / "Network.ini");
    EXPECT_FALSE(WriteNetworkSetup(tiles, settings));
}

// ---------------------------------------------------------------- the window

class NetworkMonitorWindow : public PrinterWindowsTest {
protected:
    void SetUp() override
    {
        PrinterWindowsTest::SetUp();
        // The program's wait: the window goes on while a printer is asked.
        UseClock(linktest::TSimulatorClock::TWait::Program);
        PrinterLink.NetworkTimeout = PrinterLink.SerialTimeout = 3000;
        Monitor = new TFormNetwork(nullptr);
        FormNetwork = Monitor;
        Monitor->Show();
    }
    void TearDown() override
    {
        delete Monitor;
        FormNetwork = nullptr;
        PrinterWindowsTest::TearDown();
    }

    void Watch(const char* name, const testsupport::PrinterSim& sim, const char* type = "Zelt 64e")
    {
        AddFavourite(name, type, "127.0.0.1", std::to_string(sim.Port()));
    }
    TFrameNetworkPrinter* Tile(int x, int y, const char* favourite)
    {
        TFrameNetworkPrinter* tile = Monitor->AddPrinterTile(x, y, AnsiToWide(favourite));
        EXPECT_NE(tile, nullptr);
        return tile;
    }
    // The log page as it shows once it is looked at.
    std::string Log() const
    {
        Monitor->ShowWaitingLogLines();
        return WideToAnsi(Monitor->_Memo1->GetLines()->Text());
    }
    // A picture of the window as it shows now, in the tests' output folder.
    void Shoot(const char* name)
    {
        testsupport::PumpReady();
        const QPixmap picture = WidgetOf(Monitor->Handle())->grab();
        EXPECT_TRUE(picture.save(QString::fromStdString((testsupport::TestOutput() / name).string())))
            << name;
    }
    void Tick(bool on, TUniCheckBox* box) { box->SetCheckedState(on); }
    // "Line 1" on `first` and "Line 2" on a port where nothing listens (a
    // stopped printer), each on a tile, and warnings to `mail` without a
    // login; Line 2's port.
    std::string FirstAndAStoppedPrinter(const testsupport::PrinterSim& first,
                                        const testsupport::MailServer& mail)
    {
        Watch("Line 1", first);
        const std::string offPort = std::to_string(ClosedLoopbackPort());
        AddFavourite("Line 2", "Zelt 64e", "127.0.0.1", offPort);
        MailSettings(mail.Port());
        Monitor->LabeledEditUsername->SetText(u"");
        Tile(10, 10, "Line 1");
        Tile(150, 10, "Line 2");
        return offPort;
    }
    void MailSettings(int port)
    {
        Monitor->LabeledEditEmail->SetText(u"ops@plant.example");
        Monitor->LabeledEditHost->SetText(AnsiToWide("127.0.0.1:" + std::to_string(port)));
        Monitor->LabeledEditUsername->SetText(u"monitor");
        Monitor->LabeledEditPassword->SetText(u"secret");
    }

    TFormNetwork* Monitor = nullptr;
    TFakeNow Clock{EncodeDate(2026, 12, 8) + EncodeTime(14, 5, 9, 0)};
    const AnsiString Stamp = MonitorTimeStamp(EncodeDate(2026, 12, 8) + EncodeTime(14, 5, 9, 0));
};

TEST_F(NetworkMonitorWindow, OneCycleShowsEachPrinterAndMailsItsProblemsOnce)
{
    testsupport::PrinterSim error, low;
    ASSERT_GT(error.Port(), 0);
    ASSERT_GT(low.Port(), 0);
    error.Set("LED_STATUS", "2");
    low.Set("FOIL_LEFT", "42");
    Watch("Line 1", error);
    Watch("Line 2", low);
    const std::string offPort = std::to_string(ClosedLoopbackPort());
    AddFavourite("Line 3", "Zelt 64e", "127.0.0.1", offPort);
    std::string cert, key;
    ASSERT_TRUE(testsupport::MakeTestCertificate(Home->Root / "tls", cert, key));
    testsupport::MailServer mail(Home->Root / "mail", {"--starttls", cert, key, "--user", "monitor",
                                                       "--password", "secret", "--auth-required"});
    ASSERT_TRUE(mail.Started()) << mail.Errors();
    Monitor->_SmtpClient->SetTlsCAFile(cert);
    MailSettings(mail.Port());
    for (TUniCheckBox* box : {Monitor->CheckBoxSendEmail, Monitor->CheckBoxError, Monitor->CheckBoxLowFoil,
                              Monitor->CheckBoxOffline})
        Tick(true, box);
    TFrameNetworkPrinter* tiles[] = {Tile(10, 10, "Line 1"), Tile(150, 10, "Line 2"), Tile(290, 10, "Line 3"),
                                     Tile(430, 10, "")};

    Monitor->ToolButtonConnect->Click();

    EXPECT_TRUE(Monitor->MonitorRunning());
    EXPECT_TRUE(Monitor->_GaugeClock1->GetVisible());
    EXPECT_EQ(error.Requests().size(), 1u);
    EXPECT_EQ(error.Requests()[0].Body, NetworkPollBatch);
    EXPECT_EQ(low.Requests().size(), 1u);

    // Pictures, bars and captions.
    EXPECT_EQ(tiles[0]->ShownLed(), TFrameNetworkPrinter::LedError);
    EXPECT_EQ(tiles[1]->ShownLed(), TFrameNetworkPrinter::LedGood);
    EXPECT_EQ(tiles[2]->ShownLed(), TFrameNetworkPrinter::LedNoContact);
    EXPECT_EQ(tiles[3]->ShownLed(), TFrameNetworkPrinter::LedNoContact);
    EXPECT_EQ(tiles[0]->_GaugeLevelBar1->GetPosition(), 100);
    EXPECT_EQ(tiles[1]->_GaugeLevelBar1->GetPosition(), 7);
    for (int i : {0, 1}) {
        EXPECT_EQ(tiles[i]->_LabelPrinter->GetCaption(), u"Zelt 64e");
        EXPECT_EQ(tiles[i]->_LabelPrintCount->GetCaption(), u"0");
        EXPECT_EQ(tiles[i]->_LabelLabel->GetCaption(), u"");
        EXPECT_EQ(tiles[i]->_ToolButtonPrinter->GetImageIndex(), 0);
    }
    for (int i : {2, 3}) {
        EXPECT_EQ(tiles[i]->_LabelPrinter->GetCaption(), u"-----");
        EXPECT_EQ(tiles[i]->_LabelLabel->GetCaption(), u"-----");
    }
    EXPECT_EQ(tiles[0]->_Panel1->GetCaption(), u"Line 1");
    EXPECT_EQ(tiles[3]->_Panel1->GetCaption(), u"-");
    EXPECT_EQ(tiles[2]->_Label1->GetCaption(), u"3");

    // The log: started, each printer's whole answer, the link's reason for
    // the third, the e-mail.
    const std::string log = Log();
    const std::string expected =
        Stamp + " - Monitor Started\r\n" + Stamp +
        " [Line 1] - (READ_PRINTER_TYPE=Zelt 64e\r\nREAD_LED_STATUS=2\r\n" +
        "READ_PRINT_COUNT=0\r\nREAD_FOIL_LEFT=600\r\nREAD_FOIL_LENGTH=600\r\nREAD_LOW_FOIL_LENGTH=50\r\n" +
        "READ_LABEL_TITLE=)\r\n" + Stamp +
        " [Line 2] - (READ_PRINTER_TYPE=Zelt 64e\r\nREAD_LED_STATUS=4\r\n" +
        "READ_PRINT_COUNT=0\r\nREAD_FOIL_LEFT=42\r\nREAD_FOIL_LENGTH=600\r\nREAD_LOW_FOIL_LENGTH=50\r\n" +
        "READ_LABEL_TITLE=)\r\n" + Stamp +
        " [Line 3] - Connect Error: The attempt to connect was rejected\r\n";
    EXPECT_EQ(log.substr(0, expected.size()), expected) << log;
    EXPECT_NE(log.find("\r\n" + Stamp + " - Notification email sent to ops@plant.example\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("secret"), std::string::npos);

    // One e-mail with the three lines, over STARTTLS with the login.
    ASSERT_EQ(mail.Count(), 1);
    const QJsonObject message = mail.Message(1);
    EXPECT_EQ(message["headers"].toObject()["Subject"].toString(), "Varnimo printer notification");
    EXPECT_EQ(message["from"].toArray()[0].toArray()[1].toString(), WarningMailSender);
    // The time of the check, a line per printer and problem, then where
    // each printer named is reached.
    const std::string body = "Printers checked at " + Stamp + "\r\n\r\n" +
                             "Line 1 - Printer has an error\r\nLine 2 - Printer low on foil\r\n" +
                             "Line 3 - The attempt to connect was rejected\r\n\r\n" +
                             "Address of \"Line 1\": IP 127.0.0.1 :" + std::to_string(error.Port()) + "\r\n" +
                             "Address of \"Line 2\": IP 127.0.0.1 :" + std::to_string(low.Port()) + "\r\n" +
                             "Address of \"Line 3\": IP 127.0.0.1 :" + offPort + "\r\n";
    EXPECT_EQ(message["parts"].toArray()[0].toObject()["text"].toString().toStdString(), body);
    const QJsonObject envelope = mail.Envelope(1);
    EXPECT_EQ(envelope["rcpt_tos"].toArray().size(), 1);
    EXPECT_EQ(envelope["rcpt_tos"].toArray()[0].toString(), "ops@plant.example");
    EXPECT_TRUE(envelope["authenticated"].toBool());
    EXPECT_TRUE(Monitor->_SmtpClient->GetPassword().empty());

    // The lines gathered for the e-mail are never shown, on the page that
    // holds them either.
    Monitor->PageControlNetwork->SetActivePage(Monitor->_TabSheet2);
    QWidget* logPage = WidgetOf(Monitor->_Memo1->Handle());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return logPage->isVisible(); }));
    EXPECT_FALSE(WidgetOf(Monitor->_MemoEmail->Handle())->isVisible());
    Shoot("monitor-log-after-problems.png");

    // Stop: the clock goes, the layout buttons come back.
    Monitor->ToolButtonDisconnect->Click();
    EXPECT_FALSE(Monitor->MonitorRunning());
    EXPECT_FALSE(Monitor->_GaugeClock1->GetVisible());
    EXPECT_TRUE(Monitor->ToolButtonAddPrinter->GetEnabled());
    EXPECT_FALSE(Monitor->ToolButtonDisconnect->GetEnabled());
    EXPECT_NE(Log().find(Stamp + " - Monitor Stopped"), std::string::npos);
    EXPECT_FALSE(WidgetOf(Monitor->_MemoEmail->Handle())->isVisible());

    // Closing the stopped monitor: its log holds the stop once.
    Monitor->Hide();
    ASSERT_FALSE(Monitor->LastLogPath.empty());
    const std::string file = Text(Monitor->LastLogPath);
    const size_t stopped = file.find("Monitor Stopped");
    ASSERT_NE(stopped, std::string::npos) << file;
    EXPECT_EQ(file.find("Monitor Stopped", stopped + 1), std::string::npos) << file;
}

TEST_F(NetworkMonitorWindow, UntickedConditionsSendNothing)
{
    testsupport::PrinterSim error;
    error.Set("LED_STATUS", "3");
    error.Set("FOIL_LEFT", "1");
    testsupport::MailServer mail(Home->Root / "mail");
    ASSERT_TRUE(mail.Started()) << mail.Errors();
    const std::string offPort = FirstAndAStoppedPrinter(error, mail);

    // Every condition, but "Send email on problem" not ticked.
    for (TUniCheckBox* box : {Monitor->CheckBoxError, Monitor->CheckBoxLowFoil, Monitor->CheckBoxOffline})
        Tick(true, box);
    Monitor->ToolButtonConnect->Click();
    Monitor->ToolButtonDisconnect->Click();
    // "Send email on problem" ticked, no condition.
    Tick(true, Monitor->CheckBoxSendEmail);
    for (TUniCheckBox* box : {Monitor->CheckBoxError, Monitor->CheckBoxLowFoil, Monitor->CheckBoxOffline})
        Tick(false, box);
    Monitor->ToolButtonConnect->Click();
    Monitor->ToolButtonDisconnect->Click();
    EXPECT_EQ(error.Requests().size(), 2u);
    // A mail is sent within the cycle, and the server has kept it once it
    // answered: after the cycles there is nothing more to wait for.
    EXPECT_EQ(mail.Count(), 0);
    EXPECT_EQ(Log().find("Notification email"), std::string::npos);

    // One condition ticked: its line alone.
    Tick(true, Monitor->CheckBoxOffline);
    Monitor->ToolButtonConnect->Click();
    Monitor->ToolButtonDisconnect->Click();
    ASSERT_EQ(mail.Count(), 1);
    EXPECT_EQ(mail.Message(1)["parts"].toArray()[0].toObject()["text"].toString().toStdString(),
              "Printers checked at " + Stamp +
                  "\r\n\r\nLine 2 - The attempt to connect was rejected\r\n\r\n" +
                  "Address of \"Line 2\": IP 127.0.0.1 :" + offPort + "\r\n");
    EXPECT_FALSE(mail.Envelope(1)["authenticated"].toBool());
}

// A printer the monitor cannot ask is mailed with the one reason the
// program gives for it everywhere, the true one: a stopped printer refuses
// the connection (as the log and Print say), a printer that listens but
// says nothing did not respond.
TEST_F(NetworkMonitorWindow, APrinterThatCannotBeAskedIsMailedWithItsTrueReason)
{
    testsupport::PrinterSim silent;
    silent.Misbehave("* noreply");
    testsupport::MailServer mail(Home->Root / "mail");
    ASSERT_TRUE(mail.Started()) << mail.Errors();
    FirstAndAStoppedPrinter(silent, mail);
    for (TUniCheckBox* box : {Monitor->CheckBoxSendEmail, Monitor->CheckBoxOffline})
        Tick(true, box);
    Monitor->ToolButtonConnect->Click();
    Monitor->ToolButtonDisconnect->Click();
    ASSERT_EQ(mail.Count(), 1);
    const std::string body =
        mail.Message(1)["parts"].toArray()[0].toObject()["text"].toString().toStdString();
    EXPECT_NE(
        body.find("\r\nLine 1 - Printer did not respond\r\nLine 2 - The attempt to connect was rejected\r\n"),
        std::string::npos)
        << body;
    const std::string log = Log();
    EXPECT_NE(log.find("[Line 1] - Printer did not respond\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[Line 2] - Connect Error: The attempt to connect was rejected\r\n"),
              std::string::npos)
        << log;
    // Asked by the user, the stopped printer gives the same reason.
    Boxes.clear();
    SelectPrinter(CurrentFavourite = u"Line 2");
    AnsiString reply;
    EXPECT_FALSE(PrinterLink.SendAndLookForReply("READ_PRINTER_VERSION", reply));
    EXPECT_TRUE(BoxSaid("The attempt to connect was rejected")) << ::testing::PrintToString(Boxes);
}

// A favourite's name holding a NUL, a bell and a line break: the warning
// mail names it by the rule for outside texts, so none of them reaches the
// mail's body, in a problem line or in an address line.
TEST_F(NetworkMonitorWindow, AWarningMailCarriesNoControlCharacterOfAFavouritesName)
{
    const AnsiString name("Line\0 2\x07\r\nBcc: x", 16);
    const std::string offPort = std::to_string(ClosedLoopbackPort());
    AddFavourite(name, "Zelt 64e", "127.0.0.1", offPort);
    testsupport::MailServer mail(Home->Root / "mail");
    ASSERT_TRUE(mail.Started()) << mail.Errors();
    MailSettings(mail.Port());
    Monitor->LabeledEditUsername->SetText(u"");
    ASSERT_NE(Monitor->AddPrinterTile(150, 10, AnsiToWide(name)), nullptr);
    Tick(true, Monitor->CheckBoxSendEmail);
    Tick(true, Monitor->CheckBoxOffline);
    Monitor->ToolButtonConnect->Click();
    Monitor->ToolButtonDisconnect->Click();
    ASSERT_EQ(mail.Count(), 1);
    const std::string body =
        mail.Message(1)["parts"].toArray()[0].toObject()["text"].toString().toStdString();
    EXPECT_EQ(body, "Printers checked at " + Stamp +
                        "\r\n\r\nLine\\x00 2\\x07\\r\\nBcc: x - The attempt to connect was rejected" +
                        "\r\n\r\nAddress of \"Line\\x00 2\\x07\\r\\nBcc: x\": IP 127.0.0.1 :" + offPort +
                        "\r\n");
    for (size_t i = 0; i < body.size(); ++i)
        if (static_cast<unsigned char>(body[i]) < 0x20)
            ASSERT_TRUE((body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ||
                        (body[i] == '\n' && i > 0 && body[i - 1] == '\r'))
                << "a raw control character " << int(body[i]) << " at " << i;
}

TEST_F(NetworkMonitorWindow, BadValuesAreUnknownAndTheCycleGoesOn)
{
    testsupport::PrinterSim noLength, garbled, fine;
    noLength.Set("FOIL_LENGTH", "0");
    garbled.Set("LED_STATUS", "on fire");
    garbled.Set("LOW_FOIL_LENGTH", "");
    fine.Set("FOIL_LEFT", "300");
    Watch("A", noLength);
    Watch("B", garbled);
    Watch("C", fine);
    TFrameNetworkPrinter* a = Tile(10, 10, "A");
    TFrameNetworkPrinter* b = Tile(150, 10, "B");
    TFrameNetworkPrinter* c = Tile(290, 10, "C");

    Monitor->ToolButtonConnect->Click();

    EXPECT_EQ(a->ShownLed(), TFrameNetworkPrinter::LedGood);
    EXPECT_FALSE(a->_GaugeLevelBar1->GetVisible());
    EXPECT_EQ(b->ShownLed(), TFrameNetworkPrinter::LedUnknown);
    EXPECT_TRUE(b->_GaugeLevelBar1->GetVisible());
    EXPECT_EQ(c->ShownLed(), TFrameNetworkPrinter::LedGood);
    EXPECT_EQ(c->_GaugeLevelBar1->GetPosition(), 50);
    const std::string log = Log();
    EXPECT_NE(log.find(Stamp + " [A] - READ_FOIL_LENGTH is 0, so the share of foil left is unknown.\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(Stamp + " [B] - READ_LED_STATUS \"on fire\" is not a number; the value is unknown."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(Stamp + " [B] - READ_LOW_FOIL_LENGTH \"\" is not a number"), std::string::npos);
    EXPECT_NE(log.find(Stamp + " [C] - (READ_PRINTER_TYPE"), std::string::npos);
    EXPECT_EQ(fine.Requests().size(), 1u);

    // A value that comes back as a number shows again.
    noLength.Set("FOIL_LENGTH", "600");
    Monitor->ToolButtonDisconnect->Click();
    Monitor->ToolButtonConnect->Click();
    EXPECT_TRUE(a->_GaugeLevelBar1->GetVisible());
    EXPECT_EQ(a->_GaugeLevelBar1->GetPosition(), 100);
}

TEST_F(NetworkMonitorWindow, AWaitLeavesTheWindowAnsweringAndStopEndsThePollWithinTheExchange)
{
    // The first printer answers 3 s late (past the link's time-out it would
    // be 3 s more); the others at once.
    testsupport::PrinterSim slow(testsupport::PrinterSimOptions::ForClass(1).WithRule("READ_* late 3000"));
    testsupport::PrinterSim second, third;
    Watch("Slow", slow);
    Watch("2", second);
    Watch("3", third);
    TFrameNetworkPrinter* waiting = Tile(10, 10, "Slow");
    Tile(150, 10, "2");
    Tile(290, 10, "3");
    bool answered = false, busyMeanwhile = false;
    size_t askedMeanwhile = 0;
    QTimer::singleShot(0, [&] {
        // The window goes on while the first printer is asked: its events
        // run, and what a click there would start again does nothing.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return slow.Requests().size() == 1; }));
        answered = true;
        busyMeanwhile = Monitor->Busy() && PrinterLink.Exchanging();
        Monitor->ToolButtonConnectClick(Monitor);
        Monitor->_GaugeClock1MinutesChanged(Monitor->_GaugeClock1, 60);
        AnsiString reply;
        EXPECT_FALSE(PrinterLink.SendAndLookForReply("READ_PRINTER_TYPE", reply));
        askedMeanwhile = slow.Requests().size() + second.Requests().size();
        Monitor->ToolButtonDisconnect->Click();
    });
    Monitor->ToolButtonConnect->Click();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_EQ(askedMeanwhile, 1u);
    EXPECT_FALSE(Monitor->MonitorRunning());
    EXPECT_FALSE(PrinterLink.Exchanging());
    // Stopped within the exchange that waited: no other printer was asked,
    // and the stopped one was neither heard nor found wanting.
    EXPECT_EQ(slow.Requests().size(), 1u);
    EXPECT_EQ(second.Requests().size(), 0u);
    EXPECT_EQ(third.Requests().size(), 0u);
    const std::string log = Log();
    EXPECT_EQ(log.find("[Slow]"), std::string::npos) << log;
    EXPECT_EQ(waiting->ShownLed(), TFrameNetworkPrinter::LedNoContact);
    EXPECT_TRUE(Boxes.empty());
}

// Escape closes the monitor, as it closes the other tool windows: also in
// the middle of a poll, which ends with the exchange that waits.
TEST_F(NetworkMonitorWindow, EscapeClosesTheWindowAndEndsAPollUnderWay)
{
    testsupport::PrinterSim slow(testsupport::PrinterSimOptions::ForClass(1).WithRule("READ_* late 3000"));
    testsupport::PrinterSim second;
    Watch("Slow", slow);
    Watch("2", second);
    Tile(10, 10, "Slow");
    Tile(150, 10, "2");
    // Saved: closing has nothing to ask.
    Monitor->ToolButtonSaveNetworkClick(Monitor);
    auto escape = [this] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(WidgetOf(Monitor->Handle()), &press);
    };
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(testsupport::PumpUntil([&] { return slow.Requests().size() == 1; }));
        escape();
    });
    Monitor->ToolButtonConnect->Click();
    EXPECT_FALSE(Monitor->GetVisible()) << "Escape left the monitor open";
    EXPECT_FALSE(Monitor->MonitorRunning());
    EXPECT_FALSE(PrinterLink.Exchanging());
    EXPECT_EQ(second.Requests().size(), 0u) << "the poll went on after Escape";
    EXPECT_TRUE(Boxes.empty());

    // Shown again with nothing under way, Escape closes it too.
    Monitor->Show();
    ASSERT_TRUE(Monitor->GetVisible());
    escape();
    EXPECT_FALSE(Monitor->GetVisible());
}

TEST_F(NetworkMonitorWindow, ATileWithoutContactShowsNoOldReadings)
{
    testsupport::PrinterSim sim;
    Watch("Line", sim);
    TFrameNetworkPrinter* tile = Tile(10, 10, "Line");
    Monitor->ToolButtonConnect->Click();
    Monitor->ToolButtonDisconnect->Click();
    EXPECT_EQ(tile->_LabelPrinter->GetCaption(), u"Zelt 64e");
    EXPECT_TRUE(tile->_GaugeLevelBar1->GetVisible());
    // Then the printer closes every connection without a word.
    sim.Misbehave("* close");
    Monitor->ToolButtonConnect->Click();
    Monitor->ToolButtonDisconnect->Click();
    EXPECT_EQ(tile->ShownLed(), TFrameNetworkPrinter::LedNoContact);
    for (TUniLabel* reading : {tile->_LabelPrinter, tile->_LabelPrintCount, tile->_LabelLabel})
        EXPECT_EQ(reading->GetCaption(), u"-----");
    EXPECT_FALSE(tile->_GaugeLevelBar1->GetVisible());
    Shoot("network-monitor-tile-without-contact.png");
}

// A tile whose foil level changes shows the new level once the window has
// painted, as a tile given that level at once does.
TEST_F(NetworkMonitorWindow, ATileShowsItsNewFoilLevelWhenTheWindowPaints)
{
    Monitor->PageControlNetwork->SetActivePage(Monitor->_TabSheet1);
    TFrameNetworkPrinter* changed = Tile(10, 10, "");
    TFrameNetworkPrinter* direct = Tile(200, 10, "");
    auto bar = [](TFrameNetworkPrinter* tile) {
        // The grab paints what the window still has to.
        TGaugeLevelBar* gauge = tile->_GaugeLevelBar1;
        return WidgetOf(gauge->GetParent()->Handle())
            ->grab(QRect(gauge->GetLeft(), gauge->GetTop(), gauge->GetWidth(), gauge->GetHeight()))
            .toImage();
    };
    changed->ShowFoil(10);
    const QImage low = bar(changed);
    changed->ShowFoil(90);
    direct->ShowFoil(90);
    const QImage high = bar(direct);
    EXPECT_NE(low, high);
    EXPECT_EQ(bar(changed), high);
    changed->ShowFoil(std::nullopt);
    changed->ShowFoil(10);
    EXPECT_EQ(bar(changed), low);
}

TEST_F(NetworkMonitorWindow, WhatChoosingAPrinterWouldSayGoesToTheLogNotToABox)
{
    // The main window warns of an internal font this computer lacks whenever
    // a printer is chosen.
    struct TFontWarningHost : TRecordingHost {
        void ApplyInternalFonts() override
        {
            TComboBox box(nullptr);
            FillSlotFontBox(&box);
            SelectSlotFont("No Such Font", &box, 4);
        }
    } host;
    SetPrinterCommandHost(&host);
    testsupport::PrinterSim sim, odd;
    Watch("Line", sim);
    Watch("Odd", odd, "Mystery 9000");
    TFrameNetworkPrinter* line = Tile(10, 10, "Line");
    Tile(150, 10, "Odd");
    Boxes.clear();
    Monitor->ToolButtonConnect->Click();
    Monitor->ToolButtonDisconnect->Click();
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
    Monitor->PageControlNetwork->SetActivePage(Monitor->_TabSheet2);
    Shoot("network-monitor-font-warning-in-log.png");
    const std::string log = Log();
    EXPECT_NE(log.find(Stamp + " [Line] - No Such Font : Font not found on system. Position 4"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(" [Odd] - "), std::string::npos) << log;
    EXPECT_EQ(line->ShownLed(), TFrameNetworkPrinter::LedGood);
    // Outside a poll the boxes are shown again.
    SelectPrinter(u"Line");
    EXPECT_EQ(Boxes.size(), 1u);
}

// Lines logged while the map of printers shows are on the log page, in their
// order and within its bound, once the user turns to it.
TEST_F(NetworkMonitorWindow, TheLogPageShowsWhatWasLoggedWhileItWasNotSeen)
{
    ASSERT_EQ(Monitor->PageControlNetwork->GetActivePage(), Monitor->_TabSheet1);
    Monitor->AddLogLine(u"two\r\nlines");
    for (int i = 0; i < MaxShownLogLines; ++i)
        Monitor->AddLogLine(u"line " + AnsiToWide(std::to_string(i)));
    Monitor->PageControlNetwork->SetActivePage(Monitor->_TabSheet2);
    TUniStrings* page = Monitor->_Memo1->GetLines();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return page->GetCount() == MaxShownLogLines; }))
        << page->GetCount();
    EXPECT_EQ(WideToAnsi(page->Get(0)), "line 0");
    EXPECT_EQ(WideToAnsi(page->Get(MaxShownLogLines - 1)), "line " + std::to_string(MaxShownLogLines - 1));
    Monitor->AddLogLine(u"seen at once");
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return WideToAnsi(page->Get(MaxShownLogLines - 1)) == "seen at once"; }));
    EXPECT_EQ(WideToAnsi(page->Get(0)), "line 1");

    // Back on the map a poll goes on; its lines wait, then follow in order.
    Monitor->PageControlNetwork->SetActivePage(Monitor->_TabSheet1);
    Monitor->AddLogLine(u"while away");
    Monitor->AddLogLine(u"and after");
    Monitor->PageControlNetwork->SetActivePage(Monitor->_TabSheet2);
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return WideToAnsi(page->Get(MaxShownLogLines - 1)) == "and after"; }));
    EXPECT_EQ(WideToAnsi(page->Get(MaxShownLogLines - 2)), "while away");
    EXPECT_EQ(WideToAnsi(page->Get(MaxShownLogLines - 3)), "seen at once");
    EXPECT_EQ(page->GetCount(), MaxShownLogLines);
}

// While the log page shows, the lines logged meanwhile come onto it together a
// moment later, in order and within its bound; the file has each at once.
// Reading the page, stopping the monitor and closing the window put them on
// it at once.
TEST_F(NetworkMonitorWindow, TheLogPageInViewTakesItsLinesInBatches)
{
    Monitor->PageControlNetwork->SetActivePage(Monitor->_TabSheet2);
    QWidget* memo = WidgetOf(Monitor->_Memo1->Handle());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return memo->isVisible(); }));
    TUniStrings* page = Monitor->_Memo1->GetLines();
    const auto lastShown = [&] { return WideToAnsi(page->Get(page->GetCount() - 1)); };
    const std::string last = lastShown();

    // More than the page keeps, one with a break of its own: no pumping
    // between them, so nothing of them is on the page yet.
    Monitor->AddLogLine(u"dropped\r\nas well");
    for (int i = 0; i < MaxShownLogLines + 10; ++i)
        Monitor->AddLogLine(u"batch " + AnsiToWide(std::to_string(i)));
    EXPECT_EQ(lastShown(), last);
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return lastShown() == "batch " + std::to_string(MaxShownLogLines + 9); }));
    ASSERT_EQ(page->GetCount(), MaxShownLogLines);
    for (int i = 0; i < MaxShownLogLines; ++i)
        ASSERT_EQ(WideToAnsi(page->Get(i)), "batch " + std::to_string(i + 10)) << i;

    // A line read from code, and stop, and closing: each shows it at once.
    Monitor->AddLogLine(u"read now");
    Monitor->ShowWaitingLogLines();
    EXPECT_EQ(lastShown(), "read now");
    // Started without tiles: nothing is asked.
    Monitor->ToolButtonConnect->Click();
    Monitor->AddLogLine(u"before the stop");
    Monitor->ToolButtonDisconnectClick(Monitor);
    EXPECT_EQ(WideToAnsi(page->Get(MaxShownLogLines - 2)), "before the stop");
    EXPECT_NE(lastShown().find("Monitor Stopped"), std::string::npos) << lastShown();
    // Closing a stopped monitor stops nothing more.
    Monitor->AddLogLine(u"before closing");
    Monitor->Hide();
    EXPECT_EQ(lastShown(), "before closing");
    ASSERT_FALSE(Monitor->LastLogPath.empty());
    const std::string file = Text(Monitor->LastLogPath);
    EXPECT_NE(file.find("dropped\r\nas well\r\nbatch 0\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nbefore closing\r\n"), std::string::npos);
}

TEST_F(NetworkMonitorWindow, TheLogPageKeepsItsLatestLinesAndTheFileEveryLine)
{
    testsupport::PrinterSim flood;
    // A reply of about 1 MB: one bounded line.
    flood.Set("LABEL_TITLE", std::string(1000000, 'L'));
    Watch("Flood", flood);
    Tile(10, 10, "Flood");
    Monitor->ToolButtonConnect->Click();
    Monitor->ToolButtonDisconnect->Click();
    const std::string once = Log();
    EXPECT_LT(once.size(), 3 * ShownBoxTextLimit) << once.size();
    for (int i = 0; i < MaxShownLogLines + 50; ++i)
        Monitor->AddLogLine(u"line " + AnsiToWide(std::to_string(i)));
    Monitor->ShowWaitingLogLines();
    EXPECT_EQ(Monitor->_Memo1->GetLines()->GetCount(), MaxShownLogLines);
    EXPECT_EQ(WideToAnsi(Monitor->_Memo1->GetLines()->Get(MaxShownLogLines - 1)),
              "line " + std::to_string(MaxShownLogLines + 49));
    Monitor->Hide();
    ASSERT_FALSE(Monitor->LastLogPath.empty());
    const std::string file = Text(Monitor->LastLogPath);
    EXPECT_NE(file.find("Monitor Started"), std::string::npos);
    EXPECT_NE(file.find("\r\nline 0\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nline " + std::to_string(MaxShownLogLines + 49) + "\r\n"), std::string::npos);
}

// A printer whose poll reply would set a terminal's title and clear it, and
// holds a password: the log page, the log file and the tile show the escapes
// as text and mask the password; a tile's caption is one cut line.
TEST_F(NetworkMonitorWindow, APollReplyWithEscapesAndAPasswordIsShownByTheRule)
{
    testsupport::PrinterSim hostile;
    hostile.Set("LABEL_TITLE", "\\e]0;owned\\x07\\e[2J PASSWORD=hunter2 " + std::string(4000, 'x'));
    hostile.Set("PRINTER_TYPE", "Zelt 64e\\e[31m");
    hostile.Set("PRINT_COUNT", "12\\x07");
    const AnsiString name = "Hostile\x1B[2J";
    Watch(name.c_str(), hostile);
    TFrameNetworkPrinter* tile = Tile(10, 10, name.c_str());
    Monitor->ToolButtonConnect->Click();
    Monitor->ToolButtonDisconnect->Click();

    const std::string escapedTitle = "\\x1B]0;owned\\x07\\x1B[2J PASSWORD=*******";
    const WideString title = tile->_LabelLabel->GetCaption();
    EXPECT_TRUE(title.starts_with(AnsiToWide(escapedTitle))) << WideToAnsi(title);
    EXPECT_EQ(title.size(), ShownTextLimit + 1);
    EXPECT_EQ(title.back(), u'\u2026');
    EXPECT_EQ(tile->_LabelPrinter->GetCaption(), u"Zelt 64e\\x1B[31m");
    EXPECT_EQ(tile->_LabelPrintCount->GetCaption(), u"12\\x07");
    EXPECT_EQ(tile->_Panel1->GetCaption(), u"Hostile\\x1B[2J");

    const std::string page = Log();
    Monitor->Hide();
    ASSERT_FALSE(Monitor->LastLogPath.empty());
    const std::string file = Text(Monitor->LastLogPath);
    for (const auto& [where, text] : {std::pair<const char*, std::string>{"page", page}, {"file", file}}) {
        SCOPED_TRACE(where);
        EXPECT_EQ(text.find_first_of("\x1B\x07"), std::string::npos) << text;
        EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
        EXPECT_NE(text.find(" [Hostile\\x1B[2J] - (READ_PRINTER_TYPE=Zelt 64e\\x1B[31m\r\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("READ_PRINT_COUNT=12\\x07\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("READ_LABEL_TITLE=" + escapedTitle), std::string::npos) << text;
    }
}

TEST_F(NetworkMonitorWindow, AbsurdSizesInNetworkIniKeepTheWindowOnTheScreen)
{
    std::ofstream(Home->Home() / "Network.ini")
        << "[Screen]\r\nWidth=2147483647\r\nHeight=-5\r\nLeft=-99999\r\nTop=99999\r\n"
           "[Printer 0]\r\nAllocated=TRUE\r\nX=2147483647\r\nY=-2147483647\r\nFavourite=A\r\n";
    Monitor->ToolButtonOpenNetworkClick(Monitor);
    EXPECT_LE(Monitor->GetWidth(), Screen->Width());
    EXPECT_GT(Monitor->GetHeight(), 0);
    EXPECT_LE(Monitor->GetHeight(), Screen->Height());
    EXPECT_GE(Monitor->GetLeft(), 0);
    EXPECT_GE(Monitor->GetTop(), 0);
    EXPECT_LE(Monitor->GetLeft() + Monitor->GetWidth(), Screen->Width());
    EXPECT_LE(Monitor->GetTop() + Monitor->GetHeight(), Screen->Height())
        << Monitor->GetTop() << " + " << Monitor->GetHeight();
    ASSERT_NE(Monitor->PrinterTiles[0], nullptr);
    EXPECT_GE(Monitor->PrinterTiles[0]->GetTop(), 0);
    EXPECT_LE(Monitor->_Panel1->GetWidth(), Screen->Width());
}

// Tiles placed far beyond the largest the background gets (the screen, or
// its picture): each is brought inside it, and the page is no larger.
TEST_F(NetworkMonitorWindow, TilesFarBeyondTheBackgroundAreBroughtInsideIt)
{
    const struct {
        const char* Name;
        const char* X;
        const char* Y;
    } cases[] = {{"Both", "30000", "30000"}, {"Across", "30000", "10"}, {"Down", "10", "2147483647"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ofstream(Home->Home() / "Network.ini")
            << "[Printer 0]\r\nAllocated=TRUE\r\nX=" << c.X << "\r\nY=" << c.Y << "\r\nFavourite=A\r\n"
            << "[Printer 1]\r\nAllocated=TRUE\r\nX=20\r\nY=30\r\nFavourite=B\r\n";
        Monitor->ToolButtonOpenNetworkClick(Monitor);
        ASSERT_NE(Monitor->PrinterTiles[0], nullptr);
        const TFrameNetworkPrinter* far = Monitor->PrinterTiles[0];
        EXPECT_GE(far->GetLeft(), 0);
        EXPECT_LE(far->GetLeft() + far->GetWidth(), Screen->Width());
        EXPECT_LE(far->GetTop() + far->GetHeight(), Screen->Height());
        EXPECT_LE(Monitor->_Panel1->GetWidth(), Screen->Width());
        EXPECT_LE(Monitor->_Panel1->GetHeight(), Screen->Height());
        // A tile inside stays where it was put.
        ASSERT_NE(Monitor->PrinterTiles[1], nullptr);
        EXPECT_EQ(Monitor->PrinterTiles[1]->GetLeft(), 20);
        EXPECT_EQ(Monitor->PrinterTiles[1]->GetTop(), 30);
    }
}

TEST_F(NetworkMonitorWindow, ARefusedTestMailSaysWhy)
{
    MailSettings(ClosedLoopbackPort());
    Boxes.clear();
    Monitor->ButtonTestEmailClick(Monitor);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("The test e-mail was not sent: ", 0), 0u) << Boxes[0];
    EXPECT_GT(Boxes[0].size(), std::string("The test e-mail was not sent: ").size() + 5) << Boxes[0];
    // In another language the whole sentence is the language's, the reason too.
    struct TBackToEnglish {
        ~TBackToEnglish() { ChangeLanguage("ENGLISH"); }
    } backToEnglish;
    ChangeLanguage("RUSSIAN");
    ShownTexts.clear();
    Monitor->ButtonTestEmailClick(Monitor);
    ASSERT_EQ(ShownTexts.size(), 1u);
    const QString shown = QString::fromStdU16String(ShownTexts[0]);
    EXPECT_TRUE(
        shown.startsWith(QStringLiteral("Тестовое письмо не отправлено: Попытка подключения отклонена "
                                        "(ошибка сокета ")))
        << shown.toStdString();
}

// A mail written after a switch to a language the session's code page
// cannot hold reaches the reader in that language's letters, every one.
TEST_F(NetworkMonitorWindow, AMailInAnotherLanguageKeepsEveryLetter)
{
    testsupport::MailServer mail(Home->Root / "mail");
    ASSERT_TRUE(mail.Started()) << mail.Errors();
    MailSettings(mail.Port());
    Monitor->LabeledEditUsername->SetText(u"");
    struct TBackToEnglish {
        ~TBackToEnglish() { ChangeLanguage("ENGLISH"); }
    } backToEnglish;
    ChangeLanguage("RUSSIAN");
    const QString subject = QString::fromStdU16String(MessageTexts[TextNotificationSubject]);
    const QString text = QString::fromStdU16String(MessageTexts[TextTestEmail]);
    ASSERT_TRUE(subject.contains(QChar(u'\u0430')) || subject.contains(QChar(u'\u043E')))
        << subject.toStdString();
    Boxes.clear();
    Monitor->ButtonTestEmailClick(Monitor);
    EXPECT_TRUE(Boxes.empty()) << (Boxes.empty() ? "" : Boxes[0]);
    ASSERT_EQ(mail.Count(), 1);
    const QJsonObject message = mail.Message(1);
    EXPECT_EQ(message["headers"].toObject()["Subject"].toString(), subject);
    EXPECT_EQ(message["parts"].toArray()[0].toObject()["text"].toString().trimmed(), text.trimmed());
}

// A server that offers no encryption gets no password: the box says so in
// one sentence of the chosen language, no letter lost to the code page.
TEST_F(NetworkMonitorWindow, ALoginRefusedWithoutEncryptionSaysWhyInTheChosenLanguage)
{
    testsupport::MailServer mail(Home->Root / "mail");
    ASSERT_TRUE(mail.Started()) << mail.Errors();
    MailSettings(mail.Port());
    // English again however the case ends.
    struct TBackToEnglish {
        ~TBackToEnglish() { ChangeLanguage("ENGLISH"); }
    } backToEnglish;
    const struct {
        const char* Language;
        const char16_t* Text;
    } cases[] = {
        {"GERMAN", u"Die Test-E-Mail wurde nicht gesendet: Anmeldung abgelehnt: Die Verbindung ist nicht "
                   u"verschlüsselt (erlauben Sie die Anmeldung ohne Verschlüsselung, um fortzufahren)."},
        {"RUSSIAN", u"Тестовое письмо не отправлено: Вход отклонён: соединение не зашифровано (чтобы "
                    u"продолжить, разрешите вход без шифрования)."},
        {"ENGLISH", u"The test e-mail was not sent: Authentication refused: the connection is not encrypted "
                    u"(allow authentication in clear text to go on)."},
    };
    for (const auto& c : cases) {
        ChangeLanguage(c.Language);
        ShownTexts.clear();
        Monitor->ButtonTestEmailClick(Monitor);
        ASSERT_EQ(ShownTexts.size(), 1u) << c.Language;
        EXPECT_EQ(ShownTexts[0], WideString(c.Text)) << c.Language;
    }
    EXPECT_EQ(mail.Count(), 0);
}

TEST_F(NetworkMonitorWindow, ACycleLongerThanTheIntervalQueuesNoSecondOne)
{
    testsupport::PrinterSim slow(testsupport::PrinterSimOptions::ForClass(1).WithRule("READ_* late 800"));
    testsupport::PrinterSim quick;
    Watch("Slow", slow);
    Watch("Quick", quick);
    Tile(10, 10, "Slow");
    Tile(150, 10, "Quick");
    // The monitor's clock is the test's. A minute of 100 ms and the update
    // time "1"; the clock asks all the while, a minute after its last ask
    // each time, so that the interval passes again and again during the slow
    // printer's answer.
    TFakeClock clock(1000000);
    Monitor->MinuteMs = 100;
    Monitor->_RadioGroupUpdateTime->SetItemIndex(0);
    auto ask = [&] { Monitor->_GaugeClock1MinutesChanged(Monitor->_GaugeClock1, 0); };
    QTimer ticks;
    int asked = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        ++asked;
        clock.Advance(Monitor->MinuteMs);
        ask();
    });
    ticks.start(20);

    Monitor->ToolButtonConnect->Click();
    ticks.stop();
    EXPECT_EQ(slow.Requests().size(), 1u);
    EXPECT_EQ(quick.Requests().size(), 1u);
    EXPECT_GT(asked, 0);
    // The next cycle comes an interval after this one ended, not at once.
    ask();
    clock.Advance(Monitor->MinuteMs - 1);
    ask();
    EXPECT_EQ(quick.Requests().size(), 1u) << "a cycle before the interval had passed";
    clock.Advance(1);
    ask();
    EXPECT_EQ(quick.Requests().size(), 2u) << "no cycle once the interval had passed";
    Monitor->ToolButtonDisconnect->Click();
    EXPECT_EQ(slow.Requests().size(), quick.Requests().size());
}

TEST_F(NetworkMonitorWindow, SixtyMinutesCountTheWholeHour)
{
    testsupport::PrinterSim sim;
    Watch("Hall", sim);
    Tile(10, 10, "Hall");
    // "60" with a minute of 5 ms of the monitor's clock, the test's: the next
    // poll 300 ms after the first, although the clock's minutes within the
    // hour never reach 60.
    TFakeClock clock(1000000);
    Monitor->MinuteMs = 5;
    Monitor->_RadioGroupUpdateTime->SetItemIndex(5);
    auto ask = [&] { Monitor->_GaugeClock1MinutesChanged(Monitor->_GaugeClock1, 0); };
    Monitor->ToolButtonConnect->Click();
    ASSERT_EQ(sim.Requests().size(), 1u);
    clock.Advance(299);
    ask();
    EXPECT_EQ(sim.Requests().size(), 1u) << "a poll before the hour had passed";
    clock.Advance(1);
    ask();
    EXPECT_EQ(sim.Requests().size(), 2u) << "no poll once the hour had passed";
    Monitor->ToolButtonDisconnect->Click();
}

TEST_F(NetworkMonitorWindow, TheMainWindowsPrinterIsCurrentAgainAfterTheMonitor)
{
    testsupport::PrinterSim hall, yard;
    Watch("Hall", hall);
    Watch("Yard", yard, "Brellam TT53");
    CurrentFavourite = u"Yard";
    SelectPrinter(u"Yard");
    EXPECT_EQ(PrinterModelClass, 2);
    Tile(10, 10, "Hall");
    Monitor->Hide();
    // The tile is not saved: closing asks, and No closes the window.
    std::vector<std::string> asked;
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& request) {
        asked.push_back(WideToAnsi(request.Text));
        return IDNO;
    });
    // The poll makes the tile's printer current; the main window's comes back.
    WhenShown(Monitor, [this] {
        Monitor->ToolButtonConnect->Click();
        EXPECT_EQ(Host.StatusName, "Hall");
        EXPECT_EQ(PrinterModelClass, 1);
        Monitor->Close();
    });
    const int repaints = Host.Repaints;
    ShowNetworkMonitor();
    EXPECT_EQ(asked, (std::vector<std::string>{WideToAnsi(MessageText(
                         TextSaveNetworkSetup, {UTF8Decode((Home->Home() / "Network.ini").string())}))}));
    EXPECT_EQ(hall.Requests().size(), 1u);
    EXPECT_EQ(CurrentFavourite, u"Yard");
    EXPECT_EQ(Host.StatusName, "Yard");
    EXPECT_EQ(PrinterModelClass, 2);
    EXPECT_GT(Host.Repaints, repaints);
    // Closing stopped the monitor and kept its log.
    EXPECT_FALSE(Monitor->MonitorRunning());
    EXPECT_TRUE(fs::exists(Monitor->LastLogPath));
}

TEST_F(NetworkMonitorWindow, SavingAndLoadingPacksTheSlots)
{
    AddFavourite("Line 1", "Zelt 64e", "127.0.0.1", "9100");
    // The shipped printer list's "Zelt 128e" holds "28e": the second picture.
    AddFavourite("Line 2", "Zelt 128e", "127.0.0.1", "9101");
    AddFavourite("Line 3", "Brellam TT53", "127.0.0.1", "9102");
    for (int i = 0; i < 6; ++i)
        Tile(10 + 20 * i, 30 + 10 * i, "");
    for (int slot : {1, 3, 4}) {
        Monitor->SelectTile(Monitor->PrinterTiles[size_t(slot)]);
        Monitor->ToolButtonDeletePrinter->Click();
    }
    EXPECT_EQ(Monitor->PrinterTileCount, 3);
    Monitor->PrinterTiles[0]->SetFavourite(u"Line 1");
    Monitor->PrinterTiles[2]->SetFavourite(u"Line 2");
    Monitor->PrinterTiles[5]->SetFavourite(u"Line 3");
    EXPECT_EQ(Monitor->PrinterTiles[2]->_ToolButtonPrinter->GetImageIndex(), 1);
    EXPECT_EQ(Monitor->PrinterTiles[5]->_ToolButtonPrinter->GetImageIndex(), 2);
    Monitor->_RadioGroupUpdateTime->SetItemIndex(3);
    Monitor->LabeledEditEmail->SetText(u"ops@plant.example");
    Tick(true, Monitor->CheckBoxOffline);
    Boxes.clear();
    Monitor->ToolButtonSaveNetworkClick(Monitor);
    EXPECT_FALSE(Monitor->Modified);
    // Said on the window's status line, naming the file; no box.
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(WideToAnsi(Monitor->_StatusBarNetwork->GetSimpleText()),
              "Printer layout and settings saved to \"" + (Home->Home() / "Network.ini").string() + "\".");

    // Loaded again, the tiles fill slots 0 to 2 in file order.
    Monitor->_RadioGroupUpdateTime->SetItemIndex(0);
    Tick(false, Monitor->CheckBoxOffline);
    WritePrivateProfileStringA("Screen", "Left", "37", ".\\Network.ini");
    WritePrivateProfileStringA("Screen", "Top", "41", ".\\Network.ini");
    Monitor->ToolButtonOpenNetworkClick(Monitor);
    EXPECT_EQ(Monitor->PrinterTileCount, 3);
    const std::tuple<int, int, const char*, int> expected[] = {
        {10, 30, "Line 1", 0}, {50, 50, "Line 2", 1}, {110, 80, "Line 3", 2}};
    for (int slot = 0; slot < 3; ++slot) {
        TFrameNetworkPrinter* tile = Monitor->PrinterTiles[size_t(slot)];
        ASSERT_NE(tile, nullptr) << slot;
        auto [x, y, name, picture] = expected[slot];
        EXPECT_EQ(tile->GetLeft(), x) << slot;
        EXPECT_EQ(tile->GetTop(), y) << slot;
        EXPECT_EQ(tile->FavouriteName, AnsiToWide(name)) << slot;
        EXPECT_EQ(tile->GetTag(), slot);
        EXPECT_EQ(tile->GetName(), "Frames" + std::to_string(slot));
        EXPECT_EQ(tile->_Label1->GetCaption(), AnsiToWide(std::to_string(slot + 1)));
        EXPECT_EQ(tile->_ToolButtonPrinter->GetImageIndex(), picture);
    }
    for (int slot = 3; slot < MaxPrinterTiles; ++slot)
        EXPECT_EQ(Monitor->PrinterTiles[size_t(slot)], nullptr);
    EXPECT_EQ(Monitor->_RadioGroupUpdateTime->GetItemIndex(), 3);
    EXPECT_TRUE(Monitor->CheckBoxOffline->IsChecked());
    // Where the screen holds the window there.
    EXPECT_EQ(Monitor->GetLeft(), std::clamp(37, 0, std::max(0, Screen->Width() - Monitor->GetWidth())));
    EXPECT_EQ(Monitor->GetTop(), std::clamp(41, 0, std::max(0, Screen->Height() - Monitor->GetHeight())));
    EXPECT_EQ(Monitor->SelectedTile, nullptr);

    // Showing the window again reloads a saved layout but keeps an unsaved one.
    Monitor->Hide();
    Monitor->Show();
    EXPECT_EQ(Monitor->PrinterTileCount, 3);
    Monitor->ToolButtonAddPrinterClick(Monitor);
    Monitor->Hide();
    Monitor->Show();
    EXPECT_EQ(Monitor->PrinterTileCount, 4);
    EXPECT_NE(Log().find("are kept"), std::string::npos);
    // Hiding the window leaves its log in the data folder.
    Monitor->Hide();
    ASSERT_FALSE(Monitor->LastLogPath.empty());
    EXPECT_TRUE(fs::exists(Monitor->LastLogPath));
}

// The set-up lasts the run, "Network.ini" until it is saved again: a set-up
// that differs from the file is asked about as the window closes (and by the
// same question as the program ends), as a label is. Cancel keeps the window
// open, No leaves the file as it was and the set-up for the rest of the run,
// Yes saves it; a save that fails keeps the window too. A change undone, or
// the window's size, asks nothing.
TEST_F(NetworkMonitorWindow, ASetUpThatDiffersFromNetworkIniIsAskedAboutOnClosing)
{
    AddFavourite("Hall", "Zelt 64e", "127.0.0.1", "9100");
    const fs::path file = Home->Home() / "Network.ini";
    std::ofstream(file, std::ios::binary) << "[Network]\r\nTimeout=10\r\n";
    Monitor->Hide();
    Monitor->Show();
    ASSERT_EQ(Monitor->_RadioGroupUpdateTime->GetItemIndex(), 2);
    const std::string stored = Text(file);
    const std::string question = WideToAnsi(MessageText(TextSaveNetworkSetup, {UTF8Decode(file.string())}));
    std::vector<int> answers;
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& request) {
        Boxes.push_back(WideToAnsi(request.Text));
        const int answer = answers.empty() ? IDOK : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return answer;
    });
    // Closed as the program closes it: through its close question.
    auto closes = [&](std::vector<int> given) {
        answers = std::move(given);
        Boxes.clear();
        return Monitor->CloseQuery();
    };

    // Unchanged, a change undone, a larger window: nothing to ask.
    EXPECT_TRUE(closes({}));
    Tick(true, Monitor->CheckBoxOffline);
    Tick(false, Monitor->CheckBoxOffline);
    Monitor->SetBounds(Monitor->GetLeft(), Monitor->GetTop(), Monitor->GetWidth() + 40, Monitor->GetHeight());
    EXPECT_TRUE(closes({}));
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();

    // Two tiles and an e-mail condition: Cancel keeps the window, No the file.
    Tile(10, 10, "Hall");
    Tile(150, 10, "");
    Tick(true, Monitor->CheckBoxOffline);
    ASSERT_TRUE(Monitor->SetupUnsaved());
    EXPECT_FALSE(closes({IDCANCEL}));
    EXPECT_EQ(Boxes, (std::vector<std::string>{question}));
    EXPECT_TRUE(closes({IDNO}));
    EXPECT_EQ(Boxes, (std::vector<std::string>{question}));
    EXPECT_EQ(Text(file), stored);
    // Shown again in the same run, the set-up is still there, and still asked about.
    Monitor->Hide();
    Monitor->Show();
    EXPECT_EQ(Monitor->PrinterTileCount, 2);
    EXPECT_TRUE(Monitor->CheckBoxOffline->IsChecked());
    EXPECT_NE(Log().find("are kept"), std::string::npos) << Log();

    // Yes, with a file the user made read-only: not written, and the window stays.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    EXPECT_FALSE(closes({IDYES}));
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0], question);
    EXPECT_EQ(Boxes[1], WideToAnsi(MessageText(TextFileNotWritten, {UTF8Decode(file.string())})));
    EXPECT_EQ(Text(file), stored);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);

    // Yes: saved, and then nothing more to ask.
    EXPECT_TRUE(closes({IDYES}));
    EXPECT_EQ(Boxes, (std::vector<std::string>{question}));
    const TNetworkSetup saved = ReadNetworkSetup();
    EXPECT_EQ(saved.Tiles.size(), 2u);
    EXPECT_TRUE(saved.Offline);
    EXPECT_EQ(saved.UpdateTime, "10");
    EXPECT_TRUE(closes({}));
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();

    // A tile dragged elsewhere, another printer watched, a mail server or a
    // password typed: each differs from the file.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved",
         [&] {
             Monitor->PrinterTiles[1]->SetLeft(300);
             Monitor->MarkModified();
         }},
        {"watched",
         [&] {
             Monitor->PrinterTiles[1]->SetFavourite(u"Hall");
             Monitor->MarkModified();
         }},
        {"server", [&] { Monitor->LabeledEditHost->SetText(u"mail.plant.example"); }},
        {"password", [&] { Monitor->LabeledEditPassword->SetText(u"secret"); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        EXPECT_TRUE(Monitor->SetupUnsaved());
        EXPECT_FALSE(closes({IDCANCEL}));
        EXPECT_EQ(Boxes, (std::vector<std::string>{question}));
        Monitor->ToolButtonOpenNetworkClick(Monitor);
    }
}

TEST_F(NetworkMonitorWindow, The33rdPrinterIsRefusedAndArrangingFillsRows)
{
    for (int i = 0; i < MaxPrinterTiles; ++i)
        Tile(i, i, "");
    Boxes.clear();
    EXPECT_EQ(Monitor->AddPrinterTile(0, 0, u"Extra"), nullptr);
    Monitor->ToolButtonAddPrinterClick(Monitor);
    const std::string full = "Maximum printers = 32";
    EXPECT_EQ(Boxes, (std::vector<std::string>{full, full}));
    EXPECT_EQ(Monitor->PrinterTileCount, MaxPrinterTiles);

    // Arranged in slot order, row by row, inside the background.
    Monitor->ToolButtonOrganisePrintersClick(Monitor);
    const int width = Monitor->_Panel1->GetWidth();
    TFrameNetworkPrinter* first = Monitor->PrinterTiles[0];
    TFrameNetworkPrinter* second = Monitor->PrinterTiles[1];
    EXPECT_EQ(first->GetLeft(), 4);
    EXPECT_EQ(first->GetTop(), 4);
    EXPECT_EQ(second->GetLeft(), 4 + first->GetWidth() + 1);
    EXPECT_EQ(second->GetTop(), 4);
    int rows = 1;
    for (size_t slot = 1; slot < Monitor->PrinterTiles.size(); ++slot) {
        TFrameNetworkPrinter* tile = Monitor->PrinterTiles[slot];
        EXPECT_LE(tile->GetLeft() + tile->GetWidth(), width) << slot;
        if (tile->GetTop() != Monitor->PrinterTiles[slot - 1]->GetTop()) {
            ++rows;
            EXPECT_EQ(tile->GetLeft(), 4) << slot;
            EXPECT_EQ(tile->GetTop(), Monitor->PrinterTiles[slot - 1]->GetTop() + tile->GetHeight() + 1);
        }
    }
    EXPECT_GT(rows, 1);
    // Rows beyond the page are reached by scrolling: the background reaches
    // past the last tile and the page's scroll range covers it.
    TFrameNetworkPrinter* last = Monitor->PrinterTiles[MaxPrinterTiles - 1];
    EXPECT_GE(Monitor->_Panel1->GetHeight(), last->GetTop() + last->GetHeight());
    Shoot("network-monitor-32-arranged.png");
    if (Monitor->_Panel1->GetHeight() > Monitor->_ScrollBoxNetwork->GetClientHeight()) {
        Monitor->_ScrollBoxNetwork->ScrollInView(last);
        EXPECT_LT(Monitor->_Panel1->GetTop(), 0);
        Shoot("network-monitor-32-arranged-scrolled.png");
    }
}

TEST_F(NetworkMonitorWindow, TilesAreDraggedByTheirTitleAndStayInside)
{
    TFrameNetworkPrinter* a = Tile(100, 100, "");
    TFrameNetworkPrinter* b = Tile(300, 100, "");
    const int panelWidth = Monitor->_Panel1->GetClientWidth(),
              panelHeight = Monitor->_Panel1->GetClientHeight();
    auto send = [](TFrameNetworkPrinter* tile, UINT message, WPARAM keys, int x, int y) {
        tile->_Panel1->Perform(message, keys, MakeLParam(WORD(short(x)), WORD(short(y))));
    };

    // Pressing the title selects the tile; moving drags it, clamped at once.
    send(a, WM_LBUTTONDOWN, MK_LBUTTON, 10, 5);
    EXPECT_EQ(Monitor->SelectedTile, a);
    EXPECT_TRUE(a->ShownSelected());
    EXPECT_TRUE(TFrameNetworkPrinter::Dragging());
    send(a, WM_MOUSEMOVE, MK_LBUTTON, 60, 45);
    EXPECT_EQ(a->GetLeft(), 150);
    EXPECT_EQ(a->GetTop(), 140);
    send(a, WM_MOUSEMOVE, MK_LBUTTON, -1000, -1000);
    EXPECT_EQ(a->GetLeft(), 0);
    EXPECT_EQ(a->GetTop(), 0);
    send(a, WM_MOUSEMOVE, MK_LBUTTON, 5000, 5000);
    EXPECT_EQ(a->GetLeft(), panelWidth - a->GetWidth());
    EXPECT_EQ(a->GetTop(), panelHeight - a->GetHeight());
    send(a, WM_LBUTTONUP, 0, 5000, 5000);
    EXPECT_FALSE(TFrameNetworkPrinter::Dragging());
    EXPECT_EQ(a->GetLeft(), panelWidth - a->GetWidth());
    EXPECT_TRUE(Monitor->Modified);

    // The button let go where the title never saw it: the next move ends the drag.
    send(b, WM_LBUTTONDOWN, MK_LBUTTON, 10, 5);
    EXPECT_FALSE(a->ShownSelected());
    EXPECT_TRUE(b->ShownSelected());
    send(b, WM_MOUSEMOVE, MK_LBUTTON, 20, 5);
    EXPECT_EQ(b->GetLeft(), 310);
    send(b, WM_MOUSEMOVE, 0, 80, 60);
    EXPECT_FALSE(TFrameNetworkPrinter::Dragging());
    send(b, WM_MOUSEMOVE, MK_LBUTTON, 90, 70);
    EXPECT_EQ(b->GetLeft(), 310);
    EXPECT_EQ(b->GetTop(), 100);
    // Pressed twice, a tile stays selected; the background deselects it.
    send(b, WM_LBUTTONDOWN, MK_LBUTTON, 10, 5);
    send(b, WM_LBUTTONUP, 0, 10, 5);
    EXPECT_TRUE(b->ShownSelected());
    Monitor->_ImageNetworkBackgroundClick(Monitor);
    EXPECT_FALSE(b->ShownSelected());
    EXPECT_EQ(Monitor->SelectedTile, nullptr);
    // Deleting with none selected does nothing.
    Monitor->ToolButtonDeletePrinter->Click();
    EXPECT_EQ(Monitor->PrinterTileCount, 2);
}

TEST_F(NetworkMonitorWindow, TheLedButtonChoosesThePrinterAndTheButtonsWaitWhileRunning)
{
    testsupport::PrinterSim sim;
    Watch("Hall", sim, "Brellam 28e");
    Watch("Yard", sim, "Zelt 64e");
    TFrameNetworkPrinter* tile = Tile(10, 10, "");
    EXPECT_EQ(tile->_ToolButtonPrinter->GetImageIndex(), 2);
    // The pictures are drawn, each its own: three printer kinds, four LED states.
    for (auto [list, count] :
         {std::pair{Monitor->_ImageListNetwork, 3}, std::pair{Monitor->_ImageListLEDs, 4}}) {
        ASSERT_EQ(list->Count(), count);
        for (int i = 0; i < count; ++i) {
            const QImage picture = list->Picture(i);
            int drawn = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    drawn += qAlpha(picture.pixel(x, y)) > 0;
            EXPECT_GT(drawn, picture.width() * picture.height() / 4) << i;
            for (int j = 0; j < i; ++j)
                EXPECT_NE(list->Picture(j), picture) << j << " " << i;
        }
    }

    // Without a favourite the printer button opens nothing.
    Boxes.clear();
    tile->_ToolButtonPrinterClick(tile);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(sim.Requests().size(), 0u);

    // Cancelled: nothing changes. Chosen: title, picture and name.
    FavouriteList.SaveFavourites();
    WhenShown(Favourites, [this] { Favourites->Close(); });
    tile->_ToolButtonLED->Click();
    EXPECT_EQ(tile->FavouriteName, u"");
    WhenShown(Favourites, [this] {
        Favourites->ListViewFavourites->GetItems()->Item(0)->SetSelected(true);
        Favourites->ButtonSelected->Click();
    });
    tile->_ToolButtonLED->Click();
    EXPECT_EQ(tile->FavouriteName, u"Hall");
    EXPECT_EQ(tile->_Panel1->GetCaption(), u"Hall");
    EXPECT_EQ(tile->_ToolButtonPrinter->GetImageIndex(), 1);

    // While the monitor runs both buttons only say so.
    Monitor->ToolButtonConnect->Click();
    Boxes.clear();
    tile->_ToolButtonLED->Click();
    tile->_ToolButtonPrinter->Click();
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Cannot use while monitor is active",
                                               "Cannot use while monitor is active"}));
    EXPECT_EQ(tile->FavouriteName, u"Hall");
    Monitor->ToolButtonDisconnect->Click();
}

} // namespace

TEST_F(NetworkMonitorWindow, TheBackgroundIsABitmapAJpegOrAPngPicture)
{
    // The dialog offers PNG too, and shows each pattern once (the window
    // matches them whatever the letter case of a name).
    const auto rows = TOpenDialog::SplitFilter(Monitor->_OpenPictureDialog1->GetFilter());
    std::vector<std::pair<QString, QString>> types;
    for (const auto& [description, mask] : rows)
        types.emplace_back(QString::fromStdU16String(description), QString::fromStdU16String(mask));
    EXPECT_EQ(QtNameFilters(types).value(0).toStdString(), "Pictures (*.bmp *.jpg *.jpeg *.png)");

    // A PNG picture, whatever the case of its extension, becomes the background.
    QImage hall(120, 70, QImage::Format_RGB32);
    hall.fill(QColor(20, 140, 60));
    const fs::path png = Home->Root / "HALL.PNG";
    ASSERT_TRUE(hall.save(QString::fromStdString(png.string()), "PNG"));
    std::vector<std::string> chosen{png.string()};
    SetCommonDialogAnswerer([&chosen](TCommonDialog* dialog) {
        auto* open = dynamic_cast<TOpenDialog*>(dialog);
        if (!open || chosen.empty())
            return false;
        open->UserChose({chosen.front()}, 1);
        chosen.erase(chosen.begin());
        return true;
    });
    Monitor->ToolButtonNewBackgroundImageClick(Monitor);
    TGraphic* shown = Monitor->_ImageNetworkBackground->GetPicture()->GetGraphic();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetWidth(), 120);
    EXPECT_EQ(shown->GetHeight(), 70);
    EXPECT_EQ(shown->ToQImage().pixelColor(60, 35), QColor(20, 140, 60));
    EXPECT_EQ(Monitor->BackgroundImagePath, UTF8Decode(png.string()));
    Shoot("network_background_png.png");

    // A file named .png that holds no picture is logged and changes nothing.
    const fs::path broken = Home->Root / "broken.png";
    std::ofstream(broken, std::ios::binary) << "not a picture";
    chosen = {broken.string()};
    Monitor->ToolButtonNewBackgroundImageClick(Monitor);
    EXPECT_EQ(Monitor->BackgroundImagePath, UTF8Decode(png.string()));
    EXPECT_EQ(Monitor->_ImageNetworkBackground->GetPicture()->GetGraphic()->GetWidth(), 120);
    EXPECT_NE(Log().find(WideToAnsi(
                  MessageText(TextPictureNotShown, {broken.string(), MessageText(TextHoldsNoPicture)}))),
              std::string::npos)
        << Log();

    // A PNG of more pixels than a picture may have: said to be too large,
    // with how large one may be, and nothing changes.
    QImage huge(6000, 6000, QImage::Format_Mono);
    huge.fill(0);
    const fs::path large = Home->Root / "huge.png";
    ASSERT_TRUE(huge.save(QString::fromStdString(large.string()), "PNG"));
    ASSERT_GT(int64_t(6000) * 6000, LargestPicturePixels());
    chosen = {large.string()};
    Monitor->ToolButtonNewBackgroundImageClick(Monitor);
    EXPECT_EQ(Monitor->BackgroundImagePath, UTF8Decode(png.string()));
    EXPECT_EQ(Monitor->_ImageNetworkBackground->GetPicture()->GetGraphic()->GetWidth(), 120);
    const std::string said = WideToAnsi(PictureTooLargeText(6000, 6000));
    EXPECT_NE(said.find("6000 by 6000 pixels"), std::string::npos) << said;
    EXPECT_NE(said.find(std::to_string(LargestPicturePixels())), std::string::npos) << said;
    EXPECT_NE(Log().find(WideToAnsi(
                  MessageText(TextPictureNotShown, {large.string(), PictureTooLargeText(6000, 6000)}))),
              std::string::npos)
        << Log();
    SetCommonDialogAnswerer({});
}
