// Input from the display waits in the queue of the thread that has the
// keyboard or the mouse, and becomes an input message when that thread takes
// it off: keys go to the focus window, mouse messages to the capture window
// or the window under the pointer, as they are then. Disabled windows (and
// windows under a disabled parent, as behind a modal box) get none.
#include <mutex>
#include <utility>

#include "platform/display/Display.h"
#include "platform/user32/NonClient.h"
#include "platform/user32/OnTheDesktop.h"
#include "platform/user32/Retrieval.h"
#include "platform/user32/WindowManager.h"
#include "platform/user32/dialogs.h"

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

// Where a press was and when, for double clicks; the thread that got the
// last press, which takes what the mouse does until its buttons are up.
struct MouseMemory {
    MouseButtons held;
    UINT lastPress = 0;
    HWND lastWindow = nullptr;
    POINT lastPoint{};
    Clock::time_point lastTime{};
    std::weak_ptr<ThreadQueue> pressQueue;
};
MouseMemory g_mouse; // guarded by the manager's lock

DWORD MillisecondsOf(Clock::time_point time)
{
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

DWORD Now() { return MillisecondsOf(Clock::now()); }

bool Disabled(const Window* w)
{
    for (; w; w = Find(w->parent))
        if (w->style & WS_DISABLED)
            return true;
    return false;
}

InputMessage Make(const RawInput& raw, HWND window, UINT message, WPARAM wParam, LPARAM lParam, Modifiers modifiers)
{
    InputMessage m;
    m.msg = MSG{window, message, wParam, lParam, MillisecondsOf(raw.arrived), raw.cursor};
    m.shift = modifiers.shift;
    m.control = modifiers.control;
    m.alt = modifiers.alt;
    m.leftButton = raw.buttons.left;
    m.rightButton = raw.buttons.right;
    return m;
}

// The window that keyboard input would reach now, with the lock held: the
// focus, else the active window, else (nothing activated yet) the topmost
// shown one; disabled or not.
Window* KeyWindowLocked()
{
    auto& m = Manager();
    Window* target = Find(m.focus);
    if (!target)
        target = Find(m.active);
    for (auto it = m.topLevel.rbegin(); !target && it != m.topLevel.rend(); ++it)
        if (Window* w = Find(*it); w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
            target = w;
    return target;
}

// The window keyboard input goes to, with the lock held; none when it is
// disabled (as behind a modal box).
Window* KeyTargetLocked()
{
    Window* target = KeyWindowLocked();
    return target && !Disabled(target) ? target : nullptr;
}

// Alt without Ctrl makes a system key, as menus expect.
bool SystemKey(Modifiers modifiers) { return modifiers.alt && !modifiers.control; }

std::optional<InputMessage> KeyDownMessage(const RawInput& raw, const KeyDownEvent& e)
{
    Window* target = KeyTargetLocked();
    if (!target)
        return std::nullopt;
    // The character rides in the scan-code byte for TranslateMessage.
    LPARAM down = 1 | (static_cast<LPARAM>(static_cast<unsigned char>(e.character)) << 16);
    return Make(raw, target->handle, SystemKey(e.modifiers) ? WM_SYSKEYDOWN : WM_KEYDOWN, e.virtualKey, down,
                e.modifiers);
}

std::optional<InputMessage> KeyUpMessage(const RawInput& raw, const KeyUpEvent& e)
{
    Window* target = KeyTargetLocked();
    if (!target)
        return std::nullopt;
    LPARAM up = 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31);
    return Make(raw, target->handle, SystemKey(e.modifiers) ? WM_SYSKEYUP : WM_KEYUP, e.virtualKey, up, e.modifiers);
}

std::optional<InputMessage> CharacterMessage(const RawInput& raw, const CharacterEvent& e)
{
    Window* target = KeyTargetLocked();
    if (!target)
        return std::nullopt;
    return Make(raw, target->handle, WM_CHAR, static_cast<unsigned char>(e.character), 1, Modifiers{});
}

WPARAM KeyFlags(const RawInput& raw, const MouseEvent& e)
{
    WPARAM flags = 0;
    if (raw.buttons.left)
        flags |= MK_LBUTTON;
    if (raw.buttons.right)
        flags |= MK_RBUTTON;
    if (raw.buttons.middle)
        flags |= MK_MBUTTON;
    if (e.modifiers.shift)
        flags |= MK_SHIFT;
    if (e.modifiers.control)
        flags |= MK_CONTROL;
    return flags;
}

bool IsWheel(const MouseEvent& e) { return e.action == MouseAction::WheelUp || e.action == MouseAction::WheelDown; }
bool IsButton(const MouseEvent& e) { return e.action == MouseAction::Press || e.action == MouseAction::Release; }

UINT ButtonMessage(const MouseEvent& e)
{
    const bool press = e.action == MouseAction::Press;
    switch (e.button) {
    case MouseButton::Right:
        return press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle:
        return press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

// A second press of the same button on the same spot soon after is a double
// click, for classes that ask for them.
UINT CountClick(const RawInput& raw, const Window& target, UINT press)
{
    const POINT at = raw.cursor;
    const bool again = g_mouse.lastPress == press && g_mouse.lastWindow == target.handle &&
                       g_mouse.lastPoint.x == at.x && g_mouse.lastPoint.y == at.y &&
                       raw.arrived - g_mouse.lastTime < std::chrono::milliseconds(GetDoubleClickTime());
    if (again && (target.windowClass->info.style & CS_DBLCLKS)) {
        g_mouse.lastPress = 0;
        return press + 2; // WM_xBUTTONDBLCLK follows WM_xBUTTONDOWN by 2
    }
    g_mouse.lastPress = press;
    g_mouse.lastWindow = target.handle;
    g_mouse.lastPoint = at;
    g_mouse.lastTime = raw.arrived;
    return press;
}

std::optional<InputMessage> MouseMessage(const RawInput& raw, const MouseEvent& e)
{
    auto& m = Manager();
    const POINT screen = raw.cursor;
    // The wheel turns what has the focus, as on the platform.
    Window* target = IsWheel(e) ? Find(m.focus) : nullptr;
    if (!target)
        target = Find(m.capture ? m.capture : HitTestLocked(screen));
    if (!target || (Disabled(target) && !m.capture))
        return std::nullopt;
    if (IsWheel(e)) {
        short delta = e.action == MouseAction::WheelUp ? WHEEL_DELTA : -WHEEL_DELTA;
        return Make(raw, target->handle, WM_MOUSEWHEEL,
                    MAKEWPARAM(static_cast<WORD>(KeyFlags(raw, e)), static_cast<WORD>(delta)),
                    MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)), e.modifiers);
    }
    UINT msg = WM_MOUSEMOVE;
    if (IsButton(e)) {
        msg = ButtonMessage(e);
        if (e.action == MouseAction::Press)
            msg = CountClick(raw, *target, msg);
    }
    RECT client = ClientScreenRectOf(*target);
    // Outside the client area the mouse is on the frame, unless captured.
    if (!m.capture && !PtInRect(&client, screen)) {
        RECT bounds = ScreenRectOf(*target);
        SIZE size{bounds.right - bounds.left, bounds.bottom - bounds.top};
        LRESULT hit = HitTestFrame(FramePartsOf(*target), size, POINT{screen.x - bounds.left, screen.y - bounds.top});
        return Make(raw, target->handle, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit),
                    MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)), e.modifiers);
    }
    POINT local{screen.x - client.left, screen.y - client.top};
    return Make(raw, target->handle, msg, KeyFlags(raw, e),
                MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)), e.modifiers);
}

// The first live queue, with the lock held: the main thread's.
std::shared_ptr<ThreadQueue> MainQueueLocked()
{
    for (auto& weak : Manager().queues)
        if (auto queue = weak.lock(); queue && queue->alive())
            return queue;
    return nullptr;
}

std::shared_ptr<ThreadQueue> QueueOf(Window* w) { return w ? w->queue : MainQueueLocked(); }

// The thread that takes a key event off its queue: the one whose window
// has the keyboard now. It chooses the window when it takes the event.
std::shared_ptr<ThreadQueue> KeyboardQueueLocked() { return QueueOf(KeyWindowLocked()); }

// The thread that takes a mouse event: while a button is held, the one that
// got its press (capture may not be set yet); else the thread of the
// capture, the focus for the wheel, or the window under the pointer.
std::shared_ptr<ThreadQueue> MouseQueueLocked(const MouseEvent& e, bool heldBefore)
{
    auto& m = Manager();
    if (heldBefore)
        if (auto queue = g_mouse.pressQueue.lock())
            return queue;
    Window* w = Find(m.capture);
    if (!w && IsWheel(e))
        w = Find(m.focus);
    if (!w)
        w = Find(HitTestLocked(POINT{e.x, e.y}));
    auto queue = QueueOf(w);
    if (e.action == MouseAction::Press)
        g_mouse.pressQueue = queue;
    return queue;
}

void PressOrRelease(const MouseEvent& e)
{
    if (!IsButton(e))
        return;
    const bool down = e.action == MouseAction::Press;
    if (e.button == MouseButton::Left)
        g_mouse.held.left = down;
    else if (e.button == MouseButton::Right)
        g_mouse.held.right = down;
    else if (e.button == MouseButton::Middle)
        g_mouse.held.middle = down;
}

// On the display's thread: the event waits, untargeted, in the queue of
// the thread that will choose its window.
void QueueRawInput(const InputEvent& event)
{
    std::shared_ptr<ThreadQueue> queue;
    RawInput raw{event, Clock::now(), {}, {}};
    {
        auto lock = Lock();
        auto& m = Manager();
        if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
            const bool heldBefore = g_mouse.held.left || g_mouse.held.right || g_mouse.held.middle;
            m.cursor = POINT{mouse->x, mouse->y};
            PressOrRelease(*mouse);
            queue = MouseQueueLocked(*mouse, heldBefore);
        } else {
            queue = KeyboardQueueLocked();
        }
        raw.cursor = m.cursor;
        raw.buttons = g_mouse.held;
    }
    if (queue)
        queue->enqueueRawInput(raw);
}

// The window a close is for: the first shown top-level window of its own
// that is no dialog. A main window still hidden (being built, perhaps under
// a box that asks something first) and a box with no owner are not: a close
// then ends the loops, so that whatever builds the window stops at its end.
bool IsShownMainWindow(const Window& w)
{
    return !w.owner && !w.destroying && (w.style & WS_VISIBLE) && w.windowClass && w.windowClass->name != WC_DIALOGA;
}

void DeliverClose()
{
    HWND main = nullptr;
    {
        auto lock = Lock();
        for (HWND top : Manager().topLevel)
            if (Window* w = Find(top); w && IsShownMainWindow(*w)) {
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
                   [&](const KeyDownEvent&) { QueueRawInput(event); },
                   [&](const KeyUpEvent&) { QueueRawInput(event); },
                   [&](const CharacterEvent&) { QueueRawInput(event); },
                   [&](const MouseEvent&) { QueueRawInput(event); },
                   [](const zx::display::ResizeEvent&) { OnResize(); },
                   [](const zx::display::CloseEvent& close) {
                       if (close.window)
                           OnWindowClose(reinterpret_cast<HWND>(close.window));
                       else
                           DeliverClose();
                   },
                   [](const zx::display::PlaceEvent& place) { OnWindowPlaced(place); },
               },
               event);
}

} // namespace

namespace zx::user32 {

bool IsKeyboardInput(const RawInput& raw) { return !std::holds_alternative<MouseEvent>(raw.event); }

std::optional<TargetedInput> TargetRawInput(const RawInput& raw)
{
    auto lock = Lock();
    std::optional<InputMessage> message =
        std::visit(Overloaded{
                       [&](const KeyDownEvent& e) { return KeyDownMessage(raw, e); },
                       [&](const KeyUpEvent& e) { return KeyUpMessage(raw, e); },
                       [&](const CharacterEvent& e) { return CharacterMessage(raw, e); },
                       [&](const MouseEvent& e) { return MouseMessage(raw, e); },
                       [](const auto&) { return std::optional<InputMessage>{}; },
                   },
                   raw.event);
    if (!message)
        return std::nullopt;
    Window* target = Find(message->msg.hwnd);
    return TargetedInput{target->queue, *message};
}

void ConnectDisplayScreen()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const auto screen = zx::display::CurrentDisplay().size();
        auto lock = Lock();
        Manager().screen = SIZE{screen.width, screen.height};
    });
}

void ConnectDisplayInput()
{
    static std::once_flag once;
    std::call_once(once, [] { zx::display::CurrentDisplay().setInputSink(OnInput); });
}

void ConnectDisplay()
{
    ConnectDisplayScreen();
    ConnectDisplayInput();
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
            if (Window* w = Find(top);
                w && w->threadId == CurrentThreadId() && !w->owner &&
                ((w->style & WS_MAXIMIZE) ||
                 (w->rect.left == 0 && w->rect.top == 0 && w->rect.right == old.cx && w->rect.bottom == old.cy)))
                fill.push_back(top);
    }
    for (HWND window : fill)
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateEverything();
}

} // namespace zx::user32
