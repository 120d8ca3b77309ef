#pragma once
// Access to other processes: open one by id and read its memory. The memory
// a handle reads is the process's 32-bit image (environment block, loader
// data and module list) that the layer builds from /proc when it opens the
// process; docs/processes.md describes its layout.
#include "platform/kernel32/WinTypes.h"

constexpr DWORD PROCESS_TERMINATE = 0x0001;
constexpr DWORD PROCESS_VM_OPERATION = 0x0008;
constexpr DWORD PROCESS_VM_READ = 0x0010;
constexpr DWORD PROCESS_VM_WRITE = 0x0020;
constexpr DWORD PROCESS_DUP_HANDLE = 0x0040;
constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
constexpr DWORD SYNCHRONIZE = 0x00100000;

// Granted only where the caller may read the process's /proc entries (its
// executable link and its mappings), and only for the rights served here:
// PROCESS_QUERY_INFORMATION, PROCESS_VM_READ and SYNCHRONIZE. A process that
// does not exist or has ended gives ERROR_INVALID_PARAMETER. The
// GetCurrentProcess() pseudo-handle carries no memory image: open the
// process's own id to read it.
HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);

// Reads all of the bytes or none: ERROR_NOACCESS when the start is not in
// the image, ERROR_PARTIAL_COPY when the range runs out of it or the process
// has ended.
BOOL ReadProcessMemory(HANDLE process, LPCVOID address, LPVOID buffer, SIZE_T size, SIZE_T* bytesRead);
