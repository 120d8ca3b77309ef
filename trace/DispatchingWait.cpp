/*
 * Runs work on a helper thread while the calling thread dispatches its messages. The caller
 * returns only after the helper has ended, so work and the variables it captures can live on the
 * caller's stack.
 */
#include "trace/DispatchingWait.h"

#include <optional>

namespace {

unsigned RunWork(void* argument)
{
    (*static_cast<const std::function<void()>*>(argument))();
    return 0;
}

// Dispatches until the thread has ended. After a quit request only messages
// sent by other threads are served: they wait for this thread.
void DispatchUntilEnded(HANDLE thread)
{
    std::optional<int> quitCode;
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, quitCode ? 0 : QS_ALLINPUT);
        if (woken != WAIT_OBJECT_0 + 1) {
            // Ended, or the wait itself failed: the thread is waited for plainly.
            WaitForSingleObject(thread, INFINITE);
            break;
        }
        MSG msg;
        // Empties the queue, since the wait wakes only for input that arrived after the last look.
        while (!quitCode && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quitCode = static_cast<int>(msg.wParam);
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The peek took the quit message off the queue, so without this the main loop would never see
    // it.
    if (quitCode)
        PostQuitMessage(*quitCode);
}

} // namespace

void RunWhileDispatching(const std::function<void()>& work)
{
    unsigned threadId = 0;
    const auto thread = _beginthreadex(nullptr, 0, RunWork, const_cast<std::function<void()>*>(&work), 0, &threadId);
    // With no thread to be had, the work still gets done, but here, and this function dispatches
    // nothing meanwhile.
    if (thread == 0) {
        work();
        return;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(thread);
    DispatchUntilEnded(handle);
    CloseHandle(handle);
}

BOOL DeviceIoControlDispatching(HANDLE device, DWORD controlCode, LPVOID inBuffer, DWORD inBufferSize, LPVOID outBuffer,
                                DWORD outBufferSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped)
{
    BOOL result = FALSE;
    DWORD error = ERROR_SUCCESS;
    RunWhileDispatching([&] {
        result = DeviceIoControl(device, controlCode, inBuffer, inBufferSize, outBuffer, outBufferSize, bytesReturned,
                                 overlapped);
        // The last error is kept per thread, so it is carried from the helper to the caller.
        error = GetLastError();
    });
    if (!result)
        SetLastError(error);
    return result;
}
