// The display as a window of the desktop (X11, or Wayland where the window
// library serves it). One thread of its own owns the window: it waits for
// the window system's events and for frames wanted, turns events into
// input, and presents what changed in the back buffer at most once a frame.
#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/display/Backends.h"
#include "platform/display/CloseSignals.h"
#include "platform/display/window/FreeTypeFont.h"
#include "platform/display/window/ServerGone.h"
#include "platform/display/window/SdlKeys.h"
#include "platform/display/window/SharedSurface.h"

namespace zx::display {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrameInterval = std::chrono::milliseconds(16); // at most about 60 frames a second
// The window's size at start, unless the desktop is smaller.
constexpr int kStartWidth = 1280;
constexpr int kStartHeight = 800;

// What other threads ask of the window's thread, as the code of a user event.
enum class Request : Sint32 { Frame, Cursor, Title };

std::string Utf8Of(std::string_view latin1)
{
    std::string text;
    for (char c : latin1)
        AppendUtf8(text, static_cast<unsigned char>(c));
    return text;
}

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

class WindowDisplay final : public Display {
public:
    WindowDisplay(std::unique_ptr<FreeTypeFont> font)
        : Display(m_surface), m_font(std::move(font)), m_surface(kStartWidth, kStartHeight, *m_font)
    {
    }

    DisplayCapabilities capabilities() const override
    {
        return {.personSees = !m_windowSystemGone.load(),
                .knowsLockKeys = true,
                .setsTitle = true,
                .showsPointer = true};
    }

    LockKeys lockKeys() const override { return LockKeysOfSdl(static_cast<Uint16>(m_modifierState.load())); }

    PixelCopy pixels() const override { return m_surface.copy(); }

    void present() override
    {
        if (!m_frameWanted.exchange(true)) {
            m_wantedAt.store(Clock::now().time_since_epoch().count());
            request(Request::Frame);
        }
    }

    PresentStatistics takePresentStatistics() override
    {
        std::lock_guard lock(m_statisticsMutex);
        return std::exchange(m_statistics, {});
    }

    void showWaitCursor(bool waiting) override
    {
        m_waiting.store(waiting);
        request(Request::Cursor);
    }

    // Opens the window on the display's own thread; false (and why) when it
    // cannot be opened.
    bool start(std::string& why)
    {
        std::promise<std::string> opened;
        auto result = opened.get_future();
        std::thread([this, &opened] { run(opened); }).detach();
        why = result.get();
        return why.empty();
    }

private:
    void run(std::promise<std::string>& opened)
    {
        if (std::string why = open(); !why.empty()) {
            opened.set_value(why);
            return;
        }
        opened.set_value({});
        serve();
    }

    std::string open()
    {
        // Termination signals are the program's (an orderly close), not the library's.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // The back buffer is copied to the window's own memory as it is:
        // no graphics driver is needed, nor started.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return std::string("the window system cannot be reached: ") + SDL_GetError();
        m_requestEvent = SDL_RegisterEvents(1);
        int width = kStartWidth, height = kStartHeight;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            width = std::min(width, usable.w);
            height = std::min(height, usable.h);
        }
        m_window = SDL_CreateWindow(Utf8Of(title()).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, SDL_WINDOW_RESIZABLE);
        if (!m_window)
            return std::string("no window can be opened: ") + SDL_GetError();
        SDL_GetWindowSize(m_window, &width, &height);
        m_surface.resize(width, height);
        m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        m_wait = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        m_modifierState.store(SDL_GetModState());
        SDL_StartTextInput();
        // Nobody sees a box any more: the shutdown's questions take their defaults.
        WhenWindowSystemGoes([this] {
            m_windowSystemGone.store(true);
            deliver(Close());
        });
        return {};
    }

    void request(Request what)
    {
        SDL_Event event{};
        event.type = m_requestEvent;
        event.user.code = static_cast<Sint32>(what);
        SDL_PushEvent(&event);
    }

    // Sleeps until an event comes or a frame wanted is due; an idle program
    // is never woken.
    void serve()
    {
        auto nextFrame = Clock::now();
        for (;;) {
            SDL_Event event;
            bool got;
            if (m_frameWanted.load()) {
                auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - Clock::now());
                got = wait.count() > 0 ? SDL_WaitEventTimeout(&event, static_cast<int>(wait.count())) != 0
                                       : SDL_PollEvent(&event) != 0;
            } else {
                got = SDL_WaitEvent(&event) != 0;
            }
            if (got) {
                handle(event);
                while (SDL_PollEvent(&event))
                    handle(event);
            }
            auto now = Clock::now();
            if (m_frameWanted.load() && now >= nextFrame) {
                // Cleared before the changes are taken: drawing after this
                // point wants a frame of its own.
                const auto wantedAt = Clock::time_point(Clock::duration(m_wantedAt.load()));
                m_frameWanted.store(false);
                presentChanges();
                count(wantedAt, now, Clock::now());
                nextFrame = now + kFrameInterval;
            }
        }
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
            if (event.type == m_requestEvent)
                handleRequest(static_cast<Request>(event.user.code));
            break;
        }
    }

    void handleWindowEvent(const SDL_WindowEvent& event)
    {
        if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            deliver(Resize(event.data1, event.data2));
            present();
        } else if (event.event == SDL_WINDOWEVENT_EXPOSED) {
            m_surface.changedAll();
            present();
        }
    }

    void handleRequest(Request what)
    {
        switch (what) {
        case Request::Frame: // the frame itself is presented when due
            break;
        case Request::Cursor:
            SDL_SetCursor(m_waiting.load() ? m_wait : m_arrow);
            break;
        case Request::Title:
            SDL_SetWindowTitle(m_window, Utf8Of(title()).c_str());
            break;
        }
    }

    void resizeCanvas(PixelSize size) override { m_surface.resize(size.width, size.height); }
    void showTitle(std::string_view) override { request(Request::Title); }

    void count(Clock::time_point wanted, Clock::time_point start, Clock::time_point shown)
    {
        using Seconds = std::chrono::duration<double>;
        const double cost = Seconds(shown - start).count(), latency = Seconds(shown - wanted).count();
        std::lock_guard lock(m_statisticsMutex);
        PresentStatistics& s = m_statistics;
        ++s.frames;
        s.secondsPresenting += cost;
        s.slowestFrameSeconds = std::max(s.slowestFrameSeconds, cost);
        s.worstLatencySeconds = std::max(s.worstLatencySeconds, latency);
        s.lateFrames += latency > Seconds(2 * kFrameInterval).count();
    }

    // Copies the changed box of the back buffer to the window's own surface
    // and shows that box alone.
    void presentChanges()
    {
        SDL_Surface* target = SDL_GetWindowSurface(m_window);
        if (!target)
            return;
        PixelRect changed = m_surface.takeChanges(m_staging);
        const int width = changed.right - changed.left;
        changed = Intersect(changed, {0, 0, target->w, target->h});
        if (changed.empty())
            return;
        auto* to = static_cast<Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(changed.top) * target->pitch +
                   changed.left * target->format->BytesPerPixel;
        SDL_ConvertPixels(changed.right - changed.left, changed.bottom - changed.top, SDL_PIXELFORMAT_XBGR8888,
                          m_staging.data(), width * static_cast<int>(sizeof(Rgb)), target->format->format, to,
                          target->pitch);
        const SDL_Rect shown{changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top};
        SDL_UpdateWindowSurfaceRects(m_window, &shown, 1);
    }

    std::unique_ptr<FreeTypeFont> m_font;
    SharedSurface m_surface;
    std::vector<Rgb> m_staging; // what changed, copied out of the back buffer
    SDL_Window* m_window = nullptr;
    SDL_Cursor* m_arrow = nullptr;
    SDL_Cursor* m_wait = nullptr;
    Uint32 m_requestEvent = 0;
    std::atomic<bool> m_frameWanted{false};
    std::atomic<bool> m_waiting{false};
    std::atomic<bool> m_windowSystemGone{false};
    std::atomic<unsigned> m_modifierState{0};
    std::atomic<Clock::rep> m_wantedAt{0};
    std::mutex m_statisticsMutex;
    PresentStatistics m_statistics;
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
    WatchCloseSignals([target = display.get()] { target->deliver(Close()); });
    return display;
}

} // namespace zx::display
