// Painting of the list view: only the rows inside the paint region are
// drawn, so a repaint costs O(visible rows) whatever the row count. The
// header above them is a window of its own (Header.cpp).
#include <algorithm>

#include "platform/comctl32/CellText.h"
#include "platform/comctl32/ListView.h"

namespace zx::comctl32 {

void ListView::paint()
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(m_hwnd, &ps);
    if (dc == nullptr)
        return;
    if (!m_redraw) {
        EndPaint(m_hwnd, &ps);
        return;
    }
    const ListLayout layout = this->layout();
    const bool ownerDrawn = this->ownerDrawn();
    const COLORREF background = m_bkColour == CLR_NONE ? GetSysColor(COLOR_WINDOW) : m_bkColour;
    const RECT clip = ps.rcPaint;

    int first = layout.topIndex;
    int last = layout.topIndex + VisibleRowCount(layout) - 1;
    if (layout.rowHeight > 0) {
        first =
            std::max(first, layout.topIndex + (static_cast<int>(clip.top) - layout.headerHeight) / layout.rowHeight);
        last = std::min(last,
                        layout.topIndex + (static_cast<int>(clip.bottom) - 1 - layout.headerHeight) / layout.rowHeight);
    }
    last = std::min(last, layout.rowCount - 1);
    for (int i = std::max(first, 0); i <= last; ++i)
        paintRow(dc, layout, i, ownerDrawn);

    // Below the last row.
    const int rowsBottom = layout.headerHeight + std::max(0, layout.rowCount - layout.topIndex) * layout.rowHeight;
    Fill(dc, {0, std::max(rowsBottom, layout.headerHeight), layout.clientWidth, layout.clientHeight}, background);
    EndPaint(m_hwnd, &ps);
    // The header paints with the rows, so the two never show out of step.
    if (m_header != nullptr)
        UpdateWindow(m_header);
}

void ListView::paintRow(HDC dc, const ListLayout& layout, int index, bool ownerDrawn)
{
    RECT bounds{};
    ItemRect(layout, index, LVIR_BOUNDS, bounds);
    const ListRow row = m_model.row(index);
    const COLORREF background = m_bkColour == CLR_NONE ? GetSysColor(COLOR_WINDOW) : m_bkColour;
    const COLORREF textBackground = m_textBkColour == CLR_NONE ? background : m_textBkColour;
    // Right of the columns the row shows the list's background, unless its
    // owner draws further; an owner draws over the background all along.
    const LONG backgroundFrom = ownerDrawn ? 0 : std::max<LONG>(bounds.right, 0);
    Fill(dc, {backgroundFrom, bounds.top, layout.clientWidth, bounds.bottom}, background);
    if (ownerDrawn) {
        DRAWITEMSTRUCT request{};
        request.CtlType = ODT_LISTVIEW;
        request.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hwnd));
        request.itemID = static_cast<UINT>(index);
        request.itemAction = ODA_DRAWENTIRE;
        if (row.state & LVIS_SELECTED)
            request.itemState |= ODS_SELECTED;
        if ((row.state & LVIS_FOCUSED) && m_focused)
            request.itemState |= ODS_FOCUS;
        request.hwndItem = m_hwnd;
        request.hDC = dc;
        request.rcItem = bounds;
        request.itemData = static_cast<ULONG_PTR>(row.lParam);
        HWND parent = GetParent(m_hwnd);
        if (parent != nullptr) {
            SendMessageA(parent, WM_DRAWITEM, request.CtlID, reinterpret_cast<LPARAM>(&request));
            return;
        }
    }

    const bool selected =
        ((row.state & LVIS_SELECTED) && (m_focused || (style() & LVS_SHOWSELALWAYS))) || (row.state & LVIS_DROPHILITED);
    Fill(dc, bounds, textBackground);
    RECT label{};
    ItemRect(layout, index, LVIR_LABEL, label);
    COLORREF oldText = SetTextColor(dc, m_textColour);
    COLORREF oldBack = SetBkColor(dc, textBackground);
    // The state image lies outside the selection bar: it keeps the row's own colours.
    const UINT stateImage = (row.state & LVIS_STATEIMAGEMASK) >> 12;
    if (stateImage != 0 && m_images[LVSIL_STATE])
        ImageList_Draw(m_images[LVSIL_STATE], static_cast<int>(stateImage) - 1, dc, bounds.left, bounds.top,
                       ILD_TRANSPARENT);
    if (selected) {
        // Without the focus a selection kept by LVS_SHOWSELALWAYS shows grey;
        // a drop target always shows as highlighted.
        const bool strong = m_focused || (row.state & LVIS_DROPHILITED);
        const COLORREF bar = GetSysColor(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        Fill(dc, label, bar);
        SetBkColor(dc, bar);
        SetTextColor(dc, strong ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_textColour);
    }
    if (m_images[LVSIL_SMALL]) {
        RECT icon{};
        ItemRect(layout, index, LVIR_ICON, icon);
        UINT style = ILD_TRANSPARENT | (row.state & LVIS_OVERLAYMASK);
        if ((row.state & LVIS_CUT) || selected)
            style |= ILD_BLEND50;
        ImageList_DrawEx(m_images[LVSIL_SMALL], row.image, dc, icon.left, icon.top, 0, 0, CLR_NONE,
                         (row.state & LVIS_CUT) ? background : CLR_DEFAULT, style);
    }
    DrawCellText(dc, m_model.text(index, m_model.column(0) ? m_model.column(0)->subItem : 0), label, 2, DT_LEFT);
    if (selected) {
        SetTextColor(dc, m_textColour);
        SetBkColor(dc, textBackground);
    }
    for (int column = 1; column < m_model.columnCount(); ++column) {
        RECT cell{};
        SubItemRect(layout, index, column, LVIR_BOUNDS, cell);
        if (cell.right < 0 || cell.left >= layout.clientWidth)
            continue;
        const ListColumn* c = m_model.column(column);
        DrawCellText(dc, m_model.text(index, c->subItem), cell, 6, Justify(c->fmt));
    }
    if ((row.state & LVIS_FOCUSED) && m_focused)
        DrawFocusRect(dc, &label);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

void ListView::invalidateRow(int index)
{
    if (!m_model.valid(index) || !m_redraw)
        return;
    // Rows are at least a line high: a row past this bound is out of view,
    // as appended rows usually are, and needs no layout to tell.
    if (m_lineHeight > 0 && (index < m_topIndex || index > m_topIndex + m_clientHeight / m_lineHeight + 1))
        return;
    const ListLayout layout = this->layout();
    if (index < layout.topIndex || index >= layout.topIndex + VisibleRowCount(layout))
        return;
    RECT bounds{};
    ItemRect(layout, index, LVIR_BOUNDS, bounds);
    RECT row{0, bounds.top, layout.clientWidth, bounds.bottom};
    InvalidateRect(m_hwnd, &row, FALSE);
}

void ListView::invalidateFrom(int index)
{
    if (!m_redraw)
        return;
    const ListLayout layout = this->layout();
    if (index >= layout.topIndex + VisibleRowCount(layout))
        return;
    const int top = index <= layout.topIndex ? layout.headerHeight
                                             : layout.headerHeight + (index - layout.topIndex) * layout.rowHeight;
    RECT below{0, top, layout.clientWidth, layout.clientHeight};
    InvalidateRect(m_hwnd, &below, FALSE);
}

void ListView::invalidateFocusDependentRows()
{
    if (int focused = m_model.focusedRow(); focused >= 0)
        invalidateRow(focused);
    if (style() & LVS_SHOWSELALWAYS)
        return;
    if (m_model.selectedCount() == 0)
        return;
    const ListLayout layout = this->layout();
    const int end = std::min(m_model.count(), layout.topIndex + VisibleRowCount(layout));
    for (int i = layout.topIndex; i < end; ++i) {
        if (m_model.state(i, LVIS_SELECTED))
            invalidateRow(i);
    }
}

} // namespace zx::comctl32
