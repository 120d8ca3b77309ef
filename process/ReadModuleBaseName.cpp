#include "process/CLocalBuffer.h"
#include "platform/kernel32/LittleEndian.h"
#include "process/ProcessEnum.h"

namespace {
// The base name's counted string in a module entry: its maximum length in
// bytes (terminator included) and the address of its UTF-16 text.
constexpr DWORD kEntryBaseNameMaximum = 46;
constexpr DWORD kEntryBaseNameText = 48;
} // namespace

DWORD ReadModuleBaseNameW(CNativeProcessAccess& access, HANDLE process, DWORD module, LPWSTR buffer, DWORD size)
{
    BYTE entry[MODULE_ENTRY_SIZE];
    if (!FindModuleEntry(access, process, module, entry))
        return 0;
    // A maximum below one character has no room for the terminator that the
    // length rule below takes for granted: such an entry has no name.
    DWORD maximum = ReadLittleEndian<WORD>(entry + kEntryBaseNameMaximum);
    if (maximum < 2) {
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // size is at least 1 and maximum at most 65535, so the smaller of the two
    // byte counts fits a DWORD.
    DWORD count = 2 * static_cast<ULONGLONG>(size) < maximum ? 2 * size : maximum;
    if (!access.ReadMemory(process, ReadLittleEndian<DWORD>(entry + kEntryBaseNameText), buffer, count))
        return 0;
    return count == maximum ? (maximum - 2) / 2 : count / 2;
}

DWORD ReadModuleBaseNameA(CNativeProcessAccess& access, HANDLE process, DWORD module, LPSTR buffer, DWORD size)
{
    if (size > 0x7FFFFFFF) {
        // More than the converter's int counts can carry.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CLocalBuffer wide(2 * static_cast<SIZE_T>(size));
    WCHAR* text = wide.Get<WCHAR>();
    if (text == NULL)
        return 0;
    DWORD read = ReadModuleBaseNameW(access, process, module, text, size);
    if (read == 0)
        return 0;
    // A whole name is converted with its terminator. The terminator is set
    // here rather than trusted to the other process's memory, which may have
    // none there (or only half of one, when the maximum length is odd).
    DWORD count = read;
    if (read < size) {
        text[read] = 0;
        count = read + 1;
    }
    int written =
        WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(count), buffer, static_cast<int>(size), NULL, NULL);
    return written == 0 ? 0 : read;
}

DWORD ReadModuleBaseNameW(HANDLE process, DWORD module, LPWSTR buffer, DWORD size)
{
    return ReadModuleBaseNameW(GetPlatformProcessAccess(), process, module, buffer, size);
}

DWORD ReadModuleBaseNameA(HANDLE process, DWORD module, LPSTR buffer, DWORD size)
{
    return ReadModuleBaseNameA(GetPlatformProcessAccess(), process, module, buffer, size);
}
