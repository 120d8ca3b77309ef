/*
 * Lets one thread draw while another copies out what changed. Each drawing method paints and
 * widens m_changed in the same hold of the lock, so the presenter can't take the box between the
 * two and miss pixels. takeChanges() empties that box, then copies its rows out in bands,
 * releasing the lock between them.
 */
#include "platform/display/SharedSurface.h"

#include <algorithm>

namespace zx::display {
namespace {

// Glyphs may reach a little outside the box their text measures.
constexpr int kGlyphOverhang = 2;
// A band of 64 KiB is copied in a few microseconds, the longest a primitive
// of the painter waits for the presenter, and stays in the presenter's
// cache while it is converted.
constexpr int kPixelsABand = 16 * 1024;

} // namespace

SharedSurface::SharedSurface(int width, int height, const Font& font)
    : m_font(&font), m_pixels(width, height, font), m_changed{0, 0, width, height}
{
}

void SharedSurface::resize(int width, int height)
{
    std::lock_guard lock(m_mutex);
    m_pixels = PixelSurface(width, height, *m_font);
    // The size is read back because PixelSurface turns a negative width or height into 0.
    m_changed = {0, 0, m_pixels.width(), m_pixels.height()};
}

void SharedSurface::changedAll()
{
    std::lock_guard lock(m_mutex);
    m_changed = {0, 0, m_pixels.width(), m_pixels.height()};
}

void SharedSurface::changed(PixelRect rect)
{
    std::lock_guard lock(m_mutex);
    touch(Intersect(rect, {0, 0, m_pixels.width(), m_pixels.height()}));
}

PixelCopy SharedSurface::copy() const
{
    std::lock_guard lock(m_mutex);
    return {m_pixels.width(), m_pixels.height(), {m_pixels.image().pixels.begin(), m_pixels.image().pixels.end()}};
}

PixelRect SharedSurface::takeChanges(std::vector<Rgb>& band, const std::function<void(const PixelBand&)>& take)
{
    PixelRect changed;
    {
        std::lock_guard lock(m_mutex);
        // fillRect() records its rectangle unclipped, so the box may reach past the surface and is
        // cut before it serves to index pixels.
        changed = Intersect(m_changed, {0, 0, m_pixels.width(), m_pixels.height()});
        m_changed = {};
    }
    if (changed.empty())
        return changed;
    // At 800 pixels across, 16384 / 800 gives 20 rows a band, so 600 rows take 30 bands. Above
    // 16384 across the division gives 0, and the floor of 1 keeps the loop advancing.
    const int rowsABand = std::max(1, kPixelsABand / (changed.right - changed.left));
    for (int top = changed.top; top < changed.bottom; top += rowsABand) {
        PixelRect box{changed.left, top, changed.right, std::min(top + rowsABand, changed.bottom)};
        {
            std::lock_guard lock(m_mutex);
            // A resize meanwhile may have left fewer rows; the new surface
            // is all in the new box.
            box = Intersect(box, {0, 0, m_pixels.width(), m_pixels.height()});
            if (box.empty())
                continue;
            const int width = box.right - box.left;
            band.resize(static_cast<std::size_t>(width) * (box.bottom - box.top));
            for (int y = box.top; y < box.bottom; ++y)
                std::copy_n(&m_pixels.at(box.left, y), width,
                            band.begin() + static_cast<std::ptrdiff_t>(y - box.top) * width);
        }
        // The span points into `band`, which the next round overwrites, so `take` must be done
        // with the pixels when it returns.
        take({box, band});
    }
    return changed;
}

int SharedSurface::width() const
{
    std::lock_guard lock(m_mutex);
    return m_pixels.width();
}

int SharedSurface::height() const
{
    std::lock_guard lock(m_mutex);
    return m_pixels.height();
}

// One bounding box is kept, not a list: small changes in two opposite corners make the whole
// surface due.
void SharedSurface::touch(PixelRect rect) { m_changed = Union(m_changed, rect); }

void SharedSurface::fillRect(PixelRect rect, Rgb colour)
{
    std::lock_guard lock(m_mutex);
    m_pixels.fillRect(rect, colour);
    touch(rect);
}

void SharedSurface::drawText(int x, int y, std::string_view text, Rgb foreground, std::optional<Rgb> background,
                             PixelRect clip)
{
    std::lock_guard lock(m_mutex);
    m_pixels.drawText(x, y, text, foreground, background, clip);
    // Text at x 10 that measures 30 marks 8 to 42 before clipping.
    PixelRect box{x - kGlyphOverhang, y, x + m_font->measure(text) + kGlyphOverhang, y + m_font->metrics().height};
    touch(Intersect(box, clip));
}

void SharedSurface::invertFocusRect(PixelRect rect, PixelRect clip)
{
    std::lock_guard lock(m_mutex);
    m_pixels.invertFocusRect(rect, clip);
    touch(Intersect(rect, clip));
}

void SharedSurface::drawImage(const Image& image, const ImageDraw& how, PixelRect clip)
{
    std::lock_guard lock(m_mutex);
    m_pixels.drawImage(image, how, clip);
    // Images aren't scaled, so the source's size is the target's: a 16 by 16 source drawn at (100,
    // 50) reaches to (116, 66).
    PixelRect target{how.x, how.y, how.x + how.source.right - how.source.left,
                     how.y + how.source.bottom - how.source.top};
    touch(Intersect(target, clip));
}

} // namespace zx::display
