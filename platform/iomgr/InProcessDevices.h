#pragma once
#include <string_view>

#include "platform/kernel32/WinTypes.h"

namespace zx::iomgr {
// Opens a registered in-process device. ERROR_FILE_NOT_FOUND when none of
// that name is registered.
DWORD OpenInProcessDevice(std::string_view name, DWORD shareMode, HANDLE& handle);
} // namespace zx::iomgr
