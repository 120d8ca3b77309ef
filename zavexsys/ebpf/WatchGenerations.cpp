#include "zavexsys/ebpf/WatchGenerations.h"

#include <atomic>

namespace zavexsys::ebpf {

std::uint64_t StageWatchGeneration(std::span<zavex_watch_stamps> stamps, std::uint64_t current,
                                   std::span<const std::uint16_t> ids)
{
    const std::uint64_t next = current + 1;
    for (const auto id : ids) {
        if (id >= stamps.size())
            continue;
        // The kernel may read this entry at any time; the store must be whole.
        std::atomic_ref<__u64>(stamps[id].stamp[next & 1]).store(next, std::memory_order_relaxed);
    }
    return next;
}

bool IsWatchedUnder(std::span<const zavex_watch_stamps> stamps, std::uint64_t generation, std::uint16_t id)
{
    return id < stamps.size() && stamps[id].stamp[generation & 1] == generation;
}

} // namespace zavexsys::ebpf
