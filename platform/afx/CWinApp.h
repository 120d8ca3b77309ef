#pragma once
// The application object. Exactly one exists, a static object of the
// program's class derived from CWinApp; AfxWinMain drives its life:
// InitInstance, then Run when that succeeded, then ExitInstance, whose
// result is the process exit code.
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/CMap.h"
#include "platform/afx/CString.h"
#include "platform/user32/user32.h"

class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CWnd;

class CWinApp : public CCmdTarget {
public:
    // Without a name the title is string AFX_IDS_APP_TITLE (0xE000) when the
    // program has it, else "Zavex".
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Overridable steps, in slot order.
    virtual BOOL InitInstance();
    virtual int ExitInstance(); // the framework's own returns 0
    // Runs the message loop until the quit message and returns its code;
    // returns 0 at once when there is no main window to serve.
    virtual int Run();
    // Called when the queue is empty; lCount counts the calls since the last
    // message. TRUE asks for more idle time.
    virtual BOOL OnIdle(LONG lCount);
    // 1 begins a wait, -1 ends one, 0 restores the cursor of the current state.
    virtual void DoWaitCursor(int nCode);

    // Hands a message to the windows' PreTranslateMessage, from the
    // message's window up to the top; TRUE when one took it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Retrieves and dispatches one message; FALSE on the quit message.
    virtual BOOL PumpMessage();

    // Documents. The application owns the templates added to it.
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& rPosition) const;
    // Opens the file through the first template; null when that fails.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    // Asks for a file name with the templates' file types and all files;
    // fileName proposes one and receives the choice. FALSE on Cancel.
    virtual BOOL DoPromptFileName(CString& fileName, LPCSTR lpszTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    // The framework's handlers of ID_FILE_NEW and ID_FILE_OPEN, for the
    // application's command map.
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    // ID_APP_EXIT: closes the main window, which ends the run.
    afx_msg void OnAppExit();
    // Dialogs draw in the display's own style already; kept for the start-up order.
    BOOL Enable3dControls();

    // Start-up: every argument after the program's name to ParseParam.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // New document or open the file; FALSE when that failed (start-up
    // should then fail).
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // Idle and wait-cursor state, for the framework and tests.
    int GetWaitCursorCount() const { return m_nWaitCursorCount; }
    const std::vector<std::string>& GetArguments() const { return m_arguments; }

    LPCSTR m_pszAppName;
    LPCSTR m_pszExeName;
    CWnd* m_pMainWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend int AfxWinMain(int argc, char** argv);
    bool m_bNameGiven; // else the title comes from the string table when it has one
    int m_nWaitCursorCount = 0;
    int m_nQuitCode = 0;
    BOOL m_bIdleDue = FALSE;
    POINT m_lastMouse{-1, -1};
    std::vector<std::string> m_arguments;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::string m_exeName;
};

// The one application object, or null before it is constructed.
CWinApp* AfxGetApp();
// Nothing to enable here (no embedded controls); kept for the start-up order.
void AfxEnableControlContainer();
int AfxWinMain(int argc, char** argv);
