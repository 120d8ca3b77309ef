#pragma once
// A document, a view and an application for the framework's document
// tests, with the document string of a trace-like template as this
// program's only resource.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "tests/support/HeadlessDisplay.h"

namespace doc_test {

constexpr UINT kTemplateId = 128;
constexpr UINT ID_TEST_VIEW = 40001;
constexpr UINT ID_TEST_DOC = 40002;
constexpr UINT ID_TEST_APP = 40003;
constexpr UINT ID_TEST_BOTH = 40004; // the view and the document both handle it

// What happened to the test's objects, in order.
inline std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CTestDoc() { Events().push_back("doc created"); }
    ~CTestDoc() override { Events().push_back("doc deleted"); }
    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring())
            archive.WriteString(m_strContent);
        else
            Events().push_back("doc loaded");
    }
    afx_msg void OnTestDoc() { Events().push_back("doc command"); }
    afx_msg void OnTestBoth() { Events().push_back("doc both"); }
    CString m_strContent = "content\r\n";
    DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    ~CTestView() override { Events().push_back("view deleted"); }
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override
    {
        Events().push_back("initial update");
        CView::OnInitialUpdate();
    }
    afx_msg void OnTestView() { Events().push_back("view command"); }
    afx_msg void OnTestBoth() { Events().push_back("view both"); }
    DECLARE_MESSAGE_MAP()
};

// Its start-up is the framework's second half: a template, the command
// line, the main window; once idle it closes the main window.
class CTestApp : public CWinApp {
public:
    BOOL InitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;
    afx_msg void OnTestApp() { Events().push_back("app command"); }
    CString m_strOpenedPath; // the document's path right after start-up
    DECLARE_MESSAGE_MAP()
};

inline CTestApp& App() { return *static_cast<CTestApp*>(AfxGetApp()); }

// Runs until the queue is quiet.
inline void Pump()
{
    for (int idle = 0; idle < 3;) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            idle = 0;
            if (msg.message == WM_QUIT)
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            ++idle;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
}

} // namespace doc_test
