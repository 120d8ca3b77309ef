/*
 * Turns the window library's key events and typed text into the program's input events. KeyOfSdl
 * finds a key's number by ranges first, then by table, and adds a character only for keys that
 * bring no text. CharactersOfSdlText handles the text itself. Both read the same modifier state,
 * so a printable key pressed with Ctrl or Alt is answered by the first and dropped by the second,
 * and is not typed twice. Nothing is kept between calls.
 */
#include "platform/display/window/SdlKeys.h"

#include "platform/display/Characters.h"
#include "platform/kernel32/Utf8.h"

#include <cctype>

#include "platform/display/VirtualKeys.h"

namespace zx::display {
namespace {

struct KeyName {
    SDL_Keycode key;
    int virtualKey;
    char character; // what the key types by itself, when it is no text
};

// Keys outside the ranges VirtualKeyOf computes. Space has 0 because it arrives as text; a
// character here would type it twice.
constexpr KeyName kKeys[] = {
    {SDLK_BACKSPACE, vk::Back, '\b'},
    {SDLK_TAB, vk::Tab, '\t'},
    {SDLK_RETURN, vk::Return, '\r'},
    {SDLK_KP_ENTER, vk::Return, '\r'},
    {SDLK_ESCAPE, vk::Escape, 0x1B},
    {SDLK_SPACE, vk::Space, 0},
    {SDLK_LSHIFT, vk::Shift, 0},
    {SDLK_RSHIFT, vk::Shift, 0},
    {SDLK_LCTRL, vk::Control, 0},
    {SDLK_RCTRL, vk::Control, 0},
    {SDLK_LALT, vk::Menu, 0},
    {SDLK_RALT, vk::Menu, 0},
    {SDLK_PAUSE, vk::Pause, 0},
    {SDLK_CAPSLOCK, vk::Capital, 0},
    {SDLK_NUMLOCKCLEAR, vk::NumLock, 0},
    {SDLK_SCROLLLOCK, vk::Scroll, 0},
    {SDLK_PAGEUP, vk::Prior, 0},
    {SDLK_PAGEDOWN, vk::Next, 0},
    {SDLK_END, vk::End, 0},
    {SDLK_HOME, vk::Home, 0},
    {SDLK_LEFT, vk::Left, 0},
    {SDLK_UP, vk::Up, 0},
    {SDLK_RIGHT, vk::Right, 0},
    {SDLK_DOWN, vk::Down, 0},
    {SDLK_INSERT, vk::Insert, 0},
    {SDLK_DELETE, vk::Delete, 0},
    {SDLK_APPLICATION, vk::Apps, 0},
    {SDLK_KP_MULTIPLY, vk::Multiply, 0},
    {SDLK_KP_PLUS, vk::Add, 0},
    {SDLK_KP_MINUS, vk::Subtract, 0},
    {SDLK_KP_PERIOD, vk::Decimal, 0},
    {SDLK_KP_DIVIDE, vk::Divide, 0},
    {SDLK_SEMICOLON, vk::Oem1, 0},
    {SDLK_EQUALS, vk::OemPlus, 0},
    {SDLK_COMMA, vk::OemComma, 0},
    {SDLK_MINUS, vk::OemMinus, 0},
    {SDLK_PERIOD, vk::OemPeriod, 0},
    {SDLK_SLASH, vk::Oem2, 0},
    {SDLK_BACKQUOTE, vk::Oem3, 0},
    {SDLK_LEFTBRACKET, vk::Oem4, 0},
    {SDLK_BACKSLASH, vk::Oem5, 0},
    {SDLK_RIGHTBRACKET, vk::Oem6, 0},
    {SDLK_QUOTE, vk::Oem7, 0},
};

std::optional<int> VirtualKeyOf(SDL_Keycode key)
{
    // Keycodes for letters are lower-case ASCII, while the virtual key is the capital whatever
    // Shift says: SDLK_c gives 'A' + 2, 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return vk::F1 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return vk::Numpad0 + 1 + (key - SDLK_KP_1);
    // The library numbers keypad 0 after keypad 9, so it falls outside the range above.
    if (key == SDLK_KP_0)
        return vk::Numpad0;
    for (const KeyName& name : kKeys)
        if (name.key == key)
            return name.virtualKey;
    return std::nullopt;
}

char CharacterOf(SDL_Keycode key, const Modifiers& modifiers)
{
    // Searched before the modifiers are looked at, so Backspace keeps its '\b' even with Ctrl
    // held.
    for (const KeyName& name : kKeys)
        if (name.key == key && name.character)
            return name.character;
    // Keys without a character have keycodes far above 0x7F, and Delete is 0x7F itself, so the
    // casts below stay within ASCII.
    const bool printable = key >= 0x20 && key < 0x7F;
    if (!printable || !(modifiers.control || modifiers.alt))
        return 0;
    // Ctrl with a letter types its control character, as TranslateMessage
    // would make it; with Alt alone the key types its own character, which
    // access keys look for.
    if (modifiers.control && !modifiers.alt)
        return key >= SDLK_a && key <= SDLK_z ? static_cast<char>(key - SDLK_a + 1) : 0;
    if (modifiers.alt && !modifiers.control)
        return static_cast<char>(key);
    return 0;
}

} // namespace

Modifiers ModifiersOfSdl(Uint16 state)
{
    // Each mask joins the left and right key, so either one counts.
    return {(state & KMOD_SHIFT) != 0, (state & KMOD_CTRL) != 0, (state & KMOD_ALT) != 0};
}

LockKeys LockKeysOfSdl(Uint16 state)
{
    return {(state & KMOD_CAPS) != 0, (state & KMOD_NUM) != 0, (state & KMOD_SCROLL) != 0};
}

std::optional<KeyDownEvent> KeyOfSdl(SDL_Keycode key, Uint16 state)
{
    auto virtualKey = VirtualKeyOf(key);
    if (!virtualKey)
        return std::nullopt;
    const Modifiers modifiers = ModifiersOfSdl(state);
    return KeyDownEvent{*virtualKey, CharacterOf(key, modifiers), modifiers};
}

std::vector<char> CharactersOfSdlText(std::string_view utf8, Uint16 state)
{
    std::vector<char> out;
    const Modifiers modifiers = ModifiersOfSdl(state);
    if (modifiers.control || modifiers.alt)
        return out;
    for (std::size_t i = 0; i < utf8.size();) {
        const kernel32::Utf8Character c = kernel32::DecodeUtf8(utf8, i);
        // A two-byte character such as é adds two elements, in order.
        if (c.wellFormed && !IsControl(c.value))
            out.insert(out.end(), utf8.begin() + static_cast<std::ptrdiff_t>(i),
                       utf8.begin() + static_cast<std::ptrdiff_t>(i + c.length));
        // Ill-formed input is stepped over too; the loop ends only because each length is at least
        // 1.
        i += c.length;
    }
    return out;
}

} // namespace zx::display
