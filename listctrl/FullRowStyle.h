#pragma once
// Window-style decisions of full-row drawing: owner-drawn fixed rows in
// report view.
#include "platform/comctl32/comctl32.h"

struct OwnerDrawSwitch {
    DWORD style = 0;         // the style to set
    bool changed = false;    // whether it differs from the old one
    bool repaintAll = false; // the whole client area must be redrawn

    bool operator==(const OwnerDrawSwitch&) const = default;
};

// Turning owner-drawn rows on or off changes that one bit and nothing else;
// a real change in report view repaints the whole list.
OwnerDrawSwitch SwitchOwnerDraw(DWORD style, bool on);

// The creation style of a full-row view: report view (whatever type was
// asked for) with owner-drawn fixed rows.
DWORD FullRowCreateStyle(DWORD style);

bool IsReportView(DWORD style);

// Whether a focus change must repaint the rows whose look depends on the
// focus. A change to or from one of the list's own child windows (its
// header, an edit field) does not.
bool FocusChangeRepaints(bool otherIsChildOfList, bool fullRowSel, DWORD style);
