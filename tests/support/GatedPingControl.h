#pragma once
// A control for tests of sends run on the sender: it answers kPing (wParam
// plus one), on the sender when the gate lets it, and remembers the thread
// that ran each message it got; kOther it always leaves to its own thread.
#include <atomic>
#include <memory>

#include "platform/user32/SenderRunGate.h"
#include "platform/user32/extensions.h"
#include "platform/user32/user32.h"

namespace zx::test {

inline constexpr UINT kPing = WM_USER + 40;
inline constexpr UINT kOther = WM_USER + 41;
inline constexpr const char* kGatedPingClass = "ZxTestGatedPing";

struct GatedPing {
    std::shared_ptr<zx::user32::SenderRunGate> gate;
    std::atomic<DWORD> lastRunBy{0};

    static GatedPing& Get()
    {
        static GatedPing ping; // one window at a time
        return ping;
    }
    static LRESULT Answer(UINT message, WPARAM wParam)
    {
        Get().lastRunBy = GetCurrentThreadId();
        return message == kPing ? static_cast<LRESULT>(wParam + 1) : 0;
    }
    static bool RunForSender(void*, UINT message, WPARAM wParam, LPARAM, LRESULT& result)
    {
        if (message != kPing)
            return false;
        result = Answer(message, wParam);
        return true;
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        GatedPing& ping = Get();
        if (message == WM_NCCREATE) {
            ping.gate = std::make_shared<zx::user32::SenderRunGate>(&Proc, &ping, &RunForSender);
            zx::user32::OpenToSenders(window, ping.gate);
        }
        if (message == WM_NCDESTROY && ping.gate)
            ping.gate->close();
        if (message != kPing && message != kOther)
            return DefWindowProcA(window, message, wParam, lParam);
        return Answer(message, wParam);
    }
    static void Register()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.lpszClassName = kGatedPingClass;
        RegisterClassA(&wc); // a second time: already there
    }
};

} // namespace zx::test
