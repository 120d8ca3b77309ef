/*
 * Sits between the engine, which pushes events, losses and exec notices, and the device, which
 * takes them out oldest first. One mutex guards both deques and the counts, so the two sides may
 * call from different threads. After beginCapture the live counts balance: seen equals delivered
 * plus dropped plus lost plus waiting, and each method that moves events keeps it so. Ending a
 * capture freezes a copy of the counts, which statistics reports until the next begin.
 */
#include "zavexsys/core/EventQueue.h"

#include <algorithm>

namespace zavexsys {

void EventQueue::push(std::span<const CapturedEvent> events)
{
    const auto now = Clock::now();
    std::lock_guard lock(m_mutex);
    m_capture.seen += events.size();
    // Only the newest that fit can stay, and room is made for them.
    const std::size_t kept = std::min(m_capacity, events.size());
    // Room is worked out before anything is added. With capacity 1249 and 1200 waiting, a batch of
    // 100 has room for 49, so 51 old events go; a batch of 2000 keeps its last 1249, removes all
    // 1200 waiting and skips its own first 751.
    const std::size_t room = m_capacity - std::min(m_capacity, m_events.size());
    if (kept > room)
        dropOldest(kept - room);
    const std::size_t skipped = events.size() - kept;
    m_capture.droppedFromQueue += skipped;
    m_losses.queueFull += skipped;
    for (const CapturedEvent& event : events.subspan(skipped))
        m_events.push_back({event, now});
}

bool EventQueue::setCapacity(std::size_t capacity)
{
    if (capacity < kSmallestCapacity || capacity > kLargestCapacity)
        return false;
    std::lock_guard lock(m_mutex);
    m_capacity = capacity;
    if (m_events.size() > capacity)
        dropOldest(m_events.size() - capacity);
    return true;
}

std::size_t EventQueue::capacity() const
{
    std::lock_guard lock(m_mutex);
    return m_capacity;
}

// The caller holds m_mutex and passes no more than the number waiting.
void EventQueue::dropOldest(std::size_t count)
{
    m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(count));
    m_capture.droppedFromQueue += count;
    m_losses.queueFull += count;
}

void EventQueue::countLost(std::uint64_t events)
{
    std::lock_guard lock(m_mutex);
    m_capture.seen += events;
    m_capture.lostInKernel += events;
    m_losses.engine += events;
}

std::vector<CapturedEvent> EventQueue::take(std::size_t max)
{
    std::lock_guard lock(m_mutex);
    const std::size_t count = std::min(max, m_events.size());
    std::vector<CapturedEvent> taken;
    taken.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        taken.push_back(m_events[i].event);
    m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(count));
    m_capture.delivered += count;
    return taken;
}

void EventQueue::pushExecNotices(std::span<const ExecNotice> notices)
{
    std::lock_guard lock(m_mutex);
    m_execNotices.insert(m_execNotices.end(), notices.begin(), notices.end());
    // Notices discarded here enter no count.
    while (m_execNotices.size() > kExecNoticeCapacity)
        m_execNotices.pop_front();
}

std::vector<ExecNotice> EventQueue::takeExecNotices(std::size_t max)
{
    std::lock_guard lock(m_mutex);
    const std::size_t count = std::min(max, m_execNotices.size());
    std::vector<ExecNotice> taken(m_execNotices.begin(), m_execNotices.begin() + static_cast<std::ptrdiff_t>(count));
    m_execNotices.erase(m_execNotices.begin(), m_execNotices.begin() + static_cast<std::ptrdiff_t>(count));
    return taken;
}

void EventQueue::keepOnly(std::span<const std::uint16_t> processIds)
{
    const std::unordered_set<std::uint16_t> watched(processIds.begin(), processIds.end());
    const auto now = Clock::now();
    std::lock_guard lock(m_mutex);
    // Must come before the erase, or the frozen counts would show nothing left waiting.
    if (processIds.empty())
        endCaptureLocked(now);
    const auto withdrawn =
        std::erase_if(m_events, [&](const Waiting& waiting) { return !watched.contains(waiting.event.processId); });
    // Keeps the live counts balanced; a copy frozen above keeps its own seen.
    m_capture.seen -= withdrawn;
    std::erase_if(m_execNotices, [&](const ExecNotice& notice) { return !watched.contains(notice.processId); });
}

void EventQueue::beginCapture()
{
    std::lock_guard lock(m_mutex);
    m_capture = {};
    m_capture.capturing = true;
    // Events still waiting from before count as seen, since they may yet count as delivered or
    // dropped.
    m_capture.seen = m_events.size();
    m_ended.reset();
}

void EventQueue::endCapture()
{
    const auto now = Clock::now();
    std::lock_guard lock(m_mutex);
    endCaptureLocked(now);
}

void EventQueue::endCaptureLocked(Clock::time_point now)
{
    // A second end leaves the first frozen copy as it is.
    if (!m_capture.capturing)
        return;
    m_ended = liveStatistics(now);
    m_ended->capturing = false;
    m_capture.capturing = false;
}

bool EventQueue::capturing() const
{
    std::lock_guard lock(m_mutex);
    return m_capture.capturing;
}

CaptureStatistics EventQueue::statistics(Clock::time_point now) const
{
    std::lock_guard lock(m_mutex);
    return m_ended ? *m_ended : liveStatistics(now);
}

CaptureStatistics EventQueue::liveStatistics(Clock::time_point now) const
{
    CaptureStatistics statistics = m_capture;
    statistics.waiting = m_events.size();
    if (!m_events.empty()) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_events.front().arrived);
        // The caller reads now before the lock is taken, so the front event may have arrived after
        // it; the clamp turns that negative age into 0.
        statistics.oldestWaitingMs = static_cast<DWORD>(std::clamp<std::int64_t>(waited.count(), 0, 0xFFFFFFFF));
    }
    return statistics;
}

EventQueue::Losses EventQueue::losses() const
{
    std::lock_guard lock(m_mutex);
    return m_losses;
}

std::size_t EventQueue::size() const
{
    std::lock_guard lock(m_mutex);
    return m_events.size();
}

} // namespace zavexsys
