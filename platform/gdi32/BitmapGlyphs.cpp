/*
 * Maps a source box within one cell of a glyph strip to its string: at width 8, left 16 gives
 * index 2. The view borrows from `glyphs`.
 */
#include "platform/gdi32/GdiObjects.h"

namespace zx::gdi32 {

std::string_view GlyphOfPart(int glyphWidth, std::span<const std::string> glyphs, PixelRect source)
{
    if (glyphWidth <= 0 || source.empty() || source.left < 0 || source.left % glyphWidth != 0)
        return {};
    const auto index = static_cast<std::size_t>(source.left / glyphWidth);
    if (index >= glyphs.size() || source.right > source.left + glyphWidth)
        return {};
    return glyphs[index];
}

} // namespace zx::gdi32
