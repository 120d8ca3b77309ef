/*
 * Runs the queued steps one per timer tick, beginning once the base class has set up the dialog.
 * When the steps run out, idle ticks are counted instead, up to a limit. Steps name a row by the
 * pid kept as its item data, so they don't depend on the order of the list.
 */
#include "tests/process_dialog/ScriptedFilterDlg.h"

#include <gtest/gtest.h>

namespace {
constexpr UINT_PTR kStepTimer = 77;
constexpr int kMostIdleTicks = 400;
} // namespace

BEGIN_MESSAGE_MAP(ScriptedFilterDlg, CProcessFilterDlg)
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL ScriptedFilterDlg::OnInitDialog()
{
    BOOL result = CProcessFilterDlg::OnInitDialog();
    SetTimer(kStepTimer, 5);
    return result;
}

void ScriptedFilterDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kStepTimer)
        return;
    // The index moves on before the step runs, so a tick that arrives while a step pumps messages
    // doesn't run that step again.
    if (m_next < steps.size()) {
        steps[m_next++](*this);
        return;
    }
    // The 401st idle tick fails the test, about two seconds or more at 5 ms a tick.
    if (++m_idleTicks > kMostIdleTicks) {
        KillTimer(kStepTimer);
        ADD_FAILURE() << "the script ended but the dialog is still open";
        EndDialog(-2);
    }
}

std::vector<ScriptedFilterDlg::Row> ScriptedFilterDlg::Rows()
{
    std::vector<Row> rows;
    for (int i = 0; i < m_processList.GetItemCount(); ++i)
        rows.push_back({static_cast<LPCSTR>(m_processList.GetItemText(i, 0)),
                        static_cast<LPCSTR>(m_processList.GetItemText(i, 1)),
                        static_cast<DWORD>(m_processList.GetItemData(i)), m_processList.IsChecked(i) != 0});
    return rows;
}

int ScriptedFilterDlg::RowOf(DWORD pid)
{
    for (int i = 0; i < m_processList.GetItemCount(); ++i)
        if (static_cast<DWORD>(m_processList.GetItemData(i)) == pid)
            return i;
    return -1;
}

void ScriptedFilterDlg::Toggle(DWORD pid)
{
    int row = RowOf(pid);
    // A failed assertion returns from this method only; the calling step goes on.
    ASSERT_GE(row, 0) << "no row for " << pid;
    m_processList.ToggleCheck(row);
}

void ScriptedFilterDlg::Press(int id)
{
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, id)));
}
