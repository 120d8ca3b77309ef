/*
 * Keeps the items and a second vector holding just their widths in step, so that the geometry can
 * read the widths directly. Insert and remove rebuild that vector, while setWidth clamps the value
 * and patches the one entry.
 */
#include "platform/comctl32/HeaderModel.h"

#include <algorithm>
#include <utility>

namespace zx::comctl32 {

int HeaderModel::insert(int index, HeaderItem item)
{
    if (index < 0)
        return -1;
    const int at = std::min(index, count());
    item.width = ClampColumnWidth(item.width);
    m_items.insert(m_items.begin() + at, std::move(item));
    rebuildWidths();
    return at;
}

bool HeaderModel::remove(int index)
{
    if (!valid(index))
        return false;
    m_items.erase(m_items.begin() + index);
    rebuildWidths();
    return true;
}

const HeaderItem* HeaderModel::item(int index) const
{
    return valid(index) ? &m_items[static_cast<size_t>(index)] : nullptr;
}

// A width must be changed through setWidth: one written through this pointer does not reach
// widths(). The pointer holds only until the next insert or remove.
HeaderItem* HeaderModel::item(int index) { return valid(index) ? &m_items[static_cast<size_t>(index)] : nullptr; }

bool HeaderModel::setWidth(int index, int width)
{
    if (!valid(index))
        return false;
    m_items[static_cast<size_t>(index)].width = ClampColumnWidth(width);
    m_widths[static_cast<size_t>(index)] = m_items[static_cast<size_t>(index)].width;
    return true;
}

void HeaderModel::rebuildWidths()
{
    m_widths.clear();
    for (const HeaderItem& item : m_items)
        m_widths.push_back(item.width);
}

} // namespace zx::comctl32
