// Accelerator tables and their translation into commands.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel32/Resources.h"
#include "platform/user32/MenuStore.h"

using namespace zx::user32;

namespace {

// The mutex guards both the map and the counter. Handles are plain numbers that rise in steps of
// 4, not addresses of anything.
struct AcceleratorTables {
    std::mutex mutex;
    std::map<HACCEL, std::vector<ACCEL>> tables;
    std::uintptr_t next = 0x40000;
};

// Allocated once and never deleted, so the tables stay usable for code that still runs while
// static objects are destroyed at exit.
AcceleratorTables& Tables()
{
    static AcceleratorTables* tables = new AcceleratorTables;
    return *tables;
}

// Gives a copy, so no lock is held while messages are sent and a window procedure may create or
// destroy tables meanwhile. As tables are never created empty, an empty result means an unknown
// handle.
std::vector<ACCEL> EntriesOf(HACCEL table)
{
    std::lock_guard lock(Tables().mutex);
    auto it = Tables().tables.find(table);
    return it == Tables().tables.end() ? std::vector<ACCEL>{} : it->second;
}

// GetKeyState sets the top bit of its signed result while the key is down, hence the test for a
// negative value.
bool KeyDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// For a virtual key the modifiers must match exactly, both held and not held: an entry for Ctrl+S
// does not fire on Ctrl+Shift+S, because Shift is down and FSHIFT is not set.
bool Matches(const ACCEL& entry, const MSG& msg)
{
    const bool alt = KeyDown(VK_MENU);
    if (entry.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        return msg.wParam == entry.key && KeyDown(VK_SHIFT) == ((entry.fVirt & FSHIFT) != 0) &&
               KeyDown(VK_CONTROL) == ((entry.fVirt & FCONTROL) != 0) && alt == ((entry.fVirt & FALT) != 0);
    }
    // Character entries compare the character typed, which already reflects Shift and Ctrl, so
    // only Alt is checked separately.
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    return msg.wParam == entry.key && alt == ((entry.fVirt & FALT) != 0);
}

// A command that is also a menu entry goes through the menu's update first,
// so that the owner can grey it; a greyed entry's key does nothing.
bool EntryAllowsCommand(HWND window, HMENU menu, UINT command)
{
    // A command found in no menu has nothing that could grey it, so it is allowed.
    std::optional<MenuPlace> place = FindCommand(menu, command);
    if (!place)
        return true;
    SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    if (place->popupOfParent)
        SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(place->popupOfParent),
                     MAKELPARAM(static_cast<WORD>(place->parentPosition), FALSE));
    // Read only after the owner has handled the messages above, since it may have changed the
    // entry. A result of -1 means the entry is gone by now, and the command is refused.
    UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

} // namespace

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count)
{
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard lock(Tables().mutex);
    HACCEL handle = reinterpret_cast<HACCEL>(Tables().next);
    Tables().next += 4;
    Tables().tables.emplace(handle, std::vector<ACCEL>(entries, entries + count));
    return handle;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    std::lock_guard lock(Tables().mutex);
    if (!Tables().tables.erase(table)) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count)
{
    std::vector<ACCEL> all = EntriesOf(table);
    // A null buffer asks for the number of entries; an unknown handle gives 0.
    if (!entries)
        return static_cast<int>(all.size());
    // A negative count ends up as 0: with count -1 and five entries the minimum is -1, which is
    // raised to 0 before the copy.
    int copied = std::min(count, static_cast<int>(all.size()));
    std::copy_n(all.begin(), std::max(copied, 0), entries);
    return std::max(copied, 0);
}

// Each successful call makes a new table with its own handle, even for the same resource.
HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR name)
{
    // The name is expected to be a numeric id carried in the pointer. Anything above 0xFFFF, such
    // as a real string, is not looked up and counts as not found.
    const auto id = reinterpret_cast<UINT_PTR>(name);
    const zx::res::AcceleratorTable* resource =
        id <= 0xFFFF ? zx::res::FindAccelerators(static_cast<WORD>(id)) : nullptr;
    if (!resource || resource->entries.empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::vector<ACCEL> entries;
    for (const zx::res::AcceleratorEntry& e : resource->entries)
        entries.push_back(ACCEL{e.flags, e.key, e.command});
    return CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}

// A result of 1 means the key has been used up, and the caller should not translate or dispatch
// the message any further.
int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg)
{
    if (!msg || !window)
        return 0;
    std::vector<ACCEL> entries = EntriesOf(table);
    if (entries.empty()) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    // The first matching entry wins, so the order of the table matters.
    auto match = std::find_if(entries.begin(), entries.end(), [&](const ACCEL& e) { return Matches(e, *msg); });
    if (match == entries.end())
        return 0;
    // The key of a greyed entry still returns 1: it is swallowed rather than passed on as ordinary
    // input.
    if (HMENU menu = GetMenu(window); menu && !EntryAllowsCommand(window, menu, match->cmd))
        return 1;
    // Commands in the system menu go out as WM_SYSCOMMAND instead of WM_COMMAND. FALSE asks for
    // the window's current system menu; TRUE would reset it.
    if (HMENU system = GetSystemMenu(window, FALSE); system && FindCommand(system, match->cmd)) {
        if (EntryAllowsCommand(window, system, match->cmd))
            SendMessageA(window, WM_SYSCOMMAND, match->cmd, 0);
        return 1;
    }
    // The 1 in the high word tells the owner that the command came from an accelerator and not
    // from a menu: command 0x65 arrives as 0x10065.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(match->cmd, 1), 0);
    return 1;
}
