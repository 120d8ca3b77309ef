#include "platform/user32/Retrieval.h"

#include <algorithm>
#include <unordered_set>

#include "platform/user32/OnTheDesktop.h"
#include "platform/user32/WindowManager.h"

namespace zx::user32 {
namespace {

// Paint rounds: all windows invalid when a round opens are painted in it;
// the next round opens a frame later. That bounds repainting to the frame
// rate while messages stream in, and a quiet queue still paints at once.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);

DWORD NowMilliseconds()
{
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

bool InRange(const Filter& f, UINT message)
{
    if (f.min == 0 && f.max == 0)
        return true;
    return message >= f.min && message <= f.max;
}

// The windows a window filter admits: the window and its descendants.
std::unordered_set<HWND> AdmittedWindows(HWND window)
{
    std::unordered_set<HWND> admitted;
    if (!window || window == reinterpret_cast<HWND>(-1))
        return admitted;
    auto lock = Lock();
    std::vector<HWND> pending{window};
    while (!pending.empty()) {
        HWND h = pending.back();
        pending.pop_back();
        admitted.insert(h);
        if (Window* w = Find(h))
            pending.insert(pending.end(), w->children.begin(), w->children.end());
    }
    return admitted;
}

bool Overlaps(const Filter& f, UINT first, UINT last)
{
    if (f.min == 0 && f.max == 0)
        return true;
    return f.min <= last && first <= f.max;
}

bool WindowAdmitted(const Filter& f, const std::unordered_set<HWND>& admitted, HWND window)
{
    if (!f.window)
        return true;
    if (f.window == reinterpret_cast<HWND>(-1))
        return window == nullptr;
    return admitted.contains(window);
}

bool PaintEligible(const Window& w, DWORD threadId)
{
    return w.threadId == threadId && (w.invalid || w.frameInvalid) && !w.destroying && IsShown(w) &&
           !IsUnderLockedWindow(w);
}

bool RetrievePaint(ThreadQueue& q, MSG* out, const Filter& f, const std::unordered_set<HWND>& admitted)
{
    if (!q.maybePaint.load() && !q.paintRoundOpen)
        return false;
    auto now = Clock::now();
    // The round's state is the owner's own: a round not due yet is known
    // without the manager's lock, which senders are waiting to take.
    if (!q.paintRoundOpen && now < q.nextPaint)
        return false;
    auto lock = Lock();
    auto& m = Manager();
    if (!q.paintRoundOpen)
        q.paintRoundLimit = m.invalidationSequence;
    // Bottom to top, so what lies above is drawn after what lies below.
    Window* first = LowestInStackingOrder([&](const Window& w) {
        return PaintEligible(w, q.threadId) && w.invalidSince <= q.paintRoundLimit &&
               WindowAdmitted(f, admitted, w.handle);
    });
    if (!first) {
        // Windows left for the next round keep the flag; hidden and locked
        // ones set it again when shown or unlocked.
        q.maybePaint.store(std::any_of(m.windows.begin(), m.windows.end(),
                                       [&](auto& entry) { return PaintEligible(*entry.second, q.threadId); }));
        if (q.paintRoundOpen) {
            q.paintRoundOpen = false;
            q.nextPaint = now + kFrameInterval;
        }
        return false;
    }
    q.paintRoundOpen = true;
    // The frame first: WM_NCPAINT (its dispatch validates the frame), then WM_PAINT.
    UINT message = first->frameInvalid && InRange(f, WM_NCPAINT) ? WM_NCPAINT : WM_PAINT;
    *out = MSG{first->handle, message, message == WM_NCPAINT ? 1u : 0u, 0, NowMilliseconds(), m.cursor};
    return true;
}

bool RetrieveTimer(ThreadQueue& q, MSG* out, const Filter& f, const std::unordered_set<HWND>& admitted, bool remove)
{
    if (q.timerCount.load() == 0)
        return false;
    auto now = Clock::now();
    std::lock_guard lock(q.mutex);
    Timer* due = nullptr;
    for (Timer& t : q.timers)
        if (t.due <= now && WindowAdmitted(f, admitted, t.window) && (!due || t.due < due->due))
            due = &t;
    if (!due)
        return false;
    *out = MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), NowMilliseconds(), {}};
    if (remove)
        due->due = now + due->period;
    return true;
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

bool KindAdmitted(const Filter& f, UINT message)
{
    return (f.kinds & (IsKeyMessage(message) ? QS_KEY : QS_MOUSE)) != 0;
}

// Whether any message a display event can make passes the filter's kinds
// and range, before its window is known.
bool RawAdmitted(const Filter& f, const RawInput& raw)
{
    if (IsKeyboardInput(raw))
        return (f.kinds & QS_KEY) && Overlaps(f, WM_KEYFIRST, WM_KEYLAST);
    // The frame's forms lie at the same distances from WM_NCMOUSEMOVE.
    constexpr UINT kFrameMouseLast = WM_NCMOUSEMOVE + (WM_MOUSELAST - WM_MOUSEFIRST);
    return (f.kinds & QS_MOUSE) &&
           (Overlaps(f, WM_MOUSEFIRST, WM_MOUSELAST) || Overlaps(f, WM_NCMOUSEMOVE, kFrameMouseLast));
}

void TakeKeyState(const InputMessage& m)
{
    ThreadKeyState() = KeyState{m.shift, m.control, m.alt, m.leftButton, m.rightButton};
}

// The display's events, oldest first, get their windows now: one for
// another thread goes on to that thread's queue, one the filter does not
// admit waits with the other chosen input, and the first admitted one is
// the message.
bool RetrieveRawInput(ThreadQueue& q, MSG* out, const Filter& f, const std::unordered_set<HWND>& admitted, bool remove)
{
    if (f.window == reinterpret_cast<HWND>(-1))
        return false; // thread messages only: input always has a window
    for (;;) {
        RawInput raw;
        {
            std::lock_guard lock(q.mutex);
            auto it = std::find_if(q.rawInput.begin(), q.rawInput.end(),
                                   [&](const RawInput& r) { return RawAdmitted(f, r); });
            if (it == q.rawInput.end())
                return false;
            raw = *it;
            q.rawInput.erase(it);
        }
        // The manager's lock is taken without the queue's: the other order
        // is the one the window manager uses.
        std::optional<TargetedInput> targeted = TargetRawInput(raw);
        if (!targeted)
            continue;
        if (targeted->queue.get() != &q) {
            targeted->queue->enqueueInput(targeted->message);
            continue;
        }
        const MSG& msg = targeted->message.msg;
        if (!WindowAdmitted(f, admitted, msg.hwnd) || !InRange(f, msg.message) || !remove) {
            std::lock_guard lock(q.mutex);
            q.input.push_back(targeted->message);
            if (WindowAdmitted(f, admitted, msg.hwnd) && InRange(f, msg.message)) {
                *out = msg; // looked at, left for the next retrieval
                return true;
            }
            continue;
        }
        *out = msg;
        TakeKeyState(targeted->message);
        return true;
    }
}

} // namespace

KeyState& ThreadKeyState()
{
    thread_local KeyState state;
    return state;
}

namespace {

// What the display posted to the window manager itself.
bool IsDisplayNews(const MSG& m)
{
    return m.hwnd == nullptr && (m.message == kDisplayResized || m.message == kDisplayPlaced);
}

} // namespace

bool RetrieveMessage(ThreadQueue& q, MSG* out, const Filter& f, bool remove)
{
    for (;;) {
        q.serveSentStream();
        auto admitted = AdmittedWindows(f.window);
        bool handledInternal = false;
        MSG news{};
        bool rawWaiting = false; // looked at under the lock taken here anyway: no second lock without it
        {
            std::unique_lock lock(q.mutex);
            rawWaiting = !q.rawInput.empty();
            if (f.kinds & QS_POSTMESSAGE) {
                auto it = std::find_if(q.posted.begin(), q.posted.end(), [&](const MSG& m) {
                    return IsDisplayNews(m) || (WindowAdmitted(f, admitted, m.hwnd) && InRange(f, m.message));
                });
                if (it != q.posted.end()) {
                    if (IsDisplayNews(*it)) {
                        news = *it;
                        q.posted.erase(it);
                        handledInternal = true;
                    } else {
                        *out = *it;
                        if (remove)
                            q.posted.erase(it);
                        return true;
                    }
                }
            }
            if (!handledInternal && q.quitPosted && InRange(f, WM_QUIT)) {
                *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, NowMilliseconds(), {}};
                if (remove)
                    q.quitPosted = false;
                return true;
            }
            if (!handledInternal) {
                auto it = std::find_if(q.input.begin(), q.input.end(), [&](const InputMessage& m) {
                    return KindAdmitted(f, m.msg.message) && WindowAdmitted(f, admitted, m.msg.hwnd) &&
                           InRange(f, m.msg.message);
                });
                if (it != q.input.end()) {
                    *out = it->msg;
                    if (remove) {
                        TakeKeyState(*it);
                        q.input.erase(it);
                    }
                    return true;
                }
            }
        }
        if (handledInternal) {
            if (news.message == kDisplayPlaced)
                HandleDisplayPlaced(reinterpret_cast<HWND>(news.wParam));
            else
                HandleDisplayResized();
            continue;
        }
        if (rawWaiting && RetrieveRawInput(q, out, f, admitted, remove))
            return true;
        if ((f.kinds & QS_PAINT) && InRange(f, WM_PAINT) && RetrievePaint(q, out, f, admitted))
            return true;
        if ((f.kinds & QS_TIMER) && InRange(f, WM_TIMER) && RetrieveTimer(q, out, f, admitted, remove))
            return true;
        return false;
    }
}

bool HasMessage(ThreadQueue& q, UINT kinds)
{
    {
        std::lock_guard lock(q.mutex);
        if ((kinds & QS_POSTMESSAGE) && (!q.posted.empty() || q.quitPosted))
            return true;
        for (const InputMessage& m : q.input)
            if (kinds & (IsKeyMessage(m.msg.message) ? QS_KEY : QS_MOUSE))
                return true;
        for (const RawInput& raw : q.rawInput)
            if (kinds & (IsKeyboardInput(raw) ? QS_KEY : QS_MOUSE))
                return true;
        auto now = Clock::now();
        if (kinds & QS_TIMER)
            for (const Timer& t : q.timers)
                if (t.due <= now)
                    return true;
    }
    if ((kinds & QS_PAINT) && q.maybePaint.load() && (q.paintRoundOpen || Clock::now() >= q.nextPaint)) {
        auto lock = Lock();
        for (auto& [handle, w] : Manager().windows)
            if (PaintEligible(*w, q.threadId))
                return true;
    }
    return false;
}

std::optional<Clock::time_point> NextWake(ThreadQueue& q)
{
    std::optional<Clock::time_point> wake;
    if (q.timerCount.load() > 0) {
        std::lock_guard lock(q.mutex);
        for (const Timer& t : q.timers)
            if (!wake || t.due < *wake)
                wake = t.due;
    }
    if (!q.maybePaint.load())
        return wake;
    auto lock = Lock();
    for (auto& [handle, w] : Manager().windows)
        if (PaintEligible(*w, q.threadId)) {
            if (!wake || q.nextPaint < *wake)
                wake = q.nextPaint;
            break;
        }
    return wake;
}

} // namespace zx::user32
