#pragma once
// A list view whose rows, with full-row drawing on, are drawn as one
// highlight bar reaching the client area's right edge, with cell texts
// shortened to their columns. The trace view derives from it.
#include "listctrl/CFullRowDrawing.h"
#include "platform/afx/afx.h"

class CListViewEx : public CListView, public CFullRowDrawing {
    DECLARE_DYNCREATE(CListViewEx)
public:
    CListViewEx();
    ~CListViewEx() override;

    // TRUE when the window style changed.
    BOOL EnableFullRowSelect(BOOL bFullRowSel);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The text itself when it fits, else a shortened copy in this class's
    // buffer, valid until the next call.
    static LPCSTR FitTextToWidth(HDC hDC, LPCSTR lpszText, int cxAvailable, int cxMargin);
    void InvalidateSelectionRows();

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg LRESULT OnSetImageList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetTextBkColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetBkColor(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Shared by all objects of the class: drawing is not reentrant.
    static char s_szItemText[kItemTextSize];
    static char s_szShortText[kShortTextSize];
};
