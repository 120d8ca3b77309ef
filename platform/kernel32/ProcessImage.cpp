/*
 * Lays out, as plain little-endian bytes, what a 32-bit process walk would read from another
 * process. The constructor gives each module a made-up base address, has LoaderDataWriter produce
 * the loader-data region, then adds a small environment block pointing at it. Pointers inside the
 * bytes are addresses in that pretend space, so read() can serve a walker by plain range lookup.
 * Module bases appear only as values: no region backs them, and reading there gives NotMapped.
 */
#include "platform/kernel32/ProcessImage.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel32/LittleEndian.h"
#include "platform/kernel32/Utf.h"

namespace zx::kernel32 {
namespace {

// Loader data: three list heads (load, memory and initialisation order).
constexpr DWORD kLoadOrderHead = 12;
constexpr DWORD kMemoryOrderHead = 20;
constexpr DWORD kInitOrderHead = 28;
constexpr DWORD kLoaderDataSize = 40; // 36 used, rounded up so entries are 8-aligned

// Module entry fields.
constexpr DWORD kLoadOrderLinks = 0;
constexpr DWORD kMemoryOrderLinks = 8;
constexpr DWORD kBase = 24;
constexpr DWORD kSizeOfImage = 32;
constexpr DWORD kFullName = 36;
constexpr DWORD kBaseName = 44;
constexpr DWORD kLoadCount = 56;

constexpr DWORD kEnvironmentBlockSize = 32;
constexpr DWORD kEnvironmentImageBase = 8;
constexpr DWORD kEnvironmentLoaderData = 12;

// A counted string's lengths are 16-bit byte counts that include room for
// the terminator in the maximum.
constexpr std::size_t kMaxNameUnits = 0x7FFE;

// The limit keeps both 16-bit byte counts in range: 0x7FFE units give a length of 65532 and a
// maximum of 65534, while 0x7FFF would make the maximum 65536, which wraps to 0.
std::u16string NameUnits(std::string_view text)
{
    std::u16string units = Utf8ToUtf16(text).value_or(std::u16string{});
    if (units.size() > kMaxNameUnits)
        units.resize(kMaxNameUnits);
    return units;
}

// "/usr/lib/libc.so" gives "libc.so"; a path without a slash is returned whole. The view points
// into the caller's string.
std::string_view BaseNameOf(std::string_view path)
{
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Builds the loader-data region: loader data, the entries, then the names.
class LoaderDataWriter {
public:
    // Header and entries get their full size up front, because the links depend only on the module
    // count. Names are appended later, so entry offsets never move.
    explicit LoaderDataWriter(std::size_t modules)
        : m_modules(modules), m_bytes(kLoaderDataSize + modules * ProcessImage::kEntrySize)
    {
        WriteLittleEndian<DWORD>(m_bytes, 0, 36);
        WriteLittleEndian<DWORD>(m_bytes, 4, 1);
        linkList(kLoadOrderHead, kLoadOrderLinks);
        linkList(kMemoryOrderHead, kMemoryOrderLinks);
        // No entry is on the initialisation-order list: its head points to itself.
        WriteLittleEndian<DWORD>(m_bytes, kInitOrderHead, ProcessImage::kLoaderData + kInitOrderHead);
        WriteLittleEndian<DWORD>(m_bytes, kInitOrderHead + 4, ProcessImage::kLoaderData + kInitOrderHead);
    }

    // Expects index below the module count given to the constructor. Call it once per entry, since
    // each call appends two more names.
    void describe(std::size_t index, DWORD base, const ModuleFile& file)
    {
        std::size_t entry = entryOffset(index);
        WriteLittleEndian<DWORD>(m_bytes, entry + kBase, base);
        WriteLittleEndian<DWORD>(m_bytes, entry + kSizeOfImage, file.sizeOfImage);
        WriteLittleEndian<WORD>(m_bytes, entry + kLoadCount, 0xFFFF);
        putName(entry + kFullName, NameUnits(file.path));
        putName(entry + kBaseName, NameUnits(BaseNameOf(file.path)));
    }

    // Leaves the writer without its bytes, so it must be the last call.
    std::vector<BYTE> take() { return std::move(m_bytes); }

private:
    std::size_t entryOffset(std::size_t index) const { return kLoaderDataSize + index * ProcessImage::kEntrySize; }
    DWORD addressOf(std::size_t offset) const { return ProcessImage::kLoaderData + static_cast<DWORD>(offset); }

    // Each link holds the address of the next (or previous) entry's link of
    // the same list; the head closes the circle.
    void linkList(DWORD head, DWORD linkOffset)
    {
        // Index m_modules stands for the head, which closes the ring. With two modules, the
        // memory-order links run 0x00140014, 0x00140030, 0x00140078 and back; with none, the head
        // points to itself.
        auto linkAt = [&](std::size_t index) { return index == m_modules ? head : entryOffset(index) + linkOffset; };
        std::size_t previous = head;
        for (std::size_t index = 0; index <= m_modules; ++index) {
            std::size_t link = linkAt(index);
            WriteLittleEndian<DWORD>(m_bytes, previous, addressOf(link));
            WriteLittleEndian<DWORD>(m_bytes, link + 4, addressOf(previous));
            previous = link;
        }
    }

    // Fills an 8-byte counted string: length, maximum, address. Five units give 10 and 12. The
    // field is passed as an offset because the resize may move the buffer; the resize also
    // zero-fills the terminator.
    void putName(std::size_t field, const std::u16string& units)
    {
        std::size_t text = (m_bytes.size() + 3) & ~std::size_t{3};
        m_bytes.resize(text + 2 * (units.size() + 1));
        for (std::size_t i = 0; i < units.size(); ++i)
            WriteLittleEndian<WORD>(m_bytes, text + 2 * i, units[i]);
        WriteLittleEndian<WORD>(m_bytes, field, static_cast<WORD>(2 * units.size()));
        WriteLittleEndian<WORD>(m_bytes, field + 2, static_cast<WORD>(2 * units.size() + 2));
        WriteLittleEndian<DWORD>(m_bytes, field + 4, addressOf(text));
    }

    std::size_t m_modules;
    std::vector<BYTE> m_bytes;
};

} // namespace

ProcessImage::ProcessImage(std::span<const ModuleFile> modules)
{
    modules = modules.first(std::min(modules.size(), maxModules()));
    LoaderDataWriter loader(modules.size());
    for (std::size_t i = 0; i < modules.size(); ++i) {
        // The cap from maxModules() keeps the last library at 0x7FFC0000, below the environment
        // block.
        DWORD base = i == 0 ? kImageBase : kFirstLibraryBase + static_cast<DWORD>(i - 1) * kLibraryBaseStep;
        loader.describe(i, base, modules[i]);
    }
    m_regions.push_back({kLoaderData, loader.take()});

    std::vector<BYTE> environment(kEnvironmentBlockSize);
    WriteLittleEndian<DWORD>(environment, kEnvironmentImageBase, modules.empty() ? 0 : kImageBase);
    WriteLittleEndian<DWORD>(environment, kEnvironmentLoaderData, kLoaderData);
    m_regions.push_back({kEnvironmentBlock, std::move(environment)});
}

ProcessImage::ReadResult ProcessImage::read(std::uint64_t address, std::span<BYTE> out) const
{
    if (out.empty())
        return ReadResult::Ok;
    for (const Region& region : m_regions) {
        // The sum is computed in 64 bits, so a region's end cannot wrap.
        if (address < region.base || address >= region.base + region.bytes.size())
            continue;
        std::uint64_t offset = address - region.base;
        // Eight bytes at 0x7FFDF01C start at offset 28 of the 32-byte block, leaving 4, so the
        // result is Partial and out stays untouched.
        if (out.size() > region.bytes.size() - offset)
            return ReadResult::Partial;
        std::memcpy(out.data(), region.bytes.data() + offset, out.size());
        return ReadResult::Ok;
    }
    return ReadResult::NotMapped;
}

} // namespace zx::kernel32
