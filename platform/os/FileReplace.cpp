#include "platform/os/FileReplace.h"

#include "platform/os/LastError.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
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

// Keeps the old file's permissions when `permissions` is negative.
BOOL Replace(const std::string& path, const void* data, size_t size, long permissions)
{
    std::error_code error;
    fs::path target = path;
    if (fs::is_symlink(target, error))
        target = fs::weakly_canonical(target, error);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    struct stat old {};
    bool existed = stat(target.c_str(), &old) == 0;
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = (folder / ("." + target.filename().string() + "." + std::to_string(getpid()) + "." +
                               std::to_string(counter++) + ".tmp"))
                        .string();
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
    const bool setMode = permissions >= 0 || existed;
    const mode_t mode = permissions >= 0 ? mode_t(permissions) : old.st_mode & 07777;
    bool ok = (!setMode || fchmod(fd, mode) == 0) && WriteAll(fd, static_cast<const char*>(data), size) &&
              fsync(fd) == 0;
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

BOOL ReplaceFileContents(const std::string& path, const void* data, size_t size)
{
    return Replace(path, data, size, -1);
}

BOOL ReplaceFileContents(const std::string& path, const void* data, size_t size, unsigned permissions)
{
    return Replace(path, data, size, long(permissions & 07777));
}
