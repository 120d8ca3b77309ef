#pragma once
// libbpf talks through one process-wide print hook. Its warnings are kept
// rather than printed, so the daemon reports a failed load once, with them,
// and a refused load (no rights) quietly.
#include <string>

namespace zavexsys::ebpf {

// Installs the hook (once) and forgets earlier warnings.
void BeginLibbpfCapture();
// The warnings since BeginLibbpfCapture.
std::string TakeLibbpfWarnings();

} // namespace zavexsys::ebpf
