/*
 * Computes text preparation and placement from its arguments alone, touching no device context, so
 * the results depend only on text, rectangle, flags and font.
 */
#include "platform/gdi32/TextLayout.h"

namespace zx::gdi32 {

// "&File" gives "File" with underline 0, and "A&&B" gives "A&B" with none. The first marker wins,
// and a lone "&" at the very end is kept as text.
PreparedText StripPrefixes(std::string_view text)
{
    PreparedText result;
    result.text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && result.underline < 0)
                result.underline = static_cast<int>(result.text.size());
        }
        result.text += text[i];
    }
    return result;
}

std::string EndEllipsis(std::string_view text, int width, const display::Font& font)
{
    if (font.measure(text) <= width)
        return std::string(text);
    constexpr std::string_view kDots = "...";
    std::string result(text.substr(0, font.fitting(text, width - font.measure(kDots))));
    result += kDots;
    return result;
}

// DT_RIGHT wins over DT_CENTER. Centring 40 pixels between 10 and 110 gives 10 + (100 - 40) / 2 =
// 40.
POINT PlaceLine(const RECT& rect, int textWidth, int lineHeight, UINT format)
{
    POINT at{rect.left, rect.top};
    if (format & DT_RIGHT)
        at.x = rect.right - textWidth;
    else if (format & DT_CENTER)
        at.x = rect.left + (rect.right - rect.left - textWidth) / 2;
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM)
            at.y = rect.bottom - lineHeight;
        else if (format & DT_VCENTER)
            at.y = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
    }
    return at;
}

} // namespace zx::gdi32
