#pragma once
// The backends DisplaySelection.cpp chooses from.
#include <memory>
#include <string>

#include "platform/display/Display.h"

namespace zx::display {

// Null when the terminal cannot be set up.
std::unique_ptr<Display> CreateTerminalDisplay();
std::unique_ptr<Display> CreateHeadlessDisplay(int columns, int rows);
// Null when no window can be opened; `why` then says why.
std::unique_ptr<Display> CreateWindowDisplay(std::string& why);

} // namespace zx::display
