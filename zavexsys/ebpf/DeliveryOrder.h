#pragma once
// A drain reads the per-CPU rings one after another: each ring's records come
// in time order, the rings one after the other. Delivery must be in time
// order per process even when it moves between CPUs.
#include "zavexsys/core/Engine.h"

#include <cstdint>
#include <vector>

namespace zavexsys::ebpf {

// Puts `pending` in time order (equal times keep their order) and returns how
// many are at or before `cutoff`, the time the drain began: those can go out.
// Later ones wait for the next drain, since a ring read early in this one may
// yet receive records older than them.
std::size_t OrderForDelivery(std::vector<CapturedEvent>& pending, std::uint64_t cutoff);

} // namespace zavexsys::ebpf
