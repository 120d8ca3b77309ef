/*
 * Keeps timers as entries in a ThreadQueue's list: the window's queue for a window timer, the
 * calling thread's for one without a window. Window and id together are the key for replacing and
 * removing. The manager's lock is held just to find the queue and is released before the queue's
 * mutex is taken; the shared pointer keeps the queue alive in between.
 */
#include <algorithm>

#include "platform/user32/WindowManager.h"

using namespace zx::user32;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC proc)
{
    std::shared_ptr<ThreadQueue> queue;
    if (window) {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w || w->threadId != CurrentThreadId()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        queue = w->queue;
    } else {
        queue = CurrentQueueShared();
    }
    // The platform raises periods below 10 ms to 10 ms.
    auto period = std::chrono::milliseconds(std::max<UINT>(milliseconds, 10));
    std::lock_guard lock(queue->mutex);
    if (!window) {
        // Thread timers get fresh ids, unless an existing one is replaced.
        bool exists = std::any_of(queue->timers.begin(), queue->timers.end(),
                                  [&](const Timer& t) { return !t.window && t.id == id && id != 0; });
        // An id that matches no thread timer is not used: asking for 7 while 1 and 2 exist yields
        // 3, the lowest free id.
        if (!exists) {
            id = 1;
            while (std::any_of(queue->timers.begin(), queue->timers.end(),
                               [&](const Timer& t) { return !t.window && t.id == id; }))
                ++id;
        }
    }
    // Setting an existing timer replaces it, so its period starts again from now.
    std::erase_if(queue->timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    queue->timers.push_back(Timer{window, id, period, proc, Clock::now() + period});
    queue->timerCount.store(static_cast<int>(queue->timers.size()));
    // Zero means failure, so a window timer set with id 0 returns 1, though its entry keeps id 0.
    return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    std::shared_ptr<ThreadQueue> queue;
    if (window) {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        queue = w->queue;
    } else {
        queue = CurrentQueueShared();
    }
    std::lock_guard lock(queue->mutex);
    auto removed = std::erase_if(queue->timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    queue->timerCount.store(static_cast<int>(queue->timers.size()));
    if (removed == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
