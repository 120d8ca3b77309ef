/*
 * Runs platform-style threads on std::thread and exposes each one as a waitable handle. The
 * running thread and the handle table share one Thread object, whose end is recorded under a mutex
 * and then announced to waiters. Exit codes are read from that same object.
 */
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "platform/kernel32/KernelObject.h"
#include "platform/kernel32/kernel32.h"

namespace zx::kernel32 {
namespace {

class Thread : public Waitable {
public:
    // Acquiring consumes nothing: once the thread has ended, every wait on it succeeds, however
    // many there are.
    bool tryAcquire() override
    {
        std::lock_guard lock(m_stateMutex);
        return m_ended;
    }
    // The end is recorded before waiters are woken, so a woken waiter finds m_ended set. The state
    // lock is released first, which keeps it from being held while the waiter list is locked.
    void finish(DWORD code)
    {
        {
            std::lock_guard lock(m_stateMutex);
            m_exitCode = code;
            m_ended = true;
        }
        wakeWaiters();
    }
    DWORD exitCode()
    {
        std::lock_guard lock(m_stateMutex);
        return m_ended ? m_exitCode : STILL_ACTIVE;
    }

private:
    bool m_ended = false;
    DWORD m_exitCode = 0;
};

} // namespace
} // namespace zx::kernel32

using namespace zx::kernel32;

DWORD GetCurrentThreadId()
{
    // Asked for on every message; the system call is not free.
    thread_local const DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}
DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

std::uintptr_t _beginthreadex(void*, unsigned, _beginthreadex_proc_type start, void* argument, unsigned initFlags,
                              unsigned* threadId)
{
    // Starting with any flag, such as suspended, is refused; the security and stack-size arguments
    // are ignored.
    if (start == nullptr || initFlags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto thread = std::make_shared<Thread>();
    std::atomic<DWORD> id{0};
    try {
        // The captured shared_ptr keeps the Thread object alive until finish() returns, even if
        // the handle is closed earlier.
        std::thread([thread, start, argument, &id] {
            id.store(GetCurrentThreadId());
            id.notify_one();
            thread->finish(start(argument));
        }).detach();
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // Blocks while the id is still 0, so the caller receives the id the new thread reported.
    id.wait(0);
    if (threadId)
        *threadId = id.load();
    return reinterpret_cast<std::uintptr_t>(InsertHandle(thread));
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode)
{
    auto thread = LookupHandleAs<Thread>(handle);
    if (!thread || exitCode == nullptr) {
        // When both arguments are bad, the handle error is the one reported.
        SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = thread->exitCode();
    return TRUE;
}
