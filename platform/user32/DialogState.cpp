/*
 * Climbs from a child window through its parents to the first non-child.
 */
#include "platform/user32/DialogState.h"

namespace zx::user32 {

HWND TopLevelWindowOf(HWND window)
{
    while (window && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window;
}

} // namespace zx::user32
