// The Oscilloscope page against the printer simulator: the capture with the
// worked records (NUL bytes and 0xFF included), "scope.txt", the charts drawn
// from it, loading, saving, copying and clearing, the set-up boxes, stored
// chart pictures, a chart saved as a bitmap, an encoder the analysis refuses,
// and a capture of a million records.
#include "tests/diagnostics/DiagnosticsTestSupport.h"

#include "diagnostics/ScopeFile.h"
#include "link/PrinterFraming.h"
#include "localisation/LanguageTexts.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartSeries.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Clipboard.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"

#include <QXYSeries>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace diagtest;

namespace {

namespace fs = std::filesystem;

class ScopePage : public DiagnosticsTest {
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        Window->ScopeCapturePauseMs = 0;
        Window->PageControlService->SetActivePage(Window->_TabSheet7);
        guitest::Settle();
    }
    void Capture() { Window->ToolButtonScopeData->Click(); }
    TChartSeries* Speed(TScopeTrace trace) { return Window->SpeedSeries[trace]; }
    TChartSeries* Distance(TScopeTrace trace) { return Window->DistanceSeries[trace]; }
};

const char* const Header = "TITLE=Line 3\r\nPRINTHEAD=\r\nCONTROLLER=C7\r\nENCODER1=12\r\nENCODER2=5\r\n";

TEST_F(ScopePage, TheWorkedRecordsGoIntoScopeTxtAndOntoTheCharts)
{
    Window->LabeledEditGraphTitle->SetText(u"Line 3");
    Window->LabeledEditControllerSerial->SetText(u"C7");
    // Stamps 00 01 00 and 00 01 64 (a NUL byte in each), then FF FF FF.
    Sim->Set("SCOPE_DATA",
             "\\x00\\x01\\x00\\x01\\x00\\x01\\x00\\x01\\x64\\x02\\x00\\x00\\xFF\\xFF\\xFF\\x0C\\xFF\\xFF");
    const size_t before = RequestCount();
    Capture();
    EXPECT_EQ(BodiesSince(before), (std::vector<std::string>{"READ_PRINTHEAD_SERIAL\r\nREAD_ENCODER1_DPM\r\n"
                                                             "READ_ENCODER2_DPM",
                                                             "READ_SCOPE_DATA"}));
    const std::string expected = std::string(Header) + "0,1,1\r\n100,2,0\r\n16776959,12,65535\r\n";
    EXPECT_EQ(FileBytes(Home->Home() / "scope.txt"), expected);
    EXPECT_EQ(Window->ScopeText, expected);
    // Foil edge at 0 ms, carriage edge at 10 ms, an error flag (65535 counts as 1).
    EXPECT_EQ(Speed(TraceFoil)->Count(), 3);
    EXPECT_EQ(Speed(TraceCarriage)->Count(), 3);
    EXPECT_DOUBLE_EQ(Speed(TraceCarriage)->XValue(1), 10.0);
    ASSERT_EQ(Speed(TraceError)->Count(), 1);
    EXPECT_DOUBLE_EQ(Speed(TraceError)->YValue(0), 1.0);
    EXPECT_EQ(Distance(TraceError)->Count(), 1);
    EXPECT_EQ(Window->_ChartScopeData->GetTitle()->Shown(), QString("Line 3"));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(ScopePage, ThePrintersTraceDrawsEveryTraceAndItsTimings)
{
    Capture();
    const std::vector<std::string_view> lines = ScopeLines(Window->ScopeText);
    ASSERT_GT(lines.size(), 800u);
    // The status line gives the trace's size, not its bytes.
    EXPECT_EQ(Window->_StatusBarDiagnostics->GetSimpleText(),
              u"Sent READ_SCOPE_DATA to Bench. The printer answered: " +
                  AnsiToWide(std::to_string(DiagnosticsReply.size())) + u" bytes");
    EXPECT_EQ(lines[5], "0,11,0");
    for (int trace = 0; trace < TraceCount; ++trace)
        EXPECT_GT(Speed(TScopeTrace(trace))->Count(), 0) << trace;
    EXPECT_GT(Window->_LineSeries3->Count(), 3);
    EXPECT_EQ(Window->_MemoTimings->GetLines()->GetCount(), 4);
    EXPECT_EQ(Window->_MemoTimings->GetLines()->Get(1), u"001\t117.00\t114.00\t512.82");
    EXPECT_EQ(Window->_ChartScopeData->GetFoot()->Shown(),
              QString("Print Cycle = 117 ms. Prints Per Minute = 512. Inhibit = 114ms. Printing = 50 ms"));
    // The speed chart shows the carriage's speed where the analysis put it.
    TChart* chart = Window->_ChartScopeData;
    const QImage image = chart->Grab();
    image.save(QString::fromStdString((testsupport::TestOutput() / "scope-speed-chart.png").string()));
    const double x = Speed(TraceCarriage)->XValue(60), y = Speed(TraceCarriage)->YValue(60);
    const QPoint at = chart->PointAt(x, y).toPoint();
    bool orange = false;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            orange = orange || QColor(image.pixel(at + QPoint(dx, dy))) == QColor(255, 128, 0);
    EXPECT_TRUE(orange) << "no carriage trace at " << x << " ms, " << y << " mm/s";
    // The distance chart and the timing chart have theirs.
    Window->_ChartScopeData2->Grab().save(
        QString::fromStdString((testsupport::TestOutput() / "scope-distance-chart.png").string()));
    Window->_ChartPrintCycle->Grab().save(
        QString::fromStdString((testsupport::TestOutput() / "scope-timing-chart.png").string()));
}

TEST_F(ScopePage, LoadSaveCopyAndClear)
{
    const fs::path file = Home->Home() / "trace.txt";
    std::ofstream(file, std::ios::binary) << "100,1,1\n200,1,1\n";
    Window->LabeledEditGraphTitle->SetText(u"old title");
    FileAnswers.push_back(file.string());
    Window->ToolButtonOpenData->Click();
    // No header: the edits are emptied, the data read from line 1.
    EXPECT_EQ(Window->LabeledEditGraphTitle->GetText(), u"");
    EXPECT_EQ(Speed(TraceFoil)->Count(), 4);
    EXPECT_NEAR(Speed(TraceFoil)->YValue(2), 6, 1e-9);
    // Saved with CR LF after every line.
    FileAnswers.push_back((Home->Home() / "saved.txt").string());
    Window->ToolButtonSaveData->Click();
    EXPECT_EQ(FileBytes(Home->Home() / "saved.txt"), "100,1,1\r\n200,1,1\r\n");
    Window->ToolButtonCopyDataClick(nullptr);
    EXPECT_EQ(Clipboard()->GetAsText(), "100,1,1\n200,1,1\n");
    // Clear: the printer is told, the text and every series are emptied.
    const size_t before = RequestCount();
    Window->ToolButtonClearData->Click();
    EXPECT_EQ(BodiesSince(before), (std::vector<std::string>{"CLEAR_SCOPE_DATA"}));
    EXPECT_EQ(Sim->StateValue("service.scope_records"), "0");
    EXPECT_TRUE(Window->ScopeText.empty());
    EXPECT_EQ(Speed(TraceFoil)->Count(), 0);
    EXPECT_EQ(Window->_MemoTimings->GetLines()->GetCount(), 0);
}

TEST_F(ScopePage, TheSetUpActsAtTheNextAnalysis)
{
    Capture();
    EXPECT_GT(Speed(TraceDoor)->Count(), 0);
    Window->CheckBoxShowDoor->SetCheckedState(false);
    Window->CheckBoxShowLegend->SetCheckedState(false);
    EXPECT_GT(Speed(TraceDoor)->Count(), 0) << "the boxes have no handlers of their own";
    const size_t before = RequestCount();
    Window->ToolButtonTrackWeb->Click();
    EXPECT_EQ(RequestCount(), before) << "Track web asks the printer nothing";
    EXPECT_EQ(Speed(TraceDoor)->Count(), 0);
    EXPECT_EQ(Distance(TraceDoor)->Count(), 0);
    EXPECT_GT(Speed(TraceInhibit)->Count(), 0);
    EXPECT_FALSE(Window->_ChartScopeData->GetLegend()->GetVisible());
    Window->CheckBoxShowDoor->SetCheckedState(true);
    EXPECT_EQ(Speed(TraceDoor)->Count(), 0);
    Window->ToolButtonTrackWeb->Click();
    EXPECT_GT(Speed(TraceDoor)->Count(), 0);
    // With the direction, the carriage's way back is below zero.
    Window->CheckBoxSpeedDirection->SetCheckedState(true);
    Window->ToolButtonTrackWeb->Click();
    double lowest = 0;
    for (int i = 0; i < Speed(TraceCarriage)->Count(); ++i)
        lowest = std::min(lowest, Speed(TraceCarriage)->YValue(i));
    EXPECT_LT(lowest, -100);
}

TEST_F(ScopePage, ChartPicturesAreStoredAndSaved)
{
    Capture();
    Window->_ChartScopeData->DblClick();
    EXPECT_TRUE(fs::exists(Home->Home() / "ScopeSpeed.bmp"));
    EXPECT_EQ(Window->_ImagePrevious1->GetPicture()->GetWidth(), Window->_ChartScopeData->GetWidth());
    EXPECT_EQ(Window->_ImagePrevious2->GetPicture()->GetWidth(), 0);
    Window->_ChartScopeData2->DblClick();
    EXPECT_TRUE(fs::exists(Home->Home() / "ScopeDistance.bmp"));
    EXPECT_EQ(Window->_ImagePrevious2->GetPicture()->GetWidth(), Window->_ChartScopeData->GetWidth());
    EXPECT_GT(Window->_ImagePrevious1->GetPicture()->GetWidth(), 0);
    // Saved in the format its name says: a bitmap by default, PNG and JPEG
    // when the name ends so; each reads back as that format.
    Window->PageControlScope->SetActivePage(Window->_TabSheetDistance);
    FileAnswers.push_back((Home->Home() / "distance").string());
    Window->ToolButtonSaveBitmap->Click();
    const fs::path saved = Home->Home() / "distance.BMP"; // the dialog's default extension
    ASSERT_TRUE(fs::exists(saved));
    TBitmap bitmap;
    bitmap.LoadFromFile(saved.string());
    EXPECT_EQ(bitmap.ToQImage().convertToFormat(QImage::Format_RGB32),
              Window->_ChartScopeData2->Grab().convertToFormat(QImage::Format_RGB32));
    for (const char* name : {"chart1.png", "chart1.jpg", "chart1.jpeg"}) {
        FileAnswers.push_back((Home->Home() / name).string());
        Window->ToolButtonSaveBitmap->Click();
        const std::string bytes = FileBytes(Home->Home() / name);
        const bool png = std::string(name).ends_with("png");
        EXPECT_EQ(bytes.substr(0, png ? 4 : 3), png ? std::string("\x89PNG") : std::string("\xFF\xD8\xFF"))
            << name;
        EXPECT_FALSE(fs::exists(Home->Home() / (std::string(name) + ".bmp"))) << name;
        EXPECT_EQ(QImage(QString::fromStdString((Home->Home() / name).string())).size(),
                  Window->_ChartScopeData2->Grab().size());
    }
    fs::remove(saved);
    // Store 2 in its own format.
    Window->PageControlScope->SetActivePage(Window->_TabSheetStore2);
    FileAnswers.push_back((Home->Home() / "store2.bmp").string());
    Window->ToolButtonSaveBitmap->Click();
    EXPECT_TRUE(fs::exists(Home->Home() / "store2.bmp"));
    // The Setup page has no picture.
    Window->PageControlScope->SetActivePage(Window->_TabSheetSetup);
    FileAnswers.push_back((Home->Home() / "setup.bmp").string());
    Window->ToolButtonSaveBitmap->Click();
    EXPECT_FALSE(fs::exists(Home->Home() / "setup.bmp"));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(ScopePage, AFileLargerThanAnyCaptureIsRefusedUnread)
{
    // The largest capture a printer can send, with the longest lines, fits.
    std::string reply(MaxFrameBody(1), '\0');
    for (size_t at = 0; at + ScopeRecordSize <= reply.size(); at += ScopeRecordSize)
        reply.replace(at + 3, 3, "\xFF\xFF\xFF");
    reply.replace(0, 3, "\xFF\xFF\xFF");
    const AnsiString largest = ScopeFileText({"Title", "PH", "C", "12", "5"}, reply);
    EXPECT_LE(largest.size(), MaxScopeFileSize());
    EXPECT_LT(MaxScopeFileSize(), size_t(40) << 20) << "bounded by what a printer holds";
    // One byte more is no printer's: refused with a message, nothing read.
    const fs::path huge = Home->Home() / "huge.txt";
    std::ofstream(huge) << "100,1,1\r\n";
    fs::resize_file(huge, MaxScopeFileSize() + 1);
    Window->ScopeText = "kept";
    FileAnswers.push_back(huge.string());
    Window->ToolButtonOpenData->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("huge.txt"), std::string::npos) << Boxes[0];
    EXPECT_EQ(Window->ScopeText, "kept");
}

TEST_F(ScopePage, AnEncoderOfNoCountsIsRefused)
{
    Sim->Set("ENCODER2_DPM", "0");
    Capture();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("must be above 0"), std::string::npos) << Boxes[0];
    EXPECT_EQ(Speed(TraceFoil)->Count(), 1) << "only the start point";
}

TEST_F(ScopePage, AMillionRecordsAreCapturedAndDrawn)
{
    Sim->Set("SCOPE_RECORDS", "1000000");
    // A million records take the simulator its time on a busy machine: the
    // printer is given the longest time-out the window offers.
    AddFavourite("Big", PrinterTypeOf(ModelClass), "127.0.0.1", std::to_string(Sim->Port()), "30");
    ::SelectPrinter(CurrentFavourite = u"Big");
    Capture();
    ASSERT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(ScopeLines(Window->ScopeText).size(), 1000000u + 5);
    EXPECT_GT(Speed(TraceCarriage)->Count(), 700000);
    // Qt Charts is handed what the plot can show, not every point.
    TChart* chart = Window->_ChartScopeData;
    chart->Refresh();
    auto* shown = qobject_cast<QXYSeries*>(Speed(TraceCarriage)->QtSeries());
    ASSERT_NE(shown, nullptr);
    EXPECT_LE(shown->count(), 4 * (chart->GetWidth() + 1));
    chart->Grab().save(QString::fromStdString((testsupport::TestOutput() / "scope-million.png").string()));
}

// Every line of the two charts has a title the language files translate, the
// marks-only error flags included; a language's text reaches the legend.
TEST_F(ScopePage, EveryTracesTitleIsTranslated)
{
    TLanguageWalk walk = WalkLanguageTexts(Window, nullptr, 0, TLanguageTool::Reader);
    std::vector<TComponent*> titled;
    for (const TLanguageText& text : walk.Texts)
        if (text.Property == "Title")
            titled.push_back(text.Component);
    for (int trace = 0; trace < TraceCount; ++trace) {
        EXPECT_NE(std::find(titled.begin(), titled.end(), Speed(TScopeTrace(trace))), titled.end()) << trace;
        EXPECT_NE(std::find(titled.begin(), titled.end(), Distance(TScopeTrace(trace))), titled.end())
            << trace;
    }
    for (TLanguageText& text : walk.Texts)
        if (text.Component == Speed(TraceError) && text.Property == "Title")
            text.Set(u"Fehler");
    EXPECT_EQ(Speed(TraceError)->GetTitle(), u"Fehler");
    EXPECT_EQ(qobject_cast<QXYSeries*>(Speed(TraceError)->QtSeries())->name(), QString("Fehler"));
}

class ScopePageOtherPrinter : public ScopePage {
protected:
    void SetUp() override
    {
        ModelClass = 2;
        ScopePage::SetUp();
    }
};

TEST_F(ScopePageOtherPrinter, CaptureClearAndTrackWebDoNothing)
{
    Window->ScopeText = "100,1,1\r\n";
    const size_t before = RequestCount();
    Window->ToolButtonScopeData->Click();
    Window->ToolButtonClearData->Click();
    Window->ToolButtonTrackWeb->Click();
    EXPECT_EQ(RequestCount(), before);
    EXPECT_EQ(Window->ScopeText, "100,1,1\r\n");
    EXPECT_EQ(Speed(TraceFoil)->Count(), 0);
}

} // namespace
