// The diagnostics window as a service engineer uses it: the real program
// under the test's X server, the printer simulator selected as the current
// printer, Parameters > Diagnostics opened, a test format printed, the
// analogue read-outs run continuously while the printer's values change,
// every page photographed; then the settings downloaded into the service
// report and a scope trace captured and shown on both charts.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using e2e::Save;
using e2e::WaitUntil;

// Where the layouts put the controls, in their windows' client coordinates.
constexpr std::pair<int, int> MenuParameters{282, 8};
// The diagnostics window: its tabs, the first test format, the A-to-D
// panel's button and check box, and the panel itself.
constexpr std::pair<int, int> Tabs[] = {{36, 13},  {126, 13}, {226, 13}, {314, 13},
                                        {409, 13}, {514, 13}, {601, 13}, {663, 13}};
constexpr const char* TabNames[] = {"service", "service-report", "developer", "mechanical",
                                    "serial",  "oscilloscope",   "model",     "expert"};
constexpr std::pair<int, int> TestFormat1{40, 62}, ReadAToD{782, 565}, Continuous{866, 565};
constexpr int PanelLeft = 712, PanelTop = 118, PanelWidth = 284, PanelHeight = 474;
// The Service Report's Download and the scope's Capture, and the scope's
// Distance vs Time page.
constexpr std::pair<int, int> TabServiceReport = Tabs[1], TabOscilloscope = Tabs[5];
constexpr std::pair<int, int> Download{56, 47}, Capture{51, 47};
constexpr std::pair<int, int> TabDistance{179, 121};
// The Expert page's filter field.
constexpr std::pair<int, int> FindKnowledge{150, 96};
// The report's groups: wrong (left, top), normal (right, top).
constexpr QRect WrongGroup(4, 142, 490, 126), NormalGroup(500, 142, 494, 320);
// The plot of the chart on the scope's page, without its legend.
constexpr QRect ChartArea(12, 142, 820, 440);
// The window's status line, under the pages, and its Stop at the right end
// while the printer is asked, where the layout (620 rows high) has them: a
// window grown taller for its texts keeps them at its foot (see AtFoot).
constexpr int LayoutHeight = 620;
constexpr QRect StatusLine(2, 603, 700, 15);
constexpr QRect StopArea(960, 601, 40, 18);
constexpr std::pair<int, int> StopButtonAt{980, 610};
constexpr uint32_t KeyEscape = 0xFF1B;
// How often the continuous read-out asks the printer (its timer in the
// window's layout).
constexpr std::chrono::milliseconds ReadOutPeriod{1500};

// Pixels of exactly that colour inside the rectangle.
int PixelsOf(const QImage& shot, const QRect& area, QRgb colour)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom() && y < shot.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < shot.width(); ++x)
            found += (shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return found;
}

// Pixels of blue text (the descriptions of rows that can be written).
int BluePixels(const QImage& shot, const QRect& area)
{
    int blue = 0;
    for (int y = area.top(); y <= area.bottom() && y < shot.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            blue += qBlue(p) > 150 && qRed(p) < 110 && qGreen(p) < 110;
        }
    return blue;
}

using e2e::DarkPixels;

// The number of requests whose body is `body`.
size_t Count(const testsupport::PrinterSim& sim, const std::string& body)
{
    size_t count = 0;
    for (const testsupport::SimRequest& request : sim.Requests())
        count += request.Body == body;
    return count;
}

class DiagnosticsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The simulator is the favourite printer the program selects at start.
        std::ofstream(Home.Home() / "Port.ini")
            << "[Slot1]\r\nName=Simulator\r\nPrinter=Zelt 64e\r\nAddress=127.0.0.1\r\nSettings=" << Sim.Port()
            << "\r\nTimeout=30\r\n";
        std::ofstream(Home.Config() / "Varnimo.INI")
            << "[General]\r\nCrosshairs=FALSE\r\n[Communications]\r\nFavourite=Simulator\r\n";
        e2e::StartProgram(Program);
        ASSERT_TRUE(Program.waitForStarted(e2e::StartMs));
        Window = X.WaitForWindow("Varnimo", e2e::StartBound);
        ASSERT_NE(Window, 0u) << "no main window";
    }

    // A place at the window's foot, as tall as the window is now.
    QRect AtFoot(uint32_t window, const QRect& area)
    {
        return area.translated(0, X.Grab(window).height() - LayoutHeight);
    }
    std::pair<int, int> AtFoot(uint32_t window, std::pair<int, int> at)
    {
        return {at.first, at.second + X.Grab(window).height() - LayoutHeight};
    }
    // True once the window has painted its pages and its status line (a busy
    // machine paints late, and a window not painted yet is black).
    ::testing::AssertionResult WaitPainted(uint32_t window)
    {
        const QPoint statusLine = AtFoot(window, StatusLine).topLeft();
        return WaitUntil(
            [&] {
                const QImage shot = X.Grab(window);
                return DarkPixels(shot, QRect(0, 0, 700, 26)) > 100 && qGray(shot.pixel(statusLine)) > 128;
            },
            "the window's pages and status line painted");
    }
    void Click(uint32_t window, std::pair<int, int> at) { X.Click(window, at.first, at.second); }
    QImage Panel(uint32_t window)
    {
        return X.Grab(window).copy(PanelLeft, PanelTop, PanelWidth, PanelHeight);
    }

    testsupport::TempHome Home;
    testsupport::PrinterSim Sim{testsupport::PrinterSimOptions::ForClass(1)};
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
};

TEST_F(DiagnosticsWindow, TestFormatContinuousReadOutsAndEveryPage)
{
    const uint32_t diagnostics = e2e::OpenFromMenu(X, Window, MenuParameters, "d", "Diagnostics");
    ASSERT_NE(diagnostics, 0u) << "Parameters > Diagnostics opened no window";
    ASSERT_TRUE(WaitPainted(diagnostics)) << "the window did not paint its pages and its status line";
    Save(X.Grab(diagnostics), "diagnostics-opened.png");

    // Test format 1 goes to the printer, and the status line, empty until
    // then, says so.
    EXPECT_EQ(DarkPixels(X.Grab(diagnostics), AtFoot(diagnostics, StatusLine)), 0)
        << "a status before anything was sent";
    Click(diagnostics, TestFormat1);
    ASSERT_TRUE(WaitUntil([&] { return Count(Sim, "TEST_FORMAT_1") == 1; }, "test format 1 at the printer"))
        << Sim.Requests().size() << " requests";
    // The request is logged as it arrives; the printer counts the print as it
    // takes it, a moment later.
    EXPECT_TRUE(Sim.WaitForState("service.test_prints", "1")) << Sim.StateValue("service.test_prints");
    EXPECT_TRUE(
        WaitUntil([&] { return DarkPixels(X.Grab(diagnostics), AtFoot(diagnostics, StatusLine)) > 100; },
                  "the status line to say what was sent"))
        << "the status line says nothing of the test format";
    Save(X.Grab(diagnostics), "diagnostics-test-format-sent.png");
    // The window takes clicks again once its exchange has ended.
    ASSERT_TRUE(Sim.WaitForExchangesEnded(Sim.Requests().size())) << "the test format's exchange went on";

    // Continuous read-outs: the gauges follow what the printer measures.
    Sim.Set("PRINTHEAD_TEMPERATURE", "22.5");
    Sim.Set("BOARD_TEMPERATURE", "25");
    Sim.Set("HEAD_VOLTAGE", "6");
    // The row of the thermometers' read-outs ("---" until a reading).
    const QRect readOuts(0, 240, PanelWidth, 20);
    const QImage before = Panel(diagnostics).copy(readOuts);
    Click(diagnostics, Continuous);
    Click(diagnostics, ReadAToD);
    const std::string aToD = "READ_PRINTHEAD_TYPE\r\nREAD_A_TO_D";
    ASSERT_TRUE(WaitUntil([&] { return Count(Sim, aToD) >= 1; }, "an A-to-D reading")) << "no A-to-D reading";
    ASSERT_TRUE(WaitUntil([&] { return Panel(diagnostics).copy(readOuts) != before; },
                          "the first reading on the gauges"));
    const QImage cool = Panel(diagnostics);
    Save(cool, "diagnostics-readout-cool.png");

    Sim.Set("PRINTHEAD_TEMPERATURE", "64");
    Sim.Set("BOARD_TEMPERATURE", "48.5");
    Sim.Set("HEAD_VOLTAGE", "27");
    const size_t readings = Count(Sim, aToD);
    ASSERT_TRUE(WaitUntil([&] { return Count(Sim, aToD) >= readings + 1; }, "the read-out again"))
        << "the read-out did not repeat";
    // Between the two the columns rose, one turned red, and the needle moved:
    // the panel is looked at until it shows so (a busy machine paints late).
    QImage hot;
    int changed = 0, red = 0;
    WaitUntil(
        [&] {
            hot = Panel(diagnostics);
            changed = red = 0;
            for (int y = 0; y < hot.height(); ++y)
                for (int x = 0; x < hot.width(); ++x) {
                    changed += hot.pixel(x, y) != cool.pixel(x, y);
                    const QRgb p = hot.pixel(x, y);
                    red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
                }
            return changed > 1000 && red > 200;
        },
        "the gauges risen and a column red");
    Save(hot, "diagnostics-readout-hot.png");
    EXPECT_GT(changed, 1000) << "the gauges did not move";
    EXPECT_GT(red, 200) << "the hot printhead's column is not red";
    // Continuous off: the readings stop. The check box is clicked once no
    // read-out waits (the window takes no click while one does) and seen
    // cleared, and the exchange under way ended. The timer's turn then due still reads once (it is the turn
    // that sees the box cleared); a reading more within three of the
    // read-out's periods would be the read-outs going on.
    const QRect continuousBox(Continuous.first - 50, Continuous.second - 8, 100, 16);
    const QImage checked = X.Grab(diagnostics).copy(continuousBox);
    ASSERT_TRUE(Sim.WaitForExchangesEnded(Sim.Requests().size())) << "a read-out went on";
    Click(diagnostics, Continuous);
    ASSERT_TRUE(WaitUntil([&] { return X.Grab(diagnostics).copy(continuousBox) != checked; },
                          "the Continuous check box cleared"))
        << "Continuous did not take the click";
    ASSERT_TRUE(Sim.WaitForExchangesEnded(Sim.Requests().size())) << "a read-out went on";
    const size_t readingsAtStop = Count(Sim, aToD);
    EXPECT_TRUE(testsupport::NotWithin([&] { return Count(Sim, aToD) > readingsAtStop + 1; },
                                       "a second reading after Continuous was cleared", 3 * ReadOutPeriod))
        << "the read-out went on after Continuous was cleared";

    // Every page, once it shows (the one shown first changes nothing).
    for (size_t i = 0; i < std::size(Tabs); ++i) {
        const QImage before = X.Grab(diagnostics);
        Click(diagnostics, Tabs[i]);
        const QImage page =
            i == 0 ? before : e2e::PictureChangedFrom(X, diagnostics, before, "the page shown");
        Save(page, std::string("diagnostics-") + TabNames[i] + ".png");
    }

    // Closing outside diagnostics mode asks nothing.
    EXPECT_TRUE(X.CloseUntilGone(diagnostics)) << "the window stayed";
    EXPECT_TRUE(X.Windows("Confirm").empty());
}

// The second half as a service engineer uses it: Download settings fills the
// report's groups, Capture takes the printer's scope trace into "scope.txt",
// and both charts show it.
TEST_F(DiagnosticsWindow, DownloadSettingsCaptureAScopeTraceAndShowBothCharts)
{
    const uint32_t diagnostics = e2e::OpenFromMenu(X, Window, MenuParameters, "d", "Diagnostics");
    ASSERT_NE(diagnostics, 0u) << "Parameters > Diagnostics opened no window";
    ASSERT_TRUE(WaitPainted(diagnostics)) << "the window did not paint its pages and its status line";

    // Download settings: nine batches, then the rows in their groups.
    Sim.Set("DENSITY", "15");
    Click(diagnostics, TabServiceReport);
    Click(diagnostics, Download);
    const std::string lastBatch = "READ_INPUT_LEVELS\r\nREAD_ENCODER1_DPM\r\nREAD_ENCODER2_DPM\r\n"
                                  "READ_PIXELS_IN_LABEL\r\nREAD_CHARACTER_SPACING\r\nREAD_MODEL\r\n"
                                  "READ_USER_COUNT\r\nREAD_FOIL_INDEX";
    ASSERT_TRUE(
        WaitUntil([&] { return Count(Sim, lastBatch) == 1; }, "the settings' last batch at the printer"))
        << Sim.Requests().size() << " requests";
    QImage report;
    WaitUntil(
        [&] {
            report = X.Grab(diagnostics);
            return DarkPixels(report, WrongGroup) > 100 && DarkPixels(report, NormalGroup) > 1000 &&
                   BluePixels(report, NormalGroup) > 100;
        },
        "the report's groups filled");
    Save(report, "diagnostics-report-downloaded.png");
    ASSERT_TRUE(Sim.WaitForExchangesEnded(Sim.Requests().size())) << "the download went on";
    // The density of 15 is among the wrong settings; most rows are normal.
    EXPECT_GT(DarkPixels(report, WrongGroup), 100) << "no row among the wrong settings";
    EXPECT_GT(DarkPixels(report, NormalGroup), 1000) << "no rows among the normal settings";
    EXPECT_GT(BluePixels(report, NormalGroup), 100) << "no writable row's blue description";

    // Capture: the encoders, then the trace, into scope.txt and the charts.
    const QImage reportPage = X.Grab(diagnostics);
    Click(diagnostics, TabOscilloscope);
    const QImage empty = e2e::PictureChangedFrom(X, diagnostics, reportPage, "the scope's page shown");
    Click(diagnostics, Capture);
    ASSERT_TRUE(WaitUntil([&] { return Count(Sim, "READ_SCOPE_DATA") == 1; }, "the trace asked for"))
        << "no trace was asked for";
    ASSERT_TRUE(
        WaitUntil([&] { return std::filesystem::exists(Home.Home() / "scope.txt"); }, "scope.txt written"));
    QImage speed;
    WaitUntil(
        [&] {
            speed = X.Grab(diagnostics);
            return PixelsOf(speed, ChartArea, 0xFF8000) > 300 &&
                   DarkPixels(speed, QRect(200, 585, 600, 14)) > 50;
        },
        "the carriage's trace and the foot line shown");
    Save(speed, "diagnostics-scope-speed.png");
    ASSERT_TRUE(Sim.WaitForExchangesEnded(Sim.Requests().size())) << "the capture went on";
    const std::string scope = e2e::Bytes(Home.Home() / "scope.txt");
    EXPECT_EQ(scope.rfind("TITLE=", 0), 0u);
    EXPECT_NE(scope.find("\r\nENCODER1=12\r\nENCODER2=5\r\n0,11,0\r\n"), std::string::npos);
    // The carriage's speed (orange) and the printing area (light green).
    EXPECT_GT(PixelsOf(speed, ChartArea, 0xFF8000), 300) << "no carriage trace";
    EXPECT_EQ(PixelsOf(empty, ChartArea, 0xFF8000), 0);
    EXPECT_GT(DarkPixels(speed, QRect(200, 585, 600, 14)), 50) << "no foot line with the cycle";

    Click(diagnostics, TabDistance);
    QImage distance;
    WaitUntil(
        [&] {
            distance = X.Grab(diagnostics);
            return PixelsOf(distance, ChartArea, 0xFF8000) > 300 && distance != speed;
        },
        "the carriage's distance shown");
    Save(distance, "diagnostics-scope-distance.png");
    EXPECT_GT(PixelsOf(distance, ChartArea, 0xFF8000), 300) << "no carriage distance";
    EXPECT_NE(distance, speed);

    EXPECT_TRUE(X.CloseUntilGone(diagnostics)) << "the window stayed";
}

// A printer that does not answer: the status line offers Stop while the
// printer is asked (the favourite gives it 30 seconds), and Escape or Stop
// ends the wait with no "did not respond" box, so that the next command goes
// out. A scope trace of 9.6 MB trickling in at 21 KB a second (seven and a
// half minutes) leaves the window painting, and Stop ends it.
TEST_F(DiagnosticsWindow, EscapeAndStopEndTheWaitForASilentOrTricklingPrinter)
{
    const uint32_t diagnostics = e2e::OpenFromMenu(X, Window, MenuParameters, "d", "Diagnostics");
    ASSERT_NE(diagnostics, 0u) << "Parameters > Diagnostics opened no window";
    const QRect stopArea = AtFoot(diagnostics, StopArea);
    const std::pair<int, int> stopButton = AtFoot(diagnostics, StopButtonAt);
    const QPoint statusLine = AtFoot(diagnostics, StatusLine).topLeft();
    // The status line's end without a Stop, once the window has painted its
    // pages and its status line (a busy machine paints late; a picture of a
    // window not painted yet would differ from it all along).
    QImage idle;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QImage shot = X.Grab(diagnostics);
            idle = shot.copy(stopArea);
            return DarkPixels(shot, QRect(0, 0, 700, 26)) > 100 && DarkPixels(shot, stopArea) == 0 &&
                   PixelsOf(shot, stopArea, shot.pixel(statusLine)) == stopArea.width() * stopArea.height();
        },
        "the window's pages and status line painted"));
    auto stopShown = [&] { return X.Grab(diagnostics).copy(stopArea) != idle; };
    auto onlyTheMainWindowAndThis = [&] { return X.Windows("Varnimo").size() == 1; };
    // Test format 1, which the printer takes and does not answer: true once
    // it went out and the Stop shows.
    const std::string format1 = "TEST_FORMAT_1";
    auto askSilently = [&] {
        const size_t before = Count(Sim, format1);
        Sim.Misbehave("times=1 " + format1 + " noreply");
        Click(diagnostics, TestFormat1);
        EXPECT_TRUE(
            WaitUntil([&] { return Count(Sim, format1) == before + 1; }, "test format 1 at the printer"))
            << "it never went out";
        return WaitUntil(stopShown, "the Stop in the status line");
    };
    // Test format 1 again, answered: it goes out once the wait is over.
    auto nextGoesOut = [&] {
        const size_t before = Count(Sim, format1);
        Click(diagnostics, TestFormat1);
        return WaitUntil([&] { return Count(Sim, format1) == before + 1; },
                         "test format 1 at the printer again");
    };

    ASSERT_TRUE(askSilently()) << "no Stop while the printer was asked";
    Save(X.Grab(diagnostics), "diagnostics-waiting-with-stop.png");
    X.PressKey(diagnostics, KeyEscape);
    EXPECT_TRUE(WaitUntil([&] { return !stopShown(); }, "the Stop gone")) << "Escape did not end the wait";
    EXPECT_TRUE(onlyTheMainWindowAndThis()) << "a box came up";
    EXPECT_TRUE(X.Viewable(diagnostics)) << "Escape during the wait closed the window";
    EXPECT_TRUE(nextGoesOut()) << "the link stayed busy after Escape";
    Save(X.Grab(diagnostics), "diagnostics-stopped-by-escape.png");

    ASSERT_TRUE(WaitUntil([&] { return !stopShown(); }, "the Stop gone"));
    ASSERT_TRUE(askSilently()) << "no Stop while the printer was asked";
    Click(diagnostics, stopButton);
    EXPECT_TRUE(WaitUntil([&] { return !stopShown(); }, "the Stop gone")) << "Stop did not end the wait";
    EXPECT_TRUE(onlyTheMainWindowAndThis()) << "a box came up";
    EXPECT_TRUE(nextGoesOut()) << "the link stayed busy after Stop";

    // The trickle, on the scope's page.
    ASSERT_TRUE(WaitUntil([&] { return !stopShown(); }, "the Stop gone"));
    Sim.Set("SCOPE_RECORDS", "1600000");
    Sim.Misbehave("times=1 READ_SCOPE_DATA trickle 21000");
    Click(diagnostics, TabOscilloscope);
    Click(diagnostics, Capture);
    ASSERT_TRUE(WaitUntil([&] { return Count(Sim, "READ_SCOPE_DATA") == 1; }, "the trace asked for"))
        << "no trace was asked for";
    // The window paints while the trace comes in: its Stop shows.
    ASSERT_TRUE(WaitUntil(stopShown, "the Stop in the status line"))
        << "the window did not paint while the trace came in";
    Save(X.Grab(diagnostics), "diagnostics-trickle-with-stop.png");
    Click(diagnostics, stopButton);
    EXPECT_TRUE(WaitUntil([&] { return !stopShown(); }, "the Stop gone")) << "Stop did not end the trickle";
    EXPECT_TRUE(onlyTheMainWindowAndThis()) << "a box came up";
    EXPECT_FALSE(std::filesystem::exists(Home.Home() / "scope.txt")) << "a trace cut off was kept";
    Save(X.Grab(diagnostics), "diagnostics-trickle-stopped.png");
    EXPECT_TRUE(X.CloseUntilGone(diagnostics)) << "the window stayed";
}

// The keyboard as a service engineer uses it: Ctrl+A and Ctrl+F reach the
// printer in a window just opened, and Enter on the message of a missing
// knowledge base closes it for good (its release must not search again).
TEST_F(DiagnosticsWindow, ShortcutsReachThePrinterAndEnterLeavesTheKnowledgeMessage)
{
    constexpr uint32_t Control = 0xFFE3;
    const uint32_t diagnostics = e2e::OpenFromMenu(X, Window, MenuParameters, "d", "Diagnostics");
    ASSERT_NE(diagnostics, 0u) << "Parameters > Diagnostics opened no window";
    ASSERT_TRUE(WaitPainted(diagnostics)) << "the window did not paint its pages and its status line";
    // The window lies wholly on the screen, its close button in reach.
    int left = 0, top = 0;
    X.Origin(diagnostics, left, top);
    const QImage screen = X.GrabScreen();
    const QImage shot = X.Grab(diagnostics);
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(left + shot.width(), screen.width());
    EXPECT_LE(top + shot.height(), screen.height());

    // Each key comes once the exchange before it has ended: the window takes
    // no keys while one waits.
    X.PressKey(diagnostics, 'a', {Control});
    ASSERT_TRUE(
        WaitUntil([&] { return Count(Sim, "SET_AUTOPRINT 1") == 1; }, "Ctrl+A's command at the printer"))
        << Sim.Requests().size() << " requests";
    ASSERT_TRUE(Sim.WaitForExchangesEnded(Sim.Requests().size())) << "Ctrl+A's exchange went on";
    X.PressKey(diagnostics, 'f', {Control});
    EXPECT_TRUE(
        WaitUntil([&] { return Count(Sim, "REQUEST_PRINT") == 1; }, "Ctrl+F's command at the printer"))
        << Sim.Requests().size() << " requests";
    // The printer holds no label and says so in the link's box: Enter closes
    // it. It is typed into the box (which a busy machine may map before it
    // takes the focus), as a user types into the box in front.
    const uint32_t box = e2e::WaitForMessageBox(X, Window);
    ASSERT_NE(box, 0u) << "no printer's answer";
    X.TypeText(box, "\r");
    ASSERT_TRUE(WaitUntil([&] { return X.Windows("Varnimo").size() == 1; }, "the box closed"))
        << "the box stayed";
    ASSERT_TRUE(Sim.WaitForExchangesEnded(Sim.Requests().size())) << "Ctrl+F's exchange went on";
    // Typed into a text field, Ctrl+A selects its text and prints nothing
    // (looked at below, once the keys after it were taken).
    Click(diagnostics, Tabs[7]);
    Click(diagnostics, FindKnowledge);
    X.PressKey(diagnostics, 'a', {Control});

    // The knowledge base is gone: Enter in the filter says so, once.
    std::filesystem::remove_all(Home.Home() / "knowledge");
    const std::vector<std::string> titles = X.VisibleTitles();
    const size_t windows = titles.size();
    X.TypeText(0, "foil\r");

    ASSERT_TRUE(WaitUntil([&] { return X.VisibleTitles().size() > windows; }, "the knowledge base's message"))
        << "no message";
    // The message came from the Enter typed after Ctrl+A, and a command of
    // Ctrl+A would have been answered before the window took the next key.
    EXPECT_EQ(Count(Sim, "SET_AUTOPRINT 1"), 1u) << "Ctrl+A in a text field sent a command";
    // Enter goes to the message (which a busy machine may map before it
    // takes the focus): the window of the title that came, neither of ours.
    std::vector<std::string> now = X.VisibleTitles();
    for (const std::string& title : titles)
        if (auto same = std::find(now.begin(), now.end(), title); same != now.end())
            now.erase(same);
    uint32_t message = 0;
    // (The titles are listed in quotes.)
    for (const std::string& quoted : now)
        for (uint32_t window : X.Windows(quoted.substr(1, quoted.size() - 2)))
            if (window != Window && window != diagnostics)
                message = window;
    ASSERT_NE(message, 0u) << "no message window";
    Save(e2e::PictureWhen(
             X, message, [](const QImage& shot) { return DarkPixels(shot, shot.rect()) > 50; },
             "the message's text painted"),
         "diagnostics-knowledge-missing.png");
    X.TypeText(message, "\r");
    EXPECT_TRUE(WaitUntil([&] { return X.VisibleTitles().size() == windows; }, "the message closed"))
        << "Enter did not close the message";
    const QImage expert = e2e::PictureWhen(
        X, diagnostics, [&](const QImage& shot) { return DarkPixels(shot, QRect(0, 0, 700, 26)) > 100; },
        "the window painted again where the message stood");
    Save(expert, "diagnostics-knowledge-after-enter.png");
    // A second message would come as the key's release is taken: once a
    // click after it has shown another page, it would be on the screen.
    Click(diagnostics, Tabs[6]);
    EXPECT_TRUE(
        WaitUntil([&] { return X.Grab(diagnostics).copy(0, 30, 700, 200) != expert.copy(0, 30, 700, 200); },
                  "the Model page shown after Enter"));
    EXPECT_EQ(X.VisibleTitles().size(), windows) << "the message came back after Enter";

    // Opened again after a text field had the focus, the window still takes
    // the shortcuts: nothing is typed into a field yet.
    ASSERT_TRUE(X.CloseUntilGone(diagnostics)) << "the window stayed";
    const uint32_t again = e2e::OpenFromMenu(X, Window, MenuParameters, "d", "Diagnostics");
    ASSERT_NE(again, 0u) << "Parameters > Diagnostics opened no window";
    ASSERT_TRUE(WaitPainted(again)) << "the window did not paint its pages and its status line";
    X.PressKey(again, 'a', {Control});
    EXPECT_TRUE(WaitUntil([&] { return Count(Sim, "SET_AUTOPRINT 1") == 2; },
                          "Ctrl+A's command at the printer again"))
        << "Ctrl+A reached no printer in the window opened again";
    EXPECT_TRUE(X.CloseUntilGone(again)) << "the window stayed";
}

} // namespace
