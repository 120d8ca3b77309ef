#pragma once
#include <string>
#include <string_view>

#include "platform/kernel32/WinTypes.h"

namespace zx::advapi32 {
// A service's image path as Win32 names it, as a Linux path: backslashes
// are separators, and a relative path is taken from the current directory
// when the service is created.
DWORD LinuxImagePath(std::string_view win32Path, std::string& linuxPath);
// Whether a service may be made to run this image: one that is there must be
// a file this process trusts (FileTrust.h), so that an entry never names
// another user's file; a missing one is refused only when it is started.
DWORD CheckServiceImage(const std::string& linuxPath);
} // namespace zx::advapi32
