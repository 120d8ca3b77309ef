#pragma once
#include <string>
#include <string_view>

#include "platform/kernel32/WinTypes.h"

namespace zx::advapi32 {
// A service's image path as Win32 names it, as a Linux path: backslashes
// are separators, and a relative path is taken from the current directory
// when the service is created.
DWORD LinuxImagePath(std::string_view win32Path, std::string& linuxPath);
} // namespace zx::advapi32
