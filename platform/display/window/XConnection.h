#pragma once
// The window's connection to its X server, seen only by the window's own
// thread: it sleeps on the connection beside its own wake-up, so no other
// thread ever calls into the window library (a call that meets a server
// gone would stop the caller in the error handler for good).
#include <functional>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace zx::display {

class XConnection {
public:
    // Empty (and why) when the window is not an X11 window.
    static std::optional<XConnection> of(SDL_Window* window, std::string& why);

    int fd() const;
    // Events the library has already read off the connection (while it
    // waited for a reply) and not yet handed out: the socket shows nothing.
    bool eventsAlreadyRead() const;

    // From now on a protocol error is logged and survived instead of ending
    // the process (Xlib's own handler exits). An error about the window
    // itself means another client destroyed it: `windowLost` is called then,
    // once, on this thread.
    void surviveProtocolErrors(std::function<void()> windowLost) const;
    // Whether the window system's event says the window was destroyed.
    bool destroysWindow(const SDL_SysWMmsg& message) const;

    // A window manager that keeps to the desktop conventions runs (it
    // frames windows, minimises and maximises them).
    bool managerRuns() const;
    // The whole screen, in pixels.
    int screenWidth() const;
    int screenHeight() const;
    // Kept above `owner` by the manager, and not listed on its own.
    void setTransientFor(SDL_Window* window, SDL_Window* owner) const;
    // Where the pointer was on the screen when the event happened, for the
    // pointer's own events; false for others.
    static bool pointerOnScreen(const SDL_SysWMmsg& message, int& x, int& y);
    // A key pressed or released on the server (not one the library makes up
    // for keys held as the focus moves between windows).
    static bool isKeyEvent(const SDL_SysWMmsg& message);

private:
    XConnection(void* display, unsigned long window) : m_display(display), m_window(window) {}
    void* m_display;        // Xlib's Display, kept out of this header for its names
    unsigned long m_window; // the window's X id
};

} // namespace zx::display
