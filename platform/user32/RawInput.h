#pragma once
// Input from the display as it arrived, before it is a message. The window
// it goes to is chosen only when the thread takes it off its queue (the
// focus for keys; the capture, else the window under the point, for the
// mouse), so keys typed ahead act on the window the keys before them made
// current, as if typed slowly.
#include "platform/display/InputEvent.h"
#include "platform/kernel32/KernelObject.h"
#include "platform/user32/user32.h"

namespace zx::user32 {

struct MouseButtons {
    bool left = false;
    bool right = false;
    bool middle = false;
    friend bool operator==(const MouseButtons&, const MouseButtons&) = default;
};

struct RawInput {
    // A key down, key up, character or mouse event.
    zx::display::InputEvent event;
    zx::kernel32::Clock::time_point arrived{};
    POINT cursor{};       // where the pointer was
    MouseButtons buttons; // the buttons held once the event happened
};

bool IsKeyboardInput(const RawInput& raw);

} // namespace zx::user32
