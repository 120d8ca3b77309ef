#pragma once
// A hang-up, termination, interrupt or quit signal closes the program in
// order, so that a program without a terminal still removes its driver
// service; a second one, if the program did not react, ends it the default way.
#include <functional>

namespace zx::display {

// `close` runs on a thread of its own at the first signal. Only the first
// call of a process watches; a forked child is ended by the signals as usual.
void WatchCloseSignals(std::function<void()> close);

} // namespace zx::display
