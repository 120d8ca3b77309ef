#include <gtest/gtest.h>

#include "platform/gdi32/TextLayout.h"

namespace {

using zx::gdi32::EndEllipsis;
using zx::gdi32::PlaceLine;
using zx::gdi32::StripPrefixes;

const zx::display::CellFont kCells(8, 16);

// Narrow 'i' and '.', every other character 8 pixels: a font of varying widths.
class VaryingFont final : public zx::display::Font {
public:
    zx::display::FontMetrics metrics() const override { return {16, 12, 4, 6, 8, false}; }
    int measure(std::string_view text) const override
    {
        int width = 0;
        for (char c : text)
            width += c == 'i' || c == '.' ? 2 : 8;
        return width;
    }
};

TEST(TextLayoutTest, EndEllipsisKeepsTheLongestStartThatFitsWithTheDots)
{
    struct Case {
        const char* text;
        int width;
        const char* expected;
    } cases[] = {
        {"abcdef", 48, "abcdef"}, // fits exactly: unchanged
        {"abcdef", 47, "ab..."},  // one pixel short: 2 characters + "..." = 40 px
        {"abcdef", 40, "ab..."},
        {"abcdef", 39, "a..."},
        {"abcdef", 24, "..."}, // room for the dots alone
        {"abcdef", 10, "..."}, // not even that: the clip cuts the dots
        {"", 0, ""},
        {"x", 8, "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndEllipsis(c.text, c.width, kCells), c.expected) << c.text << " in " << c.width;
}

TEST(TextLayoutTest, EndEllipsisCutsBetweenCharacters)
{
    // "é" is two bytes, "日" three and two cells wide.
    struct Case {
        const char* text;
        int width;
        const char* expected;
    } cases[] = {
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 32, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}, // four cells: fits
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x", 32, "\xC3\xA9..."},
        {"\xE6\x97\xA5\xE6\x97\xA5xy", 40, "\xE6\x97\xA5..."},
        {"\xE6\x97\xA5\xE6\x97\xA5xy", 32, "..."}, // one cell left: no room for half of it
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndEllipsis(c.text, c.width, kCells), c.expected) << c.text << " in " << c.width;
}

TEST(TextLayoutTest, EndEllipsisMeasuresWithTheFontsOwnWidths)
{
    const VaryingFont font;
    struct Case {
        const char* text;
        int width;
        const char* expected;
    } cases[] = {
        {"iiiiiiii", 16, "iiiiiiii"}, // 8 narrow characters fit where 2 cells would
        {"aiiiaaaa", 20, "aiii..."},  // 14 px kept + 6 px of dots
        {"aiiiaaaa", 19, "aii..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndEllipsis(c.text, c.width, font), c.expected) << c.text << " in " << c.width;
}

TEST(TextLayoutTest, PrefixMarksAnAccessKeyAndDoubledIsLiteral)
{
    struct Case {
        const char* text;
        const char* shown;
        int underline;
    } cases[] = {
        {"&Start", "Start", 0},
        {"Sto&p", "Stop", 3},
        {"Save && Exit", "Save & Exit", -1},
        {"trailing&", "trailing&", -1},
    };
    for (const Case& c : cases) {
        auto prepared = StripPrefixes(c.text);
        EXPECT_EQ(prepared.text, c.shown);
        EXPECT_EQ(prepared.underline, c.underline) << c.text;
    }
}

TEST(TextLayoutTest, LinePlacementFollowsTheAlignmentFlags)
{
    RECT r{10, 20, 110, 52};
    struct Case {
        UINT format;
        LONG x;
        LONG y;
    } cases[] = {
        {DT_LEFT | DT_SINGLELINE, 10, 20},
        {DT_RIGHT | DT_SINGLELINE, 70, 20},
        {DT_CENTER | DT_SINGLELINE | DT_VCENTER, 40, 28},
        {DT_SINGLELINE | DT_BOTTOM, 10, 36},
        {DT_VCENTER, 10, 20}, // vertical centring is for single lines only
    };
    for (const Case& c : cases) {
        POINT at = PlaceLine(r, 40, 16, c.format);
        EXPECT_EQ(at.x, c.x) << std::hex << c.format;
        EXPECT_EQ(at.y, c.y) << std::hex << c.format;
    }
}

} // namespace
