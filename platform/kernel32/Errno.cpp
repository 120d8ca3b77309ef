/*
 * Translates Linux errno values into Win32 error codes and gives failure paths a one-line way to
 * record a code and return FALSE.
 */
#include "platform/kernel32/Errno.h"

#include <cerrno>

#include "platform/kernel32/kernel32.h"

namespace zx::kernel32 {

DWORD Win32ErrorFromErrno(int error)
{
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
        return ERROR_FILE_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case ECONNREFUSED:
    case ECONNRESET:
    case ENOTCONN:
        return ERROR_DEVICE_NOT_CONNECTED;
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    // A process id that names nothing counts as a bad argument here, hence the same code as for
    // EINVAL.
    case ESRCH:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case EFAULT:
        return ERROR_INVALID_ADDRESS;
    case ENOSYS:
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    // Errors without a case of their own, EIO or EAGAIN for instance, end up here, so a nonzero
    // errno never turns into ERROR_SUCCESS.
    default:
        return ERROR_GEN_FAILURE;
    }
}

BOOL FailWithErrno()
{
    // Call this right after the failed system call; another library call in between may overwrite
    // errno.
    SetLastError(Win32ErrorFromErrno(errno));
    return FALSE;
}

BOOL Fail(DWORD code)
{
    SetLastError(code);
    return FALSE;
}

} // namespace zx::kernel32
