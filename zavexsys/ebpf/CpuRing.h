#pragma once
// The reading side of one CPU's ring, mapped into this process. Unlike the
// library's reader, it tells the kernel how far it has read once per drain,
// not once per record: every such store takes the cache line that the
// producing CPU reads on each reservation, which made the drain the limit
// of a busy capture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace zavexsys::ebpf {

class CpuRing {
public:
    // Maps the ring behind `fd`, whose data area is `bytes` long; negative
    // errno on failure.
    static int Map(int fd, std::uint32_t bytes, std::unique_ptr<CpuRing>& ring);
    CpuRing() = default; // unmapped until Map fills it
    ~CpuRing();
    CpuRing(const CpuRing&) = delete;
    CpuRing& operator=(const CpuRing&) = delete;

    // Calls visit(record) for every committed record, oldest first, and then
    // releases their room to the kernel.
    template <typename Visit>
    void drain(Visit&& visit);

private:
    std::uint64_t producerPosition() const;
    std::uint64_t consumerPosition() const;
    void releaseTo(std::uint64_t position);
    // The length word of the record header at `position`, read with acquire.
    std::uint32_t headerAt(std::uint64_t position) const;

    void* m_consumerPage = nullptr;
    std::size_t m_consumerLength = 0;
    void* m_producerArea = nullptr;
    std::size_t m_producerLength = 0;
    const std::uint8_t* m_data = nullptr; // mapped twice: a wrapped record reads whole
    std::uint64_t m_mask = 0;
};

template <typename Visit>
void CpuRing::drain(Visit&& visit)
{
    constexpr std::uint32_t kBusy = 1u << 31;
    constexpr std::uint32_t kDiscarded = 1u << 30;
    constexpr std::uint32_t kHeaderBytes = 8;

    std::uint64_t position = consumerPosition();
    const std::uint64_t end = producerPosition();
    while (position < end) {
        const std::uint32_t header = headerAt(position);
        if (header & kBusy)
            break; // reserved, not yet submitted: the rest waits for it
        const std::uint32_t length = header & ~(kBusy | kDiscarded);
        if (!(header & kDiscarded))
            visit(std::span<const std::uint8_t>(m_data + (position & m_mask) + kHeaderBytes, length));
        position += (length + kHeaderBytes + 7) & ~std::uint64_t{7};
    }
    releaseTo(position);
}

} // namespace zavexsys::ebpf
