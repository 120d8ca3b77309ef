#pragma once
// A symbol list read whole, in large pieces.
#include <string>

#include "platform/kernel32/WinTypes.h"

namespace zx::imagehlp {

// Appends the file's text; an error code (ERROR_BAD_FORMAT for a text far
// larger than any symbol list) or ERROR_SUCCESS.
DWORD ReadWholeFile(const char* path, std::string& text);

} // namespace zx::imagehlp
