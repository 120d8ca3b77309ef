#pragma once
// The backends DisplaySelection.cpp chooses from.
#include <memory>

#include "platform/display/Display.h"

namespace zx::display {

// Null when the terminal cannot be set up.
std::unique_ptr<Display> CreateTerminalDisplay();
std::unique_ptr<Display> CreateHeadlessDisplay(int columns, int rows);

} // namespace zx::display
