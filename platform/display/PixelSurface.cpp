#include "platform/display/PixelSurface.h"

#include <algorithm>
#include <cstring>

#include "platform/display/CoverBlend.h"
#include "platform/kernel32/Utf8.h"

namespace zx::display {
namespace {

constexpr int kPixelsFilledOneByOne = 16;

} // namespace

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
    // Copying runs at memory speed where a fill of 32-bit values goes pixel
    // by pixel: a few pixels are filled, the first row is made of copies of
    // what it already has, doubling, and the other rows are copies of it.
    const int width = rect.right - rect.left;
    Rgb* first = &at(rect.left, rect.top);
    int filled = std::min(width, kPixelsFilledOneByOne);
    std::fill_n(first, filled, colour);
    for (int copied; filled < width; filled += copied) {
        copied = std::min(filled, width - filled);
        std::memcpy(first + filled, first, static_cast<std::size_t>(copied) * sizeof(Rgb));
    }
    for (int y = rect.top + 1; y < rect.bottom; ++y)
        std::memcpy(&at(rect.left, y), first, static_cast<std::size_t>(width) * sizeof(Rgb));
}

void PixelSurface::drawText(int x, int y, std::string_view text, Rgb foreground, std::optional<Rgb> background,
                            PixelRect clip)
{
    const int baseline = y + m_font->metrics().ascent;
    const PixelRect box{x, y, x + measureText(text), y + m_font->metrics().height};
    if (background)
        fillRect(Intersect(box, clip), *background);
    clip = Intersect(clip, bounds());
    const CoverBlend& blend = CoverBlendOf(foreground, background ? *background : backgroundUnder(box, clip));
    int pen = x;
    for (std::size_t i = 0; i < text.size();) {
        const kernel32::Utf8Character c = kernel32::DecodeUtf8(text, i);
        i += c.length;
        const Glyph* glyph = m_font->glyph(c.value);
        if (!glyph)
            return;
        drawGlyph(*glyph, pen + glyph->left, baseline - glyph->top, blend, clip);
        pen += glyph->advance;
        if (pen >= clip.right)
            return;
    }
}

Rgb PixelSurface::backgroundUnder(PixelRect box, PixelRect clip) const
{
    const PixelRect shown = Intersect(box, clip);
    return shown.empty() ? Rgb{0} : at(shown.left, shown.top);
}

void PixelSurface::drawGlyph(const Glyph& glyph, int left, int top, const CoverBlend& blend, PixelRect clip)
{
    const PixelRect area = Intersect({left, top, left + glyph.width, top + glyph.height}, clip);
    if (area.empty())
        return;
    // Kept in locals: the pixels written might otherwise be the blend's, as
    // far as the compiler can tell, and be read again for every pixel.
    const Rgb colour = blend.foreground();
    const Rgb under = blend.background();
    const Rgb* mixes = blend.mixes();
    const int width = area.right - area.left;
    const std::uint8_t* coverRow =
        glyph.coverage.data() + static_cast<std::size_t>(area.top - top) * glyph.width + (area.left - left);
    for (int y = area.top; y < area.bottom; ++y, coverRow += glyph.width) {
        Rgb* pixel = &at(area.left, y);
        for (int i = 0; i < width; ++i) {
            // Over the blend's background (no cover leaves it as it is)
            // the mix is looked up; over ink already drawn it is made.
            const std::uint8_t cover = coverRow[i];
            if (pixel[i] == under)
                pixel[i] = mixes[cover];
            else if (cover == 255)
                pixel[i] = colour;
            else if (cover != 0)
                pixel[i] = Mix(colour, pixel[i], cover);
        }
    }
}

void PixelSurface::invertFocusRect(PixelRect rect, PixelRect clip)
{
    rect = Intersect(rect, bounds());
    clip = Intersect(clip, bounds());
    if (Intersect(rect, clip).empty())
        return;
    auto dot = [&](int x, int y) {
        if (clip.contains(x, y))
            invert(x, y);
    };
    // Every other pixel of the outline, as a dotted focus rectangle is drawn.
    for (int x = rect.left; x < rect.right; x += 2) {
        dot(x, rect.top);
        if (rect.bottom - 1 != rect.top)
            dot(x, rect.bottom - 1);
    }
    for (int y = rect.top + 2; y < rect.bottom - 1; y += 2) {
        dot(rect.left, y);
        if (rect.right - 1 != rect.left)
            dot(rect.right - 1, y);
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
