/*
 * Answers a query for a process's basic information by filling a fixed record of 32-bit
 * little-endian fields. Handle, class, access right, length and buffer are checked in that order;
 * the first failure decides the status, and nothing is written before all have passed.
 */
#include <cstring>

#include "platform/kernel32/ProcessObject.h"
#include "platform/kernel32/LittleEndian.h"
#include "platform/kernel32/process.h"
#include "platform/ntdll/ntdll.h"

NTSTATUS NtQueryInformationProcess(HANDLE process, ULONG informationClass, PVOID buffer, ULONG length,
                                   PULONG returnLength)
{
    auto object = zx::kernel32::LookupProcess(process);
    if (!object)
        return STATUS_INVALID_HANDLE;
    if (informationClass != ProcessBasicInformation)
        return STATUS_INVALID_INFO_CLASS;
    if (!object->grants(PROCESS_QUERY_INFORMATION))
        return STATUS_ACCESS_DENIED;
    // The length must match exactly; a larger buffer is refused too.
    if (length != PROCESS_BASIC_INFORMATION_SIZE)
        return STATUS_INFO_LENGTH_MISMATCH;
    if (buffer == nullptr)
        return STATUS_ACCESS_VIOLATION;

    // The exit code of a process that is not our child is not known here.
    auto* information = static_cast<BYTE*>(buffer);
    // Fields not set below then read as 0 instead of the caller's old bytes.
    std::memset(information, 0, PROCESS_BASIC_INFORMATION_SIZE);
    WriteLittleEndian<DWORD>(information, object->hasEnded() ? 0 : static_cast<DWORD>(STATUS_PENDING));
    // An address inside the process image, to be read with ReadProcessMemory; it is not a pointer
    // this process can follow.
    WriteLittleEndian<DWORD>(information + PROCESS_BASIC_ENVIRONMENT_OFFSET,
                             zx::kernel32::ProcessImage::kEnvironmentBlock);
    WriteLittleEndian<DWORD>(information + PROCESS_BASIC_ID_OFFSET, object->processId());
    if (returnLength != nullptr)
        *returnLength = PROCESS_BASIC_INFORMATION_SIZE;
    return STATUS_SUCCESS;
}
