/*
 * Wraps a kernel counter that makes its descriptor readable while above zero; being non-blocking,
 * clear() returns at once even when no signal came before it.
 */
#include "platform/display/Wakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace zx::display {

Wakeup::Wakeup() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Wakeup::~Wakeup()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void Wakeup::signal()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(m_fd, &one, sizeof one);
}

void Wakeup::clear()
{
    std::uint64_t count;
    [[maybe_unused]] auto n = ::read(m_fd, &count, sizeof count);
}

} // namespace zx::display
