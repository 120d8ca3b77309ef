/*
 * Moves a pointer into NUL-terminated UTF-8 text by one character, leaving the choice of boundary
 * to the decoder that the rest of the text code shares.
 */
#include <cstring>
#include <string_view>

#include "platform/kernel32/Utf8.h"
#include "platform/user32/characters.h"

LPSTR CharNextA(LPCSTR current)
{
    if (current == nullptr || *current == '\0')
        return const_cast<LPSTR>(current);
    // A character is at most four bytes; the terminator ends it sooner.
    const std::string_view ahead(current, strnlen(current, 4));
    return const_cast<LPSTR>(current + zx::kernel32::NextCharacter(ahead, 0));
}

LPSTR CharPrevA(LPCSTR start, LPCSTR current)
{
    if (start == nullptr || current == nullptr || current <= start)
        return const_cast<LPSTR>(start);
    // Ends at `current`, so a character cut there is not read past it.
    const std::string_view before(start, static_cast<std::size_t>(current - start));
    return const_cast<LPSTR>(start + zx::kernel32::PreviousCharacter(before, before.size()));
}
