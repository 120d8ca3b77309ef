/*
 * Tests the check box rules as plain functions of bits, flags and coordinates, with no list behind
 * them. One group covers how state bits are read and toggled, the next whether a press lies on the
 * box, and the last what a press then leads to.
 */
#include "listctrl/CheckBoxRules.h"

#include <gtest/gtest.h>

namespace {

// State images 1 and 2 are the unchecked and the checked box.
constexpr UINT kNoBox = 0;
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);

// A toggle steps from no box to unchecked, then to checked and back to unchecked. The result holds
// the image bits alone: a selected, focused, unchecked row gives just kChecked, so a caller has to
// merge it with the row's other bits.
TEST(CheckBoxBits, ToggleAndCheckedReadOnlyTheStateImageBits)
{
    struct {
        UINT state;
        UINT checked;
        UINT toggled;
    } const cases[] = {
        {kUnchecked, kNoBox, kChecked},
        {kChecked, kChecked, kUnchecked},
        {kNoBox, kNoBox, kUnchecked},
        // selection and focus bits do not matter
        {kUnchecked | LVIS_SELECTED | LVIS_FOCUSED, kNoBox, kChecked},
        {kChecked | LVIS_SELECTED, kChecked, kUnchecked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(CheckedBits(c.state), c.checked);
        EXPECT_EQ(ToggledCheckBits(c.state), c.toggled);
    }
    // The result is the reverse of the argument: true gives the unchecked box and false the
    // checked one.
    EXPECT_EQ(SelectionCheckBits(true), kUnchecked);
    EXPECT_EQ(SelectionCheckBits(false), kChecked);
}

constexpr DWORD kReport = LVS_REPORT;
constexpr DWORD kOwnerDrawn = LVS_REPORT | LVS_OWNERDRAWFIXED;
// The edge itself belongs to the icon: on an owner-drawn list a whole-item hit at x 10 is on the
// box, one at 16 is not.
constexpr int kIconLeft = 16;

// The x test applies to owner-drawn whole-item hits. A hit on the state icon alone counts at x 300
// too, while a label hit fails even at x 10. A negative row is never on the box, whatever the
// flags say.
TEST(IsPressOnCheckBox, PressCases)
{
    struct {
        const char* what;
        int row;
        UINT flags;
        DWORD style;
        int x;
        bool onBox;
    } const cases[] = {
        {"owner-drawn, whole item, left of the icon", 3, LVHT_ONITEM, kOwnerDrawn, 10, true},
        {"owner-drawn, whole item, at the icon's left edge", 3, LVHT_ONITEM, kOwnerDrawn, kIconLeft, false},
        {"owner-drawn, whole item, on a cell", 3, LVHT_ONITEM, kOwnerDrawn, 300, false},
        {"owner-drawn, state icon alone", 3, LVHT_ONITEMSTATEICON, kOwnerDrawn, 300, true},
        {"owner-drawn, label alone", 3, LVHT_ONITEMLABEL, kOwnerDrawn, 10, false},
        {"plain, state icon", 3, LVHT_ONITEMSTATEICON, kReport, 10, true},
        {"plain, whole item counts as the box", 3, LVHT_ONITEM, kReport, 300, true},
        {"plain, label", 3, LVHT_ONITEMLABEL, kReport, 10, false},
        {"plain, icon", 3, LVHT_ONITEMICON, kReport, 10, false},
        {"no row", -1, LVHT_NOWHERE, kReport, 10, false},
        {"no row, stray state-icon bit", -1, LVHT_ONITEMSTATEICON, kReport, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsPressOnCheckBox(c.row, c.flags, c.style, c.x, kIconLeft), c.onBox);
    }
}

// The second argument matters once the first is true, where it chooses between toggling one row
// and setting all the selected ones.
TEST(DecidePress, OnlyPressesOffTheBoxReachTheControl)
{
    EXPECT_EQ(DecidePress(false, false), PressAction::ControlHandles);
    EXPECT_EQ(DecidePress(false, true), PressAction::ControlHandles);
    EXPECT_EQ(DecidePress(true, false), PressAction::ToggleRow);
    EXPECT_EQ(DecidePress(true, true), PressAction::SetSelectedRows);
}

} // namespace
