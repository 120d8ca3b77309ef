/*
 * Checks how a list's header maps points to items and dividers, where it places its items, and how
 * its model keeps texts and widths together. The geometry cases pass a size and a run of column
 * widths to free functions and create no window. The model case is one sequence of insertions,
 * changes and removals on a single object, so each step relies on the indexes the earlier ones
 * left.
 */
#include <gtest/gtest.h>

#include "platform/comctl32/HeaderGeometry.h"
#include "platform/comctl32/HeaderModel.h"

namespace zx::comctl32 {
namespace {

// The trace's six columns, in a header as wide as the list.
constexpr int kTraceWidths[] = {50, 100, 50, 70, 200, 100};
constexpr int kHeaderHeight = 16;

// The default columns end at 50, 150, 200, 270, 470 and 570, which leaves 70 pixels without an
// item before the header's end at 640.
HeaderLayout TraceHeader(std::span<const int> widths = kTraceWidths) { return {640, kHeaderHeight, widths}; }

TEST(HeaderGeometry, HitTestFindsDividersBeforeItems)
{
    // The first two items both end at 50. A hit there must name the second, or a column closed to
    // nothing could not be pulled open again.
    constexpr int kZeroWidth[] = {50, 0, 100};
    struct Case {
        const char* what;
        std::span<const int> widths;
        POINT point;
        UINT flags;
        int item;
    } cases[] = {
        {"on the first divider", kTraceWidths, {50, 5}, HHT_ONDIVIDER, 0},
        {"just left of it, within the grip", kTraceWidths, {47, 5}, HHT_ONDIVIDER, 0},
        {"just right of it, within the grip", kTraceWidths, {53, 5}, HHT_ONDIVIDER, 0},
        {"the second divider", kTraceWidths, {150, 8}, HHT_ONDIVIDER, 1},
        {"the middle of an item", kTraceWidths, {100, 8}, HHT_ONHEADER, 1},
        {"the first pixel", kTraceWidths, {0, 0}, HHT_ONHEADER, 0},
        {"right of the last item", kTraceWidths, {600, 8}, HHT_NOWHERE, -1},
        {"below the header", kTraceWidths, {50, kHeaderHeight}, HHT_BELOW, -1},
        {"above it", kTraceWidths, {50, -1}, HHT_ABOVE, -1},
        {"left of it", kTraceWidths, {-1, 5}, HHT_TOLEFT, -1},
        {"right of it", kTraceWidths, {640, 5}, HHT_TORIGHT, -1},
        {"a zero-width item is pulled open, not its left neighbour", kZeroWidth, {50, 5}, HHT_ONDIVIDER, 1},
        {"a header without items", {}, {10, 5}, HHT_NOWHERE, -1},
    };
    for (const Case& c : cases) {
        // Dividers win over items: x = 47 lies in item 0 and x = 53 in item 1, yet both answer
        // with divider 0.
        const HeaderHit hit = HitTestHeader(TraceHeader(c.widths), c.point);
        EXPECT_EQ(hit.flags, c.flags) << c.what;
        EXPECT_EQ(hit.item, c.item) << c.what;
    }
}

TEST(HeaderGeometry, ItemsSitSideBySideAsHighAsTheHeader)
{
    const HeaderLayout l = TraceHeader();
    const RECT third = HeaderItemRect(l, 2);
    EXPECT_EQ(third.left, 150);
    EXPECT_EQ(third.right, 200);
    EXPECT_EQ(third.top, 0);
    EXPECT_EQ(third.bottom, kHeaderHeight);
    EXPECT_EQ(TotalItemWidth(l), 570);
    // Valid indexes are 0 to 5, so 6 is the first one past the end.
    const RECT past = HeaderItemRect(l, 6);
    EXPECT_EQ(past.left, past.right) << "no such item: an empty rectangle at the end";
    constexpr int kNegative[] = {-30, 40};
    // Added up as it stands, -30 would put item 1 left of the header; taken as zero, it starts at
    // 0.
    EXPECT_EQ(HeaderItemRect(TraceHeader(kNegative), 1).left, 0) << "a negative width counts as none";
}

TEST(HeaderModel, InsertClampsAndKeepsWidthsInStep)
{
    HeaderModel model;
    EXPECT_EQ(model.insert(-1, {"no", 10}), -1);
    // The model is still empty, so index 5 becomes 0. "a" then goes in front of "b", and "c" lands
    // at 2.
    EXPECT_EQ(model.insert(5, {"b", 20}), 0) << "past the end: appended";
    EXPECT_EQ(model.insert(0, {"a", -7}), 0);
    EXPECT_EQ(model.insert(2, {"c", 1 << 30}), 2);
    EXPECT_EQ(model.widths(), (std::vector<int>{0, 20, kMaxColumnWidth})) << "widths stay within their bounds";
    EXPECT_TRUE(model.setWidth(1, 33));
    EXPECT_FALSE(model.setWidth(3, 1));
    EXPECT_TRUE(model.remove(0));
    // After the removal two items remain, at 0 and 1, so 2 is out of range here and in the last
    // check.
    EXPECT_FALSE(model.remove(2));
    EXPECT_EQ(model.widths(), (std::vector<int>{33, kMaxColumnWidth}));
    EXPECT_EQ(model.item(0)->text, "b");
    EXPECT_EQ(model.item(2), nullptr);
}

} // namespace
} // namespace zx::comctl32
