// The framework's dialog over the filter template: the control bound by
// DDX_Control runs its object's handlers, OK exchanges data before it ends
// the dialog, Cancel does not, and a failed exchange keeps the dialog open.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/afx/afx.h"
#include "res/resource.h"
#include "tests/dialogs/DialogHarness.h"

namespace {

using dialog_test::Deliver;
using dialog_test::KeyEvent;

// Counts presses that arrive as window messages, so the count rises only if the control's window
// procedure leads to this object's message map. The handler does not call the base class, so the
// list's own press handling stays out of the test.
class CPressCountingList : public CListCtrl {
public:
    int m_nPresses = 0;

protected:
    afx_msg void OnLButtonDown(UINT, CPoint) { ++m_nPresses; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPressCountingList, CListCtrl)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class CScriptedDialog : public CDialog {
public:
    explicit CScriptedDialog(CWnd* pParent = nullptr) : CDialog(IDD_PROCESS_FILTER, pParent) {}

    CPressCountingList m_list;
    // Read at each exchange, so a test that sets an id absent from the template before DoModal
    // makes DDX_Control fail every time.
    int m_nBindId = IDC_PROCESS_LIST;
    std::vector<BOOL> m_exchanges; // m_bSaveAndValidate of each exchange
    std::vector<std::function<void(CScriptedDialog&)>> m_steps;

    BOOL OnInitDialog() override
    {
        // The base class makes the first exchange, with FALSE, which binds m_list. The timer
        // starts after that, so the first step already finds the list attached.
        BOOL result = CDialog::OnInitDialog();
        SetTimer(1, 5);
        return result;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Logged before DDX_Control, so an exchange that then fails still leaves its entry.
        m_exchanges.push_back(pDX->m_bSaveAndValidate);
        DDX_Control(pDX, m_nBindId, m_list);
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        // One step runs per tick, and m_next moves on before the call. Once the steps are used up,
        // the 401st idle tick, after about two seconds, ends the dialog with -2, so a dialog that
        // should have closed fails its test instead of hanging it.
        if (m_next < m_steps.size())
            m_steps[m_next++](*this);
        else if (++m_idle > 400)
            EndDialog(-2);
    }
    DECLARE_MESSAGE_MAP()

private:
    std::size_t m_next = 0;
    int m_idle = 0;
};

BEGIN_MESSAGE_MAP(CScriptedDialog, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(CDialogTest, TheBoundControlRunsItsObjectsHandlersAndOkExchangesBeforeEnding)
{
    CScriptedDialog dialog;
    bool bound = false;
    int rowsThroughObject = -1;
    dialog.m_steps = {[&](CScriptedDialog& d) {
                          bound = d.m_list.m_hWnd == ::GetDlgItem(d.m_hWnd, IDC_PROCESS_LIST);
                          d.m_list.InsertItem(0, "row");
                          rowsThroughObject = d.m_list.GetItemCount(); // the list's own procedure answers
                          ::SendMessageA(d.m_list.m_hWnd, WM_LBUTTONDOWN, 0, 0);
                      },
                      [](CScriptedDialog&) { Deliver(KeyEvent(VK_RETURN)); }};
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(bound);
    EXPECT_EQ(rowsThroughObject, 1);
    EXPECT_EQ(dialog.m_list.m_nPresses, 1);
    // FALSE comes from OnInitDialog and TRUE from OK.
    EXPECT_EQ(dialog.m_exchanges, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_EQ(dialog.m_list.m_hWnd, nullptr) << "the object lets go of the control with the dialog";
}

TEST(CDialogTest, CancelEndsWithoutExchangeAndTheParentIsDisabledMeanwhile)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 640, 384, nullptr, nullptr));
    CScriptedDialog dialog(&parent);
    BOOL parentEnabled = TRUE;
    dialog.m_steps = {[&](CScriptedDialog&) {
        // Sampled inside the modal loop, because the parent is enabled again by the time DoModal
        // returns.
        parentEnabled = parent.IsWindowEnabled();
        Deliver(KeyEvent(VK_ESCAPE));
    }};
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(parentEnabled);
    EXPECT_TRUE(parent.IsWindowEnabled());
    EXPECT_EQ(dialog.m_exchanges, std::vector<BOOL>{FALSE});
    parent.DestroyWindow();
}

TEST(CDialogTest, AFailedExchangeKeepsTheDialogOpenOnOk)
{
    CScriptedDialog dialog;
    dialog.m_nBindId = 999; // no such control
    bool openAfterOk = false;
    // The second step can run only if Enter did not end the dialog. Escape then closes it without
    // an exchange, so the log holds just the initial FALSE and the TRUE of the refused OK.
    dialog.m_steps = {[](CScriptedDialog&) { Deliver(KeyEvent(VK_RETURN)); },
                      [&](CScriptedDialog& d) {
                          openAfterOk = d.IsWindowVisible();
                          Deliver(KeyEvent(VK_ESCAPE));
                      }};
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(dialog.m_exchanges, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_EQ(dialog.m_list.m_hWnd, nullptr);
}

TEST(CDialogTest, AnUnknownTemplateGivesMinusOne)
{
    CDialog dialog(4321);
    SetLastError(0);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

} // namespace
