#pragma once
// A framework object attached to a window. Messages reach it through
// AfxWndProc and its message map; whatever the map does not handle goes to
// the window's own procedure (DefWindowProc), which for a control is the
// control's class procedure.
#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"

using CREATESTRUCT = CREATESTRUCTA;
using LPCREATESTRUCT = CREATESTRUCTA*;

struct CCreateContext;
class CDC;

// The default style of a view window.
constexpr DWORD AFX_WS_DEFAULT_VIEW = WS_CHILD | WS_VISIBLE | WS_BORDER;

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    // Destroys the window when this object is the one attached to it.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to hWnd; for a window without one, a temporary
    // object of this thread, valid until the next idle time.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Routes an existing window's messages through this object.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                        UINT nID, CCreateContext* pContext = nullptr);
    // FALSE when the window could not be made; PostNcDestroy has then run
    // (a view, which deletes itself there, is gone).
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth,
                  int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();
    // After the last message (WM_NCDESTROY), once the object is detached.
    virtual void PostNcDestroy();

    // Message handling
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A parent hands a child's notification (WM_COMMAND, WM_NOTIFY,
    // WM_DRAWITEM) back to the child's object first; TRUE when it took it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    // The window's own procedure for the message being handled now.
    LRESULT Default();

    // Window state
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // TRUE when the style changed.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const;
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    BOOL ShowWindow(int nCmdShow);
    void UpdateWindow();
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    BOOL LockWindowUpdate();
    void UnlockWindowUpdate();
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    void SetWindowText(LPCSTR lpszString);
    void GetWindowText(CString& rString) const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    CWnd* SetCapture();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);

protected:
    // Default handlers: each gives the message to the window's own procedure.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Reflects the request to the object of the control that asked; the
    // window's own procedure gets it when no object takes it.
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);

    // Called when m_hWnd changes (attach, detach), on the window's thread.
    virtual void OnHandleChanged() {}

public:
    // Makes this unattached object a wrapper of `owner`'s window (null: of
    // none), which its sends reach through `owner`. On the window's thread.
    void ForwardTo(CWnd* owner)
    {
        m_hWnd = owner != nullptr ? owner->m_hWnd : nullptr;
        m_pWindowObject = owner != nullptr ? owner->m_pWindowObject : nullptr;
    }

    // True when this object, as its class is now, hands `message` to the
    // window's own procedure exactly as it came: the class keeps CWnd's
    // routing and no map of its chain has an entry for the message.
    bool passesToOwnProcedure(UINT message) const;
    // The window's own procedure, when it answers `message` alone (calling
    // nothing outside its control); null otherwise.
    WNDPROC selfContainedProcedure(UINT message) const;
    // Tells the window which messages this object passes on to its own
    // procedure unchanged, so that other threads' sends of them may go to
    // the control directly; on the window's thread, once attached and
    // subclassed (Detach takes it back).
    void PublishFrontProcedure();

protected:
    WNDPROC m_pfnSuper = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    // The permanent object of m_hWnd: this from Attach to Detach, or the
    // one this object forwards for; null otherwise.
    CWnd* m_pWindowObject = nullptr;

    // SendMessage to a window this thread has not just sent to: looks up
    // whether it is this thread's framework window, then sends.
    LRESULT sendUnremembered(UINT message, WPARAM wParam, LPARAM lParam) const;

    friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    friend LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The procedure of every framework window.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The message being handled by this thread's innermost framework window
// procedure (its hwnd is null outside any); valid while that message is.
const MSG* AfxGetCurrentMessage();
// Frees this thread's temporary objects (done at idle time).
void AfxDeleteTempMaps();
