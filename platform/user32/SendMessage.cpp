// The send path: request and reply. A message for a window of the calling
// thread is a function call; for another thread's window it is queued there
// and the caller waits for the reply, serving its own incoming sends so two
// threads sending to each other never deadlock, unless the window's control
// runs that message on the sender (SenderRun.cpp).
#include "platform/user32/WindowManager.h"
#include "platform/user32/extensions.h"

using namespace zx::user32;

namespace {

// As long as a reply from a pumping thread takes, with some to spare.
constexpr auto kReplySpin = std::chrono::microseconds(50);

// A message for another thread's window is queued while the window is
// known to exist (under the manager's lock): a window removed afterwards
// abandons it, and a window removed before is never queued for.
struct Target {
    WNDPROC proc = nullptr;
    std::shared_ptr<SentMessage> queued;
    std::shared_ptr<ThreadQueue> owner; // with `queued`
    bool exists = false;
};

Target ResolveLocked(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window a thread sent to last, with its owner's queue: a stream of
// sends to one window queues without the manager's lock, which the owner
// keeps taking as it serves them. Good while no window has left the table.
struct LastTarget {
    HWND window = nullptr;
    std::shared_ptr<ThreadQueue> owner;
    std::uint64_t tableChanges = 0;
};
thread_local LastTarget t_lastTarget;

Target Resolve(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::atomic<std::uint64_t>& changes = Manager().tableChanges;
    LastTarget& last = t_lastTarget;
    if (!window || last.window != window || last.tableChanges != changes.load(std::memory_order_acquire))
        return ResolveLocked(window, message, wParam, lParam);
    Target t;
    t.exists = true;
    auto sent = SentMessage::make(window, message, wParam, lParam);
    if (!last.owner->enqueueSent(sent.get())) // its thread has ended
        return t;
    if (changes.load() != last.tableChanges && last.owner->withdrawSent(sent.get())) {
        // A window left meanwhile, perhaps this one: queue again as if
        // uncached (the owner had not taken the message yet).
        return ResolveLocked(window, message, wParam, lParam);
    }
    t.queued = std::move(sent);
    t.owner = last.owner;
    return t;
}

Target ResolveLocked(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w)
        return {};
    Target t;
    t.exists = true;
    if (w->threadId == CurrentThreadId()) {
        t.proc = w->proc;
        return t;
    }
    auto sent = SentMessage::make(window, message, wParam, lParam);
    if (w->queue->enqueueSent(sent.get())) { // false: its thread has ended
        t.queued = std::move(sent);
        t.owner = w->queue;
        t_lastTarget = {window, w->queue, Manager().tableChanges.load(std::memory_order_relaxed)};
    }
    return t;
}

// A framework object sends to its own window again and again: the last
// answer holds while the table has not changed, and is this thread's
// alone, so the thread need not be named.
struct OwnWindowAnswer {
    HWND window = nullptr;
    std::uint64_t tableChanges = 0;
    WNDPROC proc = nullptr;
};
// Initial-exec: the platform is linked into programs, never loaded later,
// and the model keeps the access free of calls.
[[gnu::tls_model("initial-exec")]] thread_local OwnWindowAnswer t_ownWindow;

// The window manager's count of table changes, known once some thread
// looked up an own window.
std::atomic<const std::atomic<std::uint64_t>*> g_tableChanges{nullptr};

[[gnu::noinline]] WNDPROC LookUpOwnWindow(HWND window)
{
    const std::atomic<std::uint64_t>& tableChanges = Manager().tableChanges;
    g_tableChanges.store(&tableChanges, std::memory_order_release);
    // Read before the look-up: a change meanwhile leaves the answer stale,
    // and the next call looks again.
    const std::uint64_t changes = tableChanges.load(std::memory_order_acquire);
    const WNDPROC proc = ProcedureOf(window, CurrentThreadId());
    t_ownWindow = {window, changes, proc};
    return proc;
}

LRESULT WaitForReply(const std::shared_ptr<SentMessage>& sent, const ThreadQueue& owner)
{
    ThreadQueue& own = CurrentQueue();
    // Spin first: the reply to a message sent to a pumping thread comes
    // within microseconds. Sends to this thread are served meanwhile.
    // Its own controls' gates are open while it waits, never while it serves.
    const auto replyOrSend = [&] {
        const OwnGatesOpenWhileWaiting open;
        return SpinUntil([&] { return sent->done() || own.sentWaiting(); }, kReplySpin, &owner.ownerProcessor);
    };
    while (replyOrSend() && !sent->done())
        own.serveSentMessages();
    if (sent->done() || !sent->senderMaySleep())
        return sent->result();
    zx::kernel32::Waitable* objects[] = {sent.get(), &own};
    while (!sent->done()) {
        own.serveSentMessages();
        if (sent->done())
            break;
        // Set again for every sleep: a send served just above may have
        // waited (and cleared it) itself.
        own.ownerMaySleep(true);
        {
            const OwnGatesOpenWhileWaiting open;
            zx::kernel32::WaitForAny(objects, std::nullopt);
        }
        own.ownerMaySleep(false);
    }
    sent->awaitCompleter();
    return sent->result();
}

} // namespace

namespace {

// Apart from SendMessageA, so that a send to a window of this thread pays
// for none of it.
[[gnu::noinline]] LRESULT SendBeyondThisThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Another thread's control that runs the message on the sender: a call
    // under the control's lock, no handoff.
    if (LRESULT result = 0; RunOnSender(window, message, wParam, lParam, result))
        return result;
    Target target = Resolve(window, message, wParam, lParam);
    if (!target.exists) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (target.proc)
        return target.proc(window, message, wParam, lParam);
    return target.queued ? WaitForReply(target.queued, *target.owner) : 0;
}

} // namespace

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window of this thread: a call, without the lock while nothing changed.
    if (WNDPROC own = ProcedureOf(window, CurrentThreadId()))
        return own(window, message, wParam, lParam);
    return SendBeyondThisThread(window, message, wParam, lParam);
}

WNDPROC zx::user32::OwnWindowProcedure(HWND window)
{
    const std::atomic<std::uint64_t>* tableChanges = g_tableChanges.load(std::memory_order_acquire);
    const OwnWindowAnswer& last = t_ownWindow;
    if (tableChanges != nullptr && last.window == window && window != nullptr &&
        last.tableChanges == tableChanges->load(std::memory_order_acquire))
        return last.proc;
    return LookUpOwnWindow(window);
}

const std::atomic<std::uint64_t>& zx::user32::WindowTableChanges() { return Manager().tableChanges; }

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(window, message, wParam, lParam) : 0;
}
