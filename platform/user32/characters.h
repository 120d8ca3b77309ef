#pragma once
// Stepping through text of the ANSI code page (UTF-8) a character at a
// time, so that a cut never falls inside one.
#include "platform/kernel32/WinTypes.h"

// The character after the one `current` points at; `current` itself at
// the terminating zero.
LPSTR CharNextA(LPCSTR current);
// The character before `current`, but not before `start`.
LPSTR CharPrevA(LPCSTR start, LPCSTR current);
