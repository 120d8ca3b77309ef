// Kept apart from the window backend: Xlib's header defines names (None,
// Bool, Status) that clash with ordinary code.
#include "platform/display/window/XConnection.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace zx::display {

std::optional<XConnection> XConnection::of(SDL_Window* window, std::string& why)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) {
        why = std::string("the window's connection cannot be read: ") + SDL_GetError();
        return std::nullopt;
    }
    if (info.subsystem != SDL_SYSWM_X11) {
        why = "the window is not an X11 window";
        return std::nullopt;
    }
    return XConnection(info.info.x11.display);
}

int XConnection::fd() const { return ConnectionNumber(static_cast<::Display*>(m_display)); }

bool XConnection::eventsAlreadyRead() const
{
    return XEventsQueued(static_cast<::Display*>(m_display), QueuedAlready) > 0;
}

} // namespace zx::display
