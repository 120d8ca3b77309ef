#pragma once
// The watched set in the kernel is a stamp array indexed by the wire's 16-bit
// process id plus a generation counter (see zavexsys/ebpf/ZavexRecord.h).
// These functions are the user side's half of that protocol, kept apart from
// the mapping so the rule can be tested without a kernel.
#include "zavexsys/ebpf/ZavexRecord.h"

#include <cstdint>
#include <span>

namespace zavexsys::ebpf {

// Stamps `ids` under the generation after `current`, touching only the slot
// that `current` does not read, and returns that generation. The caller
// publishes it; until then the kernel keeps seeing the current set whole.
std::uint64_t StageWatchGeneration(std::span<zavex_watch_stamps> stamps, std::uint64_t current,
                                   std::span<const std::uint16_t> ids);

// The kernel program's test, restated for tests.
bool IsWatchedUnder(std::span<const zavex_watch_stamps> stamps, std::uint64_t generation, std::uint16_t id);

} // namespace zavexsys::ebpf
