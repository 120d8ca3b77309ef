/*
 * Changes and reports which window has the focus, is active or holds the mouse capture, and
 * answers for the cursor and the keys. The handles live in the shared Manager() and are read and
 * written under Lock(). A change stores the new handle first, leaves the locked block and only
 * then sends its messages, so a handler that asks already gets the new state. Handlers can destroy
 * windows, so the window that loses out is tested with IsWindow before it is told.
 */
#include "platform/display/Display.h"
#include "platform/user32/Retrieval.h"
#include "platform/user32/WindowManager.h"

using namespace zx::user32;

namespace {

// The frames of both top-level windows show the change (a caption's colours).
void NotifyActivation(HWND previous, HWND next)
{
    // Moving the focus between two controls of one dialog keeps the same top-level window, so its
    // caption isn't told again.
    if (previous == next)
        return;
    if (previous && IsWindow(previous))
        SendMessageA(previous, WM_NCACTIVATE, FALSE, 0);
    if (next && IsWindow(next))
        SendMessageA(next, WM_NCACTIVATE, TRUE, 0);
}

} // namespace

// Null takes the focus away from all windows. A null result is ambiguous: the call was refused, or
// no window had the focus before. A disabled window is refused without setting the last error.
HWND SetFocus(HWND window)
{
    HWND previous;
    HWND previousActive;
    HWND active;
    {
        auto lock = Lock();
        auto& m = Manager();
        Window* w = Find(window);
        if (window && (!w || w->destroying)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (w && (w->style & WS_DISABLED))
            return nullptr;
        previous = m.focus;
        if (previous == window)
            return previous;
        m.focus = window;
        previousActive = m.active;
        // Focus in a child makes its top-level window the active one. Where no top-level window is
        // found, the active window stays.
        if (Window* top = TopLevelOf(w))
            m.active = top->handle;
        active = m.active;
    }
    NotifyActivation(previousActive, active);
    // Each side learns of the other window of the change.
    if (previous && IsWindow(previous))
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window && IsWindow(window))
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus()
{
    auto lock = Lock();
    return Manager().focus;
}

HWND GetActiveWindow()
{
    auto lock = Lock();
    return Manager().active;
}

HWND SetActiveWindow(HWND window)
{
    HWND previous;
    {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // Only top-level windows become active: a child's handle is swapped for its top-level
        // window's before the comparison, so activating a child of the active window changes
        // nothing.
        w = TopLevelOf(w);
        window = w->handle;
        previous = Manager().active;
        if (previous == window)
            return previous;
        Manager().active = window;
    }
    NotifyActivation(previous, window);
    if (previous && IsWindow(previous))
        SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(window));
    SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(previous));
    return previous;
}

HWND SetCapture(HWND window)
{
    HWND previous;
    {
        auto lock = Lock();
        if (!Find(window)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        previous = Manager().capture;
        Manager().capture = window;
    }
    // Taking the capture again for the same window sends nothing.
    if (previous && previous != window && IsWindow(previous))
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

HWND GetCapture()
{
    auto lock = Lock();
    return Manager().capture;
}

BOOL ReleaseCapture()
{
    HWND previous;
    {
        auto lock = Lock();
        previous = Manager().capture;
        Manager().capture = nullptr;
    }
    if (previous && IsWindow(previous))
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    auto lock = Lock();
    *point = Manager().cursor;
    return TRUE;
}

namespace {

// The high bit means held. As a SHORT, 0x8000 is -32768, so a caller may test for a negative
// value.
SHORT Down(bool down) { return down ? static_cast<SHORT>(0x8000) : 0; }
// The low bit of a lock key's state: its light is on. Off where the
// display cannot tell.
SHORT Toggled(bool on) { return on ? 1 : 0; }

// Held keys and buttons come from the snapshot in `s`, while the lock keys are asked of the
// display at the time of the call.
SHORT KeyStateOf(const KeyState& s, int key)
{
    switch (key) {
    case VK_SHIFT:
        return Down(s.shift);
    case VK_CONTROL:
        return Down(s.control);
    case VK_MENU:
        return Down(s.alt);
    case VK_LBUTTON:
        return Down(s.leftButton);
    case VK_RBUTTON:
        return Down(s.rightButton);
    case VK_CAPITAL:
        return Toggled(zx::display::CurrentDisplay().lockKeys().capsLock);
    case VK_NUMLOCK:
        return Toggled(zx::display::CurrentDisplay().lockKeys().numLock);
    case VK_SCROLL:
        return Toggled(zx::display::CurrentDisplay().lockKeys().scrollLock);
    default:
        return 0; // other keys are never seen held: a terminal reports presses only
    }
}

} // namespace

SHORT GetKeyState(int virtualKey) { return KeyStateOf(ThreadKeyState(), virtualKey); }
