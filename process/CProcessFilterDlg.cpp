/*
 * Shows the processes in a check list and turns the checked rows into a selection of 16-bit ids.
 * OnInitDialog sets up the columns and calls FillProcessList, which first gathers id and name
 * pairs in m_processNames, then makes a row of each pair, checked when m_selectedPids holds its
 * id. OnRefresh empties the list and the map and fills them again. OnOK rewrites m_selectedPids
 * from the rows, and GetResults copies both out.
 */
#include "process/CProcessFilterDlg.h"

#include <cstdio>
#include <cstring>

#include "process/ProcessColumnWidths.h"
#include "process/ProcessEnum.h"
#include "res/resource.h"

namespace {

constexpr char kUnknownName[] = "unknown";
constexpr char kSystemName[] = "system";
constexpr COLORREF kCheckMaskColour = RGB(255, 0, 0);
constexpr int kCheckImageWidth = 16;
constexpr UINT kUncheckedState = 0x1000;    // state image 1
constexpr DWORD kMaxSelectablePid = 0xFFFF; // the selection and the driver carry 16-bit ids

} // namespace

BEGIN_MESSAGE_MAP(CProcessFilterDlg, CDialog)
ON_WM_DRAWITEM()
ON_COMMAND(IDC_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CProcessFilterDlg::CProcessFilterDlg(CWnd* pParent)
    : CProcessFilterDlg(pParent, GetPlatformProcessAccess(), GetPlatformProcessOpener())
{
}

// Only the addresses are kept, so both objects must outlive the dialog.
CProcessFilterDlg::CProcessFilterDlg(CWnd* pParent, CNativeProcessAccess& access, CProcessOpener& opener)
    : CDialog(IDD_PROCESS_FILTER, pParent), m_pAccess(&access), m_pOpener(&opener)
{
}

CProcessFilterDlg::~CProcessFilterDlg() = default;

int CProcessFilterDlg::SetSelectedPids(const CWordArray& pids)
{
    m_selectedPids.Copy(pids);
    return 0;
}

int CProcessFilterDlg::GetResults(ProcessNameMap& names, CWordArray& pids) const
{
    // Emptied first so that no id of an earlier run survives; the copy then includes processes
    // left unchecked.
    names.RemoveAll();
    POSITION position = m_processNames.GetStartPosition();
    while (position != nullptr) {
        DWORD id;
        CString name;
        m_processNames.GetNextAssoc(position, id, name);
        names[id] = name;
    }
    pids.Copy(m_selectedPids);
    return 0;
}

void CProcessFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROCESS_LIST, m_processList);
}

BOOL CProcessFilterDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_processList to its control; the list
    // calls below need that window.
    CDialog::OnInitDialog();
    // Drawn by the list itself here, not owner-drawn.
    m_processList.EnableFullRowSelect(FALSE);
    m_checkImages.Create(IDB_CHECK_STATES, kCheckImageWidth, 1, kCheckMaskColour);
    m_processList.SetImageList(&m_checkImages, LVSIL_STATE);
    CRect client;
    m_processList.GetClientRect(&client);
    // A client width of 300 and a scroll bar of 17 leave 283, split into 226 and 56.
    ProcessColumnWidths widths = ComputeProcessColumnWidths(client.Width(), GetSystemMetrics(SM_CXVSCROLL));
    m_processList.InsertColumn(0, "Image Name", LVCFMT_LEFT, widths.cxName, 0);
    m_processList.InsertColumn(1, "PID", LVCFMT_RIGHT, widths.cxPid, 1);
    FillProcessList();
    return TRUE;
}

int CProcessFilterDlg::FillProcessList()
{
    // Room for 1024 ids; ListProcessIds leaves out those beyond and still succeeds.
    DWORD ids[kMaxProcessIds];
    DWORD bytesStored = 0;
    if (!ListProcessIds(*m_pAccess, ids, sizeof ids, &bytesStored))
        return -1;
    m_pOpener->EnablePrivilege("SeDebugPrivilege");
    for (DWORD i = 0; i < bytesStored / sizeof(DWORD); ++i) {
        char name[kNameBufferSize];
        std::memset(name, 0, sizeof name);
        std::strcpy(name, kUnknownName);
        HANDLE process = m_pOpener->OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
        if (process == nullptr)
            continue;
        DWORD module = 0;
        DWORD bytesNeeded = 0;
        // Room for one module is enough: bytesNeeded counts the whole list, so 4 or more means
        // that module received the first entry's base. Otherwise "unknown" stays. The size passed
        // is 255, so a name cut at that length still ends at the last zero byte left by memset.
        if (ListProcessModules(*m_pAccess, process, &module, sizeof module, &bytesNeeded) &&
            bytesNeeded >= sizeof module)
            ReadModuleBaseNameA(*m_pAccess, process, module, name, kNameBufferSize - 1);
        m_pOpener->CloseHandle(process);
        m_processNames[ids[i]] = name;
    }
    // Set after the loop, so it replaces a name read for this id and gives it a row even when the
    // process could not be opened.
    m_processNames[kSystemProcessId] = kSystemName;

    // Each row must stay where it was inserted while its id and check are set.
    m_processList.ModifyStyle(LVS_SORTASCENDING, 0);
    POSITION position = m_processNames.GetStartPosition();
    while (position != nullptr) {
        DWORD id;
        CString name;
        m_processNames.GetNextAssoc(position, id, name);
        // The id is kept as the row's item data, which the sort and OnOK read back.
        int row = m_processList.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, m_processList.GetItemCount(), name,
                                           kUncheckedState, LVIS_STATEIMAGEMASK, 0, static_cast<LPARAM>(id));
        if (row < 0)
            continue;
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(id));
        m_processList.SetItemText(row, 1, text);
        for (INT_PTR k = 0; k < m_selectedPids.GetSize(); ++k)
            if (static_cast<DWORD>(m_selectedPids[k]) == id)
                m_processList.ToggleCheck(row);
    }
    m_processList.ModifyStyle(0, LVS_SORTASCENDING);
    m_processList.SortItems(&CompareProcessIds, 0);
    return 0;
}

int CProcessFilterDlg::CompareProcessIds(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    // Compared as signed, like the %d of the PID column: 0xFFFFFFFF counts as -1 and comes before
    // 4.
    const auto first = static_cast<LONG>(lParam1);
    const auto second = static_cast<LONG>(lParam2);
    return first < second ? -1 : first > second ? 1 : 0;
}

void CProcessFilterDlg::OnRefresh()
{
    // The new rows take their checks from m_selectedPids, so checks changed since the dialog
    // opened are not carried over.
    m_processList.DeleteAllItems();
    m_processNames.RemoveAll();
    FillProcessList();
}

void CProcessFilterDlg::OnOK()
{
    m_selectedPids.RemoveAll();
    for (int row = m_processList.GetNextItem(-1, LVNI_ALL); row != -1; row = m_processList.GetNextItem(row, LVNI_ALL)) {
        if (!m_processList.IsChecked(row))
            continue;
        // A larger id cut to 16 bits would name another process: it is left out.
        DWORD id = static_cast<DWORD>(m_processList.GetItemData(row));
        if (id <= kMaxSelectablePid)
            m_selectedPids.Add(static_cast<WORD>(id));
    }
    CDialog::OnOK();
}

void CProcessFilterDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
