/*
 * Turns control codes into calls on the engine and the event queue, checking each request's size
 * before acting on it. A process list takes two calls: one stages it here, the next hands it to
 * the engine and trims the queue to it. Reads remove what they return, so their size is settled
 * first. Errors from the engine go back to the client as Win32 codes. Closing the last handle
 * undoes the client's list, following, capacity and capture.
 */
#include "zavexsys/core/ZavexDevice.h"

#include <algorithm>
#include <cstring>

#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"
#include "platform/kernel32/Errno.h"
#include "platform/kernel32/LittleEndian.h"
#include "zavexsys/core/DaemonLog.h"

namespace zavexsys {
namespace {
constexpr std::size_t kMaxServiceTableEntries = 511;
}

// Both references are kept, so the engine and the queue must outlive the device.
ZavexDevice::ZavexDevice(Engine& engine, EventQueue& queue) : m_engine(engine), m_queue(queue)
{
    // The table is fixed for the daemon's life: read it once.
    for (std::uint32_t address : engine.serviceTable())
        m_serviceTable.push_back(address);
    if (m_serviceTable.size() > kMaxServiceTableEntries)
        m_serviceTable.resize(kMaxServiceTableEntries);
}

DWORD ZavexDevice::control(DWORD code, std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes)
{
    bytes = 0;
    switch (code) {
    case IOCTL_ZAVEX_GET_SERVICE_TABLE:
        return getServiceTable(input, output, bytes);
    case IOCTL_ZAVEX_READ_EVENTS:
        return readEvents(input, output, bytes);
    case IOCTL_ZAVEX_SET_READ_PARAMETER:
        return setReadParameter(input);
    case IOCTL_ZAVEX_SET_PROCESS_LIST:
        return setProcessList(input);
    case IOCTL_ZAVEX_APPLY_PROCESS_LIST:
        return applyProcessList(input);
    case IOCTL_ZAVEX_GET_CAPTURE_STATISTICS:
        return getCaptureStatistics(input, output, bytes);
    case IOCTL_ZAVEX_SET_FOLLOW_CHILDREN:
        return setFollowChildren(input);
    case IOCTL_ZAVEX_SET_QUEUE_CAPACITY:
        return setQueueCapacity(input);
    case IOCTL_ZAVEX_READ_EXEC_NOTICES:
        return readExecNotices(input, output, bytes);
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

void ZavexDevice::onAllHandlesClosed()
{
    m_stagedProcessIds.clear();
    // Following ends before the list is emptied, and what was recorded by then reaches the queue
    // in time for keepOnly to discard it. An engine that cannot follow returns an error, which
    // changes nothing here.
    m_engine.followChildren(false);
    m_queue.setCapacity(EventQueue::kDefaultCapacity);
    if (int error = m_engine.applyProcessList({}); error < 0)
        Log("cannot stop watching after the last client went: %s", std::strerror(-error));
    // Runs even when the engine refused the empty list, so the queue is cleared and the capture
    // ended either way.
    m_queue.keepOnly({});
}

DWORD ZavexDevice::getServiceTable(std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes)
{
    if (!input.empty())
        return ERROR_INVALID_PARAMETER;
    // The table goes out whole or not at all, unlike the event batches, which carry what fits.
    if (output.size() < kServiceTableHeaderSize + kServiceTableEntrySize * m_serviceTable.size())
        return ERROR_INSUFFICIENT_BUFFER;
    bytes = static_cast<DWORD>(EncodeServiceTableReply(m_serviceTable, output));
    return ERROR_SUCCESS;
}

DWORD ZavexDevice::readEvents(std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes)
{
    if (!input.empty())
        return ERROR_INVALID_PARAMETER;
    if (output.size() < kEventBatchHeaderSize)
        return ERROR_INSUFFICIENT_BUFFER;
    // take removes events for good, so no more are asked for than the buffer holds, and at most
    // 65535 whatever its size. An empty queue gives an empty batch and success.
    const std::size_t fits = std::min<std::size_t>(EntriesThatFit(output.size(), kEventRecordSize), 0xFFFF);
    const std::vector<CapturedEvent> events = m_queue.take(fits);
    std::vector<EventRecord> records;
    records.reserve(events.size());
    for (const CapturedEvent& event : events)
        records.push_back({event.callNumber, event.processId, event.fileTime});
    bytes = static_cast<DWORD>(EncodeEventBatch(records, output));
    logNewLosses();
    return ERROR_SUCCESS;
}

// Losses go to the log as they happen, at most every few seconds, so a
// long capture that overflows says so while it runs.
void ZavexDevice::logNewLosses()
{
    constexpr auto kLogInterval = std::chrono::seconds(5);
    const auto losses = m_queue.losses();
    const auto now = std::chrono::steady_clock::now();
    // m_loggedLosses stays as it was on this return, so nothing is forgotten: after a line at 0 s,
    // a loss at 2 s is passed over by a read at 3 s and logged by the first read from 5 s on.
    if (losses == m_loggedLosses || now - m_lastLossLog < kLogInterval)
        return;
    Log("events lost so far: %llu (queue full), %llu (engine)", static_cast<unsigned long long>(losses.queueFull),
        static_cast<unsigned long long>(losses.engine));
    m_loggedLosses = losses;
    m_lastLossLog = now;
}

DWORD ZavexDevice::setReadParameter(std::span<const BYTE> input)
{
    if (input.size() != 4)
        return ERROR_INVALID_PARAMETER;
    m_readParameter = ReadLittleEndian<DWORD>(input, 0);
    return ERROR_SUCCESS;
}

DWORD ZavexDevice::setProcessList(std::span<const BYTE> input)
{
    auto processIds = DecodeProcessListMessage(input);
    if (!processIds)
        return ERROR_INVALID_PARAMETER;
    // Only staged: the engine keeps its old list until the apply. A message that does not decode
    // leaves the earlier staged list in place.
    m_stagedProcessIds = std::move(*processIds);
    return ERROR_SUCCESS;
}

DWORD ZavexDevice::applyProcessList(std::span<const BYTE> input)
{
    if (!input.empty())
        return ERROR_INVALID_PARAMETER;
    const bool startsCapture = !m_stagedProcessIds.empty() && !m_queue.capturing();
    // Begun before the engine gets the list, because events may arrive before that call returns
    // and a later start would wipe their losses from the counts. Changing the list during a
    // capture lets the counts run on.
    if (startsCapture)
        m_queue.beginCapture();
    if (int error = m_engine.applyProcessList(m_stagedProcessIds); error < 0) {
        // Ends only a capture begun by this call; one already running goes on, and the staged list
        // stays for another try.
        if (startsCapture)
            m_queue.endCapture();
        return zx::kernel32::Win32ErrorFromErrno(-error);
    }
    // The engine has delivered everything of the old list; an empty list
    // ends the capture with its counts complete.
    m_queue.keepOnly(m_stagedProcessIds);
    return ERROR_SUCCESS;
}

DWORD ZavexDevice::getCaptureStatistics(std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes)
{
    if (!input.empty())
        return ERROR_INVALID_PARAMETER;
    if (output.size() < kCaptureStatisticsSize)
        return ERROR_INSUFFICIENT_BUFFER;
    // Answers outside a capture too, with the frozen counts once one has ended.
    bytes = static_cast<DWORD>(EncodeCaptureStatistics(m_queue.statistics(), output));
    return ERROR_SUCCESS;
}

DWORD ZavexDevice::setFollowChildren(std::span<const BYTE> input)
{
    if (input.size() != 4)
        return ERROR_INVALID_PARAMETER;
    const DWORD follow = ReadLittleEndian<DWORD>(input, 0);
    if (follow > 1)
        return ERROR_INVALID_PARAMETER;
    if (int error = m_engine.followChildren(follow == 1); error < 0)
        return zx::kernel32::Win32ErrorFromErrno(-error);
    return ERROR_SUCCESS;
}

DWORD ZavexDevice::readExecNotices(std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes)
{
    if (!input.empty())
        return ERROR_INVALID_PARAMETER;
    if (output.size() < kEventBatchHeaderSize)
        return ERROR_INSUFFICIENT_BUFFER;
    const std::size_t fits = std::min<std::size_t>(EntriesThatFit(output.size(), kExecNoticeRecordSize), 0xFFFF);
    std::vector<ExecNoticeRecord> records;
    for (ExecNotice& notice : m_queue.takeExecNotices(fits))
        records.push_back({notice.processId, notice.fileTime, std::move(notice.commandName)});
    bytes = static_cast<DWORD>(EncodeExecNotices(records, output));
    return ERROR_SUCCESS;
}

DWORD ZavexDevice::setQueueCapacity(std::span<const BYTE> input)
{
    // The size is tested first, since the read needs all four bytes. Shrinking may drop waiting
    // events at once.
    if (input.size() != 4 || !m_queue.setCapacity(ReadLittleEndian<DWORD>(input, 0)))
        return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

} // namespace zavexsys
