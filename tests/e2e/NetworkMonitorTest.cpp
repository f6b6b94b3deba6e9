// Watching printers as a user does: the real program under the test's X
// server opens the network monitor from the printer tool bar, adds two
// printer tiles, arranges them, drags one by its title, chooses each tile's
// printer through its LED button in the favourites window, and starts the
// monitor with its one-minute update time shortened to two seconds by the
// program's test setting; both simulated printers are asked, more than once,
// and both tiles show what they answered. Closing the window leaves the log in
// the data folder's "log" folder.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>

#include <functional>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using e2e::Save;
using e2e::WaitUntil;

// Where the layouts put the controls, in their windows' client coordinates.
// The main window: "Net" on the printer tool bar.
constexpr std::pair<int, int> ToolButtonNetwork{720, 42};
// The monitor's tool bar.
constexpr std::pair<int, int> StartButton{32, 15}, StopButton{96, 15}, AddButton{304, 15},
    ArrangeButton{496, 15}, LogTab{119, 43}, NetworkTab{39, 43};
// The favourites window ("Printers"): its rows and "Use Selected".
constexpr std::pair<int, int> FavouritesFirstRow{80, 56}, FavouritesSecondRow{80, 74},
    FavouritesUseSelected{492, 307};
// On a tile, from its top left corner: the title and the LED button.
constexpr QPoint TileTitle{60, 11}, TileLed{90, 42};
constexpr QSize TileSize{131, 142};
// A tile's title bar: sky blue (red 166, green 202, blue 240), blue when selected.
constexpr QRgb TitleSkyBlue = 0xFFA6CAF0, TitleSelected = 0xFF0000FF;

constexpr const char* MonitorTitle = "Brellam Network";
// The question whether to save a set-up, and its keys: Alt+Y Yes, Alt+N No,
// Escape Cancel.
constexpr const char* QuestionTitle = "Confirm";
constexpr uint32_t KeyAlt = 0xFFE9, KeyEscape = 0xFF1B;
// On the log page: "Printer is offline", from the right edge of the window
// (its settings panel keeps to the right) and from the top.
constexpr int OfflineFromRight = 266, OfflineTop = 429;

// The top left corners of the tiles on a picture of the monitor: where a
// title bar's colour starts a run as wide as a tile, from the top down.
std::vector<QPoint> TileCorners(const QImage& shot)
{
    std::vector<QPoint> corners;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x + TileSize.width() <= shot.width(); ++x) {
            const QRgb colour = shot.pixel(x, y);
            if (colour != TitleSkyBlue && colour != TitleSelected)
                continue;
            if ((x > 0 && shot.pixel(x - 1, y) == colour) || (y > 0 && shot.pixel(x, y - 1) == colour))
                continue;
            int run = 0;
            while (x + run < shot.width() && shot.pixel(x + run, y) == colour)
                ++run;
            if (run >= TileSize.width() - 2)
                corners.emplace_back(x, y);
            x += run;
        }
    return corners;
}

class NetworkMonitor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(SimA.Port(), 0);
        ASSERT_GT(SimB.Port(), 0);
        SimB.Set("FOIL_LEFT", "150");
        std::ofstream(Home.Config() / "Varnimo.INI")
            << "[General]\r\nCrosshairs=FALSE\r\n[ToolBar]\r\nToPrinter Visible=TRUE\r\n";
        std::ofstream(Home.Home() / "Port.ini")
            << "[Slot1]\r\nName=Line A\r\nPrinter=Zelt 64e\r\nAddress=127.0.0.1\r\nSettings=" << SimA.Port()
            << "\r\nTimeout=30\r\n[Slot2]\r\nName=Line B\r\nPrinter=Zelt "
               "64e\r\nAddress=127.0.0.1\r\nSettings="
            << SimB.Port() << "\r\nTimeout=30\r\n";
        // The update time "1", from the stored setup; no tiles stored.
        std::ofstream(Home.Home() / "Network.ini") << "[Network]\r\nTimeout=1\r\n";
        // One minute of the monitor lasts two seconds in this program.
        setenv("VARNIMO_MONITOR_MINUTE_MS", "2000", 1);
        Window = e2e::StartMainWindow(Program, X);
        unsetenv("VARNIMO_MONITOR_MINUTE_MS");
        ASSERT_NE(Window, 0u) << "no main window";
    }

    void Click(uint32_t window, std::pair<int, int> at) { X.Click(window, at.first, at.second); }
    void Click(uint32_t window, QPoint at) { X.Click(window, at.x(), at.y()); }
    // Opens the monitor with "Net" on the printer tool bar, clicked once.
    void OpenMonitor()
    {
        Click(Window, ToolButtonNetwork);
        Monitor = X.WaitForWindow(MonitorTitle);
    }
    void Shot(uint32_t window, const char* name) { Save(X.Grab(window), name); }
    // The log the monitor left in the data folder once its window closed.
    std::optional<std::filesystem::path> FinishedLog()
    {
        std::optional<std::filesystem::path> log;
        WaitUntil(
            [&] {
                if (!std::filesystem::exists(Home.Home() / "log"))
                    return false;
                for (const auto& entry : std::filesystem::directory_iterator(Home.Home() / "log"))
                    if (entry.path().string().find("(open)") == std::string::npos)
                        log = entry.path();
                return log.has_value();
            },
            "the monitor's finished log");
        return log;
    }
    std::vector<QPoint> Tiles() { return TileCorners(X.Grab(Monitor)); }
    // The favourites window from a tile's LED button; the row chosen there.
    void ChooseFavourite(QPoint tile, std::pair<int, int> row, const char* shot = nullptr)
    {
        const QImage screen = X.GrabScreen();
        Click(Monitor, tile + TileLed);
        const uint32_t favourites = X.WaitForWindow("Printers");
        ASSERT_NE(favourites, 0u) << "the LED button opened no favourites window; on the screen: "
                                  << ::testing::PrintToString(X.VisibleTitles());
        // The row is clicked once the window is painted, and Use Selected
        // once the row shows chosen.
        auto rowChosen = [&] {
            const QRgb p = X.Grab(favourites).pixel(240, row.second);
            return qBlue(p) > 150 && qRed(p) < 100;
        };
        e2e::PaintedPicture(X, favourites, screen);
        Click(favourites, row);
        EXPECT_TRUE(WaitUntil(rowChosen, "the row chosen")) << "the row was not chosen";
        if (shot)
            Shot(favourites, shot);
        Click(favourites, FavouritesUseSelected);
        ASSERT_TRUE(X.WaitUntilGone(favourites)) << "Use Selected did not close the favourites window";
    }

    testsupport::TempHome Home;
    testsupport::PrinterSim SimA{testsupport::PrinterSimOptions::ForClass(1)};
    testsupport::PrinterSim SimB{testsupport::PrinterSimOptions::ForClass(1)};
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
    uint32_t Monitor = 0;
};

TEST_F(NetworkMonitor, TwoTilesDraggedChosenAndPolled)
{
    const QImage screen = X.GrabScreen();
    OpenMonitor();
    ASSERT_NE(Monitor, 0u) << "\"Net\" opened no monitor; on the screen: "
                           << ::testing::PrintToString(X.VisibleTitles());
    Save(e2e::PaintedPicture(X, Monitor, screen), "network-monitor-empty.png");
    EXPECT_TRUE(Tiles().empty());

    // Two tiles, arranged side by side.
    Click(Monitor, AddButton);
    Click(Monitor, AddButton);
    Click(Monitor, ArrangeButton);
    std::vector<QPoint> tiles;
    auto tilesWhen = [&](const std::function<bool()>& arranged) {
        WaitUntil(
            [&] {
                tiles = Tiles();
                return tiles.size() == 2 && arranged();
            },
            "two tiles in their places");
    };
    tilesWhen(
        [&] { return tiles[0].y() == tiles[1].y() && tiles[1].x() - tiles[0].x() == TileSize.width() + 1; });
    ASSERT_EQ(tiles.size(), 2u) << "found " << tiles.size() << " tiles";
    Shot(Monitor, "network-monitor-arranged.png");
    EXPECT_EQ(tiles[0].y(), tiles[1].y());
    EXPECT_EQ(tiles[1].x() - tiles[0].x(), TileSize.width() + 1);

    // The second dragged by its title, down and to the right. The tiles are
    // looked at until the dragged one lies where the pointer let it go: a
    // busy machine shows it on its way there, one move after another, and
    // its LED button is clicked below.
    const QPoint from = tiles[1] + TileTitle, to = from + QPoint(180, 160);
    X.Drag(Monitor, from.x(), from.y(), to.x(), to.y());
    const QPoint dragged(TileSize.width() + 1 + 180, 160);
    auto upper = [&] { return tiles[0].y() <= tiles[1].y() ? tiles[0] : tiles[1]; };
    auto lower = [&] { return tiles[0].y() <= tiles[1].y() ? tiles[1] : tiles[0]; };
    tilesWhen([&] { return lower() - upper() == dragged; });
    ASSERT_EQ(tiles.size(), 2u);
    const QPoint left = upper(), moved = lower();
    EXPECT_EQ(moved - left, dragged);
    Shot(Monitor, "network-monitor-dragged.png");

    // Each tile's printer, chosen through its LED button.
    ChooseFavourite(left, FavouritesFirstRow, "network-monitor-favourites.png");
    ChooseFavourite(moved, FavouritesSecondRow);
    const QImage chosen = X.Grab(Monitor);
    Shot(Monitor, "network-monitor-chosen.png");
    EXPECT_EQ(SimA.Requests().size(), 0u);

    // Started: both printers are asked at once, and again two seconds later.
    Click(Monitor, StartButton);
    EXPECT_TRUE(SimA.WaitForRequests(2))
        << "the first printer was asked " << SimA.Requests().size() << " times";
    EXPECT_TRUE(SimB.WaitForRequests(2))
        << "the second printer was asked " << SimB.Requests().size() << " times";
    ASSERT_FALSE(SimA.Requests().empty());
    EXPECT_EQ(SimA.Requests()[0].Body.rfind("READ_PRINTER_TYPE\r\nREAD_LED_STATUS\r\n", 0), 0u);
    // Both tiles changed: the LED, the captions and the foil bar.
    QImage polled;
    WaitUntil(
        [&] {
            polled = X.Grab(Monitor);
            for (QPoint tile : {left, moved}) {
                const QRect area(tile + QPoint(0, 24), QSize(TileSize.width(), TileSize.height() - 24));
                if (polled.copy(area) == chosen.copy(area))
                    return false;
            }
            return true;
        },
        "both tiles changed by the poll");
    Save(polled, "network-monitor-polled.png");
    for (QPoint tile : {left, moved}) {
        const QRect area(tile + QPoint(0, 24), QSize(TileSize.width(), TileSize.height() - 24));
        EXPECT_NE(polled.copy(area), chosen.copy(area))
            << "the tile at " << tile.x() << "," << tile.y() << " did not change";
    }
    Click(Monitor, StopButton);
    // The log page: every exchange, and the settings beside it.
    const QImage tilesPage = X.Grab(Monitor);
    Click(Monitor, LogTab);
    Save(e2e::PictureChangedFrom(X, Monitor, tilesPage, "the log page shown"), "network-monitor-log.png");

    // Closing the window keeps its log; the tiles, never saved, are asked
    // about, and not kept.
    X.Close(Monitor);
    const uint32_t question = X.WaitForWindow(QuestionTitle);
    ASSERT_NE(question, 0u) << "closing asked nothing; on the screen: "
                            << ::testing::PrintToString(X.VisibleTitles());
    X.PressKey(question, 'n', {KeyAlt});
    ASSERT_TRUE(X.WaitUntilGone(Monitor)) << "the monitor did not close";
    const std::optional<std::filesystem::path> log = FinishedLog();
    ASSERT_TRUE(log.has_value()) << "no log in the data folder's log folder";
    const std::string text = e2e::Bytes(*log);
    EXPECT_NE(text.find("Monitor Started"), std::string::npos) << text;
    EXPECT_NE(text.find("[Line A] - (READ_PRINTER_TYPE=Zelt 64e"), std::string::npos) << text;
    EXPECT_NE(text.find("[Line B] - (READ_PRINTER_TYPE=Zelt 64e"), std::string::npos) << text;
    EXPECT_NE(text.find("Monitor Stopped"), std::string::npos) << text;
}

// The monitor's set-up is the user's work: two tiles and an e-mail condition
// added and the window closed, the question comes. No leaves "Network.ini"
// as it was, and the set-up for the rest of the run; leaving the program
// asks again, and Cancel keeps it running; Yes saves it, and after a
// restart the monitor shows it and has nothing to ask.
TEST_F(NetworkMonitor, ASetUpNotSavedIsAskedAboutOnClosingAndLeaving)
{
    const std::filesystem::path file = Home.Home() / "Network.ini";
    const std::string stored = e2e::Bytes(file);
    const QImage screen = X.GrabScreen();
    OpenMonitor();
    ASSERT_NE(Monitor, 0u) << "\"Net\" opened no monitor";
    e2e::PaintedPicture(X, Monitor, screen);
    Click(Monitor, AddButton);
    Click(Monitor, AddButton);
    // Side by side, where each title shows whole.
    Click(Monitor, ArrangeButton);
    ASSERT_TRUE(WaitUntil([&] { return Tiles().size() == 2; }, "two tiles added"))
        << "the tiles did not show";
    // "Printer is offline" ticked on the log page.
    const QImage tilesPage = X.Grab(Monitor);
    Click(Monitor, LogTab);
    const QImage logPage = e2e::PictureChangedFrom(X, Monitor, tilesPage, "the log page shown");
    const QPoint offline(logPage.width() - OfflineFromRight, OfflineTop);
    Click(Monitor, offline);
    const QRect box(offline - QPoint(70, 10), QSize(140, 20));
    Save(e2e::PictureChangedFrom(X, Monitor, logPage, "the condition ticked", box),
         "monitor-setup-ticked.png");

    // Closed: asked; No keeps the file as it was.
    X.Close(Monitor);
    uint32_t question = X.WaitForWindow(QuestionTitle);
    ASSERT_NE(question, 0u) << "closing the monitor asked nothing; on the screen: "
                            << ::testing::PrintToString(X.VisibleTitles());
    Save(X.Grab(question), "monitor-setup-question.png");
    X.PressKey(question, 'n', {KeyAlt});
    ASSERT_TRUE(X.WaitUntilGone(Monitor)) << "No did not close the monitor";
    EXPECT_EQ(e2e::Bytes(file), stored);

    // Leaving the program: asked again; Cancel keeps the program, and the
    // set-up with it.
    X.Close(Window);
    question = X.WaitForWindow(QuestionTitle);
    ASSERT_NE(question, 0u) << "leaving the program asked nothing about the set-up";
    X.PressKey(question, KeyEscape);
    ASSERT_TRUE(X.WaitUntilGone(question));
    OpenMonitor();
    ASSERT_NE(Monitor, 0u) << "after Cancel the program opened no monitor";
    // It shows the page it was closed on: the tiles are on the other.
    Click(Monitor, NetworkTab);
    EXPECT_TRUE(WaitUntil([&] { return Tiles().size() == 2; }, "the two tiles kept in the run"));

    // Closed again: Yes saves it.
    X.Close(Monitor);
    question = X.WaitForWindow(QuestionTitle);
    ASSERT_NE(question, 0u) << "closing the monitor again asked nothing";
    X.PressKey(question, 'y', {KeyAlt});
    ASSERT_TRUE(X.WaitUntilGone(Monitor)) << "Yes did not close the monitor";
    const std::string saved = e2e::Bytes(file);
    EXPECT_NE(saved.find("[Printer 1]\r\nAllocated=TRUE"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("[Printer 2]\r\nAllocated=TRUE"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Printer offline=TRUE"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Timeout=1\r\n"), std::string::npos) << saved;

    // Nothing left to ask: the program ends, and the next start has the set-up.
    X.Close(Window);
    ASSERT_TRUE(Program.waitForFinished(int(testsupport::Stretched(testsupport::HangBound).count())))
        << "the program did not end; on the screen: " << ::testing::PrintToString(X.VisibleTitles());
    Window = e2e::StartMainWindow(Program, X);
    ASSERT_NE(Window, 0u) << "no main window after the restart";
    OpenMonitor();
    ASSERT_NE(Monitor, 0u) << "\"Net\" opened no monitor after the restart";
    EXPECT_TRUE(WaitUntil([&] { return Tiles().size() == 2; }, "the saved tiles after the restart"));
    Save(X.Grab(Monitor), "monitor-setup-restarted.png");
    X.Close(Monitor);
    EXPECT_TRUE(X.WaitUntilGone(Monitor))
        << "the monitor asked about the set-up it had just read; on the screen: "
        << ::testing::PrintToString(X.VisibleTitles());
    EXPECT_EQ(e2e::Bytes(file), saved);
}

// A printer that answers late: while the monitor waits for it, the window
// goes on (a click on the log page is answered), and "Stop monitor" ends the
// poll within that exchange: the late printer is neither heard nor reported
// as silent, and the next printer is never asked.
TEST_F(NetworkMonitor, ALatePrinterLeavesTheWindowAnsweringAndStopEndsThePoll)
{
    // The printer keeps its reply back for good: a window that froze for the
    // exchange would log it as silent once the favourite's time-out of 30
    // seconds had passed.
    SimA.Misbehave("READ_* hold");
    std::ofstream(Home.Home() / "Network.ini")
        << "[Network]\r\nTimeout=1\r\n[Printer 0]\r\nAllocated=TRUE\r\nX=10\r\nY=10\r\nFavourite=Line A\r\n"
           "[Printer 1]\r\nAllocated=TRUE\r\nX=160\r\nY=10\r\nFavourite=Line B\r\n";
    OpenMonitor();
    ASSERT_NE(Monitor, 0u) << "\"Net\" opened no monitor";
    ASSERT_TRUE(WaitUntil([&] { return Tiles().size() == 2; }, "the stored tiles shown"))
        << "the stored tiles did not show";
    const QImage before = X.Grab(Monitor);

    Click(Monitor, StartButton);
    ASSERT_TRUE(SimA.WaitForRequests(1)) << "the late printer was not asked";
    // Waiting for its answer, the window takes a click on the log page.
    Click(Monitor, LogTab);
    EXPECT_TRUE(WaitUntil([&] { return X.Grab(Monitor) != before; }, "the log page shown"))
        << "the window did not answer";
    const QImage waiting = X.Grab(Monitor);
    Save(waiting, "network-monitor-waiting-log-page.png");
    Click(Monitor, StopButton);
    Save(e2e::PictureChangedFrom(X, Monitor, waiting, "the monitor stopped"),
         "network-monitor-stopped-while-waiting.png");

    X.Close(Monitor);
    ASSERT_TRUE(X.WaitUntilGone(Monitor)) << "the monitor did not close";
    const std::optional<std::filesystem::path> log = FinishedLog();
    ASSERT_TRUE(log.has_value()) << "no log in the data folder's log folder";
    const std::string text = e2e::Bytes(*log);
    EXPECT_NE(text.find("Monitor Started"), std::string::npos) << text;
    EXPECT_NE(text.find("Monitor Stopped"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Line A]"), std::string::npos) << text;
    EXPECT_EQ(SimA.Requests().size(), 1u);
    EXPECT_EQ(SimB.Requests().size(), 0u);
}

} // namespace
