#include <gtest/gtest.h>

#include <string>

#include "platform/afx/afx.h"

namespace {

// One application object per process, as in a real program.
class CRecordingApp : public CWinApp {
public:
    BOOL InitInstance() override {
        m_steps += "init ";
        return m_bInitSucceeds;
    }
    int Run() override {
        m_steps += "run ";
        return CWinApp::Run();
    }
    int ExitInstance() override {
        m_steps += "exit";
        return m_bInitSucceeds ? CWinApp::ExitInstance() : 3;
    }
    BOOL m_bInitSucceeds = TRUE;
    std::string m_steps;
};

CRecordingApp theApp;

TEST(WinApp, IsTheOneApplicationObject) {
    EXPECT_EQ(AfxGetApp(), &theApp);
    EXPECT_STREQ(theApp.m_pszAppName, "Zavex");
    CWinApp second;
    EXPECT_EQ(AfxGetApp(), &theApp) << "a second object does not replace the first";
}

TEST(WinApp, WinMainRunsOnlyAfterSuccessfulInitAndAlwaysExits) {
    char arg0[] = "/some/dir/zavexgui";
    char* argv[] = {arg0, nullptr};
    theApp.m_steps.clear();
    theApp.m_bInitSucceeds = TRUE;
    EXPECT_EQ(AfxWinMain(1, argv), 0);
    EXPECT_EQ(theApp.m_steps, "init run exit");
    EXPECT_STREQ(theApp.m_pszExeName, "zavexgui");

    theApp.m_steps.clear();
    theApp.m_bInitSucceeds = FALSE;
    EXPECT_EQ(AfxWinMain(1, argv), 3);
    EXPECT_EQ(theApp.m_steps, "init exit");
}

TEST(WinApp, WaitCursorCountsNestedWaits) {
    theApp.DoWaitCursor(1);
    theApp.DoWaitCursor(1);
    theApp.DoWaitCursor(0);
    EXPECT_EQ(theApp.GetWaitCursorCount(), 2);
    theApp.DoWaitCursor(-1);
    theApp.DoWaitCursor(-1);
    theApp.DoWaitCursor(-1);
    EXPECT_EQ(theApp.GetWaitCursorCount(), 0) << "an extra end does not go negative";
}

}  // namespace

namespace {

TEST(WinApp, MessageBoxCarriesTitleAndIsShown) {
    zx::user32::TakeShownMessageBoxes();
    EXPECT_EQ(AfxMessageBox("Can't install driver Zavex : x"), IDOK);
    auto shown = zx::user32::TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Can't install driver Zavex : x"), std::string::npos);
}

}  // namespace
