#pragma once
// The device \\.\ZAVEX: the control codes over an engine and the event
// queue. Called on the device server's thread only.
#include <chrono>
#include <vector>

#include "platform/iomgr/iomgr.h"
#include "zavexsys/core/Engine.h"
#include "zavexsys/core/EventQueue.h"

namespace zavexsys {

class ZavexDevice : public zx::iomgr::DeviceDriver {
public:
    ZavexDevice(Engine& engine, EventQueue& queue);

    DWORD control(DWORD code, std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytesReturned) override;

    // Its client went without a stop (killed, say): the watched processes
    // stop paying for a capture nobody reads, and nothing captured for that
    // client is shown to the next one.
    void onAllHandlesClosed() override;

    DWORD readParameter() const { return m_readParameter; }

private:
    DWORD getServiceTable(std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes);
    DWORD readEvents(std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes);
    DWORD setReadParameter(std::span<const BYTE> input);
    DWORD setProcessList(std::span<const BYTE> input);
    DWORD applyProcessList(std::span<const BYTE> input);
    DWORD getCaptureStatistics(std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes);
    DWORD setFollowChildren(std::span<const BYTE> input);
    DWORD setQueueCapacity(std::span<const BYTE> input);
    DWORD readExecNotices(std::span<const BYTE> input, std::span<BYTE> output, DWORD& bytes);
    void logNewLosses();

    Engine& m_engine;
    EventQueue& m_queue;
    std::vector<DWORD> m_serviceTable;
    std::vector<WORD> m_stagedProcessIds;
    // Stored and otherwise unused: a read never waits, whatever it says.
    DWORD m_readParameter = 0;
    EventQueue::Losses m_loggedLosses;
    std::chrono::steady_clock::time_point m_lastLossLog{};
};

} // namespace zavexsys
