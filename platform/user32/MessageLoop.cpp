/*
 * Retrieves and dispatches window messages, and lets a thread sleep until its queue or a kernel
 * object has something for it. The blocking calls share one pattern: look for what is wanted, spin
 * briefly, sleep, then look again. The queue's signal says only that something changed, so the
 * look, not the wake, decides when a call returns. Retrieval, status and waits use the calling
 * thread's own queue; dispatch needs only the message.
 */
#include <vector>

#include "platform/user32/Retrieval.h"
#include "platform/user32/WindowManager.h"

using namespace zx::user32;

namespace {

Filter MakeFilter(HWND window, UINT min, UINT max)
{
    Filter f;
    f.window = window;
    f.min = min;
    f.max = max;
    return f;
}

// May return with nothing the caller wants, so it belongs in a loop that tests its condition
// again. tryAcquire clears the activity flag, so a change flagged after that ends the next wait at
// once.
void WaitForChange(ThreadQueue& queue)
{
    if (queue.spinForActivity() && queue.tryAcquire())
        return;
    zx::kernel32::Waitable* objects[] = {&queue};
    queue.ownerMaySleep(true);
    {
        const OwnGatesOpenWhileWaiting open;
        zx::kernel32::WaitForAny(objects, NextWake(queue));
    }
    queue.ownerMaySleep(false);
}

} // namespace

BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    ThreadQueue& queue = CurrentQueue();
    Filter filter = MakeFilter(window, filterMin, filterMax);
    while (!RetrieveMessage(queue, msg, filter, true))
        WaitForChange(queue);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return RetrieveMessage(CurrentQueue(), msg, MakeFilter(window, filterMin, filterMax),
                           (removeFlags & PM_REMOVE) != 0)
               ? TRUE
               : FALSE;
}

BOOL WaitMessage()
{
    ThreadQueue& queue = CurrentQueue();
    // Serving a sent message is enough to end the wait, even when nothing was posted.
    while (!queue.serveSentStream() && !HasMessage(queue, QS_ALLEVENTS))
        WaitForChange(queue);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg)
        return 0;
    // Comes before the window check, so a timer with a callback but no window still runs.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    WNDPROC proc = ProcedureOf(msg->hwnd, CurrentThreadId());
    if (!proc) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (msg->message == WM_NCPAINT)
        ValidateFrame(msg->hwnd);
    return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetQueueStatus(UINT flags)
{
    ThreadQueue& queue = CurrentQueue();
    DWORD status = 0;
    for (UINT kind : {QS_KEY, QS_MOUSEMOVE | QS_MOUSEBUTTON, QS_POSTMESSAGE, QS_TIMER, QS_PAINT})
        if ((flags & kind) && HasMessage(queue, kind))
            status |= kind;
    if ((flags & QS_SENDMESSAGE) && queue.hasSent())
        status |= QS_SENDMESSAGE;
    // Both halves carry the same bits: QS_PAINT alone (0x0020) gives 0x00200020.
    return status | (status << 16);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask)
{
    // One place is kept for the queue, which joins the handles in the same wait.
    if (count > MAXIMUM_WAIT_OBJECTS - 1 || (count > 0 && !handles) || waitAll) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Owns the objects while the wait uses plain pointers, so a handle closed meanwhile leaves
    // them alive.
    std::vector<std::shared_ptr<zx::kernel32::Waitable>> held;
    std::vector<zx::kernel32::Waitable*> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = zx::kernel32::LookupHandleAs<zx::kernel32::Waitable>(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(object.get());
        held.push_back(std::move(object));
    }
    ThreadQueue& queue = CurrentQueue();
    // Last, so that an index below count is a handle and count itself is the queue.
    objects.push_back(&queue);
    auto deadline = zx::kernel32::DeadlineAfter(milliseconds);
    for (;;) {
        // Messages sent by other threads are served whatever the mask: the
        // senders are waiting for this thread.
        bool served = queue.serveSentStream();
        // Handles go before messages, the lowest index first.
        for (DWORD i = 0; i < count; ++i)
            if (objects[i]->tryAcquire())
                return WAIT_OBJECT_0 + i;
        if ((served && (wakeMask & QS_SENDMESSAGE)) || HasMessage(queue, wakeMask))
            return WAIT_OBJECT_0 + count;
        // As in WaitForChange: the next of a stream of sends is caught
        // spinning, without the sleep and the wake that cost it tens of
        // microseconds. A poll (no time to wait) does not spin.
        if (milliseconds != 0 && queue.spinForActivity() && queue.tryAcquire())
            continue;
        // Sleep ends at the earlier of the deadline and the next timer or paint. With 100 ms
        // allowed and a timer due in 30, it wakes at 30 with no index, finds the deadline not
        // reached, and looks again.
        auto wake = deadline;
        if (wakeMask & (QS_TIMER | QS_PAINT))
            if (auto next = NextWake(queue); next && (!wake || *next < *wake))
                wake = next;
        queue.ownerMaySleep(true);
        std::optional<std::size_t> index;
        {
            const OwnGatesOpenWhileWaiting open;
            index = zx::kernel32::WaitForAny(objects, wake);
        }
        queue.ownerMaySleep(false);
        if (index && *index < count)
            return WAIT_OBJECT_0 + static_cast<DWORD>(*index);
        // Tested only after a full look, so a wait of 0 ms still reports what is ready.
        if (!index && deadline && zx::kernel32::Clock::now() >= *deadline)
            return WAIT_TIMEOUT;
    }
}
