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
using zx::display::InputEvent;
using zx::display::InputKind;
using zx::display::MouseAction;
using zx::display::MouseButton;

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

InputMessage Make(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const InputEvent& e)
{
    InputMessage m;
    m.msg = MSG{window, message, wParam, lParam, Now(), Manager().cursor};
    m.shift = e.shift;
    m.control = e.control;
    m.alt = e.alt;
    m.leftButton = g_mouse.left;
    m.rightButton = g_mouse.right;
    return m;
}

void Queue(const std::shared_ptr<ThreadQueue>& queue, const InputMessage& m)
{
    if (queue)
        queue->enqueueInput(m);
}

void DeliverKey(const InputEvent& e)
{
    std::shared_ptr<ThreadQueue> queue;
    std::vector<InputMessage> messages;
    {
        auto lock = Lock();
        auto& m = Manager();
        Window* target = Find(m.focus);
        if (!target)
            target = Find(m.active);
        // Nothing activated yet: the topmost shown window takes the keys.
        for (auto it = m.topLevel.rbegin(); !target && it != m.topLevel.rend(); ++it)
            if (Window* w = Find(*it); w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
                target = w;
        if (!target || Disabled(target))
            return;
        queue = target->queue;
        // The character rides in the scan-code byte for TranslateMessage.
        LPARAM down = 1 | (static_cast<LPARAM>(static_cast<unsigned char>(e.character)) << 16);
        LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
        bool system = e.alt && !e.control;
        messages.push_back(Make(target->handle, system ? WM_SYSKEYDOWN : WM_KEYDOWN, e.virtualKey, down, e));
        // A terminal reports presses only; the release follows at once.
        messages.push_back(Make(target->handle, system ? WM_SYSKEYUP : WM_KEYUP, e.virtualKey, up, e));
    }
    for (auto& message : messages)
        Queue(queue, message);
}

WPARAM KeyFlags(const InputEvent& e)
{
    WPARAM flags = 0;
    if (g_mouse.left)
        flags |= MK_LBUTTON;
    if (g_mouse.right)
        flags |= MK_RBUTTON;
    if (g_mouse.middle)
        flags |= MK_MBUTTON;
    if (e.shift)
        flags |= MK_SHIFT;
    if (e.control)
        flags |= MK_CONTROL;
    return flags;
}

void DeliverMouse(const InputEvent& e)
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
                           MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)), e);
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
                               MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)), e);
            } else {
                message = Make(target->handle, msg, KeyFlags(e),
                               MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)), e);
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

void OnInput(const InputEvent& e)
{
    switch (e.kind) {
    case InputKind::Key:
        DeliverKey(e);
        break;
    case InputKind::Mouse:
        DeliverMouse(e);
        break;
    case InputKind::Resize:
        if (auto queue = MainQueue())
            queue->enqueuePosted(MSG{nullptr, kDisplayResized, 0, 0, Now(), {}});
        break;
    case InputKind::Close:
        DeliverClose();
        break;
    }
}

} // namespace

namespace zx::user32 {

void ConnectDisplayInput()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& screen = zx::display::CurrentDisplay().screen();
        {
            auto lock = Lock();
            Manager().screen = SIZE{screen.width(), screen.height()};
        }
        zx::display::CurrentDisplay().setInputSink(OnInput);
    });
}

// On the main thread, after the screen changed size: windows that filled
// the old screen fill the new one, and everything is drawn again.
void HandleDisplayResized()
{
    auto& screen = zx::display::CurrentDisplay().screen();
    int width = screen.width(), height = screen.height();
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
