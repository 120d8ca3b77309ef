#pragma once
// What every part of windowing shares: the window, menu and icon handles,
// the procedure types, and (through gdi32 and kernel32) points, rectangles,
// device contexts and the base types.
#include "platform/gdi32/gdi32.h"
#include "platform/kernel32/kernel32.h"

using SHORT = std::int16_t;

struct HWND__;
using HWND = HWND__*;
struct HMENU__;
using HMENU = HMENU__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
