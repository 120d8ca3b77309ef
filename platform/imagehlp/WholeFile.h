#pragma once
// A symbol list read whole, in large pieces.
#include <string>

#include "platform/kernel32/WinTypes.h"

namespace zx::imagehlp {

// Appends what is left to read of an open file; an error code
// (ERROR_BAD_FORMAT for a text far larger than any symbol list) or
// ERROR_SUCCESS.
DWORD ReadAll(int fd, std::string& text);

// The same for the file at path.
DWORD ReadWholeFile(const char* path, std::string& text);

} // namespace zx::imagehlp
