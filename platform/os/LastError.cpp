/*
 * Keeps a last-error code for each thread, which GetLastError and SetLastError read and write, and
 * maps POSIX errno values onto Win32 error numbers so that SetLastErrorFromErrno can record why a
 * POSIX call failed in one step.
 */
#include "platform/os/LastError.h"

#include <cerrno>

namespace {

// Being thread_local, each thread starts at ERROR_SUCCESS and sees only its own code, so one
// thread's failure never overwrites another's.
thread_local DWORD LastError = ERROR_SUCCESS;

} // namespace

DWORD GetLastError()
{
    return LastError;
}

void SetLastError(DWORD dwErrCode)
{
    LastError = dwErrCode;
}

DWORD Win32ErrorFromErrno(int error)
{
    // Several errno values share one code (EACCES and EPERM both give ERROR_ACCESS_DENIED), and 0
    // gives ERROR_SUCCESS, so passing errno after a success clears the error.
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EISDIR:
        return ERROR_DIRECTORY;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
        return ERROR_BUSY;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case ETIMEDOUT:
        return ERROR_SEM_TIMEOUT;
    case ENODEV:
    case ENXIO:
        return ERROR_DEV_NOT_EXIST;
    case EINTR:
    case ECANCELED:
        return ERROR_OPERATION_ABORTED;
    case EFAULT:
        return ERROR_NOACCESS;
    case ENOSYS:
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    default:
        return ERROR_GEN_FAILURE;
    }
}

DWORD SetLastErrorFromErrno()
{
    // errno is read first, before anything else runs that could change it.
    DWORD code = Win32ErrorFromErrno(errno);
    SetLastError(code);
    return code;
}
