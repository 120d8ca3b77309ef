#pragma once
// The two platform operations the process walks are written against, so
// that the walks run on byte buffers and memory images in tests and on the
// native interface in the program.
#include "platform/ntdll/ntdll.h"
#include "platform/windows.h"

class CNativeProcessAccess {
public:
    virtual ~CNativeProcessAccess() = default;

    // Queries a native information class into buffer: a system-wide class
    // when process is NULL (NtQuerySystemInformation), else a class of that
    // process (NtQueryInformationProcess).
    virtual NTSTATUS QueryInformation(HANDLE process, ULONG informationClass, PVOID buffer, ULONG length) = 0;

    // Reads count bytes at address of process; FALSE with the last error set
    // when they cannot all be read.
    virtual BOOL ReadMemory(HANDLE process, DWORD address, PVOID buffer, DWORD count) = 0;
};

// The native interface of the platform.
CNativeProcessAccess& GetPlatformProcessAccess();
