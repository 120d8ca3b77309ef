#pragma once
// Data exchange between a dialog and its controls. The only exchange the
// framework offers is DDX_Control: binding a template's control to a CWnd
// object, so that the object's message map runs for that control.
#include "platform/afx/CWnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate; // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
    // Set when an exchange could not be made; UpdateData then returns FALSE.
    BOOL m_bFailed = FALSE;

    // The dialog's control nIDC, or NULL (and m_bFailed) when it has none.
    HWND PrepareCtrl(int nIDC);
};

// Subclasses control nIDC into rControl the first time; later exchanges
// find it bound and leave it as it is.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
