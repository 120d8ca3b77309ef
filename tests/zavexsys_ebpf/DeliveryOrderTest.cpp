/*
 * Checks the step that puts records read ring by ring into time order and tells how many of them
 * may be delivered now. The vector is sorted in place as a whole, and the returned number is the
 * length of its leading part up to the cutoff. What lies behind that part stays pending.
 */
#include "zavexsys/ebpf/DeliveryOrder.h"

#include <gtest/gtest.h>

namespace zavexsys::ebpf {
namespace {

// Events as (call number, time); the call number tells equal times apart.
std::vector<CapturedEvent> Events(std::initializer_list<std::pair<std::uint16_t, std::uint64_t>> list)
{
    std::vector<CapturedEvent> events;
    for (const auto& [call, time] : list)
        events.push_back({call, 7, time});
    return events;
}

std::vector<std::uint16_t> Calls(const std::vector<CapturedEvent>& events)
{
    std::vector<std::uint16_t> calls;
    for (const auto& event : events)
        calls.push_back(event.callNumber);
    return calls;
}

TEST(DeliveryOrderTest, RingsReadOneAfterAnotherComeOutInTimeOrderUpToTheCutoff)
{
    struct Case {
        const char* behaviour;
        std::vector<CapturedEvent> pending;
        std::uint64_t cutoff;
        std::vector<std::uint16_t> order;
        std::size_t ready;
    };
    // With times 30, 10, 40, 20 and a cutoff of 25, all four are sorted but only 10 and 20 are
    // ready. The cutoff itself is included, and the sort has to be stable.
    const std::vector<Case> cases = {
        {"nothing pending", {}, 100, {}, 0},
        {"one ring, all before the cutoff", Events({{1, 10}, {2, 20}, {3, 30}}), 100, {1, 2, 3}, 3},
        {"three rings interleave",
         Events({{1, 10}, {4, 40}, {2, 20}, {5, 50}, {3, 30}, {6, 60}}),
         100,
         {1, 2, 3, 4, 5, 6},
         6},
        {"records after the cutoff wait", Events({{3, 30}, {1, 10}, {4, 40}, {2, 20}}), 25, {1, 2, 3, 4}, 2},
        {"a record at the cutoff goes", Events({{1, 25}, {2, 26}}), 25, {1, 2}, 1},
        {"equal times keep their order", Events({{1, 10}, {2, 10}, {9, 5}, {3, 10}}), 100, {9, 1, 2, 3}, 4},
        {"everything after the cutoff", Events({{2, 60}, {1, 50}}), 40, {1, 2}, 0},
    };
    // Each case is copied because ordering changes its pending events.
    for (auto c : cases) {
        const std::size_t ready = OrderForDelivery(c.pending, c.cutoff);
        EXPECT_EQ(Calls(c.pending), c.order) << c.behaviour;
        EXPECT_EQ(ready, c.ready) << c.behaviour;
    }
}

} // namespace
} // namespace zavexsys::ebpf
