// The wide shell, process, icon and version calls on Linux and Qt.
#include "widgets/core/UniApiShell.h"

#include "platform/gui/dialogs/Dialogs.h"
#include "platform/os/LastError.h"
#include "platform/rtl/Conversions.h"
#include "widgets/core/UniApiInternal.h"
#include "widgets/core/WStrUtils.h"
#include "widgets/core/WideCommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace uniapi;

namespace {

// ---------------------------------------------------------------- programs

// A descriptor of the running process (pidfd), or INVALID_HANDLE_VALUE.
HANDLE ProcessDescriptor(qint64 Pid)
{
#ifdef SYS_pidfd_open
    // pidfd_open is called with flags 0 for the child's process id.
    const long fd = syscall(SYS_pidfd_open, pid_t(Pid), 0);
    // A failed call gives INVALID_HANDLE_VALUE.
    return fd >= 0 ? HANDLE(fd) : INVALID_HANDLE_VALUE;
#else
    (void)Pid;
    // Without the system call, no descriptor is available.
    return INVALID_HANDLE_VALUE;
#endif
}

// "NAME=VALUE" strings ended by an empty one.
QProcessEnvironment EnvironmentOf(const void* Block, bool Wide)
{
    // The environment starts empty, so only the block's variables reach the child.
    QProcessEnvironment environment;
    auto add = [&](const QString& entry) {
        // The search for '=' starts at index 1, so a name that begins with '=' keeps it, and the
        // split happens at the next '='.
        const qsizetype equals = entry.indexOf('=', 1); // "=C:=C:\" style names start with "="
        // Entries with no '=' after the first character are dropped.
        if (equals > 0)
            environment.insert(entry.left(equals), entry.mid(equals + 1));
    };
    // Wide blocks are UTF-16; narrow ones go through AnsiToWide.
    if (Wide)
        for (auto* p = static_cast<const WideChar*>(Block); *p; p += WStrLen(p) + 1)
            add(QString::fromStdU16String(WideString(p)));
    else
        for (auto* p = static_cast<const char*>(Block); *p; p += std::strlen(p) + 1)
            add(QString::fromStdU16String(AnsiToWide(p)));
    return environment;
}

// ---------------------------------------------------------------- file operations

// A list of names, each ended by a zero, the list by an empty one.
std::vector<WideString> NameList(const WideChar* List)
{
    std::vector<WideString> names;
    // Null gives an empty list. Each step skips a name and its zero, and an empty name ends the
    // walk.
    if (List)
        for (const WideChar* p = List; *p; p += WStrLen(p) + 1)
            names.emplace_back(p);
    return names;
}

// The files and folders a source names: itself, or what its mask matches.
std::vector<fs::path> Expand(const WideString& Source, bool FilesOnly)
{
    std::vector<fs::path> paths;
    // A name without "*" or "?" is taken as it is.
    if (Source.find_first_of(u"*?") == WideString::npos) {
        const fs::path path = Native(Source.c_str());
        std::error_code error;
        // symlink_status is used so a dangling link still counts as present.
        if (fs::exists(fs::symlink_status(path, error)))
            paths.push_back(path);
        return paths;
    }
    const size_t slash = Source.find_last_of(u"\\/");
    const WideString folder = slash == WideString::npos ? WideString() : Source.substr(0, slash + 1);
    WIN32_FIND_DATAW data;
    // Masks go through the find calls, which sort the names and compare without case.
    const HANDLE find = Uni_FindFirstFileW(Source.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return paths;
    do {
        const WideString name(data.cFileName);
        // Dots are never expanded. FOF_FILESONLY drops folders that a mask matched, not folders
        // named plainly.
        if (name == u"." || name == u".." ||
            (FilesOnly && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)))
            continue;
        // Each path is rebuilt from the source's folder part and the found name.
        paths.push_back(Native((folder + name).c_str()));
    } while (Uni_FindNextFileW(find, &data));
    // The handle is closed here once the loop has run out of matches.
    Uni_FindClose(find);
    return paths;
}

// "name (2).ext", "name (3).ext", ... beside a taken name: the first free one.
fs::path FreeName(const fs::path& Taken)
{
    std::error_code error;
    // The count goes up from 2 until a name is free: "report.txt" becomes "report (2).txt", then
    // "report (3).txt".
    for (int n = 2;; ++n) {
        fs::path candidate = Taken.parent_path() / (Taken.stem().string() + " (" + std::to_string(n) + ")" +
                                                    Taken.extension().string());
        if (!fs::exists(fs::symlink_status(candidate, error)))
            return candidate;
    }
}

// Asks the user (or the box answerer) a yes-or-no question; FOF_SILENT
// operations ask too, as on Windows: only FOF_NOCONFIRMATION answers yes.
bool UserAgrees(const WideString& Text, const WideString& Caption)
{
    // Only IDYES counts as agreement.
    return MessageBoxW(nullptr, Text.c_str(), Caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Carries out one SHFileOperationW call. Op is a reference, so fAnyOperationsAborted and
// hNameMappings are written into the caller's struct. Mappings collects the FOF_RENAMEONCOLLISION
// renames for the handle built at the end of Run.
class TFileOperation {
public:
    explicit TFileOperation(SHFILEOPSTRUCTW& Op) : Op(Op) {}
    int Run();

private:
    // Turns a std error code into the Win32 code that Run returns.
    int Fail(const std::error_code& Error) { return int(Win32ErrorFromErrno(Error.value())); }
    // Marks the operation as aborted and returns ERROR_CANCELLED.
    int Cancel()
    {
        Op.fAnyOperationsAborted = TRUE;
        return int(ERROR_CANCELLED);
    }
    bool Confirm() const { return !(Op.fFlags & FOF_NOCONFIRMATION); }
    // Copies or moves one source to the path it is to have.
    int Transfer(const fs::path& Source, fs::path Target, bool Move);
    int Delete(const fs::path& Source);

    SHFILEOPSTRUCTW& Op;
    std::vector<std::pair<WideString, WideString>> Mappings;
};

int TFileOperation::Transfer(const fs::path& Source, fs::path Target, bool Move)
{
    std::error_code error;
    // The same file is skipped, except under FOF_RENAMEONCOLLISION, where it becomes a copy under
    // a free name.
    if (fs::equivalent(Source, Target, error) && !(Op.fFlags & FOF_RENAMEONCOLLISION))
        return 0; // onto itself: nothing to do
    const bool sourceIsFolder = fs::is_directory(Source, error);
    if (sourceIsFolder) {
        // A folder never goes inside itself.
        const fs::path canonicalSource = fs::weakly_canonical(Source, error);
        const fs::path canonicalTarget = fs::weakly_canonical(Target, error);
        const auto mismatch = std::mismatch(canonicalSource.begin(), canonicalSource.end(),
                                            canonicalTarget.begin(), canonicalTarget.end());
        // The source is a prefix of the target: "/data/a" into "/data/a/b" stops with
        // ERROR_INVALID_PARAMETER.
        if (mismatch.first == canonicalSource.end())
            return int(ERROR_INVALID_PARAMETER);
    }
    if (fs::exists(fs::symlink_status(Target, error))) {
        if (Op.fFlags & FOF_RENAMEONCOLLISION) {
            const fs::path renamed = FreeName(Target);
            // Each rename is recorded as old target to new target.
            Mappings.emplace_back(FromNative(Target.string()), FromNative(renamed.string()));
            Target = renamed;
        } else if (fs::is_directory(Target, error) != sourceIsFolder) {
            // Otherwise a folder onto an existing folder goes on and is merged below without
            // asking.
            return int(ERROR_ALREADY_EXISTS); // a file never replaces a folder, nor a folder a file
        } else if (!sourceIsFolder && Confirm() &&
                   !UserAgrees(u"This folder already contains a file named '" +
                                   FromNative(Target.filename().string()) + u"'.\r\n\r\nReplace it?",
                               u"Confirm File Replace")) {
            // A file asks before it is replaced, unless FOF_NOCONFIRMATION is set; a "no" cancels
            // the whole operation.
            return Cancel();
        }
    }
    // Missing parent folders are made as needed; a failure here shows up in the rename or copy
    // below.
    fs::create_directories(Target.parent_path(), error);
    if (Move) {
        // A rename is tried when the source is a file or the target folder does not exist yet. A
        // folder onto an existing folder is merged by copying instead.
        if (!sourceIsFolder || !fs::exists(Target, error)) {
            fs::rename(Source, Target, error);
            if (!error)
                return 0;
            // rename cannot work across devices, so the copy below runs and the source is removed
            // afterwards.
            if (error != std::errc::cross_device_link)
                return Fail(error);
            error.clear();
        }
    }
    // The folder copy recurses, overwrites files of the same name and copies links as links.
    if (sourceIsFolder)
        fs::copy(Source, Target,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                     fs::copy_options::copy_symlinks,
                 error);
    else
        fs::copy_file(Source, Target, fs::copy_options::overwrite_existing, error);
    if (error)
        return Fail(error);
    // The source is removed only after the copy succeeded, so a failed move keeps it.
    if (Move)
        fs::remove_all(Source, error);
    return error ? Fail(error) : 0;
}

int TFileOperation::Delete(const fs::path& Source)
{
    std::error_code error;
    // With FOF_ALLOWUNDO, the item goes to the trash when possible.
    if (Op.fFlags & FOF_ALLOWUNDO) {
        // The trash lives in the user's data folder, which may not be made yet.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        if (QFile::moveToTrash(QString::fromStdString(Source.string())))
            return 0;
        // No trash here (another file system): gone for good only with the user's word.
        if (Confirm() && !UserAgrees(u"'" + FromNative(Source.filename().string()) +
                                         u"' cannot be moved to the trash.\r\n\r\nDelete it for good?",
                                     u"Confirm File Delete"))
            return Cancel();
    }
    // remove_all deletes a folder together with its contents.
    fs::remove_all(Source, error);
    return error ? Fail(error) : 0;
}

int TFileOperation::Run()
{
    // The outputs are reset before any early return, so the caller never sees values left from an
    // earlier call.
    Op.fAnyOperationsAborted = FALSE;
    Op.hNameMappings = nullptr;
    const std::vector<WideString> sources = NameList(Op.pFrom);
    const std::vector<WideString> targets = NameList(Op.pTo);
    if (sources.empty() || Op.wFunc < FO_MOVE || Op.wFunc > FO_RENAME)
        return int(ERROR_INVALID_PARAMETER);
    const bool filesOnly = Op.fFlags & FOF_FILESONLY;
    std::vector<fs::path> paths;
    // All sources are expanded before anything changes, so a missing plain name fails with nothing
    // done.
    for (const WideString& source : sources) {
        const std::vector<fs::path> found = Expand(source, filesOnly);
        // A missing plain name is an error; a mask that matches nothing is not.
        if (found.empty() && source.find_first_of(u"*?") == WideString::npos)
            return int(ERROR_FILE_NOT_FOUND);
        paths.insert(paths.end(), found.begin(), found.end());
    }
    int result = 0;
    std::error_code error;
    if (Op.wFunc == FO_DELETE) {
        // One question covers the whole batch, naming the item when there is only one.
        if (Confirm() && !paths.empty() &&
            !UserAgrees(paths.size() == 1 ? u"Are you sure you want to delete '" +
                                                FromNative(paths.front().filename().string()) + u"'?"
                                          : u"Are you sure you want to delete these " +
                                                AnsiToWide(std::to_string(paths.size())) + u" items?",
                        u"Confirm File Delete"))
            return Cancel();
        // Deletion stops at the first failure; items already deleted stay deleted.
        for (const fs::path& path : paths)
            if ((result = Delete(path)) != 0)
                break;
    } else if (Op.wFunc == FO_RENAME) {
        // A rename takes exactly one source after expansion and exactly one target.
        if (paths.size() != 1 || targets.size() != 1)
            return int(ERROR_INVALID_PARAMETER);
        // For example, source "/tmp/a.txt" with target "b.txt" gives "/tmp/b.txt".
        fs::path target = Native(targets.front().c_str());
        // A bare new name stays in the source's folder.
        if (targets.front().find_first_of(u"\\/") == WideString::npos)
            target = paths.front().parent_path() / target.filename();
        // An existing target is allowed only when it is the source itself, as in a change of case.
        if (fs::exists(fs::symlink_status(target, error)) && !fs::equivalent(paths.front(), target, error))
            return int(ERROR_ALREADY_EXISTS);
        fs::rename(paths.front(), target, error);
        result = error ? Fail(error) : 0;
    } else {
        const bool move = Op.wFunc == FO_MOVE;
        const bool multiple = Op.fFlags & FOF_MULTIDESTFILES;
        // FOF_MULTIDESTFILES pairs each source with its own target, so the counts must agree.
        if (targets.empty() || (multiple && targets.size() != sources.size()))
            return int(ERROR_INVALID_PARAMETER);
        // The loop stops at the first nonzero result, a cancel included.
        for (size_t i = 0; i < paths.size() && result == 0; ++i) {
            const fs::path& source = paths[i];
            fs::path target;
            if (multiple) {
                target = Native(targets[i].c_str());
            } else {
                const fs::path destination = Native(targets.front().c_str());
                // One plain source and a destination that is no folder: its new name.
                const bool asName = paths.size() == 1 && sources.size() == 1 &&
                                    sources.front().find_first_of(u"*?") == WideString::npos &&
                                    !fs::is_directory(destination, error);
                // Copying "a.txt" to the folder "/backup" gives "/backup/a.txt"; to
                // "/backup/b.txt", which is not a folder, it gives that name.
                target = asName ? destination : destination / source.filename();
            }
            result = Transfer(source, target, move);
        }
    }
    // The handle is made only when asked for and when a rename happened. Uni_SHFreeNameMappings
    // frees it, matching these new, new[] and WStrNew allocations.
    if ((Op.fFlags & FOF_WANTMAPPINGHANDLE) && !Mappings.empty()) {
        auto* handle = new SHNAMEMAPPINGHANDLEW;
        handle->uNumberOfMappings = UINT(Mappings.size());
        handle->lpSHNameMapping = new SHNAMEMAPPINGW[Mappings.size()];
        for (size_t i = 0; i < Mappings.size(); ++i) {
            SHNAMEMAPPINGW& entry = handle->lpSHNameMapping[i];
            entry.pszOldPath = WStrNew(Mappings[i].first.c_str());
            entry.pszNewPath = WStrNew(Mappings[i].second.c_str());
            // Lengths are in UTF-16 units and leave out the terminator.
            entry.cchOldPath = int(Mappings[i].first.size());
            entry.cchNewPath = int(Mappings[i].second.size());
        }
        Op.hNameMappings = handle;
    }
    return result;
}

// ---------------------------------------------------------------- icons

bool IsProgramFile(const std::string& Path)
{
    // The buffer holds 4096 units. A result that fills it is treated as a failure, since the path
    // may be cut.
    WideChar buffer[4096];
    // Module 0 is this program's own file.
    const DWORD length = Uni_GetModuleFileNameW(0, buffer, 4096);
    std::error_code error;
    // equivalent compares the files themselves, so other spellings of the program's path, or links
    // to it, also match.
    return length > 0 && length < 4096 &&
           fs::equivalent(fs::path(UTF8Encode(WideString(buffer, length))), Path, error);
}

// The icon a file holds itself: a picture file's picture, the program's own
// icon for the program; a null icon for other files.
QIcon OwnIcon(const std::string& Path)
{
    // The program's icon is the application's window icon, and a null icon when no GUI application
    // exists.
    if (IsProgramFile(Path))
        return qGuiApp ? QGuiApplication::windowIcon() : QIcon();
    const QString file = QString::fromStdString(Path);
    QImageReader reader(file);
    // Files Qt cannot read as images have no icon of their own.
    if (!reader.canRead())
        return QIcon();
    QIcon icon(file);
    // Raster images report their sizes. SVG files report none yet still scale, so they are kept.
    return icon.availableSizes().isEmpty() && !file.endsWith(".svg", Qt::CaseInsensitive) ? QIcon() : icon;
}

// The icon of a file's type: the desktop theme's, else the style's.
QIcon TypeIcon(const QString& Path, bool Folder, bool Exists)
{
    const QMimeDatabase mimes;
    // A missing file is typed by its extension alone; an existing one by its content as well.
    const QMimeType type = Folder ? mimes.mimeTypeForName("inode/directory")
                                  : mimes.mimeTypeForFile(Path, Exists ? QMimeDatabase::MatchDefault
                                                                       : QMimeDatabase::MatchExtension);
    // The theme's icon for the type is used, else its generic icon.
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    // QFileIconProvider needs a GUI application.
    if (icon.isNull() && qGuiApp) {
        const QFileIconProvider provider;
        icon = Exists ? provider.icon(QFileInfo(Path))
                      : provider.icon(Folder ? QAbstractFileIconProvider::Folder
                                             : QAbstractFileIconProvider::File);
    }
    return icon;
}

// ---------------------------------------------------------------- version data

std::mutex VersionLock;
// Written by SetProgramVersionInfo and read by VersionBlock, both under VersionLock.
TProgramVersionInfo ProgramVersion;

// The block: the fixed part, then name and value pairs (each ended by a
// zero) ended by an empty name.
constexpr char BlockMark[8] = {'V', 'S', '_', 'V', 'E', 'R', '\0', '\0'};

void VersionNumbers(const WideString& Text, DWORD& Ms, DWORD& Ls)
{
    DWORD parts[4] = {};
    size_t start = 0;
    for (int i = 0; i < 4 && start <= Text.size(); ++i) {
        const size_t dot = Text.find(u'.', start);
        DWORD value = 0;
        // Each part reads leading digits only and stops at anything else. Values cap at 0xFFFF, so
        // "70000" becomes 0xFFFF.
        for (size_t k = start; k < std::min(dot, Text.size()) && Text[k] >= u'0' && Text[k] <= u'9'; ++k)
            value = std::min<DWORD>(0xFFFF, value * 10 + DWORD(Text[k] - u'0'));
        parts[i] = value;
        // Parts not given stay 0.
        if (dot == WideString::npos)
            break;
        start = dot + 1;
    }
    Ms = (parts[0] << 16) | parts[1];
    Ls = (parts[2] << 16) | parts[3];
}

std::vector<char> VersionBlock()
{
    // The lock is held while reading ProgramVersion, so a set on another thread cannot change it
    // midway.
    const std::lock_guard lock(VersionLock);
    const TProgramVersionInfo& info = ProgramVersion;
    VS_FIXEDFILEINFO fixed;
    VersionNumbers(info.FileVersion, fixed.dwFileVersionMS, fixed.dwFileVersionLS);
    // The product numbers fall back to the file version when no product version is set; the
    // ProductVersion string below does not.
    VersionNumbers(info.ProductVersion.empty() ? info.FileVersion : info.ProductVersion,
                   fixed.dwProductVersionMS, fixed.dwProductVersionLS);
    // Layout: the mark, the fixed part, the translation DWORD, then the name and value pairs.
    // Uni_VerQueryValueW reads the same order.
    std::vector<char> block(BlockMark, BlockMark + sizeof BlockMark);
    auto append = [&](const void* data, size_t size) {
        const char* bytes = static_cast<const char*>(data);
        block.insert(block.end(), bytes, bytes + size);
    };
    append(&fixed, sizeof fixed);
    const DWORD translation = 0x04B00409; // US English, UTF-16
    append(&translation, sizeof translation);
    const std::pair<const char16_t*, const WideString*> entries[] = {
        {u"CompanyName", &info.CompanyName},       {u"FileDescription", &info.FileDescription},
        {u"FileVersion", &info.FileVersion},       {u"InternalName", &info.InternalName},
        {u"LegalCopyright", &info.LegalCopyright}, {u"OriginalFilename", &info.OriginalFilename},
        {u"ProductName", &info.ProductName},       {u"ProductVersion", &info.ProductVersion},
    };
    for (const auto& [name, value] : entries) {
        // Each name and value is written with its terminating zero, so an empty value is a single
        // zero unit.
        append(name, (WStrLen(name) + 1) * sizeof(WideChar));
        append(value->c_str(), (value->size() + 1) * sizeof(WideChar));
    }
    // An empty name ends the list.
    const WideChar end = 0;
    append(&end, sizeof end);
    return block;
}

// Compares through QString without case.
bool SameText(const WideString& A, const WideString& B)
{
    return QString::fromStdU16String(A).compare(QString::fromStdU16String(B), Qt::CaseInsensitive) == 0;
}

} // namespace

BOOL Uni_CreateProcessW(const WideChar* ApplicationName, WideChar* CommandLine, void*, void*, BOOL,
                        DWORD CreationFlags, void* Environment, const WideChar* CurrentDirectory,
                        STARTUPINFOW*, PROCESS_INFORMATION* ProcessInformation)
{
    // A null command line is treated as empty.
    const WideString line = CommandLine ? WideString(CommandLine) : WideString();
    // Without an application name, the program is the command line's first parameter.
    WideString program =
        ApplicationName && *ApplicationName ? WideString(ApplicationName) : WideParamStrOf(line, 0);
    if (program.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A bare name is looked up where the system looks for programs.
    QString path = program.find_first_of(u"\\/") == WideString::npos
                       ? QStandardPaths::findExecutable(QString::fromStdU16String(program))
                       : QString::fromStdString(Native(program.c_str()));
    // The program must be an existing file.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // Execute permission is checked separately so it can report ERROR_ACCESS_DENIED.
    if (!QFileInfo(path).isExecutable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    QStringList arguments;
    const int count = WideParamCountOf(line);
    // Parameters from 1 on become the arguments; parameter 0, the program, is not passed again.
    for (int i = 1; i <= count; ++i)
        arguments << QString::fromStdU16String(WideParamStrOf(line, i));
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    if (CurrentDirectory && *CurrentDirectory)
        process.setWorkingDirectory(QString::fromStdString(Native(CurrentDirectory)));
    // Without a block, QProcess passes on its default environment.
    if (Environment)
        process.setProcessEnvironment(EnvironmentOf(Environment, CreationFlags & CREATE_UNICODE_ENVIRONMENT));
    qint64 pid = 0;
    // startDetached leaves the child running on its own after the QProcess object goes out of
    // scope. Any start failure is reported as ERROR_ACCESS_DENIED.
    if (!process.startDetached(&pid)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (ProcessInformation) {
        // hProcess is INVALID_HANDLE_VALUE when no pidfd can be had; there is never a thread
        // handle.
        ProcessInformation->hProcess = ProcessDescriptor(pid);
        ProcessInformation->hThread = INVALID_HANDLE_VALUE;
        ProcessInformation->dwProcessId = DWORD(pid);
        ProcessInformation->dwThreadId = 0;
    }
    return TRUE;
}

int Uni_SHFileOperationW(SHFILEOPSTRUCTW* FileOp)
{
    if (!FileOp)
        return int(ERROR_INVALID_PARAMETER);
    // The operation object lives only for this call.
    return TFileOperation(*FileOp).Run();
}

void Uni_SHFreeNameMappings(void* NameMappings)
{
    auto* handle = static_cast<SHNAMEMAPPINGHANDLEW*>(NameMappings);
    // Null is accepted and ignored.
    if (!handle)
        return;
    // Frees what Run allocated: the strings, then the array, then the handle.
    for (UINT i = 0; i < handle->uNumberOfMappings; ++i) {
        WStrDispose(handle->lpSHNameMapping[i].pszOldPath);
        WStrDispose(handle->lpSHNameMapping[i].pszNewPath);
    }
    delete[] handle->lpSHNameMapping;
    delete handle;
}

void ILFree(PIDLIST_ABSOLUTE List)
{
    // delete on null does nothing.
    delete List;
}

BOOL Uni_SHGetPathFromIDListW(PIDLIST_ABSOLUTE List, WideChar* Path)
{
    // A path too long to fit MAX_PATH units with its terminator fails, leaving an empty string
    // when Path is given.
    if (!List || !Path || List->Path.size() >= MAX_PATH) {
        if (Path)
            Path[0] = 0;
        return FALSE;
    }
    // The check above guarantees the path fits, so CopyOut always copies it.
    CopyOut(List->Path, Path, MAX_PATH);
    return TRUE;
}

DWORD_PTR Uni_SHGetFileInfoW(const WideChar* Path, DWORD FileAttributes, SHFILEINFOW* Info, UINT InfoSize,
                             UINT Flags)
{
    // When Info is given, InfoSize must cover the whole struct.
    if (!Path || !*Path || (Info && InfoSize < sizeof(SHFILEINFOW))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string native = Native(Path);
    const QFileInfo file(QString::fromStdString(native));
    // SHGFI_USEFILEATTRIBUTES means the file need not exist. The folder, hidden and read-only
    // states then come from FileAttributes, and the type from the extension.
    const bool useAttributes = Flags & SHGFI_USEFILEATTRIBUTES;
    // A dangling link counts as present through isSymLink.
    if (!useAttributes && !file.exists() && !file.isSymLink()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    const bool folder = useAttributes ? (FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 : file.isDir();
    // Without Info, the call only confirms the file and returns 1.
    if (!Info)
        return 1;
    *Info = SHFILEINFOW();
    if (Flags & SHGFI_DISPLAYNAME) {
        // A root such as "/" has an empty file name, so the whole path is shown.
        const QString name = file.fileName().isEmpty() ? file.absoluteFilePath() : file.fileName();
        const WideString wide = name.toStdU16String().substr(0, MAX_PATH - 1);
        CopyOut(wide, Info->szDisplayName, MAX_PATH);
    }
    if (Flags & SHGFI_TYPENAME) {
        const QMimeDatabase mimes;
        const QMimeType type =
            folder ? mimes.mimeTypeForName("inode/directory")
                   : mimes.mimeTypeForFile(file.filePath(), useAttributes ? QMimeDatabase::MatchExtension
                                                                          : QMimeDatabase::MatchDefault);
        // The type name is cut to 79 units so the 80-unit field keeps its terminator.
        CopyOut(type.comment().toStdU16String().substr(0, 79), Info->szTypeName, 80);
    }
    if (Flags & SHGFI_ATTRIBUTES) {
        // Every item gets these capabilities; the other bits depend on the file or on the given
        // attributes.
        DWORD attributes =
            SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
        if (folder)
            attributes |= SFGAO_FOLDER;
        if (!useAttributes) {
            if (file.isHidden())
                attributes |= SFGAO_HIDDEN;
            if (file.isSymLink())
                attributes |= SFGAO_LINK;
            if (!file.isWritable())
                attributes |= SFGAO_READONLY;
        } else {
            if (FileAttributes & FILE_ATTRIBUTE_HIDDEN)
                attributes |= SFGAO_HIDDEN;
            if (FileAttributes & FILE_ATTRIBUTE_READONLY)
                attributes |= SFGAO_READONLY;
        }
        Info->dwAttributes = attributes;
    }
    if (Flags & SHGFI_ICON) {
        // Icons of their own are used only for real files, not folders; attribute-only queries and
        // folders use the type icon.
        QIcon icon = useAttributes || folder ? QIcon() : OwnIcon(native);
        if (icon.isNull())
            icon = TypeIcon(file.filePath(), folder, !useAttributes);
        // The handle keeps the whole icon (every size, the vector), so it
        // draws sharp at the 16 or 32 pixels asked for and at any scale.
        Info->hIcon = CreateIconHandle(icon);
    }
    return 1;
}

UINT Uni_ExtractIconExW(const WideChar* File, int Index, HICON* Large, HICON* Small, UINT Icons)
{
    if (!File || !*File)
        return 0;
    const std::string native = Native(File);
    const QIcon icon = OwnIcon(native);
    // A file has at most one icon here.
    const UINT count = icon.isNull() ? 0 : 1;
    // Index -1 with no output arrays asks only for the count.
    if (Index == -1 && !Large && !Small)
        return count;
    // Only index 0 exists, and a request for zero icons writes nothing.
    if (Index < 0 || UINT(Index) >= count || Icons == 0)
        return 0;
    // The large and the small slot get handles to the same icon.
    if (Large)
        Large[0] = CreateIconHandle(icon);
    if (Small)
        Small[0] = CreateIconHandle(icon);
    return 1;
}

HICON Uni_ExtractAssociatedIconW(HINSTANCE, WideChar* IconPath, WORD* IconIndex)
{
    if (!IconPath || !*IconPath)
        return nullptr;
    const std::string native = Native(IconPath);
    const QFileInfo file(QString::fromStdString(native));
    if (!file.exists()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // The index is always 0, the only one there is.
    if (IconIndex)
        *IconIndex = 0;
    QIcon icon = file.isDir() ? QIcon() : OwnIcon(native);
    // The type icon is looked up as existing, since the file was found.
    if (icon.isNull())
        icon = TypeIcon(file.filePath(), file.isDir(), true);
    return CreateIconHandle(icon);
}

void SetProgramVersionInfo(const TProgramVersionInfo& Info)
{
    const std::lock_guard lock(VersionLock);
    // The info is copied under the lock so VersionBlock always sees one complete set.
    ProgramVersion = Info;
}

DWORD Uni_GetFileVersionInfoSizeW(const WideChar* FileName, DWORD* Handle)
{
    // Handle is always zeroed and carries nothing.
    if (Handle)
        *Handle = 0;
    // Only the running program has version data; any other file gives
    // ERROR_RESOURCE_TYPE_NOT_FOUND.
    if (!FileName || !*FileName || !IsProgramFile(Native(FileName))) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    // The block is built just to measure it, so the size follows the current version strings.
    return DWORD(VersionBlock().size());
}

BOOL Uni_GetFileVersionInfoW(const WideChar* FileName, DWORD, DWORD Length, void* Data)
{
    if (!FileName || !*FileName || !IsProgramFile(Native(FileName))) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    const std::vector<char> block = VersionBlock();
    if (!Data || Length < block.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(Data, block.data(), block.size());
    return TRUE;
}

BOOL Uni_VerQueryValueW(const void* Block, const WideChar* SubBlock, void** Buffer, UINT* Length)
{
    // The mark check refuses blocks not built by VersionBlock.
    if (!Block || !SubBlock || !Buffer || !Length || std::memcmp(Block, BlockMark, sizeof BlockMark) != 0)
        return FALSE;
    const char* base = static_cast<const char*>(Block);
    auto* fixed = const_cast<char*>(base + sizeof BlockMark);
    char* translation = fixed + sizeof(VS_FIXEDFILEINFO);
    WideString path(SubBlock);
    // Forward slashes are accepted as separators.
    std::replace(path.begin(), path.end(), u'/', u'\\');
    // The root path asks for the fixed part. Every pointer returned points into the caller's
    // block.
    if (path == u"\\") {
        *Buffer = fixed;
        *Length = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }
    if (SameText(path, u"\\VarFileInfo\\Translation")) {
        *Buffer = translation;
        *Length = sizeof(DWORD);
        return TRUE;
    }
    // "\StringFileInfo\<language and code page>\<name>": the one table there is.
    const WideString prefix = u"\\StringFileInfo\\";
    // Any path not under "\StringFileInfo\" is unknown.
    if (path.size() <= prefix.size() || !SameText(path.substr(0, prefix.size()), prefix))
        return FALSE;
    const size_t slash = path.find(u'\\', prefix.size());
    // The language segment must name the one table, compared without case.
    if (slash == WideString::npos ||
        !SameText(path.substr(prefix.size(), slash - prefix.size()), u"040904B0"))
        return FALSE;
    // The rest after the segment is the value name, such as "ProductName".
    const WideString name = path.substr(slash + 1);
    // The texts are UTF-16 units stored at even offsets of the block.
    auto* entry = reinterpret_cast<WideChar*>(translation + sizeof(DWORD));
    // Walks the name and value pairs until the empty name that ends the list.
    while (*entry) {
        WideChar* value = entry + WStrLen(entry) + 1;
        const size_t valueLength = WStrLen(value);
        // The returned Length counts the value's characters, its terminator included.
        if (SameText(entry, name)) {
            *Buffer = value;
            *Length = UINT(valueLength + 1);
            return TRUE;
        }
        // Skips the value and its zero to reach the next name.
        entry = value + valueLength + 1;
    }
    return FALSE;
}
