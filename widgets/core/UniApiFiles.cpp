// The wide file and folder calls on POSIX.
#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/rtl/Conversions.h"
#include "widgets/core/UniApi.h"
#include "widgets/core/UniApiInternal.h"

#include <QChar>
#include <QDir>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace uniapi {

// Null and empty names both become the conversion of an empty wide string, so a null name gives
// the same result as "".
std::string Native(const WideChar* Name)
{
    return NativePathFromWide(Name ? WideString(Name) : WideString());
}

WideString FromNative(const std::string& Path)
{
    // Native bytes are decoded as UTF-8.
    return UTF8Decode(Path);
}

bool Fail(const std::string& Path)
{
    // errno is copied first because the folder check below can overwrite it.
    const int error = errno;
    std::error_code ignored;
    // ENOENT is split in two: a missing parent folder gives ERROR_PATH_NOT_FOUND, and a missing
    // last part falls to the general mapping. For example, "/no/such/f" with "/no" absent gives
    // ERROR_PATH_NOT_FOUND.
    if (error == ENOENT && !fs::is_directory(fs::path(Path).parent_path(), ignored))
        SetLastError(ERROR_PATH_NOT_FOUND);
    else
        SetLastError(Win32ErrorFromErrno(error));
    // The result is always false, so callers can write "call() == 0 || Fail(path)" and return that
    // value as FALSE.
    return false;
}

DWORD CopyOut(const WideString& Text, WideChar* Buffer, DWORD Size)
{
    // The buffer needs room for the terminator too. "abc" with Size 4 is copied and 3 is returned;
    // with Size 3 or a null Buffer nothing is written and 4 is returned.
    if (Buffer && Size > Text.size()) {
        std::copy(Text.begin(), Text.end(), Buffer);
        Buffer[Text.size()] = 0;
        return DWORD(Text.size());
    }
    return DWORD(Text.size() + 1);
}

} // namespace uniapi

using namespace uniapi;

namespace {

bool IsEmptyName(const WideChar* Name)
{
    // The error is set here, so callers only return their own failure value.
    if (!Name || !*Name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return true;
    }
    return false;
}

std::string WithoutTrailingSlash(std::string path)
{
    // It stops at one character so "/" stays the root. "a//" becomes "a", so later steps see the
    // bare name.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// 100-nanosecond steps since 1601-01-01 UTC.
FILETIME ToFileTime(const timespec& t)
{
    // Worked through: tv_sec 0 gives 11644473600 × 10,000,000 = 116444736000000000 ticks, and
    // nanoseconds add in whole 100 ns steps.
    constexpr uint64_t EpochDifference = 11644473600ULL; // seconds from 1601 to 1970
    const uint64_t ticks =
        (uint64_t(int64_t(t.tv_sec) + int64_t(EpochDifference)) * 10000000ULL) + uint64_t(t.tv_nsec / 100);
    // FILETIME holds the low half first.
    return {DWORD(ticks & 0xFFFFFFFF), DWORD(ticks >> 32)};
}

DWORD AttributesOf(const std::string& name, const struct stat& st)
{
    // Every non-folder gets the archive bit; nothing here clears it.
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // Only the owner's write bit counts, so a file writable by its group alone still reads as
    // read-only.
    if (!(st.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // Dot names are hidden except "." (too short) and "..". ".profile" is hidden; "." and ".." are
    // not.
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

void FillFindData(const std::string& name, const struct stat& st, WIN32_FIND_DATAW& data)
{
    // The struct is reset first, so fields not set below are zero: the size of folders and the
    // rest of cFileName, which also gives its terminator.
    data = WIN32_FIND_DATAW();
    data.dwFileAttributes = AttributesOf(name, st);
    data.ftCreationTime = ToFileTime(st.st_ctim);
    data.ftLastAccessTime = ToFileTime(st.st_atim);
    data.ftLastWriteTime = ToFileTime(st.st_mtim);
    // Folders keep size 0.
    if (!S_ISDIR(st.st_mode)) {
        data.nFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
        data.nFileSizeLow = DWORD(uint64_t(st.st_size) & 0xFFFFFFFF);
    }
    // The name is cut to MAX_PATH - 1 units so a zero from the reset stays behind it.
    WideString wide = FromNative(name).substr(0, MAX_PATH - 1);
    std::copy(wide.begin(), wide.end(), data.cFileName);
}

// "*" any run, "?" one character, compared without case; "*.*" is everything.
bool MatchesMask(const QString& name, const QString& mask)
{
    // The two match-all masks skip the table work.
    if (mask == QLatin1String("*.*") || mask == QLatin1String("*"))
        return true;
    // memo holds results and known marks which (n, m) pairs are done, so each of the
    // (name+1)×(mask+1) states is worked out once and runs of "*" do not retry the same suffixes.
    std::vector<std::vector<bool>> memo(size_t(name.size()) + 1, std::vector<bool>(size_t(mask.size()) + 1));
    std::vector<std::vector<bool>> known(size_t(name.size()) + 1, std::vector<bool>(size_t(mask.size()) + 1));
    // match(n, m) tells whether the name from n matches the mask from m.
    auto match = [&](auto&& self, qsizetype n, qsizetype m) -> bool {
        if (known[size_t(n)][size_t(m)])
            return memo[size_t(n)][size_t(m)];
        bool result;
        // A used-up mask matches only a used-up name. A "*" either matches nothing or takes one
        // name character and stays. Other mask characters must match one name character, "?" any,
        // the rest after case folding. For example, "a.TXT" against "*.txt": the star takes "a",
        // then "." and "txt" match after folding.
        if (m == mask.size())
            result = n == name.size();
        else if (mask[m] == u'*')
            result = self(self, n, m + 1) || (n < name.size() && self(self, n + 1, m));
        else
            result = n < name.size() &&
                     (mask[m] == u'?' ||
                      QChar::toCaseFolded(mask[m].unicode()) == QChar::toCaseFolded(name[n].unicode())) &&
                     self(self, n + 1, m + 1);
        // The result is stored after the recursion, so later visits return it at once.
        known[size_t(n)][size_t(m)] = true;
        memo[size_t(n)][size_t(m)] = result;
        return result;
    };
    return match(match, 0, 0);
}

// One open search: the folder, the mask, the names read once at the start, and the index of the
// next name to test. Changes to the folder after the listing are not seen.
struct TFindState {
    std::string Folder;
    QString Mask;
    std::vector<std::string> Names;
    size_t Next = 0;
};

// Open searches, keyed by the handle given out; Lock guards both members.
struct TFindTable {
    std::mutex Lock;
    std::map<HANDLE, std::unique_ptr<TFindState>> States;
    // Handles count up from this value.
    HANDLE NextHandle = 0x10000;
};

TFindTable& FindTable()
{
    // The table is built on first use; a function-local static is initialised once even with many
    // threads.
    static TFindTable table;
    return table;
}

// The next entry of a search that matches its mask; false at the end.
bool NextMatch(TFindState& state, WIN32_FIND_DATAW& data)
{
    // Next advances before the test, so a name is never returned twice and a failed name is not
    // retried.
    while (state.Next < state.Names.size()) {
        const std::string& name = state.Names[state.Next++];
        if (!MatchesMask(QString::fromStdString(name), state.Mask))
            continue;
        struct stat st;
        // A name removed since the listing fails lstat and is skipped. lstat reports a link
        // itself, not its target.
        if (lstat((state.Folder + "/" + name).c_str(), &st) != 0)
            continue;
        FillFindData(name, st, data);
        return true;
    }
    return false;
}

} // namespace

// The Windows open is mapped onto open(2); the handle given back is the file descriptor itself.
HANDLE Uni_CreateFileW(const WideChar* FileName, DWORD DesiredAccess, DWORD ShareMode, void*,
                       DWORD CreationDisposition, DWORD, HANDLE)
{
    if (IsEmptyName(FileName))
        return INVALID_HANDLE_VALUE;
    const std::string path = Native(FileName);
    int flags = O_CLOEXEC;
    // With neither flag the file opens read-only.
    const bool read = DesiredAccess & GENERIC_READ, write = DesiredAccess & GENERIC_WRITE;
    flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    struct stat st;
    // Whether the file existed is recorded before opening; the folder check and the
    // ERROR_ALREADY_EXISTS report below use it.
    const bool existed = stat(path.c_str(), &st) == 0;
    // CREATE_NEW relies on O_EXCL to fail with EEXIST when the file is there. OPEN_EXISTING and
    // TRUNCATE_EXISTING lack O_CREAT, so a missing file fails.
    switch (CreationDisposition) {
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING:
        break;
    // Any other disposition is refused before the file system is touched.
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // A folder cannot be opened as a file and gives ERROR_ACCESS_DENIED.
    if (existed && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // The 0666 mode is narrowed by the umask for a newly made file.
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            SetLastError(ERROR_FILE_EXISTS);
        else
            Fail(path);
        return INVALID_HANDLE_VALUE;
    }
    // Sharing is mapped to advisory flock. FILE_SHARE_WRITE asks for no lock, FILE_SHARE_READ
    // alone for a shared lock, and no sharing for an exclusive one. LOCK_NB makes a held lock fail
    // at once instead of waiting. Only other flock users are kept out.
    const int lock = (ShareMode & FILE_SHARE_WRITE) ? 0 : (ShareMode & FILE_SHARE_READ) ? LOCK_SH : LOCK_EX;
    if (lock && ::flock(fd, lock | LOCK_NB) != 0) {
        ::close(fd);
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    // Emptied only once the lock is ours, so a file in use elsewhere survives.
    const bool truncate = CreationDisposition == CREATE_ALWAYS || CreationDisposition == TRUNCATE_EXISTING;
    if (truncate && ::ftruncate(fd, 0) != 0) {
        Fail(path);
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    // The two "always" dispositions report an existing file through the last error while still
    // succeeding.
    const bool reportsExisting = CreationDisposition == CREATE_ALWAYS || CreationDisposition == OPEN_ALWAYS;
    SetLastError(existed && reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return HANDLE(fd);
}

BOOL Uni_CloseHandle(HANDLE Handle)
{
    // Negative values are refused without calling close.
    if (Handle < 0 || ::close(int(Handle)) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL Uni_SetCurrentDirectoryW(const WideChar* PathName)
{
    if (IsEmptyName(PathName))
        return FALSE;
    const std::string path = Native(PathName);
    // chdir changes the current folder of the whole process, which all threads share.
    return chdir(path.c_str()) == 0 || Fail(path);
}

DWORD Uni_GetCurrentDirectoryW(DWORD BufferLength, WideChar* Buffer)
{
    std::error_code error;
    // The error_code overload returns a failure instead of throwing it.
    fs::path current = fs::current_path(error);
    if (error) {
        SetLastError(Win32ErrorFromErrno(error.value()));
        return 0;
    }
    // Returns the length, or the size needed when BufferLength is too small, as CopyOut does.
    return CopyOut(FromNative(current.string()), Buffer, BufferLength);
}

BOOL Uni_CreateDirectoryW(const WideChar* PathName, void*)
{
    if (IsEmptyName(PathName))
        return FALSE;
    // Trailing slashes are dropped so that Fail checks the parent of the real last part. For
    // "a/b/" that is "a", not "a/b".
    const std::string path = WithoutTrailingSlash(Native(PathName));
    // The 0777 mode is narrowed by the umask.
    if (mkdir(path.c_str(), 0777) == 0)
        return TRUE;
    // EEXIST covers an existing file of that name as well as an existing folder.
    if (errno == EEXIST) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    return Fail(path);
}

BOOL Uni_RemoveDirectoryW(const WideChar* PathName)
{
    if (IsEmptyName(PathName))
        return FALSE;
    const std::string path = WithoutTrailingSlash(Native(PathName));
    return rmdir(path.c_str()) == 0 || Fail(path);
}

BOOL Uni_DeleteFileW(const WideChar* FileName)
{
    if (IsEmptyName(FileName))
        return FALSE;
    const std::string path = Native(FileName);
    struct stat st;
    // A folder is refused with ERROR_ACCESS_DENIED. lstat is used, so a link to a folder is
    // deleted as a link.
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return unlink(path.c_str()) == 0 || Fail(path);
}

BOOL Uni_MoveFileW(const WideChar* ExistingFileName, const WideChar* NewFileName)
{
    if (IsEmptyName(ExistingFileName) || IsEmptyName(NewFileName))
        return FALSE;
    const std::string from = Native(ExistingFileName), to = Native(NewFileName);
    struct stat a, b;
    // An existing target fails unless it is the source file itself, that is, the same device and
    // inode under another spelling.
    if (lstat(to.c_str(), &b) == 0) {
        // Another case of the same name renames the file to that case.
        if (lstat(from.c_str(), &a) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        // The last part comes from the caller's text, not from the native path, so its exact case
        // is kept. "dir/Readme.TXT" gives "Readme.TXT", placed in the parent folder of to.
        const WideString given(NewFileName);
        const size_t cut = given.find_last_of(u"\\/");
        const std::string newName = UTF8Encode(cut == WideString::npos ? given : given.substr(cut + 1));
        const std::string target = (fs::path(to).parent_path() / newName).string();
        return std::rename(from.c_str(), target.c_str()) == 0 || Fail(from);
    }
    // RENAME_NOREPLACE makes the refusal to overwrite part of the rename itself.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return TRUE;
    if (errno == EEXIST) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    // EINVAL here means the flag is not accepted; only in that case does a plain rename run.
    if (errno != EINVAL)
        return Fail(from);
    return std::rename(from.c_str(), to.c_str()) == 0 || Fail(from);
}

BOOL Uni_CopyFileW(const WideChar* ExistingFileName, const WideChar* NewFileName, BOOL FailIfExists)
{
    if (IsEmptyName(ExistingFileName) || IsEmptyName(NewFileName))
        return FALSE;
    const std::string from = Native(ExistingFileName), to = Native(NewFileName);
    std::error_code error;
    if (!fs::is_regular_file(from, error)) {
        // A missing source, or a status that cannot be read, gives ERROR_FILE_NOT_FOUND. A source
        // that exists but is not a regular file, such as a folder, gives ERROR_ACCESS_DENIED.
        SetLastError(error || !fs::exists(from, error) ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Without FailIfExists, an existing target is replaced by the rename below.
    if (fs::exists(to, error) && FailIfExists) {
        SetLastError(ERROR_FILE_EXISTS);
        return FALSE;
    }
    // Copied into a new file beside the target first, so a failed copy leaves
    // the old target whole.
    std::string temporary = to + ".XXXXXX";
    // mkstemp replaces the six X's in place and creates the file, reserving the name. The file is
    // closed at once because copy_file writes it by name.
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return Fail(to);
    ::close(fd);
    // A rename inside one folder replaces the target in one step.
    if (!fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error) ||
        std::rename(temporary.c_str(), to.c_str()) != 0) {
        // error is set only by copy_file; a failed rename leaves it clear, and errno tells why.
        if (error)
            SetLastError(Win32ErrorFromErrno(error.value()));
        else
            Fail(to);
        // The partial temporary file is removed; the result of the removal is not checked.
        fs::remove(temporary, error);
        return FALSE;
    }
    return TRUE;
}

DWORD Uni_GetFileAttributesW(const WideChar* FileName)
{
    if (IsEmptyName(FileName))
        return INVALID_FILE_ATTRIBUTES;
    const std::string path = Native(FileName);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        Fail(path);
        return INVALID_FILE_ATTRIBUTES;
    }
    // The name is taken after trailing slashes are dropped, so "dir/.cache/" still counts as
    // hidden. stat follows links, so a link reports its target.
    return AttributesOf(fs::path(WithoutTrailingSlash(path)).filename().string(), st);
}

BOOL Uni_SetFileAttributesW(const WideChar* FileName, DWORD FileAttributes)
{
    if (IsEmptyName(FileName))
        return FALSE;
    const std::string path = Native(FileName);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return Fail(path);
    // Permission, setuid, setgid and sticky bits are kept; the file type bits are dropped.
    mode_t mode = st.st_mode & 07777;
    // Read-only clears write for everyone. Clearing read-only restores only the owner's write bit,
    // leaving group and other as they were.
    if (FileAttributes & FILE_ATTRIBUTE_READONLY)
        mode &= mode_t(~(S_IWUSR | S_IWGRP | S_IWOTH));
    else
        mode |= S_IWUSR;
    return chmod(path.c_str(), mode) == 0 || Fail(path);
}

BOOL Uni_GetDiskFreeSpaceW(const WideChar* RootPathName, DWORD* SectorsPerCluster, DWORD* BytesPerSector,
                           DWORD* NumberOfFreeClusters, DWORD* TotalNumberOfClusters)
{
    // With no root given, the current folder is used.
    const std::string path = RootPathName && *RootPathName ? Native(RootPathName) : std::string(".");
    struct statvfs vfs;
    if (statvfs(path.c_str(), &vfs) != 0)
        return Fail(path);
    // Sectors are fixed at 512 bytes; a cluster is the fragment size, but never less than one
    // sector.
    constexpr DWORD SectorSize = 512;
    const uint64_t cluster = std::max<uint64_t>(vfs.f_frsize, SectorSize);
    // For example, f_frsize 4096 gives 8 sectors per cluster and one cluster per block. f_frsize
    // 256 gives a 512-byte cluster, so 1000 blocks become 500 clusters. Counts above 0xFFFFFFFF
    // are clamped.
    auto clusters = [&](uint64_t blocks) {
        return DWORD(std::min<uint64_t>(blocks * vfs.f_frsize / cluster, 0xFFFFFFFF));
    };
    if (SectorsPerCluster)
        *SectorsPerCluster = DWORD(cluster / SectorSize);
    if (BytesPerSector)
        *BytesPerSector = SectorSize;
    // f_bavail counts the blocks free to unprivileged users, not all free blocks.
    if (NumberOfFreeClusters)
        *NumberOfFreeClusters = clusters(vfs.f_bavail);
    if (TotalNumberOfClusters)
        *TotalNumberOfClusters = clusters(vfs.f_blocks);
    return TRUE;
}

BOOL Uni_GetVolumeInformationW(const WideChar* RootPathName, WideChar* VolumeNameBuffer, DWORD VolumeNameSize,
                               DWORD* VolumeSerialNumber, DWORD* MaximumComponentLength,
                               DWORD* FileSystemFlags, WideChar* FileSystemNameBuffer,
                               DWORD FileSystemNameSize)
{
    const std::string path = RootPathName && *RootPathName ? Native(RootPathName) : std::string(".");
    struct statvfs vfs;
    if (statvfs(path.c_str(), &vfs) != 0)
        return Fail(path);
    // QStorageInfo supplies the volume label and the file system type; statvfs has already
    // accepted the path.
    QStorageInfo storage(QString::fromStdString(path));
    const WideString volume = storage.name().toStdU16String();
    const WideString system = QString::fromUtf8(storage.fileSystemType()).toStdU16String();
    // Both sizes are checked before either buffer is written, so a failure leaves both untouched.
    // Each size must be above the text's length to hold the terminator.
    if ((VolumeNameBuffer && VolumeNameSize <= volume.size()) ||
        (FileSystemNameBuffer && FileSystemNameSize <= system.size())) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    CopyOut(volume, VolumeNameBuffer, VolumeNameSize);
    CopyOut(system, FileSystemNameBuffer, FileSystemNameSize);
    // The serial number is the low 32 bits of the file system id.
    if (VolumeSerialNumber)
        *VolumeSerialNumber = DWORD(vfs.f_fsid & 0xFFFFFFFF);
    if (MaximumComponentLength)
        *MaximumComponentLength = DWORD(vfs.f_namemax);
    if (FileSystemFlags)
        *FileSystemFlags = 0x1 | 0x2 | 0x4; // case-sensitive search, case kept, Unicode names
    return TRUE;
}

DWORD Uni_GetShortPathNameW(const WideChar* LongPath, WideChar* ShortPath, DWORD BufferLength)
{
    if (IsEmptyName(LongPath))
        return 0;
    const std::string path = Native(LongPath);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        Fail(path);
        return 0;
    }
    // There are no short names here: the path is returned as given, once it is found to exist.
    return CopyOut(WideString(LongPath), ShortPath, BufferLength);
}

DWORD Uni_GetFullPathNameW(const WideChar* FileName, DWORD BufferLength, WideChar* Buffer,
                           WideChar** FilePart)
{
    // An empty name reports ERROR_INVALID_NAME, unlike the ERROR_PATH_NOT_FOUND of the other
    // calls.
    if (!FileName || !*FileName) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    // lexically_normal folds "." and ".." by text alone, without touching the disk: "a/b/../c"
    // becomes "a/c".
    std::string full = fs::path(Native(FileName)).lexically_normal().string();
    // Normalising "a/b/.." gives "a/", so the trailing slash is dropped unless the caller's own
    // name ended with one.
    if (full.size() > 1 && full.back() == '/' &&
        WideString(FileName).find_last_of(u"\\/") + 1 != WideString(FileName).size())
        full.pop_back();
    const WideString text = FromNative(full);
    const DWORD result = CopyOut(text, Buffer, BufferLength);
    if (FilePart) {
        *FilePart = nullptr;
        // FilePart is set only when the text was copied and ends in a name. With no "/" at all,
        // find_last_of gives npos and the +1 wraps to 0, which points at the start of Buffer.
        if (result == text.size() && !text.empty() && text.back() != u'/')
            *FilePart = Buffer + text.find_last_of(u'/') + 1;
    }
    return result;
}

DWORD Uni_GetTempPathW(DWORD BufferLength, WideChar* Buffer)
{
    WideString path = QDir::tempPath().toStdU16String();
    // A trailing slash is ensured so names can be joined onto the path.
    if (path.empty() || path.back() != u'/')
        path += u'/';
    return CopyOut(path, Buffer, BufferLength);
}

UINT Uni_GetTempFileNameW(const WideChar* PathName, const WideChar* PrefixString, UINT Unique,
                          WideChar* TempFileName)
{
    // TempFileName must hold MAX_PATH units; store checks each name against that.
    if (!PathName || !TempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WideString folder(PathName);
    // A separator is added when missing. An empty folder stays empty, so the name is bare.
    if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/')
        folder += u'\\';
    // At most three prefix characters are used.
    const WideString prefix = PrefixString ? WideString(PrefixString).substr(0, 3) : WideString();
    auto nameFor = [&](UINT number) {
        char hex[8];
        // Only the low 16 bits form the name, in upper-case hex without padding: 0x1A2B gives
        // "1A2B".
        std::snprintf(hex, sizeof hex, "%X", number & 0xFFFF);
        return folder + prefix + UTF8Decode(hex) + u".tmp";
    };
    auto store = [&](const WideString& name) {
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        std::copy(name.begin(), name.end(), TempFileName);
        TempFileName[name.size()] = 0;
        return true;
    };
    // With a given number nothing is created or checked. Unique 0x12345 names "...2345.tmp" and
    // returns 0x2345.
    if (Unique != 0)
        return store(nameFor(Unique)) ? (Unique & 0xFFFF) : 0;
    // The generator is seeded once per process, so callers start at scattered numbers.
    static std::mt19937 generator{std::random_device{}()};
    // start lies in 1..0xFFFF.
    const UINT start = UINT(generator() % 0xFFFF) + 1;
    for (UINT i = 0; i < 0xFFFF; ++i) {
        // Each number from 1 to 0xFFFF is tried once, wrapping around. A start of 0xFFFF gives
        // 0xFFFF, then 1, 2 and so on. 0 is never produced, because 0 means failure.
        const UINT number = (start + i - 1) % 0xFFFF + 1;
        const WideString name = nameFor(number);
        const std::string path = Native(name.c_str());
        // O_EXCL creates the file only if it is absent, so two callers cannot be given the same
        // name.
        const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            if (!store(name)) {
                // A name too long for the buffer leaves no stray file behind.
                unlink(path.c_str());
                return 0;
            }
            return number;
        }
        // EEXIST moves on to the next number; any other error ends the search.
        if (errno != EEXIST) {
            Fail(path);
            return 0;
        }
    }
    // All 65535 names are taken.
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

UINT Uni_GetWindowsDirectoryW(WideChar* Buffer, UINT Size)
{
    return CopyOut(FromNative(WindowsDir()), Buffer, Size);
}

UINT Uni_GetSystemDirectoryW(WideChar* Buffer, UINT Size)
{
    // Returns the same folder as the Windows directory.
    return Uni_GetWindowsDirectoryW(Buffer, Size);
}

HANDLE Uni_FindFirstFileW(const WideChar* FileName, WIN32_FIND_DATAW* FindFileData)
{
    if (IsEmptyName(FileName) || !FindFileData)
        return INVALID_HANDLE_VALUE;
    const WideString pattern(FileName);
    const size_t cut = pattern.find_last_of(u"\\/");
    const WideString folderPart = cut == WideString::npos ? WideString() : pattern.substr(0, cut + 1);
    const WideString mask = cut == WideString::npos ? pattern : pattern.substr(cut + 1);
    auto state = std::make_unique<TFindState>();
    // A bare mask searches ProgramDataDir(), not the current folder.
    state->Folder = WithoutTrailingSlash(folderPart.empty() ? ProgramDataDir() : Native(folderPart.c_str()));
    state->Mask = QString::fromStdU16String(mask);
    std::error_code error;
    if (!fs::is_directory(state->Folder, error)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // directory_iterator skips "." and "..", so they are put in by hand.
    state->Names = {".", ".."};
    // A read error ends the listing quietly, keeping the names already read.
    for (fs::directory_iterator it(state->Folder, error), end; !error && it != end; it.increment(error))
        state->Names.push_back(it->path().filename().string());
    // The root lists no "." or "..".
    if (state->Folder == "/")
        state->Names.erase(state->Names.begin(), state->Names.begin() + 2);
    // The two dots stay first; the other names are sorted by byte value.
    std::sort(state->Names.begin() + (state->Folder == "/" ? 0 : 2), state->Names.end());
    // The state is stored only if a first match exists, so an empty result never takes a handle.
    if (!NextMatch(*state, *FindFileData)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    TFindTable& table = FindTable();
    // The lock is taken only to register the state; the listing above runs without it.
    std::lock_guard guard(table.Lock);
    const HANDLE handle = table.NextHandle++;
    table.States[handle] = std::move(state);
    return handle;
}

BOOL Uni_FindNextFileW(HANDLE FindFile, WIN32_FIND_DATAW* FindFileData)
{
    TFindTable& table = FindTable();
    // The lock is held across NextMatch so a FindClose on another thread cannot free the state
    // while it is in use.
    std::lock_guard guard(table.Lock);
    auto it = table.States.find(FindFile);
    if (it == table.States.end() || !FindFileData) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!NextMatch(*it->second, *FindFileData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL Uni_FindClose(HANDLE FindFile)
{
    TFindTable& table = FindTable();
    std::lock_guard guard(table.Lock);
    // erase destroys the state, and the handle is unknown from then on.
    if (table.States.erase(FindFile) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// Converts to a FAT date and time in local time, returning false when the time is out of range.
bool FileTimeToLocalDosDateTime(const FILETIME& Time, WORD& FatDate, WORD& FatTime)
{
    constexpr int64_t EpochDifference = 11644473600LL;
    const uint64_t ticks = (uint64_t(Time.dwHighDateTime) << 32) | Time.dwLowDateTime;
    // The division drops the ticks below one second.
    const time_t seconds = time_t(int64_t(ticks / 10000000ULL) - EpochDifference);
    tm local{};
    // tm_year counts from 1900. The FAT year field holds 0..127 counted from tm_year 80, so any
    // year outside 80..207 fails.
    if (!localtime_r(&seconds, &local) || local.tm_year < 80 || local.tm_year > 207)
        return false;
    // The year offset goes at bit 9, the month (1..12) at bit 5, and the day at bit 0.
    FatDate = WORD((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    // Seconds are kept in 2-second units, and a leap second of 60 is held at 59. For example,
    // 14:35:27 gives 14<<11 | 35<<5 | 13 = 29805.
    FatTime = WORD(local.tm_hour << 11 | local.tm_min << 5 | std::min(local.tm_sec, 59) / 2);
    return true;
}
