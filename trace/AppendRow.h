#pragma once
// One trace row into the list, as the capture worker appends it: the first
// cell inserts the row, the other cells are set one by one, and at the start
// of every page the list scrolls to the row while auto-scroll is on. Each
// step is a synchronous list message, so the worker may call it from its
// own thread.
#include <atomic>

#include "trace/TraceRows.h"

void AppendRow(CListCtrl& list, const TraceRow& row, int rowIndex, const std::atomic<int>& autoScroll);

// After a batch's last row: while auto-scroll is on, that row is brought
// fully into view, so the tail of a burst does not wait below the page for
// the next page's first row. Nothing when the batch added no row.
void ShowBatchEnd(CListCtrl& list, int lastRowIndex, const std::atomic<int>& autoScroll);
