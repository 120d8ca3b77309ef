// A dialog larger than the screen follows the keyboard: the control the
// focus moves to is brought onto the screen by moving the dialog.
#include "platform/user32/DialogLayout.h"
#include "platform/user32/DialogState.h"
#include "platform/user32/DisplayMetrics.h"

namespace zx::user32 {

void BringControlOnScreen(HWND dialog, HWND control)
{
    RECT window, part;
    if (!GetWindowRect(dialog, &window) || !GetWindowRect(control, &part))
        return;
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT shown;
    if (IntersectRect(&shown, &part, &screen) && EqualRect(&shown, &part))
        return;
    OffsetRect(&part, -window.left, -window.top);
    const POINT at = PlaceOnScreen({window.right - window.left, window.bottom - window.top},
                                   {screen.right, screen.bottom}, ScreenGrain(), part);
    SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace zx::user32
