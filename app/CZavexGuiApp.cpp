#include "app/CZavexGuiApp.h"

#include "app/DriverService.h"
#include "app/FormatLastError.h"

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

CZavexGuiApp::CZavexGuiApp() = default;

BOOL CZavexGuiApp::InitInstance()
{
    AfxEnableControlContainer();
    m_bStartupFailed = FALSE;

    char driverPath[kDriverPathSize];
    if (!BuildDriverPath(driverPath) || !InstallDriver(kServiceName, driverPath, &m_hDevice)) {
        ShowFailure("Can't install driver Zavex : ");
        m_bStartupFailed = TRUE;
        return FALSE;
    }
    return InitMainWindow();
}

BOOL CZavexGuiApp::InitMainWindow()
{
    // FIXME: the main window arrives with the document template; until then a
    // successful start-up ends at once and shutdown runs.
    return FALSE;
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

void CZavexGuiApp::DoWaitCursor(int code)
{
    CWinApp::DoWaitCursor(code);
}
