#include "platform/afx/AfxMessageBox.h"

#include <cstdio>

#include "platform/afx/CWinApp.h"

int AfxMessageBox(LPCSTR text, UINT) {
    // FIXME: goes to MessageBoxA once the window layer has landed; until then
    // the box is shown as text, the way the headless display shows it.
    const CWinApp* app = AfxGetApp();
    std::fprintf(stderr, "%s: %s\n", app ? app->m_pszAppName : "Zavex", text ? text : "");
    return 1;  // IDOK, the default button
}
