/*
 * Answers where windows are and changes their place, stacking, visibility and enabled state.
 * Window data is read and written under the lock, while messages are sent after it is released,
 * since a window procedure may call back in or destroy the window; code that needs the window
 * again afterwards looks its handle up anew. MoveWindow and ShowWindow do their work through
 * SetWindowPos, which stores the new rectangle, marks what must be redrawn, has the client area
 * recalculated and then sends the messages. Windows are stacked with the topmost last in their
 * list.
 */
#include <algorithm>

#include "platform/display/Display.h"
#include "platform/user32/OnTheDesktop.h"
#include "platform/user32/WindowManager.h"

using namespace zx::user32;

BOOL GetClientRect(HWND window, LPRECT rect)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w || !rect) {
        // An unknown window is reported first, even when the rectangle is null too.
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = ClientRectOf(*w);
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w || !rect) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = ScreenRectOf(*w);
    return TRUE;
}

namespace {

// The screen position of a window's client area; a null window stands for the screen itself, with
// origin (0, 0). Callers hold the lock. On failure the origin is left unset.
bool ScreenOrigin(HWND window, POINT& origin)
{
    if (!window) {
        origin = {0, 0};
        return true;
    }
    Window* w = Find(window);
    if (!w)
        return false;
    RECT r = ClientScreenRectOf(*w);
    origin = {r.left, r.top};
    return true;
}

} // namespace

BOOL ClientToScreen(HWND window, LPPOINT point)
{
    auto lock = Lock();
    POINT origin;
    if (!point || !ScreenOrigin(window, origin))
        return FALSE;
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point)
{
    auto lock = Lock();
    POINT origin;
    if (!point || !ScreenOrigin(window, origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    auto lock = Lock();
    POINT a, b;
    if (!ScreenOrigin(from, a) || !ScreenOrigin(to, b)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // With client origins at (100, 50) and (30, 20) the shift is (70, 30), so the point (5, 5)
    // becomes (75, 35).
    int dx = a.x - b.x, dy = a.y - b.y;
    // Null points are allowed: the loop is skipped and the caller just gets the shift.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The horizontal shift is in the low word and the vertical in the high one, each cut to 16
    // bits, so a negative shift must be read back as a signed word. Zero can also mean that both
    // origins coincide.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

namespace zx::user32 {

// The deepest shown window under a screen point, with the lock held.
HWND HitTestLocked(POINT point)
{
    auto& top = Manager().topLevel;
    // Backwards, because the last window in the list is the topmost. The first visible one that
    // holds the point decides the answer, and nothing beneath it is tried.
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        Window* w = Find(*it);
        if (!w || !(w->style & WS_VISIBLE) || !PtInRect(&w->rect, point))
            continue;
        // Children lie in the client area; the frame is the window's own.
        for (bool descended = true; descended;) {
            descended = false;
            RECT client = ClientScreenRectOf(*w);
            if (!PtInRect(&client, point))
                break;
            // A child's rectangle is relative to its parent's client area, so the point is
            // converted anew at each level. When no child holds it, the descent ends and the
            // current window is the answer.
            POINT local{point.x - client.left, point.y - client.top};
            for (auto c = w->children.rbegin(); c != w->children.rend(); ++c) {
                Window* child = Find(*c);
                if (child && (child->style & WS_VISIBLE) && PtInRect(&child->rect, local)) {
                    w = child;
                    descended = true;
                    break;
                }
            }
        }
        return w->handle;
    }
    return nullptr;
}

} // namespace zx::user32

HWND WindowFromPoint(POINT point)
{
    auto lock = Lock();
    return HitTestLocked(point);
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    RECT before, after, oldClient;
    DWORD style;
    bool topLevel = false;
    {
        auto lock = Lock();
        auto& m = Manager();
        Window* w = Find(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        before = w->rect;
        after = before;
        topLevel = !w->parent;
        // Shifts the rectangle without changing its size: from left 10 to x 30 moves both sides by
        // 20. The size is then measured from the moved corner, so this has to come first.
        if (!(flags & SWP_NOMOVE))
            OffsetRect(&after, x - before.left, y - before.top);
        if (!(flags & SWP_NOSIZE)) {
            after.right = after.left + std::max(width, 0);
            after.bottom = after.top + std::max(height, 0);
        }
        bool restacked = false;
        if (!(flags & SWP_NOZORDER)) {
            std::vector<HWND>& siblings = w->parent ? Find(w->parent)->children : m.topLevel;
            // A copy to compare with afterwards, so that raising a window already on top does not
            // count as restacking and causes no redrawing for it.
            const std::vector<HWND> stacked = siblings;
            if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
                std::erase(siblings, window);
                siblings.push_back(window);
            } else if (insertAfter == HWND_BOTTOM) {
                std::erase(siblings, window);
                siblings.insert(siblings.begin(), window);
            }
            restacked = siblings != stacked;
        }
        if (flags & SWP_SHOWWINDOW)
            w->style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW)
            w->style &= ~WS_VISIBLE;
        // Kept for the steps after the lock is released, where w may no longer be used.
        style = w->style;
        // Old place: redrawn by what is beneath, unless the window still
        // covers it (a frame that changed in place); new place: by the window.
        // Restacked, what is now above it shows parts it never drew.
        const bool uncovers = !EqualRect(&before, &after) || (flags & SWP_HIDEWINDOW) || restacked;
        if (!(flags & SWP_NOREDRAW) && uncovers) {
            // A child uncovers its parent. A top-level window has no parent to redraw, so each
            // other visible top-level window is given the part of the old place it overlaps.
            if (Window* parent = Find(w->parent))
                InvalidateLocked(*parent, before, true);
            else
                for (HWND top : m.topLevel)
                    if (Window* t = Find(top); t && t != w && (t->style & WS_VISIBLE)) {
                        RECT part;
                        if (IntersectRect(&part, &before, &t->rect)) {
                            // From screen to the other window's own coordinates: an old place of
                            // (0, 0, 100, 100) and a window at (60, 40) share (60, 40, 100, 100),
                            // which becomes (0, 0, 40, 60).
                            OffsetRect(&part, -t->rect.left, -t->rect.top);
                            InvalidateWindowPartLocked(*t, part, true);
                        }
                    }
        }
        w->rect = after;
        // Taken before RecalculateClient runs, so that the comparison further down can tell
        // whether the client area changed size.
        oldClient = ClientRectOf(*w);
    }
    bool resized = after.right - after.left != before.right - before.left ||
                   after.bottom - after.top != before.bottom - before.top;
    // A plain move skips this, since the client rectangle is stored relative to the window and
    // moves along with it.
    if (resized || (flags & SWP_FRAMECHANGED))
        RecalculateClient(window, after);
    RECT client{}, clientOnParent{};
    {
        auto lock = Lock();
        Window* w = Find(window);
        // The window can have gone while the lock was released. Its new place had already been
        // stored, so the call still reports success.
        if (!w)
            return TRUE;
        client = ClientRectOf(*w);
        clientOnParent = w->client;
        OffsetRect(&clientOnParent, after.left, after.top);
        // The whole window, frame included, is marked even when neither place nor size changed;
        // callers who don't want that pass SWP_NOREDRAW.
        if (!(flags & SWP_NOREDRAW) && (style & WS_VISIBLE))
            InvalidateWindowPartLocked(*w, RECT{0, 0, after.right - after.left, after.bottom - after.top}, true);
    }
    // Carries the resulting place and size, also where SWP_NOMOVE or SWP_NOSIZE made the arguments
    // meaningless. It lives on this stack frame, so the receiver may use it only during the call.
    WINDOWPOS pos{window, insertAfter, after.left, after.top, after.right - after.left, after.bottom - after.top,
                  flags};
    SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // WM_MOVE gives the client area's corner, not the window's, in the parent's client coordinates
    // or, for a top-level window, the screen's.
    if (after.left != before.left || after.top != before.top)
        SendMessageA(window, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(clientOnParent.left), static_cast<WORD>(clientOnParent.top)));
    // WM_SIZE tells the client area's size, which the frame may change alone.
    if (client.right != oldClient.right || client.bottom != oldClient.bottom) {
        WPARAM kind = (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessageA(window, WM_SIZE, kind,
                     MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    if (topLevel)
        PublishDesktopWindows();
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    // Without repaint, SWP_NOREDRAW also leaves the uncovered old place unmarked, so the caller
    // has to redraw both.
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {

// Takes the lock itself and is called without it; a window that has gone counts as not maximised.
bool Maximised(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    return w && (w->style & WS_MAXIMIZE);
}

bool IsMinimiseCommand(int command)
{
    return command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
}

// Minimised and back, where the desktop keeps minimised windows: the window
// keeps its place and size, and hears its new state.
void SetMinimised(HWND window, bool minimised)
{
    RECT client{};
    {
        auto lock = Lock();
        Window* w = Find(window);
        // Nothing is sent when the state is already right, so repeated commands do not produce
        // repeated WM_SIZE messages.
        if (!w || ((w->style & WS_MINIMIZE) != 0) == minimised)
            return;
        if (minimised)
            w->style |= WS_MINIMIZE;
        else
            w->style &= ~WS_MINIMIZE;
        client = ClientRectOf(*w);
    }
    const bool maximised = Maximised(window);
    // A minimised window hears a size of 0. One coming back hears its client size again, and
    // SIZE_MAXIMIZED if it still has that style.
    SendMessageA(window, WM_SIZE,
                 minimised   ? SIZE_MINIMIZED
                 : maximised ? SIZE_MAXIMIZED
                             : SIZE_RESTORED,
                 minimised ? 0 : MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    PublishDesktopWindows();
}

} // namespace

// Returns whether the window was visible before, not whether the call worked; an unknown window
// gives FALSE and sets the last error.
BOOL ShowWindow(HWND window, int command)
{
    bool wasVisible, topLevel;
    {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasVisible = (w->style & WS_VISIBLE) != 0;
        topLevel = w->parent == nullptr;
    }
    if (command == SW_HIDE) {
        if (wasVisible) {
            // Sent while the window still has its old visibility; SetWindowPos changes the style
            // afterwards.
            SendMessageA(window, WM_SHOWWINDOW, FALSE, 0);
            SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
        }
        return wasVisible;
    }
    if (!wasVisible)
        SendMessageA(window, WM_SHOWWINDOW, TRUE, 0);
    if (topLevel && CanMinimiseWindow(window))
        if (IsMinimiseCommand(command) || command == SW_RESTORE || command == SW_SHOWNORMAL)
            SetMinimised(window, IsMinimiseCommand(command));
    if ((command == SW_SHOWMAXIMIZED) && topLevel) {
        {
            auto lock = Lock();
            if (Window* w = Find(window)) {
                // Only the first maximising saves the place. A second one would overwrite it with
                // the full-screen rectangle and leave nothing to restore.
                if (!(w->style & WS_MAXIMIZE))
                    w->restored = w->rect;
                // Set before SetWindowPos, which reads the style to choose between SIZE_MAXIMIZED
                // and SIZE_RESTORED for WM_SIZE. Restoring clears it beforehand for the same
                // reason.
                w->style |= WS_MAXIMIZE;
            }
        }
        const auto screen = zx::display::CurrentDisplay().size();
        SetWindowPos(window, HWND_TOP, 0, 0, screen.width, screen.height, SWP_SHOWWINDOW);
    } else if ((command == SW_RESTORE || command == SW_SHOWNORMAL) && topLevel && Maximised(window)) {
        RECT restored{};
        {
            auto lock = Lock();
            if (Window* w = Find(window)) {
                w->style &= ~WS_MAXIMIZE;
                restored = w->restored;
            }
        }
        // A window made maximised has no place of its own to go back to.
        if (IsRectEmpty(&restored))
            SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        else
            SetWindowPos(window, nullptr, restored.left, restored.top, restored.right - restored.left,
                         restored.bottom - restored.top, SWP_NOZORDER | SWP_SHOWWINDOW);
    } else {
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    // These three commands show a window without taking activation from another; child windows are
    // not activated here either.
    bool activate = topLevel && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE;
    if (activate)
        SetActiveWindow(window);
    return wasVisible;
}

BOOL IsWindowVisible(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    return w && IsShown(*w);
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    bool wasDisabled;
    {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasDisabled = (w->style & WS_DISABLED) != 0;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
    }
    // The negation turns any non-zero enable into a plain bool. A disabled window with enable
    // FALSE compares true with true, so nothing changed and no WM_ENABLE is sent.
    if (wasDisabled == !enable)
        return wasDisabled;
    SendMessageA(window, WM_ENABLE, enable, 0);
    // The earlier state: non-zero if the window was disabled. FALSE therefore also comes back for
    // a window that was enabled, not just for an unknown handle.
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    // Looks at the window's own style only; a disabled parent does not count.
    return w && !(w->style & WS_DISABLED);
}
