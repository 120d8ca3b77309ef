/*
 * Checks the pixel arithmetic of a column list as plain function calls, with no window behind
 * them. Each test starts from TraceLayout, a client area of 640 by 344 pixels with a 16-pixel
 * header and 16-pixel rows, changes the fields it is about, and compares the result with values
 * worked out by hand. The columns add up to 570 pixels, which leaves a strip on the right for
 * points that hit no column.
 */
#include <gtest/gtest.h>

#include "platform/comctl32/ListGeometry.h"

namespace zx::comctl32 {
namespace {

// The trace's six columns.
constexpr int kTraceWidths[] = {50, 100, 50, 70, 200, 100};

// The image widths and scrollX keep their defaults, which the tests take to mean no images and no
// sideways scroll.
ListLayout TraceLayout(int rows, int top = 0)
{
    ListLayout l;
    l.clientWidth = 640;
    l.clientHeight = 16 + 20 * 16 + 8; // header, 20 whole rows and half a row
    l.rowCount = rows;
    l.topIndex = top;
    l.columnWidths = kTraceWidths;
    return l;
}

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ListGeometry, CountPerPageCountsWholeRowsOnly)
{
    // 328 pixels lie below the header: 20 whole rows take 320, and the 8 left over show part of a
    // 21st.
    EXPECT_EQ(CountPerPage(TraceLayout(100)), 20);
    EXPECT_EQ(VisibleRowCount(TraceLayout(100)), 21);
    ListLayout tiny = TraceLayout(100);
    // This leaves 15 pixels for rows, one short of a whole one.
    tiny.clientHeight = 16 + 15;
    EXPECT_EQ(CountPerPage(tiny), 0) << "not one whole row fits";
    // 10 - 16 is negative, yet the count has to stop at 0.
    tiny.clientHeight = 10;
    EXPECT_EQ(CountPerPage(tiny), 0) << "smaller than the header";
}

TEST(ListGeometry, ItemRectanglesFollowTopIndexScrollAndImages)
{
    ListLayout l = TraceLayout(100, 10);
    RECT r{};
    // Row 12 is two places below top row 10, so it starts at 16 + 2 * 16 = 48.
    ASSERT_TRUE(ItemRect(l, 12, LVIR_BOUNDS, r));
    EXPECT_TRUE(Same(r, {0, 16 + 2 * 16, 570, 16 + 3 * 16}));
    ASSERT_TRUE(ItemRect(l, 12, LVIR_LABEL, r));
    EXPECT_TRUE(Same(r, {0, 48, 50, 64}));
    ASSERT_TRUE(ItemRect(l, 12, LVIR_ICON, r));
    EXPECT_EQ(r.right - r.left, 0) << "no small image list: an empty icon";

    // With everything moved 8 to the left, the state image covers -8 to 8, the icon 8 to 24, and
    // the label the rest of column 0 up to 50 - 8 = 42.
    l.stateImageWidth = 16;
    l.smallImageWidth = 16;
    l.scrollX = 8;
    ItemRect(l, 10, LVIR_ICON, r);
    EXPECT_TRUE(Same(r, {8, 16, 24, 32}));
    ItemRect(l, 10, LVIR_LABEL, r);
    EXPECT_TRUE(Same(r, {24, 16, 42, 32}));
    ItemRect(l, 10, LVIR_BOUNDS, r);
    EXPECT_TRUE(Same(r, {-8, 16, 562, 32}));
    // Column 4 starts at 50 + 100 + 50 + 70 = 270, less the 8 scrolled, and is 200 wide.
    ASSERT_TRUE(SubItemRect(l, 10, 4, LVIR_BOUNDS, r));
    EXPECT_TRUE(Same(r, {262, 16, 462, 32}));
    EXPECT_FALSE(ItemRect(l, 10, 7, r));
    ItemRect(l, 9, LVIR_BOUNDS, r);
    EXPECT_EQ(r.top, 0) << "a row above the top index lies above the rows' area";
}

TEST(ListGeometry, HitTestFlags)
{
    // With top row 5, y = 79 gives (79 - 16) / 16 = 3 and so row 8: the last pixel of a row still
    // belongs to it.
    ListLayout l = TraceLayout(30, 5);
    ListLayout withImages = l;
    withImages.stateImageWidth = 16;
    withImages.smallImageWidth = 16;
    ListLayout scrolled = TraceLayout(30, 15);
    struct Case {
        const ListLayout* layout;
        POINT point;
        bool ownerDrawn;
        UINT flags;
        int item;
    } cases[] = {
        {&l, {10, 20}, false, LVHT_ONITEMLABEL, 5},
        {&l, {300, 16 + 16 * 3 + 15}, false, LVHT_ONITEMLABEL, 8},
        {&l, {300, 40}, true, LVHT_ONITEM, 6},
        {&withImages, {3, 20}, false, LVHT_ONITEMSTATEICON, 5},
        {&withImages, {20, 20}, false, LVHT_ONITEMICON, 5},
        {&withImages, {33, 20}, false, LVHT_ONITEMLABEL, 5},
        {&withImages, {3, 20}, true, LVHT_ONITEM, 5},
        {&l, {600, 20}, false, LVHT_NOWHERE, -1},                 // right of the last column
        {&l, {10, 5}, false, LVHT_NOWHERE, -1},                   // on the header
        {&scrolled, {10, 16 + 15 * 16}, false, LVHT_NOWHERE, -1}, // where row 30 would be
        {&l, {10, -1}, false, LVHT_ABOVE, -1},
        {&l, {-1, 20}, false, LVHT_TOLEFT, -1},
        {&l, {700, 1000}, false, LVHT_TORIGHT | LVHT_BELOW, -1},
    };
    for (const Case& c : cases) {
        HitResult hit = HitTest(*c.layout, c.point, c.ownerDrawn);
        EXPECT_EQ(hit.flags, c.flags) << c.point.x << "," << c.point.y;
        EXPECT_EQ(hit.item, c.item) << c.point.x << "," << c.point.y;
    }
    // Column 4 spans 270 to 470.
    EXPECT_EQ(HitTest(l, {400, 20}, false).column, 4);
}

// A row that must move up into view becomes the last whole one, at top = index - 19, so row 60
// gives 41. Accepting a partial row matters while the row is already half visible; row 21 is not,
// so it moves to 21 - 19 = 2.
TEST(ListGeometry, EnsureVisible)
{
    struct Case {
        int top, index;
        bool partialOk;
        int rows;
        int expectedTop;
    } cases[] = {
        {0, 5, false, 100, 0},                             // already whole
        {0, 20, false, 100, 1},                            // half visible, not enough
        {0, 20, true, 100, 0},                             // half visible is enough
        {0, 21, true, 100, 2},                             // not visible at all
        {0, 60, false, 100, 41},                           // far below: it becomes the last whole row
        {50, 10, false, 100, 10},                          // above: it becomes the top row
        {0, 99, false, 100, 80},  {0, 100, false, 100, 0}, // no such row
        {0, 3, false, 4, 0},
    };
    for (const Case& c : cases) {
        ListLayout l = TraceLayout(c.rows, c.top);
        EXPECT_EQ(TopIndexToShow(l, c.index, c.partialOk), c.expectedTop) << c.top << " " << c.index;
    }
}

} // namespace
} // namespace zx::comctl32
