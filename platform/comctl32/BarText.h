#pragma once
// Text measures the bars take from the display, through gdi32.
#include "platform/comctl32/comctl32.h"

namespace zx::comctl32 {

// The width and height of one average character in the window's font.
SIZE CharacterCell(HWND hwnd);
// The width of a text in the window's font.
int TextWidth(HWND hwnd, const char* text, int length);
// The rectangle's fill in a system colour.
void FillSys(HDC dc, const RECT& rect, int colour);

} // namespace zx::comctl32
