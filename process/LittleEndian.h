#pragma once
// Fields of the platform's buffers and of another process's memory are
// little-endian and need not be aligned.
#include "platform/windows.h"

inline WORD ReadLittleWord(const BYTE* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

inline DWORD ReadLittleDword(const BYTE* at)
{
    return static_cast<DWORD>(at[0]) | (static_cast<DWORD>(at[1]) << 8) | (static_cast<DWORD>(at[2]) << 16) |
           (static_cast<DWORD>(at[3]) << 24);
}
