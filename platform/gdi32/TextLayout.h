#pragma once
// The pure part of DrawTextA: access-key prefixes, end ellipsis, line
// placement. Widths in pixels, as the font measures.
#include <string>
#include <string_view>

#include "platform/display/Font.h"
#include "platform/gdi32/gdi32.h"

namespace zx::gdi32 {

struct PreparedText {
    std::string text;
    int underline = -1; // index of the access-key character, -1 for none
};

// "&x" marks x as the access key (shown underlined), "&&" is one "&".
PreparedText StripPrefixes(std::string_view text);

// The longest start of the text that fits the width with "..." after it;
// the text itself when it fits whole. When not even "..." fits, the dots
// alone (cut by the clip, as the platform does).
std::string EndEllipsis(std::string_view text, int width, const display::Font& font);

// Where a single line of `textWidth` pixels goes in the rectangle under the
// format's alignment flags: its left and top.
POINT PlaceLine(const RECT& rect, int textWidth, int lineHeight, UINT format);

} // namespace zx::gdi32
