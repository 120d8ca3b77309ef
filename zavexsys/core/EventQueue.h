#pragma once
// The bounded queue between an engine and the reads of the device, sized and
// ruled for a live viewer: it holds about four seconds of what the reader can
// take (1249 records every ~100 ms), and when it is full the oldest events
// give way to the newest, so under any overload what is read next is at most
// those few seconds old. Every event that gives way is counted, and so is
// every event the engine itself could not deliver.
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "driver/DriverBuffers.h"
#include "zavexsys/core/Engine.h"

namespace zavexsys {

class EventQueue : public EventSink {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kDefaultCapacity = 40 * 1249;
    // A reader that takes everything (a recorder, not a live view) may ask
    // for more room to ride out its pauses.
    static constexpr std::size_t kSmallestCapacity = 1249;
    static constexpr std::size_t kLargestCapacity = 16 * 1024 * 1024;
    explicit EventQueue(std::size_t capacity = kDefaultCapacity) : m_capacity(capacity) {}

    // Within the bounds above; the oldest give way when it shrinks below
    // what waits.
    bool setCapacity(std::size_t capacity);
    std::size_t capacity() const;

    void push(std::span<const CapturedEvent> events) override;
    void countLost(std::uint64_t events) override;

    // Takes up to max of the oldest events; never waits.
    std::vector<CapturedEvent> take(std::size_t max);

    // Exec notices wait beside the events, the newest kExecNoticeCapacity of
    // them; a reader takes them after the events they precede.
    static constexpr std::size_t kExecNoticeCapacity = 4096;
    void pushExecNotices(std::span<const ExecNotice> notices) override;
    std::vector<ExecNotice> takeExecNotices(std::size_t max);
    // Drops waiting events of processes no longer watched; they leave the
    // capture's counts as if never seen, since nobody asks for them now.
    // Watching nothing ends the capture first, so what still waits is
    // counted as left waiting when it stopped.
    void keepOnly(std::span<const std::uint16_t> processIds);

    // A capture runs from the apply that starts watching to the one that
    // stops: counting starts afresh at the first, and the counts as they
    // stood are kept at the second, until the next capture starts.
    void beginCapture();
    void endCapture();
    bool capturing() const;
    CaptureStatistics statistics(Clock::time_point now = Clock::now()) const;

    // Over the daemon's life, for its log.
    struct Losses {
        std::uint64_t queueFull = 0;
        std::uint64_t engine = 0;
        bool operator==(const Losses&) const = default;
    };
    Losses losses() const;
    std::size_t size() const;

private:
    struct Waiting {
        CapturedEvent event;
        Clock::time_point arrived;
    };
    void dropOldest(std::size_t count);
    void endCaptureLocked(Clock::time_point now);
    CaptureStatistics liveStatistics(Clock::time_point now) const;

    std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::deque<Waiting> m_events;
    std::deque<ExecNotice> m_execNotices;
    Losses m_losses;
    CaptureStatistics m_capture; // waiting and age are filled in when asked
    std::optional<CaptureStatistics> m_ended;
};

} // namespace zavexsys
