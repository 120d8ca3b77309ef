/*
 * Puts a drain's events in time order and counts those that may go out. MergeSortedRuns() finds
 * the stretches that already ascend and merges neighbours until one is left. OrderForDelivery()
 * then searches the sorted result for the cutoff; an empty list gives 0.
 */
#include "zavexsys/ebpf/DeliveryOrder.h"

#include <algorithm>

namespace zavexsys::ebpf {
namespace {

bool Earlier(const CapturedEvent& a, const CapturedEvent& b) { return a.fileTime < b.fileTime; }

// Merges the runs that are already in order, pairwise: a drain holds about
// one run per busy CPU, so this is cheaper than sorting from scratch.
void MergeSortedRuns(std::vector<CapturedEvent>& events)
{
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 1; i < events.size(); ++i)
        if (Earlier(events[i], events[i - 1]))
            starts.push_back(i);
    // Each pass halves the number of runs, rounding up. With 8 events and starts {0, 3, 5}, the
    // first pass merges [0,3) with [3,5) and carries the run at 5 over; the second merges [0,5)
    // with [5,8).
    while (starts.size() > 1) {
        std::vector<std::size_t> merged;
        for (std::size_t run = 0; run < starts.size(); run += 2) {
            merged.push_back(starts[run]);
            if (run + 1 < starts.size()) {
                const std::size_t end = run + 2 < starts.size() ? starts[run + 2] : events.size();
                // The merge is stable and joins neighbours only, which is what keeps equal times
                // in their order.
                std::inplace_merge(events.begin() + static_cast<std::ptrdiff_t>(starts[run]),
                                   events.begin() + static_cast<std::ptrdiff_t>(starts[run + 1]),
                                   events.begin() + static_cast<std::ptrdiff_t>(end), Earlier);
            }
        }
        starts = std::move(merged);
    }
}

} // namespace

std::size_t OrderForDelivery(std::vector<CapturedEvent>& pending, std::uint64_t cutoff)
{
    MergeSortedRuns(pending);
    const auto firstLater =
        std::upper_bound(pending.begin(), pending.end(), cutoff,
                         [](std::uint64_t time, const CapturedEvent& e) { return time < e.fileTime; });
    return static_cast<std::size_t>(firstLater - pending.begin());
}

} // namespace zavexsys::ebpf
