// The frame's bars: layout around the view, docking, floating, dragging,
// and the View menu's commands that show and hide them.
#include <algorithm>

#include "platform/afx/CControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMiniDockFrameWnd.h"
#include "platform/afx/CToolBar.h"

namespace {

// The order in which DockControlBar tries the sides when none was asked for or the one asked for
// is not allowed.
constexpr DWORD kSideOrder[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};

// Gives 0 for an ID that names no side, AFX_IDW_DOCKBAR_FLOAT included; DockControlBar takes that
// as leave to choose a side itself.
DWORD SideOfDockBar(UINT nDockBarID)
{
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP:
        return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT:
        return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT:
        return CBRS_ALIGN_RIGHT;
    default:
        return 0;
    }
}

// The reverse of SideOfDockBar. It matches one side bit exactly, so no bit or several together
// give AFX_IDW_DOCKBAR_FLOAT.
UINT DockBarOfSide(DWORD side)
{
    switch (side) {
    case CBRS_ALIGN_TOP:
        return AFX_IDW_DOCKBAR_TOP;
    case CBRS_ALIGN_BOTTOM:
        return AFX_IDW_DOCKBAR_BOTTOM;
    case CBRS_ALIGN_LEFT:
        return AFX_IDW_DOCKBAR_LEFT;
    case CBRS_ALIGN_RIGHT:
        return AFX_IDW_DOCKBAR_RIGHT;
    default:
        return AFX_IDW_DOCKBAR_FLOAT;
    }
}

// The border a bar draws on its inner side.
DWORD BorderFacingView(DWORD side)
{
    switch (side) {
    case CBRS_ALIGN_TOP:
        return CBRS_BORDER_BOTTOM;
    case CBRS_ALIGN_BOTTOM:
        return CBRS_BORDER_TOP;
    case CBRS_ALIGN_LEFT:
        return CBRS_BORDER_RIGHT;
    case CBRS_ALIGN_RIGHT:
        return CBRS_BORDER_LEFT;
    default:
        return 0;
    }
}

// Null for a child that is not a control bar, such as the view, and for a window that has no
// permanent CWnd object. This lets callers pass in any child window.
CControlBar* BarOf(HWND hwnd)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    return wnd != nullptr && wnd->IsKindOf(RUNTIME_CLASS(CControlBar)) ? static_cast<CControlBar*>(wnd) : nullptr;
}

} // namespace

// Each bar placed is cut off rect, so rect comes back as the room left over, and bars earlier in
// the child order lie further out. From 800 by 600, a top bar 28 high takes 0 to 28, and a bottom
// bar 20 high then takes 580 to 600, leaving 28 to 580.
void CFrameWnd::PlaceBars(CRect& rect, bool dockable)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CControlBar* bar = BarOf(child);
        if (bar == nullptr || !bar->IsVisible() || bar->IsFloating())
            continue;
        if ((bar->GetDockStyle() != 0) != dockable)
            continue;
        const DWORD side = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        const bool horz = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM || side == 0;
        // The length offered is the one along the bar: the remaining width for a bar that lies
        // flat, the remaining height for one at the left or right. A bar without a side bit counts
        // as a top bar here and in the switch.
        const CSize size = bar->CalcFixedLayout(TRUE, horz, horz ? rect.Width() : rect.Height());
        CRect place = rect;
        switch (side) {
        case CBRS_ALIGN_BOTTOM:
            // The limits here and in the other cases keep a bar thicker than the remaining room
            // from turning rect inside out: with 15 left, a bar 20 high gets 15 and the next one
            // nothing.
            place.top = std::max<LONG>(rect.top, rect.bottom - size.cy);
            rect.bottom = place.top;
            break;
        case CBRS_ALIGN_LEFT:
            place.right = std::min<LONG>(rect.right, rect.left + size.cx);
            rect.left = place.right;
            break;
        case CBRS_ALIGN_RIGHT:
            place.left = std::max<LONG>(rect.left, rect.right - size.cx);
            rect.right = place.left;
            break;
        default:
            place.bottom = std::min<LONG>(rect.bottom, rect.top + size.cy);
            rect.top = place.bottom;
            break;
        }
        ::MoveWindow(child, place.left, place.top, place.Width(), place.Height(), TRUE);
    }
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // Moving the children can lead back here through their messages; the flag makes such a nested
    // call return at once, so it must be cleared on every way out below.
    if (m_hWnd == nullptr || m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    CRect rect;
    GetClientRect(&rect);
    PlaceBars(rect, false);
    PlaceBars(rect, true);
    if (HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST)))
        ::MoveWindow(pane, rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()), TRUE);
    m_bInRecalcLayout = FALSE;
}

// Only stores the sides for later docking; bars already in place are not moved.
void CFrameWnd::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    DWORD side = SideOfDockBar(nDockBarID);
    // A side counts only when both the bar and the frame allow it, so EnableDocking has to come
    // before the first DockControlBar.
    const DWORD allowed = pBar->GetDockStyle() & m_dwDockStyle;
    if (side == 0 || !(allowed & side)) {
        side = 0;
        for (DWORD s : kSideOrder) {
            if (allowed & s) {
                side = s;
                break;
            }
        }
    }
    // With no common side the bar stays as it is, even if it is floating.
    if (side == 0)
        return;
    // Destroying a window destroys its children, so the bar must be back under this frame before
    // its small frame goes. The list entry goes first too, so that FloatingFrameOf cannot return a
    // frame being destroyed.
    if (CMiniDockFrameWnd* floating = FloatingFrameOf(pBar)) {
        ::SetParent(pBar->m_hWnd, m_hWnd);
        floating->ReleaseBar();
        std::erase(m_floatingFrames, floating);
        floating->DestroyWindow();
    }
    // The old side and border must be cleared before the new ones are added: a bar going from left
    // to top swaps CBRS_ALIGN_LEFT and CBRS_BORDER_RIGHT for CBRS_ALIGN_TOP and
    // CBRS_BORDER_BOTTOM.
    const DWORD style = pBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_FLOATING);
    pBar->SetBarStyle(style | side | BorderFacingView(side));
    // SetBarStyle keeps the floating bit; docking is what clears it.
    pBar->SetFloatingFlag(FALSE);
    pBar->SetDockingFrame(this);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    // A bar that floats already keeps its small frame, which is just moved to the new point.
    if (CMiniDockFrameWnd* floating = FloatingFrameOf(pBar)) {
        ::SetWindowPos(floating->m_hWnd, nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // Set before the small frame is made, because PlaceBars skips floating bars and so leaves this
    // one alone if a layout runs meanwhile. A failed creation takes the flag back and lays the bar
    // out again.
    pBar->SetFloatingFlag(TRUE);
    auto* floating = new CMiniDockFrameWnd;
    if (!floating->Create(this, pBar, point)) {
        pBar->SetFloatingFlag(FALSE);
        RecalcLayout();
        return;
    }
    m_floatingFrames.push_back(floating);
    if (pBar->IsVisible())
        floating->ShowWindow(SW_SHOWNA);
    // Closes the gap the bar left, giving its room to the view.
    RecalcLayout();
}

CMiniDockFrameWnd* CFrameWnd::FloatingFrameOf(CControlBar* pBar) const
{
    for (CMiniDockFrameWnd* frame : m_floatingFrames)
        if (frame->GetBar() == pBar)
            return frame;
    return nullptr;
}

// A floating bar and its small frame are shown or hidden together, or an empty frame would stay
// behind. The layout follows because a hidden docked bar gives up its room.
void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    if (CMiniDockFrameWnd* floating = FloatingFrameOf(pBar))
        floating->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

// Docked bars are children of this frame, but a floating bar has its small frame as parent, so the
// floating frames are searched separately.
CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    if (HWND child = ::GetDlgItem(m_hWnd, static_cast<int>(nID)))
        return BarOf(child);
    for (CMiniDockFrameWnd* frame : m_floatingFrames)
        if (frame->GetBar() != nullptr && static_cast<UINT>(frame->GetBar()->GetDlgCtrlID()) == nID)
            return frame->GetBar();
    return nullptr;
}

// Decides where a dragged bar would land. The outline and the final drop both ask here, so they
// agree as long as they pass the same measured size.
UINT CFrameWnd::DockSiteWithin(CControlBar* pBar, POINT screenPoint, CSize horz) const
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    POINT p = screenPoint;
    ::ScreenToClient(m_hWnd, &p);
    if (!client.PtInRect(p))
        return AFX_IDW_DOCKBAR_FLOAT;
    // Within a bar's thickness of a side the bar docks there.
    const int reachY = std::max<int>(horz.cy, 1);
    // With a scroll bar 17 wide and a bar 28 high the reach is 34: in a client area 800 wide, x
    // below 34 docks left and x from 766 docks right.
    const int reachX = std::max<int>(2 * ::GetSystemMetrics(SM_CXVSCROLL), horz.cy);
    const DWORD allowed = pBar->GetDockStyle() & m_dwDockStyle;
    // In a corner two sides are within reach; the order of these tests settles it, top and bottom
    // before left and right.
    if ((allowed & CBRS_ALIGN_TOP) && p.y < client.top + reachY)
        return AFX_IDW_DOCKBAR_TOP;
    if ((allowed & CBRS_ALIGN_BOTTOM) && p.y >= client.bottom - reachY)
        return AFX_IDW_DOCKBAR_BOTTOM;
    if ((allowed & CBRS_ALIGN_LEFT) && p.x < client.left + reachX)
        return AFX_IDW_DOCKBAR_LEFT;
    if ((allowed & CBRS_ALIGN_RIGHT) && p.x >= client.right - reachX)
        return AFX_IDW_DOCKBAR_RIGHT;
    return AFX_IDW_DOCKBAR_FLOAT;
}

void CFrameWnd::BeginBarDrag(CControlBar* pBar, CPoint pointInBar)
{
    // The frame follows the mouse until the button comes up; the bar stays
    // where it is meanwhile, and goes where it is let go.
    m_pDragBar = pBar;
    m_dragGrip = pointInBar;
    MeasureDraggedBar(pBar);
    // With the capture, moves and the button's release come to this frame even when the mouse is
    // outside it.
    SetCapture();
}

void CFrameWnd::MeasureDraggedBar(CControlBar* pBar)
{
    auto* toolbar = pBar->IsKindOf(RUNTIME_CLASS(CToolBar)) ? static_cast<CToolBar*>(pBar) : nullptr;
    // Measuring changes the bar's layout, so its direction and rows are noted first and put back
    // at the end.
    const bool wasVertical = (pBar->GetStyle() & CCS_VERT) != 0;
    const int rows = toolbar != nullptr ? toolbar->GetRows() : 1;
    m_dragShapes.horizontal = pBar->CalcFixedLayout(FALSE, TRUE, 0);
    m_dragShapes.vertical = pBar->CalcFixedLayout(FALSE, FALSE, 0);
    RECT frame{0, 0, 0, 0};
    if (CMiniDockFrameWnd* floating = FloatingFrameOf(pBar)) {
        ::GetWindowRect(floating->m_hWnd, &frame);
    } else {
        // As the small frame would fit itself round the bar.
        const CSize shape = toolbar != nullptr ? toolbar->CalcFloatingLayout(rows) : m_dragShapes.horizontal;
        frame = {0, 0, shape.cx, shape.cy};
        ::AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_TOOLWINDOW);
    }
    m_dragShapes.floating = CSize(frame.right - frame.left, frame.bottom - frame.top);
    // The bar as it was: floating in its lines, or along its side.
    if (pBar->IsFloating() && toolbar != nullptr)
        toolbar->CalcFloatingLayout(rows);
    else
        pBar->CalcFixedLayout(FALSE, wasVertical ? FALSE : TRUE, 0);
}

// Gives an empty rectangle between drags. A docked strip spans the whole client side, without
// regard to the room other bars take.
CRect CFrameWnd::BarDropRect(POINT screenPoint) const
{
    if (m_pDragBar == nullptr)
        return CRect(0, 0, 0, 0);
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(static_cast<RECT*>(&client)), 2);
    const CSize horz = m_dragShapes.horizontal, vert = m_dragShapes.vertical;
    switch (DockSiteWithin(m_pDragBar, screenPoint, horz)) {
    case AFX_IDW_DOCKBAR_TOP:
        return CRect(client.left, client.top, client.right, client.top + horz.cy);
    case AFX_IDW_DOCKBAR_BOTTOM:
        return CRect(client.left, client.bottom - horz.cy, client.right, client.bottom);
    case AFX_IDW_DOCKBAR_LEFT:
        return CRect(client.left, client.top, client.left + vert.cx, client.bottom);
    case AFX_IDW_DOCKBAR_RIGHT:
        return CRect(client.right - vert.cx, client.top, client.right, client.bottom);
    default:
        break;
    }
    // Floating: the small frame, where FloatControlBar would put it.
    const int left = screenPoint.x - m_dragGrip.x, top = screenPoint.y - m_dragGrip.y;
    // Taking off the grip keeps the hold under the mouse: at (300, 200) with grip (10, 5), a frame
    // 120 by 50 has its corners at (290, 195) and (410, 245).
    return CRect(left, top, left + m_dragShapes.floating.cx, top + m_dragShapes.floating.cy);
}

void CFrameWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pDragBar == nullptr) {
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    // Mouse messages carry client points, while DockSiteWithin and BarDropRect expect screen
    // points.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    // A frame's outline is drawn thick, a docked strip's thin, as a desktop does.
    const bool floats = DockSiteWithin(m_pDragBar, screen, m_dragShapes.horizontal) == AFX_IDW_DOCKBAR_FLOAT;
    const int thick = floats ? std::max(1, ::GetSystemMetrics(SM_CXFRAME) - 1) : 1;
    m_dragOutline.show(m_hWnd, BarDropRect(screen), thick);
}

void CFrameWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_pDragBar == nullptr) {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    CControlBar* bar = m_pDragBar;
    // Ends the drag before the capture is released and the bar moves, so that a mouse move handled
    // meanwhile is an ordinary one. The grip and the measured shapes stay for the drop below.
    m_pDragBar = nullptr;
    m_dragOutline.hide();
    ::ReleaseCapture();
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    const UINT site = DockSiteWithin(bar, screen, m_dragShapes.horizontal);
    if (site == AFX_IDW_DOCKBAR_FLOAT)
        FloatControlBar(bar, CPoint(screen.x - m_dragGrip.x, screen.y - m_dragGrip.y));
    else
        DockControlBar(bar, site);
}

void CFrameWnd::ToggleBarFloating(CControlBar* pBar)
{
    if (pBar == nullptr)
        return;
    if (pBar->IsFloating()) {
        // The side bits still in the bar's style say where to dock. Without one, DockBarOfSide
        // gives AFX_IDW_DOCKBAR_FLOAT, and DockControlBar picks the first allowed side.
        DockControlBar(pBar, DockBarOfSide(pBar->GetBarStyle() & CBRS_ALIGN_ANY));
        return;
    }
    CRect rect;
    pBar->GetWindowRect(&rect);
    POINT corner{rect.left, rect.top};
    if (HWND parent = ::GetParent(pBar->m_hWnd))
        ::ClientToScreen(parent, &corner);
    const int offset = ::GetSystemMetrics(SM_CYCAPTION);
    // Shifts the small frame right by one caption height and down by two: with a caption of 20, a
    // corner at (100, 80) becomes (120, 120).
    FloatControlBar(pBar, CPoint(corner.x + offset, corner.y + 2 * offset));
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (bar == nullptr) {
        // Without such a bar here, the update goes on to the next handler on the command's route.
        pCmdUI->m_bContinueRouting = TRUE;
        return;
    }
    pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
}

// Serves the whole ID range of the message map; an ID without a bar does nothing.
void CFrameWnd::OnBarCheck(UINT nID)
{
    if (CControlBar* bar = GetControlBar(nID))
        ShowControlBar(bar, !bar->IsVisible(), FALSE);
}
