#include "listctrl/CheckBoxPress.h"

#include "listctrl/SelectionRows.h"

UINT IsRowChecked(CheckRows& rows, int row) { return CheckedBits(rows.GetRowState(row, kCheckStateMask)); }

bool ToggleRowCheck(CheckRows& rows, int row)
{
    return rows.SetStateImageBits(row, ToggledCheckBits(rows.GetRowState(row, kCheckStateMask)));
}

bool PressCheckBox(CheckRows& rows, POINT point)
{
    UINT flags = 0;
    const int row = rows.HitTest(point, flags);
    const int iconLeft = row >= 0 ? rows.GetIconRect(row).left : 0;
    const bool onBox = IsPressOnCheckBox(row, flags, rows.GetStyle(), point.x, iconLeft);
    const PressAction action = DecidePress(onBox, onBox && rows.GetRowState(row, LVIS_SELECTED) != 0);
    if (action == PressAction::ControlHandles)
        return true;

    if (action == PressAction::ToggleRow) {
        ToggleRowCheck(rows, row);
        return false;
    }
    const UINT bits = SelectionCheckBits(IsRowChecked(rows, row) != 0);
    ForEachSelectedRow([&](int from, UINT next) { return rows.GetNextRow(from, next); },
                       [&](int selectedRow) { rows.SetStateImageBits(selectedRow, bits); });
    return false;
}
