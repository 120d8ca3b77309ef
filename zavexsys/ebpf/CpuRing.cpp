/*
 * Maps a kernel ring buffer into this process and reads and moves its positions in shared memory.
 * Positions are byte counts that keep growing and are masked to find an offset in the data.
 * Acquire loads and the release store keep records from being read before they are complete or
 * overwritten while still in use.
 */
#include "zavexsys/ebpf/CpuRing.h"

#include <atomic>
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace zavexsys::ebpf {

int CpuRing::Map(int fd, std::uint32_t bytes, std::unique_ptr<CpuRing>& ring)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    auto mapped = std::make_unique<CpuRing>();
    // The kernel's layout: the consumer's position on the first page (ours to
    // write), the producer's on the second, then the data, mapped twice.
    void* consumer = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (consumer == MAP_FAILED)
        return -errno;
    // Stored at once, so the destructor unmaps this page if the second mapping fails.
    mapped->m_consumerPage = consumer;
    mapped->m_consumerLength = page;
    const std::size_t producerLength = page + 2 * static_cast<std::size_t>(bytes);
    void* producer = mmap(nullptr, producerLength, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(page));
    if (producer == MAP_FAILED)
        return -errno;
    mapped->m_producerArea = producer;
    mapped->m_producerLength = producerLength;
    mapped->m_data = static_cast<const std::uint8_t*>(producer) + page;
    // Works only for a power of two: with 4096 bytes the mask is 4095, and position 4104 falls at
    // offset 8.
    mapped->m_mask = bytes - 1;
    ring = std::move(mapped);
    return 0;
}

CpuRing::~CpuRing()
{
    if (m_producerArea)
        munmap(m_producerArea, m_producerLength);
    if (m_consumerPage)
        munmap(m_consumerPage, m_consumerLength);
}

std::uint64_t CpuRing::producerPosition() const
{
    return std::atomic_ref<std::uint64_t>(*static_cast<std::uint64_t*>(m_producerArea)).load(std::memory_order_acquire);
}

std::uint64_t CpuRing::consumerPosition() const
{
    // Relaxed is enough, as the kernel only reads this position.
    return std::atomic_ref<std::uint64_t>(*static_cast<std::uint64_t*>(m_consumerPage)).load(std::memory_order_relaxed);
}

void CpuRing::releaseTo(std::uint64_t position)
{
    std::atomic_ref<std::uint64_t>(*static_cast<std::uint64_t*>(m_consumerPage)).store(position, std::memory_order_release);
}

std::uint32_t CpuRing::headerAt(std::uint64_t position) const
{
    // The cast is for atomic_ref; the mapping is read-only, so a store through it would fault.
    auto* header = const_cast<std::uint32_t*>(reinterpret_cast<const std::uint32_t*>(m_data + (position & m_mask)));
    return std::atomic_ref<std::uint32_t>(*header).load(std::memory_order_acquire);
}

} // namespace zavexsys::ebpf
