#pragma once
// One trace row into the list, as the capture worker appends it: the first
// cell inserts the row, the other cells are set one by one, and at the start
// of every page the list scrolls to the row while auto-scroll is on. Each
// step is a synchronous list message, so the worker may call it from its
// own thread.
#include <atomic>

#include "trace/TraceRows.h"

void AppendRow(CListCtrl& list, const TraceRow& row, int rowIndex, const std::atomic<int>& autoScroll);
