#pragma once
// Runs a driver's image file as a detached daemon and waits for it to say
// that its device is served, or why it is not.
//
// The daemon finds two variables in its environment: ZAVEX_READY_FD, a
// pipe on which it writes one 8-byte message (u32 status, u32 pid; status 0
// once the device is registered), and ZAVEX_SERVICE_NAME, the name of its
// service and device. ZAVEX_RUNTIME_DIR is set to the directory the
// service manager uses. Standard output and error go to NAME.log in the
// runtime directory.
#include <string>

#include "platform/kernel32/WinTypes.h"

namespace zx::advapi32 {

struct LaunchResult {
    DWORD error = 0; // ERROR_SUCCESS when the daemon serves its device
    int pid = 0;
};

// How long a daemon may take to register its device and its first process
// to end; tests shorten it with ZAVEX_START_TIMEOUT_MS.
int StartTimeoutMs();

// A daemon that reports ready but whose first process stays is ended with
// its whole process group (ERROR_SERVICE_REQUEST_TIMEOUT), as is the group
// of any start that fails: nothing of a failed start lives on.
LaunchResult LaunchDaemon(const std::string& imagePath, const std::string& serviceName,
                          const std::string& runtimeDirectory);

} // namespace zx::advapi32
