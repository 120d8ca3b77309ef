// The cell screen: pixels to cells, images from their pixels, and what the
// terminal is sent to bring its screen up to date.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/CellGrid.h"
#include "platform/display/TerminalRender.h"

namespace {

using namespace zx::display;

TEST(CellScreenTest, CellsBelongToARectangleByTheirCentre)
{
    CellGrid grid(4, 2);
    grid.fillRect({0, 0, 32, 32}, 0xFFFFFF);
    grid.fillRect({5, 0, 12, 9}, 0x000080); // holds no cell centre: (4, 8) lies left, (12, 8) on its edge
    EXPECT_EQ(grid.cell(0, 0).background, 0xFFFFFFu);
    grid.fillRect({4, 8, 13, 9}, 0x000080); // covers the centres (4, 8) and (12, 8)
    EXPECT_EQ(grid.cell(0, 0).background, 0x000080u);
    EXPECT_EQ(grid.cell(1, 0).background, 0x000080u);
    EXPECT_EQ(grid.cell(2, 0).background, 0xFFFFFFu);
    EXPECT_EQ(grid.cell(0, 1).background, 0xFFFFFFu);
}

TEST(CellScreenTest, ImageCellShowsItsUpperAndLowerHalvesAndLeavesMaskedHalves)
{
    CellGrid grid(2, 1);
    grid.fillRect({0, 0, 16, 16}, 0x00FF00);
    // 8 x 16 image: top half red, bottom half magenta (the mask).
    std::vector<Rgb> pixels(8 * 16, 0x0000FF);
    for (int i = 8 * 8; i < 8 * 16; ++i)
        pixels[static_cast<std::size_t>(i)] = 0xFF00FF;
    Image image{8, 16, pixels};
    ImageDraw how;
    how.source = {0, 0, 8, 16};
    how.mask = 0xFF00FF;
    grid.drawImage(image, how, {0, 0, 16, 16});
    Cell cell = grid.cell(0, 0);
    EXPECT_EQ(cell.ch, U'\u2580');
    EXPECT_EQ(cell.foreground, 0x0000FFu);
    EXPECT_EQ(cell.background, 0x00FF00u) << "the masked half shows what was there";
    EXPECT_EQ(grid.cell(1, 0).ch, U' ');
}

TEST(CellScreenTest, ResizeKeepsWhatStillFits)
{
    CellGrid grid(4, 2);
    grid.drawText(0, 16, "abcd", 0, std::nullopt, {0, 0, 32, 32});
    grid.resize(2, 3);
    EXPECT_EQ(grid.ToString(), "\nab\n\n");
}

TEST(CellScreenTest, FrameWritesOnlyChangedCellsAndEverythingWhenUnknown)
{
    CellGrid grid(3, 2);
    int columns, rows;
    std::uint64_t generation;
    auto before = grid.snapshot(columns, rows, generation);
    grid.drawText(8, 0, "x", 0x000000, std::nullopt, {0, 0, 24, 32});
    auto after = grid.snapshot(columns, rows, generation);

    std::string out;
    RenderFrame(before, after, columns, rows, ColourDepth::TrueColour, out);
    EXPECT_EQ(out, "\x1b[1;2H\x1b[0m\x1b[38;2;0;0;0m\x1b[48;2;255;255;255mx\x1b[0m");
    out.clear();
    RenderFrame(after, after, columns, rows, ColourDepth::TrueColour, out);
    EXPECT_EQ(out, "") << "nothing changed, nothing written";
    out.clear();
    RenderFrame({}, after, columns, rows, ColourDepth::Palette256, out);
    EXPECT_NE(out.find("\x1b[38;5;16m"), std::string::npos);
    EXPECT_NE(out.find("\x1b[48;5;231m"), std::string::npos);
    EXPECT_EQ(out.find("\x1b[2;3H"), std::string::npos) << "the last cell is never written: it would scroll";
}

TEST(CellScreenTest, PaletteFallbackPicksTheNearestCubeOrGrey)
{
    struct Case {
        Rgb colour;
        int index;
    } cases[] = {
        {MakeRgb(0, 0, 0), 16},
        {MakeRgb(255, 255, 255), 231},
        {MakeRgb(0, 0, 128), 18},     // highlight navy: cube (0, 0, 2)
        {MakeRgb(192, 192, 192), 250}, // button grey: the grey ramp
        {MakeRgb(255, 0, 0), 196},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestPaletteIndex(c.colour), c.index) << std::hex << c.colour;
}

} // namespace
