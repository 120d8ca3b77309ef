/*
 * Runs a header window: messages change or query the item model, geometry functions turn its
 * widths into rectangles and hits, and the mouse resizes items or reports clicks to the parent. A
 * drag starts with a press on a divider, which records the item, the pointer's x and the width.
 * Each move works out a new width from those, and the button's release or the loss of the capture
 * ends the drag. The tracked index is -1 outside a drag, and the mouse handlers go by it.
 */
#include "platform/comctl32/Header.h"

#include <algorithm>
#include <utility>

#include "platform/comctl32/CallerText.h"
#include "platform/comctl32/CellText.h"
#include "platform/comctl32/NotifyParent.h"
#include "platform/display/Display.h"

namespace zx::comctl32 {
namespace {

// The coordinates are signed: during a captured drag the pointer may be left of or above the
// window.
POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

} // namespace

LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return zx::user32::ControlProc<Header>(hwnd, message, wParam, lParam);
}

Header::Header(HWND hwnd) : m_hwnd(hwnd), m_height(HeaderHeightFor(LineHeightOf(hwnd), GetSystemMetrics(SM_CYEDGE))) {}

// The widths are a view of the model's own vector, so a layout is made for each use and must not
// be kept across an insertion or removal.
HeaderLayout Header::layout() const { return {m_clientWidth, m_clientHeight, m_model.widths()}; }

LRESULT Header::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        RECT client{};
        GetClientRect(m_hwnd, &client);
        m_clientWidth = client.right;
        m_clientHeight = client.bottom;
        return 0;
    }
    case WM_SIZE:
        m_clientWidth = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        m_clientHeight = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole client area
    case WM_PAINT:
        paint();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        onButtonDown(PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        // ReleaseCapture can bring WM_CAPTURECHANGED, and with it endTrack(), before it returns.
        // The call after it then finds no tracked item, so the parent hears of the end once.
        if (m_tracked >= 0) {
            ReleaseCapture();
            endTrack();
        }
        return 0;
    // Losing the capture to another window also ends a drag; the width reached so far stays.
    case WM_CAPTURECHANGED:
        endTrack();
        return 0;

    case HDM_GETITEMCOUNT:
        return m_model.count();
    case HDM_INSERTITEMA:
        return insertItem(static_cast<int>(wParam), reinterpret_cast<const HDITEMA*>(lParam));
    case HDM_DELETEITEM:
        return deleteItem(static_cast<int>(wParam));
    case HDM_GETITEMA:
        return getItem(static_cast<int>(wParam), reinterpret_cast<HDITEMA*>(lParam));
    case HDM_SETITEMA:
        return setItem(static_cast<int>(wParam), reinterpret_cast<const HDITEMA*>(lParam));
    case HDM_GETITEMRECT:
        return getItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case HDM_LAYOUT:
        return layoutIn(reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_HITTEST:
        return hitTest(reinterpret_cast<HDHITTESTINFO*>(lParam));
    default:
        return DefWindowProcA(m_hwnd, message, wParam, lParam);
    }
}

// Fields that the mask leaves out keep the defaults of HeaderItem: no text, width 0, left-aligned.
// A null item gives -1.
LRESULT Header::insertItem(int index, const HDITEMA* item)
{
    if (item == nullptr)
        return -1;
    HeaderItem added;
    if (item->mask & HDI_TEXT)
        added.text = std::string(TextIn(item->pszText));
    if (item->mask & HDI_WIDTH)
        added.width = item->cxy;
    if (item->mask & HDI_FORMAT)
        added.fmt = item->fmt;
    if (item->mask & HDI_LPARAM)
        added.lParam = item->lParam;
    const int at = m_model.insert(index, std::move(added));
    if (at >= 0)
        InvalidateRect(m_hwnd, nullptr, FALSE);
    return at;
}

LRESULT Header::deleteItem(int index)
{
    if (!m_model.remove(index))
        return FALSE;
    if (m_tracked >= m_model.count())
        m_tracked = -1;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT Header::getItem(int index, HDITEMA* item) const
{
    const HeaderItem* it = m_model.item(index);
    if (item == nullptr || it == nullptr)
        return FALSE;
    if (item->mask & HDI_TEXT)
        CopyOut(it->text, item->pszText, item->cchTextMax);
    if (item->mask & HDI_WIDTH)
        item->cxy = it->width;
    if (item->mask & HDI_FORMAT)
        item->fmt = it->fmt;
    if (item->mask & HDI_LPARAM)
        item->lParam = it->lParam;
    return TRUE;
}

LRESULT Header::setItem(int index, const HDITEMA* item)
{
    HeaderItem* it = m_model.item(index);
    if (item == nullptr || it == nullptr)
        return FALSE;
    if (item->mask & HDI_TEXT)
        it->text = std::string(TextIn(item->pszText));
    if (item->mask & HDI_FORMAT)
        it->fmt = item->fmt;
    if (item->mask & HDI_LPARAM)
        it->lParam = item->lParam;
    // Set through the model and not in the item, because the geometry reads a separate vector of
    // widths that must change with it.
    if (item->mask & HDI_WIDTH)
        m_model.setWidth(index, item->cxy);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT Header::getItemRect(int index, RECT* rect) const
{
    if (rect == nullptr || !m_model.valid(index))
        return FALSE;
    *rect = HeaderItemRect(layout(), index);
    return TRUE;
}

// The header takes the top of the parent's area, as wide as it is; a
// hidden one takes nothing.
LRESULT Header::layoutIn(HDLAYOUT* layout) const
{
    if (layout == nullptr || layout->prc == nullptr || layout->pwpos == nullptr)
        return FALSE;
    // A reference to the caller's rectangle, which is handed back with the header's strip cut off
    // its top.
    RECT& area = *layout->prc;
    const bool hidden = (GetWindowLongA(m_hwnd, GWL_STYLE) & HDS_HIDDEN) != 0;
    // Never higher than the area: in one 10 high, a header of 18 gets 10, and an area with its
    // bottom above its top gives 0.
    const int height = hidden ? 0 : std::min<int>(m_height, std::max<LONG>(0, area.bottom - area.top));
    *layout->pwpos = {
        m_hwnd, nullptr, area.left, area.top, area.right - area.left, height, SWP_NOZORDER | SWP_NOACTIVATE};
    // Moved only after the position is filled in, which needs the old top. An area starting at 0
    // with a header of 18 puts the header at 0 and leaves the rest from 18.
    area.top += height;
    return TRUE;
}

LRESULT Header::hitTest(HDHITTESTINFO* info) const
{
    if (info == nullptr)
        return -1;
    const HeaderHit hit = HitTestHeader(layout(), info->pt);
    info->flags = hit.flags;
    info->iItem = hit.item;
    return hit.item;
}

void Header::paint()
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(m_hwnd, &ps);
    if (dc == nullptr)
        return;
    const HeaderLayout layout = this->layout();
    Fill(dc, {0, 0, layout.width, layout.height}, GetSysColor(COLOR_BTNFACE));
    const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    const bool edges = GetSystemMetrics(SM_CXEDGE) > 0;
    for (int index = 0; index < m_model.count(); ++index) {
        RECT item = HeaderItemRect(layout, index);
        // Items run from left to right, so the ones after this lie beyond the edge as well.
        if (item.left >= layout.width)
            break;
        if (item.right <= ps.rcPaint.left || item.left >= ps.rcPaint.right)
            continue;
        const HeaderItem* it = m_model.item(index);
        DrawCellText(dc, it->text, item, 6, Justify(it->fmt));
        if (edges) {
            DrawEdge(dc, &item, EDGE_RAISED, BF_RECT); // a button each, where edges show
            continue;
        }
        // The divider a drag moves.
        Fill(dc, {item.right - 1, item.top, item.right, item.bottom}, GetSysColor(COLOR_BTNSHADOW));
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    EndPaint(m_hwnd, &ps);
}

// A header holds no focus of its own: a press gives it to the control the
// header belongs to, as a press anywhere on that control would.
void Header::onButtonDown(POINT point)
{
    if (HWND parent = GetParent(m_hwnd); parent != nullptr && GetFocus() != parent)
        SetFocus(parent);
    const HeaderHit hit = HitTestHeader(layout(), point);
    if (hit.flags & HHT_ONDIVIDER) {
        // The start values stay fixed for the whole drag. A divider press sends no item click,
        // since only the other branch notifies.
        m_tracked = hit.item;
        m_trackStartX = point.x;
        m_trackStartWidth = m_model.item(hit.item)->width;
        // With the capture, moves and the release arrive even when the pointer leaves the narrow
        // header.
        SetCapture(m_hwnd);
    } else if (hit.flags & HHT_ONHEADER) {
        notify(HDN_ITEMCLICKA, hit.item);
    }
}

void Header::onMouseMove(POINT point)
{
    // Null outside a drag, when m_tracked is -1; the move then only sets the pointer's shape.
    const HeaderItem* it = m_model.item(m_tracked);
    // Over a divider (or dragging one) the pointer says that it resizes.
    const bool onDivider = it != nullptr || (HitTestHeader(layout(), point).flags & HHT_ONDIVIDER) != 0;
    zx::display::CurrentDisplay().showPointer(onDivider ? zx::display::Display::Pointer::SizeWestEast
                                                        : zx::display::Display::Pointer::Arrow);
    if (it == nullptr)
        return;
    // Measured from the press, not from the last move, so clamping loses nothing when the pointer
    // comes back. From width 100 pressed at x 98, a move to 130 gives 132, and one to -20 gives
    // -18, clamped to 0.
    const int width = ClampColumnWidth(m_trackStartWidth + point.x - m_trackStartX);
    if (width == it->width)
        return;
    HDITEMA changed{};
    changed.mask = HDI_WIDTH;
    changed.cxy = width;
    // The parent hears of the width before the model takes it, and its answer is not used. The
    // parent may change items while it handles this, so `it` is not read after the call.
    notify(HDN_TRACKA, m_tracked, &changed);
    m_model.setWidth(m_tracked, width);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void Header::endTrack()
{
    // Cleared before the parent is told, so that a nested call during the notification finds
    // nothing to end.
    const int tracked = std::exchange(m_tracked, -1);
    const HeaderItem* it = m_model.item(tracked);
    if (it == nullptr)
        return;
    HDITEMA final{};
    final.mask = HDI_WIDTH;
    final.cxy = it->width;
    notify(HDN_ENDTRACKA, tracked, &final);
}

void Header::notify(UINT code, int item, HDITEMA* pitem)
{
    NMHEADERA nm{};
    nm.iItem = item;
    nm.pitem = pitem;
    NotifyParent(m_hwnd, code, nm);
}

} // namespace zx::comctl32
