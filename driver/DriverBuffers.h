#pragma once
// The buffers exchanged with the driver: little-endian and packed. Pure
// functions on byte buffers; every decoder is bounded by the buffer it is
// given, whatever a count in it claims.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel32/WinTypes.h"

struct EventRecord {
    WORD callNumber = 0;
    WORD processId = 0;
    ULONGLONG timeStamp = 0; // UTC FILETIME
    bool operator==(const EventRecord&) const = default;
};

// What one capture (from the apply that starts watching to the one that stops)
// has done with the calls it saw: seen = delivered + lostInKernel +
// droppedFromQueue + waiting.
struct CaptureStatistics {
    bool capturing = false;         // false: the last capture, as it stopped
    ULONGLONG seen = 0;             // calls of watched processes the kernel side saw
    ULONGLONG lostInKernel = 0;     // found the engine's buffer full
    ULONGLONG droppedFromQueue = 0; // gave way in the queue to newer ones
    ULONGLONG delivered = 0;        // read by the application
    ULONGLONG waiting = 0;          // in the queue now
    DWORD oldestWaitingMs = 0;      // how long the oldest of them has waited
    bool operator==(const CaptureStatistics&) const = default;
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

// ExecNotices reply: u16 count, then count 32-byte records: u16 process id,
// u16 and u32 unused, u64 FILETIME of the exec, 16 bytes of the new image's
// command name (NUL-padded).
struct ExecNoticeRecord {
    WORD processId = 0;
    ULONGLONG timeStamp = 0; // UTC FILETIME
    std::string commandName; // at most 15 characters
    bool operator==(const ExecNoticeRecord&) const = default;
};
constexpr std::size_t kExecNoticeRecordSize = 32;
constexpr std::size_t kCommandNameSize = 16;
std::size_t EncodeExecNotices(std::span<const ExecNoticeRecord> notices, std::span<BYTE> out);
std::vector<ExecNoticeRecord> DecodeExecNotices(std::span<const BYTE> in);

// CaptureStatistics reply, version 1, 56 bytes: u16 version, u16 length of the
// reply, u32 flags (bit 0: capturing), u64 seen, lost in kernel, dropped from
// the queue, delivered, waiting, u32 ms the oldest waiting has waited, u32
// unused. A later version only appends fields: a reader takes the fields it
// knows from any reply at least as long as its version's.
constexpr WORD kCaptureStatisticsVersion = 1;
constexpr std::size_t kCaptureStatisticsSize = 56;
std::size_t EncodeCaptureStatistics(const CaptureStatistics& statistics, std::span<BYTE> out);
std::optional<CaptureStatistics> DecodeCaptureStatistics(std::span<const BYTE> in);
