#pragma once
// A control that lets another thread's sends of some of its messages run
// on the sending thread, under the control's own lock, instead of waiting
// for its thread to take them off its queue. The messages are the control's
// to choose: those that touch only its own state and call only window
// functions that are safe from any thread and send nothing (invalidating,
// reading a style), and that notify no one.
//
// The control's thread holds the lock itself at all times but while it
// waits for messages (spinning or asleep, in GetMessage, a message-aware
// wait, its own send's wait), where it runs no code: a send runs on the
// sender only where the control's thread would have served it, and
// between two things that thread does itself, nothing changes the control.
// A wait inside one of the control's own handlers (a notification's
// receiver in a modal loop) opens it too, as such a wait always served
// sends to the control.
//
// A sender never waits for the lock: held, or with the control's thread
// waiting to take it back, the send goes the usual way through the queue.
// Closed (the window is being destroyed, its thread ends), it runs nothing
// any more.
#include <atomic>

#include "platform/user32/user32.h"

namespace zx::user32 {

class SenderRunGate {
public:
    // Runs a message on a sender, the gate held; false when the control
    // declines it, before it changed anything (it is then queued).
    using Run = bool (*)(void* control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    SenderRunGate(WNDPROC procedure, void* control, Run run) : procedure(procedure), m_control(control), m_run(run) {}
    SenderRunGate(const SenderRunGate&) = delete;
    SenderRunGate& operator=(const SenderRunGate&) = delete;

    // The control's thread: held from the gate's making, given up only
    // while that thread waits for messages, and taken back before it does
    // anything else.
    void holdForOwner();
    void openForWait();
    void closeAfterWait();
    bool closed() const { return m_closed.load(std::memory_order_relaxed); }

    // No sender starts a run after this; one may still be running.
    void closeToNewRuns() { m_closed.store(true); }
    // No sender runs any more once this returns: for the control's end, on
    // its thread.
    void close();

    // A sender's try. `tableChanges` must still read `seen` once the gate
    // is held: the window kept the procedures the sender checked.
    bool tryRun(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                const std::atomic<std::uint64_t>& tableChanges, std::uint64_t seen);

    // The control's window procedure, which the gate stands for: a window
    // running another one in front of it runs it only through that one.
    const WNDPROC procedure;

private:
    void acquire(DWORD thread);
    void release() { m_holder.store(0, std::memory_order_release); }

    alignas(64) std::atomic<DWORD> m_holder{0}; // a thread's id, 0: free
    bool m_ownerHolds = false;                  // the control's thread's own
    bool m_openForWait = false;                 // the control's thread's own
    std::atomic<bool> m_ownerWaiting{false};
    std::atomic<bool> m_closed{false};
    void* const m_control;
    const Run m_run;
};

} // namespace zx::user32
