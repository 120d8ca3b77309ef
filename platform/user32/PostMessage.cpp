// The post path: fire and forget. A posted message is appended to the
// owner's queue and the call returns at once.
#include "platform/user32/Retrieval.h"
#include "platform/user32/WindowManager.h"

using namespace zx::user32;

namespace {

DWORD Now()
{
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId)
{
    auto lock = Lock();
    for (auto& weak : Manager().queues)
        if (auto queue = weak.lock(); queue && queue->threadId == threadId)
            return queue;
    return nullptr;
}

} // namespace

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window)
        return PostThreadMessageA(CurrentThreadId(), message, wParam, lParam);
    std::shared_ptr<ThreadQueue> queue;
    POINT cursor;
    {
        auto lock = Lock();
        Window* w = Find(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        queue = w->queue;
        cursor = Manager().cursor;
    }
    if (!queue->enqueuePosted(MSG{window, message, wParam, lParam, Now(), cursor})) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto queue = threadId == CurrentThreadId() ? CurrentQueueShared() : QueueOfThread(threadId);
    if (!queue || !queue->enqueuePosted(MSG{nullptr, message, wParam, lParam, Now(), {}})) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

void PostQuitMessage(int exitCode) { CurrentQueue().postQuit(exitCode); }

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    // Keys from the display carry the character they type in the scan-code
    // byte of lParam (bits 16 to 23); 0 means the key types nothing.
    auto character = static_cast<unsigned char>((static_cast<DWORD_PTR>(msg->lParam) >> 16) & 0xFF);
    if (character == 0)
        return FALSE;
    UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    return PostMessageA(msg->hwnd, charMessage, character, msg->lParam);
}
