#pragma once
// Process enumeration: the ids of all processes, the modules of a process
// and the base name of a module, read from the process's own loader data;
// and enabling a privilege in the program's own token.
//
// The first three return 1 for success and 0 for failure, the name readers
// a count of characters (0 on failure); the reason of a failure is left in
// the last error. Byte counts are multiples of 4, one 32-bit id or module
// handle each; a module handle is the module's 32-bit base address. Out
// pointers must not be NULL. Each walk has an overload that runs on the
// given native operations instead of the platform's.
#include "process/CNativeProcessAccess.h"

constexpr DWORD MODULE_ENTRY_SIZE = 72;

BOOL ListProcessIds(DWORD* ids, DWORD bytes, DWORD* bytesStored);
BOOL ListProcessIds(CNativeProcessAccess& access, DWORD* ids, DWORD bytes, DWORD* bytesStored);

BOOL ListProcessModules(HANDLE process, DWORD* modules, DWORD bytes, DWORD* bytesNeeded);
BOOL ListProcessModules(CNativeProcessAccess& access, HANDLE process, DWORD* modules, DWORD bytes, DWORD* bytesNeeded);

// module 0 means the process's image; entry receives MODULE_ENTRY_SIZE bytes.
BOOL FindModuleEntry(HANDLE process, DWORD module, BYTE* entry);
BOOL FindModuleEntry(CNativeProcessAccess& access, HANDLE process, DWORD module, BYTE* entry);

// size in characters. A name shorter than size comes back terminated, with
// its length as result; a longer one as its first size characters, without
// a terminator, with result size.
DWORD ReadModuleBaseNameW(HANDLE process, DWORD module, LPWSTR buffer, DWORD size);
DWORD ReadModuleBaseNameW(CNativeProcessAccess& access, HANDLE process, DWORD module, LPWSTR buffer, DWORD size);

// The name in the ANSI code page; size in bytes and the most characters
// read. The result counts the characters read, not the bytes written. The
// buffer is untouched on failure.
DWORD ReadModuleBaseNameA(HANDLE process, DWORD module, LPSTR buffer, DWORD size);
DWORD ReadModuleBaseNameA(CNativeProcessAccess& access, HANDLE process, DWORD module, LPSTR buffer, DWORD size);

// Silent: the caller carries on whether or not the privilege was granted.
void EnablePrivilege(LPCSTR name);
