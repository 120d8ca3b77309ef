#include "listctrl/CheckBoxRules.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckBoxBits, ToggleAndCheckedReadOnlyTheStateImageBits)
{
    struct {
        UINT state;
        UINT checked;
        UINT toggled;
    } const cases[] = {
        {0x1000, 0, 0x2000},      // unchecked -> checked
        {0x2000, 0x2000, 0x1000}, // checked -> unchecked
        {0x0000, 0, 0x1000},      // no box -> unchecked box
        {0x1003, 0, 0x2000},      // selection and focus bits do not matter
        {0x2002, 0x2000, 0x1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(CheckedBits(c.state), c.checked);
        EXPECT_EQ(ToggledCheckBits(c.state), c.toggled);
    }
    EXPECT_EQ(SelectionCheckBits(true), 0x1000u);
    EXPECT_EQ(SelectionCheckBits(false), 0x2000u);
}

constexpr DWORD kReport = 0x0001;
constexpr DWORD kOwnerDrawn = 0x0401;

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
        {"owner-drawn, whole item, left of the icon", 3, 0x000E, kOwnerDrawn, 10, true},
        {"owner-drawn, whole item, at the icon's left edge", 3, 0x000E, kOwnerDrawn, 16, false},
        {"owner-drawn, whole item, on a cell", 3, 0x000E, kOwnerDrawn, 300, false},
        {"owner-drawn, state icon alone", 3, 0x0008, kOwnerDrawn, 300, true},
        {"owner-drawn, label alone", 3, 0x0004, kOwnerDrawn, 10, false},
        {"plain, state icon", 3, 0x0008, kReport, 10, true},
        {"plain, whole item counts as the box", 3, 0x000E, kReport, 300, true},
        {"plain, label", 3, 0x0004, kReport, 10, false},
        {"plain, icon", 3, 0x0002, kReport, 10, false},
        {"no row", -1, 0x0001, kReport, 10, false},
        {"no row, stray state-icon bit", -1, 0x0008, kReport, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsPressOnCheckBox(c.row, c.flags, c.style, c.x, 16), c.onBox);
    }
}

TEST(DecidePress, OnlyPressesOffTheBoxReachTheControl)
{
    EXPECT_EQ(DecidePress(false, false), PressAction::ControlHandles);
    EXPECT_EQ(DecidePress(false, true), PressAction::ControlHandles);
    EXPECT_EQ(DecidePress(true, false), PressAction::ToggleRow);
    EXPECT_EQ(DecidePress(true, true), PressAction::SetSelectedRows);
}

} // namespace
