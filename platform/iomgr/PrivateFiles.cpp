#include "platform/iomgr/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/kernel32/Errno.h"
#include "platform/kernel32/ReadAtMost.h"
#include "platform/kernel32/WinError.h"

namespace zx::iomgr {
namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the name still leads to the file we hold.
bool StillNamed(int directory, const std::string& name, int fd)
{
    struct stat held {
    }, named{};
    // A missing name makes fstatat fail and so counts as no longer ours. A link put in its place
    // is compared as itself, not as its target.
    return ::fstat(fd, &held) == 0 && ::fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(held, named);
}

bool IsRegularFile(int fd)
{
    struct stat entry {};
    return ::fstat(fd, &entry) == 0 && S_ISREG(entry.st_mode);
}

// The lock file open for reading when someone holds its lock.
kernel32::UniqueFd OpenHeldLock(int directory, std::string_view name)
{
    const std::string file(name);
    kernel32::UniqueFd fd(::openat(directory, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        return {};
    // The zeroed fields matter: the open-file lock commands require l_pid to be 0, and an l_len of
    // 0 covers the file to its end, however it grows.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // The kernel overwrites the probe: l_type becomes F_UNLCK when a write lock could be placed,
    // else it describes the lock in the way.
    if (::fcntl(fd.get(), F_OFD_GETLK, &probe) != 0 || probe.l_type == F_UNLCK)
        return {};
    return fd;
}

} // namespace

LockFile::LockFile(LockFile&& other) noexcept
    : m_directory(std::move(other.m_directory)), m_lock(std::move(other.m_lock)), m_name(std::move(other.m_name))
{
}

LockFile& LockFile::operator=(LockFile&& other) noexcept
{
    if (this != &other) {
        // Give up our own lock before taking over the other's; once m_name is overwritten, our
        // lock file could no longer be removed.
        release();
        m_directory = std::move(other.m_directory);
        m_lock = std::move(other.m_lock);
        m_name = std::move(other.m_name);
    }
    return *this;
}

DWORD LockFile::acquire(int directory, std::string_view name, bool wait)
{
    release();
    const std::string file(name);
    for (;;) {
        kernel32::UniqueFd fd(
            ::openat(directory, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        // A link, a directory or a special file where the lock belongs was
        // put there by someone else: refused like a link to the folder.
        if (!fd)
            return errno == ELOOP || errno == EISDIR ? ERROR_ACCESS_DENIED : kernel32::Win32ErrorFromErrno(errno);
        if (!IsRegularFile(fd.get()))
            return ERROR_ACCESS_DENIED;
        // A lock of the open file (not of the process), so another can ask
        // whether it is held without taking it.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        int locked;
        while ((locked = ::fcntl(fd.get(), wait ? F_OFD_SETLKW : F_OFD_SETLK, &whole)) != 0 && errno == EINTR) {
        }
        if (locked != 0)
            return errno == EAGAIN || errno == EACCES ? ERROR_SHARING_VIOLATION : kernel32::Win32ErrorFromErrno(errno);
        if (!StillNamed(directory, file, fd.get()))
            continue; // its holder removed it as we opened it
        m_directory.reset(::fcntl(directory, F_DUPFD_CLOEXEC, 0));
        m_lock = std::move(fd);
        m_name = file;
        return ERROR_SUCCESS;
    }
}

void LockFile::release()
{
    if (!m_lock)
        return;
    ::unlinkat(m_directory.get(), m_name.c_str(), 0);
    // Unlocking comes after the unlink. In the other order a newcomer could lock the file and pass
    // its name check, and our unlink would then delete a lock file in use.
    m_lock.reset();
    m_directory.reset();
}

void LockFile::noteHolder(int pid)
{
    if (!m_lock)
        return;
    const std::string text = std::to_string(pid) + "\n";
    if (::ftruncate(m_lock.get(), 0) == 0) [[maybe_unused]]
        ssize_t ignored = ::pwrite(m_lock.get(), text.data(), text.size(), 0);
}

bool LockHeld(int directory, std::string_view name) { return static_cast<bool>(OpenHeldLock(directory, name)); }

int HolderOf(int directory, std::string_view name)
{
    kernel32::UniqueFd fd = OpenHeldLock(directory, name);
    if (!fd)
        return 0;
    // The buffer keeps a final zero byte for atoi. A lock that is held but has no pid noted reads
    // as empty and also gives 0; LockHeld tells the two cases apart.
    char text[24] = {};
    const ssize_t got = ::pread(fd.get(), text, sizeof text - 1, 0);
    return got > 0 ? std::atoi(text) : 0;
}

DWORD ReadPrivateFile(int directory, std::string_view name, std::size_t maxBytes, std::string& text)
{
    const std::string file(name);
    // Non-blocking so that a FIFO put in its place can't hold us.
    kernel32::UniqueFd fd(::openat(directory, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        return errno == ENOENT  ? ERROR_FILE_NOT_FOUND
               : errno == ELOOP ? ERROR_INVALID_DATA
                                : kernel32::Win32ErrorFromErrno(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return kernel32::Win32ErrorFromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return ERROR_INVALID_DATA;
    // One byte past the limit tells a file that is too large (or grew).
    std::string content;
    if (int error = kernel32::ReadAtMost(fd.get(), maxBytes + 1, content))
        return kernel32::Win32ErrorFromErrno(error);
    if (content.size() > maxBytes)
        return ERROR_INVALID_DATA;
    // The caller's text is replaced only on success; after an error it still has its old content.
    text = std::move(content);
    return ERROR_SUCCESS;
}

DWORD WritePrivateFile(int directory, std::string_view name, std::string_view text)
{
    const std::string file(name);
    const std::string temporary = file + ".new";
    ::unlinkat(directory, temporary.c_str(), 0);
    // O_EXCL insists on a file created by this call, which is why a leftover from an interrupted
    // write is unlinked first.
    kernel32::UniqueFd fd(
        ::openat(directory, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        return kernel32::Win32ErrorFromErrno(errno);
    std::string_view rest = text;
    while (!rest.empty()) {
        ssize_t wrote = ::write(fd.get(), rest.data(), rest.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            ::unlinkat(directory, temporary.c_str(), 0);
            // A write that fails or makes no progress is reported as a full disk, whatever errno
            // says. The target still has its old content, as only the rename touches it.
            return ERROR_DISK_FULL;
        }
        // A write may take only part: 4 of 10 bytes leaves 6 for the next round.
        rest.remove_prefix(static_cast<std::size_t>(wrote));
    }
    if (::renameat(directory, temporary.c_str(), directory, file.c_str()) != 0) {
        // Translate errno before cleaning up, since the unlink may overwrite it.
        const DWORD error = kernel32::Win32ErrorFromErrno(errno);
        ::unlinkat(directory, temporary.c_str(), 0);
        return error;
    }
    return ERROR_SUCCESS;
}

void RemovePrivateEntry(int directory, std::string_view name)
{
    const std::string file(name);
    // Unlinking a directory fails with EISDIR on Linux and EPERM under POSIX. The second call
    // removes it only when it is empty.
    if (::unlinkat(directory, file.c_str(), 0) != 0 && (errno == EISDIR || errno == EPERM))
        ::unlinkat(directory, file.c_str(), AT_REMOVEDIR);
}

} // namespace zx::iomgr
