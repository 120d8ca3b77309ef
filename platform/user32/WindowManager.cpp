/*
 * Keeps the shared window table and answers from it where a window lies on the screen, how much of
 * it can show, what is stacked above it and which procedure it runs. The geometry walks parent
 * handles through Find, so its callers hold the lock throughout. Invalidation runs down the tree:
 * each window clips the part to itself, records it in its update box or frame flag and wakes its
 * thread's queue. Removing a thread's windows bumps the change count, which makes the procedures
 * cached per thread stale.
 */
#include "platform/user32/WindowManager.h"

#include <algorithm>

#include "platform/display/Display.h"
#include "platform/user32/ControlSlots.h"

namespace zx::user32 {

WindowManager& Manager()
{
    // Never destroyed: threads ending after main still unregister here.
    static WindowManager* manager = new WindowManager;
    return *manager;
}

ManagerLock Lock() { return ManagerLock(Manager().mutex); }

// The table owns the window, so the pointer is good only while the lock is held and the window
// stays in the table.
Window* Find(HWND window)
{
    auto& windows = Manager().windows;
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : it->second.get();
}

// Each ancestor adds its own position and its client area's offset within it: a child at left 10,
// in a parent at 100 whose client area starts at 4, is at 114 on the screen.
RECT ScreenRectOf(const Window& w)
{
    RECT r = w.rect;
    for (Window* p = Find(w.parent); p; p = Find(p->parent))
        OffsetRect(&r, p->rect.left + p->client.left, p->rect.top + p->client.top);
    return r;
}

RECT ClientScreenRectOf(const Window& w)
{
    RECT r = w.client;
    RECT window = ScreenRectOf(w);
    OffsetRect(&r, window.left, window.top);
    return r;
}

RECT ClientRectOf(const Window& w) { return {0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top}; }

bool IsShown(const Window& w)
{
    for (const Window* p = &w; p; p = Find(p->parent))
        if (!(p->style & WS_VISIBLE))
            return false;
    return true;
}

bool IsUnderLockedWindow(const Window& w)
{
    HWND locked = Manager().locked;
    if (!locked)
        return false;
    for (const Window* p = &w; p; p = Find(p->parent))
        if (p->handle == locked)
            return true;
    return false;
}

// Hidden or locked windows give the empty box before any geometry is done. Otherwise the window's
// whole rectangle, frame included, is cut down by one ancestor's client area after another and
// last by the screen.
RECT VisibleBoxOf(const Window& w)
{
    RECT box{};
    if (!IsShown(w) || IsUnderLockedWindow(w))
        return box;
    const auto screen = zx::display::CurrentDisplay().size();
    RECT bounds{0, 0, screen.width, screen.height};
    box = ScreenRectOf(w);
    for (Window* p = Find(w.parent); p; p = Find(p->parent)) {
        RECT r = ClientScreenRectOf(*p);
        IntersectRect(&box, &box, &r);
    }
    IntersectRect(&box, &box, &bounds);
    return box;
}

RECT VisibleClientBoxOf(const Window& w)
{
    RECT box = VisibleBoxOf(w);
    RECT client = ClientScreenRectOf(w);
    IntersectRect(&box, &box, &client);
    return box;
}

Window* TopLevelOf(Window* w)
{
    while (w && w->parent)
        w = Find(w->parent);
    return w;
}

std::vector<RECT> WindowsAboveOf(const Window& w)
{
    std::vector<RECT> above;
    for (const Window* level = &w; level; level = Find(level->parent)) {
        const Window* parent = Find(level->parent);
        const std::vector<HWND>& siblings = parent ? parent->children : Manager().topLevel;
        // Siblings are kept bottom to top, so those after this level's own entry are the ones
        // above it. The same is done for each ancestor, whose higher siblings cover w as well.
        auto it = std::find(siblings.begin(), siblings.end(), level->handle);
        if (it == siblings.end())
            continue;
        for (++it; it != siblings.end(); ++it)
            if (const Window* sibling = Find(*it); sibling && (sibling->style & WS_VISIBLE))
                above.push_back(ScreenRectOf(*sibling));
    }
    return above;
}

namespace {

void Wake(Window& w)
{
    if (w.queue) {
        // Set before the notify, so that the thread finds the flag when it wakes.
        w.queue->maybePaint.store(true);
        w.queue->notify();
    }
}

// A part already waiting for its paint, its thread told so, needs no
// second wake: the round that paints it comes anyway (and another thread
// invalidating row after row would wake it for nothing every time).
bool ToldOfPaint(const Window& w, bool partInvalid) { return partInvalid && w.queue && w.queue->maybePaint.load(); }

// Called before either flag is set: only a window with nothing pending gets a new sequence number,
// and further invalidations keep the older one.
void NoteInvalid(Window& w)
{
    if (!w.invalid && !w.frameInvalid)
        w.invalidSince = ++Manager().invalidationSequence;
}

// rect in w's client coordinates.
void MarkInvalid(Window& w, const RECT& rect, bool erase)
{
    RECT client = ClientRectOf(w);
    RECT part;
    if (!IntersectRect(&part, &rect, &client))
        return;
    NoteInvalid(w);
    // Asked before `invalid` is set below; afterwards a first invalidation would look like one
    // already told, and the thread would not be woken.
    const bool told = ToldOfPaint(w, w.invalid);
    // The box only grows here: {0,0,10,10} joined with {50,50,60,60} becomes {0,0,60,60}, the
    // untouched middle included.
    if (w.invalid)
        UnionRect(&w.update, &w.update, &part);
    else {
        w.update = part;
        w.invalid = true;
    }
    w.erase = w.erase || erase;
    if (!told)
        Wake(w);
}

// This and InvalidateWindowTree call each other, going one level down the tree each round, and a
// branch ends where the part misses the window.
void InvalidateTree(Window& w, const RECT& rect, bool erase);

// rect in w's window coordinates: the frame where it reaches it, the
// client area (and children) where it covers that.
void InvalidateWindowTree(Window& w, const RECT& rect, bool erase)
{
    RECT whole{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    RECT part;
    if (!IntersectRect(&part, &rect, &whole))
        return;
    RECT inClient;
    IntersectRect(&inClient, &part, &w.client);
    // Some of the part lies outside the client area, so the frame is touched. With a client area
    // of {4,20,96,96}, the part {0,0,50,50} leaves {4,20,50,50} inside: the frame is marked, and
    // the client area gets {0,0,46,30} below.
    if (!EqualRect(&inClient, &part) && !EqualRect(&w.client, &whole)) {
        NoteInvalid(w);
        const bool told = ToldOfPaint(w, w.frameInvalid);
        w.frameInvalid = true;
        if (!told)
            Wake(w);
    }
    if (!IsRectEmpty(&inClient)) {
        OffsetRect(&inClient, -w.client.left, -w.client.top);
        InvalidateTree(w, inClient, erase);
    }
}

// Each visible child of w with the part of rect (w's client coordinates)
// in the child's window coordinates.
template <typename Invalidate>
void ForEachVisibleChild(Window& w, const RECT& rect, Invalidate invalidate)
{
    for (HWND childHandle : w.children) {
        Window* child = Find(childHandle);
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        RECT inChild = rect;
        OffsetRect(&inChild, -child->rect.left, -child->rect.top);
        invalidate(*child, inChild);
    }
}

// rect in w's client coordinates.
void InvalidateTree(Window& w, const RECT& rect, bool erase)
{
    MarkInvalid(w, rect, erase);
    // Children are erased whatever `erase` says for w, since the parent's drawing may have covered
    // them.
    ForEachVisibleChild(w, rect, [](Window& child, const RECT& part) { InvalidateWindowTree(child, part, true); });
}

} // namespace

void RepaintChildrenUnderLocked(Window& w, const RECT& rect)
{
    ForEachVisibleChild(w, rect,
                        [](Window& child, const RECT& part) { InvalidateWindowPartLocked(child, part, true); });
}

// Shifted to window coordinates, the part is clipped to the whole window first, so one reaching
// past the client area marks the frame too.
void InvalidateLocked(Window& w, const RECT& rect, bool erase)
{
    RECT inWindow = rect;
    OffsetRect(&inWindow, w.client.left, w.client.top);
    InvalidateWindowPartLocked(w, inWindow, erase);
}

void InvalidateWindowPartLocked(Window& w, const RECT& rect, bool erase) { InvalidateWindowTree(w, rect, erase); }

// Takes the lock itself, so it is called without it. Hidden top-level windows are passed over with
// all their children.
void InvalidateEverything()
{
    auto lock = Lock();
    for (HWND handle : Manager().topLevel)
        if (Window* w = Find(handle); w && (w->style & WS_VISIBLE))
            InvalidateWindowTree(*w, RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top}, true);
}

WNDPROC ProcedureOf(HWND window, DWORD threadId)
{
    // The owner serving a stream of sends asks for the same window each
    // time; the lock it would take is the one the senders need.
    struct Cached {
        HWND window = nullptr;
        DWORD threadId = 0;
        std::uint64_t tableChanges = 0;
        WNDPROC proc = nullptr;
    };
    thread_local Cached cached;
    const std::uint64_t changes = Manager().tableChanges.load(std::memory_order_acquire);
    if (cached.window == window && cached.threadId == threadId && cached.tableChanges == changes && window)
        return cached.proc;
    auto lock = Lock();
    Window* w = Find(window);
    // "None" is remembered too: a thread sending a stream to another
    // thread's window asks here first and must not take the lock each time.
    WNDPROC proc = w && w->threadId == threadId ? w->proc : nullptr;
    // The count is read again under the lock, where it is bumped, so it belongs to the procedure
    // just found. The one read above may already be older.
    cached = {window, threadId, Manager().tableChanges.load(std::memory_order_relaxed), proc};
    return proc;
}

void RegisterQueue(const std::shared_ptr<ThreadQueue>& queue)
{
    auto lock = Lock();
    Manager().queues.push_back(queue);
}

std::shared_ptr<ThreadQueue> MainQueue()
{
    auto lock = Lock();
    // Queues stand in the order they registered; those gone or no longer alive are skipped, so the
    // answer is the first one still living.
    for (auto& weak : Manager().queues)
        if (auto queue = weak.lock(); queue && queue->alive())
            return queue;
    return nullptr;
}

void ForgetWindowsOfThread(DWORD threadId)
{
    bool removed = false;
    std::vector<std::pair<HWND, std::vector<HeldSlot>>> held;
    {
        auto lock = Lock();
        auto& m = Manager();
        std::vector<HWND> gone;
        for (auto& [handle, w] : m.windows)
            if (w->threadId == threadId)
                gone.push_back(handle);
        // The handles were gathered first, as erasing would upset the walk over the table. Each
        // window is unlinked from its parent, the top level and the focus, active, capture and
        // locked slots while all are still in the table, so a parent that goes too is still found.
        for (HWND handle : gone) {
            Window* w = Find(handle);
            TakeHeldSlots(*w, held.emplace_back(handle, std::vector<HeldSlot>{}).second);
            if (Window* parent = Find(w->parent))
                std::erase(parent->children, handle);
            std::erase(m.topLevel, handle);
            for (HWND* slot : {&m.focus, &m.active, &m.capture, &m.locked})
                if (*slot == handle)
                    *slot = nullptr;
        }
        for (HWND handle : gone)
            m.windows.erase(handle);
        // Bumped before the lock is let go, so a procedure cached for one of these windows is not
        // used again once its thread sees the new count.
        m.tableChanges.fetch_add(1);
        std::erase_if(m.queues, [&](const std::weak_ptr<ThreadQueue>& q) {
            auto queue = q.lock();
            return !queue || queue->threadId == threadId;
        });
        removed = !gone.empty();
    }
    // The objects the windows kept go with their thread, which is this one.
    for (const auto& [window, slots] : held)
        DropHeldSlots(window, slots);
    // Only after the block above has released the lock, which this call takes again.
    if (removed)
        InvalidateEverything();
}

} // namespace zx::user32
