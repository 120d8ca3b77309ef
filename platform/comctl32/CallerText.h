#pragma once
// Texts crossing the message surface: a caller's buffer filled with a
// text, and a caller's text taken in.
#include <string_view>

#include "platform/comctl32/comctl32.h"

namespace zx::comctl32 {

// Copies text into a caller's buffer of `capacity` characters (terminator
// included); returns the characters copied.
int CopyOut(std::string_view text, LPSTR buffer, int capacity);
// A caller's text, or none for null and LPSTR_TEXTCALLBACKA.
std::string_view TextIn(LPCSTR text);

} // namespace zx::comctl32
