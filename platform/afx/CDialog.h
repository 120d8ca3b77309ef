#pragma once
// A dialog made from a template of the application's resources. DoModal
// runs it; the template's controls exist when OnInitDialog runs, and
// DoDataExchange binds them to member objects.
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CWnd.h"
#include "platform/user32/dialogs.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    // pParentWnd NULL: the application's main window owns the dialog.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // IDOK or IDCANCEL (whatever EndDialog was given); -1 when the dialog
    // could not be made, with the reason in the last error.
    virtual INT_PTR DoModal();
    // Exchanges data with the controls: from them (TRUE) or to them (FALSE).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    friend INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The DLGPROC of framework dialogs: binds the CDialog passed with
// WM_INITDIALOG to its window and runs its OnInitDialog.
INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
