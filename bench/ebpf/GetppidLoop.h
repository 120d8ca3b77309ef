#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace zavexsys::bench {

// Mean ns per getppid call over `calls` calls, measured around the loop.
double TimeGetppidLoop(std::uint64_t calls);

// The same loop in a child process run under `strace -f` (output discarded);
// the child times itself. Negative when strace is missing or fails.
double TimeGetppidLoopUnderStrace(const std::string& self, std::uint64_t calls);

// Runs in the child: prints TimeGetppidLoop(calls) to standard output.
int GetppidLoopMain(std::uint64_t calls);

} // namespace zavexsys::bench
