#pragma once
// The running kernel's symbols, as /proc/kallsyms lists them.
#include <optional>

#include "platform/imagehlp/SymbolFile.h"

namespace zx::imagehlp {

// Those a prefetch read (waiting for it if it is still reading), else read
// now; nothing when the list can't be read. A prefetch serves one load.
std::optional<LoadedSymbols> TakeRunningKernelSymbols();

} // namespace zx::imagehlp
