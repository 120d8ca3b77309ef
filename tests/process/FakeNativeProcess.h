/*
 * Stands in for the native process access so that the module and process walks can run on prepared
 * bytes. Tests fill a sparse map of address ranges, usually through LayOutModules, and the walks
 * then reach it through QueryInformation and ReadMemory. The public status fields make a query
 * fail on demand, while the counters record what was asked. A test can also unmap or patch single
 * regions after the layout to break one step of a walk.
 */
#pragma once
// A process and a system made of byte buffers: the two native operations
// over a sparse memory image and a prepared process list.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/kernel32/LittleEndian.h"
#include "process/CNativeProcessAccess.h"

class FakeNativeProcess : public CNativeProcessAccess {
public:
    // The system's process list as the query returns it.
    std::vector<BYTE> records;
    NTSTATUS systemStatus = STATUS_SUCCESS; // a failure other than the length mismatch
    std::vector<ULONG> queriedLengths;

    NTSTATUS basicStatus = STATUS_SUCCESS;
    DWORD environmentBlock = 0x1000;
    int reads = 0;

    // A null process selects the system-wide query for the process list, any other handle the
    // basic information of the one fake process.
    NTSTATUS QueryInformation(HANDLE process, ULONG informationClass, PVOID buffer, ULONG length) override
    {
        if (process == NULL) {
            // Recorded before the checks, so refused and failed attempts show up as well and a
            // test can follow how a caller grows its buffer.
            queriedLengths.push_back(length);
            if (informationClass != SystemProcessInformation)
                return STATUS_INVALID_INFO_CLASS;
            if (!NT_SUCCESS(systemStatus))
                return systemStatus;
            if (length < records.size())
                return STATUS_INFO_LENGTH_MISMATCH;
            std::memcpy(buffer, records.data(), records.size());
            return STATUS_SUCCESS;
        }
        if (informationClass != ProcessBasicInformation || length != PROCESS_BASIC_INFORMATION_SIZE)
            return STATUS_INVALID_INFO_CLASS;
        if (!NT_SUCCESS(basicStatus))
            return basicStatus;
        // Fills the other fields with a recognisable non-zero pattern, so a caller that reads the
        // wrong offset does not get a plausible zero.
        std::memset(buffer, 0xCC, length);
        Put32(static_cast<BYTE*>(buffer) + PROCESS_BASIC_ENVIRONMENT_OFFSET, environmentBlock);
        return STATUS_SUCCESS;
    }

    BOOL ReadMemory(HANDLE, DWORD address, PVOID buffer, DWORD count) override
    {
        ++reads;
        // The region that could hold the address is the last one starting at or below it, which is
        // the one before upper_bound's result. If that result is the first region, none starts low
        // enough.
        auto it = m_memory.upper_bound(address);
        if (it != m_memory.begin()) {
            --it;
            const auto& [base, bytes] = *it;
            // Comparing offsets and remainders avoids the overflow that address + count could
            // have. In a 16-byte region at 0x1000, reading 4 bytes at 0x100C passes, as 4 <= 16 -
            // 12, and reading 8 fails. A range running on into an adjoining region fails too.
            if (address - base <= bytes.size() && count <= bytes.size() - (address - base)) {
                std::memcpy(buffer, bytes.data() + (address - base), count);
                return TRUE;
            }
        }
        SetLastError(ERROR_PARTIAL_COPY);
        return FALSE;
    }

    // Maps bytes at address; a later region may not overlap an earlier one.
    void map(DWORD address, std::vector<BYTE> bytes) { m_memory[address] = std::move(bytes); }
    // Takes the address a region was mapped at; an address inside a region removes nothing.
    void unmap(DWORD address) { m_memory.erase(address); }
    // Also needs the exact start of a region, otherwise std::map::at throws. The pointer allows
    // patching in place and holds until the region is unmapped or mapped anew.
    BYTE* at(DWORD address) { return m_memory.at(address).data(); }

    static void Put16(BYTE* at, WORD value) { WriteLittleEndian(at, value); }
    static void Put32(BYTE* at, DWORD value) { WriteLittleEndian(at, value); }

private:
    std::map<DWORD, std::vector<BYTE>> m_memory;
};

// A loader list laid out in a FakeNativeProcess: environment block at 0x1000,
// loader data at 0x2000, entry i at 0x100000 + 0x100 i, its name at
// 0x400000 + 0x10000 i.
struct FakeModule {
    DWORD base;
    std::u16string name;
    int maximum = -1; // the entry's maximum name length; -1: 2 L + 2
};

inline constexpr DWORD kFakeLoaderData = 0x2000;
inline constexpr DWORD kFakeListHead = kFakeLoaderData + 20;
inline DWORD FakeEntryAddress(std::size_t i) { return 0x100000 + 0x100 * static_cast<DWORD>(i); }
inline DWORD FakeNameAddress(std::size_t i) { return 0x400000 + 0x10000 * static_cast<DWORD>(i); }

// Set environmentBlock before calling this, since the block is mapped at the address it has now.
// Only forward links are written; the back links stay zero.
inline void LayOutModules(FakeNativeProcess& process, const std::vector<FakeModule>& modules, DWORD imageBase)
{
    std::vector<BYTE> environment(16);
    FakeNativeProcess::Put32(&environment[8], imageBase);
    FakeNativeProcess::Put32(&environment[12], kFakeLoaderData);
    process.map(process.environmentBlock, environment);

    std::vector<BYTE> loaderData(36);
    // Links lead to the link field at offset 8 of an entry, not to its start. With no modules the
    // head points to itself, which is an empty list.
    DWORD first = modules.empty() ? kFakeListHead : FakeEntryAddress(0) + 8;
    FakeNativeProcess::Put32(&loaderData[20], first);
    process.map(kFakeLoaderData, loaderData);

    for (std::size_t i = 0; i < modules.size(); ++i) {
        const FakeModule& module = modules[i];
        std::vector<BYTE> entry(MODULE_ENTRY_SIZE);
        DWORD next = i + 1 == modules.size() ? kFakeListHead : FakeEntryAddress(i + 1) + 8;
        FakeNativeProcess::Put32(&entry[8], next);
        FakeNativeProcess::Put32(&entry[24], module.base);
        // Lengths are in bytes: a name of 9 characters has length 18 and maximum 20. An explicit
        // maximum changes just this field, while the full name and its terminator are still
        // mapped.
        WORD maximum = module.maximum >= 0 ? WORD(module.maximum) : WORD(2 * module.name.size() + 2);
        FakeNativeProcess::Put16(&entry[44], WORD(2 * module.name.size()));
        FakeNativeProcess::Put16(&entry[46], maximum);
        FakeNativeProcess::Put32(&entry[48], FakeNameAddress(i));
        process.map(FakeEntryAddress(i), entry);

        std::vector<BYTE> name(2 * module.name.size() + 2);
        for (std::size_t k = 0; k < module.name.size(); ++k)
            FakeNativeProcess::Put16(&name[2 * k], module.name[k]);
        process.map(FakeNameAddress(i), name);
    }
}

// Process records: next-record distance at 0, id at 68.
inline std::vector<BYTE> ProcessRecords(const std::vector<DWORD>& ids, DWORD recordSize = 72)
{
    std::vector<BYTE> records(ids.size() * recordSize);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        BYTE* record = &records[i * recordSize];
        FakeNativeProcess::Put32(record, i + 1 == ids.size() ? 0 : recordSize);
        FakeNativeProcess::Put32(record + 68, ids[i]);
    }
    return records;
}
