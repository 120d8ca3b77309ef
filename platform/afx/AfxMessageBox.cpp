#include "platform/afx/AfxMessageBox.h"

#include "platform/afx/CWinApp.h"

int AfxMessageBox(LPCSTR text, UINT type) {
    const CWinApp* app = AfxGetApp();
    LPCSTR caption = app ? app->m_pszAppName : "Zavex";
    return MessageBoxA(nullptr, text ? text : "", caption, type | MB_ICONEXCLAMATION);
}
