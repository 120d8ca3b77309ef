// The send path: request and reply. A message for a window of the calling
// thread is a function call; for another thread's window it is queued there
// and the caller waits for the reply, serving its own incoming sends so two
// threads sending to each other never deadlock.
#include "platform/user32/WindowManager.h"

using namespace zx::user32;

namespace {

struct Target {
    WNDPROC proc = nullptr;
    std::shared_ptr<ThreadQueue> queue;
    bool sameThread = false;
};

Target Resolve(HWND window)
{
    auto lock = Lock();
    Window* w = Find(window);
    if (!w)
        return {};
    Target t;
    t.proc = w->proc;
    t.queue = w->queue;
    t.sameThread = w->threadId == GetCurrentThreadId();
    return t;
}

LRESULT SendToOtherThread(HWND window, ThreadQueue& target, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto sent = std::make_shared<SentMessage>(window, message, wParam, lParam);
    if (!target.enqueueSent(sent))
        return 0; // its thread has ended
    // Destroyed between the lookup and the queuing: nothing will serve it.
    if (!IsWindow(window) && target.withdraw(sent))
        return 0;
    ThreadQueue& own = CurrentQueue();
    zx::kernel::Waitable* objects[] = {sent.get(), &own};
    while (!sent->done()) {
        own.serveSentMessages();
        if (sent->done())
            break;
        zx::kernel::WaitForAny(objects, std::nullopt);
    }
    return sent->result();
}

} // namespace

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Target target = Resolve(window);
    if (!target.proc) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (target.sameThread)
        return target.proc(window, message, wParam, lParam);
    return SendToOtherThread(window, *target.queue, message, wParam, lParam);
}

BOOL InSendMessage() { return CurrentQueue().sendDepth > 0 ? TRUE : FALSE; }

LRESULT ReplyMessage(LRESULT)
{
    // Early replies are not needed by anything here: the reply goes when the
    // procedure returns.
    return FALSE;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(window, message, wParam, lParam) : 0;
}
