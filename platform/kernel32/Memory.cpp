/*
 * Serves the local heap calls from malloc, calloc and free.
 */
#include <cstdlib>
#include <cstring>

#include "platform/kernel32/kernel32.h"

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes)
{
    if (flags & ~LMEM_ZEROINIT) {
        // Movable memory is not needed by anything here.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Zero bytes become one, because malloc(0) may return null and that would look like a failure.
    void* memory = (flags & LMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (memory == nullptr)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return memory;
}

HLOCAL LocalFree(HLOCAL memory)
{
    std::free(memory);
    return nullptr;
}
