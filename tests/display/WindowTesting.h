#pragma once
// Tests of the window display: the program's display is a window (under the
// virtual X server the tests run in), and a pump until the queue is quiet.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/Display.h"
#include "platform/user32/user32.h"

namespace window_test {

inline const bool kWindow = [] {
    ::setenv("ZAVEX_DISPLAY", "x11", 1);
    return true;
}();

inline bool DesktopReachable() { return zx::display::CurrentDisplay().capabilities().showsPointer; }

#define SKIP_WITHOUT_DESKTOP()                                                                                         \
    if (!window_test::DesktopReachable())                                                                              \
    GTEST_SKIP() << "no X server: install xvfb and run under xvfb-run"

inline void PumpUntilQuiet()
{
    for (int idle = 0; idle < 3;) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            idle = 0;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            ++idle;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
}

} // namespace window_test
