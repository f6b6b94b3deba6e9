// The Service Report page against the printer simulator: the settings check
// of a foil and of an ink printer sorting rows into the four groups, rows
// that send their set command on Enter, the filter, the report saved, opened
// and saved again with fewer comments, the pick lists, a report's settings
// sent back in groups of eight, and the printer's label saved as a file.
#include "tests/diagnostics/DiagnosticsTestSupport.h"

#include "diagnostics/SettingsCheck.h"
#include "diagnostics/frames/FrameCommand.h"
#include "localisation/CurrentLanguage.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageReader.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "localisation/ParameterNames.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"

#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace diagtest;

namespace {

namespace fs = std::filesystem;

class ReportPage : public DiagnosticsTest {
protected:
    TFrameCommand* RowOf(const std::string& read)
    {
        for (TFrameCommand* row : Window->CommandRows())
            if (row->ReadCommand() == read)
                return row;
        ADD_FAILURE() << "no row for " << read;
        return nullptr;
    }
    // The group a row landed in, by verdict.
    int GroupOf(const std::string& read)
    {
        TFrameCommand* row = RowOf(read);
        for (int verdict = 0; verdict < VerdictCount; ++verdict)
            if (row && row->GetParent() == Window->VerdictBoxes[size_t(verdict)])
                return verdict;
        return -1;
    }
    int RowsIn(int verdict) { return Window->VerdictBoxes[size_t(verdict)]->ControlCount(); }
    void Download() { Window->ToolButtonDownloadSettings->Click(); }
    std::string ReportFile() const { return (Home->Home() / "visit.txt").string(); }
};

TEST_F(ReportPage, AFoilPrinterSortsItsSettingsIntoTheFourGroups)
{
    Sim->Set("DENSITY", "15");
    Sim->Set("INPUT_LEVELS", "64");
    Sim->Set("FOIL_INDEX", "3");
    Sim->Set("ERROR_SLOT_2", "Head error 4");
    const size_t before = RequestCount();
    Download();
    // Nine batches, as the printer is asked.
    std::vector<std::string> batches;
    for (int batch = 1; batch <= SettingBatchCount; ++batch)
        batches.push_back(SettingsBatch(batch));
    EXPECT_EQ(BodiesSince(before), batches);
    ASSERT_EQ(Window->CommandRows().size(), 78u);
    EXPECT_EQ(Window->CommandFrameCount, 78);
    EXPECT_EQ(GroupOf("READ_DENSITY"), VerdictWrong);
    EXPECT_EQ(GroupOf("READ_INPUT_LEVELS"), VerdictWrong);
    EXPECT_EQ(GroupOf("READ_ERROR_SLOT_2"), VerdictWrong);
    EXPECT_EQ(GroupOf("READ_FOIL_INDEX"), VerdictProblem);
    EXPECT_EQ(GroupOf("READ_SPEED"), VerdictNormal);
    // A foil printer: the eight ink settings are set aside untested.
    EXPECT_EQ(RowsIn(VerdictOtherHead), 8);
    for (const char* ink :
         {"READ_INK_OUT_LEVEL", "READ_SPIT_DELAY", "READ_SPIT_INTERVAL", "READ_PRINT_STRETCH",
          "READ_PRINTHEAD_CLOSING", "READ_INK_LOW_PRINTS", "READ_POROUS", "READ_MOTION"})
        EXPECT_EQ(GroupOf(ink), VerdictOtherHead) << ink;
    EXPECT_EQ(
        RowsIn(VerdictWrong) + RowsIn(VerdictNormal) + RowsIn(VerdictProblem) + RowsIn(VerdictOtherHead), 78);
    // Values as the printer gave them: an ID in small letters stays so.
    EXPECT_EQ(RowOf("READ_MACHINE_ID")->_UniEditWrite->GetText(), u"Line a");
    // Rows that cannot be written show their value, in black.
    TFrameCommand* version = RowOf("READ_PRINTER_VERSION");
    EXPECT_FALSE(version->_UniEditWrite->GetVisible());
    EXPECT_EQ(version->_UniLabelRead->GetCaption(), u"4.21");
    EXPECT_EQ(version->_UniLabelDescription->GetFont()->GetColor(), clBlack);
    EXPECT_EQ(RowOf("READ_DENSITY")->_UniLabelDescription->GetFont()->GetColor(), clBlue);
    // The inhibit delay is read only: its edit would write the inhibit level.
    EXPECT_FALSE(RowOf("READ_INHIBIT_DELAY")->_UniEditWrite->GetVisible());
    EXPECT_EQ(RowOf("READ_INHIBIT_DELAY")->SetCommand(), "");
    // No label in the printer: its pixels are no number, the row untested.
    TFrameCommand* pixels = RowOf("READ_PIXELS_IN_LABEL");
    EXPECT_EQ(GroupOf("READ_PIXELS_IN_LABEL"), VerdictNormal);
    EXPECT_NE(WideToAnsi(pixels->_UniLabelDescription->GetHint()).find("Not tested"), std::string::npos);
    // Every description stops at the value's column; its tip tells it whole.
    for (TFrameCommand* row : Window->CommandRows()) {
        EXPECT_LE(row->_UniLabelDescription->GetLeft() + row->_UniLabelDescription->GetWidth(),
                  row->_UniEditWrite->GetLeft());
        EXPECT_TRUE(row->_UniLabelDescription->GetShowHint());
    }
    EXPECT_EQ(RowOf("READ_DENSITY")->_UniLabelDescription->GetHint(),
              RowOf("READ_DENSITY")->_UniLabelDescription->GetCaption());
    EXPECT_TRUE(Window->_UniPanel39->GetVisible() && Window->_UniPanel52->GetVisible());
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

TEST_F(ReportPage, AnInkPrinterTestsEveryRowWithTheWorkedValues)
{
    Sim->Set("PRINTHEAD_TYPE", "1");
    const struct {
        const char* Density;
        int DensityGroup;
        const char* Levels;
        int LevelsGroup;
    } cases[] = {
        {"15", VerdictWrong, "64", VerdictWrong},
        {"45", VerdictProblem, "65", VerdictWrong},
        {"60", VerdictNormal, "127", VerdictWrong},
        {"60", VerdictNormal, "63", VerdictNormal},
    };
    for (const auto& c : cases) {
        Sim->Set("DENSITY", c.Density);
        Sim->Set("INPUT_LEVELS", c.Levels);
        Download();
        ASSERT_EQ(Window->CommandRows().size(), 78u);
        EXPECT_EQ(GroupOf("READ_DENSITY"), c.DensityGroup) << c.Density;
        EXPECT_EQ(GroupOf("READ_INPUT_LEVELS"), c.LevelsGroup) << c.Levels;
        EXPECT_EQ(RowsIn(VerdictOtherHead), 0);
        EXPECT_EQ(GroupOf("READ_SPIT_DELAY"), VerdictNormal);
        // Each check starts afresh: the rows of the one before are gone.
        EXPECT_EQ(Window->CommandRows().front()->GetName(), "_CommandFrame0");
    }
}

TEST_F(ReportPage, OtherPrintersAndAPrinterThatStopsAnswering)
{
    // A batch that is not answered ends the check after the rows made so far.
    Sim->Misbehave("times=1 READ_DENSITY noreply");
    Download();
    EXPECT_EQ(Window->CommandRows().size(), 17u);
    EXPECT_TRUE(Window->_UniPanel39->GetVisible());
    EXPECT_EQ(Boxes.size(), 1u) << "the link says the printer did not answer";
}

TEST_F(ReportPage, ARowSendsItsSetCommandOnEnterAndRefusesControlCharacters)
{
    Sim->Set("DENSITY", "15");
    Download();
    EXPECT_EQ(GroupOf("READ_DENSITY"), VerdictWrong);
    TFrameCommand* density = RowOf("READ_DENSITY");
    density->_UniEditWrite->SetText(u"55");
    const int wrongRows = RowsIn(VerdictWrong), problemRows = RowsIn(VerdictProblem);
    WORD enter = VK_RETURN, other = 'A';
    const size_t before = RequestCount();
    PressKey(density->_UniEditWrite, other);
    EXPECT_EQ(RequestCount(), before);
    PressKey(density->_UniEditWrite, enter);
    EXPECT_EQ(BodiesSince(before), (std::vector<std::string>{"SET_DENSITY 55"}));
    EXPECT_EQ(Sim->StateValue("value.DENSITY"), "55");
    // A row stays in the group it was made in: 55 would be a problem, but
    // the value sent is not judged again.
    EXPECT_EQ(GroupOf("READ_DENSITY"), VerdictWrong);
    EXPECT_EQ(RowsIn(VerdictWrong), wrongRows);
    EXPECT_EQ(RowsIn(VerdictProblem), problemRows);
    // The date row sends its value as one line.
    TFrameCommand* date = RowOf("READ_DATE");
    date->_UniEditWrite->SetText(u"15,1,2024");
    PressKey(date->_UniEditWrite, enter);
    EXPECT_EQ(BodiesSince(before + 1), (std::vector<std::string>{"SET_DATE 15,1,2024"}));
    // A pasted line break would add a command of its own.
    density->_UniEditWrite->SetText(u"55\r\nSET_DEFAULT_PRINTER");
    PressKey(density->_UniEditWrite, enter);
    EXPECT_EQ(RequestCount(), before + 2);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("control character"), std::string::npos);
}

TEST_F(ReportPage, ASaveThatCannotBeMadeSaysWhichRowAndWhy)
{
    Download();
    // A row still holding a refused value with a line break: named, nothing written.
    TFrameCommand* density = RowOf("READ_DENSITY");
    density->_UniEditWrite->SetText(u"61\r\nFONT_DELETE");
    FileAnswers.push_back(ReportFile());
    Window->ToolButtonSaveReport->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find(WideToAnsi(density->_UniLabelDescription->GetCaption())), std::string::npos)
        << Boxes[0];
    EXPECT_FALSE(fs::exists(ReportFile()));
    // A folder that is not there: the system's reason is told.
    density->_UniEditWrite->SetText(u"61");
    Boxes.clear();
    FileAnswers.push_back((Home->Home() / "no-such-folder" / "r.txt").string());
    Window->ToolButtonSaveReport->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find(WideToAnsi(MessageTexts[374]).substr(0, 20)), std::string::npos) << Boxes[0];
    EXPECT_EQ(Boxes[0].find(": ."), std::string::npos) << "no empty reason: " << Boxes[0];
}

// The printer's values on the rows that only show them are outside text: a
// password a value carries is masked, a long one is cut, each as the rule for
// outside texts shows it; the report keeps the value as the printer gave it.
TEST_F(ReportPage, ReadOnlyRowsShowThePrintersValuesByTheRuleWithAPasswordMasked)
{
    Sim->Set("LABEL_AUTHOR", "Anna PASSWORD=hunter2");
    Sim->Set("ERROR_SLOT_4", std::string(300, 'E'));
    Download();
    ASSERT_EQ(Window->CommandRows().size(), 78u);
    TFrameCommand* author = RowOf("READ_LABEL_AUTHOR");
    EXPECT_EQ(author->_UniLabelRead->GetCaption(), u"Anna PASSWORD=*******");
    EXPECT_EQ(author->Value(), "Anna PASSWORD=hunter2");
    const WideString slot = RowOf("READ_ERROR_SLOT_4")->_UniLabelRead->GetCaption();
    EXPECT_EQ(slot.size(), ShownTextLimit + 1);
    EXPECT_EQ(slot.back(), u'\u2026');
    int readOnly = 0;
    for (TFrameCommand* row : Window->CommandRows()) {
        if (!row->SetCommand().empty())
            continue;
        ++readOnly;
        EXPECT_EQ(row->_UniLabelRead->GetCaption(), ShownText(row->Value())) << row->ReadCommand();
        EXPECT_EQ(row->_UniLabelRead->GetCaption().find(u"hunter2"), WideString::npos) << row->ReadCommand();
    }
    EXPECT_EQ(readOnly, 36);
}

TEST_F(ReportPage, TheFilterShowsTheRowsWhoseDescriptionHoldsTheWord)
{
    Download();
    Window->LabeledEditFilter->SetText(u"foil");
    WORD enter = VK_RETURN;
    PressKey(Window->LabeledEditFilter, enter);
    std::vector<WideString> shown;
    for (TFrameCommand* row : Window->CommandRows())
        if (row->GetVisible())
            shown.push_back(row->_UniLabelDescription->GetCaption());
    EXPECT_EQ(shown, (std::vector<WideString>{u"Low Ink/Foil level", u"Foil length", u"Foil left",
                                              u"Traverse foil", u"Foil save"}));
    Window->LabeledEditFilter->SetText(u"");
    PressKey(Window->LabeledEditFilter, enter);
    for (TFrameCommand* row : Window->CommandRows())
        EXPECT_TRUE(row->GetVisible());
}

TEST_F(ReportPage, SavedOpenedAndSavedAgainWithFewerComments)
{
    Sim->Set("DENSITY", "15");
    Download();
    Window->_ComboBox1->SetText(u"Acme Foods");
    Window->_ComboBox2->SetText(u"Ann");
    Window->_MemoEngineer->SetText(u"one\r\ntwo\r\nthree\r\nfour\r\nfive");
    RowOf("READ_MACHINE_ID")->_UniEditWrite->SetText(u"Line b");
    FileAnswers.push_back(ReportFile());
    Window->ToolButtonSaveReport->Click();
    const std::string first = FileBytes(ReportFile());
    EXPECT_NE(first.find("Customer=Acme Foods\r\n"), std::string::npos);
    EXPECT_NE(first.find("Comments4=five\r\n"), std::string::npos);
    EXPECT_NE(first.find("READ_MACHINE_ID=Line b\r\n"), std::string::npos);
    EXPECT_NE(first.find("READ_DENSITY=15\r\n"), std::string::npos);
    EXPECT_EQ(FileBytes(Home->Home() / "Company.txt"), "Acme Foods\r\n");
    EXPECT_EQ(FileBytes(Home->Home() / "Engineer.txt"), "Ann\r\n");
    // The status line says where it went; no box is there to click away.
    EXPECT_EQ(Window->_StatusBarDiagnostics->GetSimpleText(),
              WideFormat(MessageTexts[TextReportSavedAs], {AnsiToWide(ReportFile())}));

    // Two comment lines: the other three do not come back.
    Window->_MemoEngineer->SetText(u"one\r\ntwo");
    FileAnswers.push_back(ReportFile());
    Window->ToolButtonSaveReport->Click();
    EXPECT_EQ(FileBytes(ReportFile()).find("Comments2"), std::string::npos) << FileBytes(ReportFile());

    // Download settings keeps the comments; Open report reads the file's.
    Window->_MemoEngineer->SetText(u"typed before");
    Download();
    EXPECT_EQ(Window->_MemoEngineer->GetText(), u"typed before");
    EXPECT_EQ(Window->_ComboBox1->GetText(), u"");
    FileAnswers.push_back(ReportFile());
    const size_t before = RequestCount();
    Window->ToolButtonOpenReport->Click();
    EXPECT_EQ(RequestCount(), before) << "a report is read, the printer is not asked";
    EXPECT_EQ(Window->_ComboBox1->GetText(), u"Acme Foods");
    EXPECT_EQ(Window->_MemoEngineer->GetLines()->GetCount(), 2);
    EXPECT_EQ(Window->_MemoEngineer->GetLines()->Get(1), u"two");
    ASSERT_EQ(Window->CommandRows().size(), 78u);
    EXPECT_EQ(GroupOf("READ_DENSITY"), VerdictWrong);
    EXPECT_EQ(RowOf("READ_MACHINE_ID")->_UniEditWrite->GetText(), u"Line b");

    // A name that differs only in letter case is a second name; an empty
    // company is listed once.
    Window->_ComboBox1->SetText(u"ACME FOODS");
    FileAnswers.push_back(ReportFile());
    Window->ToolButtonSaveReport->Click();
    Window->_ComboBox1->SetText(u"");
    for (int i = 0; i < 2; ++i) {
        FileAnswers.push_back(ReportFile());
        Window->ToolButtonSaveReport->Click();
    }
    const std::string companies = FileBytes(Home->Home() / "Company.txt");
    EXPECT_EQ(companies.substr(0, 2), "\r\n") << "the empty name sorts first";
    EXPECT_NE(companies.find("\r\nACME FOODS\r\n"), std::string::npos) << companies;
    EXPECT_NE(companies.find("\r\nAcme Foods\r\n"), std::string::npos) << companies;
    EXPECT_EQ(std::count(companies.begin(), companies.end(), '\n'), 3);
    EXPECT_EQ(Window->_ComboBox1->GetItems()->GetCount(), 3);
    // A cancelled dialog writes nothing.
    const std::string kept = FileBytes(ReportFile());
    FileAnswers.push_back("");
    Window->ToolButtonSaveReport->Click();
    EXPECT_EQ(FileBytes(ReportFile()), kept);
    EXPECT_TRUE(Boxes.empty());
}

// Saved while the program speaks German, a report keeps the printer's values
// as the printer gave them ("53.3", never "53,3"), takes its date in the
// user's short date and long time form (German, as the window showed it;
// the date alone at midnight), and reads back the same.
TEST_F(ReportPage, AReportSavedInGermanKeepsThePrintersValuesAndReadsBack)
{
    struct TBackToEnglish {
        ~TBackToEnglish() { ChangeLanguage("ENGLISH"); }
    } backToEnglish;
    ChangeLanguage("GERMAN");
    Window->ToolButtonClearReport->Click();
    // A download starts a new report: its date is the time it came.
    Download();
    const WideString date = Window->_Label308->GetCaption();
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4}( \\d\\d:\\d\\d:\\d\\d)?$")
                    .match(QString::fromStdU16String(date))
                    .hasMatch())
        << WideToAnsi(date);
    FileAnswers.push_back(ReportFile());
    Window->ToolButtonSaveReport->Click();
    const std::string saved = FileBytes(ReportFile());
    for (const std::string& line :
         {std::string("READ_PRINTAREA_WIDTH=53.3\r\n"), std::string("READ_PRINTER_VERSION=4.21\r\n"),
          "Date=" + WideToAnsi(date) + "\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;

    Window->_Label308->SetCaption(u"----");
    FileAnswers.push_back(ReportFile());
    Window->ToolButtonOpenReport->Click();
    EXPECT_EQ(Window->_Label308->GetCaption(), date);
    TFrameCommand* width = RowOf("READ_PRINTAREA_WIDTH");
    ASSERT_NE(width, nullptr);
    const WideString shown = width->_UniEditWrite->GetVisible() ? width->_UniEditWrite->GetText()
                                                                : width->_UniLabelRead->GetCaption();
    EXPECT_EQ(shown, u"53.3");
}

// Rows read in one language name their settings in the language switched
// to, without being read again: their descriptions, the tips over them and
// the filter that looks in them; each name still shows whole before its
// value, and the value is the printer's as it was.
TEST_F(ReportPage, TheRowsFollowALanguageSwitch)
{
    struct TBackToEnglish {
        ~TBackToEnglish() { ChangeLanguage("ENGLISH"); }
    } backToEnglish;
    Download();
    const std::vector<TFrameCommand*> rows = Window->CommandRows();
    ASSERT_EQ(rows.size(), 78u);
    const WideString englishDensity = RowOf("READ_DENSITY")->_UniLabelDescription->GetCaption();
    const AnsiString density = RowOf("READ_DENSITY")->Value();
    for (const char* language : {"FRENCH", "POLISH", "ENGLISH"}) {
        SCOPED_TRACE(language);
        ChangeLanguage(language);
        ASSERT_EQ(Window->CommandRows(), rows) << "the rows are the ones read before";
        for (TFrameCommand* row : rows) {
            TUniLabel* name = row->_UniLabelDescription;
            ASSERT_GE(row->Description, 0) << row->ReadCommand();
            EXPECT_EQ(name->GetCaption(), ParameterNames[size_t(row->Description)]) << row->ReadCommand();
            if (!row->Untested)
                EXPECT_EQ(name->GetHint(), name->GetCaption()) << row->ReadCommand();
            const int needed = CanvasTextWidth(name->GetFont(), name->GetCaption());
            EXPECT_LE(needed, name->GetWidth()) << WideToAnsi(name->GetCaption()) << " is cut";
        }
        const WideString shown = RowOf("READ_DENSITY")->_UniLabelDescription->GetCaption();
        EXPECT_EQ(shown == englishDensity, std::string(language) == "ENGLISH") << WideToAnsi(shown);
        EXPECT_EQ(RowOf("READ_DENSITY")->Value(), density);
        // The filter finds a row by its name in this language.
        Window->FindCommand(shown);
        EXPECT_TRUE(RowOf("READ_DENSITY")->GetVisible());
        Window->FindCommand(u"");
    }
}

// Opened again after a download, the window has the size it had: the rows
// in the groups' scroll boxes never widen it (it once grew to 1439 and then
// 1592 pixels, its right half empty). The engineer's comments fill their
// panel, whatever the window's width.
TEST_F(ReportPage, TheWindowOpensAgainAtItsSizeAndTheCommentsFillTheirPanel)
{
    Window->PageControlService->SetActivePage(Window->_TabSheet6);
    guitest::Settle();
    const int width = Window->GetWidth(), height = Window->GetHeight();
    auto expectCommentsFillTheirPanel = [this](const char* when) {
        TUniMemo* memo = Window->_MemoEngineer;
        TWinControl* panel = memo->GetParent();
        EXPECT_EQ(memo->GetLeft(), 0) << when;
        EXPECT_EQ(memo->GetLeft() + memo->GetWidth(), panel->GetClientWidth()) << when;
        EXPECT_EQ(memo->GetTop() + memo->GetHeight(), panel->GetClientHeight()) << when;
        EXPECT_EQ(panel->GetWidth(), Window->_UniPanel52->GetClientWidth()) << when;
    };
    expectCommentsFillTheirPanel("at the first showing");
    for (int round = 1; round <= 3; ++round) {
        Download();
        ASSERT_EQ(Window->CommandRows().size(), 78u);
        Window->Hide();
        Window->Show();
        guitest::Settle();
        EXPECT_EQ(Window->GetWidth(), width) << "opened again after download " << round;
        EXPECT_EQ(Window->GetHeight(), height) << "opened again after download " << round;
    }
    expectCommentsFillTheirPanel("opened again");
    Window->SetWidth(width + 200);
    guitest::Settle();
    expectCommentsFillTheirPanel("made wider");
}

// Every setting's name is shown whole beside its value, in every language:
// the Spanish "Tipo de cabezal de impresión" once showed as "Tipo de
// cabezal de", its last word under the value's column.
TEST_F(ReportPage, EverySettingsNameIsShownWholeInEveryLanguage)
{
    struct TBackToEnglish {
        ~TBackToEnglish()
        {
            CurrentLanguage = "ENGLISH";
            LoadEnglishParameterNames();
        }
    } backToEnglish;
    for (const TLanguage& language : Languages) {
        CurrentLanguage = language.Key;
        ReadLanguageTable(ParameterNamesWindow, ParameterNames.data(), ParameterNameCount);
        Download();
        for (TFrameCommand* row : Window->CommandRows()) {
            TUniLabel* name = row->_UniLabelDescription;
            const int needed = CanvasTextWidth(name->GetFont(), name->GetCaption());
            EXPECT_LE(needed, name->GetWidth())
                << language.Key << ": " << WideToAnsi(name->GetCaption()) << " is cut";
            TControl* value = row->_UniEditWrite->GetVisible() ? static_cast<TControl*>(row->_UniEditWrite)
                                                               : row->_UniLabelRead;
            EXPECT_LE(name->GetLeft() + needed, value->GetLeft())
                << language.Key << ": " << row->ReadCommand();
            EXPECT_LE(value->GetLeft() + value->GetWidth(), row->GetClientWidth())
                << language.Key << ": " << row->ReadCommand();
        }
    }
}

TEST_F(ReportPage, ClearingFromItsButtonEmptiesTheCommentsToo)
{
    Download();
    Window->_MemoEngineer->SetText(u"note");
    Window->_ComboBox2->SetText(u"Ann");
    Window->ToolButtonClearReport->Click();
    EXPECT_TRUE(Window->CommandRows().empty());
    EXPECT_EQ(Window->_MemoEngineer->GetText(), u"");
    EXPECT_EQ(Window->_ComboBox2->GetText(), u"");
    EXPECT_NE(Window->_Label308->GetCaption(), u"----");
}

TEST_F(ReportPage, AReportsSettingsGoBackInGroupsOfEightAfterAQuestion)
{
    Download();
    Sim->Set("DENSITY", "33");
    Answer = IDNO;
    size_t before = RequestCount();
    Window->ToolButtonLoadPrinter->Click();
    EXPECT_EQ(RequestCount(), before);
    ASSERT_EQ(Boxes.size(), 1u);
    Answer = IDYES;
    before = RequestCount();
    Window->ToolButtonLoadPrinter->Click();
    const std::vector<std::string> sent = BodiesSince(before);
    // 40 writable settings besides the date and time.
    ASSERT_EQ(sent.size(), 5u);
    size_t commands = 0;
    for (const std::string& group : sent) {
        EXPECT_EQ(group.find("SET_DATE"), std::string::npos);
        EXPECT_EQ(group.find("SET_TIME"), std::string::npos);
        commands += size_t(std::count(group.begin(), group.end(), '\n'));
    }
    EXPECT_EQ(commands, 40u);
    size_t inhibitLevels = 0;
    for (const std::string& group : sent)
        for (size_t at = group.find("SET_INHIBIT_LEVEL"); at != std::string::npos;
             at = group.find("SET_INHIBIT_LEVEL", at + 1))
            ++inhibitLevels;
    EXPECT_EQ(inhibitLevels, 1u) << "the inhibit delay never writes the inhibit level";
    // The report's density went back.
    EXPECT_EQ(Sim->StateValue("value.DENSITY"), "50");
}

TEST_F(ReportPage, AReportSentBackLeavesThePrinterTheModelItWas)
{
    // The printer reads its model from 1 and sets it from 0: a report of a
    // "Zelt 64e" (model 1) must send SET_MODEL 0, or the printer becomes the next model.
    ASSERT_EQ(Sim->StateValue("value.MODEL"), "1");
    Download();
    EXPECT_EQ(RowOf("READ_MODEL")->_UniEditWrite->GetText(), u"1");
    size_t before = RequestCount();
    Window->ToolButtonLoadPrinter->Click();
    std::string sent;
    for (const std::string& group : BodiesSince(before))
        sent += group;
    EXPECT_NE(sent.find("SET_MODEL 0\r\n"), std::string::npos) << sent;
    EXPECT_EQ(Sim->StateValue("value.MODEL"), "1");
    Window->SpeedButtonReadModel->Click();
    EXPECT_EQ(Window->_ComboBoxPrinters->GetItemIndex(), 0);

    // The row's own Enter does the same; a model that is no number from 1 on
    // is refused, not sent.
    TFrameCommand* model = RowOf("READ_MODEL");
    model->_UniEditWrite->SetText(u"2");
    WORD enter = VK_RETURN;
    PressKey(model->_UniEditWrite, enter);
    EXPECT_EQ(LastBody(), "SET_MODEL 1");
    EXPECT_EQ(Sim->StateValue("value.MODEL"), "2");
    for (const char16_t* bad : {u"0", u"-1", u"two", u""}) {
        model->_UniEditWrite->SetText(bad);
        before = RequestCount();
        Boxes.clear();
        PressKey(model->_UniEditWrite, enter);
        EXPECT_EQ(RequestCount(), before) << WideToAnsi(bad);
        EXPECT_EQ(Boxes.size(), 1u) << WideToAnsi(bad);
    }
}

TEST_F(ReportPage, TheLabelInThePrinterIsSavedAsAFile)
{
    const std::string label = "LABEL_TITLE Crate\r\nLABEL_WIDTH 300\r\nLABEL_HEIGHT 200\r\n";
    AnsiString reply;
    ASSERT_TRUE(PrinterLink.SendAndLookForReply(label, reply));
    const size_t before = RequestCount();
    Window->ToolButtonGetLoadedLabel->Click();
    EXPECT_EQ(BodiesSince(before), (std::vector<std::string>{"READ_LABEL_SOURCE"}));
    EXPECT_EQ(FileBytes(Home->Home() / "label.vnl"), label);
    EXPECT_EQ(Boxes, std::vector<std::string>{"Label saved to Label.vnl"});
    // Where the file cannot be written, the user is told so, not that it was saved.
    Boxes.clear();
    fs::remove(Home->Home() / "label.vnl");
    fs::create_directory(Home->Home() / "label.vnl");
    Window->ToolButtonGetLoadedLabel->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("could not be saved"), std::string::npos) << Boxes[0];
}

class ReportPageOtherPrinter : public ReportPage {
protected:
    void SetUp() override
    {
        ModelClass = 0;
        ReportPage::SetUp();
    }
};

TEST_F(ReportPageOtherPrinter, TheSettingsButtonsDoNothing)
{
    Window->_ComboBox1->SetText(u"Kept");
    const size_t before = RequestCount();
    Window->ToolButtonDownloadSettings->Click();
    FileAnswers.push_back((Home->Home() / "r.txt").string());
    Window->ToolButtonOpenReport->Click();
    EXPECT_EQ(RequestCount(), before);
    EXPECT_EQ(Window->_ComboBox1->GetText(), u"Kept");
    EXPECT_EQ(FileAnswers.size(), 1u) << "no dialog was shown";
    EXPECT_TRUE(Window->_UniPanel39->GetVisible());
}

} // namespace
