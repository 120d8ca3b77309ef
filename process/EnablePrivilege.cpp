/*
 * Looks up a privilege by name and switches it on in the program's own token.
 */
#include "platform/advapi32/advapi32.h"
#include "process/ProcessEnum.h"

void EnablePrivilege(LPCSTR name)
{
    HANDLE token = NULL;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES privileges;
    // An unknown name skips the adjustment, but the token is still closed below.
    if (LookupPrivilegeValueA(NULL, name, &privileges.Privileges[0].Luid)) {
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, NULL, NULL);
    }
    CloseHandle(token);
}
