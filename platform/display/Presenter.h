#pragma once
// Frame pacing for the displays that present: painting asks for a frame
// (present()), and the one thread that shows frames sleeps until one is
// wanted, shows it at most once a frame interval, and counts the frames for
// benchmarks. An idle program is never woken.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

#include "platform/display/Display.h"
#include "platform/display/Wakeup.h"

namespace zx::display {

class Presenter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kFrameInterval = std::chrono::milliseconds(16); // at most about 60 frames a second

    // False when the presenting thread could not be given a wake-up.
    bool valid() const { return m_wakeup.valid(); }

    // Painting finished, on any thread: a frame is wanted.
    void present();
    // The presenting thread itself wants a frame (the screen was resized or exposed).
    void wantFrame();
    // Something else is asked of the presenting thread: it wakes, without a frame.
    void wake() { m_wakeup.signal(); }
    PresentStatistics takeStatistics();

    // The rest is for the presenting thread.
    // Woken by a painter, it is often put on that painter's processor, which
    // would then wait for the whole frame: it moves to another first.
    void leavePainterProcessor();
    // Calls `show` when a wanted frame is due; true when it did. A frame
    // wanted while `show` runs is a frame of its own.
    bool presentIfDue(const std::function<void()>& show);
    // Sleeps until woken, a wanted frame is due or `otherFd` (-1 for none) is
    // readable; only looks when `busy`.
    void sleep(int otherFd = -1, bool busy = false);

private:
    void count(Clock::time_point wanted, Clock::time_point start, Clock::time_point shown);

    Wakeup m_wakeup;
    std::atomic<bool> m_frameWanted{false};
    std::atomic<Clock::rep> m_wantedAt{0};
    std::atomic<int> m_painterProcessor{-1}; // where present() was last called from
    Clock::time_point m_nextFrame = Clock::now();
    std::mutex m_statisticsMutex;
    PresentStatistics m_statistics;
};

} // namespace zx::display
