#pragma once
// The "ListBox" class: a column of text items, one of them current (the
// selection), walked with arrows, Page Up/Down, Home/End and typed first
// letters, picked with the mouse; with LBS_NOTIFY the parent hears
// LBN_SELCHANGE when the user changes the current item and LBN_DBLCLK on a
// double click. Made with WS_VSCROLL, it shows the frame's scroll bar while
// its items overflow the rows that fit (range the items, page the rows,
// position the first item shown) and scrolls by WM_VSCROLL and the wheel.
#include "platform/user32/handles.h"

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;

constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr LRESULT LB_ERR = -1;

constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

inline constexpr const char WC_LISTBOXA[] = "ListBox";
