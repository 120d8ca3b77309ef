// Keyboard and mouse handling of the list view: selection (single, Shift
// ranges from the anchor, Ctrl toggles) and the scroll bar. The header
// handles its own presses and drags and tells the list (OnHeaderNotify).
#include <algorithm>

#include "platform/comctl32/ControlProc.h"
#include "platform/comctl32/ListView.h"

namespace zx::comctl32 {

void ListView::DeselectAllBut(int keep) {
    for (int i = m_model.nextItem(-1, LVNI_SELECTED); i >= 0; i = m_model.nextItem(i, LVNI_SELECTED)) {
        if (i != keep) ChangeState(i, 0, LVIS_SELECTED);
    }
}

void ListView::SelectOnly(int index) {
    DeselectAllBut(index);
    ChangeState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_anchor = index;
}

void ListView::SelectRange(int from, int to, bool keepOthers) {
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    if (!keepOthers) {
        for (int i = m_model.nextItem(-1, LVNI_SELECTED); i >= 0; i = m_model.nextItem(i, LVNI_SELECTED)) {
            if (i < low || i > high) ChangeState(i, 0, LVIS_SELECTED);
        }
    }
    for (int i = low; i <= high; ++i) ChangeState(i, LVIS_SELECTED, LVIS_SELECTED);
    ChangeState(to, LVIS_FOCUSED, LVIS_FOCUSED);
}

void ListView::MoveFocus(int target, bool shift, bool control) {
    if (m_model.count() == 0) return;
    target = std::clamp(target, 0, m_model.count() - 1);
    const bool single = (Style() & LVS_SINGLESEL) != 0;
    if (shift && !single) {
        if (!m_model.valid(m_anchor)) m_anchor = std::max(0, m_model.focusedRow());
        SelectRange(m_anchor, target, control);
    } else if (control && !single) {
        ChangeState(target, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        SelectOnly(target);
    }
    EnsureVisible(target, false);
}

void ListView::OnKeyDown(int key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int focused = m_model.focusedRow();
    const int current = focused >= 0 ? focused : m_topIndex;
    const int page = std::max(1, CountPerPage(Layout()));
    switch (key) {
    case VK_UP:
        MoveFocus(focused >= 0 ? current - 1 : current, shift, control);
        break;
    case VK_DOWN:
        MoveFocus(focused >= 0 ? current + 1 : current, shift, control);
        break;
    case VK_PRIOR:
        MoveFocus(current - page, shift, control);
        break;
    case VK_NEXT:
        MoveFocus(current + page, shift, control);
        break;
    case VK_HOME:
        MoveFocus(0, shift, control);
        break;
    case VK_END:
        MoveFocus(m_model.count() - 1, shift, control);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        SetScrollX(m_scrollX + (key == VK_LEFT ? -8 : 8));
        break;
    case VK_SPACE:
        if (!m_model.valid(focused)) break;
        if (control && !(Style() & LVS_SINGLESEL)) {
            ChangeState(focused, m_model.state(focused, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
            m_anchor = focused;
        } else {
            SelectOnly(focused);
        }
        break;
    case VK_RETURN:
        Notify(NM_RETURN);
        break;
    default:
        break;
    }
}

// A typed character selects the next row, after the focused one and round
// to the first, whose label starts with it.
void ListView::OnChar(char ch) {
    const unsigned char typed = static_cast<unsigned char>(ch);
    if (typed <= ' ' || m_model.count() == 0) return;
    const int count = m_model.count();
    const int start = m_model.focusedRow();
    for (int step = 1; step <= count; ++step) {
        const int i = ((start < 0 ? -1 : start) + step) % count;
        const std::string label = m_model.text(i, 0);
        if (!label.empty() && CompareLabels(std::string_view(label).substr(0, 1), std::string_view(&ch, 1)) == 0) {
            SelectOnly(i);
            EnsureVisible(i, false);
            return;
        }
    }
}

void ListView::OnButtonDown(WPARAM keys, POINT point, bool doubleClick) {
    if (PassToHeader(doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, keys, point)) return;
    if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
    const ListLayout layout = Layout();
    const HitResult hit = zx::comctl32::HitTest(layout, point, OwnerDrawn());
    const bool shift = (keys & MK_SHIFT) != 0;
    const bool control = (keys & MK_CONTROL) != 0;
    const bool single = (Style() & LVS_SINGLESEL) != 0;
    if (hit.item < 0) {
        if (!shift && !control) DeselectAllBut(-1);
    } else if (shift && !single) {
        if (!m_model.valid(m_anchor)) m_anchor = std::max(0, m_model.focusedRow());
        SelectRange(m_anchor, hit.item, control);
    } else if (control && !single) {
        ChangeState(hit.item, (m_model.state(hit.item, LVIS_SELECTED) ^ LVIS_SELECTED) | LVIS_FOCUSED,
                    LVIS_SELECTED | LVIS_FOCUSED);
        m_anchor = hit.item;
    } else {
        SelectOnly(hit.item);
    }
    Notify(doubleClick ? NM_DBLCLK : NM_CLICK, hit.item);
}

void ListView::OnRightButtonDown() {
    SetFocus(m_hwnd);
    Notify(NM_RCLICK);
}

void ListView::OnButtonUp(WPARAM keys, POINT point) { PassToHeader(WM_LBUTTONUP, keys, point); }

void ListView::OnMouseMove(WPARAM keys, POINT point) { PassToHeader(WM_MOUSEMOVE, keys, point); }

// The pointer's own presses reach the header, a window of its own. Mouse
// messages sent to the list where the header lies, and those while the
// header holds the capture for a drag, are the header's all the same.
bool ListView::PassToHeader(UINT message, WPARAM keys, POINT point) {
    if (m_header == nullptr) return false;
    const bool inHeader = point.y >= 0 && point.y < Layout().headerHeight;
    if (!inHeader && GetCapture() != m_header) return false;
    const POINT onHeader{point.x - m_headerPlace.left, point.y - m_headerPlace.top};
    SendMessageA(m_header, message, keys, MAKELPARAM(static_cast<WORD>(onHeader.x), static_cast<WORD>(onHeader.y)));
    return true;
}

LRESULT ListView::OnHeaderNotify(const NMHEADERA& nm) {
    switch (nm.hdr.code) {
    case HDN_ITEMCLICKA:
        if (m_model.column(nm.iItem) != nullptr) Notify(LVN_COLUMNCLICK, -1, nm.iItem);
        return 0;
    case HDN_TRACKA:
        if (nm.pitem != nullptr && (nm.pitem->mask & HDI_WIDTH)) ResizeColumn(nm.iItem, nm.pitem->cxy);
        return FALSE;  // the drag goes on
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

void ListView::ResizeColumn(int index, int width) {
    ListColumn* c = m_model.column(index);
    if (c == nullptr || c->cx == ClampColumnWidth(width)) return;
    c->cx = ClampColumnWidth(width);
    RebuildWidths();
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

}  // namespace zx::comctl32
