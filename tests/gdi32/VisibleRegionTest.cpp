// A screen DC that windows above partly cover: what it draws stays off their
// parts, and the rest looks as if nothing covered it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/CellGrid.h"
#include "platform/display/PixelSurface.h"
#include "platform/gdi32/DeviceContext.h"
#include "platform/gdi32/VisibleRegion.h"

namespace {

using zx::display::PixelRect;

long long Area(const std::vector<PixelRect>& pieces)
{
    long long area = 0;
    for (const PixelRect& p : pieces)
        area += static_cast<long long>(p.right - p.left) * (p.bottom - p.top);
    return area;
}

TEST(VisiblePieces, LeaveExactlyWhatNoCoverTakesWithoutOverlapping)
{
    const PixelRect box{0, 0, 100, 60};
    struct Case {
        const char* name;
        std::vector<PixelRect> covers;
        long long visibleArea;
    };
    const Case cases[] = {
        {"nothing above", {}, 6000},
        {"a cover beside the box", {{100, 0, 140, 60}}, 6000},
        {"a cover over all of it", {{-10, -10, 200, 200}}, 0},
        {"a cover in the middle", {{20, 20, 40, 40}}, 6000 - 400},
        {"across the top edge", {{10, -5, 30, 10}}, 6000 - 200},
        {"two that overlap each other", {{0, 0, 50, 60}, {25, 0, 75, 60}}, 6000 - 4500},
    };
    for (const Case& c : cases) {
        const auto pieces = zx::gdi32::VisiblePieces(box, c.covers);
        EXPECT_EQ(Area(pieces), c.visibleArea) << c.name;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_FALSE(pieces[i].empty()) << c.name;
            EXPECT_EQ(zx::display::Intersect(pieces[i], box), pieces[i]) << c.name << ": inside the box";
            for (const PixelRect& cover : c.covers)
                EXPECT_TRUE(zx::display::Intersect(pieces[i], cover).empty()) << c.name << ": off every cover";
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_TRUE(zx::display::Intersect(pieces[i], pieces[j]).empty()) << c.name << ": disjoint";
        }
    }
}

// Fill, text and a focus rectangle over the whole DC: the covered
// cells keep what they had, the others all show the drawing.
TEST(CoveredScreenDC, DrawsNothingOnTheCoveredCells)
{
    const zx::display::CellFont font(8, 16);
    zx::display::CellGrid grid(10, 3, font);
    grid.fillRect({0, 0, 80, 48}, RGB(0, 0, 255));
    const PixelRect covered[] = {{24, 16, 56, 32}}; // columns 3..6 of row 1
    HDC dc = zx::gdi32::CreateScreenDC(grid, POINT{0, 0}, {0, 0, 80, 48}, covered, nullptr);
    RECT all{0, 0, 80, 48};
    HBRUSH ink = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, ink);
    DeleteObject(ink);
    SetBkMode(dc, TRANSPARENT);
    for (int y : {0, 16, 32})
        TextOutA(dc, 0, y, "abcdefghij", 10);
    DrawFocusRect(dc, &all);
    zx::gdi32::ReleaseScreenDC(dc);

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 10; ++column) {
            const auto cell = grid.cell(column, row);
            const bool under = row == 1 && column >= 3 && column < 7;
            EXPECT_EQ(cell.background, under ? RGB(0, 0, 255) : RGB(255, 0, 0)) << column << "," << row;
            EXPECT_EQ(cell.ch, under ? U' ' : static_cast<char32_t>(U'a' + column)) << column << "," << row;
            EXPECT_EQ((cell.attributes & zx::display::kAttrUnderline) != 0, !under) << column << "," << row;
        }
}

// A dotted outline drawn in pieces keeps its dots where they were: the
// pixels outside the cover are those of the outline drawn whole.
TEST(CoveredScreenDC, AFocusRectangleInPiecesIsTheWholeOneLessTheCover)
{
    const zx::display::CellFont font(8, 16);
    zx::display::PixelSurface whole(31, 21, font), covered(31, 21, font);
    const PixelRect cover{3, 4, 17, 30}; // odd edges, across the top and bottom lines
    RECT outline{1, 1, 30, 20};
    HDC plain = zx::gdi32::CreateScreenDC(whole, POINT{0, 0}, {0, 0, 31, 21}, nullptr);
    HDC pieces = zx::gdi32::CreateScreenDC(covered, POINT{0, 0}, {0, 0, 31, 21}, {&cover, 1}, nullptr);
    DrawFocusRect(plain, &outline);
    DrawFocusRect(pieces, &outline);
    zx::gdi32::ReleaseScreenDC(plain);
    zx::gdi32::ReleaseScreenDC(pieces);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 31; ++x)
            EXPECT_EQ(covered.at(x, y), cover.contains(x, y) ? 0u : whole.at(x, y)) << x << "," << y;
}

} // namespace
