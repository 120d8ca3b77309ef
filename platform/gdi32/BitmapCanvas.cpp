/*
 * Draws straight into the pixel array of a shared Bitmap. Fills, focus outlines and images are
 * clipped to the bitmap before the first write, because pixel() checks no coordinates. The canvas
 * holds a share of the bitmap, so the pixels live at least as long as it does.
 */
#include <algorithm>

#include "platform/gdi32/GdiObjects.h"

namespace zx::gdi {
namespace {

// A bitmap as a drawing surface. It has no glyphs: text only paints its
// background box; images and fills are exact.
class BitmapCanvas final : public display::Canvas {
public:
    explicit BitmapCanvas(std::shared_ptr<Bitmap> bitmap) : m_bitmap(std::move(bitmap)) {}
    int width() const override { return m_bitmap->width; }
    int height() const override { return m_bitmap->height; }

    void fillRect(PixelRect rect, Rgb colour) override
    {
        rect = display::Intersect(rect, bounds());
        for (int y = rect.top; y < rect.bottom; ++y)
            std::fill_n(&pixel(rect.left, y), rect.right - rect.left, colour);
    }

    void drawText(int x, int y, std::string_view text, Rgb, std::optional<Rgb> background, PixelRect clip) override
    {
        if (background)
            fillRect(display::Intersect({x, y, x + measureText(text), y + display::kCharHeight}, clip), *background);
    }

    void invertFocusRect(PixelRect rect) override
    {
        rect = display::Intersect(rect, bounds());
        if (rect.empty())
            return;
        // Every other pixel of the outline, as a dotted focus rectangle is drawn.
        for (int x = rect.left; x < rect.right; x += 2) {
            invert(x, rect.top);
            if (rect.bottom - 1 != rect.top)
                invert(x, rect.bottom - 1);
        }
        // Starts two rows down because the corners are already inverted, and a second inversion
        // would restore them. A box {0, 0, 5, 4} gets x = 0, 2, 4 on rows 0 and 3, then both sides
        // on row 2.
        for (int y = rect.top + 2; y < rect.bottom - 1; y += 2) {
            invert(rect.left, y);
            if (rect.right - 1 != rect.left)
                invert(rect.right - 1, y);
        }
    }

    void drawImage(const display::Image& image, const display::ImageDraw& how, PixelRect clip) override
    {
        PixelRect target{how.x, how.y, how.x + how.source.right - how.source.left,
                         how.y + how.source.bottom - how.source.top};
        target = display::Intersect(display::Intersect(target, clip), bounds());
        for (int y = target.top; y < target.bottom; ++y)
            for (int x = target.left; x < target.right; ++x) {
                // Counted from how.x, not from the clipped target, so clipping cuts the image
                // instead of shifting it: with how.x 10 and source.left 32, x = 12 reads column
                // 34.
                int sx = how.source.left + x - how.x, sy = how.source.top + y - how.y;
                if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height)
                    continue;
                Rgb p = image.at(sx, sy);
                // The mask is matched against the source pixel, before any blending changes it.
                if (how.mask && p == *how.mask)
                    continue;
                pixel(x, y) = how.blend50 ? display::Blend50(p, *how.blend50) : p;
            }
    }

private:
    PixelRect bounds() const { return {0, 0, m_bitmap->width, m_bitmap->height}; }
    Rgb& pixel(int x, int y) { return m_bitmap->pixels[static_cast<std::size_t>(y) * m_bitmap->width + x]; }
    // Flips the 24 colour bits and keeps the top byte; a second call restores the pixel.
    void invert(int x, int y) { pixel(x, y) ^= 0x00FFFFFF; }

    std::shared_ptr<Bitmap> m_bitmap;
};

} // namespace

std::unique_ptr<display::Canvas> CreateBitmapCanvas(std::shared_ptr<Bitmap> bitmap)
{
    return std::make_unique<BitmapCanvas>(std::move(bitmap));
}

} // namespace zx::gdi
