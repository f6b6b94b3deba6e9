// Printing as a user reaches a printer: the real program under the test's X
// server adds the printer simulator as a network favourite through the
// communications window, selects it, draws a label and prints it; the label
// must arrive in the simulator's request log.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>

namespace {

using e2e::Save;
using e2e::WaitUntil;

constexpr uint32_t KeyTab = 0xFF09, KeyDown = 0xFF54, KeyReturn = 0xFF0D, KeyEscape = 0xFF1B;

// A message box without a caption of its own carries the program's title,
// as the main window does.
constexpr const char* MessageBoxTitle = "Varnimo";

// Where the layouts put the controls, in their windows' client coordinates.
// The main window's menu bar.
constexpr std::pair<int, int> MenuFile{20, 8}, MenuParameters{282, 8};
// The favourites window ("Printers").
constexpr std::pair<int, int> FavouritesFirstRow{80, 56}, FavouritesNew{48, 307},
    FavouritesUseSelected{492, 307};
// The communications window ("Communications setup"): the name box, the
// printer type box, the network address box on the Setup page and "Store setup".
constexpr std::pair<int, int> CommunicationsName{390, 25}, CommunicationsType{390, 59},
    CommunicationsAddress{90, 117}, CommunicationsStore{542, 413};
// The port box, beside the address; the favourites' first row, and the
// strip above their list.
const QRect CommunicationsPort(170, 105, 80, 20), FavouritesRow(10, 50, 520, 12),
    FavouritesTop(0, 0, 560, 30);
// The blue behind selected text.
constexpr QRgb Selection = qRgb(0x30, 0x8C, 0xC6);

// The first request whose body is a label.
std::optional<testsupport::SimRequest> LabelRequest(const testsupport::PrinterSim& sim)
{
    for (const testsupport::SimRequest& request : sim.Requests())
        if (request.Body.rfind("LABEL_TITLE", 0) == 0)
            return request;
    return std::nullopt;
}

class PrintToSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No favourites yet; the label window shows no crosshairs that
        // would darken the pictures.
        std::ofstream(Home.Config() / "Varnimo.INI")
            << "[General]\r\nCrosshairs=FALSE\r\nGrid=TRUE\r\nProperties=TRUE\r\n";
        Window = e2e::StartMainWindow(Program, X);
        ASSERT_NE(Window, 0u) << "no main window";
    }

    // A screenshot of `window` into the test output.
    void Shot(uint32_t window, const char* name) { Save(X.Grab(window), name); }
    // A screenshot of `window` once it looks other than `before`.
    void ShotWhenChanged(uint32_t window, const QImage& before, const char* what, const char* name)
    {
        Save(e2e::PictureChangedFrom(X, window, before, what), name);
    }

    void Click(uint32_t window, std::pair<int, int> at) { X.Click(window, at.first, at.second); }

    testsupport::TempHome Home;
    testsupport::PrinterSim Sim{testsupport::PrinterSimOptions::ForClass(1)};
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
};

TEST_F(PrintToSimulator, NetworkFavouriteFromTheCommunicationsWindowGetsTheLabel)
{
    ASSERT_GT(Sim.Port(), 0);
    const std::string port = std::to_string(Sim.Port());

    // Parameters > Communications opens the favourite printers.
    QImage screen = X.GrabScreen();
    const uint32_t favourites = e2e::OpenFromMenu(X, Window, MenuParameters, "c", "Printers");
    ASSERT_NE(favourites, 0u) << "Parameters > Communications opened no favourites window";
    const QImage empty = e2e::PaintedPicture(X, favourites, screen);
    Save(empty, "print-favourites-empty.png");

    // New: the communications window, as a network printer of its own.
    screen = X.GrabScreen();
    Click(favourites, FavouritesNew);
    const uint32_t communications = X.WaitForWindow("Communications setup");
    ASSERT_NE(communications, 0u) << "New opened no communications window";
    Save(e2e::PaintedPicture(X, communications, screen), "print-communications-new.png");

    // Name, printer type (the list's first, "Zelt 64e"), address and port,
    // typed into the window (which a busy machine may map before it takes
    // the focus).
    Click(communications, CommunicationsName);
    X.TypeText(communications, "Simulator");
    Click(communications, CommunicationsType);
    X.PressKey(communications, KeyDown); // the first printer type
    Click(communications, CommunicationsAddress);
    X.TypeText(communications, "127.0.0.1");
    // Tab to the port box; its text is selected, so typing replaces it.
    X.PressKey(communications, KeyTab);
    auto portSelected = [](const QImage& shot) {
        return e2e::PixelsNear(shot, Selection, CommunicationsPort) > 50;
    };
    e2e::PictureWhen(X, communications, portSelected, "the port's text selected");
    X.TypeText(communications, port);
    Save(e2e::PictureWhen(
             X, communications, [&](const QImage& shot) { return !portSelected(shot); }, "the port typed"),
         "print-communications-filled.png");
    Click(communications, CommunicationsStore);
    ASSERT_TRUE(X.WaitForWindowGone("Communications setup"))
        << "Store setup did not close the communications window";

    // The stored favourite is the list's row (once the window has painted
    // itself again where the other stood); choosing it enables Use
    // Selected, which makes it the current printer.
    const QImage withRow = e2e::PictureWhen(
        X, favourites,
        [&](const QImage& shot) {
            return e2e::DarkPixels(shot, FavouritesRow) > 50 &&
                   shot.copy(FavouritesTop) == empty.copy(FavouritesTop);
        },
        "the stored favourite's row");
    Save(withRow, "print-favourites-stored.png");
    Click(favourites, FavouritesFirstRow);
    ShotWhenChanged(favourites, withRow, "the row chosen", "print-favourites-chosen.png");
    Click(favourites, FavouritesUseSelected);
    ASSERT_TRUE(X.WaitForWindowGone("Printers")) << "Use Selected did not close the favourites window";

    // The favourite is kept in the printers file, as typed.
    std::ifstream portFile(Home.Home() / "Port.ini", std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(portFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("Name=Simulator"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Printer=Zelt 64e"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Address=127.0.0.1"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Settings=" + port), std::string::npos) << stored;

    // A new label with a rectangle of 20 x 10 mm at (5, 5) mm and an ellipse.
    const std::optional<QPoint> area = e2e::NewLabelWith(
        X, Window, {{e2e::RectangleTool, {5, 5}, {25, 15}}, {e2e::CircleTool, {5, 30}, {25, 40}}});
    ASSERT_TRUE(area.has_value());
    Shot(Window, "print-label.png");

    // File > Print sends it to the simulator.
    ASSERT_TRUE(e2e::ChooseFromMenu(X, Window, MenuFile, "p"));
    std::optional<testsupport::SimRequest> label;
    ASSERT_TRUE(
        WaitUntil([&] { return (label = LabelRequest(Sim)).has_value(); }, "the label at the simulator"))
        << "it received " << Sim.Requests().size() << " requests";

    EXPECT_EQ(label->Status, "ok");
    EXPECT_NE(label->Body.find("DRAW_RECTANGLE"), std::string::npos) << label->Body;
    EXPECT_NE(label->Body.find("DRAW_ELLIPSE"), std::string::npos) << label->Body;
    // The simulator took it as its current label, with both objects.
    ASSERT_TRUE(Sim.WaitForState("label.0.objects", "2")) << label->Body;
    EXPECT_EQ(Sim.StateValue("label.0.object.0.kind"), "DRAW_RECTANGLE");
    EXPECT_EQ(Sim.StateValue("label.0.object.1.kind"), "DRAW_ELLIPSE");
    EXPECT_FALSE(Sim.StateValue("current_label").empty());
    EXPECT_EQ(Sim.StateValue("current_label"), Sim.StateValue("label.0.title"));

    // A printer that refuses the label: the program says so in a message box
    // and the label stays as it was.
    auto labelArea = [&] { return X.Grab(Window).copy(area->x() + 25, area->y() + 25, 330, 420); };
    // The menu takes clicks again once the first print's exchange has ended.
    ASSERT_TRUE(Sim.WaitForExchangesEnded(Sim.Requests().size())) << "the first print went on";
    Shot(Window, "print-printed.png");
    const QImage before = labelArea();
    const size_t sent = Sim.Requests().size();
    Sim.Misbehave("times=1 * error LABEL MEMORY FULL");
    ASSERT_TRUE(e2e::ChooseFromMenu(X, Window, MenuFile, "p"));
    ASSERT_TRUE(Sim.WaitForRequests(sent + 1)) << "the second print reached no printer";
    const uint32_t box = e2e::WaitForMessageBox(X, Window);
    ASSERT_NE(box, 0u) << "no message box titled \"" << MessageBoxTitle << "\" about the refused label";
    Shot(box, "print-refused.png");
    X.PressKey(box, KeyReturn);
    ASSERT_TRUE(X.WaitUntilGone(box)) << "the message box stayed";
    // Where the box stood the label is painted again once it has gone.
    WaitUntil([&] { return labelArea() == before; }, "the label painted again as before");
    EXPECT_EQ(labelArea(), before) << "the refused print changed the label";
}

} // namespace

namespace {

// The program started with the simulator as its favourite printer (given
// its time-out in seconds) and the printer tool bar shown, and a new label
// holding a rectangle; Window is 0 when that did not come about.
class TProgramWithALabel {
public:
    TProgramWithALabel(const testsupport::TempHome& home, const testsupport::PrinterSim& sim,
                       const std::string& name, int timeoutSeconds)
    {
        std::ofstream(home.Home() / "Port.ini")
            << "[Slot1]\r\nName=" << name
            << "\r\nPrinter=Zelt 64e\r\nAddress=127.0.0.1\r\nSettings=" << sim.Port()
            << "\r\nTimeout=" << timeoutSeconds << "\r\n";
        std::ofstream(home.Config() / "Varnimo.INI")
            << "[Communications]\r\nFavourite=" << name
            << "\r\n[General]\r\nCrosshairs=FALSE\r\nGrid=TRUE\r\nProperties=TRUE\r\n[ToolBar]\r\n"
               "ToPrinter Visible=TRUE\r\n";
        if ((Window = e2e::StartMainWindow(Program, X)) == 0)
            return;
        if (!e2e::NewLabelWith(X, Window, {{e2e::RectangleTool, {5, 5}, {25, 15}}}))
            Window = 0;
    }

    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
};

// While a printer keeps its reply back, the count-down on the printer tool
// bar counts the seconds of the time-out down on the screen, and comes back
// to rest once the reply is in.
TEST(PrintCountdown, TheCountDownCountsWhileThePrinterKeepsItsReplyBack)
{
    testsupport::TempHome home;
    // The printer answers once the test has seen the count-down count: each
    // of its 30 seconds stays on the screen for a second at least, however
    // late the program comes to read the reply.
    auto options = testsupport::PrinterSimOptions::ForClass(1);
    options.Misbehave = {"times=1 * hold"};
    testsupport::PrinterSim sim(options);
    ASSERT_GT(sim.Port(), 0);
    // The printer tool bar, with its count-down, is shown.
    TProgramWithALabel program(home, sim, "Slow", 30);
    ASSERT_NE(program.Window, 0u) << "no main window with a label";
    e2e::X11Session& x = program.X;
    const uint32_t window = program.Window;

    // The tool bar's Print button and, at its end, the count-down.
    constexpr QPoint PrintButton{536, 35};
    const QRect countdown(700, 22, 60, 26);
    const QImage idle = x.Grab(window).copy(countdown);
    x.Click(window, PrintButton.x(), PrintButton.y());
    ASSERT_TRUE(sim.WaitForHeld(1)) << "the print reached no printer";
    // Watched until it has shown three seconds one after the other, then the
    // printer answers and it comes back to rest: each new picture is kept.
    std::vector<QImage> seen;
    int counting = 0;
    auto look = [&] {
        const QImage now = x.Grab(window).copy(countdown);
        if (seen.empty() || now != seen.back()) {
            seen.push_back(now);
            counting += now != idle;
        }
        return now;
    };
    WaitUntil([&] { return look() != idle && counting >= 3; }, "three seconds counted on the screen");
    sim.Release();
    WaitUntil([&] { return look() == idle; }, "the count-down at rest");
    for (size_t i = 0; i < seen.size(); ++i)
        Save(seen[i], "countdown-" + std::to_string(i) + ".png");
    EXPECT_GE(counting, 3) << "the count-down did not count on the screen";
    EXPECT_EQ(seen.back(), idle) << "the count-down did not come back to rest";
    EXPECT_TRUE(WaitUntil([&] { return LabelRequest(sim).has_value(); }, "the label at the printer"))
        << "the label did not reach the printer";
}

} // namespace

namespace {

// A printer that takes the label and does not answer (the favourite gives it
// 30 seconds): the status bar offers Stop while the program waits, and Stop,
// or Escape, ends the wait with no box, so that the next print goes out.
TEST(PrintStop, StopInTheStatusBarOrEscapeEndsTheWaitForASilentPrinter)
{
    testsupport::TempHome home;
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    ASSERT_GT(sim.Port(), 0);
    TProgramWithALabel program(home, sim, "Silent", 30);
    ASSERT_NE(program.Window, 0u) << "no main window with a label";
    e2e::X11Session& x = program.X;
    const uint32_t window = program.Window;

    // The Stop stands at the right end of the status bar, over whatever the
    // bar says there: shown, its caption's ink is the same each time (its
    // face may be tinted as the window is active or not).
    const QImage first = x.Grab(window);
    const QRect stopArea(first.width() - 54, first.height() - 18, 46, 15);
    const QPoint stopButton = stopArea.center();
    const QImage idle = first.copy(stopArea);
    // The caption's ink, and whether two pictures carry the same (but for
    // the edges of its strokes).
    auto ink = [](const QImage& area) {
        std::vector<bool> mask;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                mask.push_back(qGray(area.pixel(x, y)) < 100);
        return mask;
    };
    auto sameInk = [&](const QImage& a, const QImage& b) {
        const std::vector<bool> one = ink(a), two = ink(b);
        size_t differ = 0, inked = 0;
        for (size_t i = 0; i < one.size(); ++i) {
            differ += one[i] != two[i];
            inked += one[i];
        }
        return inked > 0 && differ * 8 <= inked;
    };
    QImage stopLook, previous;
    auto stopShown = [&] {
        const QImage now = x.Grab(window).copy(stopArea);
        if (!stopLook.isNull())
            return sameInk(now, stopLook);
        // The first time, once it is drawn whole: the same in two looks.
        const bool settled = ink(now) != ink(idle) && now == previous;
        previous = now;
        if (settled)
            stopLook = now;
        return settled;
    };
    auto clickStop = [&] {
        x.Click(window, stopButton.x(), stopButton.y());
        x.MoveMouse(window, first.width() / 2, first.height() / 2);
    };
    auto labels = [&] {
        size_t count = 0;
        for (const testsupport::SimRequest& request : sim.Requests())
            count += request.Body.rfind("LABEL_TITLE", 0) == 0;
        return count;
    };
    auto noBox = [&] { return x.Windows(MessageBoxTitle).size() == 1; };
    constexpr QPoint PrintButton{536, 35};
    // Prints a label the printer takes and keeps its answer back; true once
    // the Stop shows.
    auto printSilently = [&] {
        const size_t before = labels();
        sim.Misbehave("times=1 LABEL_TITLE noreply");
        x.Click(window, PrintButton.x(), PrintButton.y());
        EXPECT_TRUE(WaitUntil([&] { return labels() == before + 1; }, "the label at the printer"))
            << "no label went out";
        return WaitUntil(stopShown, "the Stop in the status bar");
    };

    ASSERT_TRUE(printSilently()) << "no Stop in the status bar while the printer was asked";
    Save(x.Grab(window), "print-waiting-with-stop.png");
    clickStop();
    EXPECT_TRUE(WaitUntil([&] { return !stopShown(); }, "the Stop gone")) << "Stop did not end the wait";
    EXPECT_TRUE(noBox()) << "a box came up";
    Save(x.Grab(window), "print-stopped.png");

    ASSERT_TRUE(printSilently()) << "no Stop while the printer was asked again";
    x.PressKey(window, KeyEscape);
    EXPECT_TRUE(WaitUntil([&] { return !stopShown(); }, "the Stop gone")) << "Escape did not end the wait";
    EXPECT_TRUE(noBox()) << "a box came up";

    // The link is free: the next print goes out and is answered.
    const size_t before = labels();
    x.Click(window, PrintButton.x(), PrintButton.y());
    EXPECT_TRUE(WaitUntil([&] { return labels() == before + 1; }, "the next label at the printer"))
        << "the next print did not go out";
    EXPECT_TRUE(WaitUntil([&] { return !stopShown(); }, "the Stop gone"));
    EXPECT_TRUE(noBox()) << "a box came up";
}

} // namespace
