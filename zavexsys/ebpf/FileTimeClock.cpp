/*
 * Turns monotonic nanoseconds into FILETIMEs: now() measures the offset to UTC, and fileTimeOf()
 * adds it and rescales to 100-ns units.
 */
#include "zavexsys/ebpf/FileTimeClock.h"

#include <ctime>

namespace zavexsys::ebpf {
namespace {

std::int64_t Nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

FileTimeClock FileTimeClock::now()
{
    const auto before = Nanoseconds(CLOCK_MONOTONIC);
    const auto realtime = Nanoseconds(CLOCK_REALTIME);
    const auto after = Nanoseconds(CLOCK_MONOTONIC);
    // With monotonic readings of 1000 and 1200 around a realtime of 5000, the midpoint is 1100 and
    // the offset 3900.
    return {realtime - (before + (after - before) / 2)};
}

std::uint64_t FileTimeClock::fileTimeOf(std::uint64_t monotonicNs) const
{
    const auto unixNs = static_cast<std::int64_t>(monotonicNs) + realtimeMinusMonotonicNs;
    // A time before 1970 becomes the epoch itself, since the cast to unsigned would turn it into a
    // huge one.
    if (unixNs < 0)
        return kFileTimeOfUnixEpoch;
    return kFileTimeOfUnixEpoch + static_cast<std::uint64_t>(unixNs) / 100;
}

} // namespace zavexsys::ebpf
