#pragma once
#include "zavexsys/bpf/ZavexRecord.h"

#include <bit>
#include <cstdint>

namespace zavexsys::ebpf {

// Bytes of each CPU's ring: a power of two (the kernel requires it), at
// least the minimum, and together at least the total.
constexpr std::uint32_t CpuRingBytes(int cpus)
{
    const std::uint32_t share = cpus > 0 ? (ZAVEX_TOTAL_RING_BYTES + static_cast<std::uint32_t>(cpus) - 1) /
                                               static_cast<std::uint32_t>(cpus)
                                         : ZAVEX_TOTAL_RING_BYTES;
    return std::bit_ceil(share < ZAVEX_MIN_CPU_RING_BYTES ? ZAVEX_MIN_CPU_RING_BYTES : share);
}

} // namespace zavexsys::ebpf
