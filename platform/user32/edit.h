#pragma once
// The "Edit" class: a single-line text field with a caret, a selection,
// Backspace/Delete, Home/End, Shift to select, Ctrl+A to select all, and
// typed or pasted characters (a terminal's paste arrives as characters).
// The parent hears EN_CHANGE after every change of the text.
#include "platform/user32/handles.h"

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;

inline constexpr const char WC_EDITA[] = "Edit";
