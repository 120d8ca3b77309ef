#pragma once
// The buffers exchanged with the driver: little-endian and packed. Pure
// functions on byte buffers; every decoder is bounded by the buffer it is
// given, whatever a count in it claims.
#include <optional>
#include <span>
#include <vector>

#include "platform/kernel32/WinTypes.h"

struct EventRecord {
    WORD callNumber = 0;
    WORD processId = 0;
    ULONGLONG timeStamp = 0; // UTC FILETIME
    bool operator==(const EventRecord&) const = default;
};

constexpr std::size_t kServiceTableHeaderSize = 2;
constexpr std::size_t kServiceTableEntrySize = 4;
constexpr std::size_t kEventBatchHeaderSize = 2;
constexpr std::size_t kEventRecordSize = 16;
constexpr std::size_t kProcessListHeaderSize = 2;
constexpr std::size_t kEmptyProcessListSize = 4;

// How many entries of a given size fit after the 2-byte count.
constexpr std::size_t EntriesThatFit(std::size_t bufferSize, std::size_t entrySize)
{
    return bufferSize < 2 ? 0 : (bufferSize - 2) / entrySize;
}

// ServiceTableReply: u16 count, then count u32 kernel addresses.
std::size_t EncodeServiceTableReply(std::span<const DWORD> addresses, std::span<BYTE> out);
std::vector<DWORD> DecodeServiceTableReply(std::span<const BYTE> in);

// EventBatch: u16 count, then count 16-byte EventRecords (u16 call number,
// u16 process id, u64 FILETIME, 4 unused bytes).
std::size_t EncodeEventBatch(std::span<const EventRecord> records, std::span<BYTE> out);
WORD EventBatchCount(std::span<const BYTE> in);
EventRecord DecodeEventRecord(std::span<const BYTE> in, std::size_t index);

// ProcessListMessage: u16 count, then count u16 process ids; the empty list
// goes out as 4 bytes.
std::size_t EncodeProcessListMessage(std::span<const WORD> processIds, std::span<BYTE> out);
std::optional<std::vector<WORD>> DecodeProcessListMessage(std::span<const BYTE> in);
