/*
 * Keeps an object's address in a window's extra bytes and records beside it which drop function
 * owns that slot. The owned-slot calls act on the calling thread's own windows and do their
 * lookups under the manager's lock. Letting an object go happens after that lock is released. A
 * leaving window is emptied in two steps: TakeHeldSlots under the lock, then DropHeldSlots without
 * it.
 */
#include "platform/user32/ControlSlots.h"

#include <algorithm>
#include <utility>

#include "platform/user32/WindowManager.h"

namespace zx::user32 {
namespace {

Window* OwnWindow(HWND window)
{
    Window* w = Find(window);
    return w && w->threadId == CurrentThreadId() ? w : nullptr;
}

} // namespace

LONG_PTR OwnedSlotValue(HWND window, int index, SlotDrop owner)
{
    auto lock = Lock();
    Window* w = OwnWindow(window);
    if (!w)
        return 0;
    auto held = std::find_if(w->heldSlots.begin(), w->heldSlots.end(),
                             [&](const Window::HeldSlotOwner& s) { return s.index == index && s.drop == owner; });
    LONG_PTR* slot = ExtraSlot(*w, index);
    return held != w->heldSlots.end() && slot ? *slot : 0;
}

bool SetOwnedSlot(HWND window, int index, SlotDrop owner, LONG_PTR value, LONG_PTR& previous)
{
    previous = 0;
    HeldSlot other{nullptr, 0};
    {
        auto lock = Lock();
        Window* w = OwnWindow(window);
        LONG_PTR* slot = w ? ExtraSlot(*w, index) : nullptr;
        if (!slot)
            return false;
        auto held = std::find_if(w->heldSlots.begin(), w->heldSlots.end(),
                                 [&](const Window::HeldSlotOwner& s) { return s.index == index; });
        if (held != w->heldSlots.end()) {
            if (held->drop == owner)
                previous = *slot;
            else
                other = {held->drop, *slot};
            // The old entry goes even when the owner stays the same, so an index never gets two
            // entries.
            w->heldSlots.erase(held);
        }
        *slot = value;
        if (value != 0)
            w->heldSlots.push_back({index, owner});
    }
    if (other.drop && other.value)
        other.drop(window, other.value);
    return true;
}

void TakeHeldSlots(Window& w, std::vector<HeldSlot>& out)
{
    for (const Window::HeldSlotOwner& s : w.heldSlots)
        if (LONG_PTR* slot = ExtraSlot(w, s.index); slot && *slot)
            out.push_back({s.drop, std::exchange(*slot, 0)});
    w.heldSlots.clear();
}

void DropHeldSlots(HWND window, const std::vector<HeldSlot>& held)
{
    for (const HeldSlot& h : held)
        h.drop(window, h.value);
}

} // namespace zx::user32
