#pragma once
// Kernel objects, last error, message texts, memory, threads, waits, time and
// directories. Every function follows the platform's convention: a BOOL or a
// handle as result, the reason in the calling thread's last error.
#include <cstdarg>

#include "platform/kernel32/WinError.h"
#include "platform/kernel32/WinTypes.h"

// Last error
DWORD GetLastError();
void SetLastError(DWORD code);

// Handles
BOOL CloseHandle(HANDLE handle);
// A pseudo-handle, not one from OpenProcess, so it cannot be used to read the process's memory
// image.
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
HANDLE GetCurrentThread();
DWORD GetCurrentThreadId();

// Events
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
// An auto-reset event lets one waiter through and clears itself; a manual-reset event stays set
// until ResetEvent.
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Threads
using _beginthreadex_proc_type = unsigned (*)(void*);
// The handle comes back as an integer, with 0 for failure, and has to be cast to HANDLE before it
// can be waited on or closed.
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, _beginthreadex_proc_type start, void* argument,
                              unsigned initFlags, unsigned* threadId);
// A thread that itself returns 259 looks as if it were still running; wait on the handle to be
// sure.
constexpr DWORD STILL_ACTIVE = 259;
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
void Sleep(DWORD milliseconds);

// Waits
constexpr DWORD INFINITE = 0xFFFFFFFF;
// The base of a range: when waiting for any one of several handles, result minus WAIT_OBJECT_0 is
// the index of the one that ended the wait, so 2 means the third handle.
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
// With at most 64 handles the indexes 0 to 63 stay below WAIT_ABANDONED (128), so the two result
// ranges cannot overlap.
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// Message texts
constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400;
constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
// With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a char*, and
// the caller releases the text with LocalFree.
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments);

// Memory
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalFree(HLOCAL memory);

// Text
int wsprintfA(LPSTR buffer, LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
int wvsprintfA(LPSTR buffer, LPCSTR format, va_list arguments);
int lstrlenA(LPCSTR text);

// Directories
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
// Takes the buffer first and the size second, the reverse of GetCurrentDirectoryA.
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);

// Time
void GetSystemTimeAsFileTime(LPFILETIME time);
// Milliseconds since the machine started, wrapping round after 49.7 days.
DWORD GetTickCount();
BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local);
BOOL FileTimeToSystemTime(const FILETIME* time, LPSYSTEMTIME system);
BOOL SystemTimeToFileTime(const SYSTEMTIME* system, LPFILETIME time);

// Processes and code pages
#include "platform/kernel32/codepage.h"
#include "platform/kernel32/process.h"
