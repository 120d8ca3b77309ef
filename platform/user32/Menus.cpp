// Menu objects and the functions that read and change their entries.
#include <algorithm>
#include <map>
#include <memory>

#include "platform/user32/MenuStore.h"

namespace zx::user32 {
namespace {

// Keeps the menus in one table from handle to object, and reads or edits their entries through it.
// An operation takes the table's mutex, finds the entry by position or by command, and works on it
// in place; a search by command also goes down into popups. A popup is a menu of its own that its
// parent's entry names by handle, so destroying a parent follows those handles. The mutex is not
// recursive: code that already holds it must use the helpers that expect it held, not the
// functions that take it.
struct MenuTable {
    std::mutex mutex;
    std::map<HMENU, std::unique_ptr<MenuObject>> menus;
    std::uintptr_t next = 0x30000;
};

MenuTable& Table()
{
    static MenuTable* table = new MenuTable; // outlives threads that end after main
    return *table;
}

// Handles count up and are not reused: the first is 0x30000, the next 0x30004. A stale handle
// therefore finds nothing instead of a newer menu.
HMENU NewMenu(bool popup)
{
    auto lock = LockMenus();
    auto& table = Table();
    HMENU handle = reinterpret_cast<HMENU>(table.next);
    table.next += 4;
    auto object = std::make_unique<MenuObject>();
    object->isPopup = popup;
    table.menus.emplace(handle, std::move(object));
    return handle;
}

// With the lock held: the entry by position or by command (searching
// popups), or null.
MenuItem* Locate(HMENU menu, UINT item, UINT flags, HMENU* holder = nullptr, int* position = nullptr)
{
    MenuObject* object = FindMenuObject(menu);
    if (!object)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= object->items.size())
            return nullptr;
        if (holder)
            *holder = menu;
        if (position)
            *position = static_cast<int>(item);
        // The pointer goes straight into the menu's vector. It is good only while the lock is held
        // and until an entry is inserted or erased.
        return &object->items[item];
    }
    // Depth first, in entry order: a popup's contents are searched before the entries that follow
    // the popup. With duplicate commands the first one met wins.
    for (std::size_t i = 0; i < object->items.size(); ++i) {
        MenuItem& entry = object->items[i];
        // Popups and separators do not match by command. A separator added with id 0 would
        // otherwise answer a search for command 0.
        if (!(entry.flags & MF_POPUP) && !(entry.flags & MF_SEPARATOR) && entry.id == item) {
            if (holder)
                *holder = menu;
            if (position)
                *position = static_cast<int>(i);
            return &entry;
        }
        if (entry.flags & MF_POPUP)
            if (MenuItem* found = Locate(entry.popup, item, flags, holder, position))
                return found;
    }
    return nullptr;
}

// Needs the lock held. The menu leaves the table before its popups are followed, so a handle that
// leads back to it finds nothing and the recursion ends. The moved-out object keeps the entries
// alive for the loop.
void DestroyLocked(HMENU menu)
{
    auto& menus = Table().menus;
    auto it = menus.find(menu);
    if (it == menus.end())
        return;
    std::unique_ptr<MenuObject> object = std::move(it->second);
    menus.erase(it);
    for (const MenuItem& entry : object->items)
        if (entry.flags & MF_POPUP)
            DestroyLocked(entry.popup);
}

MenuItem MakeItem(UINT flags, UINT_PTR id, LPCSTR text)
{
    MenuItem entry;
    // These bits say how a call addresses or changes an entry and are not part of its state, so
    // they are not stored.
    entry.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    // The one id argument carries a popup's handle or a command, depending on MF_POPUP.
    if (flags & MF_POPUP)
        entry.popup = reinterpret_cast<HMENU>(id);
    else
        entry.id = static_cast<UINT>(id);
    if (!(flags & MF_SEPARATOR) && text)
        entry.text = text;
    return entry;
}

bool Insert(HMENU menu, std::size_t at, UINT flags, UINT_PTR id, LPCSTR text)
{
    auto lock = LockMenus();
    MenuObject* object = FindMenuObject(menu);
    // A popup has to exist before it can be attached, so menus are built from the inside out.
    if (!object || ((flags & MF_POPUP) && !FindMenuObject(reinterpret_cast<HMENU>(id)))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return false;
    }
    // Positions past the end append. Callers pass -1, the largest size_t, to ask for that: with 3
    // entries it becomes 3.
    at = std::min(at, object->items.size());
    object->items.insert(object->items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(flags, id, text));
    return true;
}

} // namespace

std::unique_lock<std::mutex> LockMenus() { return std::unique_lock(Table().mutex); }

// Needs the lock held for the lookup and for as long as the object is used, since another thread
// may destroy the menu once it is released.
MenuObject* FindMenuObject(HMENU menu)
{
    auto& menus = Table().menus;
    auto it = menus.find(menu);
    return it == menus.end() ? nullptr : it->second.get();
}

// Returns a copy, so the caller can walk the entries without the lock; later changes to the menu
// do not show in it.
std::optional<std::vector<MenuItem>> MenuItemsOf(HMENU menu)
{
    auto lock = LockMenus();
    MenuObject* object = FindMenuObject(menu);
    if (!object)
        return std::nullopt;
    return object->items;
}

// Tells both where the command sits and which entry of the given menu leads to it. Found directly
// at index 2, the place is {menu, 2, nullptr, -1}. Found at index 1 of a popup that is entry 0, it
// is {popup, 1, popup, 0}. For deeper nesting the first pair names the innermost menu and the last
// pair still the outermost popup.
std::optional<MenuPlace> FindCommand(HMENU menu, UINT command)
{
    auto lock = LockMenus();
    MenuObject* object = FindMenuObject(menu);
    if (!object)
        return std::nullopt;
    for (std::size_t i = 0; i < object->items.size(); ++i) {
        const MenuItem& entry = object->items[i];
        if (entry.flags & MF_POPUP) {
            HMENU holder = nullptr;
            int position = -1;
            if (Locate(entry.popup, command, MF_BYCOMMAND, &holder, &position))
                return MenuPlace{holder, position, entry.popup, static_cast<int>(i)};
        } else if (!(entry.flags & MF_SEPARATOR) && entry.id == command) {
            return MenuPlace{menu, static_cast<int>(i), nullptr, -1};
        }
    }
    return std::nullopt;
}

// Without a tab, find gives npos and substr keeps the whole text.
std::string MenuLabelOf(const std::string& text) { return text.substr(0, text.find('\t')); }

std::string MenuKeyLabelOf(const std::string& text)
{
    auto tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// An '&' is dropped and the character after it shown, so "&&" shows one '&'; an '&' at the very
// end is shown as it is. The first character marked by a single '&' sets the index, counted in the
// shown text: "Mi&nimize" gives "Minimize" and 2.
std::string MenuDisplayText(const std::string& label, std::size_t* marked)
{
    std::string shown;
    if (marked)
        *marked = std::string::npos;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size()) {
            ++i;
            if (label[i] != '&' && marked && *marked == std::string::npos)
                *marked = shown.size();
        }
        shown += label[i];
    }
    return shown;
}

// The key part is cut off first, so an '&' after the tab cannot count. "&Close\tAlt+F4" gives 'c',
// and a label without a mark gives 0.
char MenuAccessKeyOf(const std::string& text)
{
    std::size_t marked;
    std::string shown = MenuDisplayText(MenuLabelOf(text), &marked);
    if (marked == std::string::npos)
        return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(shown[marked])));
}

} // namespace zx::user32

using namespace zx::user32;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu)
{
    auto lock = LockMenus();
    if (!FindMenuObject(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    DestroyLocked(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    auto lock = LockMenus();
    return FindMenuObject(menu) != nullptr;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text)
{
    return Insert(menu, static_cast<std::size_t>(-1), flags, id, text);
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text)
{
    if (flags & MF_BYPOSITION)
        return Insert(menu, position, flags, id, text);
    // FindCommand and Insert each take the lock, so it must not be held here. The new entry goes
    // before the one found, in whichever popup holds that one.
    std::optional<MenuPlace> place = FindCommand(menu, position);
    if (!place) // by command, an unknown one appends
        return Insert(menu, static_cast<std::size_t>(-1), flags, id, text);
    return Insert(place->menu, static_cast<std::size_t>(place->position), flags, id, text);
}

// The same flags locate the entry and describe its replacement. The entry is replaced whole, so a
// check mark or greying not given again is lost.
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text)
{
    auto lock = LockMenus();
    MenuItem* entry = Locate(menu, position, flags);
    if (!entry) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    *entry = MakeItem(flags, id, text);
    return TRUE;
}

namespace {

BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroyPopup)
{
    auto lock = LockMenus();
    HMENU holder = nullptr;
    int at = -1;
    MenuItem* entry = Locate(menu, position, flags, &holder, &at);
    if (!entry) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    // Read before the erase, which invalidates the entry pointer.
    HMENU popup = (entry->flags & MF_POPUP) ? entry->popup : nullptr;
    auto& items = FindMenuObject(holder)->items;
    items.erase(items.begin() + at);
    if (popup && destroyPopup)
        DestroyLocked(popup);
    return TRUE;
}

} // namespace

// The popup stays in the table with its handle valid, so it can be attached elsewhere; it is then
// up to the caller to destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }

int GetMenuItemCount(HMENU menu)
{
    auto lock = LockMenus();
    MenuObject* object = FindMenuObject(menu);
    if (!object) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(object->items.size());
}

UINT GetMenuItemID(HMENU menu, int position)
{
    auto lock = LockMenus();
    // A negative position is refused before the cast would turn it into a huge index.
    MenuItem* entry = position < 0 ? nullptr : Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
    if (!entry || (entry->flags & MF_POPUP))
        return static_cast<UINT>(-1);
    return (entry->flags & MF_SEPARATOR) ? 0 : entry->id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    auto lock = LockMenus();
    MenuItem* entry = position < 0 ? nullptr : Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return entry && (entry->flags & MF_POPUP) ? entry->popup : nullptr;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    auto lock = LockMenus();
    MenuItem* entry = Locate(menu, item, flags);
    if (!entry)
        return 0;
    // Without a buffer the call reports the length needed, not counting the terminator.
    if (!buffer || size <= 0)
        return static_cast<int>(entry->text.size());
    // One byte is kept for the terminator: "&Restore" into a buffer of 5 copies 4 characters,
    // "&Res", and returns 4.
    int copied = std::min(static_cast<int>(entry->text.size()), size - 1);
    std::copy_n(entry->text.data(), copied, buffer);
    buffer[copied] = '\0';
    return copied;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    auto lock = LockMenus();
    MenuItem* entry = Locate(menu, item, flags);
    if (!entry)
        return static_cast<UINT>(-1);
    UINT state = entry->flags & ~MF_POPUP;
    if (entry->flags & MF_POPUP) {
        MenuObject* popup = FindMenuObject(entry->popup);
        // For a popup the second byte carries its entry count, so higher flags are masked off
        // first. An unflagged popup of 3 entries gives 0x310: MF_POPUP is 0x10 and the count is
        // 0x300.
        state = (state & 0xFF) | MF_POPUP | (static_cast<UINT>(popup ? popup->items.size() : 0) << 8);
    }
    return state;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    auto lock = LockMenus();
    MenuItem* entry = Locate(menu, item, enable);
    if (!entry)
        return static_cast<UINT>(-1);
    UINT previous = entry->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so MF_ENABLED, which is zero, clears greyed and disabled
    // alike. The addressing bits in the argument are masked away.
    entry->flags = (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    auto lock = LockMenus();
    MenuItem* entry = Locate(menu, item, check);
    if (!entry)
        return static_cast<DWORD>(-1);
    DWORD previous = entry->flags & MF_CHECKED;
    entry->flags = (entry->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}
