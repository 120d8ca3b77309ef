/*
 * Runs one capture from start to stop: the kernel program is loaded on a background thread,
 * attached while some process is watched, and its records move from the per-CPU rings to the sink
 * in time order. Requests first wait for the load to end; a new process list then also drains once
 * itself, while a timer thread drains between requests. All drains go through drainOnce, which
 * keeps the pending events and the loss count under m_drainMutex. Where locks nest, the order is
 * m_captureMutex, m_drainMutex, m_timerMutex.
 */
#include "zavexsys/ebpf/EbpfEngine.h"

#include "zavexsys/ebpf/CaptureRights.h"
#include "zavexsys/ebpf/DeliveryOrder.h"
#include "zavexsys/ebpf/LibbpfLog.h"
#include "zavexsys/ebpf/LoadedCapture.h"
#include "zavexsys/ebpf/RunningServiceTable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace zavexsys::ebpf {

EbpfEngine::EbpfEngine(std::chrono::milliseconds drainPeriod) : m_drainPeriod(drainPeriod) {}

EbpfEngine::~EbpfEngine() { stop(); }

namespace {

// The capture loaded, attached once (so a kernel that refuses it fails the
// load, not the first capture) and detached until a process is watched.
std::pair<int, std::unique_ptr<LoadedCapture>> LoadCapture()
{
    // Warnings are kept per thread, so this call, the load and the taking of the warnings must
    // stay on one thread.
    BeginLibbpfCapture();
    std::unique_ptr<LoadedCapture> capture;
    int error = LoadedCapture::load(capture);
    if (error == 0)
        error = capture->attach();
    if (error == 0)
        capture->detach();
    const std::string warnings = TakeLibbpfWarnings();
    if (error != 0) {
        // A refusal for lack of rights is the caller's to report; anything
        // else is a fault worth the loader's own words.
        if (error != -EPERM)
            std::fprintf(stderr, "ZAVEX.SYS: cannot load the capture program: %s\n%s", std::strerror(-error),
                         warnings.c_str());
        capture.reset();
    }
    return {error, std::move(capture)};
}

} // namespace

int EbpfEngine::start(EventSink& sink)
{
    std::lock_guard lock(m_captureMutex);
    if (m_capture || m_loading.valid())
        return -EALREADY;
    if (const int error = ProbeCaptureRights())
        return error;

    m_sink = &sink;
    m_clock = FileTimeClock::now();
    m_reportedLost = 0;
    m_pending.clear();
    m_attached = false;
    m_draining = false;
    m_loading = std::async(std::launch::async, LoadCapture);
    m_drainThread = std::jthread([this](std::stop_token stop) { drainLoop(stop); });
    return 0;
}

int EbpfEngine::awaitCapture()
{
    // get() empties the future, so the result is taken once and later calls answer from m_capture
    // or m_loadError. The first caller blocks here until the load is over.
    if (m_loading.valid()) {
        auto [error, capture] = m_loading.get();
        m_loadError = error;
        m_capture = std::move(capture);
    }
    return m_capture ? 0 : m_loadError;
}

void EbpfEngine::stop()
{
    // The thread must be gone before m_capture is reset, since it drains without taking
    // m_captureMutex.
    m_drainThread.request_stop();
    if (m_drainThread.joinable())
        m_drainThread.join();

    std::lock_guard lock(m_captureMutex);
    if (awaitCapture() == 0) {
        std::lock_guard drainLock(m_drainMutex);
        if (m_attached) {
            // Detach first, so the last drain takes everything the program wrote.
            m_capture->detach();
            m_attached = false;
            drainOnce(Drain::Last);
        }
        m_capture.reset();
    }
    m_loadError = -ENODEV;
    m_sink = nullptr;
}

std::vector<std::uint32_t> EbpfEngine::serviceTable()
{
    // Read once and kept for the engine's lifetime, across stop and start; its own mutex lets it
    // answer while a load is running.
    std::lock_guard lock(m_tableMutex);
    if (!m_serviceTable)
        m_serviceTable = ReadRunningServiceTable();
    return *m_serviceTable;
}

int EbpfEngine::applyProcessList(std::span<const std::uint16_t> processIds)
{
    std::lock_guard lock(m_captureMutex);
    if (const int error = awaitCapture())
        return error;
    std::lock_guard drainLock(m_drainMutex);
    const bool watching = !processIds.empty();
    if (watching) {
        // Attaching comes before the new list is set, so a failure leaves the watched set and the
        // timer unchanged.
        if (const int error = attachWhileWatching(true))
            return error;
    }
    m_capture->watchOnly(processIds);
    // Going from {1200} to {1300} drains while attached; going from {1200} to {} detaches and
    // makes the last drain instead.
    if (watching || !m_attached)
        drainOnce(Drain::Ongoing);
    else
        attachWhileWatching(false);
    setDraining(watching);
    return 0;
}

int EbpfEngine::followChildren(bool follow)
{
    std::lock_guard lock(m_captureMutex);
    if (const int error = awaitCapture())
        return error;
    if (follow && !m_capture->canFollowChildren())
        return -EOPNOTSUPP;
    if (m_capture->canFollowChildren())
        m_capture->followChildren(follow);
    // A client that stops following is about to end: it gets what the
    // kernel recorded so far without waiting for the next drain.
    if (!follow) {
        std::lock_guard drainLock(m_drainMutex);
        drainOnce(Drain::Ongoing);
    }
    return 0;
}

std::uint32_t EbpfEngine::programId()
{
    std::lock_guard lock(m_captureMutex);
    return awaitCapture() == 0 ? m_capture->programId() : 0;
}

int EbpfEngine::attachWhileWatching(bool watching)
{
    if (watching == m_attached)
        return 0;
    if (watching) {
        if (const int error = m_capture->attach())
            return error;
        m_attached = true;
        return 0;
    }
    m_capture->detach();
    m_attached = false;
    drainOnce(Drain::Last);
    return 0;
}

void EbpfEngine::setDraining(bool draining)
{
    {
        std::lock_guard lock(m_timerMutex);
        if (m_draining == draining)
            return;
        m_draining = draining;
    }
    m_drainTimer.notify_all();
}

void EbpfEngine::drainLoop(std::stop_token stop)
{
    std::unique_lock timerLock(m_timerMutex);
    for (;;) {
        // Idle: no timer at all until a list watches someone.
        if (!m_drainTimer.wait(timerLock, stop, [this] { return m_draining; }))
            return;
        // True means draining was switched off, so go back to the idle wait; false means the
        // period ran out or a stop was requested, which the next check tells apart.
        if (m_drainTimer.wait_for(timerLock, stop, m_drainPeriod, [this] { return !m_draining; }))
            continue;
        if (stop.stop_requested())
            return;
        // applyProcessList takes m_timerMutex in setDraining while it holds m_drainMutex; waiting
        // for m_drainMutex with the timer still locked could deadlock.
        timerLock.unlock();
        {
            std::lock_guard drainLock(m_drainMutex);
            drainOnce(Drain::Ongoing);
        }
        timerLock.lock();
    }
}

void EbpfEngine::drainOnce(Drain drain)
{
    // Taken before any ring is read and converted by the same clock as the records, so the two can
    // be compared.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t began = m_clock.fileTimeOf(static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000 +
                                                   static_cast<std::uint64_t>(now.tv_nsec));
    std::vector<ExecNotice> notices;
    m_capture->drain(m_clock, m_pending, notices);
    // Before the calls they precede, which may wait for the next drain.
    if (!notices.empty())
        m_sink->pushExecNotices(notices);
    // With pending times 10, 12 and 15 and a drain begun at 12, two events go out and 15 waits.
    // After detaching no older record can still arrive, so the last drain sends all three.
    std::size_t ready = OrderForDelivery(m_pending, began);
    if (drain == Drain::Last)
        ready = m_pending.size();
    if (ready > 0) {
        m_sink->push(std::span(m_pending).first(ready));
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(ready));
    }
    // A running total: with 120 already reported, a total of 150 adds 30.
    const std::uint64_t lost = m_capture->lostTotal();
    if (lost > m_reportedLost) {
        m_sink->countLost(lost - m_reportedLost);
        m_reportedLost = lost;
    }
}

} // namespace zavexsys::ebpf
