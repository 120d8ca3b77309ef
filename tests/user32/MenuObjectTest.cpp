// Menu objects: entries by position and by command (popups searched),
// states, removal, the system menu and its offered entries.
#include <gtest/gtest.h>

#include "platform/windows.h"
#include "tests/user32/HeadlessWindows.h"

using zx::test::RecordingClass;

namespace {

// Builds a three-level tree, bar to file to nested, fresh for each test that declares one.
// Destroying the bar also destroys the popups still attached below it, so the destructor names
// only the bar; a popup that a test detaches must be attached again or destroyed by that test.
struct Menus {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU nested = CreatePopupMenu();
    Menus()
    {
        // The order of the appends fixes the positions the tests use in file: 0 the command, 1 the
        // separator, 2 the popup.
        AppendMenuA(file, MF_STRING, 10, "&Open\tCtrl+O");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(nested, MF_STRING | MF_CHECKED, 20, "Deep");
        AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), "&More");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    }
    ~Menus() { DestroyMenu(bar); }
};

TEST(MenuObjects, EntriesAreFoundByPositionAndByCommandThroughPopups)
{
    Menus m;
    EXPECT_EQ(GetMenuItemCount(m.file), 3);
    EXPECT_EQ(GetMenuItemID(m.file, 0), 10u);
    EXPECT_EQ(GetMenuItemID(m.file, 1), 0u);                    // separator
    EXPECT_EQ(GetMenuItemID(m.file, 2), static_cast<UINT>(-1)); // popup
    EXPECT_EQ(GetMenuItemID(m.file, 9), static_cast<UINT>(-1)); // past the end
    EXPECT_EQ(GetSubMenu(m.file, 2), m.nested);
    EXPECT_EQ(GetMenuState(m.bar, 20, MF_BYCOMMAND), MF_CHECKED);
    // For an entry that opens a popup, the high byte of the low word holds the popup's entry
    // count, here file's three.
    EXPECT_EQ(GetMenuState(m.bar, 0, MF_BYPOSITION), MF_POPUP | (3u << 8));
    EXPECT_EQ(GetMenuState(m.bar, 99, MF_BYCOMMAND), static_cast<UINT>(-1));

    // These calls return the state from before the change, so each expectation checks what the
    // previous call left behind. Greying 10 reports enabled, and enabling it again reports greyed.
    EXPECT_EQ(EnableMenuItem(m.bar, 10, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(m.bar, 10, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(m.bar, 20, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    // Position 0 of file is command 10, which is why the next line can read the same check mark by
    // command.
    EXPECT_EQ(CheckMenuItem(m.file, 0, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(m.file, 10, MF_BYCOMMAND), MF_CHECKED);
    // MF_BYCOMMAND is zero, so leaving it out still searches by command.
    EXPECT_EQ(EnableMenuItem(m.bar, 99, MF_GRAYED), static_cast<UINT>(-1));

    char text[8];
    // Eight bytes hold seven characters and the terminator. With no buffer, the call below gives
    // the full length: five for "&Open", one for the tab, six for "Ctrl+O".
    EXPECT_EQ(GetMenuStringA(m.file, 10, text, sizeof text, MF_BYCOMMAND), 7); // cut to the buffer
    EXPECT_STREQ(text, "&Open\tC");
    EXPECT_EQ(GetMenuStringA(m.file, 10, nullptr, 0, MF_BYCOMMAND), 12);
}

TEST(MenuObjects, InsertModifyRemoveAndDelete)
{
    Menus m;
    EXPECT_TRUE(InsertMenuA(m.file, 10, MF_BYCOMMAND | MF_STRING, 11, "&New"));
    EXPECT_EQ(GetMenuItemID(m.file, 0), 11u);
    // The entries are now 11, 12, 10, separator, popup, which puts the popup at position 4 for the
    // removal below.
    EXPECT_TRUE(InsertMenuA(m.file, 1, MF_BYPOSITION | MF_STRING, 12, "Between"));
    EXPECT_EQ(GetMenuItemID(m.file, 1), 12u);
    EXPECT_TRUE(ModifyMenuA(m.file, 12, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 13, "Changed"));
    EXPECT_EQ(GetMenuState(m.file, 13, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_TRUE(RemoveMenu(m.file, 4, MF_BYPOSITION)); // the popup, kept alive
    EXPECT_TRUE(IsMenu(m.nested));
    // Attaching the popup again lets the search by command reach 20 through file, and gives nested
    // an owner once more.
    EXPECT_TRUE(AppendMenuA(m.file, MF_POPUP, reinterpret_cast<UINT_PTR>(m.nested), "Again"));
    EXPECT_TRUE(DeleteMenu(m.file, 20, MF_BYCOMMAND)); // found inside the popup
    EXPECT_EQ(GetMenuItemCount(m.nested), 0);
    // Unlike RemoveMenu, DeleteMenu destroys the popup its entry opens, so the handle in nested is
    // dead afterwards.
    EXPECT_TRUE(DeleteMenu(m.file, static_cast<UINT>(GetMenuItemCount(m.file) - 1), MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(m.nested));
    EXPECT_FALSE(DeleteMenu(m.file, 99, MF_BYCOMMAND));
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
    EXPECT_FALSE(AppendMenuA(m.file, MF_POPUP, 0x5, "not a menu"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST(MenuObjects, AWindowsMenusGoWithItAndItsSystemMenuOffersWhatItCan)
{
    RecordingClass::Get().Reset();
    HWND frame = RecordingClass::Get().Create(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 320, 160});
    HWND child = RecordingClass::Get().Create(frame, WS_VISIBLE, {0, 0, 8, 8});
    HMENU bar = CreateMenu();
    // The window now owns the bar, so the test never destroys it itself.
    EXPECT_TRUE(SetMenu(frame, bar));
    EXPECT_EQ(GetMenu(frame), bar);
    EXPECT_FALSE(SetMenu(child, bar)); // a child's "menu" is its id
    EXPECT_EQ(GetMenu(child), nullptr);
    HMENU system = GetSystemMenu(frame, FALSE);
    ASSERT_TRUE(system);
    // Asking again without the revert flag gives the same handle, not another copy.
    EXPECT_EQ(GetSystemMenu(frame, FALSE), system);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(system); ++i)
        ids.push_back(GetMenuItemID(system, i));
    // The 0 is the separator before Close.
    EXPECT_EQ(ids, (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}));
    EXPECT_TRUE(GetMenuState(system, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED); // not maximised
    EXPECT_FALSE(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    HWND plain = RecordingClass::Get().Create(nullptr, WS_POPUP, {0, 0, 8, 8});
    EXPECT_EQ(GetSystemMenu(plain, FALSE), nullptr); // no WS_SYSMENU
    DestroyWindow(plain);
    DestroyWindow(frame);
    // Both handles can be checked only after the frame is destroyed, since that is what ends the
    // attached bar and the system menu.
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(system));
    RecordingClass::Get().Reset();
}

} // namespace
