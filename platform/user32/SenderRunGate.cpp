#include "platform/user32/SenderRunGate.h"

#include <thread>

#include "platform/kernel32/KernelObject.h"
#include "platform/user32/MessageQueue.h"

namespace zx::user32 {
namespace {

// A sender holds the gate for one message of the control's: a spin covers
// it; beyond that the sender was preempted and must get the processor.
constexpr int kSpinsBeforeYield = 200;

} // namespace

void SenderRunGate::holdForOwner()
{
    acquire(CurrentThreadId());
    m_ownerHolds = true;
}

void SenderRunGate::openForWait()
{
    if (!m_ownerHolds || closed())
        return;
    m_ownerHolds = false;
    m_openForWait = true;
    release();
}

void SenderRunGate::closeAfterWait()
{
    if (!m_openForWait)
        return;
    m_openForWait = false;
    acquire(CurrentThreadId());
    m_ownerHolds = true;
}

void SenderRunGate::acquire(DWORD thread)
{
    DWORD free = 0;
    if (m_holder.compare_exchange_strong(free, thread, std::memory_order_acquire))
        return;
    // Senders that see this queue instead: the control's thread is not
    // held up by a stream of them.
    m_ownerWaiting.store(true);
    for (int spins = 0;; ++spins) {
        free = 0;
        if (m_holder.load(std::memory_order_relaxed) == 0 &&
            m_holder.compare_exchange_weak(free, thread, std::memory_order_acquire))
            break;
        if (spins < kSpinsBeforeYield)
            zx::kernel32::CpuRelax();
        else
            std::this_thread::yield();
    }
    m_ownerWaiting.store(false);
}

void SenderRunGate::close()
{
    closeToNewRuns();
    // Held by this thread (the control's own, as it is at any time but a
    // wait), no sender is inside; otherwise one that started before is
    // let finish.
    const DWORD self = CurrentThreadId();
    if (m_holder.load(std::memory_order_relaxed) == self)
        return;
    acquire(self);
    release();
}

bool SenderRunGate::tryRun(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                           const std::atomic<std::uint64_t>& tableChanges, std::uint64_t seen)
{
    if (m_ownerWaiting.load(std::memory_order_relaxed) || m_holder.load(std::memory_order_relaxed) != 0)
        return false;
    DWORD free = 0;
    if (!m_holder.compare_exchange_strong(free, CurrentThreadId(), std::memory_order_acquire))
        return false;
    bool ran = false;
    if (!m_closed.load() && tableChanges.load() == seen)
        ran = m_run(m_control, message, wParam, lParam, result);
    release();
    return ran;
}

} // namespace zx::user32
