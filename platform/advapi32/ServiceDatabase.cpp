#include "platform/advapi32/ServiceDatabase.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/iomgr/RuntimeDirectory.h"
#include "platform/iomgr/StartFailures.h"
#include "platform/kernel32/Errno.h"
#include "platform/kernel32/WinError.h"

namespace zx::advapi32 {
namespace {

std::string EntryPath(const DatabaseLock& lock, std::string_view name)
{
    return lock.directory() + "/" + iomgr::CanonicalObjectName(name) + ".service";
}

DWORD ParseRecord(std::istream& in, ServiceRecord& record)
{
    std::string line;
    if (!std::getline(in, line) || line != "zavex-service 1")
        return ERROR_INVALID_DATA;
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            return ERROR_INVALID_DATA;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        try {
            if (key == "name") record.name = value;
            else if (key == "display") record.displayName = value;
            else if (key == "type") record.serviceType = static_cast<DWORD>(std::stoul(value));
            else if (key == "start") record.startType = static_cast<DWORD>(std::stoul(value));
            else if (key == "error") record.errorControl = static_cast<DWORD>(std::stoul(value));
            else if (key == "image") record.imagePath = value;
            else if (key == "delete-pending") record.deletePending = value == "1";
            else if (key == "pid") record.pid = std::stoi(value);
            else if (key == "pid-start") record.pidStartTime = std::stoull(value);
            else if (key == "last-start-error") record.lastStartError = static_cast<DWORD>(std::stoul(value));
        } catch (const std::exception&) {
            return ERROR_INVALID_DATA;
        }
    }
    return record.name.empty() ? ERROR_INVALID_DATA : ERROR_SUCCESS;
}

std::size_t TaskCount(int pid)
{
    std::error_code error;
    std::size_t count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return count;
}

} // namespace

DatabaseLock::DatabaseLock()
{
    std::string root;
    if ((m_error = iomgr::RuntimeDirectory(root)))
        return;
    m_directory = root + "/services";
    if (::mkdir(m_directory.c_str(), 0700) != 0 && errno != EEXIST) {
        m_error = kernel::Win32ErrorFromErrno(errno);
        return;
    }
    m_fd = ::open((m_directory + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_error = kernel::Win32ErrorFromErrno(errno);
        return;
    }
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            m_error = kernel::Win32ErrorFromErrno(errno);
            return;
        }
    }
}

DatabaseLock::~DatabaseLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

DWORD LoadService(const DatabaseLock& lock, std::string_view name, ServiceRecord& record)
{
    if (!iomgr::IsValidObjectName(name))
        return ERROR_SERVICE_DOES_NOT_EXIST;
    std::ifstream in(EntryPath(lock, name));
    if (!in)
        return ERROR_SERVICE_DOES_NOT_EXIST;
    ServiceRecord loaded;
    if (DWORD error = ParseRecord(in, loaded))
        return error;
    if (loaded.pid != 0 && !DaemonAlive(loaded)) {
        loaded.pid = 0;
        loaded.pidStartTime = 0;
        if (!loaded.deletePending)
            StoreService(lock, loaded);
    }
    if (loaded.deletePending && loaded.pid == 0) {
        RemoveService(lock, name);
        return ERROR_SERVICE_DOES_NOT_EXIST;
    }
    record = std::move(loaded);
    return ERROR_SUCCESS;
}

DWORD StoreService(const DatabaseLock& lock, const ServiceRecord& record)
{
    std::ostringstream text;
    text << "zavex-service 1\n"
         << "name=" << record.name << '\n'
         << "display=" << record.displayName << '\n'
         << "type=" << record.serviceType << '\n'
         << "start=" << record.startType << '\n'
         << "error=" << record.errorControl << '\n'
         << "image=" << record.imagePath << '\n'
         << "delete-pending=" << (record.deletePending ? 1 : 0) << '\n'
         << "pid=" << record.pid << '\n'
         << "pid-start=" << record.pidStartTime << '\n'
         << "last-start-error=" << record.lastStartError << '\n';
    const std::string path = EntryPath(lock, record.name);
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << text.str();
        out.flush();
        if (!out)
            return ERROR_DISK_FULL;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return kernel::Win32ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

void RemoveService(const DatabaseLock& lock, std::string_view name)
{
    ::unlink(EntryPath(lock, name).c_str());
    iomgr::ClearStartFailure(name);
}

std::optional<unsigned long long> ProcessStartTime(int pid)
{
    if (pid <= 0)
        return std::nullopt;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return std::nullopt;
    // The command name may hold blanks and parentheses: fields count from
    // the last ')'. After it: state (field 3) ... start time (field 22).
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    fields >> state;
    // A leader that is a zombie while other threads still exit keeps its
    // files, and with them the device, open: not gone yet.
    if ((state == "Z" || state == "X") && TaskCount(pid) <= 1)
        return std::nullopt;
    std::string skip;
    for (int field = 4; field < 22; ++field)
        fields >> skip;
    unsigned long long startTime = 0;
    if (!(fields >> startTime))
        return std::nullopt;
    return startTime;
}

bool DaemonAlive(const ServiceRecord& record)
{
    auto startTime = ProcessStartTime(record.pid);
    return startTime && *startTime == record.pidStartTime;
}

} // namespace zx::advapi32
