#pragma once
#include "capture/DriverGone.h"
#include "platform/windows.h"

// Posted by the capture worker to the view as it ends because its driver is
// gone (IsDriverGone); wParam holds the error.
constexpr UINT WM_ZAVEX_DRIVER_GONE = WM_APP + 1;
