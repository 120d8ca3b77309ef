/*
 * Records which parts of windows need painting, has them painted, and makes the DCs that draw on
 * the display's canvas. A window's invalid, erase and update fields hold one bounding rectangle,
 * changed under the manager's lock; BeginPaint takes them over and returns a DC clipped to that
 * rectangle, and EndPaint releases it and presents the result. Messages are sent only after the
 * lock is released, so a window procedure can call back into these functions.
 */
#include <utility>
#include <vector>

#include "platform/display/Display.h"
#include "platform/gdi32/DeviceContext.h"
#include "platform/user32/WindowManager.h"

using namespace zx::user32;

namespace {

zx::display::PixelRect ToPixels(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// A DC at `origin` (screen) that draws inside `box` but never on the
// windows stacked above w.
HDC WindowScreenDC(const Window& w, POINT origin, const RECT& box)
{
    std::vector<zx::display::PixelRect> above;
    for (const RECT& r : WindowsAboveOf(w))
        above.push_back(ToPixels(r));
    return zx::gdi32::CreateScreenDC(zx::display::CurrentDisplay().canvas(), origin, ToPixels(box), above, w.handle);
}

// A DC over the window's client area on the screen, clipped to what of it
// is visible (and to `limit`, in client coordinates, when given).
HDC ScreenDC(const Window& w, const RECT* limit)
{
    RECT origin = ClientScreenRectOf(w);
    RECT box = VisibleClientBoxOf(w);
    if (limit) {
        // The limit moves to screen coordinates before the two are intersected: with the client
        // area at (100, 50), a limit of (10, 10, 60, 40) becomes (110, 60, 160, 90).
        RECT part = *limit;
        OffsetRect(&part, origin.left, origin.top);
        IntersectRect(&box, &box, &part);
    }
    return WindowScreenDC(w, POINT{origin.left, origin.top}, box);
}

} // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    if (!window) {
        InvalidateEverything();
        return TRUE;
    }
    auto lock = Lock();
    Window* w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    InvalidateLocked(*w, rect ? *rect : ClientRectOf(*w), erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!w->invalid)
        return TRUE;
    // A bounding box can only shrink when the validated part covers it
    // across one whole side.
    RECT left;
    // An update of (0, 0, 100, 100) less (0, 0, 100, 40) becomes (0, 40, 100, 100), while less (0,
    // 0, 50, 50) it stays whole. SubtractRect returns FALSE when nothing remains, and then the
    // window is valid.
    if (!rect || !SubtractRect(&left, &w->update, rect)) {
        w->invalid = false;
        w->erase = false;
        w->update = {};
    } else {
        w->update = left;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->invalid ? w->update : RECT{};
    return w->invalid ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window)
{
    {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // An invalid frame alone is enough, since BeginPaint sends WM_NCPAINT for it. A hidden or
        // locked window keeps its invalid state for later, and the call still succeeds.
        if ((!w->invalid && !w->frameInvalid) || !IsShown(*w) || IsUnderLockedWindow(*w))
            return TRUE;
    }
    SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, void*, UINT flags)
{
    if ((flags & RDW_FRAME) && (flags & RDW_INVALIDATE)) {
        auto lock = Lock();
        if (Window* w = Find(window))
            InvalidateWindowPartLocked(*w, RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top},
                                       (flags & RDW_ERASE) != 0);
    }
    if (flags & RDW_INVALIDATE)
        InvalidateRect(window, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
    if (flags & RDW_VALIDATE)
        ValidateRect(window, rect);
    // Last, so that it paints what the flags above left invalid.
    if (flags & RDW_UPDATENOW)
        UpdateWindow(window);
    return TRUE;
}

BOOL LockWindowUpdate(HWND window)
{
    std::shared_ptr<ThreadQueue> wake;
    {
        auto lock = Lock();
        auto& m = Manager();
        if (window) {
            if (!Find(window)) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            if (m.locked && m.locked != window) {
                SetLastError(ERROR_ACCESS_DENIED); // one locked window at a time
                return FALSE;
            }
            m.locked = window;
            return TRUE;
        }
        if (Window* w = Find(m.locked))
            wake = w->queue;
        m.locked = nullptr;
    }
    // What was invalidated while locked can now be painted.
    if (wake) {
        // RetrievePaint clears this flag when it finds only locked or hidden windows, and from
        // then on returns without looking at them, so waking the thread alone would paint nothing.
        wake->maybePaint.store(true);
        wake->notify();
    }
    return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    *paint = {};
    if (ValidateFrame(window))
        SendMessageA(window, WM_NCPAINT, 1, 0);
    bool erase;
    HDC dc;
    {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // The update region is taken over by this paint and is valid again.
        paint->rcPaint = w->invalid ? w->update : RECT{};
        erase = w->invalid && w->erase;
        // Cleared before any drawing, so an InvalidateRect made while the window paints asks for
        // another paint and is not lost at EndPaint.
        w->invalid = false;
        w->erase = false;
        w->update = {};
        // A child painted out of turn (by UpdateWindow) would be erased.
        if (!IsRectEmpty(&paint->rcPaint))
            RepaintChildrenUnderLocked(*w, paint->rcPaint);
        dc = ScreenDC(*w, &paint->rcPaint);
    }
    paint->hdc = dc;
    // Sent without the lock and with the paint's own DC, so the background stays inside rcPaint. A
    // handler that returns 0 has not erased, and fErase tells the program to do it.
    if (erase)
        paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    zx::gdi32::ReleaseScreenDC(paint->hdc);
    zx::display::CurrentDisplay().present();
    return TRUE;
}

namespace zx::user32 {

bool ValidateFrame(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    // Read and cleared in one step under the lock, so a BeginPaint nested in the WM_NCPAINT
    // handler does not send that message again.
    return w && std::exchange(w->frameInvalid, false);
}

} // namespace zx::user32

HDC GetWindowDC(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    RECT origin = ScreenRectOf(*w);
    // The origin is the window's corner, not the client area's, so the frame can be drawn; the
    // update rectangle does not limit it.
    return WindowScreenDC(*w, POINT{origin.left, origin.top}, VisibleBoxOf(*w));
}

HDC GetDC(HWND window)
{
    auto lock = Lock();
    if (!window) {
        auto& screen = zx::display::CurrentDisplay().canvas();
        return zx::gdi32::CreateScreenDC(screen, POINT{0, 0}, {0, 0, screen.width(), screen.height()}, nullptr);
    }
    Window* w = Find(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return ScreenDC(*w, nullptr);
}

int ReleaseDC(HWND, HDC dc)
{
    // A handle that ReleaseScreenDC refuses gives 0, and nothing is presented.
    if (!zx::gdi32::ReleaseScreenDC(dc))
        return 0;
    zx::display::CurrentDisplay().present();
    return 1;
}

HWND WindowFromDC(HDC dc) { return static_cast<HWND>(zx::gdi32::WindowOfDC(dc)); }
