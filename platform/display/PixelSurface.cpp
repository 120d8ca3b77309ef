#include "platform/display/PixelSurface.h"

#include <algorithm>
#include <cstring>

namespace zx::display {

PixelSurface::PixelSurface(int width, int height, const Font& font)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_font(&font),
      m_pixels(static_cast<std::size_t>(m_width) * m_height, 0)
{
}

void PixelSurface::fillRect(PixelRect rect, Rgb colour)
{
    rect = Intersect(rect, bounds());
    if (rect.empty())
        return;
    // One row filled, the others copied from it: copying runs at memory
    // speed where a fill of 32-bit values would go pixel by pixel.
    const int width = rect.right - rect.left;
    Rgb* first = &at(rect.left, rect.top);
    std::fill_n(first, width, colour);
    for (int y = rect.top + 1; y < rect.bottom; ++y)
        std::memcpy(&at(rect.left, y), first, static_cast<std::size_t>(width) * sizeof(Rgb));
}

void PixelSurface::drawText(int x, int y, std::string_view text, Rgb foreground, std::optional<Rgb> background,
                            PixelRect clip)
{
    const int baseline = y + m_font->metrics().ascent;
    if (background)
        fillRect(Intersect({x, y, x + measureText(text), y + m_font->metrics().height}, clip), *background);
    clip = Intersect(clip, bounds());
    int pen = x;
    for (char c : text) {
        const Glyph* glyph = m_font->glyph(static_cast<unsigned char>(c));
        if (!glyph)
            return;
        drawGlyph(*glyph, pen + glyph->left, baseline - glyph->top, foreground, clip);
        pen += glyph->advance;
        if (pen >= clip.right)
            return;
    }
}

void PixelSurface::drawGlyph(const Glyph& glyph, int left, int top, Rgb colour, PixelRect clip)
{
    PixelRect area = Intersect({left, top, left + glyph.width, top + glyph.height}, clip);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (std::uint8_t cover = glyph.at(x - left, y - top))
                at(x, y) = cover == 255 ? colour : Mix(colour, at(x, y), cover);
}

void PixelSurface::invertFocusRect(PixelRect rect)
{
    rect = Intersect(rect, bounds());
    if (rect.empty())
        return;
    // Every other pixel of the outline, as a dotted focus rectangle is drawn.
    for (int x = rect.left; x < rect.right; x += 2) {
        invert(x, rect.top);
        if (rect.bottom - 1 != rect.top)
            invert(x, rect.bottom - 1);
    }
    for (int y = rect.top + 2; y < rect.bottom - 1; y += 2) {
        invert(rect.left, y);
        if (rect.right - 1 != rect.left)
            invert(rect.right - 1, y);
    }
}

void PixelSurface::drawImage(const Image& image, const ImageDraw& how, PixelRect clip)
{
    PixelRect target{how.x, how.y, how.x + how.source.right - how.source.left,
                     how.y + how.source.bottom - how.source.top};
    target = Intersect(Intersect(target, clip), bounds());
    for (int y = target.top; y < target.bottom; ++y)
        for (int x = target.left; x < target.right; ++x) {
            int sx = how.source.left + x - how.x, sy = how.source.top + y - how.y;
            if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height)
                continue;
            Rgb p = image.at(sx, sy);
            if (how.mask && p == *how.mask)
                continue;
            at(x, y) = how.blend50 ? Blend50(p, *how.blend50) : p;
        }
}

} // namespace zx::display
