#pragma once
// The small frame a floating bar lives in: a captioned popup owned by the
// main frame. It hands the bar's commands and notifications to the main
// frame and closing it hides the bar.
#include "platform/afx/CWnd.h"

class CControlBar;
class CFrameWnd;

class CMiniDockFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd() = default;

    BOOL Create(CFrameWnd* pDockSite, CControlBar* pBar, CPoint screenPoint);
    CControlBar* GetBar() const { return m_pBar; }
    // Fits the frame around the bar's floating shape.
    void FitToBar();
    // Takes the bar out before the frame goes.
    void ReleaseBar();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcLButtonDblClk(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;

    CFrameWnd* m_pDockSite = nullptr;
    CControlBar* m_pBar = nullptr;

    DECLARE_MESSAGE_MAP()
};
