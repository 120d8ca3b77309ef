/*
 * Checks the conversion of CLOCK_MONOTONIC readings to FILETIME values, first with fixed offsets
 * and exact results, then with an offset taken from the running system's clocks.
 */
#include "zavexsys/ebpf/FileTimeClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace zavexsys::ebpf {
namespace {

TEST(FileTimeClockTest, ConvertsMonotonicNanosecondsToHundredsOfNanosecondsSince1601)
{
    struct Case {
        std::int64_t offsetNs;
        std::uint64_t monotonicNs;
        std::uint64_t fileTime;
    };
    // Offset and reading add up in nanoseconds and count in units of 100:
    // 1,700,000,000,000,000,000 + 5,000 ns must come to 17,000,000,000,000,050 units after 1970.
    // The last row sums to -1,000 ns and must give the epoch itself, not wrap around.
    const Case cases[] = {
        {0, 0, kFileTimeOfUnixEpoch},
        {0, 1'000'000'000, kFileTimeOfUnixEpoch + 10'000'000},
        {0, 199, kFileTimeOfUnixEpoch + 1}, // truncated, never rounded up
        {1'700'000'000'000'000'000, 5'000, 133'444'736'000'000'050ull},
        {-2'000, 1'000, kFileTimeOfUnixEpoch}, // before 1970 cannot happen; clamp
    };
    for (const auto& c : cases)
        EXPECT_EQ((FileTimeClock{c.offsetNs}.fileTimeOf(c.monotonicNs)), c.fileTime)
            << c.offsetNs << " + " << c.monotonicNs;
}

TEST(FileTimeClockTest, TheOffsetTakenNowMatchesTheWallClock)
{
    const auto clock = FileTimeClock::now();
    timespec monotonic{}, realtime{};
    clock_gettime(CLOCK_MONOTONIC, &monotonic);
    clock_gettime(CLOCK_REALTIME, &realtime);
    const auto converted =
        clock.fileTimeOf(static_cast<std::uint64_t>(monotonic.tv_sec) * 1'000'000'000 + monotonic.tv_nsec);
    // Both values are unsigned, so the check below subtracts the smaller from the larger;
    // 10,000,000 units are one second.
    const auto wall =
        kFileTimeOfUnixEpoch + static_cast<std::uint64_t>(realtime.tv_sec) * 10'000'000 + realtime.tv_nsec / 100;
    // Within a second: this checks the direction and scale of the offset, not speed.
    EXPECT_LT(converted > wall ? converted - wall : wall - converted, 10'000'000u);
}

} // namespace
} // namespace zavexsys::ebpf
