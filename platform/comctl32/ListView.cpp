/*
 * Carries out a list view's operations: each changes the model or the scroll state, then marks
 * what must be repainted and brings the scroll bars and header into line. Geometry comes from
 * layout(), a snapshot built anew from the client size, styles, image lists and offsets, so those
 * fields must be up to date before it is called. m_widths mirrors the model's column widths and is
 * rebuilt after a column change. State changes made through changeState are reported to the
 * parent, whose handlers may change the list in turn, so the model is updated before they run.
 */
#include "platform/comctl32/ListView.h"

#include <algorithm>
#include <utility>

#include "platform/comctl32/BarText.h"
#include "platform/comctl32/CallerText.h"
#include "platform/comctl32/CellText.h"
#include "platform/comctl32/NotifyParent.h"
#include "platform/gdi32/TextWidth.h"
#include "platform/user32/extensions.h"
#include "platform/user32/scrolling.h"

namespace zx::comctl32 {
namespace {

} // namespace

// The header height is worked out from m_lineHeight, which must therefore be declared before it in
// the class. It serves until layoutHeader gets the real height from the header control.
ListView::ListView(HWND hwnd)
    : m_hwnd(hwnd),
      m_senders(std::make_shared<zx::user32::SenderRunGate>(ListViewProc, this, &ListView::runForSender)),
      m_lineHeight(LineHeightOf(hwnd)),
      m_headerHeight(HeaderHeightFor(m_lineHeight, GetSystemMetrics(SM_CYEDGE))),
      m_textColour(GetSysColor(COLOR_WINDOWTEXT)),
      m_textBkColour(GetSysColor(COLOR_WINDOW)),
      m_bkColour(GetSysColor(COLOR_WINDOW))
{
    // Comes last, when the members have their values, since senders may be let in from here on.
    zx::user32::OpenToSenders(m_hwnd, m_senders);
}

// A sender still running inside finishes first; none starts after.
ListView::~ListView() { m_senders->close(); }

// Read from the window each time, so a style changed from outside counts at the next call.
DWORD ListView::style() const { return static_cast<DWORD>(GetWindowLongA(m_hwnd, GWL_STYLE)); }

// columnWidths is a view of m_widths, not a copy: a layout kept across rebuildWidths would point
// at stale data.
ListLayout ListView::layout() const
{
    ListLayout l;
    l.clientWidth = m_clientWidth;
    l.clientHeight = m_clientHeight;
    l.headerHeight = (style() & LVS_NOCOLUMNHEADER) ? 0 : m_headerHeight;
    l.rowHeight = m_lineHeight;
    int cx = 0, cy = 0;
    // Without a state list, or when its size can't be read, the width stays 0. Icons can raise the
    // row height but never lower it: text 16 high with icons 20 high gives rows of 20.
    if (m_images[LVSIL_STATE] && ImageList_GetIconSize(m_images[LVSIL_STATE], &cx, &cy)) {
        l.stateImageWidth = cx;
        l.rowHeight = std::max(l.rowHeight, cy);
    }
    if (m_images[LVSIL_SMALL] && ImageList_GetIconSize(m_images[LVSIL_SMALL], &cx, &cy)) {
        l.smallImageWidth = cx;
        l.rowHeight = std::max(l.rowHeight, cy);
    }
    l.scrollX = m_scrollX;
    l.topIndex = m_topIndex;
    l.rowCount = m_model.count();
    l.columnWidths = m_widths;
    return l;
}

// The widths come first, because the scroll limit is computed from them; narrower columns may put
// the old offset out of range. The header and the bar then read the corrected offset.
void ListView::rebuildWidths()
{
    m_widths.clear();
    for (int i = 0; i < m_model.columnCount(); ++i)
        m_widths.push_back(m_model.column(i)->cx);
    m_scrollX = std::clamp(m_scrollX, 0, MaxScrollX(layout()));
    layoutHeader();
    updateHorizontalBar();
}

void ListView::createHeader()
{
    // Created hidden and with no height; layoutHeader asks the control for its height, then places
    // and shows it.
    m_header = CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | HDS_HORZ | HDS_BUTTONS, 0, 0, m_clientWidth, 0, m_hwnd,
                               nullptr, nullptr, nullptr);
    layoutHeader();
}

// Along the top of the rows, moved left by the horizontal scroll offset so
// its items stand over their columns; hidden with LVS_NOCOLUMNHEADER.
void ListView::layoutHeader()
{
    if (m_header == nullptr)
        return;
    // The area starts left of the client but still ends at its right edge: an offset of 40 in a
    // client 300 wide gives -40 to 300, a header 340 wide.
    RECT area{-m_scrollX, 0, m_clientWidth, m_clientHeight};
    WINDOWPOS pos{};
    HDLAYOUT layout{&area, &pos};
    if (!SendMessageA(m_header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)))
        return;
    // Kept even for a hidden header; layout() reports 0 in that case.
    m_headerHeight = pos.cy;
    const bool shown = (style() & LVS_NOCOLUMNHEADER) == 0;
    const RECT place{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    // Skips the move when neither place nor visibility has changed, as this runs on each scroll
    // and column change.
    if (EqualRect(&place, &m_headerPlace) && shown == (IsWindowVisible(m_header) != FALSE))
        return;
    m_headerPlace = place;
    SetWindowPos(m_header, nullptr, pos.x, pos.y, pos.cx, pos.cy,
                 pos.flags | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// The first column's title keeps to the left, as its labels do.
HDITEMA ListView::headerItemOf(int column) const
{
    const ListColumn* c = m_model.column(column);
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<LPSTR>(c->text.c_str());
    item.cxy = c->cx;
    item.fmt = column == 0 ? HDF_LEFT : (c->fmt & HDF_JUSTIFYMASK);
    return item;
}

void ListView::syncHeaderItem(int column)
{
    // A missing column is ignored, so callers may name a neighbour that might not be there, such
    // as column 1 after the first insertion.
    if (m_header == nullptr || m_model.column(column) == nullptr)
        return;
    HDITEMA item = headerItemOf(column);
    SendMessageA(m_header, HDM_SETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
}

// Rows scroll under a header that stays as it is: only the rows are redrawn.
void ListView::setTopIndex(int top)
{
    // Callers may pass a position out of range; the clamp here is what stops line and page steps
    // at both ends.
    top = ClampTopIndex(layout(), top);
    if (top == m_topIndex)
        return;
    m_topIndex = top;
    invalidateFrom(m_topIndex);
    updateScrollBar();
}

// The window's scroll bar stands for the rows: one unit a row, a page of
// the rows that fit, the top index as the position.
void ListView::updateScrollBar()
{
    const SCROLLINFO info = verticalBarInfo(m_model.count());
    SetScrollInfo(m_hwnd, SB_VERT, &info, m_redraw ? TRUE : FALSE);
}

// The range's maximum is inclusive: 100 rows with 10 fitting give 0 to 99 and a page of 10, so the
// thumb stops at 90, the last full page. The page is at least 1, even if no whole row fits.
SCROLLINFO ListView::verticalBarInfo(int rowCount) const
{
    return SCROLLINFO{sizeof(SCROLLINFO),
                      SIF_RANGE | SIF_PAGE | SIF_POS,
                      0,
                      std::max(0, rowCount - 1),
                      static_cast<UINT>(std::max(1, CountPerPage(layout()))),
                      m_topIndex,
                      0};
}

// The horizontal bar shows whenever the columns are wider than the client,
// one unit a pixel. Told only of a change: rows come far more often than
// columns do. Showing one bar narrows the client for the other, which comes
// back here through WM_SIZE; what is kept first is what that call compares.
void ListView::updateHorizontalBar()
{
    const ListLayout layout = this->layout();
    const HorizontalBar now{TotalColumnWidth(layout), std::max(1, layout.clientWidth), m_scrollX};
    if (now == m_horizontalBar)
        return;
    m_horizontalBar = now;
    // With columns 500 wide in a client of 300 the range is 0 to 499 and the page 300, so the last
    // position is 200.
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, now.total - 1),
                    static_cast<UINT>(now.page),
                    now.pos,
                    0};
    SetScrollInfo(m_hwnd, SB_HORZ, &info, m_redraw ? TRUE : FALSE);
}

void ListView::onHScroll(WORD code)
{
    const ListLayout layout = this->layout();
    const int line = std::max<int>(1, CharacterCell(m_hwnd).cx);
    // A page keeps one character of the old view in sight: a client of 300 with characters of 8
    // moves 292. In a very narrow client it is still at least one character.
    const int page = std::max(line, layout.clientWidth - line);
    switch (code) {
    case SB_LINELEFT:
        setScrollX(m_scrollX - line);
        break;
    case SB_LINERIGHT:
        setScrollX(m_scrollX + line);
        break;
    case SB_PAGELEFT:
        setScrollX(m_scrollX - page);
        break;
    case SB_PAGERIGHT:
        setScrollX(m_scrollX + page);
        break;
    case SB_LEFT:
        setScrollX(0);
        break;
    case SB_RIGHT:
        setScrollX(MaxScrollX(layout));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // Asks for the 32-bit track position, since the message carries just 16 bits.
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (GetScrollInfo(m_hwnd, SB_HORZ, &info))
            setScrollX(info.nTrackPos);
        break;
    }
    default:
        break;
    }
}

void ListView::onVScroll(WORD code)
{
    // At least one row, so that paging moves even in a client too low for a whole row.
    const int page = std::max(1, CountPerPage(layout()));
    switch (code) {
    case SB_LINEUP:
        setTopIndex(m_topIndex - 1);
        break;
    case SB_LINEDOWN:
        setTopIndex(m_topIndex + 1);
        break;
    case SB_PAGEUP:
        setTopIndex(m_topIndex - page);
        break;
    case SB_PAGEDOWN:
        setTopIndex(m_topIndex + page);
        break;
    case SB_TOP:
        setTopIndex(0);
        break;
    case SB_BOTTOM:
        // One past the last row, which setTopIndex brings back to the largest top index.
        setTopIndex(m_model.count());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The full position: the message's 16 bits can't hold a long list's.
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (GetScrollInfo(m_hwnd, SB_VERT, &info))
            setTopIndex(info.nTrackPos);
        break;
    }
    default:
        break;
    }
}

void ListView::setScrollX(int x)
{
    // The same rule as for the top index: out of range values are clamped here, and an unchanged
    // offset costs no repaint.
    x = std::clamp(x, 0, MaxScrollX(layout()));
    if (x == m_scrollX)
        return;
    m_scrollX = x;
    // The header reads m_scrollX, so it moves after the offset is stored and stays over its
    // columns.
    layoutHeader();
    InvalidateRect(m_hwnd, nullptr, FALSE);
    updateHorizontalBar();
}

void ListView::onCreate()
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // A client rectangle starts at 0,0, so right and bottom are its size. They are needed before
    // the header is created, which takes its width from them.
    m_clientWidth = client.right;
    m_clientHeight = client.bottom;
    createHeader();
}

void ListView::onSize(int width, int height)
{
    // Stored first, because both clamps below work from layout(), which reads these fields.
    m_clientWidth = width;
    m_clientHeight = height;
    // A taller client shows more rows, so the old top index could leave empty space below the last
    // one.
    m_topIndex = ClampTopIndex(layout(), m_topIndex);
    m_scrollX = std::clamp(m_scrollX, 0, MaxScrollX(layout()));
    layoutHeader();
    InvalidateRect(m_hwnd, nullptr, FALSE);
    updateScrollBar();
    // Last, as showing or hiding the bar can resize the client and enter this method again.
    updateHorizontalBar();
}

// While drawing is on, the paint covers every pixel of the client area
// (each row across its width, the space below the rows, the header over
// them), so an erase first would only be painted over.
void ListView::eraseBackground(HDC dc)
{
    if (m_redraw)
        return;
    RECT client{0, 0, m_clientWidth, m_clientHeight};
    // CLR_NONE means no colour and can't make a brush, so the window colour stands in.
    HBRUSH brush = CreateSolidBrush(m_bkColour == CLR_NONE ? GetSysColor(COLOR_WINDOW) : m_bkColour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

void ListView::setRedraw(bool redraw)
{
    m_redraw = redraw;
    // Switching off just sets the flag; changes gather up, and switching on again repaints the
    // whole client once.
    if (!m_redraw)
        return;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    updateScrollBar();
    updateHorizontalBar();
}

void ListView::onFocusChange(bool focused)
{
    // The order matters: the flag is set before rows are repainted by it, and a row that gains the
    // focus is reported with LVN_ITEMCHANGED before the parent gets NM_SETFOCUS.
    m_focused = focused;
    if (m_focused)
        focusTopRowIfNone();
    invalidateFocusDependentRows();
    notify(m_focused ? NM_SETFOCUS : NM_KILLFOCUS);
}

// With Shift the wheel scrolls sideways, three characters a notch.
void ListView::onMouseWheel(int delta, bool sideways)
{
    if (sideways) {
        // Multiplies before dividing, so part of a notch counts too: a notch of 120 moves 24
        // pixels, a delta of 40 moves 8. A positive delta goes left, or up for rows.
        setScrollX(m_scrollX - delta * 24 / WHEEL_DELTA);
    } else {
        setTopIndex(m_topIndex - delta * 3 / WHEEL_DELTA);
    }
}

LRESULT ListView::setColour(COLORREF& colour, COLORREF value, bool erase)
{
    colour = value;
    InvalidateRect(m_hwnd, nullptr, erase ? TRUE : FALSE);
    return TRUE;
}

LRESULT ListView::insertItem(const LVITEMA* item)
{
    // A row comes into being through its label, so an item naming a sub-item is refused.
    if (item == nullptr || item->iItem < 0 || item->iSubItem != 0)
        return -1;
    const int index = insertRow(*item);
    updateScrollBar();
    // In a sorted list this can differ from the iItem asked for.
    return index;
}

// A valid item in, without the scroll bar's update.
int ListView::insertRow(const LVITEMA& item)
{
    // Fields the mask leaves out keep the defaults: an empty label, and 0 for image, item data and
    // state.
    ListRow row;
    if (item.mask & LVIF_TEXT)
        row.label = TextIn(item.pszText);
    if (item.mask & LVIF_IMAGE)
        row.image = item.iImage;
    if (item.mask & LVIF_PARAM)
        row.lParam = item.lParam;
    if (item.mask & LVIF_STATE)
        row.state = item.state & item.stateMask;
    const DWORD style = this->style();
    // Ascending wins if both sort styles are set.
    const SortOrder order = (style & LVS_SORTASCENDING)    ? SortOrder::Ascending
                            : (style & LVS_SORTDESCENDING) ? SortOrder::Descending
                                                           : SortOrder::None;
    // The state goes straight into the model, not through changeState, so the insertion itself
    // sends no LVN_ITEMCHANGED.
    const int index = m_model.insertRow(item.iItem, std::move(row), order);
    // The anchor is a row index and has to follow its row: anchor 4 becomes 5 after an insertion
    // at 2.
    if (m_anchor >= index)
        ++m_anchor;
    invalidateFrom(index);
    return index;
}

LRESULT ListView::setItem(const LVITEMA* item)
{
    if (item == nullptr || !m_model.valid(item->iItem) || item->iSubItem < 0)
        return FALSE;
    const int index = item->iItem;
    if (item->mask & LVIF_TEXT) {
        if (!m_model.setText(index, item->iSubItem, TextIn(item->pszText)))
            return FALSE;
    }
    // Image, item data and state belong to the whole row, so they are taken with sub-item 0 and
    // otherwise ignored.
    if (item->iSubItem == 0) {
        if (item->mask & LVIF_IMAGE)
            m_model.setImage(index, item->iImage);
        if (item->mask & LVIF_PARAM)
            m_model.setParam(index, item->lParam);
        // Goes through changeState rather than the model, so that the parent hears of it and a row
        // losing the focus is repainted.
        if (item->mask & LVIF_STATE)
            changeState(index, item->state, item->stateMask);
    }
    invalidateRow(index);
    return TRUE;
}

LRESULT ListView::getItem(LVITEMA* item) const
{
    if (item == nullptr || !m_model.valid(item->iItem) || item->iSubItem < 0)
        return FALSE;
    const ListRow row = m_model.row(item->iItem);
    if (item->mask & LVIF_TEXT)
        CopyOut(m_model.text(item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
    // Sub-items have no image of their own and report 0, while item data and state are the row's
    // whichever sub-item is asked for.
    if (item->mask & LVIF_IMAGE)
        item->iImage = item->iSubItem == 0 ? row.image : 0;
    if (item->mask & LVIF_PARAM)
        item->lParam = row.lParam;
    if (item->mask & LVIF_STATE)
        item->state = row.state & item->stateMask;
    return TRUE;
}

// The row is the index argument; the item's own iItem and mask are not looked at.
LRESULT ListView::setItemText(int index, const LVITEMA* item)
{
    if (item == nullptr || !m_model.valid(index))
        return FALSE;
    if (!m_model.setText(index, item->iSubItem, TextIn(item->pszText)))
        return FALSE;
    invalidateRow(index);
    return TRUE;
}

LRESULT ListView::getItemState(int index, UINT mask) const
{
    return m_model.valid(index) ? m_model.state(index, mask) : 0;
}

LRESULT ListView::setItemState(int index, const LVITEMA* item)
{
    if (item == nullptr)
        return FALSE;
    // -1 stands for all rows. Each goes through changeState, so the parent gets a notification for
    // each row that really changed. The count is read again on each pass, as a handler may remove
    // rows.
    if (index == -1) {
        for (int i = 0; i < m_model.count(); ++i)
            changeState(i, item->state, item->stateMask);
        return TRUE;
    }
    if (!m_model.valid(index))
        return FALSE;
    changeState(index, item->state, item->stateMask);
    return TRUE;
}

LRESULT ListView::deleteItem(int index)
{
    if (!m_model.valid(index))
        return FALSE;
    // Sent while the row still exists, so that the handler can read it and notify can fill in its
    // item data.
    notify(LVN_DELETEITEM, index);
    if (!m_model.deleteRow(index))
        return FALSE; // a handler may have changed the list
    // The anchor follows the same rule as the model's focused row: gone with its own row, one less
    // when a row above it goes.
    if (m_anchor == index) {
        m_anchor = -1;
    } else if (m_anchor > index) {
        --m_anchor;
    }
    invalidateFrom(index);
    // With fewer rows the top index may be too large; it is corrected before the scroll bar takes
    // it as its position.
    m_topIndex = ClampTopIndex(layout(), m_topIndex);
    updateScrollBar();
    return TRUE;
}

// The columns stay; what refers to rows by index starts afresh.
LRESULT ListView::deleteAllItems()
{
    m_model.deleteAll();
    m_anchor = -1;
    m_topIndex = 0;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    updateScrollBar();
    return TRUE;
}

LRESULT ListView::insertColumn(int index, const LVCOLUMNA* column)
{
    if (column == nullptr)
        return -1;
    ListColumn c;
    if (column->mask & LVCF_FMT)
        c.fmt = column->fmt;
    if (column->mask & LVCF_WIDTH)
        c.cx = ClampColumnWidth(column->cx);
    if (column->mask & LVCF_TEXT)
        c.text = std::string(TextIn(column->pszText));
    // Without a given sub-item the column takes its position as the number: appended at 5 to a
    // list of 2 columns, it shows sub-item 2.
    c.subItem = (column->mask & LVCF_SUBITEM) ? column->iSubItem : std::clamp(index, 0, m_model.columnCount());
    const int at = m_model.insertColumn(index, std::move(c));
    if (at < 0)
        return -1;
    rebuildWidths();
    if (m_header != nullptr) {
        // Read back from the model at the index really used, so that header items and columns keep
        // the same order.
        HDITEMA item = headerItemOf(at);
        SendMessageA(m_header, HDM_INSERTITEMA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
        syncHeaderItem(1); // the first column before, if it moved
    }
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return at;
}

LRESULT ListView::deleteColumn(int index)
{
    if (!m_model.deleteColumn(index))
        return FALSE;
    rebuildWidths();
    if (m_header != nullptr)
        SendMessageA(m_header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0);
    // If the first column went, the next one is now first and its title must turn to the left;
    // with no column remaining this does nothing.
    syncHeaderItem(0);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT ListView::getColumnWidth(int index) const
{
    const ListColumn* column = m_model.column(index);
    return column ? column->cx : 0;
}

// Fields the mask leaves out keep their values. Changing the sub-item makes the column show
// another text of each row.
LRESULT ListView::setColumn(int index, const LVCOLUMNA* column)
{
    ListColumn* c = m_model.column(index);
    if (column == nullptr || c == nullptr)
        return FALSE;
    if (column->mask & LVCF_FMT)
        c->fmt = column->fmt;
    if (column->mask & LVCF_WIDTH)
        c->cx = ClampColumnWidth(column->cx);
    if (column->mask & LVCF_TEXT)
        c->text = std::string(TextIn(column->pszText));
    if (column->mask & LVCF_SUBITEM)
        c->subItem = column->iSubItem;
    // Also moves the header and adjusts the horizontal scroll range, both of which depend on the
    // new width.
    rebuildWidths();
    syncHeaderItem(index);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT ListView::setColumnWidth(int index, int width)
{
    ListColumn* c = m_model.column(index);
    if (c == nullptr)
        return FALSE;
    // Both codes are negative numbers, so they must be recognised before the width is clamped.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        HDC dc = GetDC(m_hwnd);
        int widest = width == LVSCW_AUTOSIZE_USEHEADER ? zx::gdi32::TextWidth(dc, c->text) : 0;
        // Measures the text of every row, so the time grows with the list. The title counts just
        // for LVSCW_AUTOSIZE_USEHEADER.
        for (int i = 0; i < m_model.count(); ++i)
            widest = std::max(widest, zx::gdi32::TextWidth(dc, m_model.text(i, c->subItem)));
        if (dc != nullptr)
            ReleaseDC(m_hwnd, dc);
        // Leaves 12 pixels beyond the widest text: 88 becomes 100.
        width = widest + 12;
    }
    c->cx = ClampColumnWidth(width);
    rebuildWidths();
    syncHeaderItem(index);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return TRUE;
}

// The replaced list is handed back, not destroyed here. A new icon size needs no further step,
// since layout() asks for it each time.
LRESULT ListView::setImageList(int kind, HIMAGELIST list)
{
    if (kind < LVSIL_NORMAL || kind > LVSIL_STATE)
        return 0;
    HIMAGELIST old = std::exchange(m_images[kind], list);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return reinterpret_cast<LRESULT>(old);
}

HIMAGELIST ListView::getImageList(int kind) const
{
    return kind >= LVSIL_NORMAL && kind <= LVSIL_STATE ? m_images[kind] : nullptr;
}

LRESULT ListView::redrawItems(int first, int last)
{
    // A range reaching past either end is cut to the rows there are; one with last below first
    // does nothing.
    for (int i = std::max(0, first); i <= last && m_model.valid(i); ++i)
        invalidateRow(i);
    return TRUE;
}

LRESULT ListView::getItemRect(int index, RECT* rect) const
{
    if (rect == nullptr || !m_model.valid(index))
        return FALSE;
    // The rectangle is input as well: left holds the LVIR code, which is passed by value before
    // the result overwrites it.
    return ItemRect(layout(), index, rect->left, *rect) ? TRUE : FALSE;
}

LRESULT ListView::getSubItemRect(int index, RECT* rect) const
{
    if (rect == nullptr || !m_model.valid(index))
        return FALSE;
    // On input top holds the sub-item and left the LVIR code. The sub-item is turned into a column
    // position first, as the two can differ.
    const int column = m_model.columnOfSubItem(rect->top);
    if (column < 0)
        return FALSE;
    return SubItemRect(layout(), index, column, rect->left, *rect) ? TRUE : FALSE;
}

LRESULT ListView::hitTest(LVHITTESTINFO* info) const
{
    if (info == nullptr)
        return -1;
    HitResult hit = zx::comctl32::HitTest(layout(), info->pt, ownerDrawn());
    info->flags = hit.flags;
    info->iItem = hit.item;
    // The geometry answers with a column position, the caller expects a sub-item: a hit in a
    // column that shows sub-item 3 reports 3, a miss reports 0.
    const ListColumn* column = m_model.column(hit.column);
    info->iSubItem = hit.item >= 0 && column ? column->subItem : 0;
    return hit.item;
}

LRESULT ListView::ensureVisible(int index, bool partialOk)
{
    if (!m_model.valid(index))
        return FALSE;
    // For a row already in view the index stays the same and setTopIndex returns without a
    // repaint.
    setTopIndex(TopIndexToShow(layout(), index, partialOk));
    return TRUE;
}

LRESULT ListView::scroll(int dx, int dy)
{
    const ListLayout layout = this->layout();
    // dy is in pixels but rows scroll whole: 40 with rows of 16 moves 2 rows, the remainder being
    // dropped.
    if (dy != 0)
        setTopIndex(m_topIndex + dy / std::max(1, layout.rowHeight));
    if (dx != 0)
        setScrollX(m_scrollX + dx);
    return TRUE;
}

LRESULT ListView::sortItems(PFNLVCOMPARE compare, LPARAM sortData)
{
    if (compare == nullptr)
        return FALSE;
    m_model.sort(compare, sortData);
    // The model keeps the focus with its row through the sort but doesn't tell where other rows
    // went, so the anchor can't be carried over.
    m_anchor = -1;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return TRUE;
}

// A list that gets the focus shows where the keyboard acts: without a
// focused row, the top visible one takes the focus (not the selection).
void ListView::focusTopRowIfNone()
{
    // In an empty list no row is valid and nothing takes the focus.
    if (m_model.focusedRow() < 0 && m_model.valid(m_topIndex))
        changeState(m_topIndex, LVIS_FOCUSED, LVIS_FOCUSED);
}

// The index must be valid. State changes that the parent should hear of come through here; the
// model alone reports nothing.
void ListView::changeState(int index, UINT state, UINT mask)
{
    const UINT old = m_model.row(index).state;
    // Read before setState, which takes the focus from the old row without saying so.
    const int previousFocus = m_model.focusedRow();
    m_model.setState(index, state, mask);
    const UINT now = m_model.row(index).state;
    if (old == now)
        return;
    invalidateRow(index);
    // The old row's bit is already cleared, so its former state is rebuilt by adding LVIS_FOCUSED.
    // If row 2 was focused and selected (3) and row 5 takes the focus, row 2 is reported first as
    // 3 to 2, then row 5 as 0 to 1.
    if (previousFocus != index && previousFocus >= 0 && m_model.focusedRow() != previousFocus) {
        invalidateRow(previousFocus);
        notify(LVN_ITEMCHANGED, previousFocus, 0, m_model.row(previousFocus).state,
               m_model.row(previousFocus).state | LVIS_FOCUSED, LVIF_STATE);
    }
    notify(LVN_ITEMCHANGED, index, 0, now, old, LVIF_STATE);
}

void ListView::notify(UINT code, int item, int subItem, UINT newState, UINT oldState, UINT changed)
{
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.iSubItem = subItem;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    // Without a valid row, as for focus notifications of the whole control, the item data stays 0.
    if (m_model.valid(item))
        nm.lParam = m_model.row(item).lParam;
    NotifyParent(m_hwnd, code, nm);
}

} // namespace zx::comctl32
