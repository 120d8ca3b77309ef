#pragma once
// A top-level window moved or sized by the user: a modal loop on the
// window's thread that follows the mouse (a press on the caption or on the
// sizing ring, held) or the arrow keys (the system menu's Move and Size),
// and ends on the release or Enter, or puts the window back on Escape.
// Each step is a plain SetWindowPos of the window.
#include "platform/display/Display.h"
#include "platform/user32/user32.h"

namespace zx::user32 {

// Not while maximised; a move needs a caption, a size a sizing frame.
bool CanMoveWindow(HWND window);
bool CanSizeWindow(HWND window);

// SC_MOVE or SC_SIZE (WM_SYSCOMMAND's wParam): from the mouse when its low
// bits name what was pressed (HTCAPTION for a move, WMSZ_* for a size),
// `screen` the press; from the keyboard otherwise.
void RunMoveSizeLoop(HWND window, WPARAM command, POINT screen);

// The pointer a frame shows over what a hit test found.
zx::display::Display::Pointer PointerForHit(LRESULT hit);

} // namespace zx::user32
