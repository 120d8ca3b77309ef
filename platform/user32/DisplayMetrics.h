#pragma once
// What the window manager reads of the display: its font's dialog base
// units and the smallest step its screen shows. System metrics are made of
// the same two (Metrics.cpp).
#include "platform/user32/DialogLayout.h"

namespace zx::user32 {

DialogBaseUnits DisplayDialogBaseUnits();
// The base units with the caption bar and control border of the display.
DialogMetrics DisplayDialogMetrics();
SIZE ScreenGrain();

} // namespace zx::user32
