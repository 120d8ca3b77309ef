/*
 * Opens another process for inspection and serves reads of its memory. OpenProcess takes a
 * descriptor for the process, reads its exe link and maps from /proc, and builds a ProcessImage
 * from the module files found there. The resulting ProcessObject keeps that image, the granted
 * rights and the descriptor behind a handle. ReadProcessMemory finds the object again, checks the
 * rights and that the process still runs, and answers through the image, whose module list was
 * taken once, at open.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <utility>

#include "platform/kernel32/Errno.h"
#include "platform/kernel32/ProcMaps.h"
#include "platform/kernel32/ProcessObject.h"
#include "platform/kernel32/kernel32.h"
#include "platform/kernel32/process.h"

namespace zx::kernel32 {
namespace {

// A process descriptor turns readable when its process has ended; without
// one (kernels before 5.3) the id is all there is to ask about.
bool HasEnded(int pidFd, pid_t pid)
{
    // Signal 0 delivers nothing and only probes the id. EPERM still proves that the process
    // exists, so only ESRCH counts as ended.
    if (pidFd < 0)
        return ::kill(pid, 0) != 0 && errno == ESRCH;
    pollfd poller{pidFd, POLLIN, 0};
    return ::poll(&poller, 1, 0) > 0;
}

} // namespace

// Takes over pidFd, which may be -1; the destructor closes it.
ProcessObject::ProcessObject(DWORD processId, DWORD access, int pidFd, ProcessImage image)
    : m_processId(processId), m_access(access), m_pidFd(pidFd), m_image(std::move(image))
{
}

ProcessObject::~ProcessObject()
{
    if (m_pidFd >= 0)
        ::close(m_pidFd);
}

bool ProcessObject::hasEnded() const { return HasEnded(m_pidFd, static_cast<pid_t>(m_processId)); }

std::shared_ptr<ProcessObject> LookupProcess(HANDLE handle) { return LookupHandleAs<ProcessObject>(handle); }

namespace {

// A request with any other bit is refused as a whole, before the process is looked at.
constexpr DWORD kServedRights = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE;

struct ReadOutcome {
    std::string text;
    int error = 0;
};

ReadOutcome ReadLink(const std::string& path)
{
    std::string target(PATH_MAX, '\0');
    // readlink writes no terminator; the length it returns is what cuts the string.
    ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0)
        return {{}, errno};
    target.resize(static_cast<std::size_t>(length));
    return {std::move(target), 0};
}

ReadOutcome ReadWholeFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {{}, errno};
    ReadOutcome outcome;
    char chunk[16384];
    // Reads on until end of file, as files under /proc report no useful size in advance.
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            outcome.error = errno;
            break;
        }
        if (got == 0)
            break;
        outcome.text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return outcome;
}

class PidFd {
public:
    // m_fd is declared before m_error and so is initialised first, and errno is read straight
    // after the call. Swapping the two members would break this.
    explicit PidFd(pid_t pid) : m_fd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))), m_error(m_fd < 0 ? errno : 0)
    {
    }
    ~PidFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PidFd(const PidFd&) = delete;
    PidFd& operator=(const PidFd&) = delete;

    int error() const { return m_error; }
    // Hands the descriptor over and leaves -1, so that the destructor does not close it.
    int release() { return std::exchange(m_fd, -1); }
    bool ended(pid_t pid) const { return HasEnded(m_fd, pid); }

private:
    int m_fd;
    int m_error;
};

// A /proc entry we could not read: the process is gone (or ended and not
// yet reaped), or it is there and not ours to read. Kernel threads have no
// executable and are not ours to read either.
DWORD ClassifyUnreadable(const PidFd& pidFd, pid_t pid, int error)
{
    // Asked first, because reading the entries of an ended process can fail with ENOENT, which
    // would otherwise pass for a refusal.
    if (pidFd.ended(pid))
        return ERROR_INVALID_PARAMETER;
    if (error == ENOENT || error == EACCES || error == EPERM)
        return ERROR_ACCESS_DENIED;
    return Win32ErrorFromErrno(error);
}

} // namespace
} // namespace zx::kernel32

using namespace zx::kernel32;

HANDLE OpenProcess(DWORD desiredAccess, BOOL, DWORD processId)
{
    // Keeps the cast to pid_t positive; kill() takes 0 or a negative id to mean a group of
    // processes.
    if (processId == 0 || processId > static_cast<DWORD>(INT_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (desiredAccess & ~kServedRights) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto pid = static_cast<pid_t>(processId);
    // Held from before the first /proc read to after the last, so the reads
    // are known to describe this process and not a later one with its id.
    PidFd pidFd(pid);
    if (pidFd.error() == ESRCH || pidFd.error() == EINVAL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // ENOSYS means the kernel has no such call; the work goes on with descriptor -1, and HasEnded
    // falls back on the id.
    if (pidFd.error() != 0 && pidFd.error() != ENOSYS) {
        SetLastError(Win32ErrorFromErrno(pidFd.error()));
        return nullptr;
    }

    std::string directory = "/proc/" + std::to_string(processId);
    ReadOutcome executable = ReadLink(directory + "/exe");
    if (executable.error != 0) {
        SetLastError(ClassifyUnreadable(pidFd, pid, executable.error));
        return nullptr;
    }
    ReadOutcome maps = ReadWholeFile(directory + "/maps");
    if (maps.error != 0) {
        SetLastError(ClassifyUnreadable(pidFd, pid, maps.error));
        return nullptr;
    }
    // The maps of a process that ended midway can read as empty without an error, so success above
    // is not enough.
    if (pidFd.ended(pid)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }

    ProcessImage image(ModuleFilesOf(executable.text, maps.text));
    return InsertHandle(std::make_shared<ProcessObject>(processId, desiredAccess, pidFd.release(), std::move(image)));
}

BOOL ReadProcessMemory(HANDLE process, LPCVOID address, LPVOID buffer, SIZE_T size, SIZE_T* bytesRead)
{
    // Cleared first, so that each failure below reports 0 bytes, a partial read included.
    if (bytesRead != nullptr)
        *bytesRead = 0;
    auto object = LookupProcess(process);
    if (!object)
        return Fail(ERROR_INVALID_HANDLE);
    if (!object->grants(PROCESS_VM_READ))
        return Fail(ERROR_ACCESS_DENIED);
    if (buffer == nullptr && size != 0)
        return Fail(ERROR_INVALID_PARAMETER);
    if (object->hasEnded())
        return Fail(ERROR_PARTIAL_COPY);
    std::span<BYTE> out(static_cast<BYTE*>(buffer), size);
    switch (object->image().read(reinterpret_cast<std::uintptr_t>(address), out)) {
    case ProcessImage::ReadResult::NotMapped:
        return Fail(ERROR_NOACCESS);
    case ProcessImage::ReadResult::Partial:
        return Fail(ERROR_PARTIAL_COPY);
    case ProcessImage::ReadResult::Ok:
        break;
    }
    if (bytesRead != nullptr)
        *bytesRead = size;
    return TRUE;
}
