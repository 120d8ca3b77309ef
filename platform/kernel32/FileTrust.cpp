#include "platform/kernel32/FileTrust.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/kernel32/Errno.h"
#include "platform/kernel32/WinError.h"

namespace zx::kernel32 {
namespace {

// sudo names the invoking user in SUDO_UID; only root's own sudo counts.
std::optional<uid_t> SudoInvoker()
{
    const char* text = std::getenv("SUDO_UID");
    if (::geteuid() != 0 || text == nullptr)
        return std::nullopt;
    const std::string_view digits(text);
    uid_t uid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), uid);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return uid;
}

// A link in the last place is refused, not followed.
DWORD OpenFailure(int error) { return error == ELOOP ? ERROR_ACCESS_DENIED : Win32ErrorFromErrno(error); }

DWORD OpenTrustedFolder(const std::string& folder, UniqueFd& directory)
{
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return OpenFailure(errno);
    struct stat entry {};
    if (::fstat(fd.get(), &entry) != 0)
        return Win32ErrorFromErrno(errno);
    if (DWORD error = CheckTrustedEntry(entry))
        return error;
    directory = std::move(fd);
    return ERROR_SUCCESS;
}

} // namespace

bool IsTrustedOwner(uid_t owner)
{
    if (owner == 0 || owner == ::geteuid())
        return true;
    const auto invoker = SudoInvoker();
    return invoker && owner == *invoker;
}

DWORD CheckTrustedEntry(const struct stat& entry)
{
    if (!IsTrustedOwner(entry.st_uid) || (entry.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

DWORD OpenTrustedFile(const std::string& path, int flags, UniqueFd& file)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return ERROR_ACCESS_DENIED; // a folder, not a file
    UniqueFd directory;
    if (DWORD error = OpenTrustedFolder(folder, directory))
        return error;
    UniqueFd fd(::openat(directory.get(), name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        return OpenFailure(errno);
    struct stat entry {};
    if (::fstat(fd.get(), &entry) != 0)
        return Win32ErrorFromErrno(errno);
    // O_PATH opens a link itself rather than failing on it.
    if (!S_ISREG(entry.st_mode))
        return ERROR_ACCESS_DENIED;
    if (DWORD error = CheckTrustedEntry(entry))
        return error;
    file = std::move(fd);
    return ERROR_SUCCESS;
}

DWORD CheckPrivateDirectory(int directory)
{
    struct stat entry {};
    if (::fstat(directory, &entry) != 0)
        return Win32ErrorFromErrno(errno);
    if (!S_ISDIR(entry.st_mode) || entry.st_uid != ::geteuid() || (entry.st_mode & 077) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

} // namespace zx::kernel32
