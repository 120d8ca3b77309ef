/*
 * Checks ListProcessIds against a FakeNativeProcess whose process list is a byte buffer built by
 * ProcessRecords. A test sets the fake's records or its status, calls the function, and then looks
 * at the ids written, the byte count, the last error or the buffer lengths the fake was asked to
 * fill. Several outputs start with marker values, so that a write past the end or during a failed
 * call shows.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "process/ProcessEnum.h"
#include "tests/process/FakeNativeProcess.h"

namespace {

std::vector<DWORD> Ids(std::size_t count, DWORD first = 100)
{
    std::vector<DWORD> ids(count);
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

struct RoomCase {
    const char* name;
    std::size_t processes;
    DWORD bytes;
    DWORD expectedStored;
};

// A failing case shows its name, not its bytes.
void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class ListProcessIdsRoom : public testing::TestWithParam<RoomCase> {};

TEST_P(ListProcessIdsRoom, StoresTheFirstIdsThatFitAndCountsOnlyThose)
{
    const RoomCase& c = GetParam();
    FakeNativeProcess system;
    system.records = ProcessRecords(Ids(c.processes));
    // One element more than the whole ids that fit: 19 bytes give 19 / 4 + 1 = 5 elements, and the
    // fifth must keep its marker.
    std::vector<DWORD> ids(c.bytes / 4 + 1, 0xDEAD);
    DWORD stored = 0xFFFF;

    ASSERT_EQ(ListProcessIds(system, ids.data(), c.bytes, &stored), TRUE);

    // The count is in bytes and covers only stored ids: 10 processes with room for 16 bytes give
    // 16, not 40.
    EXPECT_EQ(stored, 4 * c.expectedStored);
    for (DWORD i = 0; i < c.expectedStored; ++i)
        EXPECT_EQ(ids[i], 100 + i);
    EXPECT_EQ(ids[c.expectedStored], 0xDEADu) << "written beyond the ids stored";
}

INSTANTIATE_TEST_SUITE_P(Cases, ListProcessIdsRoom,
                         testing::Values(RoomCase{"NoRoom", 5, 0, 0}, RoomCase{"RoomBelowOneId", 5, 3, 0},
                                         RoomCase{"MoreProcessesThanRoom", 10, 16, 4},
                                         RoomCase{"RoomNotAMultipleOfFour", 10, 19, 4},
                                         RoomCase{"RoomForAll", 3, 40, 3}, RoomCase{"OneProcess", 1, 4, 1}),
                         [](const auto& info) { return info.param.name; });

TEST(ListProcessIds, GrowsTheBufferBy32KiBPerLengthMismatch)
{
    FakeNativeProcess system;
    system.records = ProcessRecords(Ids(1000)); // 72000 bytes
    std::vector<DWORD> ids(1024);
    DWORD stored = 0;

    ASSERT_EQ(ListProcessIds(system, ids.data(), 4096, &stored), TRUE);

    // 72000 bytes fit neither 0x8000 (32768) nor 0x10000 (65536); 0x18000 (98304) is the first
    // length that holds them.
    EXPECT_EQ(system.queriedLengths, (std::vector<ULONG>{0x8000, 0x10000, 0x18000}));
    EXPECT_EQ(stored, 4000u);
    EXPECT_EQ(ids[999], 1099u);
}

TEST(ListProcessIds, FollowsEachRecordsDistance)
{
    FakeNativeProcess system;
    system.records = ProcessRecords({7, 8, 9}, 200);
    DWORD ids[3] = {};
    DWORD stored = 0;

    ASSERT_EQ(ListProcessIds(system, ids, sizeof ids, &stored), TRUE);

    EXPECT_EQ(stored, 12u);
    EXPECT_EQ(ids[2], 9u);
}

TEST(ListProcessIds, AnotherFailureFailsAtOnceWithoutGrowing)
{
    FakeNativeProcess system;
    system.systemStatus = STATUS_ACCESS_DENIED;
    DWORD ids[4];
    DWORD stored = 0x55;
    SetLastError(0);

    EXPECT_EQ(ListProcessIds(system, ids, sizeof ids, &stored), FALSE);

    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(system.queriedLengths.size(), 1u);
    EXPECT_EQ(stored, 0x55u);
}

TEST(ListProcessIds, ARecordOutsideTheBufferEndsTheWalkWithAFailure)
{
    // The first distance lands inside the 32 KiB buffer but leaves only 40 bytes, less than a
    // 72-byte record. The last would wrap a 32-bit offset to one byte before its start.
    for (DWORD distance : {0x8000u - 40, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(distance);
        FakeNativeProcess system;
        system.records = ProcessRecords({42, 43});
        FakeNativeProcess::Put32(system.records.data(), distance);
        DWORD ids[4] = {};
        DWORD stored = 0x55;

        EXPECT_EQ(ListProcessIds(system, ids, sizeof ids, &stored), FALSE);

        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
        EXPECT_EQ(ids[0], 42u) << "ids stored before the fault stay";
        EXPECT_EQ(stored, 0x55u);
    }
}

} // namespace
