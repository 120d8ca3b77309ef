/*
 * Steps, jumps and prefix searches all end in moveTo, which shifts the mark while the list is
 * dropped and the items' selection otherwise; close can make the mark the selection.
 */
#include "platform/user32/ComboBoxModel.h"

#include <algorithm>

namespace zx::user32 {

bool ComboBoxModel::moveTo(int index)
{
    // An empty list would give std::clamp a high bound of -1, below its low one, which is
    // undefined.
    if (m_items.count() == 0)
        return false;
    index = std::clamp(index, 0, m_items.count() - 1);
    if (m_dropped) {
        const bool changed = index != m_pointed;
        m_pointed = index;
        return changed;
    }
    const bool changed = index != current();
    m_items.select(index);
    return changed;
}

bool ComboBoxModel::step(int delta)
{
    const int from = pointed();
    // With nothing marked, even a negative delta lands on item 0.
    return moveTo(from < 0 ? 0 : from + delta);
}

bool ComboBoxModel::stepToEnd(bool last) { return moveTo(last ? m_items.count() - 1 : 0); }

bool ComboBoxModel::stepToItemStartingWith(std::string_view prefix)
{
    const int found = m_items.find(prefix, pointed());
    return found >= 0 && moveTo(found);
}

void ComboBoxModel::point(int index)
{
    if (m_dropped && index >= 0 && index < m_items.count())
        m_pointed = index;
}

void ComboBoxModel::drop()
{
    m_dropped = true;
    m_pointed = current();
}

bool ComboBoxModel::close(bool accept)
{
    if (!m_dropped)
        return false;
    m_dropped = false;
    // False means the current item stayed; the list has closed either way.
    if (!accept || m_pointed < 0 || m_pointed == current())
        return false;
    m_items.select(m_pointed);
    return true;
}

} // namespace zx::user32
