#include "app/FileTypeRegistration.h"

#include "label/MainWindowServices.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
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

// A path or a system's text, as the file system and the system give them
// (UTF-8).
WideString FromNative(const std::string& text)
{
    return QString::fromStdString(text).toStdU16String();
}

// A text in UTF-8 as an XML element holds it.
std::string XmlText(const WideString& text)
{
    return QString::fromStdU16String(text).toHtmlEscaped().toStdString();
}

// A key of the desktop entry ("Comment") with message `index`: the English,
// then each language's as "Comment[de]=".
std::string DesktopComment(const char* key, int index)
{
    auto line = [](const WideString& text) {
        // A value is one line; a blank at its start would be lost.
        return QString::fromStdU16String(text).simplified().toStdString() + "\n";
    };
    std::string lines = std::string(key) + "=" + line(EnglishMessageText(index));
    for (const TMessageTranslation& translation : MessageTranslations(index))
        lines += std::string(key) + "[" + translation.Locale + "]=" + line(translation.Text);
    return lines;
}

// The program an entry's "Exec=" starts, unquoted as QuoteExec quotes it;
// empty when the entry has no such line.
std::string ExecProgram(const std::string& entry)
{
    const size_t line = entry.find("\nExec=");
    if (line == std::string::npos)
        return {};
    const size_t start = line + 6;
    const std::string value = entry.substr(start, entry.find('\n', start) - start);
    if (value.empty() || value.front() != '"')
        return value.substr(0, value.find(' '));
    std::string program;
    for (size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
        // "\\" before a quoted character, "%%" for a "%".
        if (value.compare(i, 2, "\\\\") == 0 && i + 2 < value.size())
            i += 2;
        else if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%')
            ++i;
        program += value[i];
    }
    return program;
}

std::string FileText(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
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
           "Name=Varnimo\n" +
           DesktopComment("Comment", TextDesktopComment) + "Exec=" + QuoteExec(executable) +
           " %f\n"
           "Icon=varnimo\n"
           "Terminal=false\n"
           "MimeType=application/x-varnimo-label;\n"
           "Categories=Office;Graphics;\n";
}

std::string MimeTypeText()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"application/x-varnimo-label\">\n"
                       "    <glob pattern=\"*.vnl\"/>\n"
                       "    <glob pattern=\"*.VNL\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n";
    // The type's name before its patterns: the English, then each language's.
    std::string comments =
        "    <comment>" + XmlText(EnglishMessageText(TextLabelFileTypeComment)) + "</comment>\n";
    for (const TMessageTranslation& translation : MessageTranslations(TextLabelFileTypeComment))
        comments += "    <comment xml:lang=\"" + translation.Locale + "\">" + XmlText(translation.Text) +
                    "</comment>\n";
    text.insert(text.find("    <glob"), comments);
    return text;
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
    return !ec && ReplaceFileName(paths.IconFile(), bytes.constData(), size_t(bytes.size()));
}

std::string InstalledDesktopEntry(const std::string& executable)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(executable).parent_path();
    if (folder.filename() != "bin")
        return {};
    const fs::path entry = folder.parent_path() / "share" / "applications" / "varnimo.desktop";
    std::error_code ec;
    return fs::is_regular_file(entry, ec) ? entry.string() : std::string();
}

bool RegisterFileType(const std::string& executable, const TFileTypePaths& paths, WideString& error)
{
    TTraceScope trace("Register file type");
    namespace fs = std::filesystem;
    std::error_code ec;
    // The program the per-user entry names by its path; a bare name is found
    // on the PATH, as an installed entry names it.
    const bool entry = fs::exists(paths.DesktopFile(), ec);
    const fs::path named = entry ? fs::path(ExecProgram(FileText(paths.DesktopFile()))) : fs::path();
    const bool gone = named.is_absolute() && !fs::exists(named, ec);
    const std::string installed = InstalledDesktopEntry(executable);
    if (!installed.empty()) {
        // Installed for this user alone, the per-user entry is the installed one.
        if (!entry || fs::equivalent(paths.DesktopFile(), installed, ec))
            return true;
        const bool hides =
            named.is_absolute() && (gone || fs::exists(named.parent_path() / "CMakeCache.txt", ec) ||
                                    fs::equivalent(named, executable, ec));
        if (hides && fs::remove(paths.DesktopFile(), ec))
            RunIfPresent("update-desktop-database",
                         {QString::fromStdString(paths.DataHome + "/applications")});
        return true;
    }
    // The icon is a picture only: a folder that refuses it stops nothing.
    InstallDesktopIcon(paths);
    if (entry && !gone)
        return true;
    for (const std::string& file : {paths.DesktopFile(), paths.MimeFile()}) {
        fs::create_directories(fs::path(file).parent_path(), ec);
        if (ec) {
            error = MessageText(TextFileTypeFolderNotMade, {FromNative(fs::path(file).parent_path().string()),
                                                            FromNative(ec.message())});
            return false;
        }
    }
    // The MIME type first: the desktop entry is what marks the work as done.
    // A symbolic link in the user's folders is replaced by the file, never
    // written through: what it points to may be another program's entry.
    const std::string mime = MimeTypeText(), desktop = DesktopEntryText(executable);
    if (!ReplaceFileName(paths.MimeFile(), mime.data(), mime.size()) ||
        !ReplaceFileName(paths.DesktopFile(), desktop.data(), desktop.size())) {
        error = MessageText(TextFileTypeNotRegistered, {FromNative(paths.DataHome)});
        return false;
    }
    RunIfPresent("update-mime-database", {QString::fromStdString(paths.DataHome + "/mime")});
    RunIfPresent("update-desktop-database", {QString::fromStdString(paths.DataHome + "/applications")});
    RunIfPresent("xdg-mime", {"default", "varnimo.desktop", "application/x-varnimo-label"});
    return true;
}
