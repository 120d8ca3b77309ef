/*
 * Answers the driver's control codes from state that the test sets up and inspects. One mutex
 * guards the requests, and one condition variable signals both that a read has begun and that held
 * reads may go on. The public fields have no locking accessor, so set them before another thread
 * sends requests.
 */
#pragma once
// An in-process driver with exact events: batches are queued by the test and
// handed out one per read; every request is recorded.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "driver/DriverBuffers.h"
#include "driver/ZavexIoctl.h"
#include "platform/windows.h"

class FakeZavexDevice : public zx::iomgr::DeviceDriver {
public:
    DWORD control(DWORD code, std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytesReturned) override
    {
        std::unique_lock lock(m_mutex);
        bytesReturned = 0;
        switch (code) {
        case IOCTL_ZAVEX_GET_SERVICE_TABLE:
            bytesReturned = static_cast<DWORD>(EncodeServiceTableReply(serviceTable, output));
            return ERROR_SUCCESS;
        case IOCTL_ZAVEX_SET_READ_PARAMETER:
            ++readParameters;
            return ERROR_SUCCESS;
        case IOCTL_ZAVEX_READ_EVENTS: {
            // Counted and announced before any waiting, so waitForReadsAbove() returns while the
            // read is still held.
            ++reads;
            m_changed.notify_all();
            // Tested before the hold, so a failing read returns at once even when reads are held.
            if (failReads)
                return ERROR_GEN_FAILURE;
            // Waiting releases the mutex, so the test can still queue a batch for this read.
            // Without setHoldReads(false) a held read never returns.
            m_changed.wait(lock, [&] { return !holdReads; });
            std::vector<EventRecord> batch;
            // With nothing queued, the read succeeds with an empty batch.
            if (!batches.empty()) {
                batch = std::move(batches.front());
                batches.pop_front();
            }
            bytesReturned = static_cast<DWORD>(EncodeEventBatch(batch, output));
            return ERROR_SUCCESS;
        }
        case IOCTL_ZAVEX_SET_PROCESS_LIST:
            if (failProcessList)
                return ERROR_ACCESS_DENIED;
            // A message that can't be decoded leaves the earlier staged list as it was.
            if (auto ids = DecodeProcessListMessage(input))
                staged = *ids;
            else
                return ERROR_INVALID_PARAMETER;
            return ERROR_SUCCESS;
        case IOCTL_ZAVEX_APPLY_PROCESS_LIST:
            // The staged list is copied and kept, so applying twice records it twice.
            applied.push_back(staged);
            return ERROR_SUCCESS;
        default:
            return ERROR_INVALID_FUNCTION;
        }
    }

    void queue(std::vector<EventRecord> batch)
    {
        std::lock_guard lock(m_mutex);
        batches.push_back(std::move(batch));
    }
    void setHoldReads(bool hold)
    {
        std::lock_guard lock(m_mutex);
        holdReads = hold;
        m_changed.notify_all();
    }
    int readCount()
    {
        std::lock_guard lock(m_mutex);
        return reads;
    }
    // Waits (without pumping) until a read has started beyond `count`.
    void waitForReadsAbove(int count)
    {
        // Take the count before the action that should cause a read; there is no time-out.
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return reads > count; });
    }
    std::vector<std::vector<WORD>> appliedLists()
    {
        std::lock_guard lock(m_mutex);
        return applied;
    }
    size_t pendingBatches()
    {
        std::lock_guard lock(m_mutex);
        return batches.size();
    }

    std::vector<DWORD> serviceTable;
    bool failReads = false;
    bool failProcessList = false;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<EventRecord>> batches;
    std::vector<WORD> staged;
    std::vector<std::vector<WORD>> applied;
    bool holdReads = false;
    int reads = 0;
    int readParameters = 0;
};
