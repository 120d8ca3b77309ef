// Keyboard and mouse handling of the list view: selection (single, Shift
// ranges from the anchor, Ctrl toggles), finding a row by typing its first
// letters, and the scroll bar. The header
// handles its own presses and drags and tells the list (OnHeaderNotify).
#include <algorithm>

#include "platform/comctl32/ListView.h"
#include "platform/comctl32/NotifyParent.h"
#include "platform/comctl32/TypeToFind.h"
#include "platform/display/Display.h"

namespace zx::comctl32 {

// Turns keys, typed characters and mouse presses into changes of selection and focus, and acts on
// what the header reports. Keys and the left button reach the same few selection helpers, which
// change rows through changeState. They share m_anchor, the fixed end of a Shift range: a plain
// selection or a Ctrl toggle moves it, while extending a range leaves it alone. Left-button and
// move messages are offered to the header first, and the list acts on them only if the header does
// not take them.
void ListView::deselectAllBut(int keep)
{
    for (int i = m_model.nextItem(-1, LVNI_SELECTED); i >= 0; i = m_model.nextItem(i, LVNI_SELECTED)) {
        if (i != keep)
            changeState(i, 0, LVIS_SELECTED);
    }
}

// Clears the other rows first and skips this one, so a row that is already selected is not
// deselected and selected again on the way.
void ListView::selectOnly(int index)
{
    deselectAllBut(index);
    changeState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_anchor = index;
}

// Leaves m_anchor to the callers, so repeated Shift moves pivot on one row. With the anchor at 5,
// extending to 8 selects 5 to 8; extending to 3 then drops 6 to 8 and selects 3 to 5.
void ListView::selectRange(int from, int to, bool keepOthers)
{
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    if (!keepOthers) {
        for (int i = m_model.nextItem(-1, LVNI_SELECTED); i >= 0; i = m_model.nextItem(i, LVNI_SELECTED)) {
            if (i < low || i > high)
                changeState(i, 0, LVIS_SELECTED);
        }
    }
    for (int i = low; i <= high; ++i)
        changeState(i, LVIS_SELECTED, LVIS_SELECTED);
    // The focus goes to the moving end, which may be the lower index, so the next Shift+arrow
    // continues from there.
    changeState(to, LVIS_FOCUSED, LVIS_FOCUSED);
}

void ListView::moveFocus(int target, bool shift, bool control)
{
    // Must precede the clamp, whose upper bound would be -1 in an empty list, below its lower
    // bound.
    if (m_model.count() == 0)
        return;
    target = std::clamp(target, 0, m_model.count() - 1);
    const bool single = (style() & LVS_SINGLESEL) != 0;
    if (shift && !single) {
        // The anchor starts at -1 and may no longer name a row. The focused row stands in, or row
        // 0 when focusedRow() gives -1.
        if (!m_model.valid(m_anchor))
            m_anchor = std::max(0, m_model.focusedRow());
        selectRange(m_anchor, target, control);
    } else if (control && !single) {
        // Ctrl moves the focus alone. Selection and anchor stay, so Ctrl+Space can then toggle the
        // row arrived at.
        changeState(target, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        selectOnly(target);
    }
    ensureVisible(target, false);
}

void ListView::onKeyDown(int key)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int focused = m_model.focusedRow();
    // With no focused row the keys start from the top visible row, and Up and Down then land on
    // that row itself rather than beside it.
    const int current = focused >= 0 ? focused : m_topIndex;
    // At least 1, so the page keys still move when not even one full row fits. Overshoot is left
    // to moveFocus: from row 10 with a page of 8 in 15 rows, Page Down asks for 18 and gets 14.
    const int page = std::max(1, CountPerPage(layout()));
    switch (key) {
    case VK_UP:
        moveFocus(focused >= 0 ? current - 1 : current, shift, control);
        break;
    case VK_DOWN:
        moveFocus(focused >= 0 ? current + 1 : current, shift, control);
        break;
    case VK_PRIOR:
        moveFocus(current - page, shift, control);
        break;
    case VK_NEXT:
        moveFocus(current + page, shift, control);
        break;
    case VK_HOME:
        moveFocus(0, shift, control);
        break;
    case VK_END:
        moveFocus(m_model.count() - 1, shift, control);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        setScrollX(m_scrollX + (key == VK_LEFT ? -8 : 8));
        break;
    case VK_SPACE:
        if (!m_model.valid(focused))
            break;
        if (control && !(style() & LVS_SINGLESEL)) {
            // The exclusive-or flips the one bit: a selected row yields 0, an unselected one
            // LVIS_SELECTED. The mask keeps the focus bit out of it.
            changeState(focused, m_model.state(focused, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
            m_anchor = focused;
        } else {
            selectOnly(focused);
        }
        break;
    case VK_RETURN:
        notify(NM_RETURN);
        break;
    default:
        break;
    }
}

// Typed characters select the first row whose label starts with them; the
// same letter again steps to the next such row.
void ListView::onChar(char ch)
{
    // Compared unsigned, since a character such as 0xE9 would be negative in a signed char and be
    // dropped as a control character. Space is dropped too, as VK_SPACE already handles it in
    // onKeyDown.
    const unsigned char typed = static_cast<unsigned char>(ch);
    if (typed <= ' ' || typed == 0x7F || m_model.count() == 0)
        return;
    m_typed.type(ch, GetTickCount());
    const int found = FindTypedLabel(m_typed, m_model.count(), m_model.focusedRow(),
                                     [this](int index) { return m_model.text(index, 0); });
    if (found < 0)
        return;
    selectOnly(found);
    ensureVisible(found, false);
}

void ListView::onButtonDown(WPARAM keys, POINT point, bool doubleClick)
{
    if (passToHeader(doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, keys, point))
        return;
    // SetFocus delivers the focus messages before it returns, so the layout below is taken after
    // their handlers have run.
    if (GetFocus() != m_hwnd)
        SetFocus(m_hwnd);
    const ListLayout layout = this->layout();
    const HitResult hit = zx::comctl32::HitTest(layout, point, ownerDrawn());
    const bool shift = (keys & MK_SHIFT) != 0;
    const bool control = (keys & MK_CONTROL) != 0;
    const bool single = (style() & LVS_SINGLESEL) != 0;
    // A press on no row clears the selection, but not with Shift or Ctrl held, where a near miss
    // would lose a selection being built up.
    if (hit.item < 0) {
        if (!shift && !control)
            deselectAllBut(-1);
    } else if (shift && !single) {
        if (!m_model.valid(m_anchor))
            m_anchor = std::max(0, m_model.focusedRow());
        selectRange(m_anchor, hit.item, control);
    } else if (control && !single) {
        // Flips the selected bit but always sets the focus bit, so a row toggled off still becomes
        // the focused one.
        changeState(hit.item, (m_model.state(hit.item, LVIS_SELECTED) ^ LVIS_SELECTED) | LVIS_FOCUSED,
                    LVIS_SELECTED | LVIS_FOCUSED);
        m_anchor = hit.item;
    } else {
        selectOnly(hit.item);
    }
    // Sent after the selection has changed, so a parent that reads it while handling the click
    // finds the new state.
    notify(doubleClick ? NM_DBLCLK : NM_CLICK, hit.item);
}

void ListView::onRightButtonDown()
{
    SetFocus(m_hwnd);
    notify(NM_RCLICK);
}

void ListView::onButtonUp(WPARAM keys, POINT point) { passToHeader(WM_LBUTTONUP, keys, point); }

void ListView::onMouseMove(WPARAM keys, POINT point)
{
    // Skipped when the header took the move, which leaves the pointer's shape to the header.
    if (!passToHeader(WM_MOUSEMOVE, keys, point))
        zx::display::CurrentDisplay().showPointer(zx::display::Display::Pointer::Arrow);
}

// The pointer's own presses reach the header, a window of its own. Mouse
// messages sent to the list where the header lies, and those while the
// header holds the capture for a drag, are the header's all the same.
bool ListView::passToHeader(UINT message, WPARAM keys, POINT point)
{
    if (m_header == nullptr)
        return false;
    const bool inHeader = point.y >= 0 && point.y < layout().headerHeight;
    // The capture test keeps a drag alive once the pointer leaves the header's strip.
    if (!inHeader && GetCapture() != m_header)
        return false;
    // From the list's client coordinates to the header's own: with the header placed at left -40,
    // x 100 becomes 140.
    const POINT onHeader{point.x - m_headerPlace.left, point.y - m_headerPlace.top};
    // The WORD casts keep the low 16 bits, so a negative coordinate in a drag survives: -5 travels
    // as 0xFFFB and reads back as -5 when taken as signed.
    SendMessageA(m_header, message, keys, MAKELPARAM(static_cast<WORD>(onHeader.x), static_cast<WORD>(onHeader.y)));
    return true;
}

LRESULT ListView::onHeaderNotify(const NMHEADERA& nm)
{
    switch (nm.hdr.code) {
    case HDN_ITEMCLICKA:
        if (m_model.column(nm.iItem) != nullptr)
            notify(LVN_COLUMNCLICK, -1, nm.iItem);
        return 0;
    case HDN_TRACKA:
        if (nm.pitem != nullptr && (nm.pitem->mask & HDI_WIDTH))
            resizeColumn(nm.iItem, nm.pitem->cxy);
        return FALSE; // the drag goes on
    case HDN_ENDTRACKA: {
        // The list's parent hears of the end of a drag as the list's own.
        NMHEADERA told = nm;
        NotifyParent(m_hwnd, HDN_ENDTRACKA, told);
        return 0;
    }
    default:
        return 0;
    }
}

void ListView::resizeColumn(int index, int width)
{
    ListColumn* c = m_model.column(index);
    // Compares the clamped width, so dragging on beyond a limit causes no further rebuilds or
    // repaints.
    if (c == nullptr || c->cx == ClampColumnWidth(width))
        return;
    // The new width must be stored before rebuildWidths runs, and both before the repaint is asked
    // for.
    c->cx = ClampColumnWidth(width);
    rebuildWidths();
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

} // namespace zx::comctl32
