/*
 * Plays the writing side of the per-CPU rings in ordinary memory and drains them with the real
 * reader. Each ring is a header with running counts followed by its slots, and the rings lie one
 * after another in one area. Produce writes records and advances one count, and the drain hands
 * the records on and frees their slots. Records carry their CPU and a sequence number, so loss,
 * repetition and disorder all show. The last test checks the ring size chosen for a number of
 * CPUs.
 */
#include "zavexsys/ebpf/CpuRings.h"

#include <gtest/gtest.h>

#include <vector>

namespace zavexsys::ebpf {
namespace {

// Must be a power of two, because a slot is found by masking the count with kSlots - 1.
constexpr std::size_t kSlots = 8;
constexpr std::size_t kRingBytes = CpuRingBytes(kSlots);

// The capture program's side, restated: a full ring counts the record as
// lost and leaves every slot as it was.
void Produce(std::span<std::byte> ring, const zavex_record& record)
{
    auto* header = reinterpret_cast<zavex_ring_header*>(ring.data());
    // The counts run on and are not reset at the end of the ring, so their difference is the
    // number of records waiting. After 9 records the next slot is 9 & 7 = 1.
    if (header->produced - header->consumed >= kSlots) {
        ++header->lost;
        return;
    }
    auto* slots = reinterpret_cast<zavex_record*>(ring.data() + sizeof(zavex_ring_header));
    slots[header->produced & (kSlots - 1)] = record;
    ++header->produced;
}

// The CPU stands in the process id, by which SequencesOf sorts records out, and the full sequence
// number in the time.
zavex_record Record(std::uint16_t cpu, std::uint64_t sequence)
{
    return {static_cast<__u16>(sequence), cpu, 0, sequence};
}

struct Drained {
    std::vector<zavex_record> records;
    std::uint64_t lost = 0;
};

Drained Drain(std::span<std::byte> area)
{
    Drained drained;
    drained.lost = DrainCpuRings(area, kRingBytes, [&](const zavex_record& r) { drained.records.push_back(r); });
    return drained;
}

std::vector<std::uint64_t> SequencesOf(const std::vector<zavex_record>& records, std::uint16_t cpu)
{
    std::vector<std::uint64_t> sequences;
    for (const auto& record : records)
        if (record.process_id == cpu)
            sequences.push_back(record.monotonic_ns);
    return sequences;
}

std::vector<std::uint64_t> Range(std::uint64_t from, std::uint64_t to)
{
    std::vector<std::uint64_t> range;
    for (auto i = from; i < to; ++i)
        range.push_back(i);
    return range;
}

// Batches of different sizes between drains walk every CPU's ring round and
// round: each record comes out once, in its CPU's order, nothing is lost.
TEST(CpuRingsTest, EveryRecordOnceInOrderAcrossCpusAndWrapAround)
{
    constexpr std::uint16_t kCpus = 3;
    std::vector<std::byte> area(kCpus * kRingBytes);
    // No batch is larger than the 8 slots, so with a drain after each one nothing may be lost.
    const std::size_t batches[] = {1, 7, 8, 3, 8, 5, 0, 8, 2, 6};
    std::uint64_t next[kCpus] = {};
    std::vector<zavex_record> all;
    for (const std::size_t batch : batches) {
        for (std::size_t i = 0; i < batch; ++i)
            for (std::uint16_t cpu = 0; cpu < kCpus; ++cpu) {
                // Each CPU gets a different share, so the rings wrap at different places.
                if (i < batch - cpu % (batch + 1))
                    Produce(std::span(area).subspan(cpu * kRingBytes, kRingBytes), Record(cpu, next[cpu]++));
            }
        const Drained drained = Drain(area);
        EXPECT_EQ(drained.lost, 0u);
        all.insert(all.end(), drained.records.begin(), drained.records.end());
    }
    for (std::uint16_t cpu = 0; cpu < kCpus; ++cpu) {
        EXPECT_GT(next[cpu], 2 * kSlots) << "CPU " << cpu << " did not wrap";
        EXPECT_EQ(SequencesOf(all, cpu), Range(0, next[cpu])) << "CPU " << cpu;
    }
    EXPECT_TRUE(Drain(area).records.empty()) << "a second drain found records again";
}

TEST(CpuRingsTest, AFullRingKeepsItsRecordsAndCountsTheRestLost)
{
    std::vector<std::byte> area(2 * kRingBytes);
    auto first = std::span(area).first(kRingBytes);
    // Eleven records for 8 slots: the first 8 stay and 3 are counted lost, while the neighbouring
    // ring still takes its own record.
    for (std::uint64_t i = 0; i < kSlots + 3; ++i)
        Produce(first, Record(0, i));
    Produce(std::span(area).subspan(kRingBytes), Record(1, 100));

    const Drained full = Drain(area);
    EXPECT_EQ(full.lost, 3u);
    EXPECT_EQ(SequencesOf(full.records, 0), Range(0, kSlots));
    EXPECT_EQ(SequencesOf(full.records, 1), std::vector<std::uint64_t>{100});

    // Drained, the ring takes records again; the loss stays counted.
    for (std::uint64_t i = 50; i < 52; ++i)
        Produce(first, Record(0, i));
    const Drained after = Drain(area);
    // The drain returns the total since the start, not the loss since the last drain, so adding up
    // its results would count the same 3 twice.
    EXPECT_EQ(after.lost, 3u);
    EXPECT_EQ(SequencesOf(after.records, 0), Range(50, 52));
}

TEST(CpuRingsTest, EachCpuGetsAPowerOfTwoWithinTheBoundsAndAllTogetherAtLeastTheTotal)
{
    constexpr std::uint32_t K = 1024;
    // The cases fit a total of 1024K slots: 9 CPUs need about 114K each, rounded up to 128K, and
    // 16 need exactly 64K. Few CPUs stop at 128K, and 64 CPUs do not go below 64K.
    const std::pair<int, std::uint32_t> cases[] = {
        {1, 128 * K}, {2, 128 * K}, {8, 128 * K}, {9, 128 * K}, {15, 128 * K}, {16, 64 * K}, {64, 64 * K}, {0, 128 * K},
    };
    for (const auto& [cpus, slots] : cases)
        EXPECT_EQ(CpuRingSlots(cpus), slots) << cpus << " CPUs";
}

} // namespace
} // namespace zavexsys::ebpf
