#pragma once
// Turning the bytes a terminal sends into input events: typed characters,
// control keys, cursor and function keys (with Shift/Ctrl/Alt modifiers),
// SGR mouse reports (press, release, motion, wheel), and bracketed pastes,
// whose bytes become characters without keys (virtual key 0).
#include <string_view>
#include <vector>

#include "platform/display/InputEvent.h"

namespace zx::display {

// Appends the events of the complete sequences in bytes and returns how many
// bytes they took. An escape sequence cut off at the end stays unread unless
// atEnd says no more bytes are coming (then a lone ESC is the Escape key).
// Bytes that form no known sequence are dropped, never misread as keys.
std::size_t DecodeTerminalInput(std::string_view bytes, bool atEnd, std::vector<InputEvent>& out);

} // namespace zx::display
