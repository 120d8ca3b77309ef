#pragma once
// The private per-user directory that holds the service database and the
// device sockets: ZAVEX_RUNTIME_DIR if set (an empty or relative one is
// refused with ERROR_BAD_PATHNAME), else /run/zavex for root, else
// $XDG_RUNTIME_DIR/zavex, else /tmp/zavex-<uid>. It is created with mode
// 0700 and refused unless it is a real directory owned by this user that no
// one else may enter; the same holds for its services/ and devices/.
//
// Each is opened once without following a link and checked on the open
// descriptor; every later name is resolved relative to that descriptor, so
// a path swapped after the check can't redirect us.
#include <string>
#include <string_view>

#include "platform/kernel32/UniqueFd.h"
#include "platform/kernel32/WinTypes.h"

namespace zx::iomgr {

// The path as chosen (for a daemon's environment and for messages); it is
// checked like the directory it names.
DWORD RuntimeDirectory(std::string& path);

DWORD OpenRuntimeDirectory(kernel32::UniqueFd& directory);
DWORD OpenServiceDirectory(kernel32::UniqueFd& directory);
DWORD OpenDeviceDirectory(kernel32::UniqueFd& directory);

// Creates (mode 0700) and opens a sub-directory of an open private
// directory, with the same checks.
DWORD OpenPrivateSubdirectory(int parent, const char* name, kernel32::UniqueFd& directory);

// A name inside an open directory as a path that calls without an *at form
// (bind, connect) can take: it goes through the descriptor, not the path.
std::string PathBelow(int directory, std::string_view name);

// Device and service names become file names: 1 to 64 characters of
// letters, digits, '_', '-' and '.', not starting with '.'. Windows names
// are case-insensitive, so files use the upper-case form.
bool IsValidObjectName(std::string_view name);
std::string CanonicalObjectName(std::string_view name);

// The textual path of a device's socket, for messages and tests.
DWORD DeviceSocketPath(std::string_view deviceName, std::string& path);

} // namespace zx::iomgr
