#pragma once
// The application's main frame (CMainFrame) built from the real resources
// by a single-document template, around a view and a document that record
// the commands they carry out. Start/Stop follow a flag of the view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "platform/display/Display.h"
#include "res/resource.h"

namespace frame_test {

inline const bool kHeadless = [] {
    ::setenv("ZAVEX_DISPLAY", "headless", 1);
    return true;
}();

inline std::vector<UINT>& Commands()
{
    static std::vector<UINT> commands;
    return commands;
}

class CRecordingDoc : public CDocument {
    DECLARE_DYNCREATE(CRecordingDoc)
public:
    afx_msg void OnFileSave() { Commands().push_back(ID_FILE_SAVE); }
    afx_msg void OnFileSaveAs() { Commands().push_back(ID_FILE_SAVE_AS); }
    DECLARE_MESSAGE_MAP()
};

class CRecordingView : public CView {
    DECLARE_DYNCREATE(CRecordingView)
public:
    void OnDraw(CDC*) override {}
    afx_msg void OnTraceStart()
    {
        Commands().push_back(ID_TRACE_START);
        m_bRunning = TRUE;
    }
    afx_msg void OnTraceStop()
    {
        Commands().push_back(ID_TRACE_STOP);
        m_bRunning = FALSE;
    }
    afx_msg void OnTraceFilter() { Commands().push_back(ID_TRACE_FILTER); }
    afx_msg void OnTraceClear() { Commands().push_back(ID_TRACE_CLEAR); }
    afx_msg void OnViewAutoScroll() { m_bAutoScroll = !m_bAutoScroll; }
    afx_msg void OnUpdateTraceStart(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bRunning); }
    afx_msg void OnUpdateTraceStop(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bRunning); }
    afx_msg void OnUpdateViewAutoScroll(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bAutoScroll); }
    // As the trace view tells its capture's losses.
    afx_msg void OnUpdateCaptureHealth(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(!m_captureHealth.IsEmpty());
        pCmdUI->SetText(m_captureHealth);
    }
    CString m_captureHealth;
    BOOL m_bRunning = FALSE;
    BOOL m_bAutoScroll = TRUE;
    DECLARE_MESSAGE_MAP()
};

class CFrameTestApp : public CWinApp {
public:
    BOOL InitInstance() override;
    afx_msg void OnAppAbout() { Commands().push_back(ID_APP_ABOUT); }
    DECLARE_MESSAGE_MAP()
};

inline CFrameTestApp& App() { return *static_cast<CFrameTestApp*>(AfxGetApp()); }
inline CMainFrame& Frame() { return *static_cast<CMainFrame*>(App().m_pMainWnd); }
inline CRecordingView& View() { return *static_cast<CRecordingView*>(Frame().GetActiveView()); }

// Serves what is queued, then lets the application's idle work run once.
void Pump();
// Pumps until `done` holds; false when it never does.
bool PumpUntil(const std::function<bool()>& done);
// The screen as text, one line a row.
std::string Screen();
std::string ScreenLine(int row);
// Where a window lies on the screen.
RECT ScreenRectOf(HWND hwnd);
// Each test gets a new main window, closed afterwards as its close box does.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Commands().clear();
        ASSERT_TRUE(App().InitInstance());
        Pump();
    }
    void TearDown() override
    {
        if (App().m_pMainWnd != nullptr)
            App().m_pMainWnd->SendMessage(WM_CLOSE);
        Pump();
    }
};

// The input a user gives.
void MoveMouseTo(int x, int y);
void Click(int x, int y);
void PressKey(int virtualKey, zx::display::Modifiers modifiers = {});

} // namespace frame_test
