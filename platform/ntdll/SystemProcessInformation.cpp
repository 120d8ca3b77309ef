/*
 * Builds the system-wide process list from the numeric directory names in /proc. The ids are
 * collected first, which fixes the size needed, and the records are then laid out one after
 * another. Each call scans afresh, so the list may have grown since a caller asked for the size.
 */
#include <dirent.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/kernel32/LittleEndian.h"
#include "platform/ntdll/ntdll.h"

namespace {

// Every process /proc shows us, in its order. Threads other than a
// process's first are not listed there, so each id is one process.
std::vector<DWORD> ListedProcessIds()
{
    std::vector<DWORD> ids;
    // The unique_ptr closes the directory on every way out, and does not call closedir when
    // opendir failed.
    std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc)
        return ids;
    while (const dirent* entry = ::readdir(proc.get())) {
        std::string_view name = entry->d_name;
        DWORD id = 0;
        // The whole name must be a number: "self" does not parse, "12ab" stops early, and a value
        // too large for a DWORD gives an error.
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
        if (error == std::errc{} && end == name.data() + name.size() && id != 0)
            ids.push_back(id);
    }
    return ids;
}

} // namespace

NTSTATUS NtQuerySystemInformation(ULONG informationClass, PVOID buffer, ULONG length, PULONG returnLength)
{
    if (informationClass != SystemProcessInformation)
        return STATUS_INVALID_INFO_CLASS;
    std::vector<DWORD> ids = ListedProcessIds();
    if (ids.empty())
        return STATUS_UNSUCCESSFUL; // /proc is not there to read
    std::size_t needed = ids.size() * SYSTEM_PROCESS_RECORD_SIZE;
    // Stored before the size check, so a call with a null buffer still learns the length: three
    // processes need 3 * 72 = 216 bytes.
    if (returnLength != nullptr)
        *returnLength = static_cast<ULONG>(needed);
    if (buffer == nullptr || length < needed)
        return STATUS_INFO_LENGTH_MISMATCH;

    auto* records = static_cast<BYTE*>(buffer);
    std::memset(records, 0, needed);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        BYTE* record = records + i * SYSTEM_PROCESS_RECORD_SIZE;
        bool last = i + 1 == ids.size();
        // The distance counts from this record's own start; 0 ends the chain.
        WriteLittleEndian<DWORD>(record + SYSTEM_PROCESS_NEXT_OFFSET, last ? 0 : SYSTEM_PROCESS_RECORD_SIZE);
        WriteLittleEndian<DWORD>(record + SYSTEM_PROCESS_ID_OFFSET, ids[i]);
    }
    return STATUS_SUCCESS;
}
