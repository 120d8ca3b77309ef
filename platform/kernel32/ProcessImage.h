#pragma once
// The 32-bit memory image of a process as the platform's process walks
// expect it: an environment block, loader data and the in-memory-order
// module list with 72-byte entries and UTF-16 names. Built from plain data
// so it can be checked without /proc.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel32/WinTypes.h"

namespace zx::kernel32 {

// One mapped image file of a process, in the order its modules are listed.
struct ModuleFile {
    std::string path;  // as /proc shows it, without " (deleted)"
    DWORD sizeOfImage; // span of its mappings, clamped to 32 bits
};

class ProcessImage {
public:
    static constexpr DWORD kEnvironmentBlock = 0x7FFDF000;
    static constexpr DWORD kLoaderData = 0x00140000;
    static constexpr DWORD kImageBase = 0x00400000;
    static constexpr DWORD kFirstLibraryBase = 0x10000000;
    static constexpr DWORD kLibraryBaseStep = 0x00010000;
    static constexpr DWORD kEntrySize = 72;

    // modules[0] is the main executable; the rest follow in the list's order.
    // Modules beyond what the 32-bit address plan holds are left out.
    explicit ProcessImage(std::span<const ModuleFile> modules);

    // All of [address, address + count) or nothing.
    enum class ReadResult { Ok, NotMapped, Partial };
    ReadResult read(std::uint64_t address, std::span<BYTE> out) const;

    static constexpr std::size_t maxModules()
    {
        return 1 + (std::size_t{kEnvironmentBlock} - kFirstLibraryBase) / kLibraryBaseStep;
    }

private:
    struct Region {
        DWORD base;
        std::vector<BYTE> bytes;
    };
    std::vector<Region> m_regions;
};

} // namespace zx::kernel32
