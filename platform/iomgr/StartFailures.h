#pragma once
// The service manager notes here why the last start of a service failed, so
// that opening its missing device can report that reason (for example
// access denied when the driver lacked the rights to capture) instead of a
// bare "file not found". A driver that never ran has told nobody its
// device's name, so the note is found under the service's name: a driver
// service's device is named after its service.
#include <string_view>

#include "platform/kernel32/WinTypes.h"

namespace zx::iomgr {

void RecordStartFailure(std::string_view serviceName, DWORD code);
void ClearStartFailure(std::string_view serviceName);
// ERROR_SUCCESS when no failure is on record.
DWORD LastStartFailure(std::string_view deviceName);

} // namespace zx::iomgr
