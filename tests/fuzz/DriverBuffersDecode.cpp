// The application's and the daemon's decoders on any bytes: each stays
// inside its buffer, and what it reads encodes back to the same bytes.
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "driver/DriverBuffers.h"

namespace {

// Decodes whatever addresses the bytes hold, encodes them into a buffer as large as the input and
// decodes again, so both directions must agree on the same list.
void CheckServiceTable(std::span<const BYTE> in)
{
    const std::vector<DWORD> addresses = DecodeServiceTableReply(in);
    Require(addresses.size() <= EntriesThatFit(in.size(), kServiceTableEntrySize));
    std::vector<BYTE> out(in.size());
    const std::size_t written = EncodeServiceTableReply(addresses, out);
    // Only an input with room for the header gives out that room too, so shorter ones skip the
    // second decode.
    if (in.size() >= kServiceTableHeaderSize)
        Require(DecodeServiceTableReply(std::span(out).first(written)) == addresses);
}

void CheckEventBatch(std::span<const BYTE> in)
{
    const WORD count = EventBatchCount(in);
    Require(count <= EntriesThatFit(in.size(), kEventRecordSize));
    std::vector<EventRecord> records;
    for (std::size_t i = 0; i < count; ++i)
        records.push_back(DecodeEventRecord(in, i));
    // A record past the buffer, however far, reads as empty.
    Require(DecodeEventRecord(in, EntriesThatFit(in.size(), kEventRecordSize)) == EventRecord{});
    // For a 16-byte record, 2^60 times 16 is 2^64, which wraps to 0 in a 64-bit size_t; a bounds
    // check that multiplied first would then read record 0.
    Require(DecodeEventRecord(in, std::size_t{1} << 60) == EventRecord{});
    std::vector<BYTE> out(in.size());
    const std::size_t written = EncodeEventBatch(records, out);
    Require(EventBatchCount(std::span(out).first(written)) == count);
    for (std::size_t i = 0; i < count; ++i)
        Require(DecodeEventRecord(out, i) == records[i]);
}

void CheckProcessList(std::span<const BYTE> in)
{
    const auto processIds = DecodeProcessListMessage(in);
    if (!processIds)
        return;
    // The extra bytes leave room for an empty list's message however short the input was.
    std::vector<BYTE> out(in.size() + kEmptyProcessListSize);
    const std::size_t written = EncodeProcessListMessage(*processIds, out);
    Require(written != 0);
    Require(DecodeProcessListMessage(std::span(out).first(written)) == processIds);
    // An empty list is compared only by value above. For the others the lengths are compared
    // first, which keeps memcmp inside both buffers.
    if (!processIds->empty())
        Require(written == in.size() && std::memcmp(out.data(), in.data(), written) == 0);
}

void CheckStatistics(std::span<const BYTE> in)
{
    const auto statistics = DecodeCaptureStatistics(in);
    if (!statistics)
        return;
    std::vector<BYTE> out(kCaptureStatisticsSize);
    Require(EncodeCaptureStatistics(*statistics, out) == kCaptureStatisticsSize);
    // Compares the fields, not the bytes, as the input may differ in length from out.
    Require(DecodeCaptureStatistics(out) == statistics);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const BYTE> in(data, size);
    // No byte is taken as a selector: each check sees the whole input.
    CheckServiceTable(in);
    CheckEventBatch(in);
    CheckProcessList(in);
    CheckStatistics(in);
    return 0;
}
