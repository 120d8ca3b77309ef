#include "driver/DriverBuffers.h"

#include <algorithm>

namespace {

WORD ReadU16(std::span<const BYTE> in, std::size_t offset)
{
    return static_cast<WORD>(in[offset] | (in[offset + 1] << 8));
}

DWORD ReadU32(std::span<const BYTE> in, std::size_t offset)
{
    return static_cast<DWORD>(in[offset]) | (static_cast<DWORD>(in[offset + 1]) << 8) |
           (static_cast<DWORD>(in[offset + 2]) << 16) | (static_cast<DWORD>(in[offset + 3]) << 24);
}

ULONGLONG ReadU64(std::span<const BYTE> in, std::size_t offset)
{
    return static_cast<ULONGLONG>(ReadU32(in, offset)) | (static_cast<ULONGLONG>(ReadU32(in, offset + 4)) << 32);
}

void WriteU16(std::span<BYTE> out, std::size_t offset, WORD value)
{
    out[offset] = static_cast<BYTE>(value);
    out[offset + 1] = static_cast<BYTE>(value >> 8);
}

void WriteU32(std::span<BYTE> out, std::size_t offset, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

void WriteU64(std::span<BYTE> out, std::size_t offset, ULONGLONG value)
{
    WriteU32(out, offset, static_cast<DWORD>(value));
    WriteU32(out, offset + 4, static_cast<DWORD>(value >> 32));
}

// The count a buffer can really carry: the stated one, bounded by the
// buffer and by what 16 bits can say.
std::size_t CountThatFits(std::size_t wanted, std::size_t bufferSize, std::size_t entrySize)
{
    return std::min({wanted, EntriesThatFit(bufferSize, entrySize), std::size_t{0xFFFF}});
}

} // namespace

std::size_t EncodeServiceTableReply(std::span<const DWORD> addresses, std::span<BYTE> out)
{
    if (out.size() < kServiceTableHeaderSize)
        return 0;
    const std::size_t count = CountThatFits(addresses.size(), out.size(), kServiceTableEntrySize);
    WriteU16(out, 0, static_cast<WORD>(count));
    for (std::size_t i = 0; i < count; ++i)
        WriteU32(out, kServiceTableHeaderSize + kServiceTableEntrySize * i, addresses[i]);
    return kServiceTableHeaderSize + kServiceTableEntrySize * count;
}

std::vector<DWORD> DecodeServiceTableReply(std::span<const BYTE> in)
{
    if (in.size() < kServiceTableHeaderSize)
        return {};
    const std::size_t count = CountThatFits(ReadU16(in, 0), in.size(), kServiceTableEntrySize);
    std::vector<DWORD> addresses(count);
    for (std::size_t i = 0; i < count; ++i)
        addresses[i] = ReadU32(in, kServiceTableHeaderSize + kServiceTableEntrySize * i);
    return addresses;
}

std::size_t EncodeEventBatch(std::span<const EventRecord> records, std::span<BYTE> out)
{
    if (out.size() < kEventBatchHeaderSize)
        return 0;
    const std::size_t count = CountThatFits(records.size(), out.size(), kEventRecordSize);
    WriteU16(out, 0, static_cast<WORD>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kEventBatchHeaderSize + kEventRecordSize * i;
        WriteU16(out, at, records[i].callNumber);
        WriteU16(out, at + 2, records[i].processId);
        WriteU64(out, at + 4, records[i].timeStamp);
        WriteU32(out, at + 12, 0);
    }
    return kEventBatchHeaderSize + kEventRecordSize * count;
}

WORD EventBatchCount(std::span<const BYTE> in)
{
    if (in.size() < kEventBatchHeaderSize)
        return 0;
    return static_cast<WORD>(CountThatFits(ReadU16(in, 0), in.size(), kEventRecordSize));
}

EventRecord DecodeEventRecord(std::span<const BYTE> in, std::size_t index)
{
    const std::size_t at = kEventBatchHeaderSize + kEventRecordSize * index;
    if (at + kEventRecordSize > in.size())
        return {};
    return EventRecord{ReadU16(in, at), ReadU16(in, at + 2), ReadU64(in, at + 4)};
}

std::size_t EncodeProcessListMessage(std::span<const WORD> processIds, std::span<BYTE> out)
{
    if (processIds.empty()) {
        if (out.size() < kEmptyProcessListSize)
            return 0;
        WriteU16(out, 0, 0);
        WriteU16(out, 2, 0);
        return kEmptyProcessListSize;
    }
    const std::size_t needed = kProcessListHeaderSize + 2 * processIds.size();
    if (processIds.size() > 0xFFFF || out.size() < needed)
        return 0; // a cut list would watch other processes than asked
    WriteU16(out, 0, static_cast<WORD>(processIds.size()));
    for (std::size_t i = 0; i < processIds.size(); ++i)
        WriteU16(out, kProcessListHeaderSize + 2 * i, processIds[i]);
    return needed;
}

std::optional<std::vector<WORD>> DecodeProcessListMessage(std::span<const BYTE> in)
{
    if (in.size() < kProcessListHeaderSize)
        return std::nullopt;
    const std::size_t count = ReadU16(in, 0);
    if (count == 0)
        return in.size() == kEmptyProcessListSize || in.size() == kProcessListHeaderSize
                   ? std::optional<std::vector<WORD>>(std::vector<WORD>{})
                   : std::nullopt;
    if (in.size() != kProcessListHeaderSize + 2 * count)
        return std::nullopt;
    std::vector<WORD> processIds(count);
    for (std::size_t i = 0; i < count; ++i)
        processIds[i] = ReadU16(in, kProcessListHeaderSize + 2 * i);
    return processIds;
}

std::size_t EncodeCaptureStatistics(const CaptureStatistics& statistics, std::span<BYTE> out)
{
    if (out.size() < kCaptureStatisticsSize)
        return 0;
    WriteU16(out, 0, kCaptureStatisticsVersion);
    WriteU16(out, 2, static_cast<WORD>(kCaptureStatisticsSize));
    WriteU32(out, 4, statistics.capturing ? 1u : 0u);
    WriteU64(out, 8, statistics.seen);
    WriteU64(out, 16, statistics.lostInKernel);
    WriteU64(out, 24, statistics.droppedFromQueue);
    WriteU64(out, 32, statistics.delivered);
    WriteU64(out, 40, statistics.waiting);
    WriteU32(out, 48, statistics.oldestWaitingMs);
    WriteU32(out, 52, 0);
    return kCaptureStatisticsSize;
}

std::optional<CaptureStatistics> DecodeCaptureStatistics(std::span<const BYTE> in)
{
    if (in.size() < kCaptureStatisticsSize || ReadU16(in, 0) < kCaptureStatisticsVersion ||
        ReadU16(in, 2) < kCaptureStatisticsSize || ReadU16(in, 2) > in.size())
        return std::nullopt;
    CaptureStatistics statistics;
    statistics.capturing = (ReadU32(in, 4) & 1) != 0;
    statistics.seen = ReadU64(in, 8);
    statistics.lostInKernel = ReadU64(in, 16);
    statistics.droppedFromQueue = ReadU64(in, 24);
    statistics.delivered = ReadU64(in, 32);
    statistics.waiting = ReadU64(in, 40);
    statistics.oldestWaitingMs = ReadU32(in, 48);
    return statistics;
}
