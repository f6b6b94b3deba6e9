// The wide calls for modules, names of the machine and the user, and
// opening documents and programs.
#include "platform/os/LastError.h"
#include "platform/rtl/Conversions.h"
#include "widgets/core/UniApi.h"
#include "widgets/core/UniApiInternal.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace uniapi;

namespace {

// Reported for an empty name, for a library dlopen cannot load, and for a module whose path cannot
// be found.
constexpr DWORD ErrorModNotFound = 126;
// Only Uni_GetComputerNameW reports this for a short buffer; Uni_GetUserNameW uses
// ERROR_INSUFFICIENT_BUFFER.
constexpr DWORD ErrorBufferOverflow = 111;

// readlink writes no terminator, so the returned length n builds the string. Failure (-1) or an
// empty link gives an empty string, which callers treat as "no path".
std::string ProgramFile()
{
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

bool IsUrl(const WideString& text)
{
    const size_t colon = text.find(u':');
    if (colon == WideString::npos || colon < 2) // "C:" is a drive, not a scheme
        return false;
    for (size_t i = 0; i < colon; ++i) {
        const WideChar c = text[i];
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (i > 0 && c >= u'0' && c <= u'9') ||
              (i > 0 && (c == u'+' || c == u'-' || c == u'.'))))
            return false;
    }
    return true;
}

} // namespace

HMODULE Uni_LoadLibraryW(const WideChar* LibFileName)
{
    if (!LibFileName || !*LibFileName) {
        SetLastError(ErrorModNotFound);
        return 0;
    }
    const WideString name(LibFileName);
    // A bare name is looked up where the system looks for libraries.
    const std::string path =
        name.find_first_of(u"\\/") == WideString::npos ? UTF8Encode(name) : Native(LibFileName);
    // RTLD_NOW resolves every symbol now, so a library with unresolved symbols fails here and not
    // at a later call. RTLD_LOCAL keeps its symbols from serving later loads.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        SetLastError(ErrorModNotFound);
        return 0;
    }
    return HMODULE(handle);
}

// The file handle and flags are ignored; loading is the same as Uni_LoadLibraryW.
HMODULE Uni_LoadLibraryExW(const WideChar* LibFileName, HANDLE, DWORD)
{
    return Uni_LoadLibraryW(LibFileName);
}

BOOL Uni_FreeLibrary(HMODULE Module)
{
    // A zero handle and a failing dlclose both report ERROR_INVALID_HANDLE.
    if (Module == 0 || dlclose(reinterpret_cast<void*>(Module)) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

DWORD Uni_GetModuleFileNameW(HMODULE Module, WideChar* FileName, DWORD Size)
{
    std::string path;
    if (Module == 0 || Module == MainInstance) {
        path = ProgramFile();
    } else {
        link_map* map = nullptr;
        if (dlinfo(reinterpret_cast<void*>(Module), RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
            path = map->l_name;
    }
    if (path.empty()) {
        SetLastError(ErrorModNotFound);
        return 0;
    }
    const WideString name = FromNative(path);
    // With a 10-character path, Size 11 copies the 10 characters plus a terminator and returns 10.
    // Size 10 copies them unterminated and also returns 10, so only the error code or the result
    // equalling Size tells the two apart.
    if (Size > name.size()) {
        std::copy(name.begin(), name.end(), FileName);
        FileName[name.size()] = 0;
        return DWORD(name.size());
    }
    // Cut to the buffer, without a terminator.
    std::copy(name.begin(), name.begin() + long(Size), FileName);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return Size;
}

BOOL Uni_GetComputerNameW(WideChar* Buffer, DWORD* Size)
{
    if (!Size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    char host[256] = {};
    // Passing one less than the zeroed buffer's size keeps a terminator even if the name is cut.
    if (gethostname(host, sizeof host - 1) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    std::string name(host);
    // Keeps the text before the first dot: "node1.lan" gives "node1". With no dot, find gives npos
    // and substr keeps the whole name.
    name = name.substr(0, name.find('.'));
    const WideString wide = UTF8Decode(name);
    // A short buffer gets the length with its terminator (6 for "node1"). Success stores the
    // length without it (5).
    if (!Buffer || *Size <= wide.size()) {
        *Size = DWORD(wide.size() + 1);
        SetLastError(ErrorBufferOverflow);
        return FALSE;
    }
    std::copy(wide.begin(), wide.end(), Buffer);
    Buffer[wide.size()] = 0;
    *Size = DWORD(wide.size());
    return TRUE;
}

BOOL Uni_GetUserNameW(WideChar* Buffer, DWORD* Size)
{
    if (!Size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string name;
    // If neither the passwd entry nor USER gives a name, the call succeeds with an empty string.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        name = entry->pw_name;
    else if (const char* user = std::getenv("USER"))
        name = user;
    const WideString wide = UTF8Decode(name);
    // Unlike the computer name, *Size counts the terminator both on failure and on success: "root"
    // gives 5.
    if (!Buffer || *Size < wide.size() + 1) {
        *Size = DWORD(wide.size() + 1);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::copy(wide.begin(), wide.end(), Buffer);
    Buffer[wide.size()] = 0;
    *Size = DWORD(wide.size() + 1);
    return TRUE;
}

intptr_t Uni_ShellExecuteW(void*, const WideChar* Operation, const WideChar* File, const WideChar* Parameters,
                           const WideChar* Directory, int)
{
    // Returned on every success; each failure returns an SE_ERR_ code instead.
    constexpr intptr_t Success = 42;
    const WideString verb = Operation ? WideString(Operation) : WideString();
    // Only a null or empty verb or "open", in any case, is accepted.
    if (!verb.empty() &&
        QString::fromStdU16String(verb).compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return SE_ERR_NOASSOC;
    if (!File || !*File)
        return SE_ERR_FNF;
    const WideString file(File);
    // Documents and addresses are handed to the desktop, which needs the GUI.
    const bool desktop = qGuiApp != nullptr;
    if (IsUrl(file))
        return desktop && QDesktopServices::openUrl(QUrl(QString::fromStdU16String(file))) ? Success
                                                                                           : SE_ERR_NOASSOC;
    const std::string path = Native(File);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return SE_ERR_FNF;
    const QString program = QString::fromStdString(path);
    // A non-folder the caller may execute is started detached, with Parameters split by
    // QProcess::splitCommand. An empty Directory leaves folder empty, which QProcess takes as the
    // current directory.
    if (!S_ISDIR(st.st_mode) && access(path.c_str(), X_OK) == 0) {
        const QStringList arguments =
            Parameters ? QProcess::splitCommand(QString::fromStdU16String(Parameters)) : QStringList();
        const QString folder =
            Directory && *Directory ? QString::fromStdString(Native(Directory)) : QString();
        return QProcess::startDetached(program, arguments, folder) ? Success : SE_ERR_ACCESSDENIED;
    }
    // Folders and other files go to the desktop's handler as a file URL.
    return desktop && QDesktopServices::openUrl(QUrl::fromLocalFile(program)) ? Success : SE_ERR_NOASSOC;
}
