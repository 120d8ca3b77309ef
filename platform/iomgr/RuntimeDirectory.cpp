#include "platform/iomgr/RuntimeDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/kernel32/Errno.h"
#include "platform/kernel32/FileTrust.h"
#include "platform/kernel32/WinError.h"

namespace zx::iomgr {
namespace {

// An empty ZAVEX_RUNTIME_DIR stays empty, and so is refused: a variable
// set but blank is a mistake, not a wish for the default.
std::string ChooseRuntimeDirectory()
{
    if (const char* dir = std::getenv("ZAVEX_RUNTIME_DIR"))
        return dir;
    if (::geteuid() == 0)
        return "/run/zavex";
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg)
        return std::string(xdg) + "/zavex";
    return "/tmp/zavex-" + std::to_string(::geteuid());
}

// mkdir and open with the given parent (AT_FDCWD for an absolute path);
// a link in the last place is refused, not followed.
DWORD CreateAndOpenPrivate(int parent, const char* name, kernel32::UniqueFd& directory)
{
    if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
        return kernel32::Win32ErrorFromErrno(errno);
    kernel32::UniqueFd fd(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return errno == ELOOP || errno == ENOTDIR ? ERROR_ACCESS_DENIED : kernel32::Win32ErrorFromErrno(errno);
    // A directory someone else owns or may enter could hand us a fake
    // device or a planted record.
    if (DWORD error = kernel32::CheckPrivateDirectory(fd.get()))
        return error;
    directory = std::move(fd);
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
    kernel32::UniqueFd directory;
    if (DWORD error = OpenRuntimeDirectory(directory))
        return error;
    // The caller's path is set only once the directory has been opened and checked.
    path = ChooseRuntimeDirectory();
    return ERROR_SUCCESS;
}

DWORD OpenRuntimeDirectory(kernel32::UniqueFd& directory)
{
    const std::string path = ChooseRuntimeDirectory();
    // A relative path would name another directory from every folder.
    if (path.empty() || path.front() != '/')
        return ERROR_BAD_PATHNAME;
    return CreateAndOpenPrivate(AT_FDCWD, path.c_str(), directory);
}

DWORD OpenPrivateSubdirectory(int parent, const char* name, kernel32::UniqueFd& directory)
{
    return CreateAndOpenPrivate(parent, name, directory);
}

namespace {
DWORD OpenNamedSubdirectory(const char* name, kernel32::UniqueFd& directory)
{
    kernel32::UniqueFd root;
    if (DWORD error = OpenRuntimeDirectory(root))
        return error;
    // The root descriptor closes on return; the sub-directory's own descriptor stays valid without
    // it.
    return OpenPrivateSubdirectory(root.get(), name, directory);
}
} // namespace

DWORD OpenServiceDirectory(kernel32::UniqueFd& directory) { return OpenNamedSubdirectory("services", directory); }
DWORD OpenDeviceDirectory(kernel32::UniqueFd& directory) { return OpenNamedSubdirectory("devices", directory); }

std::string PathBelow(int directory, std::string_view name)
{
    // Descriptor 5 and name CAP give /proc/self/fd/5/CAP. The path works only in this process and
    // while the descriptor stays open. Its length doesn't depend on where the directory lies,
    // which helps with the short limit on socket paths.
    return "/proc/self/fd/" + std::to_string(directory) + "/" + std::string(name);
}

bool IsValidObjectName(std::string_view name)
{
    // Refusing a leading dot rules out "." and "..", and a slash is not a name character, so a
    // valid name can't lead out of its directory.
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
    // Only ASCII letters change, whatever the locale: cap-1 becomes CAP-1.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

DWORD DeviceSocketPath(std::string_view deviceName, std::string& path)
{
    if (!IsValidObjectName(deviceName))
        return ERROR_INVALID_NAME;
    kernel32::UniqueFd devices;
    if (DWORD error = OpenDeviceDirectory(devices))
        return error;
    // Success says nothing about the socket itself: only the devices directory was opened, and
    // created if need be.
    path = ChooseRuntimeDirectory() + "/devices/" + CanonicalObjectName(deviceName);
    return ERROR_SUCCESS;
}

} // namespace zx::iomgr
