// The frame's close box while the button pressed on it is held: its state,
// kept in the window's record (the frame is DefWindowProc's, for windows of
// every class), and its look as the pointer comes and goes.
#include <utility>

#include "platform/user32/FrameEdges.h"
#include "platform/user32/NonClient.h"
#include "platform/user32/WindowManager.h"

namespace zx::user32 {
namespace {

CloseBoxPress CloseBoxOf(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    return w ? w->closeBox : CloseBoxPress{};
}

// Keeps the new state and draws the box again when its look changed; gives
// the state it replaces.
CloseBoxPress ChangeCloseBox(HWND window, CloseBoxPress press)
{
    CloseBoxPress before;
    {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w)
            return {};
        before = std::exchange(w->closeBox, press);
    }
    const bool sunken = press.held && press.over;
    if (sunken == (before.held && before.over) || !DisplayShowsEdges())
        return before; // a cell screen's "[X]" has one look
    const FrameParts parts = FramePartsOf(window);
    if (IsRectEmpty(&parts.closeBox))
        return before;
    if (HDC dc = GetWindowDC(window)) {
        PaintCaptionBox(dc, parts.closeBox, CaptionBox::Close, sunken);
        ReleaseDC(window, dc);
    }
    return before;
}

bool OnCloseBox(HWND window, POINT screen) { return NonClientHitTest(window, screen) == HTCLOSE; }

POINT ScreenPointOf(HWND window, LPARAM lParam)
{
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &p);
    return p;
}

void Close(HWND window, POINT screen)
{
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

} // namespace

void PressCloseBox(HWND window)
{
    ChangeCloseBox(window, {true, true});
    // Moves and the release come to the window wherever the pointer goes.
    SetCapture(window);
}

bool CloseBoxSunken(HWND window)
{
    const CloseBoxPress press = CloseBoxOf(window);
    return press.held && press.over;
}

bool TrackCloseBox(HWND window, UINT message, LPARAM lParam)
{
    if (!CloseBoxOf(window).held)
        return false;
    switch (message) {
    case WM_MOUSEMOVE:
        ChangeCloseBox(window, {true, OnCloseBox(window, ScreenPointOf(window, lParam))});
        return true;
    case WM_LBUTTONUP: {
        const POINT screen = ScreenPointOf(window, lParam);
        // Let go first: the capture's end then finds nothing held.
        ChangeCloseBox(window, {});
        ReleaseCapture();
        if (OnCloseBox(window, screen))
            Close(window, screen);
        return true;
    }
    case WM_CAPTURECHANGED:
        // The mouse went elsewhere (a menu, another window took it): the
        // press is over without a close.
        if (reinterpret_cast<HWND>(lParam) != window)
            ChangeCloseBox(window, {});
        return true;
    default:
        return false;
    }
}

void ReleaseCloseBox(HWND window, bool onTheBox, POINT screen)
{
    if (!ChangeCloseBox(window, {}).held)
        return;
    if (GetCapture() == window)
        ReleaseCapture();
    if (onTheBox)
        Close(window, screen);
}

} // namespace zx::user32
