// The frame's menu and accelerators: loaded from the frame's resource,
// entries updated from the commands' handlers as each popup opens, keys
// turned into commands before anything else sees them.
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/user32/menus.h"

namespace {

// A menu entry's update: Enable greys it, SetCheck ticks it.
class CMenuCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override
    {
        CCmdUI::Enable(bOn);
        ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(int nCheck = 1) override
    {
        CCmdUI::SetCheck(nCheck);
        ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
    HMENU m_hMenu = nullptr;
};

LPCSTR ResourceName(UINT id) { return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(id)); }

} // namespace

void CFrameWnd::LoadFrameResources(UINT nIDResource)
{
    // A frame may have either or neither.
    if (m_hMenuDefault == nullptr)
        m_hMenuDefault = ::LoadMenuA(nullptr, ResourceName(nIDResource));
    if (m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) == nullptr)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    m_hAccelTable = ::LoadAcceleratorsA(nullptr, ResourceName(nIDResource));
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr &&
        ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CFrameWnd::OnInitMenuPopup(WPARAM wParam, LPARAM lParam)
{
    // The system menu keeps its own states.
    if (HIWORD(lParam) != 0)
        return 0;
    UpdateMenuPopup(reinterpret_cast<HMENU>(wParam));
    return 0;
}

void CFrameWnd::UpdateMenuPopup(HMENU hMenu)
{
    if (hMenu == nullptr)
        return;
    CMenuCmdUI state;
    state.m_hMenu = hMenu;
    state.m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(hMenu));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const UINT id = ::GetMenuItemID(hMenu, static_cast<int>(state.m_nIndex));
        // Separators and popups have nothing to update.
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        state.m_nID = id;
        state.DoUpdate(this, m_bAutoMenuEnable);
    }
}

LRESULT CFrameWnd::OnEnterIdle(WPARAM, LPARAM) { return 0; }
