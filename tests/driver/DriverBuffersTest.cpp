#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"

namespace {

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
    EXPECT_EQ(DecodeServiceTableReply(buffer).size(), 511u);

    // A reply whose count lies: 0xFFFF entries claimed in 10 bytes.
    std::array<BYTE, 10> liar{0xFF, 0xFF, 1, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(DecodeServiceTableReply(liar), (std::vector<DWORD>{1, 2}));
    EXPECT_TRUE(DecodeServiceTableReply(std::span<const BYTE>(liar.data(), 1)).empty());
}

TEST(EventBatch, RoundTripsRecordsAndLeavesTheTailZero)
{
    std::vector<BYTE> buffer(ZAVEX_EVENT_BATCH_SIZE, 0xAA);
    const EventRecord records[] = {{39, 1234, 0x01DB123456789ABCULL}, {0xFFFF, 0xFFFF, ~0ULL}};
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
    EXPECT_FALSE(DecodeProcessListMessage(std::span<const BYTE>(buffer.data(), 6)));
    EXPECT_FALSE(DecodeProcessListMessage(std::span<const BYTE>(buffer.data(), 1)));
    std::array<BYTE, 4> tooSmall{};
    EXPECT_EQ(EncodeProcessListMessage(pids, tooSmall), 0u) << "a cut list would watch other processes";
}

} // namespace

TEST(CaptureStatistics, RoundTripsAtItsLittleEndianOffsets)
{
    const CaptureStatistics statistics{true, 0x0102030405060708ull, 2, 3, 4, 5, 0xA1B2C3D4u};
    std::vector<BYTE> out(kCaptureStatisticsSize + 4, 0xEE);
    ASSERT_EQ(EncodeCaptureStatistics(statistics, out), kCaptureStatisticsSize);
    EXPECT_EQ(out[0], 1);    // version
    EXPECT_EQ(out[2], 56);   // length
    EXPECT_EQ(out[4], 1);    // capturing
    EXPECT_EQ(out[8], 0x08); // seen, low byte first
    EXPECT_EQ(out[15], 0x01);
    EXPECT_EQ(out[48], 0xD4); // oldest waiting, ms
    EXPECT_EQ(out[56], 0xEE) << "wrote past the reply";
    EXPECT_EQ(DecodeCaptureStatistics(std::span(out).first(kCaptureStatisticsSize)), statistics);
}

TEST(CaptureStatistics, RepliesThatDoNotHoldVersionOneAreRefused)
{
    std::vector<BYTE> reply(kCaptureStatisticsSize);
    EncodeCaptureStatistics({}, reply);
    EXPECT_EQ(EncodeCaptureStatistics({}, std::span(reply).first(kCaptureStatisticsSize - 1)), 0u);
    EXPECT_FALSE(DecodeCaptureStatistics(std::span(reply).first(kCaptureStatisticsSize - 1)));
    std::vector<BYTE> later = reply;
    later.resize(kCaptureStatisticsSize + 8, 0x77); // a later version's longer reply
    later[0] = 2;
    later[2] = static_cast<BYTE>(later.size());
    EXPECT_EQ(DecodeCaptureStatistics(later), CaptureStatistics{});
    std::vector<BYTE> versionZero = reply;
    versionZero[0] = 0;
    EXPECT_FALSE(DecodeCaptureStatistics(versionZero));
    std::vector<BYTE> claimsMore = reply;
    claimsMore[2] = 60; // says it is longer than what came
    EXPECT_FALSE(DecodeCaptureStatistics(claimsMore));
}
