/*
 * Provides printf-style formatting with the platform's output limit, plus a string length that
 * accepts null.
 */
#include <cstdio>
#include <cstring>

#include "platform/kernel32/kernel32.h"

namespace {
// The platform's formatter writes at most this many characters plus the terminator.
constexpr std::size_t kMaxFormatted = 1024;
} // namespace

int wvsprintfA(LPSTR buffer, LPCSTR format, va_list arguments)
{
    // No buffer size is passed in, so the caller must have room for the result, up to 1025 bytes
    // with the terminator.
    int written = std::vsnprintf(buffer, kMaxFormatted + 1, format, arguments);
    if (written < 0)
        return 0;
    // vsnprintf reports the untruncated length: 1500 wanted characters are returned as the 1024
    // written.
    return written > static_cast<int>(kMaxFormatted) ? static_cast<int>(kMaxFormatted) : written;
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int written = wvsprintfA(buffer, format, arguments);
    va_end(arguments);
    return written;
}

int lstrlenA(LPCSTR text) { return text == nullptr ? 0 : static_cast<int>(std::strlen(text)); }
