#include "app/FileTypeRegistration.h"

#include "label/MainWindowServices.h"
#include "platform/os/FileReplace.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>

namespace {

// Quoting of the desktop entry format: the path in double quotes with ",
// `, $ and \ escaped by a backslash, and "%" doubled.
std::string QuoteExec(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += "\\\\";
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

void RunIfPresent(const QString& program, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return;
    QProcess process;
    process.start(program, arguments);
    if (process.waitForStarted(3000))
        process.waitForFinished(10000);
}

} // namespace

TFileTypePaths UserFileTypePaths()
{
    TFileTypePaths paths;
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/')
        paths.DataHome = data;
    else
        paths.DataHome = std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.local/share";
    return paths;
}

std::string DesktopEntryText(const std::string& executable)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Varnimo\n"
           "Comment=Design labels for Zelt coding printers and run the printers\n"
           "Exec=" +
           QuoteExec(executable) +
           " %f\n"
           "Icon=varnimo\n"
           "Terminal=false\n"
           "MimeType=application/x-varnimo-label;\n"
           "Categories=Office;Graphics;\n";
}

std::string MimeTypeText()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"application/x-varnimo-label\">\n"
           "    <comment>Varnimo label</comment>\n"
           "    <glob pattern=\"*.vnl\"/>\n"
           "    <glob pattern=\"*.VNL\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool InstallDesktopIcon(const TFileTypePaths& paths)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(paths.IconFile(), ec))
        return true;
    QFile icon(":/icons/varnimo.svg");
    if (!icon.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = icon.readAll();
    fs::create_directories(fs::path(paths.IconFile()).parent_path(), ec);
    return !ec && ReplaceFileContents(paths.IconFile(), bytes.toStdString());
}

bool RegisterFileType(const std::string& executable, const TFileTypePaths& paths, std::string& error)
{
    TTraceScope trace("Register file type");
    namespace fs = std::filesystem;
    std::error_code ec;
    // The icon is a picture only: a folder that refuses it stops nothing.
    InstallDesktopIcon(paths);
    if (fs::exists(paths.DesktopFile(), ec))
        return true;
    for (const std::string& file : {paths.DesktopFile(), paths.MimeFile()}) {
        fs::create_directories(fs::path(file).parent_path(), ec);
        if (ec) {
            error = fs::path(file).parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    // The MIME type first: the desktop entry is what marks the work as done.
    if (!ReplaceFileContents(paths.MimeFile(), MimeTypeText()) ||
        !ReplaceFileContents(paths.DesktopFile(), DesktopEntryText(executable))) {
        error = "The file type of labels could not be registered in " + paths.DataHome + ".";
        return false;
    }
    RunIfPresent("update-mime-database", {QString::fromStdString(paths.DataHome + "/mime")});
    RunIfPresent("update-desktop-database", {QString::fromStdString(paths.DataHome + "/applications")});
    RunIfPresent("xdg-mime", {"default", "varnimo.desktop", "application/x-varnimo-label"});
    return true;
}
