/*
 * Handles ID_APP_EXIT by sending WM_CLOSE, so the main window's own close handling runs before
 * anything is destroyed.
 */
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"

#include "platform/afx/AfxCommandIds.h"

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

void CWinApp::OnAppExit()
{
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::Enable3dControls() { return TRUE; }
