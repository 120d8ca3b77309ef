#include "process/CLocalBuffer.h"
#include "platform/kernel32/LittleEndian.h"
#include "process/ProcessEnum.h"

namespace {

constexpr ULONG kBufferStep = 0x8000;

// A record must hold its next-record distance and its process id.
constexpr SIZE_T kRecordReach = SYSTEM_PROCESS_ID_OFFSET + 4;

// Copies the ids of the chain of records into ids while there is room.
// FALSE (ERROR_INVALID_DATA) when a record lies outside the buffer.
BOOL CopyProcessIds(const BYTE* records, SIZE_T size, DWORD* ids, DWORD room, DWORD* stored)
{
    *stored = 0;
    SIZE_T offset = 0;
    for (;;) {
        if (size < kRecordReach || offset > size - kRecordReach) {
            SetLastError(ERROR_INVALID_DATA);
            return FALSE;
        }
        const BYTE* record = records + offset;
        if (*stored < room)
            ids[(*stored)++] = ReadLittleEndian<DWORD>(record + SYSTEM_PROCESS_ID_OFFSET);
        DWORD next = ReadLittleEndian<DWORD>(record + SYSTEM_PROCESS_NEXT_OFFSET);
        if (next == 0)
            return TRUE;
        offset += next;
    }
}

} // namespace

BOOL ListProcessIds(CNativeProcessAccess& access, DWORD* ids, DWORD bytes, DWORD* bytesStored)
{
    ULONG size = kBufferStep;
    for (;;) {
        CLocalBuffer buffer(size);
        if (buffer.Get<BYTE>() == NULL)
            return FALSE;
        NTSTATUS status = access.QueryInformation(NULL, SystemProcessInformation, buffer.Get<BYTE>(), size);
        if (status == STATUS_INFO_LENGTH_MISMATCH) {
            if (size > 0xFFFFFFFF - kBufferStep) {
                // The size is a 32-bit count: it cannot grow further.
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return FALSE;
            }
            size += kBufferStep;
            continue;
        }
        if (!NT_SUCCESS(status)) {
            SetLastError(RtlNtStatusToDosError(status));
            return FALSE;
        }
        DWORD stored = 0;
        BOOL copied = CopyProcessIds(buffer.Get<BYTE>(), size, ids, bytes / 4, &stored);
        if (copied)
            *bytesStored = 4 * stored;
        return copied;
    }
}

BOOL ListProcessIds(DWORD* ids, DWORD bytes, DWORD* bytesStored)
{
    return ListProcessIds(GetPlatformProcessAccess(), ids, bytes, bytesStored);
}
