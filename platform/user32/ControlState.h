#pragma once
// The one way a window class keeps its own state: an object held from the
// first pointer-sized slot of the window's extra bytes (the class registers
// at least kControlStateBytes). The object is made on WM_NCCREATE and let go
// on WM_NCDESTROY. A handler holds a shared owner while it runs, so a
// notification whose receiver destroys the control leaves the handler a
// live object. Used only on the window's own thread, like its procedure;
// that lets each thread remember the last window it asked about, so a
// stream of messages to one control costs no window lookup.
#include <memory>
#include <utility>

#include "platform/user32/user32.h"

namespace zx::user32 {

inline constexpr int kControlStateSlot = 0;
inline constexpr int kControlStateBytes = sizeof(LONG_PTR);

template <typename State>
class ControlState {
public:
    // The window's state, or null before WM_NCCREATE and after WM_NCDESTROY.
    static std::shared_ptr<State> Of(HWND window)
    {
        Remembered& last = LastAsked();
        if (last.window != window || !last.holder)
            last = {window, reinterpret_cast<Holder*>(GetWindowLongPtrA(window, kControlStateSlot))};
        return last.holder ? *last.holder : nullptr;
    }

    // Keeps `state` for the window; replaces (and lets go of) an earlier one.
    static std::shared_ptr<State> Attach(HWND window, std::shared_ptr<State> state)
    {
        Forget(window);
        auto* holder = new Holder(std::move(state));
        LONG_PTR old = SetWindowLongPtrA(window, kControlStateSlot, reinterpret_cast<LONG_PTR>(holder));
        if (GetLastError() != ERROR_SUCCESS) { // the class has no slot: nothing was kept
            std::shared_ptr<State> kept = std::move(*holder);
            delete holder;
            return kept;
        }
        delete reinterpret_cast<Holder*>(old);
        return *holder;
    }

    static void Release(HWND window)
    {
        Forget(window);
        delete reinterpret_cast<Holder*>(SetWindowLongPtrA(window, kControlStateSlot, 0));
    }

private:
    using Holder = std::shared_ptr<State>;
    struct Remembered {
        HWND window = nullptr;
        Holder* holder = nullptr;
    };

    static Remembered& LastAsked()
    {
        thread_local Remembered last;
        return last;
    }

    static void Forget(HWND window)
    {
        if (LastAsked().window == window)
            LastAsked() = {};
    }
};

} // namespace zx::user32
