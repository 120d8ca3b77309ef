#include "platform/afx/CWnd.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/afx/CDC.h"
#include "platform/afx/CImageList.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/WindowClasses.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Permanent objects: one per window, any thread may look them up.
struct PermanentMap {
    std::mutex lock;
    std::unordered_map<HWND, CWnd*> objects;
    // Counts the changes of `objects`, so that a thread's last answer can be
    // reused without the lock while nothing changed.
    std::atomic<std::uint64_t> generation{0};
};
PermanentMap& Permanent() {
    static PermanentMap map;
    return map;
}

// This thread's last permanent look-up: every message of a window asks for
// its object, mostly the same one many times in a row.
struct LastPermanent {
    HWND hWnd = nullptr;
    CWnd* object = nullptr;
    std::uint64_t generation = ~std::uint64_t{0};
};
thread_local LastPermanent t_lastPermanent;

// Temporary objects for windows without one, per thread, freed at idle.
thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> t_temporaries;
// The object whose window this thread is creating right now.
thread_local CWnd* t_pWndInit = nullptr;
// The object of the innermost CreateEx of this thread, and whether its window
// got WM_NCDESTROY before CreateWindowEx returned (a failed WM_CREATE).
thread_local CWnd* t_pWndCreating = nullptr;
thread_local bool t_creatingDestroyed = false;
thread_local MSG t_currentMessage{};

}  // namespace

CWnd::~CWnd() {
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        // Too late for virtual calls: the window goes, the object is detached.
        HWND hWnd = m_hWnd;
        ::DestroyWindow(hWnd);
        if (m_hWnd != nullptr) Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    PermanentMap& map = Permanent();
    // Read before the look-up: a change meanwhile leaves this answer stale,
    // and the next call looks again.
    const std::uint64_t generation = map.generation.load(std::memory_order_acquire);
    if (t_lastPermanent.hWnd == hWnd && t_lastPermanent.generation == generation) return t_lastPermanent.object;
    CWnd* object = nullptr;
    {
        std::lock_guard guard(map.lock);
        auto it = map.objects.find(hWnd);
        if (it != map.objects.end()) object = it->second;
    }
    t_lastPermanent = {hWnd, object, generation};
    return object;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hWnd)) return permanent;
    auto& slot = t_temporaries[hWnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hWnd;
    }
    return slot.get();
}

void AfxDeleteTempMaps() {
    t_temporaries.clear();
    zx::afx::DeleteTemporaryDCs();
    zx::afx::DeleteTemporaryImageLists();
}

BOOL CWnd::Attach(HWND hWnd) {
    if (hWnd == nullptr || m_hWnd != nullptr) return FALSE;
    {
        PermanentMap& map = Permanent();
        std::lock_guard guard(map.lock);
        if (!map.objects.emplace(hWnd, this).second) return FALSE;
        map.generation.fetch_add(1, std::memory_order_release);
    }
    m_hWnd = hWnd;
    t_temporaries.erase(hWnd);
    OnHandleChanged();
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr) {
        PermanentMap& map = Permanent();
        std::lock_guard guard(map.lock);
        auto it = map.objects.find(hWnd);
        if (it != map.objects.end() && it->second == this) {
            map.objects.erase(it);
            map.generation.fetch_add(1, std::memory_order_release);
        }
    }
    m_hWnd = nullptr;
    OnHandleChanged();
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
    auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    // A window that already runs AfxWndProc keeps its super procedure.
    m_pfnSuper = previous == AfxWndProc ? zx::afx::SuperProcOf(hWnd) : previous;
    if (m_pfnSuper == nullptr) m_pfnSuper = DefWindowProcA;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (pParent == nullptr) return FALSE;
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd == nullptr) return nullptr;
    if (m_pfnSuper != nullptr) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.lpCreateParams = lpParam;
    // A failed creation always ends in PostNcDestroy, exactly once, so that
    // an object that deletes itself there (a view) neither leaks nor is used
    // afterwards: after FALSE, such an object is gone.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    zx::afx::FrameworkClass frameworkClass = zx::afx::FrameworkClassFor(cs.lpszClass);
    if (frameworkClass.name == nullptr) {  // the class lookup left its reason
        PostNcDestroy();
        return FALSE;
    }
    m_pfnSuper = frameworkClass.superProc;
    // The object attaches on the first message of the new window (inside
    // CreateWindowEx), so that it sees WM_CREATE and the first WM_SIZE.
    CWnd* previousInit = t_pWndInit;
    CWnd* previousCreating = t_pWndCreating;
    const bool previousDestroyed = t_creatingDestroyed;
    t_pWndInit = this;
    t_pWndCreating = this;
    t_creatingDestroyed = false;
    HWND hWnd = CreateWindowExA(cs.dwExStyle, frameworkClass.name, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    const bool destroyed = t_creatingDestroyed;
    t_pWndInit = previousInit;
    t_pWndCreating = previousCreating;
    t_creatingDestroyed = previousDestroyed;
    if (hWnd != nullptr) return TRUE;
    if (destroyed) return FALSE;  // PostNcDestroy has run with WM_NCDESTROY
    if (m_hWnd != nullptr) Detach();
    PostNcDestroy();
    return FALSE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG previous = t_currentMessage;
    t_currentMessage = MSG{hWnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    t_currentMessage = previous;
    if (message == WM_NCDESTROY) {
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->m_pMainWnd == pWnd) {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        if (pWnd == t_pWndCreating) t_creatingDestroyed = true;
        pWnd->Detach();
        pWnd->PostNcDestroy();
    }
    return result;
}

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr && t_pWndInit != nullptr) {
        pWnd = t_pWndInit;
        t_pWndInit = nullptr;
        pWnd->Attach(hWnd);
    }
    if (pWnd == nullptr) return CallWindowProcA(zx::afx::SuperProcOf(hWnd), hWnd, message, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

const MSG* AfxGetCurrentMessage() { return &t_currentMessage; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (lParam == 0) return FALSE;
        return OnNotify(wParam, lParam, pResult);
    }
    if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, 0, 0)) {
        *pResult = entry->pfn(this, wParam, lParam);
        return TRUE;
    }
    if (message == WM_DRAWITEM && lParam != 0) {
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    const MSG& msg = t_currentMessage;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    if (hWndCtrl != nullptr && ReflectLastMsg(hWndCtrl)) return TRUE;
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->hwndFrom != nullptr && ReflectLastMsg(header->hwndFrom, pResult)) return TRUE;
    const AFX_MSGMAP_ENTRY* entry =
        FindMessageEntry(GetMessageMap(), WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
    if (entry == nullptr) return FALSE;
    LRESULT ignored = 0;
    if (pResult == nullptr) pResult = &ignored;
    *pResult = 0;
    entry->pfn(this, reinterpret_cast<WPARAM>(pResult), lParam);
    return TRUE;
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    CWnd* child = FromHandlePermanent(hWndChild);
    if (child == nullptr) return FALSE;
    const MSG& msg = t_currentMessage;
    return child->OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT ignored = 0;
    if (pResult == nullptr) pResult = &ignored;
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header == nullptr) return FALSE;
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), WM_NOTIFY + WM_REFLECT_BASE, header->code, 0);
        if (entry == nullptr) return FALSE;
        *pResult = 0;
        entry->pfn(this, reinterpret_cast<WPARAM>(pResult), lParam);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        const AFX_MSGMAP_ENTRY* entry =
            FindMessageEntry(GetMessageMap(), WM_COMMAND + WM_REFLECT_BASE, HIWORD(wParam), 0);
        if (entry == nullptr) return FALSE;
        *pResult = entry->pfn(this, wParam, lParam);
        return TRUE;
    }
    if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message + WM_REFLECT_BASE, 0, 0)) {
        *pResult = entry->pfn(this, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = GetStyle();
    DWORD changed = (style & ~dwRemove) | dwAdd;
    if (changed == style) return FALSE;
    SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    if (nFlags != 0) SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
BOOL CWnd::LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
void CWnd::UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
}
void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
void CWnd::GetWindowText(CString& rString) const {
    int length = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, rString.GetBuffer(length), length + 1);
    rString.ReleaseBuffer();
}
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessageA(child, message, wParam, lParam);
        if (bDeep) FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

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

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct != nullptr && ReflectLastMsg(lpDrawItemStruct->hwndItem)) return;
    Default();
}
