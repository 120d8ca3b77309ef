// The display as a window of an X11 desktop (Wayland's serves it too). One
// thread of its own owns the window and is the only one that calls into the
// window library: it sleeps on the window system's connection and its own
// wake-up, turns events into input, and presents what changed in the back
// buffer at most once a frame.
#include <SDL2/SDL.h>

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

// The part of the band the window shows, in the window surface's format.
void ConvertBand(const PixelBand& band, SDL_Surface& target)
{
    const PixelRect shown = Intersect(band.box, {0, 0, target.w, target.h});
    if (shown.empty())
        return;
    const int width = band.box.right - band.box.left;
    const Rgb* from = band.pixels.data() + static_cast<std::ptrdiff_t>(shown.top - band.box.top) * width +
                      (shown.left - band.box.left);
    auto* to = static_cast<Uint8*>(target.pixels) + static_cast<std::ptrdiff_t>(shown.top) * target.pitch +
               shown.left * target.format->BytesPerPixel;
    SDL_ConvertPixels(shown.right - shown.left, shown.bottom - shown.top, SDL_PIXELFORMAT_XBGR8888, from,
                      width * static_cast<int>(sizeof(Rgb)), target.format->format, to, target.pitch);
}

class WindowDisplay final : public Display {
public:
    WindowDisplay(std::unique_ptr<FreeTypeFont> font)
        : Display(m_surface, {1, 1}), m_font(std::move(font)), m_surface(kStartWidth, kStartHeight, *m_font)
    {
    }

    // The window's thread closes the window and is joined. (One held by the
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
                .showsPointer = true};
    }

    LockKeys lockKeys() const override { return LockKeysOfSdl(static_cast<Uint16>(m_modifierState.load())); }

    PixelCopy pixels() const override { return m_surface.copy(); }

    void present() override { m_presenter.present(); }

    PresentStatistics takePresentStatistics() override { return m_presenter.takeStatistics(); }

    void showWaitCursor(bool waiting) override
    {
        m_waiting.store(waiting);
        ask(m_cursorWanted);
    }

    void pointerChanged() override { ask(m_cursorWanted); }

    // Opens the window on the display's own thread; false (and why) when it
    // cannot be opened.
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

    // Another client destroyed the window (a window manager's kill, `xdotool
    // windowclose`): nobody sees the program any more, so it closes in order
    // as when the window system goes, and the window is not drawn again.
    void windowLost()
    {
        if (!m_windowLost.exchange(true))
            deliver(Close());
    }

    std::string open()
    {
        if (!m_presenter.valid())
            return "no wake-up for the window's thread";
        // The connection is slept on beside the wake-up, so it must be X11's.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        // Termination signals are the program's (an orderly close), not the library's.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // The back buffer is copied to the window's own memory as it is:
        // no graphics driver is needed, nor started.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return std::string("the window system cannot be reached: ") + SDL_GetError();
        int width = kStartWidth, height = kStartHeight;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            width = std::min(width, usable.w);
            height = std::min(height, usable.h);
        }
        m_window = SDL_CreateWindow(PrintableUtf8(title()).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, SDL_WINDOW_RESIZABLE);
        if (!m_window)
            return std::string("no window can be opened: ") + SDL_GetError();
        std::string why;
        m_connection = XConnection::of(m_window, why);
        if (!m_connection)
            return why;
        // After the library's own start, which puts in a handler that exits.
        m_connection->surviveProtocolErrors([this] { windowLost(); });
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        SDL_GetWindowSize(m_window, &width, &height);
        m_surface.resize(width, height);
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
        SDL_DestroyWindow(m_window);
        WhenWindowSystemGoes(nullptr);
        SDL_Quit();
    }

    void doWhatWasAsked()
    {
        if (m_windowLost.load())
            return;
        if (m_cursorWanted.exchange(false))
            SDL_SetCursor(m_waiting.load() ? m_wait : m_pointers[static_cast<int>(pointer())]);
        if (m_titleWanted.exchange(false))
            SDL_SetWindowTitle(m_window, PrintableUtf8(title()).c_str());
    }

    void handle(const SDL_Event& event)
    {
        const auto state = static_cast<Uint16>(SDL_GetModState());
        m_modifierState.store(state);
        const Modifiers modifiers = ModifiersOfSdl(state);
        switch (event.type) {
        case SDL_QUIT:
            deliver(Close());
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_SYSWMEVENT:
            if (event.syswm.msg && m_connection->destroysWindow(*event.syswm.msg))
                windowLost();
            break;
        case SDL_KEYDOWN:
            if (auto key = KeyOfSdl(event.key.keysym.sym, state))
                deliver(*key);
            break;
        case SDL_KEYUP:
            if (auto key = KeyOfSdl(event.key.keysym.sym, state))
                deliver(KeyUp(key->virtualKey, key->modifiers));
            break;
        case SDL_TEXTINPUT:
            for (char c : CharactersOfSdlText(event.text.text, state))
                deliver(Character(c));
            break;
        case SDL_MOUSEMOTION:
            deliver(Mouse(MouseAction::Move, MouseButton::None, event.motion.x, event.motion.y, modifiers));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // While a button is held the window keeps the pointer, so a drag
            // that leaves it goes on reporting to whatever captured it.
            SDL_CaptureMouse(SDL_GetMouseState(nullptr, nullptr) != 0 ? SDL_TRUE : SDL_FALSE);
            if (MouseButton button = ButtonOf(event.button.button); button != MouseButton::None)
                deliver(Mouse(event.type == SDL_MOUSEBUTTONDOWN ? MouseAction::Press : MouseAction::Release, button,
                              event.button.x, event.button.y, modifiers));
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.y != 0) {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                deliver(Mouse(event.wheel.y > 0 ? MouseAction::WheelUp : MouseAction::WheelDown, MouseButton::None, x,
                              y, modifiers));
            }
            break;
        default:
            break;
        }
    }

    void handleWindowEvent(const SDL_WindowEvent& event)
    {
        if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            deliver(Resize(event.data1, event.data2));
            m_presenter.wantFrame();
        } else if (event.event == SDL_WINDOWEVENT_EXPOSED) {
            m_surface.changedAll();
            m_presenter.wantFrame();
        }
    }

    void resizeCanvas(PixelSize size) override { m_surface.resize(size.width, size.height); }
    void showTitle(std::string_view) override { ask(m_titleWanted); }

    // Converts the changed box of the back buffer into the window's own
    // surface, band by band, and shows that box alone.
    void presentChanges()
    {
        if (m_windowLost.load())
            return;
        SDL_Surface* target = SDL_GetWindowSurface(m_window);
        if (!target)
            return;
        const PixelRect changed =
            m_surface.takeChanges(m_band, [target](const PixelBand& band) { ConvertBand(band, *target); });
        const PixelRect shown = Intersect(changed, {0, 0, target->w, target->h});
        if (shown.empty())
            return;
        const SDL_Rect rect{shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top};
        SDL_UpdateWindowSurfaceRects(m_window, &rect, 1);
    }

    std::unique_ptr<FreeTypeFont> m_font;
    SharedSurface m_surface;
    std::vector<Rgb> m_band; // a band of what changed, copied out of the back buffer
    SDL_Window* m_window = nullptr;
    SDL_Cursor* m_pointers[kPointerShapes] = {}; // by Display::Pointer
    SDL_Cursor* m_wait = nullptr;
    std::optional<XConnection> m_connection;
    Presenter m_presenter;
    std::promise<std::string>* m_opening = nullptr; // until the window is open, or its system gone
    std::atomic<bool> m_cursorWanted{false};
    std::atomic<bool> m_titleWanted{false};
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
