/*
 * Runs a modal dialog and binds its window to the C++ object. DoModal passes the object as the
 * creation parameter, and AfxDlgProc picks it up in WM_INITDIALOG, subclasses the window and calls
 * OnInitDialog. UpdateData wraps each pass of DoDataExchange, once at the start and again before
 * OnOK closes the dialog.
 */
#include "platform/afx/CDialog.h"

#include "platform/afx/CWinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    // lParam carries the CDialog in this message alone, so for others it must not be cast.
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    // Binding comes before OnInitDialog, whose exchange needs m_hWnd to find the controls.
    if (dialog == nullptr || !dialog->SubclassWindow(hWnd))
        return FALSE;
    // The answer says whether the focus goes to the first tab stop.
    return dialog->OnInitDialog() ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal()
{
    // The templates hold common controls: their classes must exist.
    InitCommonControls();
    CWnd* owner = m_pParentWnd;
    if (owner == nullptr && AfxGetApp() != nullptr)
        owner = AfxGetApp()->m_pMainWnd;
    return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(m_nIDTemplate)),
                           owner != nullptr ? owner->m_hWnd : nullptr, AfxDlgProc, reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    // A failed exchange leaves the dialog open; OnCancel closes it without one.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
