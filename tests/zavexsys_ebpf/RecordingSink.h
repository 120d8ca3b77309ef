/*
 * Keeps the pushed events and the sum of lost ones behind one mutex, so an engine may deliver from
 * its own thread while the test reads. Readers get a copy, and waitUntil sleeps until a push makes
 * its condition true or the deadline passes.
 */
#pragma once
// An event sink that keeps everything, for tests.
#include "zavexsys/core/Engine.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace zavexsys::ebpf::testing {

class RecordingSink final : public EventSink {
public:
    void push(std::span<const CapturedEvent> events) override
    {
        std::lock_guard lock(m_mutex);
        m_events.insert(m_events.end(), events.begin(), events.end());
        m_changed.notify_all();
    }
    void countLost(std::uint64_t events) override
    {
        std::lock_guard lock(m_mutex);
        m_lost += events;
    }

    std::vector<CapturedEvent> events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    std::uint64_t lost() const
    {
        std::lock_guard lock(m_mutex);
        return m_lost;
    }
    // A generous deadline for delivery, not a measurement.
    bool waitUntil(const std::function<bool(const std::vector<CapturedEvent>&)>& done,
                   std::chrono::seconds deadline = std::chrono::seconds(20))
    {
        std::unique_lock lock(m_mutex);
        // `done` runs with the mutex held, so it must look only at the vector it is given: calling
        // events() or lost() from it would lock the same mutex twice.
        return m_changed.wait_for(lock, deadline, [&] { return done(m_events); });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<CapturedEvent> m_events;
    std::uint64_t m_lost = 0;
};

} // namespace zavexsys::ebpf::testing
