// Routing and reflection: a framework window's messages reach its object
// (AfxWndProc), then its message map; what the map leaves goes to the window's
// own procedure. A parent hands a control's notifications back to the
// control's object first.
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/CreationHook.h"
#include "platform/afx/WindowClasses.h"

namespace {

// Keeps t_currentMessage from ever being null, so Default and ReflectLastMsg can dereference it
// without a check even when no message is being handled.
const MSG kNoMessage{};
// The message of this thread's innermost AfxCallWndProc, which keeps it on
// its stack: a nested message costs a pointer, not copies of the MSG.
thread_local const MSG* t_currentMessage = &kNoMessage;

// Publishes one message for as long as the scope lives and then puts the outer one back, also when
// a handler throws, so nested sends unwind in the right order.
class CurrentMessageScope {
public:
    explicit CurrentMessageScope(const MSG& message) : m_previous(t_currentMessage) { t_currentMessage = &message; }
    ~CurrentMessageScope() { t_currentMessage = m_previous; }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    const MSG* const m_previous;
};

} // namespace

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    {
        // The time and point fields stay zero, so a handler that reads them through
        // AfxGetCurrentMessage gets no real values.
        const MSG current{hWnd, message, wParam, lParam, 0, {0, 0}};
        CurrentMessageScope scope(current);
        result = pWnd->WindowProc(message, wParam, lParam);
    }
    // No message follows this one, so the object lets go of the window here. The order matters:
    // Detach needs a live object, and PostNcDestroy comes last because an override may delete it.
    // After that call pWnd must not be touched; only the local result is.
    if (message == WM_NCDESTROY) {
        CWinApp* app = AfxGetApp();
        // Losing the main window ends the application's message loop, and clearing m_pMainWnd
        // keeps a dead pointer from being left behind.
        if (app != nullptr && app->m_pMainWnd == pWnd) {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        zx::afx::CreationHook::NoteDestroyed(pWnd);
        pWnd->Detach();
        pWnd->PostNcDestroy();
    }
    return result;
}

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr) {
        // The first message of a window being created claims the pending object. TakeUnattached
        // hands it out once, so another window without an object that turns up during the same
        // create does not get it.
        pWnd = zx::afx::CreationHook::TakeUnattached();
        if (pWnd != nullptr)
            pWnd->Attach(hWnd);
    }
    if (pWnd == nullptr)
        return CallWindowProcA(zx::afx::SuperProcOf(hWnd), hWnd, message, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

const MSG* AfxGetCurrentMessage() { return t_currentMessage; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The result written by OnWndMsg counts only when it returns TRUE; otherwise the window's own
    // procedure supplies the answer.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Commands and notifications have their own routes. When nobody takes them they return FALSE
    // at once, without trying the plain look-up further down.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (lParam == 0)
            return FALSE;
        return OnNotify(wParam, lParam, pResult);
    }
    if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, 0, 0)) {
        *pResult = entry->pfn(this, wParam, lParam);
        return TRUE;
    }
    // Reached only when the map has no entry for WM_DRAWITEM, so a parent without one still
    // reflects to its controls. It counts as handled either way, because OnDrawItem calls Default
    // itself when no object takes it.
    if (message == WM_DRAWITEM && lParam != 0) {
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Set when the window has a procedure of its own to fall back on. CallWindowProcA is needed
    // because a WNDPROC obtained from a window may be a handle rather than a callable address.
    if (m_pfnSuper != nullptr)
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Uses the message as it arrived, so a handler that changes its own parameters does not change
// what the window's procedure sees.
LRESULT CWnd::Default()
{
    const MSG& msg = *t_currentMessage;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A wParam of 0x00010064 gives nID 100 and nCode 1. The lParam holds the control's window, and
    // is zero for menu and accelerator commands, which therefore skip reflection.
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    if (hWndCtrl != nullptr && ReflectLastMsg(hWndCtrl))
        return TRUE;
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->hwndFrom != nullptr && ReflectLastMsg(header->hwndFrom, pResult))
        return TRUE;
    const AFX_MSGMAP_ENTRY* entry =
        FindMessageEntry(GetMessageMap(), WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
    if (entry == nullptr)
        return FALSE;
    LRESULT ignored = 0;
    if (pResult == nullptr)
        pResult = &ignored;
    *pResult = 0;
    // The handler receives the address of the result in the wParam place and answers through it;
    // its return value is dropped. That is why a null pResult is first pointed at a local.
    entry->pfn(this, reinterpret_cast<WPARAM>(pResult), lParam);
    return TRUE;
}

// Must run while the parent is still handling the notification, since the message is taken from
// t_currentMessage. Only a permanent object is asked.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* child = FromHandlePermanent(hWndChild);
    if (child == nullptr)
        return FALSE;
    const MSG& msg = *t_currentMessage;
    return child->OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Searches the child's own map under the message number plus WM_REFLECT_BASE, which keeps a
// reflected notification apart from the same message sent to the child by its own children.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT ignored = 0;
    if (pResult == nullptr)
        pResult = &ignored;
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header == nullptr)
            return FALSE;
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), WM_NOTIFY + WM_REFLECT_BASE, header->code, 0);
        if (entry == nullptr)
            return FALSE;
        *pResult = 0;
        entry->pfn(this, reinterpret_cast<WPARAM>(pResult), lParam);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        // The notification code in the high word selects the entry. The handler's return value
        // becomes the result, though OnCommand passes no pResult and so drops it.
        const AFX_MSGMAP_ENTRY* entry =
            FindMessageEntry(GetMessageMap(), WM_COMMAND + WM_REFLECT_BASE, HIWORD(wParam), 0);
        if (entry == nullptr)
            return FALSE;
        *pResult = entry->pfn(this, wParam, lParam);
        return TRUE;
    }
    if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message + WM_REFLECT_BASE, 0, 0)) {
        *pResult = entry->pfn(this, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

// Default handlers: each gives the message to the window's own procedure.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct != nullptr && ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}
