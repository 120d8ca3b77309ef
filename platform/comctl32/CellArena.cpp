/*
 * Hands out memory for small texts as numbered blocks cut from 1 MiB chunks, with larger requests
 * going to the heap one by one. An allocation first looks in the free list of its size, then cuts
 * from the last chunk, and maps a new chunk when that one is too full. A released block stores the
 * link to the next free one in its own first bytes, so the caller must pass back the same byte
 * count for it to land in the right list.
 */
#include "platform/comctl32/CellArena.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

namespace zx::comctl32 {
namespace {

constexpr size_t kChunkBytes = size_t{1} << 20;

unsigned char* MapChunk()
{
    void* p = mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<unsigned char*>(p);
}

} // namespace

CellArena::~CellArena() { clear(); }

CellArena::Handle CellArena::carve(std::uint32_t units)
{
    // The new block must lie within one chunk, so a tail too short for it is left behind.
    if (m_used + units > kChunkUnits) {
        if (m_chunks.size() >= (kLarge >> kChunkShift))
            throw std::bad_alloc();
        m_chunks.push_back(MapChunk());
        // Handle 0 stays "no block": the first unit of the first chunk is never given out.
        m_used = m_chunks.size() == 1 ? 1 : 0;
    }
    // The chunk's index sits above the 18 bits of the unit offset: unit 5 of the second chunk is
    // (1 << 18) | 5 = 262149.
    const Handle block = static_cast<Handle>(((m_chunks.size() - 1) << kChunkShift) | m_used);
    m_used += units;
    return block;
}

CellArena::Handle CellArena::allocate(size_t bytes)
{
    // Sizes round up to units of 4 bytes, so 10 bytes take 3 units. The smallest block is
    // therefore just big enough for the handle that links a free one.
    const std::uint32_t units = unitsOf(bytes);
    if (units > kMaxSmallUnits)
        return allocateLarge(bytes);
    if (units < m_freeBySize.size() && m_freeBySize[units] != 0) {
        const Handle block = m_freeBySize[units];
        std::memcpy(&m_freeBySize[units], data(block), sizeof(Handle));
        return block;
    }
    return carve(units);
}

CellArena::Handle CellArena::allocateLarge(size_t bytes)
{
    // Allocated before the lists are touched, so a failure here leaves them as they were.
    auto memory = std::make_unique_for_overwrite<unsigned char[]>(bytes);
    if (!m_freeLarge.empty()) {
        const Handle block = m_freeLarge.back();
        m_freeLarge.pop_back();
        m_large[block & ~kLarge] = std::move(memory);
        m_largeSizes[block & ~kLarge] = bytes;
        return block;
    }
    m_large.push_back(std::move(memory));
    m_largeSizes.push_back(bytes);
    return static_cast<Handle>(kLarge | (m_large.size() - 1));
}

void CellArena::release(Handle block, size_t bytes)
{
    if (block == 0)
        return;
    if (block & kLarge) {
        m_large[block & ~kLarge].reset();
        m_largeSizes[block & ~kLarge] = 0;
        m_freeLarge.push_back(block);
        return;
    }
    const std::uint32_t units = unitsOf(bytes);
    if (units >= m_freeBySize.size())
        m_freeBySize.resize(units + 1, 0);
    std::memcpy(data(block), &m_freeBySize[units], sizeof(Handle));
    m_freeBySize[units] = block;
}

void CellArena::clear()
{
    for (unsigned char* chunk : m_chunks)
        munmap(chunk, kChunkBytes);
    std::vector<unsigned char*>().swap(m_chunks);
    // Marks the last chunk as full, so that the next carve() maps one instead of indexing the
    // emptied list.
    m_used = kChunkUnits;
    std::vector<Handle>().swap(m_freeBySize);
    std::vector<std::unique_ptr<unsigned char[]>>().swap(m_large);
    std::vector<size_t>().swap(m_largeSizes);
    std::vector<Handle>().swap(m_freeLarge);
}

size_t CellArena::bytesHeld() const
{
    size_t bytes = m_chunks.size() * kChunkBytes;
    for (size_t size : m_largeSizes)
        bytes += size;
    return bytes;
}

} // namespace zx::comctl32
