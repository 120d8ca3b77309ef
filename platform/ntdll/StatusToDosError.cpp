/*
 * Turns a native status into a Win32 error code by searching a small constant table from the top,
 * so the first row with the status wins.
 */
#include <array>

#include "platform/kernel32/WinError.h"
#include "platform/ntdll/ntdll.h"

namespace {

struct Mapping {
    NTSTATUS status;
    ULONG error;
};

// Several statuses share one error (an unknown information class and a bad parameter both give
// ERROR_INVALID_PARAMETER), so the mapping cannot be run backwards. STATUS_PENDING has no row and
// takes the fallback.
constexpr std::array kMappings{
    Mapping{STATUS_SUCCESS, ERROR_SUCCESS},
    Mapping{STATUS_PARTIAL_COPY, ERROR_PARTIAL_COPY},
    Mapping{STATUS_UNSUCCESSFUL, ERROR_GEN_FAILURE},
    Mapping{STATUS_NOT_IMPLEMENTED, ERROR_INVALID_FUNCTION},
    Mapping{STATUS_INVALID_INFO_CLASS, ERROR_INVALID_PARAMETER},
    Mapping{STATUS_INFO_LENGTH_MISMATCH, ERROR_BAD_LENGTH},
    Mapping{STATUS_ACCESS_VIOLATION, ERROR_NOACCESS},
    Mapping{STATUS_INVALID_HANDLE, ERROR_INVALID_HANDLE},
    Mapping{STATUS_INVALID_PARAMETER, ERROR_INVALID_PARAMETER},
    Mapping{STATUS_NO_MEMORY, ERROR_NOT_ENOUGH_MEMORY},
    Mapping{STATUS_ACCESS_DENIED, ERROR_ACCESS_DENIED},
    Mapping{STATUS_PROCESS_IS_TERMINATING, ERROR_ACCESS_DENIED},
};

} // namespace

ULONG RtlNtStatusToDosError(NTSTATUS status)
{
    for (const Mapping& mapping : kMappings)
        if (mapping.status == status)
            return mapping.error;
    return ERROR_MR_MID_NOT_FOUND;
}
