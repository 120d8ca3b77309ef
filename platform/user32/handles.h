#pragma once
// The handles and procedure types every part of windowing shares.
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
