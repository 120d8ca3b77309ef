#pragma once
// Turning the bytes a terminal sends into input events: typed characters,
// control keys, cursor and function keys (with Shift/Ctrl/Alt modifiers),
// and SGR mouse reports (press, release, motion, wheel). A terminal reports
// key presses only: each becomes a key-down event, and bytes of no key of
// their own (the upper half) become character events, as do the bytes of a
// bracketed paste.
#include <string_view>
#include <vector>

#include "platform/display/Canvas.h"
#include "platform/display/InputEvent.h"

namespace zx::display {

// Appends the events of the complete sequences in bytes and returns how many
// bytes they took. An escape sequence cut off at the end stays unread unless
// atEnd says no more bytes are coming (then a lone ESC is the Escape key).
// Bytes that form no known sequence are dropped, never misread as keys.
// Mouse positions are the pixel at the centre of the reported cell.
std::size_t DecodeTerminalInput(std::string_view bytes, bool atEnd, PixelSize cell, std::vector<InputEvent>& out);

} // namespace zx::display
