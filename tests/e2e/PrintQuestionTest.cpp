// Print of a label whose barcode cannot be drawn here (its picture would be
// crossed out): the real program asks first, naming the barcode and why,
// and a user who presses Return (No is the default) sends the printer
// simulator nothing; Yes sends the label.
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

constexpr uint32_t KeyReturn = 0xFF0D, KeyControl = 0xFFE3, KeyAlt = 0xFFE9;
// Print on the printer tool bar.
constexpr QPoint PrintButton{536, 35};

// A Code 39 barcode in a PC font holding a letter beyond ASCII, which the
// symbology has no bars for.
const std::string Label = "LABEL_TITLE Shelf\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 400\r\n"
                          "FIELD 1\r\nDRAW_BARCODE\r\n  X=3.000\r\n  Y=5.000\r\n  HEIGHT=15.000\r\n"
                          "  WIDTH=40.000\r\n  ANGLE=0\r\n  FONT=Liberation Sans\r\n  SIZE=8\r\n"
                          "  BAR_WIDTH=2\r\n  READABLE=TRUE\r\n  TEXT_POSITION=BELOW\r\n"
                          "  ALIGNMENT=CENTRE\r\n  BARTYPE=CODE39\r\n  TEXT=SHELF\xC4\r\n";

size_t LabelsAt(const testsupport::PrinterSim& sim)
{
    size_t count = 0;
    for (const testsupport::SimRequest& request : sim.Requests())
        count += request.Body.rfind("LABEL_TITLE", 0) == 0;
    return count;
}

TEST(PrintQuestion, ALabelWithACrossedOutBarcodeGoesToThePrinterOnlyWhenTheUserSaysYes)
{
    testsupport::TempHome home;
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    ASSERT_GT(sim.Port(), 0);
    std::ofstream(home.Home() / "Port.ini")
        << "[Slot1]\r\nName=Sim\r\nPrinter=Zelt 64e\r\nAddress=127.0.0.1\r\n"
           "Settings="
        << sim.Port() << "\r\nTimeout=10\r\n";
    std::ofstream(home.Config() / "Varnimo.INI")
        << "[Communications]\r\nFavourite=Sim\r\n[General]\r\nCrosshairs=FALSE\r\nGrid=TRUE\r\n"
           "Properties=TRUE\r\n[ToolBar]\r\nToPrinter Visible=TRUE\r\n";
    const std::filesystem::path file = home.Home() / "shelf.vnl";
    std::ofstream(file, std::ios::binary) << Label;

    QProcess program;
    e2e::StopOnExit stop{program};
    e2e::X11Session x;
    e2e::StartProgram(program, {QString::fromStdString(file.string())});
    ASSERT_TRUE(program.waitForStarted(e2e::StartMs));
    const uint32_t window = x.WaitForWindow("Varnimo", e2e::StartBound);
    ASSERT_NE(window, 0u) << "no main window";
    Save(e2e::PictureWhen(
             x, window, [](const QImage& shot) { return e2e::FindWorkArea(shot).has_value(); },
             "the label of the command line shown"),
         "print-question-label.png");

    // Print asks before anything goes, naming the barcode and why.
    x.Click(window, PrintButton.x(), PrintButton.y());
    const uint32_t box = x.WaitForWindow("Confirm");
    ASSERT_NE(box, 0u) << "Print asked nothing; on the screen: " << x.VisibleTitles().size() << " windows";
    ASSERT_TRUE(x.WaitForFocus(box));
    Save(x.Grab(box), "print-question-box.png");
    // The box's text, as Ctrl+C puts it on the clipboard.
    x.PressKey(box, 'c', {KeyControl});
    std::string said;
    ASSERT_TRUE(WaitUntil(
        [&] {
            said = x.ClipboardText();
            return said.find("SHELF") != std::string::npos;
        },
        "the question's text on the clipboard"))
        << said;
    EXPECT_NE(said.find("\"Shelf\" would not print as it shows:"), std::string::npos) << said;
    EXPECT_NE(said.find("Barcode \"SHELF\xC3\x84\": Wrong character"), std::string::npos) << said;
    EXPECT_NE(said.find("Send it to the printer all the same?"), std::string::npos) << said;

    // Return presses the default button, No: nothing is sent.
    x.PressKey(box, KeyReturn);
    ASSERT_TRUE(x.WaitUntilGone(box)) << "the question stayed";

    // Print again, and Yes (Alt+Y) sends the label.
    x.Click(window, PrintButton.x(), PrintButton.y());
    const uint32_t again = x.WaitForWindow("Confirm");
    ASSERT_NE(again, 0u) << "the second Print asked nothing";
    ASSERT_TRUE(x.WaitForFocus(again));
    x.PressKey(again, 'y', {KeyAlt});
    ASSERT_TRUE(x.WaitUntilGone(again)) << "Alt+Y did not answer the question";
    ASSERT_TRUE(WaitUntil([&] { return LabelsAt(sim) >= 1; }, "the label at the simulator"));
    // The program handles one Print after the other: the label the
    // simulator has is the one of the Yes, and the No sent none before it.
    ASSERT_TRUE(sim.WaitForExchangesEnded(sim.Requests().size()));
    EXPECT_EQ(LabelsAt(sim), 1u);
}

} // namespace
