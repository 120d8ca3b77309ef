#pragma once
// The status bar of a frame: a message pane that takes the room the others
// leave, then indicator panes as wide as their texts ("CAP", "NUM", "SCRL"),
// which show their text only while their update handler enables them.
#include <vector>

#include "platform/afx/CControlBar.h"

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar() = default;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // ID_SEPARATOR is the message pane; every other id needs its string.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    // The pane's own text (its string), shown while it is enabled.
    CString GetIndicatorText(int nIndex) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz, int stretchLength) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    void UpdatePartEdges();

    struct Pane {
        UINT id;
        int width;
        CString indicator;
        CString text;
    };
    std::vector<Pane> m_panes;

    DECLARE_MESSAGE_MAP()
};
