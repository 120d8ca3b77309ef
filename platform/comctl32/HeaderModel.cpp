#include "platform/comctl32/HeaderModel.h"

#include <algorithm>
#include <utility>

namespace zx::comctl32 {

int HeaderModel::Insert(int index, HeaderItem item) {
    if (index < 0) return -1;
    const int at = std::min(index, Count());
    item.width = ClampColumnWidth(item.width);
    m_items.insert(m_items.begin() + at, std::move(item));
    RebuildWidths();
    return at;
}

bool HeaderModel::Delete(int index) {
    if (!Valid(index)) return false;
    m_items.erase(m_items.begin() + index);
    RebuildWidths();
    return true;
}

const HeaderItem* HeaderModel::Item(int index) const { return Valid(index) ? &m_items[static_cast<size_t>(index)] : nullptr; }

HeaderItem* HeaderModel::Item(int index) { return Valid(index) ? &m_items[static_cast<size_t>(index)] : nullptr; }

bool HeaderModel::SetWidth(int index, int width) {
    if (!Valid(index)) return false;
    m_items[static_cast<size_t>(index)].width = ClampColumnWidth(width);
    m_widths[static_cast<size_t>(index)] = m_items[static_cast<size_t>(index)].width;
    return true;
}

void HeaderModel::RebuildWidths() {
    m_widths.clear();
    for (const HeaderItem& item : m_items) m_widths.push_back(item.width);
}

}  // namespace zx::comctl32
