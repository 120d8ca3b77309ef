#pragma once
// The modal dialog "Select processes to spy": every process that can be
// opened, plus "system" for id 2, with a check box each; the caller's
// selection sets the first checks, and OK makes the checked rows the new
// selection.
#include "listctrl/CCheckListCtrl.h"
#include "platform/afx/afx.h"
#include "process/CNativeProcessAccess.h"
#include "process/CProcessOpener.h"
#include "process/ProcessNameMap.h"

class CProcessFilterDlg : public CDialog {
public:
    // pParent NULL: the application's main window.
    explicit CProcessFilterDlg(CWnd* pParent = nullptr);
    // The same dialog over other native operations and process access.
    CProcessFilterDlg(CWnd* pParent, CNativeProcessAccess& access, CProcessOpener& opener);
    ~CProcessFilterDlg() override;

    static constexpr DWORD kMaxProcessIds = 1024;
    static constexpr DWORD kNameBufferSize = 256;
    static constexpr DWORD kSystemProcessId = 2;

    // Before DoModal.
    int SetSelectedPids(const CWordArray& pids);
    // After IDOK: every listed process's name, and the checked ids.
    int GetResults(ProcessNameMap& names, CWordArray& pids) const;
    // 0, or -1 when the process ids cannot be listed.
    int FillProcessList();
    static int CompareProcessIds(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnRefresh();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

    CCheckListCtrl m_processList;
    ProcessNameMap m_processNames;
    CWordArray m_selectedPids;
    CImageList m_checkImages;

private:
    CNativeProcessAccess* m_pAccess;
    CProcessOpener* m_pOpener;
};
