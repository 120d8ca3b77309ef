#pragma once
// Walks over the rows of a list through its next-item query.
//
// `nextItem(from, flags)` answers like that query: the next row after `from`
// (-1: from the start) that has the flags, or -1.
#include "platform/comctl32/comctl32.h"

// Every selected row, in ascending order. A query that does not move
// forward would restart the walk for ever, so the walk ends there.
template <class NextItem, class Visit>
void ForEachSelectedRow(NextItem&& nextItem, Visit&& visit)
{
    for (int row = nextItem(-1, LVNI_SELECTED); row >= 0;) {
        visit(row);
        const int next = nextItem(row, LVNI_SELECTED);
        row = next > row ? next : -1;
    }
}

// The rows whose look depends on the focus: the focused row (its focus
// rectangle) and, unless the list shows its selection always, every
// selected row.
template <class NextItem, class Visit>
void ForEachFocusDependentRow(DWORD style, NextItem&& nextItem, Visit&& visit)
{
    if (const int focused = nextItem(-1, LVNI_FOCUSED); focused >= 0)
        visit(focused);
    if ((style & LVS_SHOWSELALWAYS) == 0)
        ForEachSelectedRow(nextItem, visit);
}
