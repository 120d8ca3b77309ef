/*
 * Runs the check box press logic against an in-memory list, so no window is needed. Each case
 * loads row states, a style and a canned hit-test answer into the fake, makes one press, then
 * compares the return value and the states of all rows. Comparing all rows also catches a write to
 * a row that should have stayed as it was. The last test calls the single-row operations directly,
 * including a refused write.
 */
#include "listctrl/CheckBoxPress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kFocused = LVIS_FOCUSED;
constexpr UINT kSelected = LVIS_SELECTED;
// The macro shifts the image index into bits 12 to 15, giving 0x1000 for the unchecked box and
// 0x2000 for the checked one, clear of the focus and selection bits.
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr DWORD kReport = LVS_REPORT;
constexpr DWORD kOwnerDrawnReport = LVS_REPORT | LVS_OWNERDRAWFIXED;

// Rows with state bits; the hit test answers with whatever the case sets.
struct FakeCheckRows : CheckRows {
    std::vector<UINT> states;
    DWORD style = kReport;
    int hitRow = -1;
    UINT hitFlags = LVHT_NOWHERE;
    // Makes SetStateImageBits fail and leave the row as it was, so a test can see whether the
    // failure is passed on.
    bool refuseWrites = false;

    int HitTest(POINT, UINT& flags) override
    {
        // The point is ignored, so a case's x can matter only where the code under test compares
        // it with the icon rectangle.
        flags = hitFlags;
        return hitRow;
    }
    UINT GetRowState(int row, UINT mask) override
    {
        // A row outside the list reads as 0, which means no box, no selection and no focus.
        return row >= 0 && row < static_cast<int>(states.size()) ? states[static_cast<std::size_t>(row)] & mask : 0;
    }
    bool SetStateImageBits(int row, UINT bits) override
    {
        if (refuseWrites || row < 0 || row >= static_cast<int>(states.size()))
            return false;
        UINT& state = states[static_cast<std::size_t>(row)];
        // The old image must be cleared first: 0x1000 combined with 0x2000 would give 0x3000, a
        // third image. Bits outside the mask stay, so a selected row remains selected when its box
        // changes.
        state = (state & ~kCheckStateMask) | bits;
        return true;
    }
    int GetNextRow(int from, UINT flags) override
    {
        // The search begins after from, so -1 starts at row 0 and passing back each result walks
        // all the matches. A row matches when it has every bit of flags.
        for (int row = from + 1; row < static_cast<int>(states.size()); ++row)
            if ((states[static_cast<std::size_t>(row)] & flags) == flags)
                return row;
        return -1;
    }
    // The icon begins at x 16 in every row, which is the edge the owner-drawn cases probe with 15
    // and 16.
    RECT GetIconRect(int row) override { return {16, 16 * row, 32, 16 * row + 16}; }
    DWORD GetStyle() override { return style; }
};

// The pressed row decides what happens. If it is unselected, it toggles alone; if it is selected,
// the opposite of its own box goes to all selected rows. In the second case row 0 is unchecked, so
// rows 0, 2 and 3 end up checked: row 2 already was and isn't flipped, and the unselected row 1
// keeps its state.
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
        // Expected return value: true leaves the press to the list control, and the rows must then
        // be unchanged.
        bool controlHandles;
    } const cases[] = {
        {"unselected row's box, others selected: that row alone",
         kReport,
         1,
         LVHT_ONITEMSTATEICON,
         4,
         {kUnchecked | kSelected, kUnchecked, kChecked | kSelected},
         {kUnchecked | kSelected, kChecked, kChecked | kSelected},
         false},
        {"selected unchecked row's box: all selected become checked",
         kReport,
         0,
         LVHT_ONITEMSTATEICON,
         4,
         {kUnchecked | kSelected, kUnchecked, kChecked | kSelected, kUnchecked | kSelected},
         {kChecked | kSelected, kUnchecked, kChecked | kSelected, kChecked | kSelected},
         false},
        {"selected checked row's box: all selected become unchecked",
         kReport,
         2,
         LVHT_ONITEMSTATEICON,
         4,
         {kUnchecked | kSelected, kChecked, kChecked | kSelected},
         {kUnchecked | kSelected, kChecked, kUnchecked | kSelected},
         false},
        {"a selected row without a box gets one from the walk",
         kReport,
         0,
         LVHT_ONITEMSTATEICON,
         4,
         {kUnchecked | kSelected, kSelected},
         {kChecked | kSelected, kChecked | kSelected},
         false},
        {"plain list, whole-item hit counts as the box", kReport, 0, LVHT_ONITEM, 200, {kUnchecked}, {kChecked}, false},
        {"plain list, label: the control selects", kReport, 0, LVHT_ONITEMLABEL, 200, {kUnchecked}, {kUnchecked}, true},
        {"owner-drawn, whole item left of the icon",
         kOwnerDrawnReport,
         0,
         LVHT_ONITEM,
         15,
         {kChecked},
         {kUnchecked},
         false},
        {"owner-drawn, whole item at the icon", kOwnerDrawnReport, 0, LVHT_ONITEM, 16, {kChecked}, {kChecked}, true},
        {"no row", kReport, -1, LVHT_NOWHERE, 4, {kUnchecked}, {kUnchecked}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCheckRows rows;
        rows.states = c.before;
        rows.style = c.style;
        rows.hitRow = c.hitRow;
        rows.hitFlags = c.hitFlags;
        // LVHT_ONITEM includes the state icon bit, so on a plain list it counts as the box even at
        // x 200. An owner-drawn list needs x left of the icon as well: 15 toggles, 16 doesn't.
        EXPECT_EQ(PressCheckBox(rows, POINT{c.x, 4}), c.controlHandles);
        EXPECT_EQ(rows.states, c.after);
    }
}

TEST(PressFocusedCheckBox, SpaceActsOnTheFocusedRowAsAPressOnItsBox)
{
    struct {
        const char* what;
        std::vector<UINT> before;
        std::vector<UINT> after;
        // The opposite sense to controlHandles above: true means the key was used up here, false
        // that the list should still get it.
        bool acted;
    } const cases[] = {
        {"focused unselected row: that row alone",
         {kUnchecked | kSelected, kUnchecked | kFocused, kChecked},
         {kUnchecked | kSelected, kChecked | kFocused, kChecked},
         true},
        {"focused selected checked row: every selected row unchecked",
         {kChecked | kSelected, kUnchecked, kChecked | kSelected | kFocused, kUnchecked | kSelected},
         {kUnchecked | kSelected, kUnchecked, kUnchecked | kSelected | kFocused, kUnchecked | kSelected},
         true},
        {"focused selected unchecked row: every selected row checked",
         {kUnchecked | kSelected | kFocused, kChecked | kSelected, kUnchecked},
         {kChecked | kSelected | kFocused, kChecked | kSelected, kUnchecked},
         true},
        {"no focused row: the key is the list's",
         {kUnchecked | kSelected, kChecked},
         {kUnchecked | kSelected, kChecked},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCheckRows rows;
        rows.states = c.before;
        // The fake's hit test still answers "no row" here, so the row has to come from the focus
        // bit.
        EXPECT_EQ(PressFocusedCheckBox(rows), c.acted);
        EXPECT_EQ(rows.states, c.after);
    }
}

TEST(CheckRowOperations, ToggleFlipsBetweenTheTwoBoxesAndReportsTheWrite)
{
    FakeCheckRows rows;
    // Row 2 starts with no state image at all, a row without a box.
    rows.states = {kUnchecked | kSelected | kFocused, kChecked, 0};
    // The result is the state bits and not a plain bool: 0, or kChecked (0x2000) for a checked
    // row.
    EXPECT_EQ(IsRowChecked(rows, 0), 0u);
    EXPECT_TRUE(ToggleRowCheck(rows, 0));
    EXPECT_EQ(rows.states[0], kChecked | kSelected | kFocused); // other state bits kept
    EXPECT_EQ(IsRowChecked(rows, 0), kChecked);

    EXPECT_TRUE(ToggleRowCheck(rows, 1));
    EXPECT_EQ(rows.states[1], kUnchecked);
    EXPECT_EQ(IsRowChecked(rows, 2), 0u);
    // Toggling a row without a box gives it an unchecked one, so a second toggle would be needed
    // to check it.
    EXPECT_TRUE(ToggleRowCheck(rows, 2));
    EXPECT_EQ(rows.states[2], kUnchecked);

    rows.refuseWrites = true;
    // The refused write must come back as false, with the box still as the previous toggle left
    // it.
    EXPECT_FALSE(ToggleRowCheck(rows, 1));
    EXPECT_EQ(rows.states[1], kUnchecked);
    EXPECT_FALSE(ToggleRowCheck(rows, 7));
}

} // namespace
