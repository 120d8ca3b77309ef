/*
 * Keeps the display's list of desktop windows in step with the shown top-level windows, and
 * carries the window manager's changes back to them. Outward, the list is read under the manager's
 * lock, compared with the last one told, and passed on only when it differs. Inward, a placement
 * arrives on the display's thread, waits in a map, and is applied by the window's own thread once
 * kDisplayPlaced reaches it.
 */
#include "platform/user32/OnTheDesktop.h"

#include <mutex>
#include <unordered_map>

#include "platform/display/Display.h"
#include "platform/user32/Retrieval.h"
#include "platform/user32/WindowManager.h"
#include "platform/user32/menus.h"

using namespace zx::user32;
using zx::display::DesktopWindow;
using zx::display::DesktopWindowKind;
using zx::display::DesktopWindows;
using zx::display::PlaceEvent;
using zx::display::WindowState;

namespace {

DesktopWindowKind KindOf(const Window& w)
{
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a window
    // with a border alone is still a Popup.
    if ((w.style & WS_CAPTION) != WS_CAPTION)
        return DesktopWindowKind::Popup;
    if (w.exStyle & WS_EX_TOOLWINDOW)
        return DesktopWindowKind::Tool;
    return w.owner ? DesktopWindowKind::Owned : DesktopWindowKind::Main;
}

WindowState StateOf(const Window& w)
{
    if (w.style & WS_MINIMIZE)
        return WindowState::Minimized;
    return (w.style & WS_MAXIMIZE) ? WindowState::Maximized : WindowState::Normal;
}

DesktopWindows ShownTopLevelLocked()
{
    DesktopWindows shown;
    for (HWND top : Manager().topLevel) {
        const Window* w = Find(top);
        if (!w || w->destroying || !(w->style & WS_VISIBLE) || IsRectEmpty(&w->rect))
            continue;
        shown.push_back(DesktopWindow{
            .id = reinterpret_cast<std::uintptr_t>(top),
            .owner = reinterpret_cast<std::uintptr_t>(w->owner),
            .kind = KindOf(*w),
            .rect = {w->rect.left, w->rect.top, w->rect.right, w->rect.bottom},
            .title = w->text,
            .state = StateOf(*w),
            .resizable = (w->style & WS_THICKFRAME) != 0,
            .icon = DesktopIconOf(w->icon          ? w->icon
                                  : w->windowClass ? w->windowClass->info.hIcon
                                                   : nullptr),
        });
    }
    return shown;
}

// What the display was told last, so that it hears of changes alone; the
// lock keeps two threads' news in the order they were read.
struct Published {
    std::mutex mutex;
    DesktopWindows windows;
};

Published& LastPublished()
{
    static Published published;
    return published;
}

// The manager's latest word on each window, until its thread takes it.
struct PendingPlaces {
    std::mutex mutex;
    // One entry per window, a newer one replacing the older. After three quick moves the first
    // kDisplayPlaced applies the third place, and the other two messages find nothing.
    std::unordered_map<HWND, PlaceEvent> places;
};

PendingPlaces& Pending()
{
    static PendingPlaces pending;
    return pending;
}

bool DisplayHasDesktopWindows() { return zx::display::CurrentDisplay().capabilities().windowPerTopLevel; }

} // namespace

namespace zx::user32 {

bool CanMinimiseWindow(HWND window)
{
    const auto can = zx::display::CurrentDisplay().capabilities();
    if (!can.windowPerTopLevel || !can.managerFrames)
        return false;
    auto lock = Lock();
    Window* w = Find(window);
    return w && !w->parent;
}

void PublishDesktopWindows()
{
    if (!DisplayHasDesktopWindows())
        return;
    Published& last = LastPublished();
    // Taken before the manager's lock, so a caller already holding that one could deadlock with a
    // thread publishing here.
    std::lock_guard order(last.mutex);
    DesktopWindows now;
    {
        auto lock = Lock();
        now = ShownTopLevelLocked();
    }
    if (now == last.windows)
        return;
    last.windows = now;
    zx::display::CurrentDisplay().showDesktopWindows(now);
}

void OnWindowPlaced(const PlaceEvent& place)
{
    const auto window = reinterpret_cast<HWND>(place.window);
    // The shared pointer keeps the queue alive for the post below, even if the window goes once
    // the lock is released.
    std::shared_ptr<ThreadQueue> queue;
    {
        auto lock = Lock();
        if (Window* w = Find(window))
            queue = w->queue;
    }
    if (!queue)
        return;
    {
        PendingPlaces& pending = Pending();
        std::lock_guard lock(pending.mutex);
        // Stored before the message is posted, or the window's thread could retrieve it and find
        // no place.
        pending.places[window] = place;
    }
    // The handle travels in wParam because RetrieveMessage knows display news by its null hwnd,
    // and handles it there whatever window or range the caller filters on.
    queue->enqueuePosted(MSG{nullptr, kDisplayPlaced, reinterpret_cast<WPARAM>(window), 0, GetTickCount(), {}});
}

void OnWindowClose(HWND window)
{
    bool enabled = false;
    {
        auto lock = Lock();
        Window* w = Find(window);
        enabled = w && !(w->style & WS_DISABLED);
    }
    // A window under a modal box closes with the box, not before.
    if (enabled)
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void HandleDisplayPlaced(HWND window)
{
    PlaceEvent place;
    {
        PendingPlaces& pending = Pending();
        std::lock_guard lock(pending.mutex);
        auto it = pending.places.find(window);
        if (it == pending.places.end())
            return;
        place = it->second;
        // Erased before the window is looked up, so a window destroyed meanwhile leaves no entry
        // behind.
        pending.places.erase(it);
    }
    DWORD style = 0;
    {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w)
            return;
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        if (place.state == WindowState::Minimized)
            w->style |= WS_MINIMIZE;
        else if (place.state == WindowState::Maximized)
            w->style |= WS_MAXIMIZE;
        style = w->style;
    }
    if (place.state == WindowState::Minimized) {
        // Its size stays as it was; the frame hears that it went.
        SendMessageA(window, WM_SIZE, SIZE_MINIMIZED, 0);
        // Needed here because this path returns before SetWindowPos, which otherwise tells the
        // display.
        PublishDesktopWindows();
        return;
    }
    // Measured before and after the move, to tell a change of state alone from a change of size: a
    // 640 by 480 client area that comes out the same sends WM_SIZE here with lParam 0x01E00280,
    // the height in the high word.
    RECT client{};
    GetClientRect(window, &client);
    SetWindowPos(window, nullptr, place.x, place.y, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after{};
    GetClientRect(window, &after);
    // Restored or maximised in place: the frame hears of its new state.
    if (EqualRect(&client, &after))
        SendMessageA(window, WM_SIZE, (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(after.right), static_cast<WORD>(after.bottom)));
    // SetWindowPos told the display already, the new state with it.
}

} // namespace zx::user32
