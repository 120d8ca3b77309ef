/*
 * Implements waiting on kernel objects, along with the spinning and processor hints that keep
 * short waits cheap. WaitForAny attaches a Waiter from its own stack to every object, then
 * alternates between trying the objects and sleeping until one succeeds or the deadline passes. An
 * object must change its state before it calls wakeWaiters(), because a wake is only a hint to
 * look again. The handle functions at the end translate handles and results around that loop.
 */
#include <sched.h>

#include <algorithm>
#include <thread>

#include "platform/kernel32/KernelObject.h"
#include "platform/kernel32/kernel32.h"

namespace zx::kernel32 {
namespace {

// Long enough to catch a reply that is already on its way from a thread on
// another core, short enough that an idle wait costs nothing noticeable.
constexpr auto kSpinTime = std::chrono::microseconds(40);

// Critical sections under a SpinThenBlockMutex last about a microsecond;
// a holder that has not let go after this was preempted.
constexpr auto kLockSpinTime = std::chrono::microseconds(10);

} // namespace

void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

int CurrentProcessor() { return sched_getcpu(); }

// Moves the calling thread by briefly removing the processor from its affinity mask, then restores
// the mask so later scheduling is unrestricted. Does nothing for a negative number, as
// sched_getcpu returns on failure, or when no other processor is allowed.
void LeaveProcessor(int processor)
{
    cpu_set_t allowed;
    if (processor < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2 ||
        !CPU_ISSET(processor, &allowed))
        return;
    cpu_set_t others = allowed;
    CPU_CLR(processor, &others);
    if (sched_setaffinity(0, sizeof others, &others) == 0)
        sched_setaffinity(0, sizeof allowed, &allowed);
}

void SpinThenBlockMutex::lock()
{
    if (m_mutex.try_lock())
        return;
    const auto spinEnd = Clock::now() + kLockSpinTime;
    for (unsigned i = 0;; ++i) {
        CpuRelax();
        if (m_mutex.try_lock())
            return;
        // The clock is read only on every 16th try, as reading it costs more than a try.
        if ((i & 15) == 0 && Clock::now() >= spinEnd)
            break;
    }
    m_mutex.lock();
}

// Returns a fixed point in time, so going back to sleep after a fruitless wake does not lengthen
// the wait. No value means no limit.
std::optional<Clock::time_point> DeadlineAfter(DWORD milliseconds)
{
    if (milliseconds == INFINITE)
        return std::nullopt;
    return Clock::now() + std::chrono::milliseconds(milliseconds);
}

void Waiter::wake()
{
    // The flag is stored before m_sleeping is read, while sleep() stores m_sleeping before reading
    // the flag. In whatever order they interleave, at least one side sees the other, so the wake
    // is not missed.
    m_woken.store(true);
    if (m_sleeping.load()) {
        // Taking the mutex keeps the notification from falling between the sleeper's check of the
        // flag and its actual wait.
        std::lock_guard lock(m_mutex);
        m_cv.notify_one();
    }
}

bool Waiter::sleep(std::optional<Clock::time_point> deadline)
{
    auto spinEnd = Clock::now() + kSpinTime;
    // A near deadline shortens the spin, though the first clock check comes only after 64 looks.
    if (deadline)
        spinEnd = std::min(spinEnd, *deadline);
    for (unsigned i = 0;; ++i) {
        // Look before the exchange: a write per look would pull the line
        // away from the waker every time.
        if (m_woken.load(std::memory_order_relaxed) && m_woken.exchange(false))
            return true;
        if ((i & 63) == 63 && Clock::now() >= spinEnd)
            break;
        CpuRelax();
    }
    std::unique_lock lock(m_mutex);
    m_sleeping.store(true);
    bool woken;
    if (deadline)
        woken = m_cv.wait_until(lock, *deadline, [&] { return m_woken.load(); });
    else {
        m_cv.wait(lock, [&] { return m_woken.load(); });
        woken = true;
    }
    m_sleeping.store(false);
    // May also clear a wake that arrived just after a timeout, so the caller has to look at its
    // objects again whatever the result.
    m_woken.store(false);
    return woken;
}

void Waitable::attach(Waiter* waiter)
{
    std::lock_guard lock(m_waitersMutex);
    m_waiters.push_back(waiter);
}

void Waitable::detach(Waiter* waiter)
{
    std::lock_guard lock(m_waitersMutex);
    // Removes every occurrence, so an object listed twice in one wait is fully detached the first
    // time and the second call finds nothing.
    std::erase(m_waiters, waiter);
}

void Waitable::wakeWaiters()
{
    // Held while waking, so detach() cannot return, and the waiter on the stack cannot disappear,
    // during a wake.
    std::lock_guard lock(m_waitersMutex);
    for (Waiter* waiter : m_waiters)
        waiter->wake();
}

std::optional<std::size_t> WaitForAny(std::span<Waitable* const> objects, std::optional<Clock::time_point> deadline)
{
    Waiter waiter;
    // Attaching comes before the first look; an object signalled between a look and a later attach
    // would go unnoticed.
    for (Waitable* object : objects)
        object->attach(&waiter);
    std::optional<std::size_t> result;
    for (;;) {
        // Must precede the scan: a wake from an object already passed over then still ends the
        // coming sleep.
        waiter.reset();
        // The lowest ready index wins, and scanning stops there so that no second object is
        // acquired.
        for (std::size_t i = 0; i < objects.size() && !result; ++i)
            if (objects[i]->tryAcquire())
                result = i;
        if (result)
            break;
        // Tested after the scan, so a timeout of 0 still tries each object once.
        if (deadline && Clock::now() >= *deadline)
            break;
        waiter.sleep(deadline);
    }
    for (Waitable* object : objects)
        object->detach(&waiter);
    return result;
}

} // namespace zx::kernel32

using namespace zx::kernel32;

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr || waitAll) {
        // Waiting for all at once is not needed by anything in the system.
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Owns a reference to each object for the whole wait, as the raw pointers beside it do not;
    // another thread may close a handle meanwhile.
    std::vector<std::shared_ptr<Waitable>> held;
    std::vector<Waitable*> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = LookupHandleAs<Waitable>(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(object.get());
        held.push_back(std::move(object));
    }
    auto index = WaitForAny(objects, DeadlineAfter(milliseconds));
    // If the third handle is the one acquired, the result is WAIT_OBJECT_0 + 2.
    return index ? WAIT_OBJECT_0 + static_cast<DWORD>(*index) : WAIT_TIMEOUT;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
