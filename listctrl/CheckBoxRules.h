#pragma once
// Check boxes as state images: the arithmetic on a row's state-image bits
// and the decision what a left-button press does.
#include "platform/comctl32/comctl32.h"

constexpr UINT kCheckStateMask = LVIS_STATEIMAGEMASK;
constexpr UINT kUncheckedBox = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kCheckedBox = INDEXTOSTATEIMAGEMASK(2);

// 0x2000 when the row's state shows a checked box, else 0.
constexpr UINT CheckedBits(UINT state) { return state & kCheckedBox; }

// The state-image bits a toggle writes: an unchecked box becomes checked,
// anything else (checked, or no box at all) becomes unchecked.
constexpr UINT ToggledCheckBits(UINT state) { return (state & kUncheckedBox) != 0 ? kCheckedBox : kUncheckedBox; }

// The state-image bits a press on a selected row's box gives every selected
// row: the opposite of the pressed row's former state.
constexpr UINT SelectionCheckBits(bool pressedWasChecked) { return pressedWasChecked ? kUncheckedBox : kCheckedBox; }

// Whether a press hits the check box of row `row`. With owner-drawn rows
// the control reports the whole item (0x000E) for any point of the row, and
// the box is what lies left of the icon rectangle.
bool IsPressOnCheckBox(int row, UINT hitFlags, DWORD style, int x, int iconLeft);

enum class PressAction {
    ControlHandles,  // not on a box: the control selects as usual
    ToggleRow,       // on an unselected row's box: that row alone
    SetSelectedRows, // on a selected row's box: every selected row alike
};

// What follows a press; only ControlHandles lets the control see it.
PressAction DecidePress(bool onCheckBox, bool rowSelected);
