#pragma once
// The bounded queue between an engine and the reads of the device. When it
// is full, new events are dropped and counted; the engine's own losses are
// counted beside them. Both counts go to the daemon's log.
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <unordered_set>
#include <vector>

#include "zavexsys/core/Engine.h"

namespace zavexsys {

class EventQueue : public EventSink {
public:
    // About 1 M events: over a minute of the busiest capture the reader
    // (1249 records every ~100 ms) keeps up with.
    static constexpr std::size_t kDefaultCapacity = 1 << 20;
    explicit EventQueue(std::size_t capacity = kDefaultCapacity) : m_capacity(capacity) {}

    void push(std::span<const CapturedEvent> events) override;
    void countLost(std::uint64_t events) override;

    // Takes up to max of the oldest events; never waits.
    std::vector<CapturedEvent> take(std::size_t max);
    // Drops waiting events of processes no longer watched.
    void keepOnly(std::span<const std::uint16_t> processIds);

    struct Losses {
        std::uint64_t queueFull = 0;
        std::uint64_t engine = 0;
        bool operator==(const Losses&) const = default;
    };
    Losses losses() const;
    std::size_t size() const;

private:
    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::deque<CapturedEvent> m_events;
    Losses m_losses;
};

} // namespace zavexsys
