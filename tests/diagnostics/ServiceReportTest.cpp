// Service report files and pick lists as files: a report written and read
// back, a report written again with fewer comment lines (the old ones do not
// come back), a report that cannot be written, the pick lists, and the
// groups of eight in which a report's settings go back to a printer.
#include "diagnostics/ServiceReport.h"
#include "tests/diagnostics/DiagnosticsTestSupport.h"

#include "platform/os/ProfileStrings.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

using diagtest::FileBytes;

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary home folder. The report file and the pick lists, which are
// named without a folder, both live there.
class ServiceReportFile : public ::testing::Test {
protected:
    testsupport::TempHome Home;
    AnsiString Report = (Home.Home() / "visit.txt").string();
};

TEST_F(ServiceReportFile, WrittenAndReadBack)
{
    TVisitDetails visit{
        "Acme Foods", "J. Smith", "3/4/2024 10:15:00 AM", {"Cleaned the head", "New foil", "ok"}};
    // The settings include an empty value, so that writing it can be checked below.
    ASSERT_TRUE(WriteServiceReport(Report, visit, {{"READ_DENSITY", "45"}, {"READ_LABEL_TITLE", ""}}));
    const TVisitDetails read = ReadVisitDetails(Report);
    EXPECT_EQ(read.Customer, "Acme Foods");
    EXPECT_EQ(read.Engineer, "J. Smith");
    EXPECT_EQ(read.Date, "3/4/2024 10:15:00 AM");
    EXPECT_EQ(read.Comments, visit.Comments);
    EXPECT_EQ(ReadReportSetting(Report, "READ_DENSITY"), "45");
    // An empty value is written, not left out.
    EXPECT_NE(FileBytes(Report).find("READ_LABEL_TITLE=\r\n"), std::string::npos) << FileBytes(Report);
    // The sections in the order a new file receives them.
    const std::string text = FileBytes(Report);
    // A new file gets the visit section before the settings, and within the visit section the
    // customer comes before the comments.
    EXPECT_LT(text.find("[Visit Details]"), text.find("[Printer Setup]"));
    EXPECT_LT(text.find("Customer="), text.find("Comments0="));
}

// A second write replaces the whole file. Comment lines three to five and the READ_SPEED setting
// are gone, and no temporary ".new" file is left beside the report.
TEST_F(ServiceReportFile, SavedAgainWithFewerCommentsKeepsOnlyThose)
{
    TVisitDetails visit{"Acme", "Ann", "today", {"one", "two", "three", "four", "five"}};
    ASSERT_TRUE(WriteServiceReport(Report, visit, {{"READ_DENSITY", "45"}, {"READ_SPEED", "300"}}));
    visit.Comments = {"one", "two"};
    ASSERT_TRUE(WriteServiceReport(Report, visit, {{"READ_DENSITY", "60"}}));
    EXPECT_EQ(ReadVisitDetails(Report).Comments, (std::vector<AnsiString>{"one", "two"}));
    EXPECT_EQ(ReadReportSetting(Report, "READ_DENSITY"), "60");
    EXPECT_EQ(ReadReportSetting(Report, "READ_SPEED"), "") << "a setting of the old report came back";
    EXPECT_FALSE(fs::exists(Report + ".new"));
}

TEST_F(ServiceReportFile, CommentsEndAtTheFirstGap)
{
    // Reading stops at the first empty comment, so Comments3 is never reached even though it has a
    // value.
    std::ofstream(Report) << "[Visit Details]\r\nComments0=a\r\nComments1=b\r\nComments2=\r\nComments3=d\r\n";
    EXPECT_EQ(ReadVisitDetails(Report).Comments, (std::vector<AnsiString>{"a", "b"}));
}

TEST_F(ServiceReportFile, AReportThatCannotBeWrittenLeavesTheOldOne)
{
    // A report already exists, so the failing writes below can be checked against its bytes.
    ASSERT_TRUE(WriteServiceReport(Report, {"Old", "", "", {}}, {}));
    const std::string before = FileBytes(Report);
    EXPECT_FALSE(
        WriteServiceReport((Home.Home() / "no-such-folder" / "r.txt").string(), {"New", "", "", {}}, {}));
    // A read-only folder: no report, and the old one is whole.
    fs::permissions(Home.Home(), fs::perms::owner_write, fs::perm_options::remove);
    const TReportWritten result = WriteServiceReport(Report, {"New", "", "", {}}, {});
    const bool written = bool(result);
    fs::permissions(Home.Home(), fs::perms::owner_write, fs::perm_options::add);
    // Running as root the write may succeed, so the refusal is only required for other users. The
    // old-file checks below run whenever the write did fail.
    if (geteuid() != 0) { // root writes anywhere
        EXPECT_FALSE(written);
    }
    if (!written) {
        EXPECT_EQ(FileBytes(Report), before);
        EXPECT_EQ(result.Outcome, TReportWritten::NotWritten);
        EXPECT_FALSE(result.Reason.empty()) << "the user is told why";
    }
}

TEST_F(ServiceReportFile, AValueHoldingALineBreakIsNamedAndNothingIsWritten)
{
    ASSERT_TRUE(WriteServiceReport(Report, {"Old", "", "", {}}, {}));
    const std::string before = FileBytes(Report);
    // One bad value per case: a setting holding CR/LF, a comment holding NUL (the explicit length
    // keeps the '\0'), and an engineer name holding LF. Key names the offending entry, with
    // comments counted from 0, and the file stays byte for byte as before.
    const std::pair<TVisitDetails, std::vector<TReportSetting>> cases[] = {
        {{"New", "", "", {}}, {{"READ_DENSITY", "61"}, {"READ_LINE_ID", "61\r\nFONT_DELETE"}}},
        {{"New", "", "", {"fine", std::string("bad\0", 4)}}, {}},
        {{"New", "Ann\nBob", "", {}}, {}},
    };
    const char* keys[] = {"READ_LINE_ID", "Comments1", "Engineer"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TReportWritten result = WriteServiceReport(Report, cases[i].first, cases[i].second);
        EXPECT_EQ(result.Outcome, TReportWritten::ValueRefused) << i;
        EXPECT_EQ(result.Key, keys[i]);
        EXPECT_EQ(FileBytes(Report), before);
    }
}

TEST_F(ServiceReportFile, ManyThousandCommentLinesGoAndComeBackWhole)
{
    // Each line written or read must not cost the whole file again.
    TVisitDetails visit{"Acme", "Ann", "1/2/2026", {}};
    // A hundred thousand comment lines plus 78 settings make a file large enough that cost per
    // line matters.
    for (int i = 0; i < 100000; ++i)
        visit.Comments.push_back("line " + std::to_string(i) + " of the engineer's notes");
    std::vector<TReportSetting> settings;
    for (int i = 0; i < 78; ++i)
        settings.push_back({"READ_X" + std::to_string(i), std::to_string(i)});
    ASSERT_TRUE(WriteServiceReport(Report, visit, settings));
    const TServiceReportFile read(Report);
    EXPECT_EQ(read.Visit().Comments, visit.Comments);
    EXPECT_EQ(read.Visit().Customer, "Acme");
    EXPECT_EQ(read.Setting("READ_X77"), "77");
    // Setting lookups ignore case, and a missing key gives an empty string.
    EXPECT_EQ(read.Setting("read_x5"), "5") << "keys compare as the profile calls compare them";
    EXPECT_EQ(read.Setting("READ_Y"), "");
    // Values as the profile calls read them.
    std::ofstream(Report, std::ios::binary)
        << "[Printer Setup]\r\n READ_A = \"quoted\" \r\nREAD_B=" << std::string(600, 'b')
        << "\r\nREAD_A=second\r\n";
    const TServiceReportFile odd(Report);
    EXPECT_EQ(odd.Setting("READ_A"), "quoted");
    EXPECT_EQ(odd.Setting("READ_B"), std::string(498, 'b'));
}

TEST_F(ServiceReportFile, PickListsReadAndWriteOneNameALine)
{
    // A list that does not exist reads as empty. The written list keeps the empty name and both
    // spellings of Acme, one per CRLF line.
    EXPECT_TRUE(ReadPickList("Company.txt").empty());
    ASSERT_TRUE(WritePickList("Company.txt", {"", "Acme", "acme"}));
    EXPECT_EQ(FileBytes(Home.Home() / "Company.txt"), "\r\nAcme\r\nacme\r\n");
    EXPECT_EQ(ReadPickList("Company.txt"), (std::vector<AnsiString>{"", "Acme", "acme"}));
    // A file with bare LF and no final line break still reads as two names.
    std::ofstream(Home.Home() / "Engineer.txt", std::ios::binary) << "Ann\nBob";
    EXPECT_EQ(ReadPickList("Engineer.txt"), (std::vector<AnsiString>{"Ann", "Bob"}));
}

// Twenty plain settings are mixed with five that must not go out. SET_DATE, SET_TIME and
// SET_MACHINE_ID are dropped, and so is the entry with no name. SET_LINE_ID is refused for its
// line break and is the only one listed as refused. That leaves 20 in groups of 8, 8 and 4, each
// line "NAME value\r\n". An empty input gives no groups.
TEST(ServiceReportSend, EightSettingsToAGroupWithoutDateTimeOrCheckValues)
{
    std::vector<TSettingToSend> settings;
    for (int i = 0; i < 20; ++i)
        settings.push_back({"SET_X" + std::to_string(i), std::to_string(i)});
    settings.insert(settings.begin() + 3, {"SET_DATE", "01/02/2024"});
    settings.insert(settings.begin() + 5, {"SET_TIME", "10:00:00"});
    settings.insert(settings.begin() + 7, {"SET_MACHINE_ID", "CRC 0x12"});
    settings.insert(settings.begin() + 9, {"", "read only"});
    settings.insert(settings.begin() + 11, {"SET_LINE_ID", "a\r\nSET_DEFAULT_PRINTER"});
    const TSendPlan plan = SettingsSendGroups(settings);
    ASSERT_EQ(plan.Groups.size(), 3u);
    EXPECT_EQ(plan.Groups[0],
              "SET_X0 0\r\nSET_X1 1\r\nSET_X2 2\r\nSET_X3 3\r\nSET_X4 4\r\nSET_X5 5\r\nSET_X6 6\r\n"
              "SET_X7 7\r\n");
    EXPECT_EQ(plan.Groups[2], "SET_X16 16\r\nSET_X17 17\r\nSET_X18 18\r\nSET_X19 19\r\n");
    EXPECT_EQ(plan.Refused, (std::vector<AnsiString>{"SET_LINE_ID"}));
    EXPECT_TRUE(SettingsSendGroups({}).Groups.empty());
}

} // namespace
