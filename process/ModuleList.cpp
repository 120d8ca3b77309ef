/*
 * Reads the module list that the loader keeps inside another process. The walk goes from the
 * environment block, found by a native query, to the loader data and on along a circular list of
 * entries, each copied here before use. ListProcessModules collects the base address of each
 * entry, while FindModuleEntry stops at the one whose base matches and leaves its bytes with the
 * caller.
 */
#include "platform/kernel32/LittleEndian.h"
#include "process/ProcessEnum.h"

namespace {

// Environment block and loader data fields, and module entry fields.
constexpr DWORD kEnvironmentImageBase = 8;
constexpr DWORD kEnvironmentLoaderData = 12;
constexpr DWORD kLoaderMemoryOrderHead = 20;
constexpr DWORD kEntryMemoryOrderLink = 8;
constexpr DWORD kEntryBase = 24;

// Module bases are 64 KiB aligned in a 32-bit address space, so no real
// list holds more modules than this; a longer walk is a list that never
// comes back to its head.
constexpr DWORD kMaxModules = 0x10000;

BOOL QueryEnvironmentBlock(CNativeProcessAccess& access, HANDLE process, DWORD* environmentBlock)
{
    BYTE information[PROCESS_BASIC_INFORMATION_SIZE];
    NTSTATUS status = access.QueryInformation(process, ProcessBasicInformation, information, sizeof information);
    if (!NT_SUCCESS(status)) {
        SetLastError(RtlNtStatusToDosError(status));
        return FALSE;
    }
    *environmentBlock = ReadLittleEndian<DWORD>(information + PROCESS_BASIC_ENVIRONMENT_OFFSET);
    return TRUE;
}

BOOL ReadDword(CNativeProcessAccess& access, HANDLE process, DWORD address, DWORD* value)
{
    BYTE bytes[4];
    if (!access.ReadMemory(process, address, bytes, sizeof bytes))
        return FALSE;
    *value = ReadLittleEndian<DWORD>(bytes);
    return TRUE;
}

// Head means the walk came round without visit stopping it, Stopped that visit returned true,
// Failed that a read failed or the list was too long.
enum class WalkEnd { Head, Stopped, Failed };

// Walks the in-memory-order module list from its head, reading each entry
// into entry and handing it to visit, which returns true to stop there.
template <class Visit>
WalkEnd WalkModuleList(CNativeProcessAccess& access, HANDLE process, DWORD environmentBlock, BYTE* entry, Visit visit)
{
    DWORD loaderData = 0;
    if (!ReadDword(access, process, environmentBlock + kEnvironmentLoaderData, &loaderData))
        return WalkEnd::Failed;
    // The head is a link inside the loader data, not a module. An empty list has a head that
    // points to itself, so the loop below does not run.
    DWORD head = loaderData + kLoaderMemoryOrderHead;
    DWORD link = 0;
    if (!ReadDword(access, process, head, &link))
        return WalkEnd::Failed;
    for (DWORD walked = 0; link != head; ++walked) {
        if (walked == kMaxModules) {
            SetLastError(ERROR_INVALID_DATA);
            return WalkEnd::Failed;
        }
        // Links point at the link field of an entry, 8 bytes past its start: for a link of 0x1008
        // the 72 bytes are read from 0x1000.
        if (!access.ReadMemory(process, link - kEntryMemoryOrderLink, entry, MODULE_ENTRY_SIZE))
            return WalkEnd::Failed;
        if (visit(entry))
            return WalkEnd::Stopped;
        link = ReadLittleEndian<DWORD>(entry + kEntryMemoryOrderLink);
    }
    return WalkEnd::Head;
}

} // namespace

BOOL ListProcessModules(CNativeProcessAccess& access, HANDLE process, DWORD* modules, DWORD bytes, DWORD* bytesNeeded)
{
    DWORD environmentBlock = 0;
    if (!QueryEnvironmentBlock(access, process, &environmentBlock))
        return FALSE;
    DWORD room = bytes / 4;
    DWORD count = 0;
    BYTE entry[MODULE_ENTRY_SIZE];
    // Counting goes on when the room is used up, so the caller learns the full size: with room for
    // 1 and a list of 3, one base is stored and bytesNeeded becomes 12.
    WalkEnd end = WalkModuleList(access, process, environmentBlock, entry, [&](const BYTE* found) {
        if (count < room)
            modules[count] = ReadLittleEndian<DWORD>(found + kEntryBase);
        ++count;
        return false;
    });
    if (end == WalkEnd::Failed)
        return FALSE;
    *bytesNeeded = 4 * count;
    return TRUE;
}

// Each entry visited overwrites the last one in the caller's buffer, so its contents are the
// module's only when the result is TRUE.
BOOL FindModuleEntry(CNativeProcessAccess& access, HANDLE process, DWORD module, BYTE* entry)
{
    DWORD environmentBlock = 0;
    if (!QueryEnvironmentBlock(access, process, &environmentBlock))
        return FALSE;
    if (module == 0 && !ReadDword(access, process, environmentBlock + kEnvironmentImageBase, &module))
        return FALSE;
    WalkEnd end = WalkModuleList(access, process, environmentBlock, entry, [&](const BYTE* found) {
        return ReadLittleEndian<DWORD>(found + kEntryBase) == module;
    });
    // A failed walk has its last error already; only a full round without a match needs one set
    // here.
    if (end == WalkEnd::Head)
        SetLastError(ERROR_INVALID_HANDLE);
    return end == WalkEnd::Stopped;
}

BOOL ListProcessModules(HANDLE process, DWORD* modules, DWORD bytes, DWORD* bytesNeeded)
{
    return ListProcessModules(GetPlatformProcessAccess(), process, modules, bytes, bytesNeeded);
}

BOOL FindModuleEntry(HANDLE process, DWORD module, BYTE* entry)
{
    return FindModuleEntry(GetPlatformProcessAccess(), process, module, entry);
}
