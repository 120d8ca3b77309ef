// The frame's status-bar prompts, idle update of its bars, and the routing
// of commands that come from menus, keys and buttons.
#include "platform/afx/CControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMiniDockFrameWnd.h"
#include "platform/afx/CStatusBar.h"

namespace {

// An update object that only records what the handlers decide.
class CTestCmdUI : public CCmdUI {
public:
    void SetCheck(int) override {}
    void SetText(LPCSTR) override {}
};

} // namespace

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    rMessage.Empty();
    CString text;
    if (!text.LoadString(nID))
        return;
    const int newline = text.Find('\n');
    rMessage = newline < 0 ? text : text.Left(newline);
}

CWnd* CFrameWnd::GetMessageBar()
{
    return CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_STATUS_BAR)));
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    const UINT previous = m_nIDLastMessage;
    m_nIDLastMessage = static_cast<UINT>(wParam);
    m_nIDTracking = static_cast<UINT>(wParam);
    CWnd* bar = GetMessageBar();
    if (bar == nullptr)
        return previous;
    CString message;
    if (lParam != 0) {
        message = reinterpret_cast<LPCSTR>(lParam);
    } else if (wParam != 0) {
        GetMessageString(static_cast<UINT>(wParam), message);
    }
    if (bar->IsKindOf(RUNTIME_CLASS(CStatusBar)))
        static_cast<CStatusBar*>(bar)->SetPaneText(0, message);
    else
        bar->SetWindowText(message);
    return previous;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    return OnSetMessageString(wParam != 0 ? wParam : AFX_IDS_IDLEMESSAGE, lParam);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    // Bars floating in their own frames are not this frame's descendants.
    for (CMiniDockFrameWnd* floating : m_floatingFrames)
        floating->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
    // The message pane comes back to the idle message once nothing is tracked.
    if (m_nIDTracking == 0 && m_nIDLastMessage != AFX_IDS_IDLEMESSAGE)
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    return 0;
}

LRESULT CFrameWnd::OnMenuSelect(WPARAM wParam, LPARAM lParam)
{
    const UINT item = LOWORD(wParam);
    const UINT flags = HIWORD(wParam);
    constexpr UINT kClosed = 0xFFFF;
    constexpr UINT kPopup = 0x0010;
    constexpr UINT kSeparator = 0x0800;
    constexpr UINT kSystemFirst = 0xF000;
    if (flags == kClosed && lParam == 0) {
        m_nIDTracking = 0;
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    } else if (flags & (kPopup | kSeparator)) {
        SetMessageText(static_cast<UINT>(0));
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    } else if (item >= kSystemFirst) {
        // The system menu's entries have prompts of their own.
        SetMessageText(AFX_IDS_SCFIRST + ((item - kSystemFirst) >> 4));
    } else {
        SetMessageText(item);
    }
    return 0;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    // A control's own notification goes back to the control first.
    if (hWndCtrl != nullptr && nCode != 0 && ReflectLastMsg(hWndCtrl))
        return TRUE;
    // Menus (0), accelerators (1) and toolbar buttons are commands; a
    // command that has become disabled meanwhile is not carried out.
    if (nCode == 0 || nCode == 1) {
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        return OnCmdMsg(nID, static_cast<int>(CN_COMMAND), nullptr, nullptr);
    }
    return OnCmdMsg(nID, static_cast<int>(nCode), nullptr, nullptr);
}

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A bar's tooltip asks the bar (the tool's window) for its text; the
    // bar's reflected notifications reach it through the base.
    return CWnd::OnNotify(wParam, lParam, pResult);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int key = 0;
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS:
        key = VK_CAPITAL;
        break;
    case ID_INDICATOR_NUM:
        key = VK_NUMLOCK;
        break;
    case ID_INDICATOR_SCRL:
        key = VK_SCROLL;
        break;
    default:
        pCmdUI->m_bContinueRouting = TRUE;
        return;
    }
    pCmdUI->Enable(::GetKeyState(key) & 1);
}
