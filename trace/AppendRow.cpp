#include "trace/AppendRow.h"

#include "platform/afx/afx.h"

void AppendRow(CListCtrl& list, const TraceRow& row, int rowIndex, const std::atomic<int>& autoScroll)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = rowIndex;
    item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(row.cells[0]));
    list.InsertItem(&item);
    for (int column = 1; column < kTraceColumnCount; ++column)
        list.SetItem(rowIndex, column, LVIF_TEXT, row.cells[column], 0, 0, 0, 0);
    const int perPage = list.GetCountPerPage();
    // The zero test comes first because the remainder would otherwise divide by zero. With 20 rows
    // per page, rows 0, 20 and 40 scroll.
    if (perPage != 0 && rowIndex % perPage == 0 && autoScroll.load(std::memory_order_relaxed) != 0)
        list.EnsureVisible(rowIndex, FALSE);
}

void ShowBatchEnd(CListCtrl& list, int lastRowIndex, const std::atomic<int>& autoScroll)
{
    if (lastRowIndex < 0 || autoScroll.load(std::memory_order_relaxed) == 0)
        return;
    const int perPage = list.GetCountPerPage();
    // A page's first row was just shown by AppendRow; a list that can't show
    // one whole row is not scrolled.
    if (perPage != 0 && lastRowIndex % perPage != 0)
        list.EnsureVisible(lastRowIndex, FALSE);
}
