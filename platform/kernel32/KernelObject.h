#pragma once
// The layer's kernel objects: one process-wide handle table, and the wait
// machinery that events, threads and (in user32) message queues share.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/kernel32/WinTypes.h"

namespace zx::kernel32 {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Called by CloseHandle when this handle goes away; the object itself
    // lives on while other references hold it.
    virtual void onHandleClosed() {}
};

// Handles are small multiples of 4 starting at 4, never null and never
// INVALID_HANDLE_VALUE; a closed handle's slot is not reused at once, so a
// stale handle fails instead of naming another object.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

using Clock = std::chrono::steady_clock;
std::optional<Clock::time_point> DeadlineAfter(DWORD milliseconds);

// One pause of a spin loop.
void CpuRelax();

// The processor the calling thread is running on, -1 when unknown.
int CurrentProcessor();

// Moves the calling thread off `processor` to another one it may run on,
// keeping its affinity. Two threads handing work to each other often end
// up on one processor (a wake tends to put the woken thread on its waker's
// processor, even with others idle, on these virtual machines); then every
// handoff costs a switch instead of a look at a flag, and a spin waits for
// a thread that cannot run until it stops.
void LeaveProcessor(int processor);

// A mutex for short critical sections that two busy threads keep taking
// (a sender and the queue's owner): it retries for a few microseconds
// before it blocks. A plain mutex that finds the lock taken sleeps in the
// kernel, and that sleep and its wake cost as much as a sleeping handoff.
class SpinThenBlockMutex {
public:
    void lock();
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    std::mutex m_mutex;
};

// One sleeping thread. It spins briefly before it sleeps: a cross-thread
// handoff that sleeps and wakes costs tens of microseconds on these
// machines, one that finds the flag already set while spinning costs well
// under one.
class Waiter {
public:
    void wake();
    // Returns false when the deadline passed without a wake.
    bool sleep(std::optional<Clock::time_point> deadline);
    void reset() { m_woken.store(false, std::memory_order_relaxed); }

private:
    std::atomic<bool> m_woken{false};
    std::atomic<bool> m_sleeping{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

class Waitable : public KernelObject {
public:
    // True when signalled; an auto-reset object consumes the signal.
    virtual bool tryAcquire() = 0;
    void attach(Waiter* waiter);
    void detach(Waiter* waiter);

protected:
    void wakeWaiters();
    std::mutex m_stateMutex;

private:
    SpinThenBlockMutex m_waitersMutex;
    std::vector<Waiter*> m_waiters;
};

// Waits until one of the objects is acquired (its index) or the deadline
// passes (nullopt). Used by the Wait* functions and by message-aware waits.
std::optional<std::size_t> WaitForAny(std::span<Waitable* const> objects, std::optional<Clock::time_point> deadline);

class Event : public Waitable {
public:
    Event(bool manualReset, bool initialState) : m_manualReset(manualReset), m_signalled(initialState) {}
    bool tryAcquire() override;
    void set();
    void reset();

private:
    const bool m_manualReset;
    bool m_signalled;
};

} // namespace zx::kernel32
