/*
 * Turns a left press or the Space key into check-box changes on a list. The press finds its row by
 * hit test, the key by focus. Both then go through ActOnCheckBox, so mouse and keyboard tick the
 * same rows.
 */
#include "listctrl/CheckBoxPress.h"

#include "listctrl/SelectionRows.h"

UINT IsRowChecked(CheckRows& rows, int row) { return CheckedBits(rows.GetRowState(row, kCheckStateMask)); }

bool ToggleRowCheck(CheckRows& rows, int row)
{
    return rows.SetStateImageBits(row, ToggledCheckBits(rows.GetRowState(row, kCheckStateMask)));
}

namespace {

// What a press on row's box does: that row alone, or, when the row is
// selected, every selected row alike.
void ActOnCheckBox(CheckRows& rows, int row)
{
    if (DecidePress(true, rows.GetRowState(row, LVIS_SELECTED) != 0) == PressAction::ToggleRow) {
        ToggleRowCheck(rows, row);
        return;
    }
    // Fixed before the loop, which overwrites the pressed row too. A checked row pressed in a
    // mixed selection gives 0x1000 to all selected rows, so they end up alike.
    const UINT bits = SelectionCheckBits(IsRowChecked(rows, row) != 0);
    ForEachSelectedRow([&](int from, UINT next) { return rows.GetNextRow(from, next); },
                       [&](int selectedRow) { rows.SetStateImageBits(selectedRow, bits); });
}

} // namespace

bool PressCheckBox(CheckRows& rows, POINT point)
{
    UINT flags = 0;
    const int row = rows.HitTest(point, flags);
    const int iconLeft = row >= 0 ? rows.GetIconRect(row).left : 0;
    if (!IsPressOnCheckBox(row, flags, rows.GetStyle(), point.x, iconLeft))
        return true;
    ActOnCheckBox(rows, row);
    return false;
}

bool PressFocusedCheckBox(CheckRows& rows)
{
    const int focused = rows.GetNextRow(-1, LVNI_FOCUSED);
    if (focused < 0)
        return false;
    ActOnCheckBox(rows, focused);
    return true;
}
