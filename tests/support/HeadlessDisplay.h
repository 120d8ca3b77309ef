#pragma once
// The shared set-up of tests that open windows: the headless display, chosen
// before any window exists (a static initialiser of every program that
// includes this), the pumps that run its queue (MessagePump.h), and its
// screen, read back as a user would see it.
#include <cstdlib>

#include "platform/display/Display.h"
#include "tests/support/MessagePump.h"

namespace zavex_test {

inline const bool kHeadlessDisplay = [] {
    ::setenv("ZAVEX_DISPLAY", "headless", 1);
    return true;
}();

// The headless display's cells: text with ToString(), colours and the focus
// underline with cell() or ToStyledString().
inline zx::display::CellGrid& HeadlessScreen() { return zx::display::CurrentDisplay().screen(); }

} // namespace zavex_test
