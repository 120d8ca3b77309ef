/*
 * Passes the dialog's privilege, open and close requests straight to the global functions, through
 * one shared object.
 */
#include "process/CProcessOpener.h"
#include "process/ProcessEnum.h"

namespace {

class CPlatformProcessOpener : public CProcessOpener {
public:
    // Without the leading :: the method would call itself without end.
    void EnablePrivilege(LPCSTR lpszName) override { ::EnablePrivilege(lpszName); }
    HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId) override
    {
        return ::OpenProcess(dwDesiredAccess, bInheritHandle, dwProcessId);
    }
    BOOL CloseHandle(HANDLE hObject) override { return ::CloseHandle(hObject); }
};

} // namespace

CProcessOpener& GetPlatformProcessOpener()
{
    static CPlatformProcessOpener opener;
    return opener;
}
