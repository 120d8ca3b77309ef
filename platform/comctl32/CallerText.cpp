/*
 * Copies text between the controls and their callers, treating LPSTR_TEXTCALLBACKA as no text
 * because it is a marker and not an address.
 */
#include "platform/comctl32/CallerText.h"

#include <algorithm>
#include <cstring>

namespace zx::comctl32 {

int CopyOut(std::string_view text, LPSTR buffer, int capacity)
{
    if (buffer == nullptr || buffer == LPSTR_TEXTCALLBACKA || capacity <= 0)
        return 0;
    // One place is kept for the terminator: capacity 4 turns "hello" into "hel".
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
    if (n > 0)
        std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

std::string_view TextIn(LPCSTR text)
{
    if (text == nullptr || text == LPSTR_TEXTCALLBACKA)
        return {};
    return text;
}

} // namespace zx::comctl32
