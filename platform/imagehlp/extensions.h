#pragma once
// The symbol engine's own additions, which no Windows-shaped interface has:
// why a load failed on a symbol file that was found (the engine draws
// nothing; its caller decides what the user is told), and a head start on
// the running kernel's symbols.
#include <optional>
#include <string>

#include "platform/kernel32/WinTypes.h"

namespace zx::imagehlp {

struct SkippedSymbolFile {
    std::string path;
    std::string reason; // "line 4: expected ...", without a final full stop
};

// The symbol file that the session's last SymLoadModule found but could not
// use (the load then failed); nothing when that load did not skip one. Kept
// until the next load or SymCleanup.
std::optional<SkippedSymbolFile> LastSkippedSymbolFile(HANDLE process);

// Starts reading the running kernel's symbols on a thread of their own; the
// next load of the kernel image takes them instead of reading them itself.
// The kernel takes tens of milliseconds to list them, which a program can
// spend on something else meanwhile (starting its driver, say).
void PrefetchKernelSymbols();

} // namespace zx::imagehlp
