#include "platform/os/FileReplace.h"

#include "platform/os/LastError.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const char* bytes, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t wrote = write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// The temporary file a replacement of `name` writes first.
std::string TemporaryName(const std::string& name, pid_t pid, unsigned number)
{
    return "." + name + "." + std::to_string(pid) + "." + std::to_string(number) + ".tmp";
}

// The process that wrote a temporary file of `name`, from its name; 0 when
// the name is no such file.
pid_t WriterOf(const std::string& entry, const std::string& name)
{
    const std::string prefix = "." + name + ".", suffix = ".tmp";
    if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    const size_t dot = middle.find('.');
    if (dot == 0 || dot == std::string::npos || dot > 9 || dot + 1 == middle.size() ||
        middle.find_first_not_of("0123456789.") != std::string::npos ||
        middle.find('.', dot + 1) != std::string::npos)
        return 0;
    return pid_t(std::stol(middle.substr(0, dot)));
}

// Temporary files of this file left by writers that died before renaming
// them (the program was killed during a save) are removed; those of a
// writer still running are its own.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const pid_t writer = WriterOf(it->path().filename().string(), name);
        if (writer > 0 && writer != getpid() && kill(writer, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

enum class Link { Follow, Replace };

// Keeps the old file's permissions when `permissions` is negative.
BOOL Replace(const std::string& path, const void* data, size_t size, long permissions, Link link)
{
    std::error_code error;
    fs::path target = path;
    if (link == Link::Follow && fs::is_symlink(target, error))
        target = fs::weakly_canonical(target, error);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    struct stat old {};
    bool existed;
    if (link == Link::Follow) {
        existed = stat(target.c_str(), &old) == 0;
        // Renaming over it would go round the permissions the user gave it.
        if (existed && FileReadOnly(target.string())) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    } else {
        // The name itself is replaced: a link there is not followed, and
        // anything but a file or a link (a folder, a device, a pipe) stays.
        existed = lstat(target.c_str(), &old) == 0;
        if (existed && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A link's own permissions say nothing: the new file is a new one.
        existed = existed && S_ISREG(old.st_mode);
    }
    RemoveStaleTemporaries(folder, target.filename().string());
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = (folder / TemporaryName(target.filename().string(), getpid(), counter++)).string();
        // New files get 0666 less the umask, as any file the user creates.
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  permissions < 0 ? 0666 : mode_t(permissions));
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    // The new file as open made it: 0666 less the umask.
    struct stat made {};
    bool ok = fstat(fd, &made) == 0;
    mode_t mode = made.st_mode & 07777;
    if (permissions >= 0)
        mode = mode_t(permissions);
    else if (existed && link == Link::Follow)
        mode = old.st_mode & 07777;
    else if (existed)
        // A file others could have planted (set-id, open to all) lends the
        // copy nothing: it has the user's usual mode, no more than the old one.
        mode &= old.st_mode & 0777;
    ok = ok && ((made.st_mode & 07777) == mode || fchmod(fd, mode) == 0) &&
         WriteAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
    int savedErrno = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        SetLastError(Win32ErrorFromErrno(savedErrno));
    }
    return ok ? TRUE : FALSE;
}

} // namespace

bool FileReadOnly(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // As opening it for writing would judge: by the effective user. A disk
    // mounted read-only is no choice made for this file: writing fails there
    // with its own reason.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno == EACCES || errno == EPERM;
    if (geteuid() != 0)
        return false;
    // A user whom permissions do not bind may write anything: the bits that
    // would bind them still say what the file's owner wants.
    const mode_t write = info.st_uid == geteuid() ? S_IWUSR : info.st_gid == getegid() ? S_IWGRP : S_IWOTH;
    return (info.st_mode & write) == 0;
}

BOOL ReplaceFileContents(const std::string& path, const void* data, size_t size)
{
    return Replace(path, data, size, -1, Link::Follow);
}

BOOL ReplaceFileContents(const std::string& path, const void* data, size_t size, unsigned permissions)
{
    return Replace(path, data, size, long(permissions & 07777), Link::Follow);
}

BOOL ReplaceFileName(const std::string& path, const void* data, size_t size)
{
    return Replace(path, data, size, -1, Link::Replace);
}
