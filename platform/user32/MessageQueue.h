#pragma once
// One message queue per thread that uses windows. Two paths reach it and the
// code keeps them apart:
//  - the send path (request and reply): a SentMessage waits in `sent` until
//    the owner thread serves it; the sender sleeps on the message itself;
//  - the post path (fire and forget): a MSG appended to `posted` or `input`;
//    the display's events wait in `rawInput` until the owner takes them and
//    only then become input messages of the window they reach at that time.
// The queue is a Waitable whose signal means "something changed": waiters
// re-check their own condition after every wake, so no change is missed.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/kernel32/KernelObject.h"
#include "platform/user32/RawInput.h"
#include "platform/user32/user32.h"

namespace zx::user32 {

using zx::kernel32::Clock;

class SentMessage final : public zx::kernel32::Waitable {
public:
    SentMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) : window(w), message(m), wParam(wp), lParam(lp) {}
    // A sender reuses its messages: the thread's next one, fresh, for
    // which nobody else holds a reference any more.
    static std::shared_ptr<SentMessage> make(HWND w, UINT m, WPARAM wp, LPARAM lp);
    bool tryAcquire() override { return done(); }
    bool done() const { return m_state.load(std::memory_order_acquire) == kDone; }
    // Called exactly once, by the thread that took the message off the
    // queue (served, or abandoned because its window or thread went away).
    // Queues hold messages by plain pointer: the sender's reference keeps
    // one alive until it has seen the reply and, if it said it might
    // sleep, until the completer is through with the wake.
    void complete(LRESULT value)
    {
        m_result = value;
        // A spinning sender sees the state by itself, and the message may be
        // gone right after: only one that may have gone to sleep is woken.
        if (m_state.exchange(kDone) == kSenderMaySleep) {
            wakeWaiters();
            m_completed.store(true, std::memory_order_release);
        }
    }
    // Before the sender sleeps on the message; false when the reply is
    // there already. One word for both sides: either the sender sees the
    // reply or the completer sees that it must wake the sender.
    bool senderMaySleep()
    {
        int expected = kPending;
        return m_state.compare_exchange_strong(expected, kSenderMaySleep);
    }
    // For a sender that said it might sleep, once done(): the completer may
    // still be waking it.
    void awaitCompleter() const
    {
        while (!m_completed.load(std::memory_order_acquire))
            zx::kernel32::CpuRelax();
    }
    LRESULT result() const { return m_result; }

    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // The link of the queue's list of new arrivals; the sender's reference
    // keeps the message alive while it is there.
    SentMessage* next = nullptr;

private:
    static constexpr int kPending = 0, kSenderMaySleep = 1, kDone = 2;
    std::atomic<int> m_state{kPending};
    std::atomic<bool> m_completed{false};
    LRESULT m_result = 0;
};

struct InputMessage {
    MSG msg;
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool leftButton = false;
    bool rightButton = false;
};

struct Timer {
    HWND window;
    UINT_PTR id;
    std::chrono::milliseconds period;
    TIMERPROC proc;
    Clock::time_point due;
};

class ThreadQueue final : public zx::kernel32::Waitable {
public:
    explicit ThreadQueue(DWORD threadId) : threadId(threadId) {}
    bool tryAcquire() override { return m_activity.exchange(false); }
    // Spins for a short while for a change before the caller goes to sleep
    // in a wait: a stream of sends then never pays for a sleep and a wake.
    bool spinForActivity();
    void notify()
    {
        // Already flagged and not yet seen: writing it again would only
        // take the line from an owner that is looking at it.
        if (!m_activity.load())
            m_activity.store(true);
        if (m_ownerMaySleep.load())
            wakeWaiters();
    }
    // Brackets the owner's sleeping waits on this queue. Paired with
    // m_activity as in SentMessage: a change either is seen by the owner's
    // look before sleeping, or sees the flag and wakes it.
    void ownerMaySleep(bool may) { m_ownerMaySleep.store(may); }

    // --- send path ---
    // False when the queue's thread has ended; the message is then not queued.
    bool enqueueSent(SentMessage* message);
    // Serves every message waiting in `sent`, on the owner thread. Returns
    // whether any was served.
    bool serveSentMessages();
    // The same, then, when something was served, keeps serving the sender's
    // next messages as they come (a capture sends seven a row) for up to a
    // couple of milliseconds, so a stream of sends does not go round the
    // whole retrieval for each one. For retrieval and message waits; a
    // sender waiting for its own reply uses serveSentMessages.
    bool serveSentStream();
    // Completes with 0 the waiting messages for a window being destroyed.
    void abandonSentTo(HWND window);
    // Takes back a message not yet taken by the owner; false if it was.
    bool withdrawSent(SentMessage* message);
    bool hasSent();
    // Cheap look, without the lock, for the owner's spin loops.
    bool sentWaiting() const
    {
        SentMessage* arrived = m_arrived.load();
        return (arrived != nullptr && arrived != kClosed) || m_sentTaken.load(std::memory_order_relaxed);
    }

    // --- post path ---
    bool enqueuePosted(const MSG& msg);
    bool enqueueInput(const InputMessage& input);
    bool enqueueRawInput(const RawInput& raw);
    void postQuit(int code);
    void removePostedFor(HWND window);

    // The thread is ending: nothing more is queued, waiting senders get 0.
    void shutDown();
    bool alive();

    const DWORD threadId;
    // Where the owner and the latest sender last ran, for SpinUntil. Apart
    // from what senders write, as is what the owner alone writes (below):
    // every line both threads write moves between their processors.
    alignas(64) std::atomic<int> ownerProcessor{-1};
    alignas(64) std::atomic<int> senderProcessor{-1};
    zx::kernel32::SpinThenBlockMutex mutex; // guards everything below
    std::deque<MSG> posted;
    std::deque<InputMessage> input; // messages whose window is chosen
    std::deque<RawInput> rawInput;  // display events, oldest first
    std::vector<Timer> timers;
    bool quitPosted = false;
    int quitCode = 0;

    // Set (under the manager's lock) when one of the thread's windows became
    // invalid, cleared when a look for a window to paint found none: the
    // idle path of a busy queue then skips that look and its lock.
    std::atomic<bool> maybePaint{false};
    std::atomic<int> timerCount{0};

    // Owner thread only.
    alignas(64) Clock::time_point nextPaint{};
    bool paintRoundOpen = false;
    std::uint64_t paintRoundLimit = 0;

private:
    // Moves what senders pushed onto m_arrived, oldest first, to m_sent.
    // With the lock held.
    void takeArrived();
    void appendArrived(SentMessage* newestFirst);

    // Sent messages: senders push onto m_arrived without a lock, newest
    // first (kClosed once the thread has ended); the owner takes the list
    // under the lock into m_sent. A sender then touches one word of the
    // queue per message, the one the owner watches.
    static inline SentMessage* const kClosed = reinterpret_cast<SentMessage*>(alignof(SentMessage));
    alignas(64) std::atomic<SentMessage*> m_arrived{nullptr};
    alignas(64) std::atomic<bool> m_activity{false};
    std::atomic<bool> m_ownerMaySleep{false};
    alignas(64) std::deque<SentMessage*> m_sent; // under the lock
    std::atomic<bool> m_sentTaken{false};        // !m_sent.empty()
    bool m_alive = true;
};

// Spins, with a pause between looks, until `ready` holds (true) or the spin
// time of a handoff is over (false). `partnerProcessor`, when given, is
// where the thread that will make `ready` true last ran: a spinner that
// finds itself on that very processor, the partner not running, moves away
// instead of waiting for a thread that cannot run while it spins.
// The clock is first read after a few dozen looks: most handoffs are over
// by then, and a read of it costs as much as the handoff on these machines.
class SpinBudget {
public:
    SpinBudget(std::chrono::nanoseconds spinTime, const std::atomic<int>* partnerProcessor)
        : m_spinTime(spinTime), m_partner(partnerProcessor)
    {
    }
    // Called between looks; false once the spin time is over.
    bool another();

private:
    std::chrono::nanoseconds m_spinTime;
    const std::atomic<int>* m_partner;
    unsigned m_looks = 0;
    bool m_started = false;
    bool m_moved = false;
    Clock::time_point m_start{};
};

template <class Ready>
bool SpinUntil(Ready&& ready, std::chrono::nanoseconds spinTime, const std::atomic<int>* partnerProcessor = nullptr)
{
    SpinBudget budget(spinTime, partnerProcessor);
    for (;;) {
        if (ready())
            return true;
        if (!budget.another())
            return false;
    }
}

// The calling thread's id, asked of the system once per thread.
DWORD CurrentThreadId();

// The calling thread's queue, made on first use and shut down when the
// thread ends.
ThreadQueue& CurrentQueue();
std::shared_ptr<ThreadQueue> CurrentQueueShared();

} // namespace zx::user32
