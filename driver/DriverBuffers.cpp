#include "driver/DriverBuffers.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel32/LittleEndian.h"

namespace {

// The count a buffer can really carry: the stated one, bounded by the
// buffer and by what 16 bits can say.
std::size_t CountThatFits(std::size_t wanted, std::size_t bufferSize, std::size_t entrySize)
{
    // A 50-byte buffer with 16-byte entries holds (50 - 2) / 16 = 3, so a wanted count of 10
    // becomes 3. The 0xFFFF bound keeps the later cast to WORD from wrapping.
    return std::min({wanted, EntriesThatFit(bufferSize, entrySize), std::size_t{0xFFFF}});
}

} // namespace

std::size_t EncodeServiceTableReply(std::span<const DWORD> addresses, std::span<BYTE> out)
{
    // A result of 0 means not even the count fitted; an empty table still yields 2 bytes.
    if (out.size() < kServiceTableHeaderSize)
        return 0;
    const std::size_t count = CountThatFits(addresses.size(), out.size(), kServiceTableEntrySize);
    WriteLittleEndian<WORD>(out, 0, static_cast<WORD>(count));
    for (std::size_t i = 0; i < count; ++i)
        WriteLittleEndian<DWORD>(out, kServiceTableHeaderSize + kServiceTableEntrySize * i, addresses[i]);
    return kServiceTableHeaderSize + kServiceTableEntrySize * count;
}

std::vector<DWORD> DecodeServiceTableReply(std::span<const BYTE> in)
{
    if (in.size() < kServiceTableHeaderSize)
        return {};
    // A count of 500 in a 10-byte buffer gives two addresses, since only (10 - 2) / 4 entries can
    // be present.
    const std::size_t count = CountThatFits(ReadLittleEndian<WORD>(in, 0), in.size(), kServiceTableEntrySize);
    std::vector<DWORD> addresses(count);
    for (std::size_t i = 0; i < count; ++i)
        addresses[i] = ReadLittleEndian<DWORD>(in, kServiceTableHeaderSize + kServiceTableEntrySize * i);
    return addresses;
}

std::size_t EncodeEventBatch(std::span<const EventRecord> records, std::span<BYTE> out)
{
    if (out.size() < kEventBatchHeaderSize)
        return 0;
    const std::size_t count = CountThatFits(records.size(), out.size(), kEventRecordSize);
    WriteLittleEndian<WORD>(out, 0, static_cast<WORD>(count));
    for (std::size_t i = 0; i < count; ++i) {
        // Records follow each other without gaps after the count: record 2 starts at 2 + 16 * 2 =
        // 34.
        const std::size_t at = kEventBatchHeaderSize + kEventRecordSize * i;
        WriteLittleEndian<WORD>(out, at, records[i].callNumber);
        WriteLittleEndian<WORD>(out, at + 2, records[i].processId);
        WriteLittleEndian<ULONGLONG>(out, at + 4, records[i].timeStamp);
        // The unused tail is cleared so that no earlier buffer contents go out with the record.
        WriteLittleEndian<DWORD>(out, at + 12, 0);
    }
    return kEventBatchHeaderSize + kEventRecordSize * count;
}

std::size_t EncodeExecNotices(std::span<const ExecNoticeRecord> notices, std::span<BYTE> out)
{
    if (out.size() < kEventBatchHeaderSize)
        return 0;
    const std::size_t count = CountThatFits(notices.size(), out.size(), kExecNoticeRecordSize);
    WriteLittleEndian<WORD>(out, 0, static_cast<WORD>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kEventBatchHeaderSize + kExecNoticeRecordSize * i;
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at), kExecNoticeRecordSize, BYTE{0});
        WriteLittleEndian<WORD>(out, at, notices[i].processId);
        WriteLittleEndian<ULONGLONG>(out, at + 8, notices[i].timeStamp);
        const std::string& name = notices[i].commandName;
        std::copy_n(name.begin(), std::min(name.size(), kCommandNameSize - 1),
                    out.begin() + static_cast<std::ptrdiff_t>(at + 16));
    }
    return kEventBatchHeaderSize + kExecNoticeRecordSize * count;
}

std::vector<ExecNoticeRecord> DecodeExecNotices(std::span<const BYTE> in)
{
    std::vector<ExecNoticeRecord> notices;
    if (in.size() < kEventBatchHeaderSize)
        return notices;
    const std::size_t count = CountThatFits(ReadLittleEndian<WORD>(in, 0), in.size(), kExecNoticeRecordSize);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kEventBatchHeaderSize + kExecNoticeRecordSize * i;
        const auto* name = reinterpret_cast<const char*>(in.data() + at + 16);
        notices.push_back({ReadLittleEndian<WORD>(in, at), ReadLittleEndian<ULONGLONG>(in, at + 8),
                           std::string(name, strnlen(name, kCommandNameSize))});
    }
    return notices;
}

// Gives the number of records to pass as indexes to DecodeEventRecord, already lowered to what the
// buffer holds.
WORD EventBatchCount(std::span<const BYTE> in)
{
    if (in.size() < kEventBatchHeaderSize)
        return 0;
    return static_cast<WORD>(CountThatFits(ReadLittleEndian<WORD>(in, 0), in.size(), kEventRecordSize));
}

EventRecord DecodeEventRecord(std::span<const BYTE> in, std::size_t index)
{
    // Judged by count, not offset: a huge index would wrap the offset.
    if (index >= EntriesThatFit(in.size(), kEventRecordSize))
        return {};
    const std::size_t at = kEventBatchHeaderSize + kEventRecordSize * index;
    return EventRecord{ReadLittleEndian<WORD>(in, at), ReadLittleEndian<WORD>(in, at + 2),
                       ReadLittleEndian<ULONGLONG>(in, at + 4)};
}

std::size_t EncodeProcessListMessage(std::span<const WORD> processIds, std::span<BYTE> out)
{
    if (processIds.empty()) {
        if (out.size() < kEmptyProcessListSize)
            return 0;
        WriteLittleEndian<WORD>(out, 0, 0);
        WriteLittleEndian<WORD>(out, 2, 0);
        return kEmptyProcessListSize;
    }
    // Three ids need 2 + 2 * 3 = 8 bytes.
    const std::size_t needed = kProcessListHeaderSize + 2 * processIds.size();
    if (processIds.size() > 0xFFFF || out.size() < needed)
        return 0; // a cut list would watch other processes than asked
    WriteLittleEndian<WORD>(out, 0, static_cast<WORD>(processIds.size()));
    for (std::size_t i = 0; i < processIds.size(); ++i)
        WriteLittleEndian<WORD>(out, kProcessListHeaderSize + 2 * i, processIds[i]);
    return needed;
}

// Separates a malformed message, which gives nullopt, from a valid request to watch nothing, which
// gives an empty vector.
std::optional<std::vector<WORD>> DecodeProcessListMessage(std::span<const BYTE> in)
{
    if (in.size() < kProcessListHeaderSize)
        return std::nullopt;
    const std::size_t count = ReadLittleEndian<WORD>(in, 0);
    // An empty list is accepted both as the bare 2-byte count and in the 4-byte form the encoder
    // writes.
    if (count == 0)
        return in.size() == kEmptyProcessListSize || in.size() == kProcessListHeaderSize
                   ? std::optional<std::vector<WORD>>(std::vector<WORD>{})
                   : std::nullopt;
    // The size must match exactly: a count of 3 is accepted with 8 bytes and refused with 7 or 9.
    if (in.size() != kProcessListHeaderSize + 2 * count)
        return std::nullopt;
    std::vector<WORD> processIds(count);
    for (std::size_t i = 0; i < count; ++i)
        processIds[i] = ReadLittleEndian<WORD>(in, kProcessListHeaderSize + 2 * i);
    return processIds;
}

std::size_t EncodeCaptureStatistics(const CaptureStatistics& statistics, std::span<BYTE> out)
{
    if (out.size() < kCaptureStatisticsSize)
        return 0;
    WriteLittleEndian<WORD>(out, 0, kCaptureStatisticsVersion);
    WriteLittleEndian<WORD>(out, 2, static_cast<WORD>(kCaptureStatisticsSize));
    WriteLittleEndian<DWORD>(out, 4, statistics.capturing ? 1u : 0u);
    WriteLittleEndian<ULONGLONG>(out, 8, statistics.seen);
    WriteLittleEndian<ULONGLONG>(out, 16, statistics.lostInKernel);
    WriteLittleEndian<ULONGLONG>(out, 24, statistics.droppedFromQueue);
    WriteLittleEndian<ULONGLONG>(out, 32, statistics.delivered);
    WriteLittleEndian<ULONGLONG>(out, 40, statistics.waiting);
    WriteLittleEndian<DWORD>(out, 48, statistics.oldestWaitingMs);
    WriteLittleEndian<DWORD>(out, 52, 0);
    return kCaptureStatisticsSize;
}

std::optional<CaptureStatistics> DecodeCaptureStatistics(std::span<const BYTE> in)
{
    // The stated length must cover the known fields and lie within the buffer. A version 2 reply
    // of 64 bytes is read and its last 8 ignored, but the same reply cut to 60 bytes is refused.
    if (in.size() < kCaptureStatisticsSize || ReadLittleEndian<WORD>(in, 0) < kCaptureStatisticsVersion ||
        ReadLittleEndian<WORD>(in, 2) < kCaptureStatisticsSize || ReadLittleEndian<WORD>(in, 2) > in.size())
        return std::nullopt;
    CaptureStatistics statistics;
    // Masking bit 0 lets other flag bits be set without changing the result.
    statistics.capturing = (ReadLittleEndian<DWORD>(in, 4) & 1) != 0;
    statistics.seen = ReadLittleEndian<ULONGLONG>(in, 8);
    statistics.lostInKernel = ReadLittleEndian<ULONGLONG>(in, 16);
    statistics.droppedFromQueue = ReadLittleEndian<ULONGLONG>(in, 24);
    statistics.delivered = ReadLittleEndian<ULONGLONG>(in, 32);
    statistics.waiting = ReadLittleEndian<ULONGLONG>(in, 40);
    statistics.oldestWaitingMs = ReadLittleEndian<DWORD>(in, 48);
    return statistics;
}
