#pragma once
// The one message a daemon started by the service manager writes to its
// starter, on the pipe named by ZAVEX_READY_FD: u32 status (0 once its
// device is served, else the Win32 code of the failure) and u32 pid, both
// little-endian. Both sides use this codec.
#include <array>
#include <cstddef>
#include <span>

#include "platform/kernel32/WinTypes.h"

namespace zx::advapi32::readiness {

constexpr std::size_t kSize = 8;
constexpr const char* kFdVariable = "ZAVEX_READY_FD";

struct Message {
    DWORD status = 0;
    DWORD pid = 0;
    bool operator==(const Message&) const = default;
};

std::array<BYTE, kSize> Encode(const Message& message);
Message Decode(std::span<const BYTE, kSize> bytes);

// One write of the whole message; safe between fork and exec.
void Write(int fd, const Message& message);
// ERROR_SUCCESS with the message; ERROR_SERVICE_REQUEST_TIMEOUT when none
// came within timeoutMs; ERROR_PROCESS_ABORTED when every writer closed the
// pipe without one.
DWORD Read(int fd, int timeoutMs, Message& message);

} // namespace zx::advapi32::readiness
