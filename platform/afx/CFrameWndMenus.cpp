// The frame's menu and accelerators.
#include "platform/afx/CFrameWnd.h"

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

LRESULT CFrameWnd::OnInitMenuPopup(WPARAM, LPARAM) { return 0; }

LRESULT CFrameWnd::OnEnterIdle(WPARAM, LPARAM) { return 0; }

void CFrameWnd::LoadFrameResources(UINT) {}

void CFrameWnd::UpdateMenuPopup(HMENU) {}
