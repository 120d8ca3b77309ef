// The window's keys as the platform's virtual keys, what each types, and
// typed text as single-byte characters.
#include <gtest/gtest.h>

#include "platform/display/window/SdlKeys.h"
#include "tests/display/VirtualKeys.h"

namespace {

using zx::display::CharactersOfSdlText;
using zx::display::KeyDownEvent;
using zx::display::KeyOfSdl;
using zx::display::Modifiers;

// A key event carries a character only when no separate text will bring it. A plain letter, digit
// or period therefore expects 0, or it would be typed twice, while Return, Tab and Ctrl or Alt
// combinations carry their own.
TEST(WindowKeys, KeysBecomeVirtualKeysWithTheirModifiersAndOnlyNonTextCharacters)
{
    // The expected event lists the virtual key, its character (0 for none), then shift, control
    // and alt in that order. Left and right modifier keys count alike.
    struct Case {
        const char* what;
        SDL_Keycode key;
        Uint16 state;
        KeyDownEvent expected;
    };
    // SDL names letters by their lower-case code, so 'a' (0x61) must come out as 'A' (0x41),
    // shifted or not. Ctrl+S gives 0x13, the low five bits of 'S' (0x53). The Caps Lock and Num
    // Lock bits in the state must not show up as modifiers.
    const Case cases[] = {
        {"a letter: its text comes apart", SDLK_a, KMOD_NONE, {'A', 0, {}}},
        {"a shifted letter", SDLK_a, KMOD_LSHIFT, {'A', 0, {true, false, false}}},
        {"Ctrl+S types its control character", SDLK_s, KMOD_LCTRL, {'S', 0x13, {false, true, false}}},
        {"Alt+F types the letter access keys look for", SDLK_f, KMOD_LALT, {'F', 'f', {false, false, true}}},
        {"Ctrl+Alt+letter types nothing", SDLK_x, KMOD_LCTRL | KMOD_RALT, {'X', 0, {false, true, true}}},
        {"a digit", SDLK_7, KMOD_NONE, {'7', 0, {}}},
        {"Return", SDLK_RETURN, KMOD_NONE, {vk::Return, '\r', {}}},
        {"keypad Enter is Return", SDLK_KP_ENTER, KMOD_NONE, {vk::Return, '\r', {}}},
        {"Escape", SDLK_ESCAPE, KMOD_NONE, {vk::Escape, 0x1B, {}}},
        {"Backspace with Alt (undo)", SDLK_BACKSPACE, KMOD_LALT, {vk::Back, '\b', {false, false, true}}},
        {"Shift+Tab", SDLK_TAB, KMOD_RSHIFT, {vk::Tab, '\t', {true, false, false}}},
        {"Shift+Delete (cut)", SDLK_DELETE, KMOD_LSHIFT, {vk::Delete, 0, {true, false, false}}},
        {"Ctrl+Insert (copy)", SDLK_INSERT, KMOD_RCTRL, {vk::Insert, 0, {false, true, false}}},
        {"F6", SDLK_F6, KMOD_NONE, {vk::F6, 0, {}}},
        {"F10", SDLK_F10, KMOD_NONE, {vk::F10, 0, {}}},
        {"Alt+Space opens the system menu", SDLK_SPACE, KMOD_LALT, {vk::Space, ' ', {false, false, true}}},
        {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, {vk::Next, 0, {}}},
        {"Caps Lock", SDLK_CAPSLOCK, KMOD_CAPS, {vk::CapsLock, 0, {}}},
        {"Scroll Lock", SDLK_SCROLLLOCK, KMOD_NONE, {vk::ScrollLock, 0, {}}},
        {"keypad 5", SDLK_KP_5, KMOD_NUM, {vk::Numpad5, 0, {}}},
        {"a punctuation key", SDLK_PERIOD, KMOD_NONE, {vk::OemPeriod, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto key = KeyOfSdl(c.key, c.state);
        // An assertion, since the next line dereferences the optional; a missing key ends the
        // whole test here, the later rows included.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(*key, c.expected);
    }
    // A key without a mapping yields an empty optional, not an event with key 0.
    EXPECT_FALSE(KeyOfSdl(SDLK_AUDIOPLAY, KMOD_NONE).has_value());
}

// The fields run caps, num, scroll. A held Shift in the state must not count as a lock.
TEST(WindowKeys, LockStatesAreReadFromTheModifierState)
{
    EXPECT_EQ(zx::display::LockKeysOfSdl(KMOD_CAPS | KMOD_SCROLL), (zx::display::LockKeys{true, false, true}));
    EXPECT_EQ(zx::display::LockKeysOfSdl(KMOD_NUM | KMOD_LSHIFT), (zx::display::LockKeys{false, true, false}));
}

TEST(WindowKeys, TypedTextBecomesItsUtf8BytesUnlessCtrlOrAltIsHeld)
{
    struct Case {
        const char* what;
        const char* utf8;
        Uint16 state;
        std::vector<char> expected;
    };
    // Each byte becomes one char, so the three-byte E2 82 AC followed by x makes four. A lone C3
    // announces a second byte that never comes and is dropped, while the y before it stays.
    const Case cases[] = {
        {"ASCII", "a1", KMOD_NONE, {'a', '1'}},
        {"shifted text as composed", "A!", KMOD_LSHIFT, {'A', '!'}},
        {"Latin-1 beyond ASCII", "\xC3\xA9\xC3\xBF", KMOD_NONE, {'\xC3', '\xA9', '\xC3', '\xBF'}},
        {"beyond Latin-1 too",
         "\xE2\x82\xAC"
         "x",
         KMOD_NONE,
         {'\xE2', '\x82', '\xAC', 'x'}},
        {"a cut-off sequence is left out", "y\xC3", KMOD_NONE, {'y'}},
        {"with Alt the key speaks", "f", KMOD_LALT, {}},
        {"with Ctrl the key speaks", "s", KMOD_RCTRL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CharactersOfSdlText(c.utf8, c.state), c.expected);
    }
}

} // namespace
