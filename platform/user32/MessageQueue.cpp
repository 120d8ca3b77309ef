#include "platform/user32/MessageQueue.h"

#include <algorithm>

#include "platform/user32/WindowManager.h"

namespace zx::user32 {

namespace {

// About as long as a reply already on its way from another core takes;
// after that the waiter sleeps.
constexpr auto kHandoffSpin = std::chrono::microseconds(50);

// A reply or a next send from a partner running on another processor
// comes within this; later, the partner may be waiting for this processor.
constexpr auto kPartnerLate = std::chrono::microseconds(5);

// A sender in a stream sends its next message within a few microseconds
// of its reply; a longer gap means it is doing something else.
constexpr auto kStreamGap = std::chrono::microseconds(20);
// How long a stream of sends may hold the owner before posted messages,
// input and paint get their turn (a paint round opens every 16 ms).
constexpr auto kStreamTurn = std::chrono::milliseconds(2);

} // namespace

bool SpinBudget::another()
{
    zx::kernel32::CpuRelax();
    if ((++m_looks & 63) != 0)
        return true;
    const auto now = Clock::now();
    if (!m_started) {
        m_started = true;
        m_start = now;
        return true;
    }
    if (now - m_start >= m_spinTime)
        return false;
    if (m_partner && !m_moved && now - m_start >= kPartnerLate) {
        const int processor = zx::kernel32::CurrentProcessor();
        if (processor >= 0 && m_partner->load(std::memory_order_relaxed) == processor) {
            zx::kernel32::LeaveProcessor(processor);
            m_moved = true;
        }
    }
    return true;
}

std::shared_ptr<SentMessage> SentMessage::make(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    // A few kept per thread: sends nest while a sender serves the sends it
    // receives. Reuse spares a new block and its lines for every message.
    thread_local std::vector<std::shared_ptr<SentMessage>> t_spares;
    for (auto& spare : t_spares) {
        if (spare.use_count() != 1)
            continue;
        std::atomic_thread_fence(std::memory_order_acquire); // after the owner's last use
        spare->window = w;
        spare->message = m;
        spare->wParam = wp;
        spare->lParam = lp;
        spare->next = nullptr;
        spare->m_result = 0;
        spare->m_completed.store(false, std::memory_order_relaxed);
        spare->m_state.store(kPending, std::memory_order_relaxed);
        return spare;
    }
    auto fresh = std::make_shared<SentMessage>(w, m, wp, lp);
    if (t_spares.size() < 8)
        t_spares.push_back(fresh);
    return fresh;
}

bool ThreadQueue::spinForActivity()
{
    ownerProcessor.store(zx::kernel32::CurrentProcessor(), std::memory_order_relaxed);
    const OwnGatesOpenWhileWaiting open;
    return SpinUntil([this] { return m_activity.load(std::memory_order_acquire); }, kHandoffSpin);
}

bool ThreadQueue::enqueueSent(SentMessage* message)
{
    SentMessage* head = m_arrived.load();
    do {
        if (head == kClosed)
            return false;
        message->next = head;
    } while (!m_arrived.compare_exchange_weak(head, message));
    senderProcessor.store(zx::kernel32::CurrentProcessor(), std::memory_order_relaxed);
    notify();
    return true;
}

void ThreadQueue::takeArrived()
{
    if (m_arrived.load(std::memory_order_relaxed) == nullptr || m_arrived.load() == kClosed)
        return;
    appendArrived(m_arrived.exchange(nullptr));
}

void ThreadQueue::appendArrived(SentMessage* newestFirst)
{
    SentMessage* oldestFirst = nullptr;
    while (newestFirst) {
        SentMessage* next = newestFirst->next;
        newestFirst->next = oldestFirst;
        oldestFirst = newestFirst;
        newestFirst = next;
    }
    for (SentMessage* m = oldestFirst; m; m = m->next)
        m_sent.push_back(m);
    m_sentTaken.store(!m_sent.empty(), std::memory_order_relaxed);
}

bool ThreadQueue::hasSent()
{
    std::lock_guard lock(mutex);
    takeArrived();
    return !m_sent.empty();
}

bool ThreadQueue::serveSentMessages()
{
    if (sentWaiting())
        ownerProcessor.store(zx::kernel32::CurrentProcessor(), std::memory_order_relaxed);
    bool served = false;
    while (sentWaiting()) {
        SentMessage* message = nullptr;
        {
            std::lock_guard lock(mutex);
            takeArrived();
            if (m_sent.empty())
                break;
            message = m_sent.front();
            m_sent.pop_front();
            m_sentTaken.store(!m_sent.empty(), std::memory_order_relaxed);
        }
        served = true;
        WNDPROC proc = ProcedureOf(message->window, threadId);
        if (!proc) {
            message->complete(0); // destroyed between queuing and serving
            continue;
        }
        LRESULT result = proc(message->window, message->message, message->wParam, message->lParam);
        message->complete(result);
    }
    return served;
}

bool ThreadQueue::serveSentStream()
{
    if (!serveSentMessages())
        return false;
    const auto turnEnd = Clock::now() + kStreamTurn;
    const auto nextArrives = [this] {
        const OwnGatesOpenWhileWaiting open;
        return SpinUntil([this] { return sentWaiting(); }, kStreamGap, &senderProcessor);
    };
    // The clock every few messages: a stream's message comes every microsecond or so.
    for (unsigned served = 1; nextArrives(); ++served) {
        serveSentMessages();
        if ((served & 15) == 0 && Clock::now() >= turnEnd)
            break;
    }
    return true;
}

bool ThreadQueue::withdrawSent(SentMessage* message)
{
    std::lock_guard lock(mutex);
    takeArrived();
    auto it = std::find(m_sent.begin(), m_sent.end(), message);
    if (it == m_sent.end())
        return false;
    m_sent.erase(it);
    m_sentTaken.store(!m_sent.empty(), std::memory_order_relaxed);
    return true;
}

void ThreadQueue::abandonSentTo(HWND window)
{
    std::vector<SentMessage*> abandoned;
    {
        std::lock_guard lock(mutex);
        takeArrived();
        for (auto it = m_sent.begin(); it != m_sent.end();) {
            if ((*it)->window == window) {
                abandoned.push_back(*it);
                it = m_sent.erase(it);
            } else {
                ++it;
            }
        }
        m_sentTaken.store(!m_sent.empty(), std::memory_order_relaxed);
    }
    for (SentMessage* message : abandoned)
        message->complete(0);
}

bool ThreadQueue::enqueuePosted(const MSG& msg)
{
    {
        std::lock_guard lock(mutex);
        if (!m_alive)
            return false;
        posted.push_back(msg);
    }
    notify();
    return true;
}

bool ThreadQueue::enqueueInput(const InputMessage& message)
{
    {
        std::lock_guard lock(mutex);
        if (!m_alive)
            return false;
        // Moves not yet taken collapse into the latest, as on the platform:
        // a busy thread then finds one move, not a backlog.
        if (message.msg.message == WM_MOUSEMOVE && !input.empty() && input.back().msg.message == WM_MOUSEMOVE &&
            input.back().msg.hwnd == message.msg.hwnd)
            input.back() = message;
        else
            input.push_back(message);
    }
    notify();
    return true;
}

namespace {

bool IsPlainMove(const RawInput& raw)
{
    const auto* mouse = std::get_if<zx::display::MouseEvent>(&raw.event);
    return mouse && mouse->action == zx::display::MouseAction::Move;
}

} // namespace

bool ThreadQueue::enqueueRawInput(const RawInput& raw)
{
    {
        std::lock_guard lock(mutex);
        if (!m_alive)
            return false;
        // As with messages, moves not yet taken collapse into the latest
        // while nothing else (a button, a key) comes between them.
        if (IsPlainMove(raw) && !rawInput.empty() && IsPlainMove(rawInput.back()) &&
            rawInput.back().buttons == raw.buttons &&
            std::get<zx::display::MouseEvent>(rawInput.back().event).modifiers ==
                std::get<zx::display::MouseEvent>(raw.event).modifiers)
            rawInput.back() = raw;
        else
            rawInput.push_back(raw);
    }
    notify();
    return true;
}

void ThreadQueue::postQuit(int code)
{
    {
        std::lock_guard lock(mutex);
        quitPosted = true;
        quitCode = code;
    }
    notify();
}

void ThreadQueue::removePostedFor(HWND window)
{
    std::lock_guard lock(mutex);
    std::erase_if(posted, [&](const MSG& m) { return m.hwnd == window; });
    std::erase_if(input, [&](const InputMessage& m) { return m.msg.hwnd == window; });
    std::erase_if(timers, [&](const Timer& t) { return t.window == window; });
    timerCount.store(static_cast<int>(timers.size()));
}

void ThreadQueue::shutDown()
{
    std::deque<SentMessage*> abandoned;
    {
        std::lock_guard lock(mutex);
        m_alive = false;
        // Nothing is pushed after this; what was is abandoned with the rest.
        if (SentMessage* arrived = m_arrived.exchange(kClosed); arrived != kClosed)
            appendArrived(arrived);
        abandoned.swap(m_sent);
        m_sentTaken.store(false);
        posted.clear();
        input.clear();
        rawInput.clear();
        timers.clear();
        timerCount.store(0);
    }
    for (SentMessage* message : abandoned)
        message->complete(0);
}

bool ThreadQueue::alive()
{
    std::lock_guard lock(mutex);
    return m_alive;
}

namespace {

// Shuts the queue down when its thread ends: the thread's windows go away
// and every sender still waiting on them is released with 0.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        if (!queue)
            return;
        CloseSenderRunsOfThread(queue->threadId);
        queue->shutDown();
        ForgetWindowsOfThread(queue->threadId);
    }
};

thread_local QueueHolder t_queue;

} // namespace

DWORD CurrentThreadId()
{
    thread_local DWORD id = GetCurrentThreadId();
    return id;
}

std::shared_ptr<ThreadQueue> CurrentQueueShared()
{
    if (!t_queue.queue) {
        t_queue.queue = std::make_shared<ThreadQueue>(CurrentThreadId());
        RegisterQueue(t_queue.queue);
    }
    return t_queue.queue;
}

ThreadQueue& CurrentQueue() { return *CurrentQueueShared(); }

} // namespace zx::user32
