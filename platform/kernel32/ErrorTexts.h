#pragma once
#include <string_view>

#include "platform/kernel32/WinTypes.h"

namespace zx::kernel32 {
// The layer's own text for an error code, ending in CR LF; empty when the
// layer has no text for it.
std::string_view ErrorText(DWORD code);
} // namespace zx::kernel32
