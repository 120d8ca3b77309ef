/*
 * Supplies the application that the document tests run in: its resource string, the command routes
 * of document, view and application, and the start-up, idle and exit steps. InitInstance registers
 * the template, lets the command line create or open a document and shows the window; the first
 * idle call then closes it. Each step adds to the shared event list, which the tests compare.
 */
#include "tests/afx/DocumentHarness.h"

#include "platform/kernel32/Resources.h"

namespace {
// Fields are separated by newlines and found by position, so their order must stay that of
// DocStringIndex.
const zx::res::StringEntry kStrings[] = {
    {doc_test::kTemplateId, "Zavex\ntxt\nZavexG\ntxt files(*.txt)\n.txt\nZavexGui.Document\nZavexG Document\n"},
};
} // namespace

const zx::res::Module g_zavexApplicationResources{{}, {}, kStrings};

namespace doc_test {

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
ON_COMMAND(ID_TEST_DOC, OnTestDoc)
ON_COMMAND(ID_TEST_BOTH, OnTestBoth)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
ON_COMMAND(ID_TEST_VIEW, OnTestView)
ON_COMMAND(ID_TEST_BOTH, OnTestBoth)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_TEST_APP, OnTestApp)
END_MESSAGE_MAP()

BOOL CTestApp::InitInstance()
{
    Events().push_back("init");
    // Tests start the same application object more than once; without this check each start would
    // add another template.
    if (GetFirstDocTemplatePosition() == nullptr)
        AddDocTemplate(new CSingleDocTemplate(kTemplateId, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFrameWnd),
                                              RUNTIME_CLASS(CTestView)));
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    // Leaves before m_pMainWnd is used below, since it is null after a failed open.
    if (!ProcessShellCommand(commandLine))
        return FALSE;
    if (auto* frame = static_cast<CFrameWnd*>(m_pMainWnd); frame != nullptr && frame->GetActiveDocument() != nullptr)
        m_strOpenedPath = frame->GetActiveDocument()->GetPathName();
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

BOOL CTestApp::OnIdle(LONG lCount)
{
    // Limited to the first idle call of a round so that further ones don't post the close again.
    if (lCount == 0 && m_pMainWnd != nullptr)
        m_pMainWnd->PostMessage(WM_CLOSE);
    return CWinApp::OnIdle(lCount);
}

int CTestApp::ExitInstance()
{
    Events().push_back("exit");
    return CWinApp::ExitInstance();
}

// The single application object, which App() reaches through AfxGetApp.
CTestApp theApp;

} // namespace doc_test
