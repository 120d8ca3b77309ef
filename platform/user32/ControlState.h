#pragma once
// The one way a window class keeps its own state: an object held from a
// pointer-sized slot of the window's extra bytes, the first one unless the
// class keeps something else there (the class registers at least
// kControlStateBytes, or room for the slot it names). The object is made on
// WM_NCCREATE and let go on WM_NCDESTROY; should a window leave without
// that (its thread ended first), the window table lets it go. While a
// handler runs the object is not let go: a notification whose receiver
// destroys the control leaves the handler a live object, freed when the
// outermost handler of that window returns. Used only on the
// window's own thread, like its procedure: asked from another thread, a
// window has no state. That lets each thread remember the last window it
// asked about, so a stream of messages to one control costs no window
// lookup.
#include <memory>
#include <utility>

#include "platform/user32/ControlSlots.h"

namespace zx::user32 {

inline constexpr int kControlStateSlot = 0;
inline constexpr int kControlStateBytes = sizeof(LONG_PTR);

template <typename State, int Slot = kControlStateSlot>
class ControlState {
    struct Holder {
        std::shared_ptr<State> state;
        int dispatching = 0; // handlers of the window running (its thread's only)
        bool letGo = false;  // out of the slot: the last handler to return frees it
    };

public:
    // The window's state, or null before it is attached, after it is let go,
    // and from a thread the window does not belong to.
    static std::shared_ptr<State> of(HWND window)
    {
        Holder* holder = holderOf(window);
        return holder ? holder->state : nullptr;
    }

    // The window's state for the handling of one message, without a shared
    // owner's count to change: a message costs no atomic operation. A
    // handler of the same window nested inside (a notification's receiver
    // sent it something) takes its own; none lets the object go.
    class Dispatch {
    public:
        explicit Dispatch(HWND window) : Dispatch(holderOf(window)) {}
        // The window this thread asked about last, when it is `window`;
        // false otherwise (then construct from the window).
        static bool remembered(HWND window) { return t_lastAsked.window == window && t_lastAsked.holder != nullptr; }
        // For a window remembered() said true of.
        struct LastAsked {};
        explicit Dispatch(LastAsked) : Dispatch(t_lastAsked.holder) {}
        ~Dispatch()
        {
            if (m_holder && --m_holder->dispatching == 0 && m_holder->letGo)
                delete m_holder;
        }
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;
        explicit operator bool() const { return m_holder != nullptr && m_holder->state != nullptr; }
        State* operator->() const { return m_holder->state.get(); }

    private:
        explicit Dispatch(Holder* holder) : m_holder(holder)
        {
            if (m_holder)
                ++m_holder->dispatching;
        }

        Holder* const m_holder;
    };

    // The state of the window this thread asked about last, when it is
    // `window`, with no hold on it: only for a handler that calls nothing
    // outside its control, so nothing can let the state go meanwhile. Null
    // otherwise (then dispatch as usual).
    static State* lastAskedUnheld(HWND window) { return t_lastAsked.window == window ? t_lastAsked.state : nullptr; }

    // Keeps `state` for the window and returns it; replaces (and lets go of)
    // an earlier one. Without the slot nothing is kept.
    static std::shared_ptr<State> attach(HWND window, std::shared_ptr<State> state)
    {
        forget(window);
        auto holder = std::make_unique<Holder>(std::move(state));
        LONG_PTR previous = 0;
        if (!SetOwnedSlot(window, Slot, &drop, reinterpret_cast<LONG_PTR>(holder.get()), previous))
            return std::move(holder->state);
        letGo(reinterpret_cast<Holder*>(previous));
        return holder.release()->state;
    }

    static void release(HWND window)
    {
        forget(window);
        LONG_PTR previous = 0;
        if (SetOwnedSlot(window, Slot, &drop, 0, previous))
            letGo(reinterpret_cast<Holder*>(previous));
    }

private:
    struct Remembered {
        HWND window = nullptr;
        Holder* holder = nullptr;
        State* state = nullptr; // the holder's, which never changes
    };

    // Initial-exec: the platform is linked into programs, never loaded
    // later, and the model keeps a message's look-up free of calls.
    [[gnu::tls_model("initial-exec")]] static inline thread_local Remembered t_lastAsked;

    static Holder* holderOf(HWND window)
    {
        if (t_lastAsked.window != window || !t_lastAsked.holder) {
            auto* holder = reinterpret_cast<Holder*>(OwnedSlotValue(window, Slot, &drop));
            t_lastAsked = {window, holder, holder != nullptr ? holder->state.get() : nullptr};
        }
        return t_lastAsked.holder;
    }

    static void letGo(Holder* holder)
    {
        if (holder == nullptr)
            return;
        if (holder->dispatching > 0)
            holder->letGo = true;
        else
            delete holder;
    }

    static void forget(HWND window)
    {
        if (t_lastAsked.window == window)
            t_lastAsked = {};
    }

    static void drop(HWND window, LONG_PTR value)
    {
        forget(window);
        letGo(reinterpret_cast<Holder*>(value));
    }
};

// WM_NCCREATE: the control's object is made and handles its creation,
// kept in the window's slot (or, without one, for that message alone).
template <typename Control>
[[gnu::noinline]] LRESULT CreateControl(HWND window, WPARAM wParam, LPARAM lParam)
{
    using States = ControlState<Control>;
    std::shared_ptr<Control> made = States::attach(window, std::make_shared<Control>(window));
    typename States::Dispatch kept(window);
    return (kept ? kept.operator->() : made.get())->handle(WM_NCCREATE, wParam, lParam);
}

// The window procedure of a class whose state is an object made from its
// window, with `LRESULT handle(UINT, WPARAM, LPARAM)`: made on WM_NCCREATE,
// held while it handles a message, let go after WM_NCDESTROY.
template <typename Control>
[[gnu::noinline]] LRESULT ControlProcFromWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        return CreateControl<Control>(window, wParam, lParam);
    using States = ControlState<Control>;
    typename States::Dispatch control(window);
    if (!control)
        return DefWindowProcA(window, message, wParam, lParam);
    LRESULT result = control->handle(message, wParam, lParam);
    if (message == WM_NCDESTROY)
        States::release(window);
    return result;
}

// A stream of messages to one control, its first and last aside, finds its
// state where the thread left it: that path keeps nothing but the state
// across the handler.
template <typename Control>
LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    using Dispatch = typename ControlState<Control>::Dispatch;
    if (message == WM_NCCREATE || message == WM_NCDESTROY || !Dispatch::remembered(window)) [[unlikely]]
        return ControlProcFromWindow<Control>(window, message, wParam, lParam);
    Dispatch control(typename Dispatch::LastAsked{});
    if (!control)
        return DefWindowProcA(window, message, wParam, lParam);
    return control->handle(message, wParam, lParam);
}

} // namespace zx::user32
