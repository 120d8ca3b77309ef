// Sends to another thread's control that run on the sending thread: which
// windows allow it (their control opened a gate, and nothing in front of
// the control's procedure would act on the message), remembered per
// sending thread while the window table holds.
#include <array>
#include <utility>
#include <vector>

#include "platform/user32/SenderRunGate.h"
#include "platform/user32/WindowManager.h"
#include "platform/user32/extensions.h"

namespace zx::user32 {
namespace {

Window* OwnWindow(HWND window)
{
    Window* w = Find(window);
    return w && w->threadId == CurrentThreadId() ? w : nullptr;
}

// The last window this thread sent to that is another thread's, as it was
// at a count of table changes.
struct SenderRunTarget {
    HWND window = nullptr;
    std::uint64_t tableChanges = 0;
    std::shared_ptr<SenderRunGate> gate; // null: every send is queued
    FrontProcedure front;                // procedure null: none in front
    // The front's answers for the messages asked so far.
    struct Answer {
        UINT message;
        bool passesOn;
    };
    std::array<Answer, 8> answers{};
    std::size_t answerCount = 0;
};
thread_local SenderRunTarget t_target;

// The same window and count, and whether it had a gate, in plain words:
// every send to another thread looks at them, and a type with nothing to
// construct or destroy costs its access no call. Initial-exec: the
// platform is linked into programs, never loaded later.
struct SenderRunGlance {
    HWND window = nullptr;
    std::uint64_t tableChanges = 0;
    bool gate = false;
};
[[gnu::tls_model("initial-exec")]] thread_local SenderRunGlance t_glance;

// The gates of this thread's controls, which it holds but while it waits;
// the flag spares every wait of a thread without any a look at the list.
thread_local std::vector<std::shared_ptr<SenderRunGate>> t_ownGates;
[[gnu::tls_model("initial-exec")]] thread_local bool t_hasOwnGates = false;

void LookUpTarget(SenderRunTarget& target, HWND window)
{
    auto lock = Lock();
    target = {};
    target.window = window;
    target.tableChanges = Manager().tableChanges.load();
    Window* w = Find(window);
    if (!w || w->threadId == CurrentThreadId() || w->destroying || !w->senderRun)
        return;
    if (w->proc == w->senderRun->procedure) {
        target.gate = w->senderRun;
    } else if (w->front.procedure == w->proc && w->front.behind == w->senderRun->procedure && w->front.passesOn) {
        target.gate = w->senderRun;
        target.front = w->front;
    }
}

bool FrontPassesOn(SenderRunTarget& target, UINT message)
{
    if (target.front.procedure == nullptr)
        return true;
    for (std::size_t i = 0; i < target.answerCount; ++i)
        if (target.answers[i].message == message)
            return target.answers[i].passesOn;
    const bool passes = target.front.passesOn(target.front.context, message);
    if (target.answerCount < target.answers.size())
        target.answers[target.answerCount++] = {message, passes};
    return passes;
}

} // namespace

bool RunOnSender(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const std::atomic<std::uint64_t>& changes = Manager().tableChanges;
    SenderRunGlance& glance = t_glance;
    if (glance.window == window && glance.tableChanges == changes.load(std::memory_order_acquire) && !glance.gate)
        return false;
    SenderRunTarget& target = t_target;
    if (target.window != window || target.tableChanges != changes.load(std::memory_order_acquire))
        LookUpTarget(target, window);
    glance = {target.window, target.tableChanges, target.gate != nullptr};
    if (!target.gate || !FrontPassesOn(target, message))
        return false;
    return target.gate->tryRun(message, wParam, lParam, result, changes, target.tableChanges);
}

void OpenToSenders(HWND window, std::shared_ptr<SenderRunGate> gate)
{
    auto lock = Lock();
    if (Window* w = OwnWindow(window)) {
        gate->holdForOwner();
        t_ownGates.push_back(gate);
        t_hasOwnGates = true;
        w->senderRun = std::move(gate);
        Manager().tableChanges.fetch_add(1);
    }
}

OwnGatesOpenWhileWaiting::OwnGatesOpenWhileWaiting()
{
    if (!t_hasOwnGates)
        return;
    std::vector<std::shared_ptr<SenderRunGate>>& gates = t_ownGates;
    std::erase_if(gates, [](const std::shared_ptr<SenderRunGate>& gate) { return gate->closed(); });
    t_hasOwnGates = !gates.empty();
    for (const auto& gate : gates)
        gate->openForWait();
}

OwnGatesOpenWhileWaiting::~OwnGatesOpenWhileWaiting()
{
    if (!t_hasOwnGates)
        return;
    for (const auto& gate : t_ownGates)
        gate->closeAfterWait();
}

void SetFrontProcedure(HWND window, const FrontProcedure& front)
{
    auto lock = Lock();
    Window* w = OwnWindow(window);
    if (!w || (w->front.procedure == front.procedure && w->front.behind == front.behind &&
               w->front.passesOn == front.passesOn && w->front.context == front.context))
        return;
    w->front = front;
    Manager().tableChanges.fetch_add(1);
}

void CloseSenderRunsOfThread(DWORD threadId)
{
    std::vector<std::shared_ptr<SenderRunGate>> gates;
    {
        auto lock = Lock();
        for (auto& [handle, w] : Manager().windows)
            if (w->threadId == threadId && w->senderRun)
                gates.push_back(w->senderRun);
    }
    // Outside the lock: a run in progress may need it to finish.
    for (const auto& gate : gates)
        gate->close();
}

} // namespace zx::user32
