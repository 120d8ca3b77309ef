#pragma once
// Small blocks for a list's cell texts, carved out of large chunks mapped
// from the system and named by 32-bit handles: no header per block, freed
// blocks reused by size, and every chunk given back to the system by clear().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zx::comctl32 {

class CellArena {
public:
    using Handle = std::uint32_t; // 0: no block

    CellArena() = default;
    CellArena(const CellArena&) = delete;
    CellArena& operator=(const CellArena&) = delete;
    ~CellArena();

    Handle allocate(size_t bytes);
    // `bytes` as given to allocate().
    void release(Handle block, size_t bytes);
    // Inline: a list's every cell read asks for its row's block.
    unsigned char* data(Handle block)
    {
        if (block & kLarge) [[unlikely]]
            return m_large[block & ~kLarge].get();
        return m_chunks[block >> kChunkShift] + size_t{block & (kChunkUnits - 1)} * kUnit;
    }
    const unsigned char* data(Handle block) const { return const_cast<CellArena*>(this)->data(block); }
    // Frees every block and unmaps every chunk.
    void clear();
    // Bytes taken from the system (chunks and oversized blocks).
    size_t bytesHeld() const;

private:
    static constexpr size_t kUnit = 4;
    static constexpr int kChunkShift = 18; // units per chunk: 1 MiB chunks
    static constexpr std::uint32_t kChunkUnits = 1u << kChunkShift;
    static constexpr std::uint32_t kMaxSmallUnits = kChunkUnits / 4;
    static constexpr Handle kLarge = 0x8000'0000u;

    static std::uint32_t unitsOf(size_t bytes)
    {
        return bytes == 0 ? 1 : static_cast<std::uint32_t>((bytes + kUnit - 1) / kUnit);
    }
    Handle allocateLarge(size_t bytes);
    Handle carve(std::uint32_t units);

    std::vector<unsigned char*> m_chunks;
    std::uint32_t m_used = kChunkUnits; // units used of the last chunk
    std::vector<Handle> m_freeBySize;   // head of a free list per unit count
    std::vector<std::unique_ptr<unsigned char[]>> m_large;
    std::vector<size_t> m_largeSizes;
    std::vector<Handle> m_freeLarge;
};

} // namespace zx::comctl32
