#pragma once
// What the user is told about calls a capture could not show: how many were
// lost, and how far the view trails the present.
#include "capture/DriverRequests.h"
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
