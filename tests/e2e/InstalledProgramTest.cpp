// `cmake --install` of the build into a folder of the test's, and the program
// started from there: it finds what it needs without the build beside it.
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"
#include "tests/support/WaitUntil.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(InstalledProgram, StartsFromItsPrefixWithItsDesktopEntryFileTypeAndIcon)
{
    testsupport::TempHome home;
    const fs::path prefix = home.Root / "prefix";
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QString::fromStdString(Environment("CMAKE_COMMAND")),
                  {"--install", QString::fromStdString(Environment("VARNIMO_BUILD_DIR")), "--prefix",
                   QString::fromStdString(prefix.string())});
    ASSERT_TRUE(install.waitForFinished(e2e::StartMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    const fs::path bin = prefix / "bin";
    const std::string moduleFolder = Environment("INSTALLED_MODULE_FOLDER");
    for (const fs::path& file :
         {bin / "varnimo", bin / "varnimo-printer-sim", bin / moduleFolder / "libvarnimo_smtp_tls.so",
          bin / moduleFolder / "libvarnimo_chart_view.so", bin / moduleFolder / "libvarnimo_print.so",
          bin / moduleFolder / "libvarnimo_secrets.so", prefix / "share/applications/varnimo.desktop",
          prefix / "share/mime/packages/varnimo-vnl.xml",
          prefix / "share/icons/hicolor/scalable/apps/varnimo.svg", prefix / "share/doc/varnimo/README.md",
          prefix / "share/doc/varnimo/docs/user-guide.md",
          prefix / "share/doc/varnimo/docs/images/main-window.png"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file << " was not installed";

    const std::string entry = Text(prefix / "share/applications/varnimo.desktop");
    EXPECT_NE(entry.find("\nExec=\"varnimo\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=varnimo\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-varnimo-label;\n"), std::string::npos) << entry;
    // The translations of the program's own language files.
    EXPECT_NE(entry.find("\nComment[de]="), std::string::npos) << entry;
    EXPECT_NE(Text(prefix / "share/mime/packages/varnimo-vnl.xml").find("<glob pattern=\"*.vnl\"/>"),
              std::string::npos);

    // A per-user entry that a start from the build left behind, naming the
    // build's program: it would hide the installed entry.
    const fs::path userData = home.Root / "data";
    const fs::path userEntry = userData / "applications/varnimo.desktop";
    fs::create_directories(userEntry.parent_path());
    {
        std::ofstream stale(userEntry, std::ios::binary);
        stale << "[Desktop Entry]\nType=Application\nName=Varnimo\nExec=\""
              << (fs::path(Environment("VARNIMO_BUILD_DIR")) / "varnimo").string() << "\" %f\n";
    }

    // Started from there with a data folder of its own, the program fills it
    // from the defaults built into it and shows its main window.
    const fs::path data = home.Root / "installed-data";
    QProcess program;
    e2e::StopOnExit stop(program);
    e2e::StartProgram(program, {}, QString::fromStdString((bin / "varnimo").string()),
                      {QString::fromStdString("VARNIMO_HOME=" + data.string())});
    ASSERT_TRUE(program.waitForStarted(e2e::StartMs));
    e2e::X11Session x;
    const uint32_t window = x.WaitForWindow("Varnimo", e2e::StartBound);
    ASSERT_NE(window, 0u) << "the installed program showed no main window";
    EXPECT_TRUE(fs::is_regular_file(data / "language" / "FormMain.ini"));
    EXPECT_TRUE(fs::is_regular_file(data / "Printers.ini"));
    // The stale entry goes, and no per-user entry hides the installed one;
    // nothing of the desktop's is written for the user, the installed files
    // serving.
    EXPECT_TRUE(
        testsupport::WaitUntil([&] { return !fs::exists(userEntry); }, "the stale per-user entry gone"))
        << "a per-user desktop entry hides the installed one:\n"
        << Text(userEntry);
    EXPECT_FALSE(fs::exists(userData / "mime/packages/varnimo-vnl.xml"));
    EXPECT_FALSE(fs::exists(userData / "icons/hicolor/scalable/apps/varnimo.svg"));

    x.Close(window);
    ASSERT_TRUE(program.waitForFinished(e2e::StartMs)) << "the program did not end after its window closed";
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
