#include "platform/afx/CWinApp.h"

#include <atomic>

#include "platform/afx/CDocTemplate.h"
#include "platform/display/Display.h"

namespace {
std::atomic<CWinApp*> theApp{nullptr};
}

CWinApp::CWinApp(LPCSTR appName)
    : m_pszAppName(appName ? appName : "Zavex"), m_pszExeName(m_pszAppName), m_bNameGiven(appName != nullptr)
{
    // One application object: a second one does not replace the first.
    CWinApp* expected = nullptr;
    theApp.compare_exchange_strong(expected, this);
}

CWinApp::~CWinApp()
{
    CWinApp* expected = this;
    theApp.compare_exchange_strong(expected, nullptr);
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

void CWinApp::DoWaitCursor(int nCode)
{
    if (nCode > 0) {
        ++m_nWaitCursorCount;
    } else if (nCode < 0 && m_nWaitCursorCount > 0) {
        --m_nWaitCursorCount;
    }
    // 0 restores the cursor after a box may have changed it.
    zx::display::CurrentDisplay().showWaitCursor(m_nWaitCursorCount > 0);
}

CWinApp* AfxGetApp() { return theApp.load(); }

void AfxEnableControlContainer() {}
