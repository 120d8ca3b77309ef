#pragma once
// The shared set-up of tests that open windows: the headless display, chosen
// before any window exists (a static initialiser of every program that
// includes this), and the pumps that run its queue (MessagePump.h).
#include <cstdlib>

#include "tests/support/MessagePump.h"

namespace zavex_test {

inline const bool kHeadlessDisplay = [] {
    ::setenv("ZAVEX_DISPLAY", "headless", 1);
    return true;
}();

} // namespace zavex_test
