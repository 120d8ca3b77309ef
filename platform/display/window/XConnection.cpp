// Kept apart from the window backend: Xlib's header defines names (None,
// Bool, Status) that clash with ordinary code.
#include "platform/display/window/XConnection.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <utility>

namespace zx::display {
namespace {

// The one window of the process and what its loss calls, for the handler.
Window g_window = 0;

// The callback is built on first use and handed out by reference, so it can be stored in one place
// and emptied in another.
std::function<void()>& WindowLost()
{
    static std::function<void()> lost;
    return lost;
}

int OnProtocolError(::Display* display, XErrorEvent* error)
{
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "Zavex: an X protocol error was ignored: %s (request %d.%d, resource 0x%lx)\n", text,
                 error->request_code, error->minor_code, error->resourceid);
    // The code is tested first because resourceid holds an X id only for some errors; for BadValue
    // it is the offending number, which could equal the window's id by chance.
    const bool aboutTheWindow =
        (error->error_code == BadWindow || error->error_code == BadDrawable) && error->resourceid == g_window;
    // The callback is taken out before it runs, so later errors about the same lost window find it
    // empty. It runs inside Xlib's error handler, where it must not make requests to the server.
    if (aboutTheWindow)
        if (auto lost = std::exchange(WindowLost(), nullptr))
            lost();
    return 0;
}

} // namespace

std::optional<XConnection> XConnection::of(SDL_Window* window, std::string& why)
{
    // SDL checks this version before filling the structure, so it must be set before the call.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) {
        why = std::string("the window's connection cannot be read: ") + SDL_GetError();
        return std::nullopt;
    }
    // The window details share a union, so the x11 members may be read only once the subsystem is
    // known.
    if (info.subsystem != SDL_SYSWM_X11) {
        why = "the window is not an X11 window";
        return std::nullopt;
    }
    // The Display stays SDL's: it is borrowed here and not closed, so this object must not be used
    // after SDL lets go of the connection.
    return XConnection(info.info.x11.display, info.info.x11.window);
}

int XConnection::fd() const { return ConnectionNumber(static_cast<::Display*>(m_display)); }

// QueuedAlready counts without reading the socket or flushing requests. Ask this before sleeping
// on fd(), or events already in memory would wait for new traffic.
bool XConnection::eventsAlreadyRead() const
{
    return XEventsQueued(static_cast<::Display*>(m_display), QueuedAlready) > 0;
}

// Xlib has one error handler per process, so a second call replaces the window and callback of the
// first. Both are stored before the handler is installed, so it finds them ready.
void XConnection::surviveProtocolErrors(std::function<void()> windowLost) const
{
    g_window = m_window;
    WindowLost() = std::move(windowLost);
    XSetErrorHandler(&OnProtocolError);
}

bool XConnection::destroysWindow(const SDL_SysWMmsg& message) const
{
    if (message.subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& event = message.msg.x11.event;
    return event.type == DestroyNotify && event.xdestroywindow.window == m_window;
}

namespace {

// The window a property of type WINDOW names, or 0.
Window WindowProperty(::Display* display, Window of, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    // One 32-bit item is requested. Xlib returns format 32 data as longs, whatever their size, so
    // it can be read as a Window. A missing property also returns Success, which is why type and
    // count are checked.
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<Window*>(data);
    // Freed even when the checks failed, and only after the id has been copied out.
    if (data)
        XFree(data);
    return named;
}

Window XWindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

} // namespace

// If the root names a window that is gone, the second query raises BadWindow and yields 0. Call
// surviveProtocolErrors first, or Xlib's default handler would end the process here.
bool XConnection::managerRuns() const
{
    auto* display = static_cast<::Display*>(m_display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = WindowProperty(display, DefaultRootWindow(display), check);
    // The manager's own window names itself: a stale property names nothing.
    return manager != 0 && WindowProperty(display, manager, check) == manager;
}

int XConnection::screenWidth() const
{
    auto* display = static_cast<::Display*>(m_display);
    return DisplayWidth(display, DefaultScreen(display));
}

int XConnection::screenHeight() const
{
    auto* display = static_cast<::Display*>(m_display);
    return DisplayHeight(display, DefaultScreen(display));
}

void XConnection::setTransientFor(SDL_Window* window, SDL_Window* owner) const
{
    const Window child = XWindowOf(window), parent = XWindowOf(owner);
    if (child && parent)
        XSetTransientForHint(static_cast<::Display*>(m_display), child, parent);
}

bool XConnection::isKeyEvent(const SDL_SysWMmsg& message)
{
    if (message.subsystem != SDL_SYSWM_X11)
        return false;
    const int type = message.msg.x11.event.type;
    return type == KeyPress || type == KeyRelease;
}

// On false, x and y are left untouched.
bool XConnection::pointerOnScreen(const SDL_SysWMmsg& message, int& x, int& y)
{
    if (message.subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& event = message.msg.x11.event;
    switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
        x = event.xbutton.x_root;
        y = event.xbutton.y_root;
        return true;
    case MotionNotify:
        x = event.xmotion.x_root;
        y = event.xmotion.y_root;
        return true;
    default:
        return false;
    }
}

} // namespace zx::display
