#pragma once
// A bar along an edge of its frame (or floating in a small frame of its
// own): the toolbar and the status bar. The frame lays the bars out around
// its view; a bar says how big it wants to be and updates its commands'
// states on idle.
#include "platform/afx/AfxBarIds.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CWnd.h"

class CFrameWnd;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar() = default;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);
    // The sides the bar may dock on (CBRS_ALIGN_ bits); 0 forbids docking.
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
    BOOL IsHorizontal() const { return IsFloating() || (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
    BOOL IsVisible() const;
    // Set by the frame when it floats or docks the bar.
    void SetFloatingFlag(BOOL bFloating)
    {
        m_dwStyle = bFloating ? (m_dwStyle | CBRS_FLOATING) : (m_dwStyle & ~CBRS_FLOATING);
    }

    // The size the bar takes: along a whole edge of `stretchLength` pixels
    // when docked, its own shape when floating.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz, int stretchLength) = 0;
    // Updates the states of the bar's commands from the target's handlers.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    // The frame whose commands this bar carries (the main frame, also when floating).
    CFrameWnd* GetDockingFrame() const;
    void SetDockingFrame(CFrameWnd* frame) { m_pDockSite = frame; }

protected:
    // Creates the bar's window from a style that mixes window and bar bits.
    BOOL CreateBar(LPCSTR className, DWORD dwStyle, CWnd* pParentWnd, UINT nID, DWORD controlStyle);
    void PostNcDestroy() override {}
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;

    DECLARE_MESSAGE_MAP()
};
