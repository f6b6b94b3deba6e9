// A program whose chart module is there but cannot be loaded: cut short to
// nothing (as a failed copy leaves it), or made for another processor (the
// loader passes over such a file and says it is not there). The
// diagnostics window's chart area says why, in the area itself, with the
// reason for that file rather than for the first place the program looked in.
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/ForeignModule.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The main window's "Parameters" menu; the diagnostics window's
// oscilloscope tab and the plot area of its chart.
constexpr std::pair<int, int> MenuParameters{282, 8}, TabOscilloscope{514, 13};
constexpr QRect ChartArea(12, 142, 820, 440);

TEST(BrokenModule, TheChartAreaSaysWhyItsModuleDoesNotLoad)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason; // after the module's path
    } cases[] = {
        {"cut short", "", ": file too short"},
        {"made for another processor", testsupport::ForeignModuleBytes(),
         std::string(" is made for another kind of processor (") + testsupport::ForeignModuleMachine()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempHome home;
        // The program alone in a folder of its own, its chart module beside
        // it; no build around it to find another.
        const fs::path bin = home.Root / "bin";
        fs::create_directories(bin);
        const fs::path program = bin / "varnimo";
        fs::copy_file(e2e::ProgramPath().toStdString(), program);
        const fs::path module = bin / "libvarnimo_chart_view.so";
        std::ofstream(module, std::ios::binary) << c.bytes;
        // The simulator is the printer the program selects at start: the
        // diagnostics window is for a printer.
        testsupport::PrinterSim sim;
        ASSERT_GT(sim.Port(), 0);
        std::ofstream(home.Home() / "Port.ini")
            << "[Slot1]\r\nName=Simulator\r\nPrinter=Zelt 64e\r\nAddress=127.0.0.1\r\nSettings=" << sim.Port()
            << "\r\nTimeout=30\r\n";
        std::ofstream(home.Config() / "Varnimo.INI")
            << "[General]\r\nCrosshairs=FALSE\r\n[Communications]\r\nFavourite=Simulator\r\n";

        QProcess varnimo;
        e2e::StopOnExit stop(varnimo);
        const fs::path errors = home.Root / "errors.txt";
        // Started as the tests start the program, its error output kept.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        varnimo.setProcessEnvironment(environment);
        varnimo.setProcessChannelMode(QProcess::SeparateChannels);
        varnimo.setStandardErrorFile(QString::fromStdString(errors.string()));
        varnimo.start(QString::fromStdString(program.string()), {});
        ASSERT_TRUE(varnimo.waitForStarted(e2e::StartMs));
        e2e::X11Session x;
        const uint32_t window = x.WaitForWindow("Varnimo", e2e::StartBound);
        ASSERT_NE(window, 0u) << "no main window";

        const uint32_t diagnostics = e2e::OpenFromMenu(x, window, MenuParameters, "d", "Diagnostics");
        ASSERT_NE(diagnostics, 0u) << "Parameters > Diagnostics opened no window";
        const QImage service = e2e::PictureWhen(
            x, diagnostics, [](const QImage& s) { return e2e::DarkPixels(s, QRect(0, 0, 700, 26)) > 100; },
            "the window's tabs painted");
        // A window just shown may not take the first click yet: clicked
        // until the page changes.
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] {
                x.Click(diagnostics, TabOscilloscope.first, TabOscilloscope.second);
                return testsupport::WaitUntil([&] { return x.Grab(diagnostics) != service; },
                                              "the page changed", std::chrono::seconds(2));
            },
            "the oscilloscope's page shown"));
        // The reason shows where the chart would be: dark letters in the
        // area that an empty stand-in would leave blank.
        const QImage shot = e2e::PictureWhen(
            x, diagnostics, [](const QImage& s) { return e2e::DarkPixels(s, ChartArea) > 200; },
            "the reason in the chart area");
        e2e::Save(shot,
                  std::string("broken-chart-module-") + (c.bytes.empty() ? "empty" : "foreign") + ".png");
        EXPECT_GT(e2e::DarkPixels(shot, ChartArea), 200) << "the chart area says nothing";

        x.Close(diagnostics);
        ASSERT_TRUE(x.WaitUntilGone(diagnostics));
        x.Close(window);
        ASSERT_TRUE(varnimo.waitForFinished(e2e::StartMs)) << "the program did not end";
        // Said with the file that is there and the reason for it.
        const std::string said = e2e::Bytes(errors);
        EXPECT_NE(said.find("Charts cannot be drawn: " + module.string() + c.reason), std::string::npos)
            << said;
        EXPECT_EQ(said.find("No such file"), std::string::npos) << said;
    }
}

} // namespace
