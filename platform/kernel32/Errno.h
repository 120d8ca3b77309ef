#pragma once
#include "platform/kernel32/WinTypes.h"

namespace zx::kernel32 {
// The Win32 code a caller of the platform would see for a failed Linux call.
DWORD Win32ErrorFromErrno(int error);
// Sets the last error from errno and returns FALSE, for one-line failure paths.
BOOL FailWithErrno();
BOOL Fail(DWORD code);
} // namespace zx::kernel32
