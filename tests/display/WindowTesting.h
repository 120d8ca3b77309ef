#pragma once
// Tests of the window display: the program's display is a window (under the
// virtual X server the tests run in), and a pump until the queue is quiet.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/Display.h"
#include "platform/user32/user32.h"
#include "tests/support/MessagePump.h"

namespace window_test {

inline const bool kWindow = [] {
    ::setenv("ZAVEX_DISPLAY", "x11", 1);
    return true;
}();

inline bool DesktopReachable() { return zx::display::CurrentDisplay().capabilities().showsPointer; }

#define SKIP_WITHOUT_DESKTOP()            \
    if (!window_test::DesktopReachable()) \
    GTEST_SKIP() << "no X server: install xvfb and run under xvfb-run"

using zavex_test::PumpUntilQuiet;

} // namespace window_test
