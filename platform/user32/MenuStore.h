#pragma once
// Menu objects: a table of handles to item lists, under a lock of its own
// (never held while a window procedure runs).
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/user32/user32.h"

namespace zx::user32 {

struct MenuItem {
    std::string text; // with '&' marks and a '\t' before the key label
    UINT id = 0;
    UINT flags = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP, ...
    HMENU popup = nullptr;
};

struct MenuObject {
    std::vector<MenuItem> items;
    bool isPopup = false;
};

std::unique_lock<std::mutex> LockMenus();
// With the menu lock held:
MenuObject* FindMenuObject(HMENU menu);
// Without it: a copy of the items, none for a handle that is no menu.
std::optional<std::vector<MenuItem>> MenuItemsOf(HMENU menu);

// The entry's text without the key label, and the key label.
std::string MenuLabelOf(const std::string& text);
std::string MenuKeyLabelOf(const std::string& text);
// The letter marked with '&' in lower case, 0 for none ("&&" is an ampersand).
char MenuAccessKeyOf(const std::string& text);
// The text as drawn: marks removed, "&&" as "&"; `marked` gets the index of
// the marked letter in the result, or npos.
std::string MenuDisplayText(const std::string& label, std::size_t* marked = nullptr);

// Where a command is: the (sub)menu holding it and its position there.
struct MenuPlace {
    HMENU menu = nullptr;
    int position = -1;
    HMENU popupOfParent = nullptr; // the popup that holds `menu` in its parent, when nested
    int parentPosition = -1;
};
std::optional<MenuPlace> FindCommand(HMENU menu, UINT command);

} // namespace zx::user32
