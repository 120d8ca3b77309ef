// Kept apart from the window backend: Xlib's header defines names (None,
// Bool, Status) that clash with ordinary code.
#include "platform/display/window/ServerGone.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>
#include <utility>

namespace zx::display {
namespace {

std::function<void()>& CloseInOrder()
{
    static std::function<void()> close;
    return close;
}

int OnConnectionLost(::Display*)
{
    if (auto close = std::exchange(CloseInOrder(), nullptr))
        close();
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

} // namespace

void WhenWindowSystemGoes(std::function<void()> closeInOrder)
{
    const bool installing = static_cast<bool>(closeInOrder);
    CloseInOrder() = std::move(closeInOrder);
    XSetIOErrorHandler(installing ? &OnConnectionLost : nullptr);
}

} // namespace zx::display
