#include "platform/comctl32/ListModel.h"

#include <algorithm>
#include <cctype>

namespace zx::comctl32 {

int CompareLabels(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int ListModel::InsertColumn(int index, ListColumn column) {
    if (index < 0) return -1;
    index = std::min(index, ColumnCount());
    column.cx = ClampColumnWidth(column.cx);
    m_columns.insert(m_columns.begin() + index, std::move(column));
    return index;
}

bool ListModel::DeleteColumn(int index) {
    if (index < 0 || index >= ColumnCount()) return false;
    m_columns.erase(m_columns.begin() + index);
    return true;
}

const ListColumn* ListModel::Column(int index) const {
    return index >= 0 && index < ColumnCount() ? &m_columns[static_cast<size_t>(index)] : nullptr;
}

ListColumn* ListModel::Column(int index) {
    return index >= 0 && index < ColumnCount() ? &m_columns[static_cast<size_t>(index)] : nullptr;
}

int ListModel::ColumnOfSubItem(int subItem) const {
    for (int i = 0; i < ColumnCount(); ++i) {
        if (m_columns[static_cast<size_t>(i)].subItem == subItem) return i;
    }
    return -1;
}

int ListModel::TotalWidth() const {
    int total = 0;
    for (const ListColumn& c : m_columns) total += std::max(0, c.cx);
    return total;
}

int ListModel::SortedPosition(std::string_view label, SortOrder order) const {
    // After every row that sorts equal, so equal labels keep insertion order.
    auto it = std::upper_bound(m_rows.begin(), m_rows.end(), label, [order](std::string_view l, const ListRow& r) {
        int c = CompareLabels(l, r.texts.Get(0));
        return order == SortOrder::Ascending ? c < 0 : c > 0;
    });
    return static_cast<int>(it - m_rows.begin());
}

int ListModel::InsertRow(int index, ListRow row, SortOrder order) {
    if (order != SortOrder::None) {
        index = SortedPosition(row.texts.Get(0), order);
    } else {
        index = std::clamp(index, 0, Count());
    }
    const UINT state = row.state;
    row.state = 0;
    m_rows.insert(m_rows.begin() + index, std::move(row));
    if (m_focused >= index) ++m_focused;
    if (state != 0) SetState(index, state, ~0u);
    return index;
}

bool ListModel::DeleteRow(int index) {
    if (!Valid(index)) return false;
    if (Row(index).state & LVIS_SELECTED) --m_selectedCount;
    if (m_focused == index) {
        m_focused = -1;
    } else if (m_focused > index) {
        --m_focused;
    }
    m_rows.erase(m_rows.begin() + index);
    return true;
}

void ListModel::DeleteAll() {
    std::vector<ListRow>().swap(m_rows);
    m_focused = -1;
    m_selectedCount = 0;
}

std::string_view ListModel::Text(int index, int subItem) const {
    if (!Valid(index)) return {};
    return Row(index).texts.Get(subItem);
}

bool ListModel::SetText(int index, int subItem, std::string_view text) {
    if (!Valid(index)) return false;
    return m_rows[static_cast<size_t>(index)].texts.Set(subItem, text);
}

UINT ListModel::SetState(int index, UINT state, UINT mask) {
    ListRow& row = m_rows[static_cast<size_t>(index)];
    const UINT old = row.state;
    row.state = (old & ~mask) | (state & mask);
    if ((old ^ row.state) & LVIS_SELECTED) m_selectedCount += (row.state & LVIS_SELECTED) ? 1 : -1;
    if (row.state & LVIS_FOCUSED) {
        if (m_focused != index && Valid(m_focused)) m_rows[static_cast<size_t>(m_focused)].state &= ~LVIS_FOCUSED;
        m_focused = index;
    } else if (m_focused == index) {
        m_focused = -1;
    }
    return old;
}

int ListModel::NextItem(int start, UINT flags) const {
    const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    const int step = (flags & LVNI_ABOVE) ? -1 : 1;
    if ((wanted & LVNI_SELECTED) && m_selectedCount == 0) return -1;
    if (wanted == LVNI_FOCUSED) {
        return m_focused >= 0 && (step > 0 ? m_focused > start : (start < 0 || m_focused < start)) ? m_focused : -1;
    }
    int i = start < 0 ? (step > 0 ? 0 : Count() - 1) : start + step;
    for (; i >= 0 && i < Count(); i += step) {
        if ((Row(i).state & wanted) == wanted) return i;
    }
    return -1;
}

void ListModel::Sort(PFNLVCOMPARE compare, LPARAM sortData) {
    if (compare == nullptr) return;
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const ListRow& a, const ListRow& b) {
        return compare(a.lParam, b.lParam, sortData) < 0;
    });
    Recount();
}

void ListModel::Recount() {
    m_focused = -1;
    m_selectedCount = 0;
    for (int i = 0; i < Count(); ++i) {
        if (Row(i).state & LVIS_SELECTED) ++m_selectedCount;
        if (Row(i).state & LVIS_FOCUSED) m_focused = i;
    }
}

size_t ListModel::RowBytes() const {
    size_t bytes = m_rows.capacity() * sizeof(ListRow);
    for (const ListRow& row : m_rows) bytes += row.texts.BlockSize();
    return bytes;
}

}  // namespace zx::comctl32
