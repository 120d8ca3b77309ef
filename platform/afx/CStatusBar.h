#pragma once
// The status bar of a frame: a message pane that takes the room the others
// leave, then indicator panes as wide as their texts ("CAP", "NUM", "SCRL"),
// which show their text only while their update handler enables them, or
// as wide as what they show (kPaneFitsItsText).
#include <vector>

#include "platform/afx/CControlBar.h"

// A pane style of this framework's own: the pane is as wide as its text
// plus a character, and takes no room at all while its text is empty.
constexpr UINT kPaneFitsItsText = 0x00010000;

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
    // Style bits (kPaneFitsItsText) and width in pixels; the message pane's
    // width is what the others leave, whatever is given.
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    BOOL SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);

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
        UINT style = 0;
    };
    int FittedWidth(const Pane& pane) const;
    std::vector<Pane> m_panes;

    DECLARE_MESSAGE_MAP()
};
