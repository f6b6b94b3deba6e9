// Setting a printer's parameters as a user does: the real program under the
// test's X server chooses the printer simulator from the favourite printers,
// opens "Printer parameters" from the printer tool bar (a fixed dialog in the
// middle of the screen), changes four settings with the keyboard and the mouse
// (an offset below zero among them), sends them with Update, sees the window
// confirm it, and finds them again when it opens the window once more; the
// simulator must hold them.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using e2e::Save;
using e2e::WaitUntil;

constexpr uint32_t KeyControl = 0xFFE3, KeyReturn = 0xFF0D, KeyEscape = 0xFF1B, KeyEnd = 0xFF57,
                   KeyBackSpace = 0xFF08;

// Where the layouts put the controls, in their windows' client coordinates.
// The main window: its Parameters menu, and "Par" on the printer tool bar.
constexpr std::pair<int, int> MenuParameters{282, 8}, ToolButtonParameters{576, 42};
// The favourites window ("Printers").
constexpr std::pair<int, int> FavouritesFirstRow{80, 56}, FavouritesUseSelected{492, 307};
// The parameters window: on "Basic", the density and print quantity edits and
// the High button of the print level; the tabs; the buttons.
constexpr std::pair<int, int> DensityEdit{28, 37}, QuantityEdit{240, 37}, PrintLevelHigh{16, 148},
    XOffsetEdit{35, 311}, AdvancedTab{100, 348}, BasicTab{29, 348}, UpdateButton{583, 406},
    CloseButton{487, 406};
// Areas that show the three settings: the density's track bar (its groove
// and handle; the ticks below take the colours of whether the window is the
// active one, which with no window manager the X server settles at its own
// pace), the quantity's edit, the print level's buttons.
const QRect DensityBar(54, 20, 124, 17), QuantityBox(209, 27, 66, 22), PrintLevelButtons(6, 138, 120, 22);
// The help strip, where the window says how an update went, and a place on
// the button row's background.
constexpr std::pair<int, int> ButtonRowBackground{412, 406};
const QRect HelpStrip(0, 364, 600, 20);
// The screen of run-on-xvfb.
constexpr int ScreenWidth = 1280, ScreenHeight = 1024;

constexpr const char* ParametersTitle = "Parameters.   Printer - Zelt 64e";

class Parameters : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(Sim.Port(), 0);
        // The simulator is a favourite printer; the printer tool bar shows.
        std::ofstream(Home.Config() / "Varnimo.INI")
            << "[General]\r\nCrosshairs=FALSE\r\n[ToolBar]\r\nToPrinter Visible=TRUE\r\n";
        std::ofstream(Home.Home() / "Port.ini") << "[Slot1]\r\nName=Simulator\r\nPrinter=Zelt 64e\r\n"
                                                   "Address=127.0.0.1\r\nSettings="
                                                << Sim.Port() << "\r\nTimeout=30\r\n";
        Window = e2e::StartMainWindow(Program, X);
        ASSERT_NE(Window, 0u) << "no main window";
    }

    void Shot(uint32_t window, const char* name) { Save(X.Grab(window), name); }
    // A screenshot of `window` once `area` of it (all of it when empty)
    // looks other than in `before`.
    void ShotWhenChanged(uint32_t window, const QImage& before, const char* what, const char* name,
                         const QRect& area = {})
    {
        Save(e2e::PictureChangedFrom(X, window, before, what, area), name);
    }
    void Click(uint32_t window, std::pair<int, int> at) { X.Click(window, at.first, at.second); }
    // The parameters window, opened from the tool bar with one click; 0 when
    // the click opened none.
    uint32_t OpenParameters()
    {
        Click(Window, ToolButtonParameters);
        return X.WaitForWindow(ParametersTitle);
    }
    QImage Area(uint32_t window, const QRect& area) { return X.Grab(window).copy(area); }

    testsupport::TempHome Home;
    testsupport::PrinterSim Sim{testsupport::PrinterSimOptions::ForClass(1)};
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;
};

TEST_F(Parameters, ChangedSettingsReachThePrinterAndComeBackOnTheNextOpening)
{
    // Parameters > Communications: the favourite printers; the simulator
    // becomes the current printer.
    const QImage started = X.Grab(Window);
    const uint32_t favourites = e2e::OpenFromMenu(X, Window, MenuParameters, "c", "Printers");
    ASSERT_NE(favourites, 0u) << "Parameters > Communications opened no favourites window";
    Click(favourites, FavouritesFirstRow);
    Click(favourites, FavouritesUseSelected);
    ASSERT_TRUE(X.WaitForWindowGone("Printers")) << "Use Selected did not close the favourites window";
    // The status line names the printer chosen.
    ShotWhenChanged(Window, started, "the main window with the printer chosen", "parameters-main-window.png");

    // "Par" on the printer tool bar reads the printer and shows its settings.
    uint32_t parameters = OpenParameters();
    ASSERT_NE(parameters, 0u) << "the tool bar opened no parameters window; on the screen: "
                              << ::testing::PrintToString(X.VisibleTitles());
    ASSERT_TRUE(Sim.WaitForRequests(3)) << "the window did not read the printer";
    // Its fields take keys and clicks once the three batches' exchanges have ended.
    ASSERT_TRUE(Sim.WaitForExchangesEnded(3)) << "the window went on reading";
    EXPECT_EQ(Sim.Requests()[0].Body.rfind("READ_LED_STATUS\r\n", 0), 0u);
    // The pages show what was read once the print quantity is in its box.
    Save(e2e::PictureWhen(
             X, parameters, [](const QImage& shot) { return e2e::DarkPixels(shot, QuantityBox) > 5; },
             "the settings read shown"),
         "parameters-basic.png");
    // A dialog in the middle of the screen, the whole of it on the screen.
    int left = 0, top = 0;
    X.Origin(parameters, left, top);
    const QImage whole = X.Grab(parameters);
    EXPECT_NEAR(left + whole.width() / 2, ScreenWidth / 2, 2) << left << " " << whole.width();
    // Its title bar, above what is grabbed here, counts in the middle too.
    EXPECT_NEAR(top + whole.height() / 2, ScreenHeight / 2, 12) << top << " " << whole.height();
    const QImage densityBefore = Area(parameters, DensityBar), quantityBefore = Area(parameters, QuantityBox),
                 levelBefore = Area(parameters, PrintLevelButtons);

    // Density 50 becomes 70 with the keyboard; Enter moves its bar.
    Click(parameters, DensityEdit);
    X.PressKey(parameters, KeyEnd);
    X.PressKey(parameters, KeyBackSpace);
    X.PressKey(parameters, KeyBackSpace);
    X.TypeText(parameters, "70");
    X.PressKey(parameters, KeyReturn);
    // The print quantity, typed over.
    Click(parameters, QuantityEdit);
    X.PressKey(parameters, 'a', {KeyControl});
    X.TypeText(parameters, "25");
    // The print level goes High with the mouse.
    Click(parameters, PrintLevelHigh);
    // The X-Offset moves the image left of where it was: below zero.
    Click(parameters, XOffsetEdit);
    X.PressKey(parameters, 'a', {KeyControl});
    const QRect offsetBox(XOffsetEdit.first - 30, XOffsetEdit.second - 10, 60, 20);
    const QImage beforeOffset = X.Grab(parameters);
    X.TypeText(parameters, "-5");
    ShotWhenChanged(parameters, beforeOffset, "the offset typed", "parameters-changed.png", offsetBox);

    // The Advanced page, and the Basic page again (told apart by what stands
    // where the print quantity's box is).
    const QImage basic = X.Grab(parameters);
    Click(parameters, AdvancedTab);
    ShotWhenChanged(parameters, basic, "the Advanced page shown", "parameters-advanced.png", QuantityBox);
    Click(parameters, BasicTab);
    ASSERT_TRUE(WaitUntil([&] { return Area(parameters, QuantityBox) == basic.copy(QuantityBox); },
                          "the Basic page shown again"));

    const size_t beforeUpdate = Sim.Requests().size();
    // Over the button row's background the strip shows no help: empty now.
    X.MoveMouse(parameters, ButtonRowBackground.first, ButtonRowBackground.second);
    ASSERT_TRUE(WaitUntil([&] { return e2e::DarkPixels(X.Grab(parameters), HelpStrip) == 0; },
                          "the help strip empty over the button row"));
    const QImage stripBefore = Area(parameters, HelpStrip);
    Click(parameters, UpdateButton);
    ASSERT_TRUE(Sim.WaitForRequests(beforeUpdate + 4))
        << "Update sent " << Sim.Requests().size() - beforeUpdate;
    std::vector<std::string> sent;
    for (size_t i = beforeUpdate; i < Sim.Requests().size(); ++i)
        sent.push_back(Sim.Requests()[i].Body);
    EXPECT_EQ(sent, (std::vector<std::string>{"SET_DENSITY 70", "SET_PRINT_QUANTITY 25", "SET_PRINT_LEVEL 1",
                                              "SET_X_OFFSET -5"}));
    EXPECT_TRUE(Sim.WaitForState("value.DENSITY", "70"));
    EXPECT_TRUE(Sim.WaitForState("value.PRINT_QUANTITY", "25"));
    EXPECT_TRUE(Sim.WaitForState("value.PRINT_LEVEL", "1"));
    // There now the help strip says the printer took it all.
    X.MoveMouse(parameters, ButtonRowBackground.first, ButtonRowBackground.second);
    EXPECT_TRUE(WaitUntil([&] { return Area(parameters, HelpStrip) != stripBefore; }, "the update confirmed"))
        << "nothing confirmed the update";
    Shot(parameters, "parameters-updated.png");
    QImage densityAfter, quantityAfter, levelAfter;
    WaitUntil(
        [&] {
            densityAfter = Area(parameters, DensityBar);
            quantityAfter = Area(parameters, QuantityBox);
            levelAfter = Area(parameters, PrintLevelButtons);
            return densityAfter != densityBefore && quantityAfter != quantityBefore &&
                   levelAfter != levelBefore;
        },
        "the three settings shown as changed");
    EXPECT_NE(densityAfter, densityBefore);
    EXPECT_NE(quantityAfter, quantityBefore);
    EXPECT_NE(levelAfter, levelBefore);

    // Close; open again: the window reads the printer anew and shows the
    // values it now holds, as they stood after the update.
    ASSERT_TRUE(Sim.WaitForExchangesEnded(Sim.Requests().size())) << "the update went on";
    Click(parameters, CloseButton);
    ASSERT_TRUE(X.WaitUntilGone(parameters)) << "Close left the parameters window open";
    const size_t beforeReopen = Sim.Requests().size();
    parameters = OpenParameters();
    ASSERT_NE(parameters, 0u) << "the parameters window did not open again";
    ASSERT_TRUE(Sim.WaitForRequests(beforeReopen + 3)) << "the second opening read nothing";
    ASSERT_TRUE(Sim.WaitForExchangesEnded(beforeReopen + 3)) << "the second opening went on reading";
    // What was read shows once it is painted: looked at until then.
    WaitUntil(
        [&] {
            return Area(parameters, DensityBar) == densityAfter &&
                   Area(parameters, QuantityBox) == quantityAfter &&
                   Area(parameters, PrintLevelButtons) == levelAfter;
        },
        "the values after the update shown again");
    Shot(parameters, "parameters-reopened.png");
    EXPECT_EQ(Area(parameters, DensityBar), densityAfter);
    EXPECT_EQ(Area(parameters, QuantityBox), quantityAfter);
    EXPECT_EQ(Area(parameters, PrintLevelButtons), levelAfter);

    // Escape closes it as Close does.
    X.PressKey(parameters, KeyEscape);
    EXPECT_TRUE(X.WaitUntilGone(parameters)) << "Escape left the parameters window open";
}

} // namespace
