/*
 * Copies the layer's text for an error code into the caller's buffer or a newly allocated one, and
 * returns its length without the terminator.
 */
#include <cstring>

#include "platform/kernel32/ErrorTexts.h"
#include "platform/kernel32/kernel32.h"

DWORD FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, va_list*)
{
    // Only system texts taken as stored are needed; inserts stay unexpanded.
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !(flags & FORMAT_MESSAGE_IGNORE_INSERTS) || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string_view text = zx::kernel32::ErrorText(messageId);
    if (text.empty()) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    char* target;
    // Here buffer is really the address of a char pointer, size is not consulted, and the caller
    // frees the block with LocalFree.
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        target = static_cast<char*>(LocalAlloc(LMEM_FIXED, text.size() + 1));
        if (target == nullptr)
            return 0;
        *reinterpret_cast<char**>(buffer) = target;
    } else {
        // The 20 characters of the ERROR_ACCESS_DENIED text need a size of 21.
        if (size < text.size() + 1) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        target = buffer;
    }
    std::memcpy(target, text.data(), text.size());
    target[text.size()] = '\0';
    return static_cast<DWORD>(text.size());
}
