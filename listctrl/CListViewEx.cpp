/*
 * Joins a framework list view to the full-row drawing base and feeds that base the values its
 * painting depends on. Size, colour and state-image messages are noted in the inherited fields and
 * then passed to the control, while paint and focus messages run the base's repaint steps around
 * the control's own handling. Full-row drawing is off after construction and comes on in
 * PreCreateWindow.
 */
#include "listctrl/CListViewEx.h"

#include "listctrl/FullRowStyle.h"

char CListViewEx::s_szItemText[kItemTextSize];
char CListViewEx::s_szShortText[kShortTextSize];

IMPLEMENT_DYNCREATE(CListViewEx, CListView)

BEGIN_MESSAGE_MAP(CListViewEx, CListView)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_MESSAGE(LVM_SETIMAGELIST, OnSetImageList)
ON_MESSAGE(LVM_SETTEXTBKCOLOR, OnSetTextBkColor)
ON_MESSAGE(LVM_SETBKCOLOR, OnSetBkColor)
END_MESSAGE_MAP()

CListViewEx::CListViewEx() : CFullRowDrawing(FALSE) {}

CListViewEx::~CListViewEx() = default;

BOOL CListViewEx::EnableFullRowSelect(BOOL bFullRowSel) { return SwitchFullRowSelect(m_hWnd, bFullRowSel); }

BOOL CListViewEx::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = static_cast<LONG>(FullRowCreateStyle(static_cast<DWORD>(cs.style)));
    // Has to agree with the owner-draw bit set above: the repaint checks read this flag.
    m_bFullRowSel = TRUE;
    return CListView::PreCreateWindow(cs);
}

void CListViewEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    DrawFullRow(m_hWnd, *lpDrawItemStruct, {s_szItemText, s_szShortText});
}

LPCSTR CListViewEx::FitTextToWidth(HDC hDC, LPCSTR lpszText, int cxAvailable, int cxMargin)
{
    return FitText(hDC, lpszText, cxAvailable, cxMargin, s_szShortText);
}

void CListViewEx::InvalidateSelectionRows() { InvalidateFocusDependentRows(m_hWnd); }

void CListViewEx::OnSize(UINT nType, int cx, int cy)
{
    m_cxClient = cx;
    CListView::OnSize(nType, cx, cy);
}

void CListViewEx::OnPaint()
{
    WidenPendingRepaint(m_hWnd);
    Default();
}

void CListViewEx::OnSetFocus(CWnd* pOldWnd)
{
    CListView::OnSetFocus(pOldWnd);
    // A null window counts as no child of the list, so it does not hold back the repaint.
    RepaintAfterFocusChange(m_hWnd, pOldWnd != nullptr ? pOldWnd->m_hWnd : nullptr);
}

void CListViewEx::OnKillFocus(CWnd* pNewWnd)
{
    CListView::OnKillFocus(pNewWnd);
    RepaintAfterFocusChange(m_hWnd, pNewWnd != nullptr ? pNewWnd->m_hWnd : nullptr);
}

LRESULT CListViewEx::OnSetImageList(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<int>(wParam) == LVSIL_STATE) {
        int cx = 0;
        int cy = 0;
        // A null list makes the size query fail and gives 0; a list with 16-pixel images gives 16,
        // which LabelCellRect takes off the label's right end.
        m_cxStateImageOffset = ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(lParam), &cx, &cy) ? cx : 0;
    }
    return Default();
}

// The colours are recorded whatever the control answers.
LRESULT CListViewEx::OnSetTextBkColor(WPARAM, LPARAM lParam)
{
    m_clrTextBk = static_cast<COLORREF>(lParam);
    return Default();
}

LRESULT CListViewEx::OnSetBkColor(WPARAM, LPARAM lParam)
{
    m_clrBkgnd = static_cast<COLORREF>(lParam);
    return Default();
}
