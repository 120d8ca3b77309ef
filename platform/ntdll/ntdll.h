#pragma once
// The native process interface: the system-wide process list, a process's
// basic information, and the mapping of native status codes to Win32 error
// codes. Built over /proc; see docs/processes.md.
#include "platform/kernel32/WinTypes.h"

constexpr NTSTATUS STATUS_SUCCESS = 0;
constexpr NTSTATUS STATUS_PENDING = 0x00000103;
constexpr NTSTATUS STATUS_PARTIAL_COPY = static_cast<NTSTATUS>(0x8000000D);
constexpr NTSTATUS STATUS_UNSUCCESSFUL = static_cast<NTSTATUS>(0xC0000001);
constexpr NTSTATUS STATUS_NOT_IMPLEMENTED = static_cast<NTSTATUS>(0xC0000002);
constexpr NTSTATUS STATUS_INVALID_INFO_CLASS = static_cast<NTSTATUS>(0xC0000003);
constexpr NTSTATUS STATUS_INFO_LENGTH_MISMATCH = static_cast<NTSTATUS>(0xC0000004);
constexpr NTSTATUS STATUS_ACCESS_VIOLATION = static_cast<NTSTATUS>(0xC0000005);
constexpr NTSTATUS STATUS_INVALID_HANDLE = static_cast<NTSTATUS>(0xC0000008);
constexpr NTSTATUS STATUS_INVALID_PARAMETER = static_cast<NTSTATUS>(0xC000000D);
constexpr NTSTATUS STATUS_NO_MEMORY = static_cast<NTSTATUS>(0xC0000017);
constexpr NTSTATUS STATUS_ACCESS_DENIED = static_cast<NTSTATUS>(0xC0000022);
constexpr NTSTATUS STATUS_PROCESS_IS_TERMINATING = static_cast<NTSTATUS>(0xC000010A);

constexpr bool NT_SUCCESS(NTSTATUS status) { return status >= 0; }

// Information classes served.
constexpr ULONG SystemProcessInformation = 5;
constexpr ULONG ProcessBasicInformation = 0;

// Class 5: a chain of process records, one per process in the order /proc
// lists them. Each record is SYSTEM_PROCESS_RECORD_SIZE bytes; only the
// next-record distance (offset 0, 0 in the last record) and the process id
// (offset 68) are filled, the rest is 0. STATUS_INFO_LENGTH_MISMATCH when
// the buffer is too small; the length needed goes to returnLength.
constexpr ULONG SYSTEM_PROCESS_RECORD_SIZE = 72;
constexpr ULONG SYSTEM_PROCESS_NEXT_OFFSET = 0;
constexpr ULONG SYSTEM_PROCESS_ID_OFFSET = 68;
NTSTATUS NtQuerySystemInformation(ULONG informationClass, PVOID buffer, ULONG length, PULONG returnLength);

// Class 0 on a handle from OpenProcess with PROCESS_QUERY_INFORMATION: 24
// bytes, little-endian u32 fields (exit status, environment block address,
// affinity mask, base priority, process id, parent id). Only the exit
// status (STATUS_PENDING while the process runs), the environment block
// address and the process id are filled.
constexpr ULONG PROCESS_BASIC_INFORMATION_SIZE = 24;
constexpr ULONG PROCESS_BASIC_ENVIRONMENT_OFFSET = 4;
constexpr ULONG PROCESS_BASIC_ID_OFFSET = 16;
NTSTATUS NtQueryInformationProcess(HANDLE process, ULONG informationClass, PVOID buffer, ULONG length,
                                   PULONG returnLength);

// The Win32 error code for a status; ERROR_MR_MID_NOT_FOUND for a status
// the layer does not know.
ULONG RtlNtStatusToDosError(NTSTATUS status);
