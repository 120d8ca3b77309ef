#include "platform/afx/CWinApp.h"

int CWinApp::Run() {
    // Without a main window nobody could ever post the quit message.
    if (m_pMainWnd == nullptr) return 0;
    return 0;
}
