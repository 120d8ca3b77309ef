// The menus a window has: its menu bar and its system menu; menus loaded
// from resources.
#include "platform/kernel32/Resources.h"
#include "platform/user32/MenuStore.h"
#include "platform/user32/MoveSize.h"
#include "platform/user32/OnTheDesktop.h"
#include "platform/user32/WindowManager.h"

using namespace zx::user32;

namespace {

// Turns a resource's entries into items of menu, in order, calling itself for each nested popup. A
// popup is filled before it is appended. If filling or appending fails, no menu holds it yet, so
// it is destroyed here. Entries already appended stay in menu, which the caller must then destroy,
// as LoadMenuA does.
bool AddEntries(HMENU menu, std::span<const zx::res::MenuEntry> entries)
{
    for (const zx::res::MenuEntry& entry : entries) {
        if (entry.flags & MF_POPUP) {
            HMENU popup = CreatePopupMenu();
            if (!AddEntries(popup, entry.items) ||
                !AppendMenuA(menu, entry.flags, reinterpret_cast<UINT_PTR>(popup), entry.text)) {
                DestroyMenu(popup);
                return false;
            }
        } else if (!AppendMenuA(menu, entry.flags, entry.id, entry.text)) {
            return false;
        }
    }
    return true;
}

// Builds the standard entries with every command enabled; GetSystemMenu follows with
// UpdateSystemMenu, which greys what the window can't do. The SC_ ids are what UpdateSystemMenu
// looks entries up by, so the two must agree.
HMENU MakeSystemMenu()
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}

} // namespace

namespace zx::user32 {

// What the window can do now decides which system entries are offered.
// Minimize only where a desktop keeps minimised windows.
void UpdateSystemMenu(HWND window, HMENU menu)
{
    DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    bool maximized = (style & WS_MAXIMIZE) != 0;
    // Neither flag includes MF_BYPOSITION, so command is matched as an id and the order of the
    // entries doesn't matter here.
    auto offer = [&](UINT command, bool enabled) { EnableMenuItem(menu, command, enabled ? MF_ENABLED : MF_GRAYED); };
    const bool minimized = (style & WS_MINIMIZE) != 0;
    offer(SC_RESTORE, maximized || minimized);
    offer(SC_MOVE, CanMoveWindow(window));
    offer(SC_SIZE, CanSizeWindow(window));
    offer(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized && CanMinimiseWindow(window));
    // A minimised window may still be maximised, so only the maximised state rules this out.
    offer(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
    offer(SC_CLOSE, true);
}

// Called as a window goes: its menus go with it.
void DestroyMenusOf(HMENU bar, HMENU system)
{
    if (bar)
        DestroyMenu(bar);
    if (system)
        DestroyMenu(system);
}

} // namespace zx::user32

HMENU LoadMenuA(HINSTANCE, LPCSTR name)
{
    // A name made with MAKEINTRESOURCE is a number up to 0xFFFF in a pointer: 101 looks up menu
    // 101. A real string's address is larger and ends as not found.
    const auto id = reinterpret_cast<UINT_PTR>(name);
    const zx::res::Menu* resource = id <= 0xFFFF ? zx::res::FindMenu(static_cast<WORD>(id)) : nullptr;
    if (!resource) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HMENU menu = CreateMenu();
    if (!AddEntries(menu, resource->items)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

HMENU GetMenu(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL SetMenu(HWND window, HMENU menu)
{
    if (menu && !IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    {
        // The lock ends with this block, before SetWindowPos, which can run window procedures. A
        // null menu is accepted and takes the bar away; the previous menu isn't destroyed.
        auto lock = Lock();
        Window* w = Find(window);
        if (!w || (w->style & WS_CHILD)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        w->menu = menu;
    }
    // The bar's height changes the client area.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL DrawMenuBar(HWND window) { return RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE); }

// The menu is made on first request and kept in the window. With revert the kept one is dropped, a
// fresh one is stored and null is returned.
HMENU GetSystemMenu(HWND window, BOOL revert)
{
    HMENU old = nullptr, made = nullptr;
    {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w || (w->style & WS_CHILD) || !(w->style & WS_SYSMENU))
            return nullptr;
        if (w->systemMenu && !revert)
            return w->systemMenu;
        // Detached under the lock, so that nobody can get the old handle from the window while it
        // is destroyed below.
        old = w->systemMenu;
        w->systemMenu = nullptr;
    }
    if (old)
        DestroyMenu(old);
    made = MakeSystemMenu();
    {
        // The lock was released while the menu was made, so the window is looked up again; if it
        // has gone, nothing would own the new menu.
        auto lock = Lock();
        Window* w = Find(window);
        if (!w) {
            lock.unlock();
            DestroyMenu(made);
            return nullptr;
        }
        w->systemMenu = made;
    }
    UpdateSystemMenu(window, made);
    return revert ? nullptr : made;
}
