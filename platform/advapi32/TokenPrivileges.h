#pragma once
// What decides whether this process holds a privilege.
#include <string_view>

namespace zx::advapi32 {

// From the text of /proc/self/status: whether the effective capabilities
// (the "CapEff:" line) include CAP_SYS_PTRACE, which lets a process read
// other users' processes. False when the line is missing or malformed.
bool MayReadOtherUsersProcesses(std::string_view statusText);

} // namespace zx::advapi32
