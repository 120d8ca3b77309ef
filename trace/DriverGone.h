#pragma once
// A driver whose daemon has ended: its device fails every call from then on
// with the same error, so a capture can't go on.
#include "platform/windows.h"

constexpr bool IsDriverGone(DWORD error) { return error == ERROR_DEVICE_NOT_CONNECTED; }

// Posted by the capture worker to the view as it ends for that reason;
// wParam holds the error.
constexpr UINT WM_ZAVEX_DRIVER_GONE = WM_APP + 1;
