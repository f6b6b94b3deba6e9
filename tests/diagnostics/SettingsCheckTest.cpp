// The settings check's own logic: the expected-value tests with the values
// that sit on each side of their limits, the group a row lands in, the batch
// texts as they go to the printer, the answers a report file gives, and the
// description filter.
#include "diagnostics/SettingsCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

struct TTestCase {
    const char* Value;
    const char* Operator;
    const char* Operand;
    TTestOutcome Expected;
};

TEST(SettingsCheck, EachTestNamesTheBadCondition)
{
    using O = TTestOutcome;
    const TTestCase cases[] = {
        {"19", "<", "20", O::Failed},       {"20", "<", "20", O::Passed},
        {"59", "<", "60", O::Failed},       {"60", "<", "60", O::Passed},
        {"1", ">", "0", O::Failed},         {"0", ">", "0", O::Passed},
        {"0", "=", "0", O::Failed},         {"7", "=", "0", O::Passed},
        {"3", "!", "0", O::Failed},         {"0", "!", "0", O::Passed},
        {"64", "T", "64", O::Failed},       {"192", "T", "64", O::Failed},
        {"128", "T", "64", O::Passed},      {"63", "T", "64", O::Passed},
        {"65", "T", "64", O::Failed},       {"127", "T", "64", O::Failed},
        {"-1", "T", "64", O::Failed},       {"FOIL ERROR", "C", "error", O::Failed},
        {"OK", "C", "error", O::Passed},    {"OK", "D", "ok", O::Passed},
        {"NONE", "D", "ok", O::Failed},     {"X", "B", "", O::Failed},
        {"", "B", "", O::Passed},           {"anything", "", "", O::Skipped},
        {"anything", "c", "x", O::Skipped}, // operators are compared exactly
        {"", "<", "20", O::NotANumber},     {"4.5", "<", "20", O::NotANumber},
        {"12", "<", "x", O::NotANumber},    {"99999999999", "=", "0", O::NotANumber},
    };
    for (const TTestCase& c : cases)
        EXPECT_EQ(ApplyTest(c.Value, c.Operator, c.Operand), c.Expected)
            << c.Value << " " << c.Operator << " " << c.Operand;
}

const TSettingRow& Row(const char* read)
{
    const auto& rows = SettingRows();
    auto at = std::find_if(rows.begin(), rows.end(),
                           [&](const TSettingRow& r) { return std::string(r.Read) == read; });
    EXPECT_NE(at, rows.end()) << read;
    return *at;
}

TEST(SettingsCheck, RowsLandInTheirGroups)
{
    const struct {
        const char* Read;
        int Head;
        const char* Value;
        int16_t Verdict;
        bool Untested;
    } cases[] = {
        // Density: wrong below 20; only then is the problem test tried.
        {"READ_DENSITY", 0, "15", VerdictWrong, false},
        {"READ_DENSITY", 0, "45", VerdictProblem, false},
        {"READ_DENSITY", 0, "60", VerdictNormal, false},
        {"READ_INPUT_LEVELS", 0, "64", VerdictWrong, false},
        {"READ_INPUT_LEVELS", 0, "65", VerdictWrong, false},
        {"READ_INPUT_LEVELS", 0, "127", VerdictWrong, false},
        {"READ_INPUT_LEVELS", 0, "63", VerdictNormal, false},
        {"READ_FOIL_INDEX", 0, "0", VerdictNormal, false},
        {"READ_FOIL_INDEX", 0, "4", VerdictProblem, false},
        {"READ_ERROR_SLOT_3", 0, "Foil Error 12", VerdictWrong, false},
        {"READ_ERROR_SLOT_3", 0, "-", VerdictNormal, false},
        {"READ_LABEL_TITLE", 0, "", VerdictNormal, false},
        // Ink settings: tested on an ink printhead, set aside on another.
        {"READ_SPIT_DELAY", 1, "1000", VerdictNormal, false},
        {"READ_SPIT_DELAY", 0, "1000", VerdictOtherHead, false},
        {"READ_POROUS", 2, "0", VerdictOtherHead, false},
        {"READ_POROUS", -1, "0", VerdictOtherHead, false},
        // A value that is missing or no number is left untested, not wrong.
        {"READ_PIXELS_IN_LABEL", 0, "", VerdictNormal, true},
        {"READ_DENSITY", 0, "high", VerdictNormal, true},
        {"READ_PRINTHEAD_RESISTANCE", 0, "", VerdictNormal, true},
        {"READ_RUNNING", 0, "0", VerdictProblem, false},
    };
    for (const auto& c : cases) {
        const TJudgement j = JudgeSetting(Row(c.Read), c.Head, c.Value);
        EXPECT_EQ(j.Verdict, c.Verdict) << c.Read << " " << c.Value;
        EXPECT_EQ(j.Untested, c.Untested) << c.Read << " " << c.Value;
    }
    // TestResult leaves the verdict alone for no test and for no number.
    int16_t verdict = 7;
    EXPECT_TRUE(TestResult("1", "", "", verdict, 1, 0));
    EXPECT_EQ(verdict, 7);
    EXPECT_FALSE(TestResult("x", "<", "20", verdict, 1, 0));
    EXPECT_EQ(verdict, 7);
    EXPECT_TRUE(TestResult("error 3", "C", "error", verdict, 1, 0));
    EXPECT_EQ(verdict, 0);
}

TEST(SettingsCheck, SeventyEightRowsInNineBatches)
{
    const auto& rows = SettingRows();
    ASSERT_EQ(rows.size(), 78u);
    std::map<int, int> perBatch;
    for (const TSettingRow& row : rows) {
        ++perBatch[row.Batch];
        // Each row's command is asked in its batch.
        const AnsiString batch = SettingsBatch(row.Batch);
        EXPECT_NE(batch.find(row.Read), AnsiString::npos) << row.Read;
    }
    EXPECT_EQ(perBatch, (std::map<int, int>{
                            {1, 8}, {2, 9}, {3, 8}, {4, 7}, {5, 10}, {6, 8}, {7, 10}, {8, 10}, {9, 8}}));
    // The rows' order is not the batches' order where the two differ.
    EXPECT_EQ(std::string(rows[58].Read), "READ_POROUS");
    EXPECT_EQ(std::string(rows[59].Read), "READ_MOTION");
    EXPECT_EQ(std::string(rows[76].Read), "READ_INPUT_LEVELS");
    // The inhibit delay has no set command of its own: read only.
    EXPECT_STREQ(Row("READ_INHIBIT_DELAY").Set, "");
    EXPECT_STREQ(Row("READ_INHIBIT_LEVEL").Set, "SET_INHIBIT_LEVEL");
    EXPECT_EQ(Row("READ_ERROR_SLOT_9").Description, 68);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TSettingRow& r) { return r.Printhead == 1; }),
              8);
}

TEST(SettingsCheck, BatchTextsAsTheyGoToThePrinter)
{
    EXPECT_EQ(SettingsBatch(1),
              "READ_PRINTER_TYPE\r\nREAD_PRINTHEAD_TYPE\r\nREAD_PRINTER_VERSION\r\nREAD_PIC_VERSION\r\n"
              "READ_PRINTER_FPGA\r\nREAD_PRINTHEAD_SIZE\r\nREAD_LOW_INK_LEVEL\r\nREAD_INK_OUT_LEVEL\r\n");
    EXPECT_EQ(SettingsBatch(7).substr(SettingsBatch(7).size() - 26), "\r\nREAD_MOTION\r\nREAD_POROUS");
    EXPECT_EQ(SettingsBatch(9),
              "READ_INPUT_LEVELS\r\nREAD_ENCODER1_DPM\r\nREAD_ENCODER2_DPM\r\nREAD_PIXELS_IN_LABEL\r\n"
              "READ_CHARACTER_SPACING\r\nREAD_MODEL\r\nREAD_USER_COUNT\r\nREAD_FOIL_INDEX");
    EXPECT_EQ(SettingsBatch(0), "");
    EXPECT_EQ(SettingsBatch(10), "");
}

TEST(SettingsCheck, AReportAnswersOnlyWhatItHolds)
{
    const std::map<AnsiString, AnsiString> file = {{"READ_DENSITY", "45"}, {"READ_RELAY_LEVEL", "1"}};
    auto lookup = [&](const AnsiString& name) {
        auto at = file.find(name);
        return at == file.end() ? AnsiString() : at->second;
    };
    EXPECT_EQ(AnswersFromReport(SettingsBatch(3), lookup), "READ_DENSITY=45\r\nREAD_RELAY_LEVEL=1\r\n");
    // The last command of a batch without CR LF counts too.
    EXPECT_EQ(AnswersFromReport("READ_SPEED\r\nREAD_DENSITY", lookup), "READ_DENSITY=45\r\n");
    EXPECT_EQ(AnswersFromReport("", lookup), "");
}

TEST(SettingsCheck, TheFilterIgnoresTheCaseOfLatinLetters)
{
    const WideString foil = u"foil";
    for (const char16_t* shown :
         {u"Foil length", u"Foil left", u"Foil save", u"Traverse foil", u"Low Ink/Foil level"})
        EXPECT_TRUE(DescriptionMatches(shown, foil));
    EXPECT_TRUE(DescriptionMatches(u"Foil length", u"FOIL"));
    EXPECT_FALSE(DescriptionMatches(u"Density", foil));
    EXPECT_TRUE(DescriptionMatches(u"Density", u""));
    // Descriptions in other scripts can be filtered as they stand.
    EXPECT_TRUE(DescriptionMatches(u"Плотность печати", u"Плотность"));
}

} // namespace
