/*
 * Finds a dialog's control by its id and subclasses it into a member object, noting a failure in
 * m_bFailed instead of stopping the exchange.
 */
#include "platform/afx/CDataExchange.h"

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (control == nullptr)
        m_bFailed = TRUE;
    return control;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != nullptr)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (control == nullptr || !rControl.SubclassWindow(control))
        pDX->m_bFailed = TRUE;
}
