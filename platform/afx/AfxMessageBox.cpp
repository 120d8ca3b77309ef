#include "platform/afx/AfxMessageBox.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"

int AfxMessageBox(LPCSTR text, UINT type)
{
    const CWinApp* app = AfxGetApp();
    LPCSTR caption = app ? app->m_pszAppName : "Zavex";
    // Before the main window exists (a failed start-up) the box has no owner.
    HWND owner = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    return MessageBoxA(owner, text ? text : "", caption, type | MB_ICONEXCLAMATION);
}
