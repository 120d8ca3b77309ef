// The list view's procedure and the reads that come in streams: a save asks
// every row's count, columns and cells, so those reach their answer before
// anything else is looked at.
#include "platform/comctl32/CallerText.h"
#include "platform/comctl32/ListView.h"
#include "platform/user32/ControlState.h"

namespace zx::comctl32 {

namespace {

// Every other message, and a query before the thread found the list's state.
[[gnu::noinline]] LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return zx::user32::ControlProc<ListView>(hwnd, message, wParam, lParam);
}

// A callback text is the parent's to give; the list asks nobody.
LRESULT GetItemText(const ListModel& model, int index, LVITEMA* item)
{
    if (item == nullptr || item->pszText == LPSTR_TEXTCALLBACKA)
        return 0;
    return model.copyText(index, item->iSubItem, item->pszText, item->cchTextMax);
}

void CopyColumn(const ListColumn& from, LVCOLUMNA& to)
{
    const UINT mask = to.mask;
    if (mask & LVCF_FMT)
        to.fmt = from.fmt;
    if (mask & LVCF_WIDTH)
        to.cx = from.cx;
    if (mask & LVCF_SUBITEM)
        to.iSubItem = from.subItem;
}

// Apart: the save's column reads ask no heading, and a call among them
// would make each keep registers.
[[gnu::noinline]] LRESULT CopyColumnWithHeading(const ListColumn& from, LVCOLUMNA& to)
{
    CopyColumn(from, to);
    CopyOut(from.text, to.pszText, to.cchTextMax);
    return TRUE;
}

LRESULT GetColumn(const ListModel& model, int index, LVCOLUMNA* column)
{
    const ListColumn* c = model.column(index);
    if (column == nullptr || c == nullptr)
        return FALSE;
    if (column->mask & LVCF_TEXT)
        return CopyColumnWithHeading(*c, *column);
    CopyColumn(*c, *column);
    return TRUE;
}

[[gnu::always_inline]] inline LRESULT Answer(const ListModel& model, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LVM_GETITEMTEXTA)
        return GetItemText(model, static_cast<int>(wParam), reinterpret_cast<LVITEMA*>(lParam));
    if (message == LVM_GETCOLUMNA)
        return GetColumn(model, static_cast<int>(wParam), reinterpret_cast<LVCOLUMNA*>(lParam));
    return model.count();
}

} // namespace

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A query calls nothing that could destroy the list, so it needs no
    // hold on the state the thread found last.
    if (ListView::isSelfContainedQuery(message))
        if (const ListView* view = zx::user32::ControlState<ListView>::lastAskedUnheld(hwnd))
            return Answer(view->m_model, message, wParam, lParam);
    return Dispatch(hwnd, message, wParam, lParam);
}

LRESULT ListView::answerQuery(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return Answer(m_model, message, wParam, lParam);
}

} // namespace zx::comctl32
