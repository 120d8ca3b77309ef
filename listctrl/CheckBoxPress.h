#pragma once
// Check boxes of a list's rows and what a left-button press or Space does to
// them, over a small interface to the list so the whole behaviour runs on a
// fake in tests.
#include "listctrl/CheckBoxRules.h"

class CheckRows {
public:
    // Row under the point (-1 for none) and the hit flags.
    virtual int HitTest(POINT point, UINT& flags) = 0;
    virtual UINT GetRowState(int row, UINT mask) = 0;
    // Writes the state-image bits (mask 0xF000) of sub-item 0 and nothing
    // else; false when the list refuses.
    virtual bool SetStateImageBits(int row, UINT bits) = 0;
    virtual int GetNextRow(int from, UINT flags) = 0;
    virtual RECT GetIconRect(int row) = 0;
    virtual DWORD GetStyle() = 0;

protected:
    ~CheckRows() = default;
};

UINT IsRowChecked(CheckRows& rows, int row);
bool ToggleRowCheck(CheckRows& rows, int row);

// Carries out a press at `point`. Returns true when it was not on a box, so
// the list's own press handling (selection) must run; a press on a box
// leaves the selection as it was.
bool PressCheckBox(CheckRows& rows, POINT point);

// Space: the focused row's box, as a press on it. False when no row has the
// focus, so the key is the list's own.
bool PressFocusedCheckBox(CheckRows& rows);
