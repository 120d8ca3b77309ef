/*
 * Merges requests for a frame and paces their showing. wantFrame() raises an atomic flag and
 * signals the wake-up; the presenting thread waits in sleep(), then presentIfDue() lowers the
 * flag, runs the callback and times it. m_nextFrame has no lock because only the presenting
 * thread's methods touch it, while the statistics have a mutex of their own.
 */
#include "platform/display/Presenter.h"

#include <poll.h>

#include <algorithm>
#include <utility>

#include "platform/kernel32/KernelObject.h"

namespace zx::display {

void Presenter::present()
{
    m_painterProcessor.store(zx::kernel32::CurrentProcessor(), std::memory_order_relaxed);
    wantFrame();
}

void Presenter::wantFrame()
{
    // Only the request that raises the flag stores the time and signals, so later ones before the
    // frame merge into it and latency counts from the first.
    if (!m_frameWanted.exchange(true)) {
        m_wantedAt.store(Clock::now().time_since_epoch().count());
        m_wakeup.signal();
    }
}

PresentStatistics Presenter::takeStatistics()
{
    std::lock_guard lock(m_statisticsMutex);
    return std::exchange(m_statistics, {});
}

void Presenter::leavePainterProcessor()
{
    if (!m_frameWanted.load())
        return;
    const int painter = m_painterProcessor.load(std::memory_order_relaxed);
    if (painter >= 0 && zx::kernel32::CurrentProcessor() == painter)
        zx::kernel32::LeaveProcessor(painter);
}

bool Presenter::presentIfDue(const std::function<void()>& show)
{
    const auto now = Clock::now();
    if (!m_frameWanted.load() || now < m_nextFrame)
        return false;
    // Cleared before the changes are taken: drawing after this point wants
    // a frame of its own.
    const auto wantedAt = Clock::time_point(Clock::duration(m_wantedAt.load()));
    m_frameWanted.store(false);
    show();
    count(wantedAt, now, Clock::now());
    // Counted from the start of the frame, not its end: a show of 10 ms leaves 6 ms to wait.
    m_nextFrame = now + kFrameInterval;
    return true;
}

void Presenter::sleep(int otherFd, bool busy)
{
    // -1 waits without limit. The time left is rounded up, since 0.4 ms cut to 0 would make poll
    // return before the frame is due; an overdue frame gives 0.
    int timeout = -1;
    if (busy)
        timeout = 0;
    else if (m_frameWanted.load())
        timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(
            0, std::chrono::ceil<std::chrono::milliseconds>(m_nextFrame - Clock::now()).count()));
    pollfd ready[] = {{m_wakeup.fd(), POLLIN, 0}, {otherFd, POLLIN, 0}};
    if (::poll(ready, otherFd >= 0 ? 2 : 1, timeout) > 0 && (ready[0].revents & POLLIN))
        m_wakeup.clear();
}

void Presenter::count(Clock::time_point wanted, Clock::time_point start, Clock::time_point shown)
{
    using Seconds = std::chrono::duration<double>;
    const double cost = Seconds(shown - start).count(), latency = Seconds(shown - wanted).count();
    std::lock_guard lock(m_statisticsMutex);
    PresentStatistics& s = m_statistics;
    ++s.frames;
    s.secondsPresenting += cost;
    s.slowestFrameSeconds = std::max(s.slowestFrameSeconds, cost);
    s.worstLatencySeconds = std::max(s.worstLatencySeconds, latency);
    s.lateFrames += latency > Seconds(2 * kFrameInterval).count();
}

} // namespace zx::display
