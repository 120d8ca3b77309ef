#pragma once
// Keys of the window as the platform's virtual keys, and what each types.
// Printable text arrives apart from its key (as the window system composes
// it, for any keyboard layout): a key carries a character only where no
// text comes for it, control characters and Ctrl or Alt combinations.
#include <SDL2/SDL_keycode.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/InputEvent.h"

namespace zx::display {

Modifiers ModifiersOfSdl(Uint16 modifierState);
LockKeys LockKeysOfSdl(Uint16 modifierState);

// Null for keys the platform has no number for.
std::optional<KeyDownEvent> KeyOfSdl(SDL_Keycode key, Uint16 modifierState);

// Typed text as the bytes of its UTF-8, one character event each, as text
// of a multi-byte code page arrives; ill-formed bytes and controls are left
// out. Text typed with Ctrl or Alt held is the key's business and gives none.
std::vector<char> CharactersOfSdlText(std::string_view utf8, Uint16 modifierState);

} // namespace zx::display
