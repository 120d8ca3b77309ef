#include "platform/display/PixelSurface.h"

#include <algorithm>

namespace zx::display {

PixelSurface::PixelSurface(int width, int height, const Font& font)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_font(&font),
      m_pixels(static_cast<std::size_t>(m_width) * m_height, 0)
{
}

void PixelSurface::fillRect(PixelRect rect, Rgb colour)
{
    rect = Intersect(rect, bounds());
    for (int y = rect.top; y < rect.bottom; ++y)
        std::fill_n(&at(rect.left, y), rect.right - rect.left, colour);
}

void PixelSurface::drawText(int x, int y, std::string_view text, Rgb, std::optional<Rgb> background, PixelRect clip)
{
    if (background)
        fillRect(Intersect({x, y, x + measureText(text), y + m_font->metrics().height}, clip), *background);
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
    PixelRect target{how.x, how.y, how.x + how.source.right - how.source.left, how.y + how.source.bottom - how.source.top};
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
