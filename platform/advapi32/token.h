#pragma once
// Access tokens and privileges. The one privilege known here is the debug
// privilege; it is held where this process may read other users' processes,
// which on Linux means holding CAP_SYS_PTRACE (root does). Enabling it
// changes nothing that the kernel checks: it records the program's intent,
// and AdjustTokenPrivileges reports ERROR_NOT_ALL_ASSIGNED where it is not
// held, as the platform does.
#include "platform/kernel32/WinTypes.h"

constexpr DWORD TOKEN_ASSIGN_PRIMARY = 0x0001;
constexpr DWORD TOKEN_DUPLICATE = 0x0002;
constexpr DWORD TOKEN_IMPERSONATE = 0x0004;
constexpr DWORD TOKEN_QUERY = 0x0008;
constexpr DWORD TOKEN_QUERY_SOURCE = 0x0010;
constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
constexpr DWORD TOKEN_ADJUST_GROUPS = 0x0040;
constexpr DWORD TOKEN_ADJUST_DEFAULT = 0x0080;

constexpr DWORD SE_PRIVILEGE_ENABLED_BY_DEFAULT = 0x00000001;
constexpr DWORD SE_PRIVILEGE_ENABLED = 0x00000002;

#define SE_DEBUG_NAME "SeDebugPrivilege"

struct LUID {
    DWORD LowPart;
    LONG HighPart;
};
using PLUID = LUID*;

struct LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes;
};

// Variable length: PrivilegeCount entries follow in place.
struct TOKEN_PRIVILEGES {
    DWORD PrivilegeCount;
    LUID_AND_ATTRIBUTES Privileges[1];
};
using PTOKEN_PRIVILEGES = TOKEN_PRIVILEGES*;

// Only the calling process's own token (GetCurrentProcess()) is served.
BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token);
// Local system only (systemName NULL or empty); names compare without case.
BOOL LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, PLUID luid);
// TRUE when the request was carried out; the last error is then
// ERROR_SUCCESS, or ERROR_NOT_ALL_ASSIGNED when a privilege named is not
// held. With previousState, the previous attributes of the privileges that
// changed are written there (bufferLength bytes of room, size needed in
// returnLength); nothing changes when they do not fit.
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAllPrivileges, PTOKEN_PRIVILEGES newState, DWORD bufferLength,
                           PTOKEN_PRIVILEGES previousState, PDWORD returnLength);
