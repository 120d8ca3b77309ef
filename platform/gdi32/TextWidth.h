#pragma once
// The width in pixels of a text in a context's current font: what every
// layout that measures a label asks. 0 without a context or a text.
#include <string_view>

#include "platform/gdi32/gdi32.h"

namespace zx::gdi32 {

inline int TextWidth(HDC dc, std::string_view text)
{
    SIZE size{};
    if (dc == nullptr || text.empty() || !GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size))
        return 0;
    return static_cast<int>(size.cx);
}

} // namespace zx::gdi32
