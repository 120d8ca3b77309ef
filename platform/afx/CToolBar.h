#pragma once
// The toolbar of a frame: buttons from a toolbar resource and its bitmap,
// enabled and checked on idle by the commands' update handlers, with
// tooltips and status-bar prompts (CBRS_TOOLTIPS, CBRS_FLYBY). Docked it
// runs along a whole side; floating, it wraps into lines (CBRS_SIZE_DYNAMIC).
#include <vector>

#include "platform/afx/CControlBar.h"

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() = default;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // Buttons, their size and the bitmap from toolbar resource nIDResource.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadBitmap(UINT nIDResource);
    // ID_SEPARATOR makes a separator; buttons take images in order.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);

    int GetCount() const;
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz, int stretchLength) override;
    // The floating shape with this many lines; the bar takes it at once.
    CSize CalcFloatingLayout(int nRows);
    int GetRows() const;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnHotItemChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
