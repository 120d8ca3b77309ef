/*
 * Converts text between UTF-16 and UTF-8 behind the two Win32 conversion calls. Both take the same
 * path: check the arguments, then the flags, build a view of the source, convert it whole into a
 * temporary string, and let Deliver check the size and copy the result. A failure sets the last
 * error and returns 0.
 */
#include <algorithm>
#include <cstring>

#include "platform/kernel32/Utf.h"
#include "platform/kernel32/codepage.h"
#include "platform/kernel32/kernel32.h"

namespace {

// Every code page the layer knows is UTF-8 (see codepage.h).
bool IsKnownCodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_UTF8; }

// Writes the converted units when they fit; otherwise fails without writing.
template <class Unit>
int Deliver(const std::basic_string<Unit>& converted, Unit* buffer, int size)
{
    // Checked before the cast below, since the count goes back to the caller as an int and a
    // larger one would not fit.
    if (converted.size() > static_cast<std::size_t>(INT32_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int needed = static_cast<int>(converted.size());
    // A size query: the count is returned before the buffer is touched, which is why callers may
    // pass a null buffer with size 0.
    if (size == 0)
        return needed;
    if (needed > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(converted.begin(), converted.end(), buffer);
    return needed;
}

} // namespace

UINT GetACP() { return CP_UTF8; }
UINT GetOEMCP() { return CP_UTF8; }

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int count, LPSTR buffer, int size, LPCSTR defaultChar,
                        LPBOOL usedDefaultChar)
{
    if (!IsKnownCodePage(codePage) || text == nullptr || count == 0 || count < -1 || size < 0 ||
        (size > 0 && buffer == nullptr) || defaultChar != nullptr || usedDefaultChar != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & ~WC_ERR_INVALID_CHARS) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // With a count of -1 the terminator is converted and counted too, so "abc" yields 4; with a
    // count of 3 it yields 3 and the output has no terminator.
    std::u16string_view source = count == -1 ? std::u16string_view(text, std::char_traits<char16_t>::length(text) + 1)
                                             : std::u16string_view(text, static_cast<std::size_t>(count));
    auto converted = zx::kernel32::Utf16ToUtf8(source, (flags & WC_ERR_INVALID_CHARS) != 0);
    if (!converted) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    return Deliver(*converted, buffer, size);
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int count, LPWSTR buffer, int size)
{
    if (!IsKnownCodePage(codePage) || text == nullptr || count == 0 || count < -1 || size < 0 ||
        (size > 0 && buffer == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & ~MB_ERR_INVALID_CHARS) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    std::string_view source = count == -1 ? std::string_view(text, std::strlen(text) + 1)
                                          : std::string_view(text, static_cast<std::size_t>(count));
    auto converted = zx::kernel32::Utf8ToUtf16(source, (flags & MB_ERR_INVALID_CHARS) != 0);
    if (!converted) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    return Deliver(*converted, buffer, size);
}
