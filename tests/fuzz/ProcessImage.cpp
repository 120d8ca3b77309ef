// The process walks over a memory image another process controls: the
// loader list, its entries and names, and the system's process records are
// the fuzzer's bytes, and /proc's maps text too. Every walk ends (a list
// that never comes back to its head included) and writes only into the
// buffers it is given.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/kernel32/LittleEndian.h"
#include "platform/kernel32/ProcMaps.h"
#include "platform/kernel32/ProcessImage.h"
#include "process/ProcessEnum.h"

namespace {

constexpr DWORD kImageBase = 0x10000;

// One flat region of fuzzer bytes at kImageBase, the environment block
// somewhere in it, and the process records the system query returns.
class FuzzedProcess : public CNativeProcessAccess {
public:
    std::vector<BYTE> memory;
    DWORD environmentBlock = kImageBase;
    std::vector<BYTE> records;
    const zx::kernel32::ProcessImage* image = nullptr; // read instead of memory when set

    NTSTATUS QueryInformation(HANDLE process, ULONG informationClass, PVOID buffer, ULONG length) override
    {
        if (process == NULL) {
            if (informationClass != SystemProcessInformation)
                return STATUS_INVALID_INFO_CLASS;
            if (length < records.size())
                return STATUS_INFO_LENGTH_MISMATCH;
            if (!records.empty())
                std::memcpy(buffer, records.data(), records.size());
            return STATUS_SUCCESS;
        }
        if (informationClass != ProcessBasicInformation || length != PROCESS_BASIC_INFORMATION_SIZE)
            return STATUS_INVALID_INFO_CLASS;
        std::memset(buffer, 0, length);
        WriteLittleEndian(static_cast<BYTE*>(buffer) + PROCESS_BASIC_ENVIRONMENT_OFFSET,
                          image ? zx::kernel32::ProcessImage::kEnvironmentBlock : environmentBlock);
        return STATUS_SUCCESS;
    }

    BOOL ReadMemory(HANDLE, DWORD address, PVOID buffer, DWORD count) override
    {
        if (image) {
            const auto result = image->read(address, std::span(static_cast<BYTE*>(buffer), count));
            if (result == zx::kernel32::ProcessImage::ReadResult::Ok)
                return TRUE;
        } else if (address >= kImageBase && address - kImageBase <= memory.size() &&
                   count <= memory.size() - (address - kImageBase)) {
            if (count != 0)
                std::memcpy(buffer, memory.data() + (address - kImageBase), count);
            return TRUE;
        }
        SetLastError(ERROR_PARTIAL_COPY);
        return FALSE;
    }
};

const HANDLE kProcess = reinterpret_cast<HANDLE>(0x44);

void WalkModules(FuzzedProcess& process, FuzzedDataProvider& provider)
{
    const DWORD room = provider.ConsumeIntegralInRange<DWORD>(0, 64);
    const auto modules = std::make_unique<DWORD[]>(room);
    DWORD needed = 0;
    if (ListProcessModules(process, kProcess, modules.get(), 4 * room, &needed)) {
        Require(needed % 4 == 0);
        const DWORD listed = std::min(room, needed / 4);
        for (DWORD i = 0; i <= listed; ++i) {
            // The last one asked is the image (module 0).
            const DWORD module = i < listed ? modules[i] : 0;
            BYTE entry[MODULE_ENTRY_SIZE];
            FindModuleEntry(process, kProcess, module, entry);
            const DWORD size = provider.ConsumeIntegralInRange<DWORD>(0, 300);
            const auto wide = std::make_unique<WCHAR[]>(size);
            Require(ReadModuleBaseNameW(process, kProcess, module, wide.get(), size) <= size);
            const auto narrow = std::make_unique<char[]>(size);
            const DWORD read = ReadModuleBaseNameA(process, kProcess, module, narrow.get(), size);
            Require(read <= size);
        }
    }
}

void ListIds(FuzzedProcess& process, FuzzedDataProvider& provider)
{
    const DWORD room = provider.ConsumeIntegralInRange<DWORD>(0, 64);
    const auto ids = std::make_unique<DWORD[]>(room);
    DWORD stored = 0;
    if (ListProcessIds(process, ids.get(), 4 * room, &stored))
        Require(stored <= 4 * room && stored % 4 == 0);
}

// /proc/PID/maps as the process's mappings make it, and the image built
// from it walked as the platform walks it.
void WalkMapsImage(FuzzedDataProvider& provider)
{
    const std::string executable = provider.ConsumeRandomLengthString(200);
    const std::string maps = provider.ConsumeRemainingBytesAsString();
    const zx::kernel32::ProcessImage image(zx::kernel32::ModuleFilesOf(executable, maps));
    FuzzedProcess process;
    process.image = &image;
    DWORD modules[64];
    DWORD needed = 0;
    if (!ListProcessModules(process, kProcess, modules, sizeof modules, &needed))
        return;
    for (DWORD i = 0; i < std::min<DWORD>(64, needed / 4); ++i) {
        char name[300];
        ReadModuleBaseNameA(process, kProcess, modules[i], name, sizeof name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    if (provider.ConsumeBool()) {
        WalkMapsImage(provider);
        return 0;
    }
    FuzzedProcess process;
    process.records = provider.ConsumeBytes<BYTE>(provider.ConsumeIntegralInRange<std::size_t>(0, 4096));
    process.memory = provider.ConsumeBytes<BYTE>(provider.ConsumeIntegralInRange<std::size_t>(0, 16384));
    process.environmentBlock = kImageBase + provider.ConsumeIntegralInRange<DWORD>(0, 64);
    ListIds(process, provider);
    WalkModules(process, provider);
    return 0;
}
