/*
 * Decides whether a press landed on a row's check box and which rows it then affects.
 */
#include "listctrl/CheckBoxRules.h"

bool IsPressOnCheckBox(int row, UINT hitFlags, DWORD style, int x, int iconLeft)
{
    if (row < 0)
        return false;
    // Must come first: 0x000E contains the state-icon bit, so the test below would accept the
    // whole row.
    if (hitFlags == LVHT_ONITEM && (style & LVS_OWNERDRAWFIXED) != 0)
        return x < iconLeft;
    return (hitFlags & LVHT_ONITEMSTATEICON) != 0;
}

PressAction DecidePress(bool onCheckBox, bool rowSelected)
{
    if (!onCheckBox)
        return PressAction::ControlHandles;
    return rowSelected ? PressAction::SetSelectedRows : PressAction::ToggleRow;
}
