/*
 * Checks the ring buffer size per CPU against a fixed list of CPU counts.
 */
#include "zavexsys/ebpf/RingSizing.h"

#include <gtest/gtest.h>

namespace zavexsys::ebpf {
namespace {

TEST(RingSizingTest, EachCpuGetsAPowerOfTwoAndAllTogetherAtLeastTheTotal)
{
    constexpr std::uint32_t MiB = 1u << 20;
    // For three CPUs, 16 / 3 is 5.3 MiB, rounded up to 8. 64 CPUs still get 1 MiB each, and 0
    // counts as one CPU.
    const std::pair<int, std::uint32_t> cases[] = {
        {1, 16 * MiB}, {2, 8 * MiB}, {3, 8 * MiB}, {15, 2 * MiB}, {16, MiB}, {64, MiB}, {0, 16 * MiB},
    };
    for (const auto& [cpus, bytes] : cases)
        EXPECT_EQ(CpuRingBytes(cpus), bytes) << cpus << " CPUs";
}

} // namespace
} // namespace zavexsys::ebpf
