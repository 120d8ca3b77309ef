#pragma once
// The real capture engine: the capture program on sys_enter, drained on a
// timer into the daemon's sink. The program is attached, and the timer runs,
// only while a non-empty process list is applied: an idle driver costs the
// machine's system calls nothing and is never woken. Start checks the rights
// and leaves the loading (the rings' memory takes tens of milliseconds) to a
// thread of its own, which the first request that needs the capture awaits.
#include "zavexsys/core/Engine.h"
#include "zavexsys/ebpf/FileTimeClock.h"

#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace zavexsys::ebpf {

class LoadedCapture;

class EbpfEngine final : public Engine {
public:
    // The ring is submitted to without wake-ups, so this period bounds both
    // the delay of an event and how full the ring gets between drains.
    static constexpr std::chrono::milliseconds kDefaultDrainPeriod{5};

    explicit EbpfEngine(std::chrono::milliseconds drainPeriod = kDefaultDrainPeriod);
    ~EbpfEngine() override;

    int start(EventSink& sink) override;
    void stop() override;
    std::vector<std::uint32_t> serviceTable() override;
    // Returns once everything recorded under the previous list has reached
    // the sink, so the caller may drop what the new list no longer covers.
    int applyProcessList(std::span<const std::uint16_t> processIds) override;
    int followChildren(bool follow) override;
    // The kernel's id of the capture program, 0 before start.
    std::uint32_t programId();

private:
    // With m_captureMutex held: the loaded capture once the load started by
    // start() is over; 0, or why there is none (-ENODEV before start).
    int awaitCapture();
    void drainLoop(std::stop_token stop);
    // With both locks held: attaches for a first watched process, detaches
    // (after a last drain) when none is left.
    int attachWhileWatching(bool watching);
    void setDraining(bool draining);
    // The last drain (after detaching) delivers everything it finds.
    enum class Drain { Ongoing, Last };
    void drainOnce(Drain drain);

    const std::chrono::milliseconds m_drainPeriod;
    EventSink* m_sink = nullptr;
    FileTimeClock m_clock;

    // Guards m_capture against stop() while apply runs; the drain thread
    // uses m_capture only between start() and the join in stop().
    std::mutex m_captureMutex;
    std::unique_ptr<LoadedCapture> m_capture;
    // From start() until awaitCapture() takes what it loaded.
    std::future<std::pair<int, std::unique_ptr<LoadedCapture>>> m_loading;
    int m_loadError = -ENODEV; // when m_capture is null

    bool m_attached = false; // under both locks

    // Times the drains while m_draining; a stop request or a change of
    // m_draining wakes it at once.
    std::mutex m_timerMutex;
    std::condition_variable_any m_drainTimer;
    bool m_draining = false; // under m_timerMutex
    std::jthread m_drainThread;

    // Serialises drains: the drain thread's and the one an apply makes.
    std::mutex m_drainMutex;
    std::vector<CapturedEvent> m_pending; // under m_drainMutex
    std::uint64_t m_reportedLost = 0;

    std::mutex m_tableMutex;
    std::optional<std::vector<std::uint32_t>> m_serviceTable;
};

} // namespace zavexsys::ebpf
