#include "zavexsys/core/EventQueue.h"

#include <algorithm>

namespace zavexsys {

void EventQueue::push(std::span<const CapturedEvent> events)
{
    std::lock_guard lock(m_mutex);
    const std::size_t room = m_capacity - std::min(m_capacity, m_events.size());
    const std::size_t kept = std::min(room, events.size());
    m_events.insert(m_events.end(), events.begin(), events.begin() + static_cast<std::ptrdiff_t>(kept));
    m_losses.queueFull += events.size() - kept;
}

void EventQueue::countLost(std::uint64_t events)
{
    std::lock_guard lock(m_mutex);
    m_losses.engine += events;
}

std::vector<CapturedEvent> EventQueue::take(std::size_t max)
{
    std::lock_guard lock(m_mutex);
    const std::size_t count = std::min(max, m_events.size());
    std::vector<CapturedEvent> taken(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(count));
    m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(count));
    return taken;
}

void EventQueue::keepOnly(std::span<const std::uint16_t> processIds)
{
    const std::unordered_set<std::uint16_t> watched(processIds.begin(), processIds.end());
    std::lock_guard lock(m_mutex);
    std::erase_if(m_events, [&](const CapturedEvent& event) { return !watched.contains(event.processId); });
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
