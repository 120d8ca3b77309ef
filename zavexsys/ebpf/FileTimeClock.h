#pragma once
// Kernel records carry CLOCK_MONOTONIC nanoseconds; events carry UTC
// FILETIMEs. The offset between the two clocks is taken once per capture so
// every record converts with the same arithmetic and times never step back.
#include <cstdint>

namespace zavexsys::ebpf {

// 100-ns intervals from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t kFileTimeOfUnixEpoch = 116444736000000000ull;

struct FileTimeClock {
    std::int64_t realtimeMinusMonotonicNs = 0;

    // The offset now, read between two monotonic readings so it is off by at
    // most half the time one realtime reading takes.
    static FileTimeClock now();
    std::uint64_t fileTimeOf(std::uint64_t monotonicNs) const;
};

} // namespace zavexsys::ebpf
