#pragma once
// The reading side of the per-CPU rings (layout in zavexsys/ebpf/ZavexRecord.h),
// as functions on the bytes of the mapped array, so the protocol can be
// tested without a kernel. The reader tells the program how far it has read
// once per drain, not once per record: every such store takes a cache line
// the producing CPU reads on each record.
#include "zavexsys/ebpf/ZavexRecord.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace zavexsys::ebpf {

// Bytes of one CPU's ring holding `slots` records (a power of two).
constexpr std::size_t CpuRingBytes(std::size_t slots)
{
    return sizeof(zavex_ring_header) + slots * sizeof(zavex_record);
}

// Records each CPU's ring holds when there are `cpus`: a power of two, the
// rings together at least the total, each within the minimum and maximum.
constexpr std::uint32_t CpuRingSlots(int cpus)
{
    constexpr std::uint32_t totalSlots = ZAVEX_TOTAL_RING_BYTES / sizeof(zavex_record);
    const auto share =
        cpus > 0 ? (totalSlots + static_cast<std::uint32_t>(cpus) - 1) / static_cast<std::uint32_t>(cpus) : totalSlots;
    return std::clamp(std::bit_ceil(share), ZAVEX_MIN_RING_SLOTS, ZAVEX_MAX_RING_SLOTS);
}

namespace detail {

inline std::atomic_ref<std::uint64_t> Position(std::byte* ring, std::size_t offset)
{
    return std::atomic_ref<std::uint64_t>(*reinterpret_cast<std::uint64_t*>(ring + offset));
}

} // namespace detail

// Calls visit(record) for every record written since the last drain, oldest
// first, then hands their slots back to the program. Returns the count of
// records the program found no room for since it was loaded.
template <typename Visit>
std::uint64_t DrainCpuRing(std::span<std::byte> ring, Visit&& visit)
{
    using detail::Position;
    const std::size_t slots = (ring.size() - sizeof(zavex_ring_header)) / sizeof(zavex_record);
    std::byte* base = ring.data();
    const std::uint64_t produced =
        Position(base, offsetof(zavex_ring_header, produced)).load(std::memory_order_acquire);
    const std::uint64_t lost = Position(base, offsetof(zavex_ring_header, lost)).load(std::memory_order_relaxed);
    auto consumedAt = Position(base, offsetof(zavex_ring_header, consumed));
    const std::uint64_t consumed = consumedAt.load(std::memory_order_relaxed);
    const std::byte* records = base + sizeof(zavex_ring_header);
    for (std::uint64_t position = consumed; position < produced; ++position) {
        zavex_record record;
        std::memcpy(&record, records + (position & (slots - 1)) * sizeof(zavex_record), sizeof record);
        visit(record);
    }
    // Release: the program may reuse the slots only after they were read.
    consumedAt.store(produced, std::memory_order_release);
    return lost;
}

// Drains every CPU's ring of the array `area` (rings of `ringBytes` each, one
// after another); returns the records lost on all CPUs since the load.
template <typename Visit>
std::uint64_t DrainCpuRings(std::span<std::byte> area, std::size_t ringBytes, Visit&& visit)
{
    std::uint64_t lost = 0;
    for (std::size_t at = 0; at + ringBytes <= area.size(); at += ringBytes)
        lost += DrainCpuRing(area.subspan(at, ringBytes), visit);
    return lost;
}

} // namespace zavexsys::ebpf
