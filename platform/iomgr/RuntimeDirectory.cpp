#include "platform/iomgr/RuntimeDirectory.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/kernel32/Errno.h"
#include "platform/kernel32/WinError.h"

namespace zx::iomgr {
namespace {

std::string ChooseRuntimeDirectory()
{
    if (const char* dir = std::getenv("ZAVEX_RUNTIME_DIR"); dir && *dir)
        return dir;
    if (::geteuid() == 0)
        return "/run/zavex";
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg)
        return std::string(xdg) + "/zavex";
    return "/tmp/zavex-" + std::to_string(::geteuid());
}

// Creates the directory if needed and checks that it is private to us: a
// directory someone else owns or may write into could hand us a fake device.
DWORD EnsurePrivateDirectory(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return kernel::Win32ErrorFromErrno(errno);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return kernel::Win32ErrorFromErrno(errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

DWORD SubDirectory(const char* name, std::string& path)
{
    std::string root;
    if (DWORD error = RuntimeDirectory(root))
        return error;
    std::string dir = root + "/" + name;
    if (DWORD error = EnsurePrivateDirectory(dir))
        return error;
    path = std::move(dir);
    return ERROR_SUCCESS;
}

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

} // namespace

DWORD RuntimeDirectory(std::string& path)
{
    std::string dir = ChooseRuntimeDirectory();
    if (dir.empty() || dir.front() != '/')
        return ERROR_PATH_NOT_FOUND;
    if (DWORD error = EnsurePrivateDirectory(dir))
        return error;
    path = std::move(dir);
    return ERROR_SUCCESS;
}

bool IsValidObjectName(std::string_view name)
{
    if (name.empty() || name.size() > 64 || name.front() == '.')
        return false;
    for (char c : name)
        if (!IsNameCharacter(c))
            return false;
    return true;
}

std::string CanonicalObjectName(std::string_view name)
{
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

DWORD DeviceDirectory(std::string& path) { return SubDirectory("devices", path); }

DWORD DeviceSocketPath(std::string_view deviceName, std::string& path)
{
    if (!IsValidObjectName(deviceName))
        return ERROR_INVALID_NAME;
    std::string dir;
    if (DWORD error = DeviceDirectory(dir))
        return error;
    std::string socketPath = dir + "/" + CanonicalObjectName(deviceName);
    if (socketPath.size() >= sizeof(sockaddr_un::sun_path))
        return ERROR_FILENAME_EXCED_RANGE;
    path = std::move(socketPath);
    return ERROR_SUCCESS;
}

} // namespace zx::iomgr
