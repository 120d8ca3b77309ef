/*
 * Runs AfxWinMain against one global application object that logs its start-up, run and exit
 * steps. The tests share that object, so each run first sets the flags that choose success or
 * failure and whether there is a main window. With a window, idle processing posts WM_CLOSE, and
 * the destruction that follows ends the message loop. Wait cursor counting and message boxes are
 * checked separately.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/afx/afx.h"
#include "platform/user32/extensions.h"
#include "tests/support/HeadlessDisplay.h"

namespace {

// One application object per process, as in a real program.
class CRecordingApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        m_steps += "init ";
        if (m_bInitSucceeds && m_bWithWindow) {
            auto* main = new CWnd; // deleted by the test after the run
            main->CreateEx(0, nullptr, "Zavex", WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
            m_pMainWnd = main;
            // m_pMainWnd only points at the window object and is cleared once the window is
            // destroyed. This owner keeps the object alive so the test can look at it after the
            // run.
            m_pOwnedMain.reset(main);
        }
        return m_bInitSucceeds;
    }
    BOOL OnIdle(LONG lCount) override
    {
        // Once idle, close the main window: DefWindowProc destroys it, which posts the quit.
        if (m_nIdleCalls++ == 0 && m_pMainWnd != nullptr)
            m_pMainWnd->PostMessage(WM_CLOSE);
        return CWinApp::OnIdle(lCount);
    }
    int Run() override
    {
        m_steps += "run ";
        return CWinApp::Run();
    }
    int ExitInstance() override
    {
        m_steps += "exit";
        // 3 differs from a normal exit code of 0, which shows that AfxWinMain returns what
        // ExitInstance gives even when InitInstance failed.
        return m_bInitSucceeds ? CWinApp::ExitInstance() : 3;
    }
    BOOL m_bInitSucceeds = TRUE;
    BOOL m_bWithWindow = FALSE;
    int m_nIdleCalls = 0;
    std::unique_ptr<CWnd> m_pOwnedMain;
    std::string m_steps;
};

// Has to be global: the application object registers itself on construction, and must be there
// before any test asks for it.
CRecordingApp theApp;

TEST(WinApp, IsTheOneApplicationObject)
{
    EXPECT_EQ(AfxGetApp(), &theApp);
    EXPECT_STREQ(theApp.m_pszAppName, "Zavex");
    CWinApp second;
    EXPECT_EQ(AfxGetApp(), &theApp) << "a second object does not replace the first";
}

TEST(WinApp, WinMainRunsOnlyAfterSuccessfulInitAndAlwaysExits)
{
    char arg0[] = "/some/dir/zavexgui";
    char* argv[] = {arg0, nullptr};
    theApp.m_steps.clear();
    theApp.m_bInitSucceeds = TRUE;
    EXPECT_EQ(AfxWinMain(1, argv), 0);
    EXPECT_EQ(theApp.m_steps, "init run exit");
    // The executable's name is the last part of argv[0], without its folders.
    EXPECT_STREQ(theApp.m_pszExeName, "zavexgui");

    theApp.m_steps.clear();
    theApp.m_bInitSucceeds = FALSE;
    EXPECT_EQ(AfxWinMain(1, argv), 3);
    EXPECT_EQ(theApp.m_steps, "init exit");
}

TEST(WinApp, RunPumpsUntilTheMainWindowIsGone)
{
    char arg0[] = "zavexgui";
    char* argv[] = {arg0, nullptr};
    theApp.m_steps.clear();
    theApp.m_bInitSucceeds = TRUE;
    theApp.m_bWithWindow = TRUE;
    // OnIdle posts WM_CLOSE only on its first call, so a count left over from an earlier run would
    // keep the window open and the loop running.
    theApp.m_nIdleCalls = 0;
    EXPECT_EQ(AfxWinMain(1, argv), 0);
    theApp.m_bWithWindow = FALSE;
    EXPECT_EQ(theApp.m_steps, "init run exit");
    EXPECT_EQ(theApp.m_pMainWnd, nullptr) << "the destroyed main window is forgotten";
    EXPECT_EQ(theApp.m_pOwnedMain->m_hWnd, nullptr);
    EXPECT_GE(theApp.m_nIdleCalls, 1);
    theApp.m_pOwnedMain.reset();
}

TEST(WinApp, WaitCursorCountsNestedWaits)
{
    theApp.DoWaitCursor(1);
    theApp.DoWaitCursor(1);
    // 0 leaves the count as it is: 1 + 1 + 0 gives 2. Three ends then bring it to 1, 0 and 0
    // again.
    theApp.DoWaitCursor(0);
    EXPECT_EQ(theApp.GetWaitCursorCount(), 2);
    theApp.DoWaitCursor(-1);
    theApp.DoWaitCursor(-1);
    theApp.DoWaitCursor(-1);
    EXPECT_EQ(theApp.GetWaitCursorCount(), 0) << "an extra end does not go negative";
}

} // namespace

namespace {

TEST(WinApp, MessageBoxCarriesTitleAndIsShown)
{
    // Taking the list empties it, so the count of 1 below covers this message box alone.
    zx::user32::TakeShownMessageBoxes();
    EXPECT_EQ(AfxMessageBox("Can't install driver Zavex : x"), IDOK);
    auto shown = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Can't install driver Zavex : x"), std::string::npos);
}

} // namespace
