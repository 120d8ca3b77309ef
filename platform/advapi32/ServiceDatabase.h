#pragma once
// The service database: one text file per service under services/ in the
// runtime directory, changed only under the database lock, replaced
// atomically. A running service records its daemon's pid and that
// process's start time, so a pid reused by another process is not taken
// for the daemon; a start under way records its starter the same way.
#include <optional>
#include <string>
#include <string_view>

#include "platform/iomgr/PrivateFiles.h"
#include "platform/kernel32/UniqueFd.h"
#include "platform/kernel32/WinTypes.h"

namespace zx::advapi32 {

// A live process known by its pid and start time.
struct ProcessIdentity {
    int pid = 0;
    unsigned long long startTime = 0;
    bool operator==(const ProcessIdentity&) const = default;
};

struct ServiceRecord {
    std::string name;
    std::string displayName;
    DWORD serviceType = 0;
    DWORD startType = 0;
    DWORD errorControl = 0;
    std::string imagePath;      // a Linux path
    std::string win32ImagePath; // as the creator gave it
    bool deletePending = false;
    int pid = 0; // the daemon while running, else 0
    unsigned long long pidStartTime = 0;
    ProcessIdentity starter; // who is starting it, while a start is under way
    DWORD lastStartError = 0;
};

// Holds the database lock (an advisory lock on a file beside the entries)
// for its lifetime; the file goes with it.
class DatabaseLock {
public:
    DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;
    // ERROR_SUCCESS when the lock is held and the database usable.
    DWORD error() const { return m_error; }
    // The services/ folder, checked and open.
    int directory() const { return m_directory.get(); }

private:
    DWORD m_error = 0;
    kernel32::UniqueFd m_directory;
    iomgr::LockFile m_lock;
};

// All of these need the lock held. Load returns ERROR_SERVICE_DOES_NOT_EXIST
// for a name without an entry and ERROR_INVALID_DATA for an entry that
// can't be used (not a sound record of that name). It also brings the
// entry up to date, so every caller sees the current state: a daemon or a
// starter that has gone is forgotten, a daemon that serves the device
// without being on record (its starter died) is taken on, and a pending
// deletion of a stopped service is finished.
DWORD LoadService(const DatabaseLock& lock, std::string_view name, ServiceRecord& record);
DWORD StoreService(const DatabaseLock& lock, const ServiceRecord& record);
void RemoveService(const DatabaseLock& lock, std::string_view name);

// For the command-line tool: removes an entry that LoadService can't use
// (a record of another name, a directory, garbage). ERROR_SUCCESS once it
// is gone, with why it was unusable in reason; ERROR_SERVICE_EXISTS for a
// sound entry, which only DeleteService removes.
DWORD RemoveUnusableService(std::string_view name, DWORD& reason);
// For the command-line tool: stops the daemon that holds the service's
// device whatever its entry says, as a stop of the service would (refused
// with ERROR_SERVICE_CANNOT_ACCEPT_CTRL while a handle is open). An entry
// that can't be used no longer names its daemon; the device's lock still
// does. ERROR_SERVICE_NOT_ACTIVE when no daemon holds the device.
DWORD StopDaemonOfDevice(std::string_view serviceName);

// The daemon serving the service's device, whether or not it is on record.
std::optional<ProcessIdentity> ServingDaemon(std::string_view serviceName);
// Whether a daemon holds the device's name, serving yet or not.
bool DeviceClaimed(std::string_view serviceName);

// The start time of a live process (not a zombie), as /proc tells it.
std::optional<unsigned long long> ProcessStartTime(int pid);
std::optional<ProcessIdentity> IdentifyProcess(int pid);
bool Alive(const ProcessIdentity& process);
bool DaemonAlive(const ServiceRecord& record);

} // namespace zx::advapi32
