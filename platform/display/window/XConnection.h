#pragma once
// The window's connection to its X server, seen only by the window's own
// thread: it sleeps on the connection beside its own wake-up, so no other
// thread ever calls into the window library (a call that meets a server
// gone would stop the caller in the error handler for good).
#include <optional>
#include <string>

struct SDL_Window;

namespace zx::display {

class XConnection {
public:
    // Empty (and why) when the window is not an X11 window.
    static std::optional<XConnection> of(SDL_Window* window, std::string& why);

    int fd() const;
    // Events the library has already read off the connection (while it
    // waited for a reply) and not yet handed out: the socket shows nothing.
    bool eventsAlreadyRead() const;

private:
    explicit XConnection(void* display) : m_display(display) {}
    void* m_display; // Xlib's Display, kept out of this header for its names
};

} // namespace zx::display
