#include "listctrl/CheckBoxPress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kSelected = 0x0002;
constexpr UINT kUnchecked = 0x1000;
constexpr UINT kChecked = 0x2000;
constexpr DWORD kReport = 0x0001;
constexpr DWORD kOwnerDrawnReport = 0x0401;

// Rows with state bits; the hit test answers with whatever the case sets.
struct FakeCheckRows : CheckRows {
    std::vector<UINT> states;
    DWORD style = kReport;
    int hitRow = -1;
    UINT hitFlags = 0x0001;
    bool refuseWrites = false;

    int HitTest(POINT, UINT& flags) override
    {
        flags = hitFlags;
        return hitRow;
    }
    UINT GetRowState(int row, UINT mask) override
    {
        return row >= 0 && row < static_cast<int>(states.size()) ? states[static_cast<std::size_t>(row)] & mask : 0;
    }
    bool SetStateImageBits(int row, UINT bits) override
    {
        if (refuseWrites || row < 0 || row >= static_cast<int>(states.size()))
            return false;
        UINT& state = states[static_cast<std::size_t>(row)];
        state = (state & ~kCheckStateMask) | bits;
        return true;
    }
    int GetNextRow(int from, UINT flags) override
    {
        for (int row = from + 1; row < static_cast<int>(states.size()); ++row)
            if ((states[static_cast<std::size_t>(row)] & flags) == flags)
                return row;
        return -1;
    }
    RECT GetIconRect(int row) override { return {16, 16 * row, 32, 16 * row + 16}; }
    DWORD GetStyle() override { return style; }
};

TEST(PressCheckBox, PressCases)
{
    struct {
        const char* what;
        DWORD style;
        int hitRow;
        UINT hitFlags;
        LONG x;
        std::vector<UINT> before;
        std::vector<UINT> after;
        bool controlHandles;
    } const cases[] = {
        {"unselected row's box, others selected: that row alone", kReport, 1, 0x0008, 4,
         {kUnchecked | kSelected, kUnchecked, kChecked | kSelected},
         {kUnchecked | kSelected, kChecked, kChecked | kSelected}, false},
        {"selected unchecked row's box: all selected become checked", kReport, 0, 0x0008, 4,
         {kUnchecked | kSelected, kUnchecked, kChecked | kSelected, kUnchecked | kSelected},
         {kChecked | kSelected, kUnchecked, kChecked | kSelected, kChecked | kSelected}, false},
        {"selected checked row's box: all selected become unchecked", kReport, 2, 0x0008, 4,
         {kUnchecked | kSelected, kChecked, kChecked | kSelected},
         {kUnchecked | kSelected, kChecked, kUnchecked | kSelected}, false},
        {"a selected row without a box gets one from the walk", kReport, 0, 0x0008, 4,
         {kUnchecked | kSelected, kSelected}, {kChecked | kSelected, kChecked | kSelected}, false},
        {"plain list, whole-item hit counts as the box", kReport, 0, 0x000E, 200, {kUnchecked}, {kChecked}, false},
        {"plain list, label: the control selects", kReport, 0, 0x0004, 200, {kUnchecked}, {kUnchecked}, true},
        {"owner-drawn, whole item left of the icon", kOwnerDrawnReport, 0, 0x000E, 15, {kChecked}, {kUnchecked},
         false},
        {"owner-drawn, whole item at the icon", kOwnerDrawnReport, 0, 0x000E, 16, {kChecked}, {kChecked}, true},
        {"no row", kReport, -1, 0x0001, 4, {kUnchecked}, {kUnchecked}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCheckRows rows;
        rows.states = c.before;
        rows.style = c.style;
        rows.hitRow = c.hitRow;
        rows.hitFlags = c.hitFlags;
        EXPECT_EQ(PressCheckBox(rows, POINT{c.x, 4}), c.controlHandles);
        EXPECT_EQ(rows.states, c.after);
    }
}

TEST(PressFocusedCheckBox, SpaceActsOnTheFocusedRowAsAPressOnItsBox)
{
    constexpr UINT kFocused = 0x0001;
    struct {
        const char* what;
        std::vector<UINT> before;
        std::vector<UINT> after;
        bool acted;
    } const cases[] = {
        {"focused unselected row: that row alone", {kUnchecked | kSelected, kUnchecked | kFocused, kChecked},
         {kUnchecked | kSelected, kChecked | kFocused, kChecked}, true},
        {"focused selected checked row: every selected row unchecked",
         {kChecked | kSelected, kUnchecked, kChecked | kSelected | kFocused, kUnchecked | kSelected},
         {kUnchecked | kSelected, kUnchecked, kUnchecked | kSelected | kFocused, kUnchecked | kSelected}, true},
        {"focused selected unchecked row: every selected row checked",
         {kUnchecked | kSelected | kFocused, kChecked | kSelected, kUnchecked},
         {kChecked | kSelected | kFocused, kChecked | kSelected, kUnchecked}, true},
        {"no focused row: the key is the list's", {kUnchecked | kSelected, kChecked}, {kUnchecked | kSelected, kChecked},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCheckRows rows;
        rows.states = c.before;
        EXPECT_EQ(PressFocusedCheckBox(rows), c.acted);
        EXPECT_EQ(rows.states, c.after);
    }
}

TEST(CheckRowOperations, ToggleFlipsBetweenTheTwoBoxesAndReportsTheWrite)
{
    FakeCheckRows rows;
    rows.states = {kUnchecked | kSelected | 0x0001, kChecked, 0};
    EXPECT_EQ(IsRowChecked(rows, 0), 0u);
    EXPECT_TRUE(ToggleRowCheck(rows, 0));
    EXPECT_EQ(rows.states[0], kChecked | kSelected | 0x0001u); // other state bits kept
    EXPECT_EQ(IsRowChecked(rows, 0), kChecked);

    EXPECT_TRUE(ToggleRowCheck(rows, 1));
    EXPECT_EQ(rows.states[1], kUnchecked);
    EXPECT_EQ(IsRowChecked(rows, 2), 0u);
    EXPECT_TRUE(ToggleRowCheck(rows, 2));
    EXPECT_EQ(rows.states[2], kUnchecked);

    rows.refuseWrites = true;
    EXPECT_FALSE(ToggleRowCheck(rows, 1));
    EXPECT_EQ(rows.states[1], kUnchecked);
    EXPECT_FALSE(ToggleRowCheck(rows, 7));
}

} // namespace
