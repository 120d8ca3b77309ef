#pragma once
// Slots of a window's extra bytes that hold an object for the window's own
// thread (ControlState keeps its objects there). A slot's owner is named by
// the function that lets its object go, which also tells one kind of object
// from another. The window table calls it for a window that leaves while a
// slot still holds something (its thread ended before it was destroyed, or
// a procedure never let go), so nothing kept is lost or read after it went.
#include <vector>

#include "platform/user32/user32.h"

namespace zx::user32 {

using SlotDrop = void (*)(HWND window, LONG_PTR value);

// The slot's value when the window is this thread's and `owner` holds the
// slot; 0 otherwise.
LONG_PTR OwnedSlotValue(HWND window, int index, SlotDrop owner);
// Puts `value` in the slot for `owner` (0: the slot holds nothing any more).
// `previous` is what `owner` kept there before (0 if it held nothing); an
// object of another owner is let go by that owner. False, and nothing
// changed, when the window is not this thread's or has no such slot.
bool SetOwnedSlot(HWND window, int index, SlotDrop owner, LONG_PTR value, LONG_PTR& previous);

struct Window;
struct HeldSlot {
    SlotDrop drop;
    LONG_PTR value;
};
// With the manager's lock held: takes what a leaving window's slots hold.
void TakeHeldSlots(Window& w, std::vector<HeldSlot>& out);
// Without the lock, on the window's thread: lets it go.
void DropHeldSlots(HWND window, const std::vector<HeldSlot>& held);

} // namespace zx::user32
