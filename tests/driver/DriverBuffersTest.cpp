#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"

namespace {

// Written out as literals, so a change in the header's definitions shows up here. Neighbouring
// codes lie 4 apart.
TEST(ControlCodes, HaveTheDriversValues)
{
    EXPECT_EQ(IOCTL_ZAVEX_GET_SERVICE_TABLE, 0x8F000004u);
    EXPECT_EQ(IOCTL_ZAVEX_READ_EVENTS, 0x8F000008u);
    EXPECT_EQ(IOCTL_ZAVEX_SET_READ_PARAMETER, 0x8F00000Cu);
    EXPECT_EQ(IOCTL_ZAVEX_SET_PROCESS_LIST, 0x8F000010u);
    EXPECT_EQ(IOCTL_ZAVEX_APPLY_PROCESS_LIST, 0x8F000014u);
    EXPECT_EQ(IOCTL_ZAVEX_GET_CAPTURE_STATISTICS, 0x8F000018u);
}

TEST(ServiceTableReply, RoundTripsLittleEndianAtOffsetTwo)
{
    std::vector<BYTE> buffer(ZAVEX_SERVICE_TABLE_REPLY_SIZE);
    const DWORD addresses[] = {0x81234567, 0, 0xFFFFFFFF};
    // A two-byte count and three four-byte addresses: 2 + 3 * 4 = 14. The first address starts at
    // offset 2 with its low byte, 0x67, and ends at offset 5 with 0x81.
    ASSERT_EQ(EncodeServiceTableReply(addresses, buffer), 14u);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(buffer[1], 0);
    EXPECT_EQ(buffer[2], 0x67);
    EXPECT_EQ(buffer[5], 0x81);
    EXPECT_EQ(DecodeServiceTableReply(buffer), std::vector<DWORD>(std::begin(addresses), std::end(addresses)));
}

TEST(ServiceTableReply, CountIsBoundedByTheBuffer)
{
    std::vector<DWORD> many(600, 0x1000);
    std::vector<BYTE> buffer(ZAVEX_SERVICE_TABLE_REPLY_SIZE);
    EncodeServiceTableReply(many, buffer);
    // The reply has room for 511 addresses after the count; the other 89 of the 600 are dropped
    // without an error.
    EXPECT_EQ(DecodeServiceTableReply(buffer).size(), 511u);

    // A reply whose count lies: 0xFFFF entries claimed in 10 bytes.
    std::array<BYTE, 10> liar{0xFF, 0xFF, 1, 0, 0, 0, 2, 0, 0, 0};
    // The claimed count gives way to what fits: (10 - 2) / 4 = 2 entries. A single byte can't even
    // hold the count and decodes to an empty table.
    EXPECT_EQ(DecodeServiceTableReply(liar), (std::vector<DWORD>{1, 2}));
    EXPECT_TRUE(DecodeServiceTableReply(std::span<const BYTE>(liar.data(), 1)).empty());
}

TEST(EventBatch, RoundTripsRecordsAndLeavesTheTailZero)
{
    // The 0xAA fill tells bytes the encoder cleared from bytes it never touched.
    std::vector<BYTE> buffer(ZAVEX_EVENT_BATCH_SIZE, 0xAA);
    const EventRecord records[] = {{39, 1234, 0x01DB123456789ABCULL}, {0xFFFF, 0xFFFF, ~0ULL}};
    // Two count bytes and two records of 16 bytes each. The bytes from 12 to 15 of a record carry
    // no data and are written as zero.
    ASSERT_EQ(EncodeEventBatch(records, buffer), 2u + 32u);
    ASSERT_EQ(EventBatchCount(buffer), 2);
    EXPECT_EQ(DecodeEventRecord(buffer, 0), records[0]);
    EXPECT_EQ(DecodeEventRecord(buffer, 1), records[1]);
    EXPECT_EQ(buffer[2 + 12], 0);
    EXPECT_EQ(buffer[2 + 15], 0);
    EXPECT_EQ(buffer[2 + 32], 0xAA); // nothing written past the records
}

TEST(EventBatch, CountThatLiesIsBoundedAndOutOfRangeRecordsAreEmpty)
{
    std::vector<BYTE> buffer(ZAVEX_EVENT_BATCH_SIZE, 0);
    buffer[0] = 0xFF;
    buffer[1] = 0xFF;
    EXPECT_EQ(EventBatchCount(buffer), 1249);
    std::array<BYTE, 20> short_{5, 0};
    EXPECT_EQ(EventBatchCount(short_), 1);
    EXPECT_EQ(DecodeEventRecord(short_, 1), EventRecord{});
    EXPECT_EQ(EventBatchCount(std::span<const BYTE>()), 0);
    // An index whose offset wraps around must not land on the first record.
    const EventRecord first{59, 1234, 1};
    std::array<BYTE, 2 + 16> one{};
    ASSERT_EQ(EncodeEventBatch(std::span(&first, 1), one), one.size());
    EXPECT_EQ(DecodeEventRecord(one, std::size_t{1} << 60), EventRecord{});

    std::vector<EventRecord> tooMany(2000, EventRecord{1, 2, 3});
    EXPECT_EQ(EncodeEventBatch(tooMany, buffer), 2u + 1249u * 16u);
    EXPECT_EQ(EventBatchCount(buffer), 1249);
}

TEST(ProcessListMessage, EncodesTheEmptyListAsFourBytes)
{
    std::array<BYTE, 8> buffer{};
    buffer.fill(0xEE);
    // The count alone would take two bytes, yet the empty list is sent as four zero bytes, the
    // same length as a list of one process.
    EXPECT_EQ(EncodeProcessListMessage({}, buffer), 4u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[3], 0);
    auto decoded = DecodeProcessListMessage(std::span<const BYTE>(buffer.data(), 4));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->empty());
}

TEST(ProcessListMessage, RoundTripsAndRejectsLengthsThatDisagree)
{
    const WORD pids[] = {2, 1234, 65535};
    std::array<BYTE, 8> buffer{};
    ASSERT_EQ(EncodeProcessListMessage(pids, buffer), 8u);
    EXPECT_EQ(buffer[2], 2);
    EXPECT_EQ(buffer[7], 0xFF);
    EXPECT_EQ(DecodeProcessListMessage(buffer), (std::vector<WORD>{2, 1234, 65535}));
    // A count of 3 needs 2 + 3 * 2 = 8 bytes, so six are refused rather than read as a shorter
    // list. One byte is too short for the count itself.
    EXPECT_FALSE(DecodeProcessListMessage(std::span<const BYTE>(buffer.data(), 6)));
    EXPECT_FALSE(DecodeProcessListMessage(std::span<const BYTE>(buffer.data(), 1)));
    std::array<BYTE, 4> tooSmall{};
    // Unlike the event batch, this message is never shortened to fit: it needs eight bytes, gets
    // four, and the encoder reports 0.
    EXPECT_EQ(EncodeProcessListMessage(pids, tooSmall), 0u) << "a cut list would watch other processes";
}

TEST(ExecNotices, RoundTripAtTheirOffsetsAndAreBoundedByTheBuffer)
{
    const std::vector<ExecNoticeRecord> notices{{7, 0x01DB5E0012345678ull, "ls"},
                                                {65535, 1, "a-name-of-15-ch"},
                                                {8, 2, "a-name-longer-than-fifteen"}};
    std::vector<BYTE> buffer(2 + 32 * 3, 0xEE);
    ASSERT_EQ(EncodeExecNotices(notices, buffer), buffer.size());
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(buffer[2], 7);
    EXPECT_EQ(buffer[2 + 2], 0) << "unused bytes are zero";
    EXPECT_EQ(buffer[2 + 8], 0x78);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&buffer[2 + 16])), "ls");
    std::vector<ExecNoticeRecord> expected = notices;
    expected[2].commandName = "a-name-longer-t"; // 15 characters and the terminator
    EXPECT_EQ(DecodeExecNotices(buffer), expected);
    // A count that lies is bounded by the buffer.
    EXPECT_EQ(DecodeExecNotices(std::span(buffer).first(2 + 32 * 2 + 31)).size(), 2u);
    std::vector<BYTE> small(2 + 32);
    EXPECT_EQ(EncodeExecNotices(notices, small), small.size());
    EXPECT_EQ(DecodeExecNotices(small).size(), 1u);
}

} // namespace
