/*
 * Keeps each event as one flag under a mutex: tryAcquire tests it, set() raises it and then wakes
 * the waiters, and the exported calls reach it through a handle.
 */
#include "platform/kernel32/KernelObject.h"
#include "platform/kernel32/kernel32.h"

namespace zx::kernel32 {

bool Event::tryAcquire()
{
    std::lock_guard lock(m_stateMutex);
    if (!m_signalled)
        return false;
    // Test and clear happen under one lock, so of several threads racing for an auto-reset event
    // just one gets the signal.
    if (!m_manualReset)
        m_signalled = false;
    return true;
}

void Event::set()
{
    {
        // The lock ends with this block, so that a woken thread can take it in tryAcquire without
        // waiting for wakeWaiters to finish.
        std::lock_guard lock(m_stateMutex);
        m_signalled = true;
    }
    wakeWaiters();
}

void Event::reset()
{
    std::lock_guard lock(m_stateMutex);
    m_signalled = false;
}

} // namespace zx::kernel32

using namespace zx::kernel32;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    if (name != nullptr) {
        // Named events are shared between processes on the platform; nothing here needs them.
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return InsertHandle(std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE handle)
{
    auto event = LookupHandleAs<Event>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    event->set();
    return TRUE;
}

BOOL ResetEvent(HANDLE handle)
{
    auto event = LookupHandleAs<Event>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    event->reset();
    return TRUE;
}
