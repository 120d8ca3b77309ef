#pragma once
// What the user is told about calls a capture could not show: how many were
// lost, and how far the view trails the present.
#include <optional>

#include "driver/DriverBuffers.h"
#include "platform/afx/afx.h"

// The view is behind once its oldest waiting call has waited longer than this.
constexpr DWORD kBehindAfterMs = 1000;

// "lost 12,345", "2.1 s behind", both joined by "; ", or empty when nothing was
// lost and the view keeps up. A stopped capture says "capture lost ..." and is
// no longer behind.
CString CaptureHealthText(const CaptureStatistics& statistics);

// 1234567 as "1,234,567".
CString WithThousandsSeparators(ULONGLONG value);

using DeviceCall = BOOL (*)(HANDLE, DWORD, LPVOID, DWORD, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);

// The driver's statistics of the current or last capture; nothing when it
// can't tell (a driver without them, a reply too short). call asks the
// device (DeviceIoControl, or a form that dispatches while it waits).
std::optional<CaptureStatistics> ReadCaptureStatistics(HANDLE device, DeviceCall call = DeviceIoControl);
