/*
 * Computes list-view style changes on plain values, without touching a window.
 */
#include "listctrl/FullRowStyle.h"

bool IsReportView(DWORD style) { return (style & LVS_TYPEMASK) == LVS_REPORT; }

OwnerDrawSwitch SwitchOwnerDraw(DWORD style, bool on)
{
    OwnerDrawSwitch result;
    result.style = on ? style | LVS_OWNERDRAWFIXED : style & ~LVS_OWNERDRAWFIXED;
    result.changed = result.style != style;
    result.repaintAll = result.changed && IsReportView(result.style);
    return result;
}

// The view type is a 2-bit field: clearing 2 and setting 1 turns list (3), small icon (2) and icon
// (0) alike into report (1).
DWORD FullRowCreateStyle(DWORD style) { return (style & ~LVS_SMALLICON) | LVS_REPORT | LVS_OWNERDRAWFIXED; }

bool FocusChangeRepaints(bool otherIsChildOfList, bool fullRowSel, DWORD style)
{
    return !otherIsChildOfList && fullRowSel && IsReportView(style);
}
