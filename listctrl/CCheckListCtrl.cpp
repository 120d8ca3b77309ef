/*
 * Routes a list control's window messages to the full-row drawing base and to the check-box
 * functions. Paint, focus and size handlers pair the control's own handling with calls into
 * CFullRowDrawing, whose flags and client width they share. A left press or plain Space goes
 * through a ListWindowAccess made for that one message, and reaches the control only when no check
 * box took it.
 */
#include "listctrl/CCheckListCtrl.h"

#include "listctrl/CheckBoxPress.h"
#include "listctrl/FullRowStyle.h"
#include "listctrl/ListWindowAccess.h"

char CCheckListCtrl::s_szItemText[kItemTextSize];
// DrawItem hands out this buffer too, so a shortened text returned by FitTextToWidth holds only
// until the next draw or fit.
char CCheckListCtrl::s_szShortText[kShortTextSize];

BEGIN_MESSAGE_MAP(CCheckListCtrl, CListCtrl)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CCheckListCtrl::CCheckListCtrl() : CFullRowDrawing(TRUE) {}

CCheckListCtrl::~CCheckListCtrl() = default;

BOOL CCheckListCtrl::EnableFullRowSelect(BOOL bFullRowSel) { return SwitchFullRowSelect(m_hWnd, bFullRowSel); }

BOOL CCheckListCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = static_cast<LONG>(FullRowCreateStyle(static_cast<DWORD>(cs.style)));
    m_bFullRowSel = TRUE;
    return CListCtrl::PreCreateWindow(cs);
}

void CCheckListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    DrawFullRow(m_hWnd, *lpDrawItemStruct, {s_szItemText, s_szShortText});
}

LPCSTR CCheckListCtrl::FitTextToWidth(HDC hDC, LPCSTR lpszText, int cxAvailable, int cxMargin)
{
    return FitText(hDC, lpszText, cxAvailable, cxMargin, s_szShortText);
}

void CCheckListCtrl::InvalidateSelectionRows() { InvalidateFocusDependentRows(m_hWnd); }

UINT CCheckListCtrl::IsChecked(int nItem)
{
    ListWindowAccess rows(m_hWnd);
    return IsRowChecked(rows, nItem);
}

BOOL CCheckListCtrl::ToggleCheck(int nItem)
{
    ListWindowAccess rows(m_hWnd);
    return ToggleRowCheck(rows, nItem) ? TRUE : FALSE;
}

void CCheckListCtrl::OnSize(UINT nType, int cx, int cy)
{
    // Until the first WM_SIZE this is 0, and WidenPendingRepaint has no width to reach.
    m_cxClient = cx;
    CListCtrl::OnSize(nType, cx, cy);
}

void CCheckListCtrl::OnPaint()
{
    // Must come before Default, which has the control paint and so uses up the update region.
    WidenPendingRepaint(m_hWnd);
    Default();
}

void CCheckListCtrl::OnSetFocus(CWnd* pOldWnd)
{
    // The control handles the change first, so the rows redrawn afterwards show the state it has
    // settled.
    CListCtrl::OnSetFocus(pOldWnd);
    RepaintAfterFocusChange(m_hWnd, pOldWnd != nullptr ? pOldWnd->m_hWnd : nullptr);
}

void CCheckListCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CListCtrl::OnKillFocus(pNewWnd);
    RepaintAfterFocusChange(m_hWnd, pNewWnd != nullptr ? pNewWnd->m_hWnd : nullptr);
}

void CCheckListCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    ListWindowAccess rows(m_hWnd);
    // A press on a box leaves the selection alone: the control never sees it.
    if (PressCheckBox(rows, point))
        CListCtrl::OnLButtonDown(nFlags, point);
}

void CCheckListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Space ticks the focused row as a press on its box would; Ctrl+Space
    // stays the list's own selection toggle.
    if (nChar == VK_SPACE && GetKeyState(VK_CONTROL) >= 0) {
        ListWindowAccess rows(m_hWnd);
        if (PressFocusedCheckBox(rows))
            return;
    }
    CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}
