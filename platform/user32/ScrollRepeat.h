#pragma once
// A press held on a scroll bar's arrow or on its track beside the thumb
// steps once at the press, again after a pause, then quickly, for as long
// as the pointer stays on the part pressed. The loop that holds the mouse
// takes the ticks of this timer of the bar's window as its own.
#include "platform/user32/handles.h"

namespace zx::user32 {

constexpr UINT_PTR kScrollRepeatTimer = 0xFFF0;

struct ScrollRepeatPace {
    UINT pauseMs = 400; // from the press to the first repeat
    UINT everyMs = 50;  // between repeats after it
};
// The pace of presses on this thread; a test may slow it down so that only
// the ticks it posts itself arrive.
ScrollRepeatPace& ThreadScrollRepeatPace();

} // namespace zx::user32
