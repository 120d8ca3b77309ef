// The cell screen: pixels to cells, images from their pixels or glyphs, and what the
// terminal is sent to bring its screen up to date.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/CellGrid.h"
#include "platform/display/terminal/TerminalRender.h"

namespace {

using namespace zx::display;

// The cases are worked out for cells of 8 x 16 pixels.
const CellFont kFont(8, 16);

// Cell (c, r) has its centre at pixel (8c + 4, 16r + 8). A cell takes a rectangle's colour when
// that point lies inside, with left and top edges counted in and right and bottom edges out.
TEST(CellScreenTest, CellsBelongToARectangleByTheirCentre)
{
    CellGrid grid(4, 2, kFont);
    grid.fillRect({0, 0, 32, 32}, 0xFFFFFF);
    grid.fillRect({5, 0, 12, 9}, 0x000080); // holds no cell centre: (4, 8) lies left, (12, 8) on its edge
    EXPECT_EQ(grid.cell(0, 0).background, 0xFFFFFFu);
    // One pixel wider on each side than the rectangle before, which is just enough. The centres
    // (20, 8) of cell (2, 0) and (4, 24) of cell (0, 1) still lie outside, so those cells stay
    // white.
    grid.fillRect({4, 8, 13, 9}, 0x000080); // covers the centres (4, 8) and (12, 8)
    EXPECT_EQ(grid.cell(0, 0).background, 0x000080u);
    EXPECT_EQ(grid.cell(1, 0).background, 0x000080u);
    EXPECT_EQ(grid.cell(2, 0).background, 0xFFFFFFu);
    EXPECT_EQ(grid.cell(0, 1).background, 0xFFFFFFu);
}

TEST(CellScreenTest, ImageCellShowsItsUpperAndLowerHalvesAndLeavesMaskedHalves)
{
    CellGrid grid(2, 1, kFont);
    grid.fillRect({0, 0, 16, 16}, 0x00FF00);
    // 8 x 16 image: top half red, bottom half magenta (the mask).
    std::vector<Rgb> pixels(8 * 16, 0x0000FF);
    // Index 64 is the start of pixel row 8, so rows 8 to 15, the lower half of the one cell
    // covered, hold the mask colour.
    for (int i = 8 * 8; i < 8 * 16; ++i)
        pixels[static_cast<std::size_t>(i)] = 0xFF00FF;
    Image image{8, 16, pixels};
    ImageDraw how;
    how.source = {0, 0, 8, 16};
    how.mask = 0xFF00FF;
    // The clip admits both cells but the image is only 8 pixels wide, so the second cell must stay
    // a blank.
    grid.drawImage(image, how, {0, 0, 16, 16});
    Cell cell = grid.cell(0, 0);
    // U+2580 is the upper half block: its foreground paints the upper half of the cell and its
    // background the lower, so one character carries two image colours.
    EXPECT_EQ(cell.ch, U'\u2580');
    EXPECT_EQ(cell.foreground, 0x0000FFu);
    EXPECT_EQ(cell.background, 0x00FF00u) << "the masked half shows what was there";
    EXPECT_EQ(grid.cell(1, 0).ch, U' ');
}

// An image with a glyph shows the glyph, one code point a cell, whatever its
// pixels: the colour given, over the background the cells had.
TEST(CellScreenTest, ImageGlyphTakesOneCellPerCodePointWithinTheImageAndTheClip)
{
    // Red sits in the low byte of an Rgb and blue in the high one, so 0x800000 is navy and not
    // dark red.
    constexpr Rgb kGreen = 0x00FF00, kNavy = 0x800000, kWhite = 0xFFFFFF;
    struct Case {
        const char* what;
        std::string_view glyph;
        int x, y;
        PixelRect source;
        PixelRect clip;
        Rgb colour;
        Rgb background;
        std::u32string cells; // the first five cells of the row the glyph lands on
        // Differs from colour only where the glyph would vanish into its background: white on
        // white is expected as black, navy on navy as white.
        Rgb shownColour;
    };
    // In the case off the edges the glyph starts at x = 13 and its first cell spans 13 to 21. That
    // holds the centre 20 of column 2, so the box lands there and not in column 1, where the span
    // begins. In the malformed case the two bytes of the unfinished sequence give one U+FFFD each,
    // and the x after them survives.
    const Case cases[] = {
        {"on cell edges", "\u2610 ", 8, 0, {0, 0, 16, 16}, {0, 0, 40, 32}, kNavy, kGreen, U" \u2610   ", kNavy},
        {"off the edges: cells by their centres",
         "\u2611 ",
         13,
         16,
         {0, 0, 16, 16},
         {0, 0, 40, 32},
         kNavy,
         kGreen,
         U"  \u2611  ",
         kNavy},
        {"cut to a narrower part", "ab", 0, 0, {0, 0, 8, 16}, {0, 0, 40, 32}, kNavy, kGreen, U"a    ", kNavy},
        {"cut by the clip", "abc", 0, 0, {0, 0, 24, 16}, {8, 0, 40, 32}, kNavy, kGreen, U" bc  ", kNavy},
        {"malformed UTF-8",
         "\xE2\x98x",
         0,
         0,
         {0, 0, 24, 16},
         {0, 0, 40, 32},
         kNavy,
         kGreen,
         U"\uFFFD\uFFFDx  ",
         kNavy},
        {"the background's own colour on white",
         "a",
         0,
         0,
         {0, 0, 8, 16},
         {0, 0, 40, 32},
         kWhite,
         kWhite,
         U"a    ",
         0x000000},
        {"the background's own colour on navy",
         "a",
         0,
         0,
         {0, 0, 8, 16},
         {0, 0, 40, 32},
         kNavy,
         kNavy,
         U"a    ",
         kWhite},
    };
    // Plain red, which no case expects as a foreground or background, so a cell painted from the
    // pixels instead of the glyph fails the colour checks. The image is three cells wide, enough
    // for the widest source.
    std::vector<Rgb> pixels(24 * 16, 0x0000FF);
    const Image image{24, 16, pixels};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CellGrid grid(5, 2, kFont);
        grid.fillRect({0, 0, 40, 32}, c.background);
        ImageDraw how;
        how.source = c.source;
        how.x = c.x;
        how.y = c.y;
        how.glyph = c.glyph;
        how.glyphColour = c.colour;
        grid.drawImage(image, how, c.clip);
        // The row whose centre the glyph covers: y = 0 gives 8 / 16 = 0, y = 16 gives 24 / 16 = 1.
        const int row = (c.y + 8) / 16;
        std::u32string shown;
        for (int column = 0; column < 5; ++column)
            shown += grid.cell(column, row).ch;
        EXPECT_EQ(shown, c.cells);
        for (int column = 0; column < 5; ++column) {
            const Cell cell = grid.cell(column, row);
            EXPECT_EQ(cell.background, c.background) << column;
            // A blank shows no ink, so its foreground is left unchecked.
            if (cell.ch != U' ') {
                EXPECT_EQ(cell.foreground, c.shownColour) << column;
            }
            EXPECT_EQ(grid.cell(column, 1 - row).ch, U' ') << "one row only";
        }
    }
}

// The text stands on row 1. Shrinking to two columns cuts it to "ab", and growing to three rows
// adds an empty one. Each row ends in a line feed and blanks at its end are left out, hence
// "\nab\n\n".
TEST(CellScreenTest, ResizeKeepsWhatStillFits)
{
    CellGrid grid(4, 2, kFont);
    grid.drawText(0, 16, "abcd", 0, std::nullopt, {0, 0, 32, 32});
    grid.resize(2, 3);
    EXPECT_EQ(grid.toString(), "\nab\n\n");
}

TEST(CellScreenTest, FrameWritesOnlyChangedCellsAndEverythingWhenUnknown)
{
    CellGrid grid(3, 2, kFont);
    int columns, rows;
    std::uint64_t generation;
    auto before = grid.snapshot(columns, rows, generation);
    // Pixel x = 8 is column 1 counted from 0, which the terminal addresses as column 2. With no
    // background given, the cell keeps the white of a new grid.
    grid.drawText(8, 0, "x", 0x000000, std::nullopt, {0, 0, 24, 32});
    auto after = grid.snapshot(columns, rows, generation);

    std::string out;
    RenderFrame(before, after, columns, rows, ColourDepth::TrueColour, out);
    // The order matters: the cursor moves first, then attributes are reset before both colours are
    // set, and a last reset keeps the colours from leaking into later output.
    EXPECT_EQ(out, "\x1b[1;2H\x1b[0m\x1b[38;2;0;0;0m\x1b[48;2;255;255;255mx\x1b[0m");
    out.clear();
    RenderFrame(after, after, columns, rows, ColourDepth::TrueColour, out);
    EXPECT_EQ(out, "") << "nothing changed, nothing written";
    out.clear();
    // An empty earlier frame stands for an unknown screen, so unchanged blanks must be written as
    // well.
    RenderFrame({}, after, columns, rows, ColourDepth::Palette256, out);
    EXPECT_NE(out.find("\x1b[38;5;16m"), std::string::npos);
    EXPECT_NE(out.find("\x1b[48;5;231m"), std::string::npos);
    EXPECT_EQ(out.find("\x1b[2;3H"), std::string::npos) << "the last cell is never written: it would scroll";
}

// What the terminal's presenter takes for a frame: the cells once after
// every change, nothing in between, and all of them again once the screen
// lost what it showed.
TEST(CellScreenTest, ChangesAreTakenOnceEachAndAllAgainWhenTheScreenLostThem)
{
    CellGrid grid(3, 2, kFont);
    auto first = grid.takeChanges();
    ASSERT_TRUE(first) << "a new screen has never been shown";
    EXPECT_EQ(first->cells.size(), 6u);
    EXPECT_FALSE(grid.takeChanges()) << "taken already";

    grid.drawText(8, 0, "x", 0x000000, std::nullopt, {0, 0, 24, 32});
    auto drawn = grid.takeChanges();
    ASSERT_TRUE(drawn);
    EXPECT_FALSE(drawn->all);
    EXPECT_EQ(drawn->cells[1].ch, U'x');
    EXPECT_FALSE(grid.takeChanges());

    grid.changedAll();
    auto lost = grid.takeChanges();
    ASSERT_TRUE(lost) << "the screen lost what it showed, though no cell changed";
    EXPECT_TRUE(lost->all);
    EXPECT_EQ(lost->columns, 3);
    EXPECT_EQ(lost->rows, 2);
    EXPECT_FALSE(grid.takeChanges());

    grid.resize(4, 2);
    auto resized = grid.takeChanges();
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->cells.size(), 8u);
}

// Cube entries are 16 + 36r + 6g + b with levels 0 to 5, so full red is 16 + 36 * 5 = 196. The
// grey ramp starts at 232 with 8 and climbs by 10: entry 250 is 188, closer to 192 than the cube's
// levels 175 and 215.
TEST(CellScreenTest, PaletteFallbackPicksTheNearestCubeOrGrey)
{
    struct Case {
        Rgb colour;
        int index;
    } cases[] = {
        {MakeRgb(0, 0, 0), 16},        {MakeRgb(255, 255, 255), 231},
        {MakeRgb(0, 0, 128), 18},      // highlight navy: cube (0, 0, 2)
        {MakeRgb(192, 192, 192), 250}, // button grey: the grey ramp
        {MakeRgb(255, 0, 0), 196},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestPaletteIndex(c.colour), c.index) << std::hex << c.colour;
}

} // namespace
