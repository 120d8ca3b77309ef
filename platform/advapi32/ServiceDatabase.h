#pragma once
// The service database: one text file per service under services/ in the
// runtime directory, changed only under the database lock, replaced
// atomically. A running service records its daemon's pid and that
// process's start time, so a pid reused by another process is not taken
// for the daemon.
#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel32/WinTypes.h"

namespace zx::advapi32 {

struct ServiceRecord {
    std::string name;
    std::string displayName;
    DWORD serviceType = 0;
    DWORD startType = 0;
    DWORD errorControl = 0;
    std::string imagePath; // a Linux path
    bool deletePending = false;
    int pid = 0; // the daemon while running, else 0
    unsigned long long pidStartTime = 0;
    DWORD lastStartError = 0;
};

// Holds the database lock (an advisory lock on a file beside the entries)
// for its lifetime.
class DatabaseLock {
public:
    DatabaseLock();
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;
    // ERROR_SUCCESS when the lock is held and the database usable.
    DWORD error() const { return m_error; }
    const std::string& directory() const { return m_directory; }

private:
    DWORD m_error = 0;
    int m_fd = -1;
    std::string m_directory;
};

// All of these need the lock held. Load returns ERROR_SERVICE_DOES_NOT_EXIST
// for a name without an entry; it also notices a daemon that has gone and
// finishes a pending deletion, so every caller sees the current state.
DWORD LoadService(const DatabaseLock& lock, std::string_view name, ServiceRecord& record);
DWORD StoreService(const DatabaseLock& lock, const ServiceRecord& record);
void RemoveService(const DatabaseLock& lock, std::string_view name);

// The start time of a live process (not a zombie), as /proc tells it.
std::optional<unsigned long long> ProcessStartTime(int pid);
bool DaemonAlive(const ServiceRecord& record);

} // namespace zx::advapi32
