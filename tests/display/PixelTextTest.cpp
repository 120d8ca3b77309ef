// Text on a surface of pixels in the proportional font of the window
// display: the measures dialogs are laid out with, and glyphs drawn where
// and in the colour they were asked, cut at the clip box, every pixel mixed
// with what lay under it by the glyph's coverage.
#include <gtest/gtest.h>

#include "platform/display/PixelSurface.h"
#include "platform/display/window/FreeTypeFont.h"
#include "platform/kernel32/Utf8.h"

namespace {

using zx::display::FreeTypeFont;
using zx::display::MakeRgb;
using zx::display::PixelRect;
using zx::display::PixelSurface;
using zx::display::Rgb;

// The font is opened on the first call and then shared, since opening happens in the initialiser
// of a static. The reference stays valid for surfaces built on it in the tests.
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
    // There are 52 letters, so letters / 26 is twice the mean, and adding 1 before halving rounds
    // to the nearest. A total of 338 gives 13, then 14 / 2 = 7 for a mean of 6.5.
    EXPECT_EQ(m.averageWidth, (letters / 26 + 1) / 2);
    // Every character counts, a zero and characters the font lacks included.
    EXPECT_EQ(font.measure(std::string_view("ab\0", 3)), font.measure("ab") + font.measure(std::string_view("\0", 1)));
    // The length is passed explicitly because a view made from the bare literal would end at the
    // zero and be empty.
    EXPECT_GT(font.measure(std::string_view("\0", 1)), 0);
    // Widths simply add up, with no kerning between neighbours. The drawing code below relies on
    // the same rule when it moves its pen by each glyph's advance.
    EXPECT_EQ(font.measure("abc"), font.measure("a") + font.measure("b") + font.measure("c"));
    // A width that is exactly used up still fits, and the space after "Call" no longer does.
    EXPECT_EQ(font.fitting("Call number", font.measure("Call")), 4u);
}

TEST(PixelText, AMultiByteCharacterIsOneGlyphMeasuredAndCutWhole)
{
    const auto& font = SystemFont();
    const auto* euro = font.glyph(U'\u20AC');
    ASSERT_NE(euro, nullptr);
    EXPECT_FALSE(euro->coverage.empty()) << "drawn though past Latin-1";
    EXPECT_EQ(font.glyph(U'\u20AC'), euro) << "drawn once and kept";
    EXPECT_EQ(font.measure("\xE2\x82\xAC"), euro->advance);
    EXPECT_EQ(font.measure("caf\xC3\xA9"), font.measure("caf") + font.glyph(U'\u00E9')->advance);
    EXPECT_EQ(font.measure("\xE2\x82"), 2 * font.glyph(U'\uFFFD')->advance) << "a cut sequence: U+FFFD a byte";
    EXPECT_EQ(font.fitting("caf\xC3\xA9", font.measure("caf") + 1), 3u) << "never half of \u00E9";
    // U+FFFF is no character: no font has it.
    EXPECT_EQ(font.glyph(U'\uFFFF')->coverage, font.glyph(U'?')->coverage) << "what the font lacks shows as ?";
}

// The area is half-open and is not cut to the surface here, so callers pass boxes that lie within
// it.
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
            // Black mixed over white leaves equal channels, so comparing red with blue keeps
            // coloured pixels out: navy (0, 0, 128) has no red but is not counted.
            n += zx::display::RedOf(p) < 128 && zx::display::RedOf(p) == zx::display::BlueOf(p);
        }
    return n;
}

TEST(PixelText, GlyphsAreDrawnInTheForegroundOverTheBackgroundBoxAndCutAtTheClip)
{
    const auto& font = SystemFont();
    constexpr Rgb kWhite = MakeRgb(255, 255, 255), kBlack = 0, kRed = MakeRgb(255, 0, 0);
    PixelSurface surface(100, 20, font);
    // Red is neither ink, box nor a mix of the two, so any red left inside the text's box shows a
    // pixel the background missed.
    surface.fillRect({0, 0, 100, 20}, kRed);
    const int width = font.measure("Hello");
    const int height = font.metrics().height;
    surface.drawText(10, 2, "Hello", kBlack, kWhite, {0, 0, 100, 20});
    const PixelRect box{10, 2, 10 + width, 2 + height};
    EXPECT_GT(InkedOf(surface, box), 20) << "the letters' pixels";
    EXPECT_EQ(CountOf(surface, kRed, box), 0) << "the background box is opaque";
    // Everything outside the box must still be red. The subtraction holds because the whole box
    // fits the surface: it starts at row 2 and is 13 rows high, ending at 15 of 20.
    EXPECT_EQ(CountOf(surface, kRed, {0, 0, 100, 20}), 100 * 20 - width * height);

    // Transparent text, cut at a clip box that holds only the first letter.
    PixelSurface clipped(100, 20, font);
    clipped.fillRect({0, 0, 100, 20}, kWhite);
    const int first = font.measure("H");
    // The clip ends where the second letter's pen position begins, so the remaining 90 - first
    // columns on the right must keep their pure white.
    clipped.drawText(10, 2, "Hello", kBlack, std::nullopt, {10, 0, 10 + first, 20});
    EXPECT_GT(InkedOf(clipped, {10, 0, 10 + first, 20}), 5);
    EXPECT_EQ(CountOf(clipped, kWhite, {10 + first, 0, 100, 20}), (90 - first) * 20);
    EXPECT_EQ(CountOf(clipped, kWhite, {0, 0, 10, 20}), 10 * 20);
}

// Text drawn the plain way: every covered pixel mixed with what it shows.
void DrawTextPixelByPixel(PixelSurface& surface, int x, int y, std::string_view text, Rgb foreground,
                          std::optional<Rgb> background, PixelRect clip)
{
    const auto& font = surface.font();
    if (background)
        surface.fillRect(zx::display::Intersect({x, y, x + font.measure(text), y + font.metrics().height}, clip),
                         *background);
    clip = zx::display::Intersect(clip, {0, 0, surface.width(), surface.height()});
    int pen = x;
    for (std::size_t i = 0; i < text.size();) {
        const zx::kernel32::Utf8Character c = zx::kernel32::DecodeUtf8(text, i);
        i += c.length;
        const auto& glyph = *font.glyph(c.value);
        const int left = pen + glyph.left, top = y + font.metrics().ascent - glyph.top;
        for (int gy = 0; gy < glyph.height; ++gy)
            for (int gx = 0; gx < glyph.width; ++gx)
                if (clip.contains(left + gx, top + gy))
                    surface.at(left + gx, top + gy) =
                        zx::display::Mix(foreground, surface.at(left + gx, top + gy), glyph.at(gx, gy));
        pen += glyph.advance;
    }
}

TEST(PixelText, EveryPixelIsTheMixOfInkAndWhatLayUnderIt)
{
    const auto& font = SystemFont();
    constexpr Rgb kWhite = MakeRgb(255, 255, 255), kBlack = 0, kNavy = MakeRgb(0, 0, 128),
                  kGrey = MakeRgb(192, 192, 192);
    struct Text {
        int x, y;
        std::string_view text;
        Rgb foreground;
        std::optional<Rgb> background;
        PixelRect clip;
    };
    const PixelRect all{0, 0, 120, 40};
    const struct {
        const char* what;
        std::vector<Text> texts;
    } cases[] = {
        {"opaque, as rows are drawn", {{2, 2, "__x64_sys_epoll_wait", kBlack, kWhite, all}}},
        {"selected", {{2, 2, "gnome-terminal-", kWhite, kNavy, all}}},
        {"transparent over stripes", {{1, 3, "Wavy AVAWA", kBlack, std::nullopt, all}}},
        {"ink over ink", {{2, 2, "Mixed", kNavy, std::nullopt, all}, {3, 3, "Mixed", kWhite, std::nullopt, all}}},
        {"over another text's box", {{2, 2, "Wide", kBlack, kGrey, all}, {14, 4, "Wide", kNavy, kWhite, all}}},
        {"cut by the clip", {{-3, -5, "Cut jgq", kBlack, kWhite, {4, 2, 30, 9}}}},
        {"past the surface's edge", {{100, 30, "Beyond", kWhite, kNavy, all}}},
        {"UTF-8, within Latin-1 and past it", {{2, 2, "caf\xC3\xA9 \xE2\x82\xAC \xC5\x93", kBlack, kWhite, all}}},
    };
    for (const auto& c : cases) {
        PixelSurface drawn(120, 40, font), expected(120, 40, font);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                drawn.at(x, y) = expected.at(x, y) = (x / 3 + y) % 2 ? kGrey : MakeRgb(40, 200, 90);
        for (const Text& t : c.texts) {
            drawn.drawText(t.x, t.y, t.text, t.foreground, t.background, t.clip);
            DrawTextPixelByPixel(expected, t.x, t.y, t.text, t.foreground, t.background, t.clip);
        }
        EXPECT_EQ(drawn.pixels(), expected.pixels()) << c.what;
    }
}

} // namespace
