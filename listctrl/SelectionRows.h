#pragma once
// Walks over the rows of a list through its next-item query.
//
// `nextItem(from, flags)` answers like that query: the next row after `from`
// (-1: from the start) that has the flags, or -1.
#include "platform/kernel32/WinTypes.h"

constexpr UINT kNextFocused = 0x0001;
constexpr UINT kNextSelected = 0x0002;

// Every selected row, in ascending order. A query that does not move
// forward would restart the walk for ever, so the walk ends there.
template <class NextItem, class Visit>
void ForEachSelectedRow(NextItem&& nextItem, Visit&& visit)
{
    for (int row = nextItem(-1, kNextSelected); row >= 0;) {
        visit(row);
        const int next = nextItem(row, kNextSelected);
        row = next > row ? next : -1;
    }
}

// The rows whose look depends on the focus: the focused row (its focus
// rectangle) and, unless the list shows its selection always, every
// selected row.
template <class NextItem, class Visit>
void ForEachFocusDependentRow(DWORD style, NextItem&& nextItem, Visit&& visit)
{
    constexpr DWORD kStyleShowSelAlways = 0x0008;
    if (const int focused = nextItem(-1, kNextFocused); focused >= 0)
        visit(focused);
    if ((style & kStyleShowSelAlways) == 0)
        ForEachSelectedRow(nextItem, visit);
}
