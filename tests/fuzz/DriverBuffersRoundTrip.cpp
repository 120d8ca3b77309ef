// Encode then decode, with contents and buffer sizes from the fuzzer: what
// comes back is what was sent, cut only where the buffer ends.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <vector>

#include "FuzzCheck.h"
#include "driver/DriverBuffers.h"

namespace {

// Up to 2000 values. Once the input runs out the provider returns the lowest of each range, so the
// list keeps its length and ends in zeros.
template <class T>
std::vector<T> Values(FuzzedDataProvider& provider)
{
    std::vector<T> values(provider.ConsumeIntegralInRange<std::size_t>(0, 2000));
    for (T& value : values)
        value = provider.ConsumeIntegral<T>();
    return values;
}

// The 0xA5 fill makes a byte the encoder failed to write show up as a wrong value, where a zero
// could pass unnoticed. The largest size, 1,100,000 bytes, holds more than 65,535 entries of 16
// bytes (1,048,560).
std::vector<BYTE> Buffer(FuzzedDataProvider& provider)
{
    // Sizes past 0xFFFF entries check that the 16-bit count is never wrapped.
    const std::size_t size = provider.ConsumeBool() ? provider.ConsumeIntegralInRange<std::size_t>(0, 40000)
                                                    : provider.ConsumeIntegralInRange<std::size_t>(0, 1100000);
    return std::vector<BYTE>(size, 0xA5);
}

void ServiceTable(FuzzedDataProvider& provider)
{
    std::vector<DWORD> addresses = Values<DWORD>(provider);
    // Values stops at 2000, so this branch makes lists of 65,536 to 65,546 entries, more than a
    // 16-bit count can state. A wrapped count would turn 65,536 into 0.
    if (provider.ConsumeBool())
        addresses.resize(0x10000 + provider.ConsumeIntegralInRange<std::size_t>(0, 10), 7);
    std::vector<BYTE> out = Buffer(provider);
    const std::size_t written = EncodeServiceTableReply(addresses, out);
    Require(written <= out.size());
    const std::vector<DWORD> back = DecodeServiceTableReply(std::span(out).first(written));
    // The shortest of three limits decides: the list, the buffer, and the largest count. With
    // 65,540 addresses and ample room, 65,535 come back; with three addresses and room for two,
    // two do.
    const std::size_t fits =
        std::min({addresses.size(), EntriesThatFit(out.size(), kServiceTableEntrySize), std::size_t{0xFFFF}});
    // The size is compared first, so std::equal never reads past the end of addresses.
    Require(back.size() == fits && std::equal(back.begin(), back.end(), addresses.begin()));
}

void EventBatch(FuzzedDataProvider& provider)
{
    // At most 1500 records, so the count's own limit is out of reach and fits below needs only the
    // list and the buffer.
    std::vector<EventRecord> records(provider.ConsumeIntegralInRange<std::size_t>(0, 1500));
    for (EventRecord& record : records)
        record = {provider.ConsumeIntegral<WORD>(), provider.ConsumeIntegral<WORD>(),
                  provider.ConsumeIntegral<ULONGLONG>()};
    std::vector<BYTE> out = Buffer(provider);
    const std::size_t written = EncodeEventBatch(records, out);
    Require(written <= out.size());
    // Decoding sees only the bytes reported as written, so a length that is too small fails here
    // and filler cannot stand in for records.
    const std::span<const BYTE> batch = std::span(out).first(written);
    const std::size_t fits = std::min(records.size(), EntriesThatFit(out.size(), kEventRecordSize));
    Require(EventBatchCount(batch) == fits);
    for (std::size_t i = 0; i < fits; ++i)
        Require(DecodeEventRecord(batch, i) == records[i]);
}

void ProcessList(FuzzedDataProvider& provider)
{
    const std::vector<WORD> processIds = Values<WORD>(provider);
    std::vector<BYTE> out = Buffer(provider);
    const std::size_t written = EncodeProcessListMessage(processIds, out);
    Require(written <= out.size());
    // A list that does not fit is not sent at all, never cut.
    if (written == 0) {
        // A refusal must have a cause: no room for even the empty message, or less than the header
        // plus two bytes an id. Ten ids need the header and 20 bytes.
        Require(out.size() < kEmptyProcessListSize || out.size() < kProcessListHeaderSize + 2 * processIds.size());
        return;
    }
    // The decoder's result is optional; a refused message compares unequal to the list and so
    // fails too.
    Require(DecodeProcessListMessage(std::span(out).first(written)) == processIds);
}

void Statistics(FuzzedDataProvider& provider)
{
    CaptureStatistics statistics;
    statistics.capturing = provider.ConsumeBool();
    statistics.seen = provider.ConsumeIntegral<ULONGLONG>();
    statistics.lostInKernel = provider.ConsumeIntegral<ULONGLONG>();
    statistics.droppedFromQueue = provider.ConsumeIntegral<ULONGLONG>();
    statistics.delivered = provider.ConsumeIntegral<ULONGLONG>();
    statistics.waiting = provider.ConsumeIntegral<ULONGLONG>();
    statistics.oldestWaitingMs = provider.ConsumeIntegral<DWORD>();
    std::vector<BYTE> out(provider.ConsumeIntegralInRange<std::size_t>(0, 200));
    const std::size_t written = EncodeCaptureStatistics(statistics, out);
    // Statistics are written whole or not at all: a short buffer must give 0, not a part of the
    // record.
    if (out.size() < kCaptureStatisticsSize) {
        Require(written == 0);
        return;
    }
    Require(written == kCaptureStatisticsSize);
    // Passes all of out, so a buffer longer than the record must decode to the same fields.
    Require(DecodeCaptureStatistics(out) == statistics);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    // The choice is taken modulo 4, so a value of 6 selects the process list. Changing the range
    // gives saved inputs a different meaning.
    switch (provider.ConsumeIntegralInRange(0, 3)) {
    case 0:
        ServiceTable(provider);
        break;
    case 1:
        EventBatch(provider);
        break;
    case 2:
        ProcessList(provider);
        break;
    default:
        Statistics(provider);
        break;
    }
    return 0;
}
