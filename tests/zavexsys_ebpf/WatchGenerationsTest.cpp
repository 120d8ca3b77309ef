/*
 * Checks how a list of watched ids replaces the one before it without the two ever mixing.
 * StageWatchGeneration marks the ids for the generation after the live one, and WatchedUnder reads
 * back the whole set for either number, so a test can compare the old and the new set on the same
 * stamps.
 */
#include "zavexsys/ebpf/WatchGenerations.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zavexsys::ebpf {
namespace {

std::set<std::uint16_t> WatchedUnder(const std::vector<zavex_watch_stamps>& stamps, std::uint64_t generation)
{
    std::set<std::uint16_t> watched;
    for (std::size_t id = 0; id < stamps.size(); ++id)
        if (IsWatchedUnder(stamps, generation, static_cast<std::uint16_t>(id)))
            watched.insert(static_cast<std::uint16_t>(id));
    return watched;
}

TEST(WatchGenerationsTest, NothingIsWatchedBeforeTheFirstList)
{
    const std::vector<zavex_watch_stamps> stamps(16, zavex_watch_stamps{});
    EXPECT_TRUE(WatchedUnder(stamps, 1).empty());
}

// Each step stages a list while the previous generation is live: the live set
// must stay whole until the new generation is published, and the new one must
// be exactly the list.
TEST(WatchGenerationsTest, EachListReplacesThePreviousWholeAndAtOnce)
{
    // The lists overlap, go empty, repeat an id, bring back an earlier list and touch both ends of
    // the 16-entry map. While {2, 3, 4} is staged as generation 3, generation 2 must still show 1,
    // 2 and 3, with 4 not yet in it.
    const std::vector<std::vector<std::uint16_t>> lists = {
        {1, 2, 3}, {2, 3, 4}, {}, {1}, {1, 1, 5}, {5, 7}, {2, 3, 4}, {15, 0},
    };
    std::vector<zavex_watch_stamps> stamps(16, zavex_watch_stamps{});
    std::uint64_t live = 1;
    std::set<std::uint16_t> liveSet;
    for (const auto& list : lists) {
        const std::uint64_t next = StageWatchGeneration(stamps, live, list);
        EXPECT_EQ(next, live + 1);
        EXPECT_EQ(WatchedUnder(stamps, live), liveSet) << "the live set changed while staging";
        liveSet = std::set<std::uint16_t>(list.begin(), list.end());
        EXPECT_EQ(WatchedUnder(stamps, next), liveSet);
        live = next;
    }
}

TEST(WatchGenerationsTest, IdsBeyondTheMapAreIgnored)
{
    std::vector<zavex_watch_stamps> stamps(8, zavex_watch_stamps{});
    // Eight stamps hold ids 0 to 7, so 8 is the first one outside; looking up 65535 must answer
    // false too.
    const std::vector<std::uint16_t> list = {3, 8, 65535};
    const auto next = StageWatchGeneration(stamps, 1, list);
    EXPECT_EQ(WatchedUnder(stamps, next), (std::set<std::uint16_t>{3}));
    EXPECT_FALSE(IsWatchedUnder(stamps, next, 65535));
}

} // namespace
} // namespace zavexsys::ebpf
