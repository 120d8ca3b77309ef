#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"

namespace {

// Messages that say the user or the system did something, so that idle
// processing (command updates) is due again afterwards.
bool IsIdleMessage(const MSG& msg, POINT& lastMouse)
{
    if (msg.message == WM_PAINT || msg.message == WM_TIMER)
        return false;
    if (msg.message == WM_MOUSEMOVE) {
        if (msg.pt.x == lastMouse.x && msg.pt.y == lastMouse.y)
            return false;
        lastMouse = msg.pt;
    }
    return true;
}

} // namespace

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(hWnd); wnd != nullptr && wnd->PreTranslateMessage(pMsg))
            return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::PumpMessage()
{
    MSG msg{};
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
        m_nQuitCode = static_cast<int>(msg.wParam);
        return FALSE;
    }
    if (!PreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    m_bIdleDue = IsIdleMessage(msg, m_lastMouse) || m_bIdleDue;
    return TRUE;
}

int CWinApp::Run()
{
    // Without a main window nobody could ever post the quit message.
    if (m_pMainWnd == nullptr)
        return 0;
    LONG idleCount = 0;
    bool idle = true;
    MSG peeked{};
    for (;;) {
        // Idle work runs while the queue is empty, until OnIdle wants no more.
        while (idle && !PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            m_bIdleDue = FALSE;
            if (!PumpMessage())
                return m_nQuitCode;
            if (m_bIdleDue) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount == 0) {
        if (CWnd* main = m_pMainWnd) {
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
        }
        return TRUE;
    }
    AfxDeleteTempMaps();
    return FALSE;
}
