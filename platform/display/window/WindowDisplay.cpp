// The display as windows of an X11 desktop (Wayland's serves it too): the
// back buffer is the whole desktop, and each shown top-level window of the
// window system is a desktop window that shows its part of it. One thread
// of its own owns the windows and is the only one that calls into the
// window library: it sleeps on the window system's connection and its own
// wake-up, turns events into input, and presents what changed in the back
// buffer at most once a frame.
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/display/Backends.h"
#include "platform/display/Characters.h"
#include "platform/display/DesktopWindows.h"
#include "platform/display/CloseSignals.h"
#include "platform/display/Presenter.h"
#include "platform/display/window/FreeTypeFont.h"
#include "platform/display/window/ServerGone.h"
#include "platform/display/window/SdlKeys.h"
#include "platform/display/SharedSurface.h"
#include "platform/display/window/XConnection.h"

namespace zx::display {
namespace {

// The window's size at start, unless the desktop is smaller.
constexpr int kStartWidth = 1280;
constexpr int kStartHeight = 800;

MouseButton ButtonOf(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    default:
        return MouseButton::None;
    }
}

// The part of the band a window at `origin` (screen pixels) shows, in the
// window surface's format; the box of the window it changed.
PixelRect ConvertBand(const PixelBand& band, SDL_Surface& target, SDL_Point origin)
{
    const PixelRect onScreen{origin.x, origin.y, origin.x + target.w, origin.y + target.h};
    const PixelRect shown = Intersect(band.box, onScreen);
    if (shown.empty())
        return {};
    const int width = band.box.right - band.box.left;
    const Rgb* from = band.pixels.data() + static_cast<std::ptrdiff_t>(shown.top - band.box.top) * width +
                      (shown.left - band.box.left);
    auto* to = static_cast<Uint8*>(target.pixels) + static_cast<std::ptrdiff_t>(shown.top - origin.y) * target.pitch +
               (shown.left - origin.x) * target.format->BytesPerPixel;
    SDL_ConvertPixels(shown.right - shown.left, shown.bottom - shown.top, SDL_PIXELFORMAT_XBGR8888, from,
                      width * static_cast<int>(sizeof(Rgb)), target.format->format, to, target.pitch);
    return {shown.left - origin.x, shown.top - origin.y, shown.right - origin.x, shown.bottom - origin.y};
}

void ShowIcon(SDL_Window* window, const DesktopIcon* icon)
{
    if (!icon || icon->pixels.size() != static_cast<std::size_t>(icon->width) * icon->height)
        return;
    SDL_Surface* image =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon->pixels.data()), icon->width, icon->height,
                                           32, icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!image)
        return;
    SDL_SetWindowIcon(window, image);
    SDL_FreeSurface(image);
}

Uint32 FlagsFor(const DesktopWindow& wanted)
{
    switch (wanted.kind) {
    case DesktopWindowKind::Main:
    case DesktopWindowKind::Owned:
        return wanted.resizable ? SDL_WINDOW_RESIZABLE : 0;
    case DesktopWindowKind::Tool:
        return SDL_WINDOW_BORDERLESS | SDL_WINDOW_UTILITY;
    case DesktopWindowKind::Popup:
        return SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU;
    }
    return 0;
}

WindowState StateOfSdl(Uint32 flags)
{
    if (flags & SDL_WINDOW_MINIMIZED)
        return WindowState::Minimized;
    return (flags & SDL_WINDOW_MAXIMIZED) ? WindowState::Maximized : WindowState::Normal;
}

// A top-level window as the desktop shows it: the window system's word on
// it, and the desktop window that shows it.
struct ShownWindow {
    DesktopWindow wanted;
    SDL_Window* window = nullptr;
    bool anchor = false; // the window opened at start, which the first main window takes
    // Where the manager put it, as told to the window system and not yet
    // heard back: hearing one back is no news to pass on to the manager.
    std::vector<PlaceEvent> told;
    // True when `wanted` is one of them, which drops it and those before.
    bool isEcho(const DesktopWindow& w)
    {
        for (auto it = told.begin(); it != told.end(); ++it)
            if (PixelRect{it->x, it->y, it->x + it->width, it->y + it->height} == w.rect && it->state == w.state) {
                told.erase(told.begin(), it + 1);
                return true;
            }
        return false;
    }
};

class WindowDisplay final : public Display {
public:
    WindowDisplay(std::unique_ptr<FreeTypeFont> font)
        : Display(m_surface, {1, 1}), m_font(std::move(font)), m_surface(kStartWidth, kStartHeight, *m_font)
    {
    }

    // The window's thread closes the windows and is joined. (One held by the
    // window system's going never ends, but then the program ends first.)
    ~WindowDisplay() override
    {
        if (!m_thread.joinable())
            return;
        m_stopping.store(true);
        m_presenter.wake();
        m_thread.join();
    }

    DisplayCapabilities capabilities() const override
    {
        return {.personSees = !m_windowSystemGone.load() && !m_windowLost.load(),
                .knowsLockKeys = true,
                .setsTitle = true,
                .showsPointer = true,
                .windowPerTopLevel = true,
                .managerFrames = m_managerFrames};
    }

    LockKeys lockKeys() const override { return LockKeysOfSdl(static_cast<Uint16>(m_modifierState.load())); }

    PixelCopy pixels() const override { return m_surface.copy(); }

    PixelRect defaultWindowRect() const override { return m_startRect; }

    void showDesktopWindows(const DesktopWindows& windows) override
    {
        {
            std::lock_guard lock(m_wantedMutex);
            m_wanted = windows;
        }
        ask(m_windowsWanted);
    }

    void present() override { m_presenter.present(); }

    PresentStatistics takePresentStatistics() override { return m_presenter.takeStatistics(); }

    void showWaitCursor(bool waiting) override
    {
        m_waiting.store(waiting);
        ask(m_cursorWanted);
    }

    void pointerChanged() override { ask(m_cursorWanted); }

    // Opens the connection on the display's own thread; false (and why)
    // when it cannot be opened.
    bool start(std::string& why)
    {
        std::promise<std::string> opened;
        auto result = opened.get_future();
        m_thread = std::thread([this, &opened] { run(opened); });
        why = result.get();
        return why.empty();
    }

private:
    void run(std::promise<std::string>& opened)
    {
        m_opening = &opened;
        // Before the connection opens: the server can end while the window opens.
        WhenWindowSystemGoes([this] { windowSystemGone(); });
        const std::string why = open();
        if (!why.empty()) {
            WhenWindowSystemGoes(nullptr);
            SDL_Quit();
        }
        if (auto* opening = std::exchange(m_opening, nullptr))
            opening->set_value(why);
        if (!why.empty())
            return;
        serve();
        close();
    }

    // On the window's thread, which never comes back: nobody sees a box any
    // more, so the shutdown's questions take their defaults. Gone while the
    // window opened, the program starts all the same and closes at once.
    void windowSystemGone()
    {
        m_windowSystemGone.store(true);
        deliver(Close());
        if (auto* opening = std::exchange(m_opening, nullptr))
            opening->set_value({});
    }

    // Another client destroyed the main window (a window manager's kill,
    // `xdotool windowclose`): nobody sees the program any more, so it closes
    // in order as when the window system goes, and nothing is drawn again.
    void windowLost()
    {
        if (!m_windowLost.exchange(true))
            deliver(Close());
    }

    // The connection, the desktop's size and a hidden window that holds the
    // connection's place until the main window takes it.
    std::string open()
    {
        if (!m_presenter.valid())
            return "no wake-up for the window's thread";
        // The connection is slept on beside the wake-up, so it must be X11's.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        // Termination signals are the program's (an orderly close), not the library's.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // Each window's close asks that window alone.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // A click that raises a window is a click on it too.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // The back buffer is copied to the window's own memory as it is:
        // no graphics driver is needed, nor started.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return std::string("the window system cannot be reached: ") + SDL_GetError();
        int width = kStartWidth, height = kStartHeight;
        SDL_Rect usable{0, 0, width, height};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            width = std::min(width, usable.w);
            height = std::min(height, usable.h);
        }
        const int left = usable.x + (usable.w - width) / 2, top = usable.y + (usable.h - height) / 2;
        m_startRect = {left, top, left + width, top + height};
        SDL_Window* anchor = SDL_CreateWindow(PrintableUtf8(title()).c_str(), left, top, width, height,
                                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        if (!anchor)
            return std::string("no window can be opened: ") + SDL_GetError();
        m_anchor = anchor;
        std::string why;
        m_connection = XConnection::of(anchor, why);
        if (!m_connection)
            return why;
        // After the library's own start, which puts in a handler that exits.
        m_connection->surviveProtocolErrors([this] { windowLost(); });
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        m_managerFrames = m_connection->managerRuns();
        m_surface.resize(std::max(m_connection->screenWidth(), 1), std::max(m_connection->screenHeight(), 1));
        // In the order of Display::Pointer.
        constexpr SDL_SystemCursor kShapes[kPointerShapes] = {
            SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_SIZENS,
            SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZEALL,
        };
        for (int i = 0; i < kPointerShapes; ++i)
            m_pointers[i] = SDL_CreateSystemCursor(kShapes[i]);
        m_wait = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        m_modifierState.store(SDL_GetModState());
        SDL_StartTextInput();
        return {};
    }

    // What another thread wants of the window's thread, done when it wakes.
    void ask(std::atomic<bool>& wanted)
    {
        wanted.store(true);
        m_presenter.wake();
    }

    // Sleeps until an event comes, something is asked or a frame wanted is
    // due; an idle program is never woken.
    void serve()
    {
        while (!m_stopping.load()) {
            // First of all: whatever else is done here would keep the
            // painter off its processor meanwhile.
            m_presenter.leavePainterProcessor();
            SDL_Event event;
            while (SDL_PollEvent(&event))
                handle(event);
            doWhatWasAsked();
            if (m_presenter.presentIfDue([this] { presentChanges(); }))
                continue; // showing it may have read events off the connection
            m_presenter.sleep(m_connection->fd(),
                              SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || m_connection->eventsAlreadyRead());
        }
    }

    void close()
    {
        for (SDL_Cursor* shape : m_pointers)
            SDL_FreeCursor(shape);
        SDL_FreeCursor(m_wait);
        for (ShownWindow& shown : m_shown)
            if (!shown.anchor)
                SDL_DestroyWindow(shown.window);
        m_shown.clear();
        SDL_DestroyWindow(m_anchor);
        WhenWindowSystemGoes(nullptr);
        SDL_Quit();
    }

    void doWhatWasAsked()
    {
        if (m_windowLost.load())
            return;
        if (m_windowsWanted.exchange(false))
            followTheWindowSystem();
        if (m_cursorWanted.exchange(false))
            SDL_SetCursor(m_waiting.load() ? m_wait : m_pointers[static_cast<int>(pointer())]);
    }

    ShownWindow* shownOf(std::uintptr_t id)
    {
        for (ShownWindow& shown : m_shown)
            if (shown.wanted.id == id)
                return &shown;
        return nullptr;
    }

    ShownWindow* shownOf(SDL_Window* window)
    {
        for (ShownWindow& shown : m_shown)
            if (shown.window == window)
                return &shown;
        return nullptr;
    }

    ShownWindow* shownOfEvent(Uint32 windowId) { return shownOf(SDL_GetWindowFromID(windowId)); }

    // The desktop windows made, moved, renamed and closed as the window
    // system's top-level windows are now.
    void followTheWindowSystem()
    {
        DesktopWindows wanted;
        {
            std::lock_guard lock(m_wantedMutex);
            wanted = m_wanted;
        }
        bool closedOne = false;
        for (auto it = m_shown.begin(); it != m_shown.end();) {
            const bool stays = std::any_of(wanted.begin(), wanted.end(),
                                           [&](const DesktopWindow& w) { return w.id == it->wanted.id; });
            if (stays) {
                ++it;
                continue;
            }
            if (it->anchor)
                SDL_HideWindow(it->window);
            else
                SDL_DestroyWindow(it->window);
            it = m_shown.erase(it);
            closedOne = true;
        }
        for (const DesktopWindow& window : wanted) {
            if (ShownWindow* shown = shownOf(window.id))
                follow(*shown, window);
            else
                open(window);
        }
        // Without a manager the keyboard stays where the library put it,
        // on a window that may have gone.
        if (closedOne && !m_managerFrames)
            if (ShownWindow* top = topmostFramed())
                SDL_SetWindowInputFocus(top->window);
    }

    ShownWindow* topmostFramed()
    {
        for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it)
            if (it->wanted.kind != DesktopWindowKind::Popup)
                return &*it;
        return nullptr;
    }

    void open(const DesktopWindow& wanted)
    {
        const PixelRect& r = wanted.rect;
        const bool anchorFree =
            std::none_of(m_shown.begin(), m_shown.end(), [](const ShownWindow& s) { return s.anchor; });
        ShownWindow shown{wanted, nullptr, false};
        if (wanted.kind == DesktopWindowKind::Main && anchorFree && !m_anchorTaken) {
            m_anchorTaken = true; // once: a window shown again later gets a window of its own
            shown.window = m_anchor;
            shown.anchor = true;
            SDL_SetWindowTitle(m_anchor, PrintableUtf8(wanted.title).c_str());
            SDL_SetWindowResizable(m_anchor, wanted.resizable ? SDL_TRUE : SDL_FALSE);
            SDL_SetWindowPosition(m_anchor, r.left, r.top);
            SDL_SetWindowSize(m_anchor, std::max(r.right - r.left, 1), std::max(r.bottom - r.top, 1));
        } else {
            shown.window =
                SDL_CreateWindow(PrintableUtf8(wanted.title).c_str(), r.left, r.top, std::max(r.right - r.left, 1),
                                 std::max(r.bottom - r.top, 1), FlagsFor(wanted) | SDL_WINDOW_HIDDEN);
            if (!shown.window) {
                std::fprintf(stderr, "Zavex: a window cannot be opened: %s\n", SDL_GetError());
                return;
            }
        }
        ShowIcon(shown.window, wanted.icon.get());
        if (ShownWindow* owner = shownOf(wanted.owner); owner && wanted.kind != DesktopWindowKind::Popup)
            m_connection->setTransientFor(shown.window, owner->window);
        SDL_ShowWindow(shown.window);
        if (wanted.state == WindowState::Maximized && m_managerFrames)
            SDL_MaximizeWindow(shown.window);
        m_shown.push_back(shown);
        m_surface.changed(r);
        m_presenter.wantFrame();
    }

    // What the window system changed of a window that shows already.
    void follow(ShownWindow& shown, const DesktopWindow& wanted)
    {
        const DesktopWindow was = std::exchange(shown.wanted, wanted);
        const PixelRect& r = wanted.rect;
        if (was.title != wanted.title)
            SDL_SetWindowTitle(shown.window, PrintableUtf8(wanted.title).c_str());
        if (was.icon != wanted.icon)
            ShowIcon(shown.window, wanted.icon.get());
        if (was.rect != wanted.rect)
            m_surface.changed(r);
        if (shown.isEcho(wanted)) {
            m_presenter.wantFrame();
            return;
        }
        if (was.state != wanted.state && m_managerFrames) {
            if (wanted.state == WindowState::Maximized)
                SDL_MaximizeWindow(shown.window);
            else if (wanted.state == WindowState::Minimized)
                SDL_MinimizeWindow(shown.window);
            else
                SDL_RestoreWindow(shown.window);
        }
        if (was.rect == wanted.rect)
            return;
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(shown.window, &x, &y);
        SDL_GetWindowSize(shown.window, &width, &height);
        if (x != r.left || y != r.top)
            SDL_SetWindowPosition(shown.window, r.left, r.top);
        if (width != r.right - r.left || height != r.bottom - r.top)
            SDL_SetWindowSize(shown.window, std::max(r.right - r.left, 1), std::max(r.bottom - r.top, 1));
        m_surface.changed(r);
        m_presenter.wantFrame();
    }

    // The manager moved, resized, minimised or maximised a window: the
    // window system hears where it is now, unless it put it there itself.
    void tellWhereItIs(ShownWindow& shown)
    {
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(shown.window, &x, &y);
        SDL_GetWindowSize(shown.window, &width, &height);
        const WindowState state = StateOfSdl(SDL_GetWindowFlags(shown.window));
        const PixelRect now{x, y, x + width, y + height};
        if (now == shown.wanted.rect && state == shown.wanted.state)
            return;
        if (state == WindowState::Minimized && shown.wanted.state == WindowState::Minimized)
            return;
        const PlaceEvent place{shown.wanted.id, x, y, width, height, state};
        if (!shown.told.empty() && shown.told.back() == place)
            return;
        // Bounded: a window system that never answers keeps the last few.
        if (shown.told.size() == 16)
            shown.told.erase(shown.told.begin());
        shown.told.push_back(place);
        deliver(place);
    }

    // Where a pointer's event happened on the screen (the back buffer's
    // coordinates): as the server saw it, else from the window's place.
    std::pair<int, int> onScreen(Uint32 windowId, int x, int y)
    {
        if (m_pointerSeen) {
            m_pointerSeen = false;
            return m_pointer;
        }
        if (ShownWindow* shown = shownOfEvent(windowId))
            return {shown->wanted.rect.left + x, shown->wanted.rect.top + y};
        return {x, y};
    }

    void handle(const SDL_Event& event)
    {
        const auto state = static_cast<Uint16>(SDL_GetModState());
        m_modifierState.store(state);
        const Modifiers modifiers = ModifiersOfSdl(state);
        switch (event.type) {
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_SYSWMEVENT:
            if (!event.syswm.msg)
                break;
            if (m_connection->destroysWindow(*event.syswm.msg))
                windowLost();
            m_pointerSeen = XConnection::pointerOnScreen(*event.syswm.msg, m_pointer.first, m_pointer.second);
            m_keyFromServer = XConnection::isKeyEvent(*event.syswm.msg);
            break;
        case SDL_KEYDOWN:
            // As the keyboard's focus moves to another of the windows, the
            // library presses the keys still held once more: the Return that
            // opened a box would press its default button.
            if (!std::exchange(m_keyFromServer, false))
                break;
            if (auto key = KeyOfSdl(event.key.keysym.sym, state))
                deliver(*key);
            break;
        case SDL_KEYUP:
            if (!std::exchange(m_keyFromServer, false))
                break;
            if (auto key = KeyOfSdl(event.key.keysym.sym, state))
                deliver(KeyUp(key->virtualKey, key->modifiers));
            break;
        case SDL_TEXTINPUT:
            for (char c : CharactersOfSdlText(event.text.text, state))
                deliver(Character(c));
            break;
        case SDL_MOUSEMOTION: {
            const auto [x, y] = onScreen(event.motion.windowID, event.motion.x, event.motion.y);
            m_lastPointer = {x, y};
            deliver(Mouse(MouseAction::Move, MouseButton::None, x, y, modifiers));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // While a button is held the window keeps the pointer, so a drag
            // that leaves it goes on reporting to whatever captured it.
            SDL_CaptureMouse(SDL_GetMouseState(nullptr, nullptr) != 0 ? SDL_TRUE : SDL_FALSE);
            const auto [x, y] = onScreen(event.button.windowID, event.button.x, event.button.y);
            m_lastPointer = {x, y};
            if (MouseButton button = ButtonOf(event.button.button); button != MouseButton::None)
                deliver(Mouse(event.type == SDL_MOUSEBUTTONDOWN ? MouseAction::Press : MouseAction::Release, button, x,
                              y, modifiers));
            break;
        }
        case SDL_MOUSEWHEEL:
            if (event.wheel.y != 0)
                deliver(Mouse(event.wheel.y > 0 ? MouseAction::WheelUp : MouseAction::WheelDown, MouseButton::None,
                              m_lastPointer.first, m_lastPointer.second, modifiers));
            break;
        default:
            break;
        }
    }

    void handleWindowEvent(const SDL_WindowEvent& event)
    {
        ShownWindow* shown = shownOfEvent(event.windowID);
        if (!shown)
            return;
        switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            deliver(Close(shown->wanted.id));
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            tellWhereItIs(*shown);
            m_surface.changed(shown->wanted.rect);
            m_presenter.wantFrame();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            m_surface.changed(shown->wanted.rect);
            m_presenter.wantFrame();
            break;
        default:
            break;
        }
    }

    // Converts the changed box of the back buffer into each window's own
    // surface, band by band, and shows in each the box it changed there.
    void presentChanges()
    {
        if (m_windowLost.load())
            return;
        struct Target {
            SDL_Window* window;
            SDL_Surface* surface;
            SDL_Point origin;
            PixelRect changed;
        };
        std::vector<Target> targets;
        for (ShownWindow& shown : m_shown)
            if (SDL_Surface* surface = SDL_GetWindowSurface(shown.window))
                targets.push_back({shown.window, surface, {shown.wanted.rect.left, shown.wanted.rect.top}, {}});
        m_surface.takeChanges(m_band, [&targets](const PixelBand& band) {
            for (Target& target : targets)
                target.changed = Union(target.changed, ConvertBand(band, *target.surface, target.origin));
        });
        for (const Target& target : targets) {
            if (target.changed.empty())
                continue;
            const PixelRect& c = target.changed;
            const SDL_Rect rect{c.left, c.top, c.right - c.left, c.bottom - c.top};
            SDL_UpdateWindowSurfaceRects(target.window, &rect, 1);
        }
    }

    std::unique_ptr<FreeTypeFont> m_font;
    SharedSurface m_surface; // the whole desktop
    std::vector<Rgb> m_band; // a band of what changed, copied out of the back buffer
    PixelRect m_startRect{0, 0, kStartWidth, kStartHeight};
    bool m_managerFrames = false; // read once, as the connection opens
    SDL_Window* m_anchor = nullptr;
    bool m_anchorTaken = false;
    std::vector<ShownWindow> m_shown; // bottom to top
    std::mutex m_wantedMutex;
    DesktopWindows m_wanted;             // as the window system last told
    std::pair<int, int> m_pointer{0, 0}; // where the server last saw the pointer, for the event that follows
    bool m_pointerSeen = false;
    bool m_keyFromServer = false; // the event before was a key's own on the server
    std::pair<int, int> m_lastPointer{0, 0};
    SDL_Cursor* m_pointers[kPointerShapes] = {}; // by Display::Pointer
    SDL_Cursor* m_wait = nullptr;
    std::optional<XConnection> m_connection;
    Presenter m_presenter;
    std::promise<std::string>* m_opening = nullptr; // until the window is open, or its system gone
    std::atomic<bool> m_windowsWanted{false};
    std::atomic<bool> m_cursorWanted{false};
    std::atomic<bool> m_waiting{false};
    std::atomic<bool> m_windowSystemGone{false};
    std::atomic<bool> m_windowLost{false}; // destroyed by another client
    std::atomic<unsigned> m_modifierState{0};
    std::atomic<bool> m_stopping{false};
    std::thread m_thread; // the only one that calls the window library
    // Last, so that it is gone before anything a close would reach.
    CloseSignals m_closeSignals{[this](CloseCause) { deliver(Close()); }};
};

} // namespace

std::unique_ptr<Display> CreateWindowDisplay(std::string& why)
{
    auto font = FreeTypeFont::open(SystemFontRequest(), why);
    if (!font)
        return nullptr;
    auto display = std::make_unique<WindowDisplay>(std::move(font));
    if (!display->start(why))
        return nullptr;
    return display;
}

} // namespace zx::display
