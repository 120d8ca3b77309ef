/*
 * Runs a status bar window: messages go through the shared ControlProc, and handle() answers the
 * bar's own and leaves the rest to DefWindowProcA. Texts, styles and right edges are kept in
 * m_panes, with m_simple apart for the single-pane mode. rects() chooses between them by
 * m_isSimple, and painting, SB_GETRECT and invalidation all take their geometry from it. A change
 * of text, parts or mode only stores state and invalidates; the drawing is left to WM_PAINT.
 */
#include "platform/comctl32/StatusBar.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/comctl32/BarText.h"
#include "platform/user32/ControlState.h"

namespace zx::comctl32 {

LRESULT CALLBACK StatusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return zx::user32::ControlProc<StatusBar>(hwnd, message, wParam, lParam);
}

DWORD StatusBar::style() const { return static_cast<DWORD>(GetWindowLongA(m_hwnd, GWL_STYLE)); }

// With a character height of 16 and an edge of 2 this gives 20, unless m_minHeight is larger.
int StatusBar::height() const
{
    // One line of text between the bar's edges.
    return std::max(m_minHeight, static_cast<int>(CharacterCell(m_hwnd).cy) + 2 * GetSystemMetrics(SM_CYEDGE));
}

int StatusBar::gap() const { return std::max(GetSystemMetrics(SM_CXEDGE), 0); }

// paint() uses a rectangle's position in this list as the pane's index, so there must not be more
// rectangles than panes. In simple mode the list is made from m_simple alone, however many panes
// are stored.
std::vector<RECT> StatusBar::rects() const
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    if (m_isSimple)
        return PaneRects(std::span<const StatusPane>(&m_simple, 1), client.right, client.bottom, 0);
    return PaneRects(m_panes, client.right, client.bottom, gap());
}

LRESULT StatusBar::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        return DefWindowProcA(m_hwnd, message, wParam, lParam);
    case WM_CREATE:
        if (const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam); cs && cs->lpszName)
            m_panes[0].text = cs->lpszName;
        autoSize();
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    // Claims the erasing as done, since paint() fills the whole client area itself; erasing here
    // too would add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    // The default procedure stores the window's own text, and the same text goes into pane 0. The
    // answer is that of setText().
    case WM_SETTEXT:
        DefWindowProcA(m_hwnd, message, wParam, lParam);
        return setText(0, 0, reinterpret_cast<LPCSTR>(lParam));
    case SB_SETTEXTA: {
        // The low byte is the part and the bits above it are the style: 0x0102 sets part 2 with
        // style 0x0100.
        const int part = static_cast<int>(wParam & 0xFF);
        return setText(part, static_cast<UINT>(wParam & ~0xFFu), reinterpret_cast<LPCSTR>(lParam));
    }
    case SB_GETTEXTA:
        return getText(static_cast<int>(wParam), reinterpret_cast<LPSTR>(lParam));
    case SB_GETTEXTLENGTHA:
        return getText(static_cast<int>(wParam), nullptr);
    case SB_SETPARTS:
        return setParts(static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
    case SB_GETPARTS: {
        auto* rights = reinterpret_cast<int*>(lParam);
        const int count = static_cast<int>(m_panes.size());
        // Writes no more edges than the caller has room for, but returns the full count, so a null
        // array can be used to ask for the count alone.
        for (int i = 0; rights != nullptr && i < std::min(count, static_cast<int>(wParam)); ++i)
            rights[i] = m_panes[static_cast<size_t>(i)].right;
        return count;
    }
    case SB_GETBORDERS: {
        auto* borders = reinterpret_cast<int*>(lParam);
        if (borders == nullptr)
            return FALSE;
        borders[0] = 0;
        borders[1] = GetSystemMetrics(SM_CYEDGE);
        borders[2] = gap();
        return TRUE;
    }
    case SB_SETMINHEIGHT:
        m_minHeight = static_cast<int>(wParam);
        return 0;
    case SB_SIMPLE:
        m_isSimple = wParam != 0;
        InvalidateRect(m_hwnd, nullptr, TRUE);
        return 0;
    case SB_GETRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        const auto rects = this->rects();
        const int part = static_cast<int>(wParam);
        // In simple mode there is one rectangle, so parts other than 0 are refused even when
        // m_panes has them.
        if (rect == nullptr || part < 0 || part >= static_cast<int>(rects.size()))
            return FALSE;
        *rect = rects[static_cast<size_t>(part)];
        return TRUE;
    }
    default:
        return DefWindowProcA(m_hwnd, message, wParam, lParam);
    }
}

// Panes below the new count keep their text and style, those above it are dropped, and added ones
// start with the defaults. A count of 0 is refused, so pane 0 is not lost this way.
LRESULT StatusBar::setParts(int count, const int* rights)
{
    if (count <= 0 || count > 256 || rights == nullptr)
        return FALSE;
    m_panes.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_panes[static_cast<size_t>(i)].right = rights[i];
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT StatusBar::setText(int part, UINT style, LPCSTR text)
{
    // SB_SIMPLEID is tested first, so that number reaches m_simple and never a pane of m_panes.
    StatusPane* pane = part == SB_SIMPLEID                                    ? &m_simple
                       : part >= 0 && part < static_cast<int>(m_panes.size()) ? &m_panes[static_cast<size_t>(part)]
                                                                              : nullptr;
    if (pane == nullptr)
        return FALSE;
    const std::string next = text != nullptr ? text : "";
    // Setting the same text again causes no repaint, which matters for programs that refresh their
    // status often.
    if (pane->text == next && pane->style == style)
        return TRUE;
    pane->text = next;
    pane->style = style;
    invalidatePart(part == SB_SIMPLEID ? 0 : part);
    return TRUE;
}

LRESULT StatusBar::getText(int part, LPSTR buffer) const
{
    if (part < 0 || part >= static_cast<int>(m_panes.size()))
        return 0;
    const StatusPane& pane = m_panes[static_cast<size_t>(part)];
    if (buffer != nullptr) {
        std::memcpy(buffer, pane.text.c_str(), pane.text.size() + 1);
    }
    // The length is in the low word and the style in the high word, shifted back down: a style of
    // 0x0100 comes out as 1.
    return MAKELRESULT(static_cast<WORD>(pane.text.size()), static_cast<WORD>(pane.style >> 8));
}

// Places the bar across the full width at the parent's bottom edge: a client area 300 high and a
// bar of 20 give a top of 280. CCS_NORESIZE leaves size and position to the owner.
void StatusBar::autoSize()
{
    if (style() & CCS_NORESIZE)
        return;
    HWND parent = GetParent(m_hwnd);
    if (parent == nullptr)
        return;
    RECT client{};
    GetClientRect(parent, &client);
    const int height = this->height();
    MoveWindow(m_hwnd, 0, client.bottom - height, client.right, height, TRUE);
}

void StatusBar::paint()
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(m_hwnd, &ps);
    if (dc == nullptr)
        return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    FillSys(dc, client, COLOR_BTNFACE);
    const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const auto rects = this->rects();
    for (size_t i = 0; i < rects.size(); ++i) {
        const StatusPane& pane = m_isSimple ? m_simple : m_panes[i];
        // A copy, because the insets below are for the text only; the border is drawn around the
        // full pane.
        RECT text = rects[i];
        paintPaneBorder(dc, text, pane.style);
        // Panes sit a little in from the edges; text keeps off the pane's
        // left edge by the same edge width, and off its right border.
        text.left += GetSystemMetrics(SM_CXEDGE);
        text.right -= GetSystemMetrics(SM_CXBORDER);
        // Too narrow for text, but its border has already been drawn.
        if (text.right <= text.left)
            continue;
        DrawTextA(dc, pane.text.c_str(), static_cast<int>(pane.text.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
    EndPaint(m_hwnd, &ps);
}

// Where edges show, a pane is sunken by a line (raised with SBT_POPOUT, bare
// with SBT_NOBORDERS); a cell display keeps its panes flat.
void StatusBar::paintPaneBorder(HDC dc, const RECT& pane, UINT paneStyle) const
{
    // A pane less than two pixels wide has no room for both a left and a right line.
    if (GetSystemMetrics(SM_CXEDGE) <= 0 || (paneStyle & SBT_NOBORDERS) || pane.right - pane.left < 2)
        return;
    RECT border = pane;
    DrawEdge(dc, &border, (paneStyle & SBT_POPOUT) ? BDR_RAISEDOUTER : BDR_SUNKENOUTER, BF_RECT);
}

// Outside the current rectangles nothing is invalidated. Text set for part 2 in simple mode is
// therefore only stored, and shows once SB_SIMPLE switches back and invalidates the whole bar.
void StatusBar::invalidatePart(int part)
{
    const auto rects = this->rects();
    if (part < 0 || part >= static_cast<int>(rects.size()))
        return;
    RECT r = rects[static_cast<size_t>(part)];
    InvalidateRect(m_hwnd, &r, TRUE);
}

} // namespace zx::comctl32
