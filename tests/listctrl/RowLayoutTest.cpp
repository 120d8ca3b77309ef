/*
 * Checks the rectangle arithmetic for drawing one row, on fixed coordinates and without a window.
 * The cells are chained, each starting where the one before ends, so a shift of the label cell
 * carries through the whole row. The rest covers the highlight bar, the text insets and alignment,
 * and the widening of a partial repaint.
 */
#include "listctrl/RowLayout.h"

#include <gtest/gtest.h>

#include <vector>

// RECT is a plain C struct with no comparison of its own. The operator stands in the global
// namespace, beside RECT, so that argument-dependent lookup finds it from inside std::vector and
// the test macros.
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// GoogleTest finds this by the same lookup and prints coordinates in a failure instead of raw
// bytes.
void PrintTo(const RECT& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// Row 2 of the trace list: six columns 50 + 100 + 50 + 70 + 200 + 100 = 570
// pixels; the label (column 0) starts after a 16-pixel icon.
constexpr RECT kBounds{0, 32, 570, 48};
// The right edge, 50, is the end of column 0, where the next cell begins.
constexpr RECT kLabel{16, 32, 50, 48};

TEST(HighlightRect, ReachesTheClientEdgeOrEndsAtTheLastColumn)
{
    // The bar starts at the label, leaving the icon out, and ends at the larger of the last
    // column's edge and the client width. A client width of 0 needs no special case: the larger of
    // 570 and 0 is 570.
    struct {
        const char* what;
        bool clientWidthSel;
        int cxClient;
        RECT expected;
    } const cases[] = {
        {"columns end left of the client edge", true, 800, {16, 32, 800, 48}},
        {"columns reach beyond the client area", true, 400, {16, 32, 570, 48}},
        {"columns end exactly at the client edge", true, 570, {16, 32, 570, 48}},
        {"before the first size message", true, 0, {16, 32, 570, 48}},
        {"client width selection off", false, 800, {16, 32, 570, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HighlightRect(kBounds, kLabel, c.clientWidthSel, c.cxClient), c.expected);
    }
    EXPECT_EQ(RowRectFromLabel(kBounds, kLabel), (RECT{16, 32, 570, 48}));
}

// The offset is given to the label cell alone. With 16 its right edge moves from 50 to 34, so the
// next cell runs from 34 to 134 and the later ones follow.
std::vector<RECT> TraceCells(int cxStateImageOffset)
{
    std::vector<RECT> cells{LabelCellRect(kLabel, cxStateImageOffset)};
    for (int width : {100, 50, 70, 200, 100})
        cells.push_back(NextCellRect(cells.back(), width));
    return cells;
}

TEST(CellRects, CellsFollowTheLabelSideBySideAndTheStateOffsetMovesThemAll)
{
    const std::vector<RECT> plain = TraceCells(0);
    const std::vector<RECT> expected{{16, 32, 50, 48},   {50, 32, 150, 48},  {150, 32, 200, 48},
                                     {200, 32, 270, 48}, {270, 32, 470, 48}, {470, 32, 570, 48}};
    EXPECT_EQ(plain, expected);

    const std::vector<RECT> offset = TraceCells(16);
    ASSERT_EQ(offset.size(), plain.size());
    EXPECT_EQ(offset[0].right, kLabel.right - 16);
    for (std::size_t i = 1; i < offset.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(offset[i].left, plain[i].left - 16);
        EXPECT_EQ(offset[i].right, plain[i].right - 16);
    }
}

TEST(CellTextRects, LabelInsetTwoCellsSix)
{
    const RECT cell{50, 32, 150, 48};
    // Insets apply on both sides: 2 pixels turn 50 to 150 into 52 to 148, and 6 pixels turn it
    // into 56 to 144. Top and bottom stay.
    EXPECT_EQ(LabelTextRect(cell), (RECT{52, 32, 148, 48}));
    EXPECT_EQ(CellTextRect(cell), (RECT{56, 32, 144, 48}));
    EXPECT_EQ(kCellTextFormat, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER);
}

TEST(CellJustification, ColumnFormatUnlessShortened)
{
    // Shows that the format is masked before it is compared; otherwise a right-aligned column with
    // another bit set would fall back to left.
    constexpr int kBitOutsideTheJustification = 0x8000;
    // A shortened text is left-aligned whatever the column says. The full mask value matches none
    // of the three alignments and also gives left.
    struct {
        int format;
        bool shortened;
        UINT expected;
    } const cases[] = {
        {LVCFMT_LEFT, false, DT_LEFT},
        {LVCFMT_RIGHT, false, DT_RIGHT},
        {LVCFMT_CENTER, false, DT_CENTER},
        {LVCFMT_JUSTIFYMASK, false, DT_LEFT},
        {LVCFMT_RIGHT | kBitOutsideTheJustification, false, DT_RIGHT},
        {LVCFMT_LEFT, true, DT_LEFT},
        {LVCFMT_RIGHT, true, DT_LEFT},
        {LVCFMT_CENTER, true, DT_LEFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CellJustification(c.format, c.shortened), c.expected);
    }
}

TEST(WidenedRepaintRect, SpansFromInsideTheLastColumnToTheClientEdge)
{
    const RECT clip{100, 32, 300, 64};
    // The right edge moves to the client edge, while the left edge stays because 100 is already
    // inside the columns.
    EXPECT_EQ(WidenedRepaintRect(clip, 570, 800), (RECT{100, 32, 800, 64}));
    // A clip starting beyond the columns is pulled back to 569, one pixel inside the last column,
    // so the repaint touches that column.
    EXPECT_EQ(WidenedRepaintRect(RECT{600, 32, 700, 64}, 570, 800), (RECT{569, 32, 800, 64}));
    // Columns that reach or pass the client edge leave nothing to widen, so there is no rectangle.
    EXPECT_EQ(WidenedRepaintRect(clip, 800, 800), std::nullopt);
    EXPECT_EQ(WidenedRepaintRect(clip, 900, 800), std::nullopt);
}

} // namespace
