/*
 * Checks which rows are visited, and in what order, when rows that look different with and without
 * focus are walked through a next-item query that starts after a given row and returns -1 at the
 * end.
 */
#include "listctrl/SelectionRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A list of rows with focus and selection bits, answering the next-item
// query as the control does.
struct FakeRows {
    std::vector<UINT> states; // bit 1 focused, bit 2 selected
    int operator()(int from, UINT flags) const
    {
        for (int row = from + 1; row < static_cast<int>(states.size()); ++row)
            if ((states[static_cast<std::size_t>(row)] & flags) == flags)
                return row;
        return -1;
    }
};

std::vector<int> FocusDependentRows(DWORD style, const FakeRows& rows)
{
    std::vector<int> visited;
    ForEachFocusDependentRow(style, rows, [&](int row) { visited.push_back(row); });
    return visited;
}

TEST(ForEachFocusDependentRow, FocusedRowThenSelectedRowsUnlessShownAlways)
{
    const FakeRows rows{{0, 2, 0, 3, 2, 0}};
    // Row 3 is focused and selected, so it comes first as the focused row and again among the
    // selected ones. Style bit 0x0008, show selection always, leaves the focused row alone.
    EXPECT_EQ(FocusDependentRows(0x0001, rows), (std::vector<int>{3, 1, 3, 4}));
    EXPECT_EQ(FocusDependentRows(0x0009, rows), (std::vector<int>{3}));
    EXPECT_EQ(FocusDependentRows(0x0001, FakeRows{{0, 0}}), (std::vector<int>{}));
    EXPECT_EQ(FocusDependentRows(0x0001, FakeRows{{2, 0, 2}}), (std::vector<int>{0, 2}));
}

TEST(ForEachSelectedRow, EndsWhenTheQueryDoesNotMoveForward)
{
    std::vector<int> visited;
    auto stuck = [](int, UINT) { return 4; };
    ForEachSelectedRow(stuck, [&](int row) { visited.push_back(row); });
    EXPECT_EQ(visited, (std::vector<int>{4}));
}

} // namespace
