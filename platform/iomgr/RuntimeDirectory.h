#pragma once
// The private per-user directory that holds the service database and the
// device sockets: ZAVEX_RUNTIME_DIR if set, else /run/zavex for root, else
// $XDG_RUNTIME_DIR/zavex, else /tmp/zavex-<uid>. It is created with mode
// 0700 and refused unless it is a real directory owned by this user that no
// one else may enter.
#include <string>
#include <string_view>

#include "platform/kernel32/WinTypes.h"

namespace zx::iomgr {

// Sets path and returns ERROR_SUCCESS, or returns the reason it can't be used.
DWORD RuntimeDirectory(std::string& path);

// Device and service names become file names: 1 to 64 characters of
// letters, digits, '_', '-' and '.', not starting with '.'. Windows names
// are case-insensitive, so files use the upper-case form.
bool IsValidObjectName(std::string_view name);
std::string CanonicalObjectName(std::string_view name);

// Paths inside the runtime directory; the sub-directories are created on
// demand with mode 0700.
DWORD DeviceDirectory(std::string& path);
DWORD DeviceSocketPath(std::string_view deviceName, std::string& path);

} // namespace zx::iomgr
