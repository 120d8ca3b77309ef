#pragma once
// The "ComboBox" class, drop-down lists (CBS_DROPDOWNLIST): the current item
// shown in a field with a button; a click or F4 (Alt+Down) drops the list
// of items below it, where the arrows, a click or Enter choose, the wheel
// turns the list and Escape takes it away unchanged. Closed, the arrows step through the items.
// The parent hears CBN_SELCHANGE when the user changes the current item,
// CBN_DROPDOWN and CBN_CLOSEUP as the list comes and goes.
#include "platform/user32/handles.h"

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_SORT = 0x0100;

constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152; // lParam: the RECT, on the screen
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr LRESULT CB_ERR = -1;

constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;

inline constexpr const char WC_COMBOBOXA[] = "ComboBox";
