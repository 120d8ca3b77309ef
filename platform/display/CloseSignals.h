#pragma once
// A hang-up, termination, interrupt or quit signal closes the program in
// order, so that a program without a terminal still removes its driver
// service; a second one, if the program did not react, ends it the default
// way. Every display closes through this one path.
#include <functional>
#include <thread>

namespace zx::display {

enum class CloseCause { Request, HangUp };

class CloseSignals {
public:
    // `close` runs on a thread of its own at the first signal; `beforeEnding`
    // (async-signal-safe, may be null) runs in the handler of a second one,
    // before the signal's default action. Only one watcher at a time: a
    // second one made meanwhile watches nothing. A forked child is ended by
    // the signals as usual.
    explicit CloseSignals(std::function<void(CloseCause)> close, void (*beforeEnding)() = nullptr);
    // Stops watching: the thread is joined and the signals act as usual again.
    ~CloseSignals();
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

private:
    bool m_watching = false;
    std::thread m_thread;
};

} // namespace zx::display
