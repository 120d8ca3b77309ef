#pragma once
// Menus (a window's menu bar, popups, the system menu) and accelerator
// tables.
//
// A top-level window's menu bar lies in its non-client area, under the
// caption. F10, or Alt pressed and released alone, highlights the bar;
// Alt with a letter opens the popup whose title marks that letter with '&'.
// In a menu the arrows move, Enter or the marked letter chooses, Escape
// closes a level; a click opens and chooses. While a menu is open the owner
// gets WM_INITMENUPOPUP before each popup shows and WM_MENUSELECT for each
// highlighted entry (and, on closing, flags 0xFFFF with no menu); a choice
// posts WM_COMMAND (WM_SYSCOMMAND from the system menu). Text after '\t'
// is drawn right-aligned as the entry's key label.
#include "platform/user32/messages.h"

struct HACCEL__;
using HACCEL = HACCEL__*;

// Messages to the owner while a menu is open
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_UNHILITE = 0x0000;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_HELP = 0x4000;
constexpr UINT MF_MOUSESELECT = 0x8000;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the popups it holds.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// For MF_POPUP the id is the popup's HMENU.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text);
// RemoveMenu keeps a removed popup alive; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
// -1 for a popup or a position past the end; 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// The entry's MF_ flags (for a popup, its item count in the high byte), or
// (UINT)-1 when there is no such entry. By command, popups are searched too.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Return the previous state (MF_GRAYED/MF_DISABLED, or MF_CHECKED), or
// (UINT)-1 when there is no such entry.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);

HMENU GetMenu(HWND window);
// The window's non-client area is laid out again to fit the bar.
BOOL SetMenu(HWND window, HMENU menu);
BOOL DrawMenuBar(HWND window);
// A top-level window with WS_SYSMENU has a system menu: Restore, Move,
// Size, Minimize, Maximize, a separator and Close (Alt+F4); the entries the
// window's style does not offer are greyed. With revert the menu is made
// afresh.
HMENU GetSystemMenu(HWND window, BOOL revert);
// Menus from the program's resources (ids up to 0xFFFF).
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
// Shows a popup at a screen point for `owner` and runs it modally. With
// TPM_RETURNCMD the chosen id is returned (0 for none) and no command is
// sent; otherwise the result says whether something was chosen.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2);
// Closes whatever menu the thread has open.
BOOL EndMenu();
// While a menu waits for input its owner gets WM_ENTERIDLE with MSGF_MENU
// and the popup window, once each time the loop runs out of messages, with
// the menu drawn as it stands.
constexpr WPARAM MSGF_DIALOGBOX = 0;
constexpr WPARAM MSGF_MENU = 2;

// System commands (WM_SYSCOMMAND's wParam; the low four bits are the
// platform's own).
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT SC_SIZE = 0xF000;
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_NEXTWINDOW = 0xF040;
constexpr UINT SC_PREVWINDOW = 0xF050;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_VSCROLL = 0xF070;
constexpr UINT SC_HSCROLL = 0xF080;
constexpr UINT SC_MOUSEMENU = 0xF090;
constexpr UINT SC_KEYMENU = 0xF100;
constexpr UINT SC_RESTORE = 0xF120;
constexpr UINT SC_TASKLIST = 0xF130;

// Accelerators
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count);
// A WM_KEYDOWN or WM_SYSKEYDOWN (or WM_CHAR for a character entry) whose
// key and Shift, Ctrl and Alt state match an entry becomes WM_COMMAND
// (high word 1) to `window`, sent at once; an entry that is also in the
// window's menu first gets WM_INITMENU and WM_INITMENUPOPUP for its popup,
// and sends nothing when that left it greyed or disabled. TRUE when the
// message matched (it must then not be dispatched).
int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg);
