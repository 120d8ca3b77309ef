#pragma once
// What a display reports: keys, mouse, a new screen size, a request to
// close (hang-up or termination signal). Key numbers are the platform's
// virtual keys; character is what the key types, 0 for none.
namespace zx::display {

enum class InputKind { Key, Mouse, Resize, Close };
enum class MouseAction { Press, Release, Move, WheelUp, WheelDown };
enum class MouseButton { None, Left, Middle, Right };

struct InputEvent {
    InputKind kind = InputKind::Key;
    int virtualKey = 0;
    char character = 0;
    MouseAction action = MouseAction::Move;
    MouseButton button = MouseButton::None;
    int x = 0; // pixels
    int y = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

} // namespace zx::display
