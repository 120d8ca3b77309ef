#include "app/CZavexGuiApp.h"

#include "app/CAboutBox.h"
#include "app/CMainFrame.h"
#include "capture/DriverService.h"
#include "app/lasterror/FormatLastError.h"
#include "doc/CZavexGuiDoc.h"
#include "platform/imagehlp/extensions.h"
#include "res/resource.h"
#include "trace/CZavexGuiView.h"

namespace {

constexpr LPCSTR kServiceName = "ZAVEX";
constexpr LPCSTR kDriverFileName = "ZAVEX.SYS";
constexpr DWORD kDriverPathSize = MAX_PATH;

// The driver path: the current directory, a backslash and the driver file.
// Fails (with the last error set) when the directory can't be read or the
// path would not fit.
bool BuildDriverPath(char (&driverPath)[kDriverPathSize])
{
    const DWORD length = GetCurrentDirectoryA(kDriverPathSize, driverPath);
    if (length == 0)
        return false;
    if (length >= kDriverPathSize || length + 1 + lstrlenA(kDriverFileName) >= kDriverPathSize) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    wsprintfA(driverPath + length, "\\%s", kDriverFileName);
    return true;
}

void ShowFailure(LPCSTR prefix)
{
    CString reason;
    FormatLastError(reason);
    AfxMessageBox(CString(prefix) + reason);
}

} // namespace

BEGIN_MESSAGE_MAP(CZavexGuiApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CZavexGuiApp::CZavexGuiApp() = default;

BOOL CZavexGuiApp::InitInstance()
{
    AfxEnableControlContainer();
    m_bStartupFailed = FALSE;
    // The kernel lists its symbols slowly: they are read while the driver starts.
    zx::imagehlp::PrefetchKernelSymbols();

    char driverPath[kDriverPathSize];
    if (!BuildDriverPath(driverPath) || !InstallDriver(kServiceName, driverPath, &m_hDevice)) {
        ShowFailure("Can't install driver Zavex : ");
        m_bStartupFailed = TRUE;
        return FALSE;
    }
    // A main window that could not be made is a failed start too; the
    // framework's box has said why.
    if (!InitMainWindow()) {
        m_bStartupFailed = TRUE;
        return FALSE;
    }
    return TRUE;
}

BOOL CZavexGuiApp::InitMainWindow()
{
    Enable3dControls();
    AddDocTemplate(new CSingleDocTemplate(IDR_MAIN, RUNTIME_CLASS(CZavexGuiDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CZavexGuiView)));
    // With no argument this makes the document, the frame and the view,
    // whose construction loads the kernel's service names (and may warn)
    // before the window shows.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

void CZavexGuiApp::OnAppAbout()
{
    CAboutBox aboutBox;
    aboutBox.DoModal();
}

int CZavexGuiApp::ExitInstance()
{
    // The device is closed before the stop request: the driver does not stop
    // while a handle to its device is open.
    if (m_hDevice != nullptr) {
        CloseHandle(m_hDevice);
        m_hDevice = nullptr;
    }
    if (!UnloadDriver(kServiceName)) {
        ShowFailure("Can't unload driver Zavex : ");
        return 0;
    }
    return CWinApp::ExitInstance();
}

HANDLE CZavexGuiApp::OpenDeviceAgain() const
{
    HANDLE device = INVALID_HANDLE_VALUE;
    return OpenDriverDevice(kServiceName, &device) ? device : INVALID_HANDLE_VALUE;
}

void CZavexGuiApp::ReplaceDeviceHandle(HANDLE device)
{
    if (m_hDevice != nullptr)
        CloseHandle(m_hDevice);
    m_hDevice = device;
}

void CZavexGuiApp::DoWaitCursor(int code) { CWinApp::DoWaitCursor(code); }
