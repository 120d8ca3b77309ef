// Text on a surface of pixels in the proportional font of the window
// display: the measures dialogs are laid out with, and glyphs drawn where
// and in the colour they were asked, cut at the clip box.
#include <gtest/gtest.h>

#include "platform/display/PixelSurface.h"
#include "platform/display/window/FreeTypeFont.h"

namespace {

using zx::display::FreeTypeFont;
using zx::display::MakeRgb;
using zx::display::PixelRect;
using zx::display::PixelSurface;
using zx::display::Rgb;

const FreeTypeFont& SystemFont()
{
    static std::unique_ptr<FreeTypeFont> font = [] {
        std::string why;
        auto opened = FreeTypeFont::open(zx::display::SystemFontRequest(), why);
        EXPECT_TRUE(opened) << why;
        return opened;
    }();
    return *font;
}

TEST(PixelText, TheSystemFontMeasuresEveryCharacterAndAsTheDialogsWereLaidOut)
{
    const auto& font = SystemFont();
    const auto m = font.metrics();
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_EQ(m.height, 13);
    // Dialog base units: the mean of the 52 letters, rounded.
    const int letters = font.measure("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(m.averageWidth, (letters / 26 + 1) / 2);
    // Every character counts, a zero and characters the font lacks included.
    EXPECT_EQ(font.measure(std::string_view("ab\0", 3)), font.measure("ab") + font.measure(std::string_view("\0", 1)));
    EXPECT_GT(font.measure(std::string_view("\0", 1)), 0);
    EXPECT_EQ(font.measure("abc"), font.measure("a") + font.measure("b") + font.measure("c"));
    EXPECT_EQ(font.fitting("Call number", font.measure("Call")), 4u);
}

int CountOf(const PixelSurface& surface, Rgb colour, PixelRect area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += surface.at(x, y) == colour;
    return n;
}

// Pixels at least half covered by black ink over white.
int InkedOf(const PixelSurface& surface, PixelRect area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const Rgb p = surface.at(x, y);
            n += zx::display::RedOf(p) < 128 && zx::display::RedOf(p) == zx::display::BlueOf(p);
        }
    return n;
}

TEST(PixelText, GlyphsAreDrawnInTheForegroundOverTheBackgroundBoxAndCutAtTheClip)
{
    const auto& font = SystemFont();
    constexpr Rgb kWhite = MakeRgb(255, 255, 255), kBlack = 0, kRed = MakeRgb(255, 0, 0);
    PixelSurface surface(100, 20, font);
    surface.fillRect({0, 0, 100, 20}, kRed);
    const int width = font.measure("Hello");
    const int height = font.metrics().height;
    surface.drawText(10, 2, "Hello", kBlack, kWhite, {0, 0, 100, 20});
    const PixelRect box{10, 2, 10 + width, 2 + height};
    EXPECT_GT(InkedOf(surface, box), 20) << "the letters' pixels";
    EXPECT_EQ(CountOf(surface, kRed, box), 0) << "the background box is opaque";
    EXPECT_EQ(CountOf(surface, kRed, {0, 0, 100, 20}), 100 * 20 - width * height);

    // Transparent text, cut at a clip box that holds only the first letter.
    PixelSurface clipped(100, 20, font);
    clipped.fillRect({0, 0, 100, 20}, kWhite);
    const int first = font.measure("H");
    clipped.drawText(10, 2, "Hello", kBlack, std::nullopt, {10, 0, 10 + first, 20});
    EXPECT_GT(InkedOf(clipped, {10, 0, 10 + first, 20}), 5);
    EXPECT_EQ(CountOf(clipped, kWhite, {10 + first, 0, 100, 20}), (90 - first) * 20);
    EXPECT_EQ(CountOf(clipped, kWhite, {0, 0, 10, 20}), 10 * 20);
}

} // namespace
