// Every window of the program opened once at the fonts of the test's X
// server (the fonts a Debian desktop has): no control cut off by its parent,
// no text wider than its control, no text running into its neighbour.
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

TEST(WindowsFit, EveryWindowShowsEveryTextWhole)
{
    testsupport::TempHome home;
    // A favourite printer, so that a label window opens too.
    std::ofstream(home.Home() / "Port.ini") << "[Slot1]\r\nName=Line 1\r\nPrinter=Zelt "
                                               "64e\r\nAddress=127.0.0.1\r\nSettings=9100\r\nTimeout=10\r\n";
    std::ofstream(home.Config() / "Varnimo.INI")
        << "[Communications]\r\nFavourite=Line 1\r\n[General]\r\nCrosshairs=FALSE\r\n";
    const std::filesystem::path output = testsupport::TestOutput();
    std::filesystem::remove(output / "windows-fit.txt");
    QProcess program;
    e2e::StartProgram(program, {}, WINDOWS_FIT);
    ASSERT_TRUE(program.waitForStarted(10000));
    e2e::StopOnExit stop(program);
    ASSERT_TRUE(program.waitForFinished(120000)) << "the windows did not all open and close";
    std::ifstream file(output / "windows-fit.txt");
    const QString report = QString::fromStdString(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    // The report names each window it opened and each control that is cut off.
    for (const char* window :
         {"FormMain", "FormTextPreview", "FormBarcode", "FormLabelData", "FormPreferences", "FormSizeShape",
          "FormVariableText", "FormAbout", "FormCommunications", "FormFavourites", "FormSecurity",
          "FormLEDHelp", "FormDither", "FormLabel"})
        EXPECT_TRUE(report.contains(QStringLiteral("window %1 ").arg(window))) << window << " did not open";
    EXPECT_TRUE(report.contains("\n0 faults")) << report.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << report.toStdString();
}

} // namespace
