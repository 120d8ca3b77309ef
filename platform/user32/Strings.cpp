// Strings from the program's string table.
#include <algorithm>
#include <cstring>

#include "platform/kernel32/Resources.h"
#include "platform/user32/resources.h"

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size)
{
    // Checked before the cast to WORD, which would turn 0x10001 into string 1.
    const char* text = id <= 0xFFFF ? zx::res::FindString(static_cast<WORD>(id)) : nullptr;
    if (!text) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    if (!buffer || size <= 0)
        return 0;
    // One byte is kept for the terminator: "Hello" into a buffer of 4 copies "Hel" and returns 3.
    int length = static_cast<int>(std::min<std::size_t>(std::strlen(text), static_cast<std::size_t>(size - 1)));
    std::memcpy(buffer, text, static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
}
