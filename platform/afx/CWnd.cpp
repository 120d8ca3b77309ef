// A CWnd's life with its window: created for it (the object attached on the
// window's first message), or an existing window subclassed; destroyed with
// PostNcDestroy as the object's last call.
#include "platform/afx/CWnd.h"

#include "platform/afx/CreationHook.h"
#include "platform/afx/WindowClasses.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

struct CreatedWindow {
    HWND hWnd = nullptr;
    bool destroyed = false; // WM_NCDESTROY came before CreateWindowEx returned
};

// The object attaches on the first message of the new window (inside
// CreateWindowEx), so that it sees WM_CREATE and the first WM_SIZE.
CreatedWindow CreateHooked(CWnd* object, const CREATESTRUCT& cs, LPCSTR frameworkClassName)
{
    zx::afx::CreationHook hook(object);
    CreatedWindow created;
    created.hWnd = CreateWindowExA(cs.dwExStyle, frameworkClassName, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                   cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    created.destroyed = hook.Destroyed();
    return created;
}

} // namespace

CWnd::~CWnd()
{
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        // Too late for virtual calls: the window goes, the object is detached.
        HWND hWnd = m_hWnd;
        ::DestroyWindow(hWnd);
        if (m_hWnd != nullptr)
            Detach();
    }
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    auto previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    // A window that already runs AfxWndProc keeps its super procedure.
    m_pfnSuper = previous == AfxWndProc ? zx::afx::SuperProcOf(hWnd) : previous;
    if (m_pfnSuper == nullptr)
        m_pfnSuper = DefWindowProcA;
    PublishFrontProcedure();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr)
        return FALSE;
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd == nullptr)
        return nullptr;
    if (m_pfnSuper != nullptr)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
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
    if (frameworkClass.name == nullptr) { // the class lookup left its reason
        PostNcDestroy();
        return FALSE;
    }
    m_pfnSuper = frameworkClass.superProc;
    const CreatedWindow created = CreateHooked(this, cs, frameworkClass.name);
    if (created.hWnd != nullptr)
        return TRUE;
    if (created.destroyed)
        return FALSE; // PostNcDestroy has run with WM_NCDESTROY
    if (m_hWnd != nullptr)
        Detach();
    PostNcDestroy();
    return FALSE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}
