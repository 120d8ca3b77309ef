#pragma once
// Pumps for tests that run a thread's queue themselves, on any display.
#include <chrono>
#include <functional>

#include "platform/user32/user32.h"

namespace zavex_test {

// Dispatches until nothing is waiting, paint included (paint rounds are at
// most a frame apart, so the pump waits that long for one).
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

// Dispatches until the condition holds; false after the time-out.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
    return true;
}

} // namespace zavex_test
