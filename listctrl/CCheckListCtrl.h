#pragma once
// A list control attached to an existing list (the process filter
// dialog's) whose rows carry two-state check boxes as state images: 1
// unchecked, 2 checked. It shares the full-row drawing design, which its
// one user switches off.
#include "listctrl/CFullRowDrawing.h"
#include "platform/afx/afx.h"

class CCheckListCtrl : public CListCtrl, public CFullRowDrawing {
public:
    CCheckListCtrl();
    ~CCheckListCtrl() override;

    // TRUE when the window style changed.
    BOOL EnableFullRowSelect(BOOL bFullRowSel);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    static LPCSTR FitTextToWidth(HDC hDC, LPCSTR lpszText, int cxAvailable, int cxMargin);
    void InvalidateSelectionRows();

    // 0x2000 when row nItem is checked, else 0.
    UINT IsChecked(int nItem);
    // Flips row nItem between unchecked and checked (a row without a box
    // becomes unchecked); TRUE when the state was written.
    BOOL ToggleCheck(int nItem);

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    static char s_szItemText[kItemTextSize];
    static char s_szShortText[kShortTextSize];
};
