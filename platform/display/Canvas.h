#pragma once
// The one drawing interface between device contexts and what shows their
// drawing: the cell screen of the terminal and headless displays, and the
// pixel surface of memory bitmaps (and of pixel displays).
// Coordinates are pixels; every operation is already clipped by its caller
// except text and images, which take the clip box because they are drawn
// piece by piece.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/display/Font.h"

namespace zx::display {

// Same layout as the platform's COLORREF: 0x00BBGGRR.
using Rgb = std::uint32_t;
constexpr int RedOf(Rgb c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Rgb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Rgb c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr Rgb MakeRgb(int r, int g, int b)
{
    return static_cast<Rgb>(r) | (static_cast<Rgb>(g) << 8) | (static_cast<Rgb>(b) << 16);
}
constexpr Rgb Blend50(Rgb a, Rgb b)
{
    return MakeRgb((RedOf(a) + RedOf(b)) / 2, (GreenOf(a) + GreenOf(b)) / 2, (BlueOf(a) + BlueOf(b)) / 2);
}

// `cover` parts of 255 of a, the rest of b.
constexpr Rgb Mix(Rgb a, Rgb b, int cover)
{
    auto channel = [&](int ca, int cb) { return (ca * cover + cb * (255 - cover) + 127) / 255; };
    return MakeRgb(channel(RedOf(a), RedOf(b)), channel(GreenOf(a), GreenOf(b)), channel(BlueOf(a), BlueOf(b)));
}

// Half-open: left and top inside, right and bottom outside.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
PixelRect Intersect(PixelRect a, PixelRect b);
// The smallest rectangle holding both; an empty one adds nothing.
PixelRect Union(PixelRect a, PixelRect b);

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::span<const Rgb> pixels; // row after row, width * height
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct ImageDraw {
    PixelRect source; // part of the image
    int x = 0;        // where its top-left corner goes
    int y = 0;
    std::optional<Rgb> mask;    // pixels of this colour are left out
    std::optional<Rgb> blend50; // drawn pixels mixed half and half with this
    // What a surface of character cells shows instead of the pixels, when
    // the image has it: UTF-8, one cell per code point from (x, y) on, in
    // glyphColour over the background the cells already have. Surfaces with
    // pixels ignore it.
    std::string_view glyph;
    Rgb glyphColour = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void fillRect(PixelRect rect, Rgb colour) = 0;
    // Background nullopt: transparent text.
    virtual void drawText(int x, int y, std::string_view text, Rgb foreground, std::optional<Rgb> background,
                          PixelRect clip) = 0;
    // The font text is drawn in, and measured with.
    virtual const Font& font() const = 0;
    int measureText(std::string_view text) const { return font().measure(text); }
    // Inverts, so drawing the same rectangle twice leaves no trace; only
    // what of it lies in `clip` is drawn, so a rectangle drawn in parts
    // looks as one drawn whole.
    virtual void invertFocusRect(PixelRect rect, PixelRect clip) = 0;
    virtual void drawImage(const Image& image, const ImageDraw& how, PixelRect clip) = 0;
};

} // namespace zx::display
