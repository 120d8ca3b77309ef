#pragma once
// A surface of pixels: what memory bitmaps draw on (and a pixel display
// will present). Fills, focus rectangles and images are exact per pixel.
// Text is measured and drawn with the surface's font; a font without glyphs
// (the cell font) paints only the text's opaque background box.
#include <vector>

#include "platform/display/Canvas.h"
#include "platform/display/PixelMemory.h"

namespace zx::display {

class CoverBlend;

class PixelSurface final : public Canvas {
public:
    // All pixels black. The font must outlive the surface.
    PixelSurface(int width, int height, const Font& font);

    Rgb& at(int x, int y) { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    Rgb at(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    using Pixels = std::vector<Rgb, PixelAllocator<Rgb>>;
    Pixels& pixels() { return m_pixels; }
    Image image() const { return {m_width, m_height, m_pixels}; }

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    const Font& font() const override { return *m_font; }
    void fillRect(PixelRect rect, Rgb colour) override;
    void drawText(int x, int y, std::string_view text, Rgb foreground, std::optional<Rgb> background,
                  PixelRect clip) override;
    void invertFocusRect(PixelRect rect, PixelRect clip) override;
    void drawImage(const Image& image, const ImageDraw& how, PixelRect clip) override;

private:
    PixelRect bounds() const { return {0, 0, m_width, m_height}; }
    void invert(int x, int y) { at(x, y) ^= 0x00FFFFFF; }
    // What transparent text is most likely drawn over: the pixel at the
    // corner of its visible box.
    Rgb backgroundUnder(PixelRect box, PixelRect clip) const;
    void drawGlyph(const Glyph& glyph, int left, int top, const CoverBlend& blend, PixelRect clip);

    int m_width;
    int m_height;
    const Font* m_font;
    Pixels m_pixels;
};

} // namespace zx::display
