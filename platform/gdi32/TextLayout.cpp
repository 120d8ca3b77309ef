#include "platform/gdi32/TextLayout.h"

#include "platform/display/Canvas.h"

namespace zx::gdi {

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

std::string EndEllipsis(std::string_view text, int width)
{
    constexpr int kChar = display::kCharWidth;
    if (static_cast<int>(text.size()) * kChar <= width)
        return std::string(text);
    int keep = width / kChar - 3;
    if (keep < 0)
        keep = 0;
    std::string result(text.substr(0, static_cast<std::size_t>(keep)));
    result += "...";
    return result;
}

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

} // namespace zx::gdi
