// Finding a printer as a user does, in a network of the test's own: the
// communications window of a new favourite, its "Detect" page, "Detect",
// the simulated printer's row, "Use Selected", "Check" on the connection
// found (before it is stored), and "Store setup". Discovery broadcasts to
// 255.255.255.255, so the test program runs again under `unshare -n` (root
// only), where the real program and the simulator share a network of their
// own; the X server is reached through its socket file.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/NetworkNamespace.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using e2e::Save;
using e2e::WaitUntil;

constexpr const char* InsideVariable = "VARNIMO_E2E_IN_NETNS";
constexpr uint32_t KeyTab = 0xFF09, KeyReturn = 0xFF0D;

// Where the layouts put the controls, in their windows' client coordinates.
constexpr std::pair<int, int> MenuParameters{282, 8};
constexpr std::pair<int, int> FavouritesFirstRow{80, 56}, FavouritesNew{48, 307},
    FavouritesUseSelected{492, 307};
// The communications window: name, address and "Check" on the Setup page,
// the two tabs, and on the Detect page "Detect", "Use Selected" and the list.
constexpr std::pair<int, int> Name{390, 25}, Address{90, 117}, Check{135, 206}, StoreSetup{542, 413};
constexpr std::pair<int, int> DetectTab{100, 335}, DetectButton{58, 276}, UseSelected{160, 276};
constexpr std::pair<int, int> FirstRow{70, 113};
const QRect List(16, 104, 560, 130);
const QRect PingButton(18, 195, 75, 23);
// The port box beside the address, and the blue behind selected text.
const QRect Port(170, 105, 80, 20);
constexpr QRgb Selection = qRgb(0x30, 0x8C, 0xC6);

int Dark(const QImage& shot, const QRect& area)
{
    return e2e::DarkPixels(shot, area);
}

TEST(Discovery, FromTheDetectPageInsideANetworkNamespace)
{
    if (std::getenv(InsideVariable))
        GTEST_SKIP() << "already inside";
    testsupport::TNamespaceRun run =
        testsupport::RunThisProgramInNetworkNamespace("DiscoveryInside.*", InsideVariable);
    if (!run.NotRun.empty())
        GTEST_SKIP() << run.NotRun;
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_TRUE(run.Passed("DiscoveryInside.TheSimulatorIsFoundCheckedAndStored")) << run.Output;
}

TEST(DiscoveryInside, TheSimulatorIsFoundCheckedAndStored)
{
    if (!std::getenv(InsideVariable))
        GTEST_SKIP() << "runs inside the namespace Discovery.FromTheDetectPageInsideANetworkNamespace makes";
    ASSERT_EQ(testsupport::ConfigureThisNetworkNamespace(), "");
    testsupport::TempHome home;
    // A Zelt printer answering discovery on the namespace's address.
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1)
                                    .WithDiscovery(59000, "0.0.0.0")
                                    .WithArguments({"--bind", testsupport::NamespaceAddress, "--mac",
                                                    "00:1A:2B:3C:4D:5E", "--type-number", "1"}));
    ASSERT_GT(sim.Port(), 0);
    std::ofstream(home.Config() / "Varnimo.INI") << "[General]\r\nCrosshairs=FALSE\r\n";

    QProcess program;
    e2e::StopOnExit stop(program);
    e2e::X11Session x;
    const uint32_t window = e2e::StartMainWindow(program, x);
    ASSERT_NE(window, 0u) << "no main window";
    auto click = [&](uint32_t target, std::pair<int, int> at) { x.Click(target, at.first, at.second); };

    // Parameters > Communications, then New: a printer of our own.
    const uint32_t favourites = e2e::OpenFromMenu(x, window, MenuParameters, "c", "Printers");
    ASSERT_NE(favourites, 0u) << "no favourites window";
    click(favourites, FavouritesNew);
    const uint32_t communications = x.WaitForWindow("Communications setup");
    ASSERT_NE(communications, 0u) << "New opened no communications window";

    // The Detect page, and Detect: the simulator's row comes.
    // The Setup page counts as shown once its "Ping" button's caption is
    // painted (a busy machine paints a new window late), the Detect page once
    // the empty list's white lies where the button was. Each click comes
    // once: a click the program lost fails the test.
    QImage shot;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const int dark = Dark(shot = x.Grab(communications), PingButton);
            return dark > 20 && dark < PingButton.width() * PingButton.height() / 4;
        },
        "the Setup page shown"));
    const QImage setup = shot;
    auto white = [](const QImage& picture, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom() && y < picture.height(); ++y)
            for (int x = area.left(); x <= area.right() && x < picture.width(); ++x)
                count += (picture.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        return count;
    };
    click(communications, DetectTab);
    ASSERT_TRUE(WaitUntil(
        [&] {
            shot = x.Grab(communications);
            return white(shot, PingButton) == PingButton.width() * PingButton.height() &&
                   shot.copy(PingButton) != setup.copy(PingButton);
        },
        "the Detect page shown"))
        << "the Detect page did not show";
    const int emptyList = Dark(shot, List);
    Save(shot, "discovery-detect-page.png");
    click(communications, DetectButton);
    ASSERT_TRUE(WaitUntil([&] { return Dark(shot = x.Grab(communications), List) > emptyList + 100; },
                          "the printer's row"))
        << "no printer was found";
    Save(shot, "discovery-found.png");

    // Use Selected: its address on the Setup page; the simulator's port typed after it.
    click(communications, FirstRow);
    click(communications, UseSelected);
    click(communications, Name);
    x.TypeText(communications, "Found");
    click(communications, Address);
    x.PressKey(communications, KeyTab);
    auto portSelected = [](const QImage& picture) { return e2e::PixelsNear(picture, Selection, Port) > 50; };
    e2e::PictureWhen(x, communications, portSelected, "the port's text selected");
    x.TypeText(communications, std::to_string(sim.Port()));
    Save(e2e::PictureWhen(
             x, communications, [&](const QImage& picture) { return !portSelected(picture); },
             "the port typed"),
         "discovery-use-selected.png");

    // Check, before the printer is stored: the printer answers, and a box
    // titled with the program's title says so.
    const size_t before = sim.Requests().size();
    click(communications, Check);
    ASSERT_TRUE(sim.WaitForRequests(before + 1)) << "Check asked no printer";
    EXPECT_EQ(sim.Requests().back().Body.rfind("READ_PRINTER_VERSION", 0), 0u) << sim.Requests().back().Body;
    const uint32_t box = e2e::WaitForMessageBox(x, window);
    ASSERT_NE(box, 0u) << "Check said nothing";
    Save(x.Grab(box), "discovery-check.png");
    x.PressKey(box, KeyReturn);
    ASSERT_TRUE(x.WaitUntilGone(box));
    EXPECT_TRUE(x.Viewable(communications)) << "Check closed the communications window";
    ASSERT_TRUE(sim.WaitForExchangesEnded(before + 1)) << "Check's exchange went on";

    // Stored, and used: the favourites keep it in their file.
    click(communications, StoreSetup);
    ASSERT_TRUE(x.WaitUntilGone(communications));
    click(favourites, FavouritesFirstRow);
    click(favourites, FavouritesUseSelected);
    ASSERT_TRUE(x.WaitUntilGone(favourites));
    std::ifstream portFile(home.Home() / "Port.ini", std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(portFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("Name=Found"), std::string::npos) << stored;
    EXPECT_NE(stored.find(std::string("Address=") + testsupport::NamespaceAddress), std::string::npos)
        << stored;
    EXPECT_NE(stored.find("Settings=" + std::to_string(sim.Port())), std::string::npos) << stored;
}

} // namespace
