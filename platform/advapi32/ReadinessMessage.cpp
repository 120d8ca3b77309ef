/*
 * Carries the start report of a daemon across a pipe as eight bytes. Write encodes the message and
 * sends it in one call; Read gathers bytes until all eight are there and then decodes them. One
 * deadline covers the whole of Read, however many pieces arrive.
 */
#include "platform/advapi32/ReadinessMessage.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/kernel32/LittleEndian.h"
#include "platform/kernel32/WinError.h"

namespace zx::advapi32::readiness {
namespace {

} // namespace

std::array<BYTE, kSize> Encode(const Message& message)
{
    std::array<BYTE, kSize> bytes{};
    WriteLittleEndian<DWORD>(bytes.data(), message.status);
    WriteLittleEndian<DWORD>(bytes.data() + 4, message.pid);
    return bytes;
}

Message Decode(std::span<const BYTE, kSize> bytes)
{
    return {ReadLittleEndian<DWORD>(bytes.data()), ReadLittleEndian<DWORD>(bytes.data() + 4)};
}

void Write(int fd, const Message& message)
{
    const auto bytes = Encode(message);
    [[maybe_unused]] ssize_t ignored = ::write(fd, bytes.data(), bytes.size());
}

DWORD Read(int fd, int timeoutMs, Message& message)
{
    std::array<BYTE, kSize> bytes{};
    std::size_t have = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (have < bytes.size()) {
        // Worked out anew on each pass, so interruptions and partial reads don't lengthen the
        // wait. The cast drops fractions: less than a millisecond left counts as timed out.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return ERROR_SERVICE_REQUEST_TIMEOUT;
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return ERROR_SERVICE_REQUEST_TIMEOUT;
        ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means that the writers have closed the pipe. A message cut short, say after 4
        // bytes, also ends here and leaves the caller's message unchanged.
        if (got <= 0)
            return ERROR_PROCESS_ABORTED;
        have += static_cast<std::size_t>(got);
    }
    message = Decode(bytes);
    return ERROR_SUCCESS;
}

} // namespace zx::advapi32::readiness
