#pragma once
// Taking the next message off the calling thread's queue, in the order the
// platform promises: sent (served right here), posted, WM_QUIT, input, then
// WM_PAINT and WM_TIMER. Input whose window is chosen comes before the
// display's events, which get their window as they are taken.
#include <optional>

#include "platform/user32/MessageQueue.h"

namespace zx::user32 {

struct Filter {
    HWND window = nullptr; // null: any; (HWND)-1: thread messages only
    UINT min = 0;
    UINT max = 0;
    UINT kinds = QS_ALLEVENTS;
};

bool RetrieveMessage(ThreadQueue& queue, MSG* out, const Filter& filter, bool remove);
// Whether something of the kinds is waiting (sent messages aside).
bool HasMessage(ThreadQueue& queue, UINT kinds);
// When a timer or the next paint round falls due, if any is pending.
std::optional<Clock::time_point> NextWake(ThreadQueue& queue);

// The message a display event makes now, and the queue of its window's
// thread; none when no window takes it (nothing under the pointer, the
// focus window disabled).
struct TargetedInput {
    std::shared_ptr<ThreadQueue> queue;
    InputMessage message;
};
std::optional<TargetedInput> TargetRawInput(const RawInput& raw);

// Messages the window manager posts to itself (thread messages of the main
// queue), handled inside retrieval and never seen by the program.
constexpr UINT kDisplayResized = 0xBFF0;
// The window manager placed the window in wParam (OnTheDesktop.h).
constexpr UINT kDisplayPlaced = 0xBFF1;

// The modifier keys and buttons as of the last input message retrieved.
struct KeyState {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool leftButton = false;
    bool rightButton = false;
};
KeyState& ThreadKeyState();
void HandleDisplayResized();

} // namespace zx::user32
