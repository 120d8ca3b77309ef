/*
 * Shared base of the bars: it splits one style word into bar bits and window bits, and turns the
 * idle message into an update of the bar's commands. m_pDockSite ties this together, as both the
 * layout after creation and the idle update go through that frame.
 */
#include "platform/afx/CControlBar.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/WindowClasses.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CControlBar::CreateBar(LPCSTR className, DWORD dwStyle, CWnd* pParentWnd, UINT nID, DWORD controlStyle)
{
    // WS_CHILD | WS_VISIBLE | CBRS_TOP is 0x50002800: 0x2800 is kept here and 0x50000000 goes on
    // to the window.
    m_dwStyle = dwStyle & CBRS_ALL;
    if (pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
    // The frame places the bar; the control neither moves nor sizes itself.
    const DWORD windowStyle = (dwStyle & ~CBRS_ALL) | controlStyle | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (!CWnd::Create(className, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // Only after the window exists can the frame give it a place; it was created with an empty
    // rectangle.
    if (m_pDockSite != nullptr)
        m_pDockSite->RecalcLayout();
    return TRUE;
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    // Whether it floats is the frame's to change.
    m_dwStyle = (dwStyle & ~CBRS_FLOATING) | (m_dwStyle & CBRS_FLOATING);
}

void CControlBar::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

BOOL CControlBar::IsVisible() const { return m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0; }

CFrameWnd* CControlBar::GetDockingFrame() const { return m_pDockSite; }

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // A hidden bar skips the work.
    if (CFrameWnd* frame = GetDockingFrame(); frame != nullptr && IsVisible())
        OnUpdateCmdUI(frame, static_cast<BOOL>(wParam));
    return 0;
}
