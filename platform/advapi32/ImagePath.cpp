#include "platform/advapi32/ImagePath.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>

#include "platform/kernel32/Errno.h"
#include "platform/kernel32/FileTrust.h"
#include "platform/kernel32/WinError.h"

namespace zx::advapi32 {

DWORD LinuxImagePath(std::string_view win32Path, std::string& linuxPath)
{
    // The database keeps one entry per line.
    if (win32Path.empty() || win32Path.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos)
        return ERROR_INVALID_PARAMETER;
    std::string path(win32Path);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // Tested after the separators are changed, so \drv\a counts as absolute, while drv\a with /opt
    // as current directory becomes /opt/drv/a.
    if (path.front() != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return kernel32::Win32ErrorFromErrno(errno);
        path = std::string(cwd) + "/" + path;
    }
    linuxPath = std::move(path);
    return ERROR_SUCCESS;
}

DWORD CheckServiceImage(const std::string& linuxPath)
{
    kernel32::UniqueFd image;
    const DWORD error = kernel32::OpenTrustedFile(linuxPath, O_PATH, image);
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ERROR_SUCCESS : error;
}

} // namespace zx::advapi32
