// Input from the display becomes input messages in the queue of the thread
// that owns the target window: keys go to the focus window, mouse messages
// to the capture window or the window under the pointer. Disabled windows
// (and windows under a disabled parent, as behind a modal box) get none.
#include <mutex>
#include <utility>

#include "platform/display/Display.h"
#include "platform/user32/NonClient.h"
#include "platform/user32/Retrieval.h"
#include "platform/user32/WindowManager.h"

using namespace zx::user32;
using zx::display::CharacterEvent;
using zx::display::InputEvent;
using zx::display::KeyDownEvent;
using zx::display::KeyUpEvent;
using zx::display::Modifiers;
using zx::display::MouseAction;
using zx::display::MouseButton;
using zx::display::MouseEvent;

namespace zx::user32 {
HWND HitTestLocked(POINT point);
}

namespace {

struct MouseMemory {
    bool left = false;
    bool right = false;
    bool middle = false;
    UINT lastPress = 0;
    HWND lastWindow = nullptr;
    POINT lastPoint{};
    Clock::time_point lastTime{};
};
MouseMemory g_mouse; // guarded by the manager's lock

DWORD Now()
{
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

bool Disabled(const Window* w)
{
    for (; w; w = Find(w->parent))
        if (w->style & WS_DISABLED)
            return true;
    return false;
}

InputMessage Make(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Modifiers modifiers)
{
    InputMessage m;
    m.msg = MSG{window, message, wParam, lParam, Now(), Manager().cursor};
    m.shift = modifiers.shift;
    m.control = modifiers.control;
    m.alt = modifiers.alt;
    m.leftButton = g_mouse.left;
    m.rightButton = g_mouse.right;
    return m;
}

void Queue(const std::shared_ptr<ThreadQueue>& queue, const InputMessage& m)
{
    if (queue)
        queue->enqueueInput(m);
}

// The window keyboard input goes to, with the lock held: the focus, else
// the active window, else (nothing activated yet) the topmost shown one.
Window* KeyTargetLocked()
{
    auto& m = Manager();
    Window* target = Find(m.focus);
    if (!target)
        target = Find(m.active);
    for (auto it = m.topLevel.rbegin(); !target && it != m.topLevel.rend(); ++it)
        if (Window* w = Find(*it); w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
            target = w;
    return target && !Disabled(target) ? target : nullptr;
}

// One keyboard message to the key target, made under the lock.
template <class MakeMessage>
void DeliverToKeyTarget(MakeMessage&& make)
{
    std::shared_ptr<ThreadQueue> queue;
    InputMessage message;
    {
        auto lock = Lock();
        Window* target = KeyTargetLocked();
        if (!target)
            return;
        queue = target->queue;
        message = make(target->handle);
    }
    Queue(queue, message);
}

// Alt without Ctrl makes a system key, as menus expect.
bool SystemKey(Modifiers modifiers) { return modifiers.alt && !modifiers.control; }

void DeliverKeyDown(const KeyDownEvent& e)
{
    DeliverToKeyTarget([&](HWND target) {
        // The character rides in the scan-code byte for TranslateMessage.
        LPARAM down = 1 | (static_cast<LPARAM>(static_cast<unsigned char>(e.character)) << 16);
        return Make(target, SystemKey(e.modifiers) ? WM_SYSKEYDOWN : WM_KEYDOWN, e.virtualKey, down, e.modifiers);
    });
}

void DeliverKeyUp(const KeyUpEvent& e)
{
    DeliverToKeyTarget([&](HWND target) {
        LPARAM up = 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31);
        return Make(target, SystemKey(e.modifiers) ? WM_SYSKEYUP : WM_KEYUP, e.virtualKey, up, e.modifiers);
    });
}

void DeliverCharacter(const CharacterEvent& e)
{
    DeliverToKeyTarget([&](HWND target) {
        return Make(target, WM_CHAR, static_cast<unsigned char>(e.character), 1, Modifiers{});
    });
}

WPARAM KeyFlags(const MouseEvent& e)
{
    WPARAM flags = 0;
    if (g_mouse.left)
        flags |= MK_LBUTTON;
    if (g_mouse.right)
        flags |= MK_RBUTTON;
    if (g_mouse.middle)
        flags |= MK_MBUTTON;
    if (e.modifiers.shift)
        flags |= MK_SHIFT;
    if (e.modifiers.control)
        flags |= MK_CONTROL;
    return flags;
}

void DeliverMouse(const MouseEvent& e)
{
    std::shared_ptr<ThreadQueue> queue;
    InputMessage message;
    {
        auto lock = Lock();
        auto& m = Manager();
        POINT screen{e.x, e.y};
        m.cursor = screen;
        if (e.action == MouseAction::Press || e.action == MouseAction::Release) {
            bool down = e.action == MouseAction::Press;
            if (e.button == MouseButton::Left)
                g_mouse.left = down;
            else if (e.button == MouseButton::Right)
                g_mouse.right = down;
            else if (e.button == MouseButton::Middle)
                g_mouse.middle = down;
        }
        bool wheel = e.action == MouseAction::WheelUp || e.action == MouseAction::WheelDown;
        // The wheel turns what has the focus, as on the platform.
        Window* target = wheel ? Find(m.focus) : nullptr;
        if (!target)
            target = Find(m.capture ? m.capture : HitTestLocked(screen));
        if (!target || (Disabled(target) && !m.capture))
            return;
        queue = target->queue;
        if (wheel) {
            short delta = e.action == MouseAction::WheelUp ? WHEEL_DELTA : -WHEEL_DELTA;
            message = Make(target->handle, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(KeyFlags(e)), static_cast<WORD>(delta)),
                           MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)), e.modifiers);
        } else {
            RECT client = ClientScreenRectOf(*target);
            POINT local{screen.x - client.left, screen.y - client.top};
            // Outside the client area the mouse is on the frame, unless captured.
            const bool onFrame = !m.capture && !PtInRect(&client, screen);
            UINT msg = WM_MOUSEMOVE;
            if (e.action == MouseAction::Press || e.action == MouseAction::Release) {
                bool press = e.action == MouseAction::Press;
                switch (e.button) {
                case MouseButton::Right:
                    msg = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
                    break;
                case MouseButton::Middle:
                    msg = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
                    break;
                default:
                    msg = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
                    break;
                }
                if (press) {
                    // A second press of the same button on the same spot soon
                    // after is a double click, for classes that ask for them.
                    auto now = Clock::now();
                    bool again = g_mouse.lastPress == msg && g_mouse.lastWindow == target->handle &&
                                 g_mouse.lastPoint.x == screen.x && g_mouse.lastPoint.y == screen.y &&
                                 now - g_mouse.lastTime < std::chrono::milliseconds(GetDoubleClickTime());
                    if (again && (target->windowClass->info.style & CS_DBLCLKS)) {
                        msg += 2; // WM_xBUTTONDBLCLK follows WM_xBUTTONDOWN by 2
                        g_mouse.lastPress = 0;
                    } else {
                        g_mouse.lastPress = msg;
                        g_mouse.lastWindow = target->handle;
                        g_mouse.lastPoint = screen;
                        g_mouse.lastTime = now;
                    }
                }
            }
            if (onFrame) {
                RECT bounds = ScreenRectOf(*target);
                SIZE size{bounds.right - bounds.left, bounds.bottom - bounds.top};
                LRESULT hit = HitTestFrame(FramePartsOf(*target), size, POINT{screen.x - bounds.left, screen.y - bounds.top});
                message = Make(target->handle, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit),
                               MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)), e.modifiers);
            } else {
                message = Make(target->handle, msg, KeyFlags(e),
                               MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)), e.modifiers);
            }
        }
    }
    Queue(queue, message);
}

void DeliverClose()
{
    HWND main = nullptr;
    {
        auto lock = Lock();
        for (HWND top : Manager().topLevel)
            if (Window* w = Find(top); w && !w->owner && !w->destroying) {
                main = top;
                break;
            }
    }
    if (main && PostMessageA(main, WM_CLOSE, 0, 0))
        return;
    if (auto queue = MainQueue())
        queue->postQuit(0);
}

void OnResize()
{
    if (auto queue = MainQueue())
        queue->enqueuePosted(MSG{nullptr, kDisplayResized, 0, 0, Now(), {}});
}

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

void OnInput(const InputEvent& event)
{
    std::visit(Overloaded{
                   [](const KeyDownEvent& e) { DeliverKeyDown(e); },
                   [](const KeyUpEvent& e) { DeliverKeyUp(e); },
                   [](const CharacterEvent& e) { DeliverCharacter(e); },
                   [](const MouseEvent& e) { DeliverMouse(e); },
                   [](const zx::display::ResizeEvent&) { OnResize(); },
                   [](const zx::display::CloseEvent&) { DeliverClose(); },
               },
               event);
}

} // namespace

namespace zx::user32 {

void ConnectDisplayInput()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const auto screen = zx::display::CurrentDisplay().size();
        {
            auto lock = Lock();
            Manager().screen = SIZE{screen.width, screen.height};
        }
        zx::display::CurrentDisplay().setInputSink(OnInput);
    });
}

// On the main thread, after the screen changed size: windows that filled
// the old screen fill the new one, and everything is drawn again.
void HandleDisplayResized()
{
    const auto screen = zx::display::CurrentDisplay().size();
    int width = screen.width, height = screen.height;
    std::vector<HWND> fill;
    {
        auto lock = Lock();
        SIZE old = std::exchange(Manager().screen, SIZE{width, height});
        for (HWND top : Manager().topLevel)
            if (Window* w = Find(top); w && w->threadId == CurrentThreadId() && !w->owner &&
                                       ((w->style & WS_MAXIMIZE) || (w->rect.left == 0 && w->rect.top == 0 &&
                                                                      w->rect.right == old.cx && w->rect.bottom == old.cy)))
                fill.push_back(top);
    }
    for (HWND window : fill)
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateEverything();
}

} // namespace zx::user32
