#pragma once
// The state of a drop-down list without a window: its items and the current
// one (a list box's model), whether the list is dropped, and the item the
// dropped list points at, which becomes current only when it is chosen.
#include "platform/user32/ListBoxModel.h"

namespace zx::user32 {

class ComboBoxModel {
public:
    ListBoxModel& items() { return m_items; }
    const ListBoxModel& items() const { return m_items; }
    int current() const { return m_items.current(); }
    bool dropped() const { return m_dropped; }
    // The item marked in the dropped list (the current one while closed).
    int pointed() const { return m_dropped ? m_pointed : current(); }

    // Closed: the current item moves by `delta`, kept inside the list;
    // dropped: the marked one does. True when it changed.
    bool step(int delta);
    // To the first or the last item, the same way.
    bool stepToEnd(bool last);
    // The next item after the marked one (wrapping) that begins with
    // prefix, the same way as a step; false when none does.
    bool stepToItemStartingWith(std::string_view prefix);
    // Dropped: marks an item (one out of range is ignored).
    void point(int index);

    void drop();
    // The list goes; with accept the marked item becomes current. True
    // when the current item changed.
    bool close(bool accept);

private:
    bool moveTo(int index);

    ListBoxModel m_items;
    bool m_dropped = false;
    int m_pointed = -1;
};

} // namespace zx::user32
