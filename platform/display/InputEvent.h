#pragma once
// What a display reports, one type per kind of input: a key going down or
// up, a character typed without a key of its own, the mouse, a new screen
// size, a request to close (hang-up or termination signal). Key numbers are
// the platform's virtual keys. Build them with the factories below.
#include <cstdint>
#include <variant>

namespace zx::display {

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

struct KeyDownEvent {
    int virtualKey = 0;
    char character = 0; // what the key types, 0 for none
    Modifiers modifiers;
    friend bool operator==(const KeyDownEvent&, const KeyDownEvent&) = default;
};

struct KeyUpEvent {
    int virtualKey = 0;
    Modifiers modifiers;
    friend bool operator==(const KeyUpEvent&, const KeyUpEvent&) = default;
};

struct CharacterEvent {
    char character = 0;
    friend bool operator==(const CharacterEvent&, const CharacterEvent&) = default;
};

enum class MouseAction { Press, Release, Move, WheelUp, WheelDown };
enum class MouseButton { None, Left, Middle, Right };

struct MouseEvent {
    MouseAction action = MouseAction::Move;
    MouseButton button = MouseButton::None;
    int x = 0; // pixels
    int y = 0;
    Modifiers modifiers;
    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

struct ResizeEvent {
    int width = 0; // pixels
    int height = 0;
    friend bool operator==(const ResizeEvent&, const ResizeEvent&) = default;
};

// A request to close: the whole program (window 0), or one window of the
// desktop that its window manager was asked to close.
struct CloseEvent {
    std::uintptr_t window = 0;
    friend bool operator==(const CloseEvent&, const CloseEvent&) = default;
};
// A window of the desktop that the user moved, resized, minimised or
// maximised with the window manager: where it is now, in screen pixels.
enum class WindowState { Normal, Minimized, Maximized };
struct PlaceEvent {
    std::uintptr_t window = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    WindowState state = WindowState::Normal;
    friend bool operator==(const PlaceEvent&, const PlaceEvent&) = default;
};

using InputEvent =
    std::variant<KeyDownEvent, KeyUpEvent, CharacterEvent, MouseEvent, ResizeEvent, CloseEvent, PlaceEvent>;

inline InputEvent KeyDown(int virtualKey, char character = 0, Modifiers modifiers = {})
{
    return KeyDownEvent{virtualKey, character, modifiers};
}
inline InputEvent KeyUp(int virtualKey, Modifiers modifiers = {}) { return KeyUpEvent{virtualKey, modifiers}; }
inline InputEvent Character(char character) { return CharacterEvent{character}; }
inline InputEvent Mouse(MouseAction action, MouseButton button, int x, int y, Modifiers modifiers = {})
{
    return MouseEvent{action, button, x, y, modifiers};
}
inline InputEvent Resize(int width, int height) { return ResizeEvent{width, height}; }
inline InputEvent Close(std::uintptr_t window = 0) { return CloseEvent{window}; }

} // namespace zx::display
