#pragma once
// What the process filter needs of the system besides the two native
// operations: the debug privilege, and opening and closing a process. Tests
// give the dialog a fake one; the program uses the platform's.
#include "platform/windows.h"

class CProcessOpener {
public:
    virtual ~CProcessOpener() = default;
    virtual void EnablePrivilege(LPCSTR lpszName) = 0;
    // NULL, with the last error set, when the process cannot be opened.
    virtual HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId) = 0;
    virtual BOOL CloseHandle(HANDLE hObject) = 0;
};

CProcessOpener& GetPlatformProcessOpener();
