#pragma once
// The client's side of the device wire, below CreateFileA: for the service
// manager's stop request and for tests that need to reach a socket by path.
#include <string>
#include <string_view>

#include "platform/kernel32/WinTypes.h"

namespace zx::iomgr {

// Opens the device served at socketPath; on failure returns the reason
// (ERROR_FILE_NOT_FOUND when nothing serves there).
DWORD OpenDeviceSocket(const std::string& socketPath, DWORD shareMode, HANDLE& handle);

// Opens the device a daemon serves in the runtime directory.
DWORD OpenDaemonDevice(std::string_view deviceName, DWORD shareMode, HANDLE& handle);

// Asks the daemon serving deviceName to stop. ERROR_SUCCESS once it has
// accepted (it then exits on its own), ERROR_SERVICE_CANNOT_ACCEPT_CTRL
// while a handle is open, ERROR_FILE_NOT_FOUND when nothing serves it.
DWORD RequestDeviceStop(std::string_view deviceName);

} // namespace zx::iomgr
