#pragma once
// What the displays make of a text's characters (UTF-8, read with the
// platform's one decoder): the cells each takes on a terminal, and the text
// with what must not reach a screen as it is made harmless.
#include <string>
#include <string_view>

namespace zx::display {

// Two for the wide characters of East Asian scripts (and emoji), none for
// marks that combine with the character before them, one for the rest.
int CellsFromTables(char32_t ch);
inline int CellsOf(char32_t ch) { return ch < 0x0300 ? 1 : CellsFromTables(ch); }

// C0 and C1 controls and DEL: shown as blanks, never sent to a terminal.
constexpr bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

// The text as well-formed UTF-8 with every control a space and every
// ill-formed byte U+FFFD: what a title may carry without ending its
// escape sequence or smuggling in others.
std::string PrintableUtf8(std::string_view text);

} // namespace zx::display
