#pragma once
// The process filter dialog run with a script: each step runs inside the
// modal loop when the queue is quiet (on a timer, which comes after input
// and paint), so a step sees the effect of the input the step before gave.
// A dialog that outlives its script is ended with -2 and the test fails.
#include <functional>
#include <string>
#include <vector>

#include "process/CProcessFilterDlg.h"

class ScriptedFilterDlg : public CProcessFilterDlg {
public:
    using Step = std::function<void(ScriptedFilterDlg&)>;

    ScriptedFilterDlg() : CProcessFilterDlg(nullptr) {}
    ScriptedFilterDlg(CNativeProcessAccess& access, CProcessOpener& opener) : CProcessFilterDlg(nullptr, access, opener)
    {
    }

    std::vector<Step> steps;

    struct Row {
        std::string name;
        std::string pid;
        DWORD data;
        bool checked;
        friend bool operator==(const Row&, const Row&) = default;
    };
    std::vector<Row> Rows();
    int RowOf(DWORD pid);
    void Toggle(DWORD pid);
    // As the button would: WM_COMMAND with BN_CLICKED from the control.
    void Press(int id);
    CCheckListCtrl& List() { return m_processList; }
    const CWordArray& Selection() const { return m_selectedPids; }

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    std::size_t m_next = 0;
    int m_idleTicks = 0;
};

inline std::ostream& operator<<(std::ostream& out, const ScriptedFilterDlg::Row& row)
{
    return out << "{" << row.name << ", " << row.pid << ", " << row.data << (row.checked ? ", checked}" : "}");
}
