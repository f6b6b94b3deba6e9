#include "platform/os/Folders.h"

#include "platform/os/CodePages.h"
#include "platform/os/LastError.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QResource>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const InstalledDefaults = ":/defaults";

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeDir()
{
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    if (const passwd* entry = getpwuid(getuid()))
        return entry->pw_dir;
    return "/";
}

// XDG base folders count only when absolute.
std::string XdgFolder(const char* variable, const char* fallback)
{
    std::string value = Environment(variable);
    if (!value.empty() && value[0] == '/')
        return value;
    return HomeDir() + "/" + fallback;
}

std::string Normalised(const fs::path& path)
{
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string EnsureFolder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    return Normalised(folder);
}

std::vector<std::string> SplitProgramPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    if (IsAscii(a) && IsAscii(b)) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(x) == std::tolower(y);
               });
    }
    return QString::fromUtf8(a.data(), a.size())
               .compare(QString::fromUtf8(b.data(), b.size()), Qt::CaseInsensitive) == 0;
}

// The name in folder that matches name case-insensitively, or name itself
// when none does (or the folder cannot be read).
std::string MatchInFolder(const fs::path& folder, const std::string& name, bool& found)
{
    std::error_code error;
    found = true;
    if (fs::symlink_status(folder / name, error).type() != fs::file_type::not_found && !error)
        return name;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (SameNameIgnoringCase(candidate, name))
            matches.push_back(candidate);
    }
    found = !matches.empty();
    if (!found)
        return name;
    return *std::min_element(matches.begin(), matches.end());
}

// Resolves the components below base as NativePath describes.
fs::path ResolveBelow(fs::path base, const std::vector<std::string>& parts)
{
    bool exists = true;
    for (const auto& part : parts) {
        if (part == "." || part == ".." || !exists) {
            base /= part;
            continue;
        }
        base /= MatchInFolder(base, part, exists);
    }
    return base;
}

void FillOnce(const std::string& folder)
{
    static std::mutex lock;
    static std::set<std::string> filled;
    std::lock_guard guard(lock);
    if (!filled.insert(folder).second)
        return;
    if (InstallDefaultFiles(InstalledDefaults, folder) < 0)
        qWarning("Some default files could not be copied into %s", folder.c_str());
}

// A file's content digest, or nothing when it cannot be read.
std::optional<QByteArray> FileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result().toHex();
}

// What the last installs copied into a data folder, file by file: the
// digest of each copy as it was written, so that a later program can tell
// a copy nobody changed (brought up to date) from one the user changed
// (kept). One line per file: the digest, a tab, the path below the folder.
const char* const InstalledRecordName = ".installed-defaults";

class InstalledRecord {
public:
    explicit InstalledRecord(fs::path file) : File(std::move(file))
    {
        QFile in(QString::fromStdString(File.string()));
        if (!in.open(QIODevice::ReadOnly))
            return;
        while (!in.atEnd()) {
            const QByteArray line = in.readLine().trimmed();
            const qsizetype tab = line.indexOf('\t');
            if (tab > 0)
                Digests[line.mid(tab + 1).toStdString()] = line.left(tab);
        }
    }

    std::optional<QByteArray> Digest(const std::string& relative) const
    {
        auto found = Digests.find(relative);
        if (found == Digests.end())
            return std::nullopt;
        return found->second;
    }

    void Set(const std::string& relative, const QByteArray& digest)
    {
        QByteArray& entry = Digests[relative];
        Changed = Changed || entry != digest;
        entry = digest;
    }

    bool Save() const
    {
        if (!Changed)
            return true;
        QSaveFile out(QString::fromStdString(File.string()));
        if (!out.open(QIODevice::WriteOnly))
            return false;
        for (const auto& [relative, digest] : Digests)
            out.write(digest + '\t' + QByteArray::fromStdString(relative) + '\n');
        return out.commit();
    }

private:
    fs::path File;
    std::map<std::string, QByteArray> Digests;
    bool Changed = false;
};

// What the shipped defaults and the folder's copies of them looked like when
// the last install ended without a fault. While both are still so, an install
// has nothing to do and need not read every file twice (the start of the
// program pays for that otherwise).
const char* const InstalledCheckName = ".installed-defaults-check";

// The facts of a file that change when it is replaced or written: its size,
// time, device and file number; nothing when it is not there.
void AddFileFacts(QCryptographicHash& hash, const char* path)
{
    struct stat file {};
    if (stat(path, &file) != 0)
        return;
    const long long facts[] = {static_cast<long long>(file.st_size), file.st_mtim.tv_sec,
                               file.st_mtim.tv_nsec, static_cast<long long>(file.st_ino),
                               static_cast<long long>(file.st_dev)};
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(facts), sizeof facts));
}

// A digest of the shipped files (their names and bytes) and of each copy's
// size, time and file number; empty when a shipped file cannot be read.
// Files compiled into the program are what the program's own file holds:
// they change only with that file, whose facts stand for their bytes (read
// each start, the bytes of the language files would cost a millisecond).
QByteArray InstallState(const std::string& targetFolder,
                        const std::vector<std::pair<QString, std::string>>& files)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    bool compiledIn = false;
    for (const auto& [source, relative] : files) {
        hash.addData(source.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        const QResource resource(source);
        if (resource.isValid() && resource.data()) {
            compiledIn = true;
        } else {
            QFile file(source);
            if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
                return {};
        }
        const fs::path target = ResolveBelow(targetFolder, SplitProgramPath(relative));
        AddFileFacts(hash, target.c_str());
        hash.addData(QByteArrayView("\n", 1));
    }
    if (compiledIn)
        AddFileFacts(hash, "/proc/self/exe");
    return hash.result().toHex();
}

QByteArray ReadSmallFile(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.read(256) : QByteArray();
}

bool CopyResourceFile(const QString& source, const fs::path& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        SetLastError(ERROR_READ_FAULT);
        return false;
    }
    QByteArray data = in.readAll();
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    // A new file gets the user's usual permissions, not the read-only ones
    // of the resource, so the program can later update it.
    QSaveFile out(QString::fromStdString(target.string()));
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        SetLastError(out.error() == QFileDevice::PermissionsError ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT);
        return false;
    }
    return true;
}

} // namespace

std::string ProgramDataDir()
{
    std::string home = Environment("VARNIMO_HOME");
    fs::path folder;
    if (!home.empty()) {
        std::error_code error;
        folder = fs::absolute(home, error);
        if (error)
            folder = home;
    } else {
        folder = fs::path(XdgFolder("XDG_DATA_HOME", ".local/share")) / "varnimo";
    }
    std::string result = EnsureFolder(folder);
    FillOnce(result);
    return result;
}

std::string WindowsDir()
{
    return EnsureFolder(fs::path(XdgFolder("XDG_CONFIG_HOME", ".config")) / "varnimo");
}

std::string NativePath(const std::string& path)
{
    bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
    fs::path base = absolute ? fs::path("/") : fs::path(ProgramDataDir());
    std::string result = ResolveBelow(base, SplitProgramPath(path)).string();
    bool trailing = !path.empty() && (path.back() == '/' || path.back() == '\\');
    if (trailing && result.back() != '/')
        result.push_back('/');
    return result;
}

std::string NativePathFromAnsi(const std::string& ansiPath)
{
    return NativePath(WideToMultiByte(MultiByteToWide(ansiPath, CP_ACP), CP_UTF8));
}

std::string NativePathFromWide(const std::u16string& widePath)
{
    return NativePath(WideToMultiByte(widePath, CP_UTF8));
}

int InstallDefaultFiles(const std::string& resourceFolder, const std::string& targetFolder)
{
    QString root = QString::fromStdString(resourceFolder);
    while (root.endsWith('/'))
        root.chop(1);
    // Each shipped file with its path below the folder.
    std::vector<std::pair<QString, std::string>> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString source = it.next();
        files.emplace_back(source, source.mid(root.size() + 1).toStdString());
    }
    const fs::path check = fs::path(targetFolder) / InstalledCheckName;
    const QByteArray before = InstallState(targetFolder, files);
    if (!before.isEmpty() && ReadSmallFile(check) == before)
        return 0;

    InstalledRecord record(fs::path(targetFolder) / InstalledRecordName);
    int copied = 0;
    bool failed = false;
    for (const auto& [source, relative] : files) {
        // Resolved as each comes: a copy may make the folder the next one is matched in.
        const fs::path target = ResolveBelow(targetFolder, SplitProgramPath(relative));
        std::optional<QByteArray> shipped = FileDigest(source);
        if (!shipped) {
            failed = true;
            continue;
        }
        std::error_code error;
        if (fs::exists(target, error)) {
            // A copy is brought up to date only while it is still the one
            // that was installed: what the user changed stays theirs.
            std::optional<QByteArray> present = FileDigest(QString::fromStdString(target.string()));
            std::optional<QByteArray> installed = record.Digest(relative);
            if (present && present == shipped) {
                record.Set(relative, *shipped);
                continue;
            }
            if (!present || !installed || present != installed)
                continue;
        }
        if (CopyResourceFile(source, target)) {
            record.Set(relative, *shipped);
            ++copied;
        } else {
            failed = true;
        }
    }
    if (!record.Save())
        failed = true;
    if (!failed) {
        // Without the check the next install only reads everything again.
        QSaveFile out(QString::fromStdString(check.string()));
        if (out.open(QIODevice::WriteOnly)) {
            out.write(InstallState(targetFolder, files));
            out.commit();
        }
    }
    return failed ? -1 : copied;
}
