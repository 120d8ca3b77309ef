#include "platform/afx/CMiniDockFrameWnd.h"

#include "platform/afx/CControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CToolBar.h"
#include "platform/user32/FrameLayout.h"

IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CWnd)
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
ON_MESSAGE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
END_MESSAGE_MAP()

BOOL CMiniDockFrameWnd::Create(CFrameWnd* pDockSite, CControlBar* pBar, CPoint screenPoint)
{
    m_pDockSite = pDockSite;
    m_pBar = pBar;
    CString title;
    pBar->GetWindowText(title);
    if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, title, WS_POPUP | WS_CAPTION | WS_SYSMENU, screenPoint.x, screenPoint.y, 1,
                  1, pDockSite->m_hWnd, nullptr))
        return FALSE;
    ::SetParent(pBar->m_hWnd, m_hWnd);
    FitToBar();
    return TRUE;
}

void CMiniDockFrameWnd::FitToBar()
{
    if (m_pBar == nullptr || m_hWnd == nullptr)
        return;
    CSize size = m_pBar->IsKindOf(RUNTIME_CLASS(CToolBar))
                     ? static_cast<CToolBar*>(m_pBar)->CalcFloatingLayout(static_cast<CToolBar*>(m_pBar)->GetRows())
                     : m_pBar->CalcFixedLayout(FALSE, TRUE, 0);
    // The window is the bar plus whatever the caption and borders take.
    RECT window{0, 0, size.cx, size.cy};
    ::AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::MoveWindow(m_pBar->m_hWnd, 0, 0, size.cx, size.cy, TRUE);
}

void CMiniDockFrameWnd::ReleaseBar() { m_pBar = nullptr; }

BOOL CMiniDockFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The bar's buttons are the main frame's commands.
    if (m_pDockSite != nullptr)
        ::SendMessageA(m_pDockSite->m_hWnd, WM_COMMAND, wParam, lParam);
    return TRUE;
}

BOOL CMiniDockFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnNotify(wParam, lParam, pResult))
        return TRUE;
    if (m_pDockSite == nullptr)
        return FALSE;
    const LRESULT result = ::SendMessageA(m_pDockSite->m_hWnd, WM_NOTIFY, wParam, lParam);
    if (pResult != nullptr)
        *pResult = result;
    return TRUE;
}

void CMiniDockFrameWnd::OnClose()
{
    if (m_pDockSite != nullptr && m_pBar != nullptr)
        m_pDockSite->ShowControlBar(m_pBar, FALSE, FALSE);
}

void CMiniDockFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A taller or wider frame (the user resizing it) gives the bar more lines or fewer.
    if (m_pBar == nullptr || !m_pBar->IsKindOf(RUNTIME_CLASS(CToolBar)) || !(m_pBar->GetBarStyle() & CBRS_SIZE_DYNAMIC))
        return;
    auto* bar = static_cast<CToolBar*>(m_pBar);
    const CSize one = bar->CalcFloatingLayout(1);
    const int lineHeight = one.cy > 0 ? one.cy : 1;
    const int rows = cy / lineHeight > 0 ? cy / lineHeight : 1;
    const CSize shape = bar->CalcFloatingLayout(rows);
    ::MoveWindow(bar->m_hWnd, 0, 0, shape.cx, shape.cy, TRUE);
}

// The bar covers the whole client area and paints it. The frame draws
// nothing itself: the bar, made before this frame, paints first, and a
// background drawn after it would hide it.
void CMiniDockFrameWnd::OnPaint() { ::ValidateRect(m_hWnd, nullptr); }

LRESULT CMiniDockFrameWnd::OnEraseBkgnd(WPARAM, LPARAM) { return TRUE; }

LRESULT CMiniDockFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    if (m_pBar != nullptr)
        m_pBar->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
    return 0;
}

// The caption takes hold of the bar: the main frame drags it, showing where
// it would go, and floats it there (this frame moved) or docks it.
LRESULT CMiniDockFrameWnd::OnNcLButtonDown(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<LRESULT>(wParam) != zx::user32::HTCAPTION || m_pDockSite == nullptr || m_pBar == nullptr)
        return Default();
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    m_pDockSite->BeginBarDrag(m_pBar, CPoint(screen.x - window.left, screen.y - window.top));
    return 0;
}

// A double click on the caption docks the bar again where it was docked
// last. This frame goes with it: nothing here is touched afterwards.
LRESULT CMiniDockFrameWnd::OnNcLButtonDblClk(WPARAM wParam, LPARAM)
{
    if (static_cast<LRESULT>(wParam) != zx::user32::HTCAPTION || m_pDockSite == nullptr || m_pBar == nullptr)
        return Default();
    CFrameWnd* site = m_pDockSite;
    CControlBar* bar = m_pBar;
    site->ToggleBarFloating(bar);
    return 0;
}

void CMiniDockFrameWnd::PostNcDestroy() { delete this; }
