/*
 * Keeps each service as a small key=value text entry and reconciles it with the live processes
 * seen in /proc whenever it is read. LoadService is the central path: it reads the entry, parses
 * it, checks its name, brings its process fields up to date, then either finishes a pending
 * deletion or writes the changes back. A caller builds a DatabaseLock and checks its error()
 * first, because the load, store and remove calls work through the directory that the lock has
 * open. Processes are matched by pid together with start time.
 */
#include "platform/advapi32/ServiceDatabase.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/iomgr/RuntimeDirectory.h"
#include "platform/iomgr/StartFailures.h"
#include "platform/kernel32/WinError.h"

namespace zx::advapi32 {
namespace {

constexpr std::size_t kMaxRecordBytes = 64 * 1024;

// Built from the canonical name, so all spellings with one canonical form share one entry.
std::string EntryName(std::string_view name) { return iomgr::CanonicalObjectName(name) + ".service"; }

// Fills only the fields whose keys appear: missing keys keep the defaults of ServiceRecord,
// unknown keys are ignored, and the last of a repeated key wins. On failure the record may be
// partly filled, which is why LoadService parses into a local one.
DWORD ParseRecord(std::istream& in, ServiceRecord& record)
{
    std::string line;
    if (!std::getline(in, line) || line != "zavex-service 1")
        return ERROR_INVALID_DATA;
    while (std::getline(in, line)) {
        // Splits at the first '=' only, so values may contain more of them: "image=/opt/a=b" gives
        // the key "image" and the value "/opt/a=b".
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            return ERROR_INVALID_DATA;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        try {
            if (key == "name")
                record.name = value;
            else if (key == "display")
                record.displayName = value;
            else if (key == "type")
                record.serviceType = static_cast<DWORD>(std::stoul(value));
            else if (key == "start")
                record.startType = static_cast<DWORD>(std::stoul(value));
            else if (key == "error")
                record.errorControl = static_cast<DWORD>(std::stoul(value));
            else if (key == "image")
                record.imagePath = value;
            else if (key == "win32-image")
                record.win32ImagePath = value;
            else if (key == "delete-pending")
                record.deletePending = value == "1";
            else if (key == "pid")
                record.pid = std::stoi(value);
            else if (key == "pid-start")
                record.pidStartTime = std::stoull(value);
            else if (key == "starter")
                record.starter.pid = std::stoi(value);
            else if (key == "starter-start")
                record.starter.startTime = std::stoull(value);
            else if (key == "last-start-error")
                record.lastStartError = static_cast<DWORD>(std::stoul(value));
        } catch (const std::exception&) {
            // The std::sto* calls throw when a value has no leading number or is out of range.
            return ERROR_INVALID_DATA;
        }
    }
    return record.name.empty() ? ERROR_INVALID_DATA : ERROR_SUCCESS;
}

// Counts the threads of a process, one directory entry each. If the directory can't be opened, for
// instance because the process has gone, the loop never runs and the result is 0.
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

std::optional<ProcessIdentity> ServingDaemon(std::string_view name)
{
    kernel32::UniqueFd devices;
    if (iomgr::OpenDeviceDirectory(devices) != ERROR_SUCCESS)
        return std::nullopt;
    const int holder = iomgr::HolderOf(devices.get(), iomgr::CanonicalObjectName(name) + ".lock");
    // The holder may exit after it was found; IdentifyProcess then gives no identity.
    return holder > 0 ? IdentifyProcess(holder) : std::nullopt;
}

// Asks only whether the lock is held, without identifying the holder as ServingDaemon does. A
// device directory that can't be opened counts as not claimed.
bool DeviceClaimed(std::string_view name)
{
    kernel32::UniqueFd devices;
    if (iomgr::OpenDeviceDirectory(devices) != ERROR_SUCCESS)
        return false;
    return iomgr::LockHeld(devices.get(), iomgr::CanonicalObjectName(name) + ".lock");
}

namespace {

// True when the entry changed.
bool BringUpToDate(ServiceRecord& record)
{
    bool changed = false;
    if (record.pid != 0 && !DaemonAlive(record)) {
        record.pid = 0;
        record.pidStartTime = 0;
        changed = true;
    }
    // Must come before the check below: a dead starter is cleared here, so its daemon can be taken
    // on in the same pass. While the starter lives, the daemon is left for it to record.
    if (record.starter.pid != 0 && !Alive(record.starter)) {
        record.starter = {};
        changed = true;
    }
    // A daemon whose start was never recorded (its starter was killed
    // while waiting for it) is taken on.
    if (record.pid == 0 && record.starter.pid == 0) {
        if (auto daemon = ServingDaemon(record.name)) {
            record.pid = daemon->pid;
            record.pidStartTime = daemon->startTime;
            // The daemon is serving after all, so an error kept from an earlier start no longer
            // applies.
            record.lastStartError = ERROR_SUCCESS;
            changed = true;
        }
    }
    return changed;
}

} // namespace

DatabaseLock::DatabaseLock()
{
    // The directory comes first because the lock file lies in it. ".lock" can't clash with an
    // entry, since entry names end in ".service".
    if ((m_error = iomgr::OpenServiceDirectory(m_directory)))
        return;
    m_error = m_lock.acquire(m_directory.get(), ".lock", true);
}

DWORD LoadService(const DatabaseLock& lock, std::string_view name, ServiceRecord& record)
{
    if (!iomgr::IsValidObjectName(name))
        return ERROR_SERVICE_DOES_NOT_EXIST;
    std::string text;
    if (DWORD error = iomgr::ReadPrivateFile(lock.directory(), EntryName(name), kMaxRecordBytes, text))
        return error == ERROR_FILE_NOT_FOUND ? ERROR_SERVICE_DOES_NOT_EXIST : error;
    std::istringstream in(text);
    // Loaded into a local record so that the caller's one stays untouched on every failure.
    ServiceRecord loaded;
    if (DWORD error = ParseRecord(in, loaded))
        return error;
    // An entry that names another service would be changed or removed
    // under that other name.
    if (iomgr::CanonicalObjectName(loaded.name) != iomgr::CanonicalObjectName(name))
        return ERROR_INVALID_DATA;
    const bool changed = BringUpToDate(loaded);
    // Has to follow BringUpToDate, which clears dead pids. An entry marked for deletion with pid
    // 4321 is kept while that daemon lives; the first load after its exit sets pid to 0 and
    // removes the entry here.
    if (loaded.deletePending && loaded.pid == 0 && loaded.starter.pid == 0) {
        RemoveService(lock, name);
        return ERROR_SERVICE_DOES_NOT_EXIST;
    }
    if (changed)
        StoreService(lock, loaded);
    record = std::move(loaded);
    return ERROR_SUCCESS;
}

// Writes the whole record, so a caller changing one field must start from a loaded record or the
// others are overwritten. The keys and the first line must match what ParseRecord accepts. The
// file is chosen by record.name.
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
         << "win32-image=" << record.win32ImagePath << '\n'
         << "delete-pending=" << (record.deletePending ? 1 : 0) << '\n'
         << "pid=" << record.pid << '\n'
         << "pid-start=" << record.pidStartTime << '\n'
         << "starter=" << record.starter.pid << '\n'
         << "starter-start=" << record.starter.startTime << '\n'
         << "last-start-error=" << record.lastStartError << '\n';
    return iomgr::WritePrivateFile(lock.directory(), EntryName(record.name), text.str());
}

void RemoveService(const DatabaseLock& lock, std::string_view name)
{
    iomgr::RemovePrivateEntry(lock.directory(), EntryName(name));
    iomgr::ClearStartFailure(name);
}

DWORD RemoveUnusableService(std::string_view name, DWORD& reason)
{
    DatabaseLock lock;
    if (lock.error())
        return lock.error();
    ServiceRecord record;
    reason = LoadService(lock, name, record);
    // LoadService has already tidied up by now: a stopped service with a deletion pending was
    // removed during the load and is reported as not existing. Invalid names get that result too
    // and never reach the removal.
    if (reason == ERROR_SUCCESS)
        return ERROR_SERVICE_EXISTS;
    if (reason == ERROR_SERVICE_DOES_NOT_EXIST)
        return reason;
    RemoveService(lock, name);
    std::string left;
    // RemoveService returns nothing, so the entry is read again to see whether it has gone. Only
    // the "not found" result matters, hence the size limit of 0 and the unused text.
    return iomgr::ReadPrivateFile(lock.directory(), EntryName(name), 0, left) == ERROR_FILE_NOT_FOUND
               ? ERROR_SUCCESS
               : ERROR_ACCESS_DENIED;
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
    // For "812 (a (b) c) S 1 ..." the last ')' is the one after "c", so the rest starts with the
    // state "S".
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
    // Skips the 18 fields from 4 to 21, leaving the stream at field 22.
    for (int field = 4; field < 22; ++field)
        fields >> skip;
    unsigned long long startTime = 0;
    if (!(fields >> startTime))
        return std::nullopt;
    return startTime;
}

std::optional<ProcessIdentity> IdentifyProcess(int pid)
{
    auto startTime = ProcessStartTime(pid);
    if (!startTime)
        return std::nullopt;
    return ProcessIdentity{pid, *startTime};
}

// False for a default identity, as ProcessStartTime rejects pid 0, and false for a reused pid,
// whose start time differs.
bool Alive(const ProcessIdentity& process)
{
    auto startTime = ProcessStartTime(process.pid);
    return startTime && *startTime == process.startTime;
}

bool DaemonAlive(const ServiceRecord& record) { return Alive({record.pid, record.pidStartTime}); }

} // namespace zx::advapi32
