/*
 * Keeps a list's rows in one vector and their item data and images in a second one that is either
 * empty or runs parallel to it. An insertion, deletion or sort must therefore treat both alike.
 * The focused index and the selected count duplicate what the state bits say, so code that moves
 * rows or changes bits corrects them in the same call. Texts live in a separate store, and a row
 * holds just the handle to them, which has to be released before its record goes.
 */
#include "platform/comctl32/ListModel.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <numeric>

namespace zx::comctl32 {

// Compares byte by byte in lower case; when one label is the start of the other, the shorter comes
// first: "ab" against "ABC" ties over two characters, then gives -1.
int CompareLabels(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // tolower takes an int in the range of unsigned char, so a negative char must be cast
        // first.
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int ListModel::insertColumn(int index, ListColumn column)
{
    if (index < 0)
        return -1;
    // An index past the end appends: with 3 columns, 9 becomes 3.
    index = std::min(index, columnCount());
    column.cx = ClampColumnWidth(column.cx);
    m_columns.insert(m_columns.begin() + index, std::move(column));
    return index;
}

bool ListModel::deleteColumn(int index)
{
    if (index < 0 || index >= columnCount())
        return false;
    m_columns.erase(m_columns.begin() + index);
    return true;
}

int ListModel::columnOfSubItem(int subItem) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (m_columns[static_cast<size_t>(i)].subItem == subItem)
            return i;
    }
    return -1;
}

int ListModel::totalWidth() const
{
    int total = 0;
    for (const ListColumn& c : m_columns)
        total += std::max(0, c.cx);
    return total;
}

// A binary search, so the rows must already be in this order; after a sort by another comparison
// the position found means little.
int ListModel::sortedPosition(std::string_view label, SortOrder order) const
{
    // After every row that sorts equal, so equal labels keep insertion order.
    auto it = std::upper_bound(m_rows.begin(), m_rows.end(), label, [&](std::string_view l, const StoredRow& r) {
        int c = CompareLabels(l, m_texts.get(r.texts, 0));
        return order == SortOrder::Ascending ? c < 0 : c > 0;
    });
    return static_cast<int>(it - m_rows.begin());
}

int ListModel::insertRow(int index, ListRow row, SortOrder order)
{
    if (order != SortOrder::None) {
        index = sortedPosition(row.label, order);
    } else {
        index = std::clamp(index, 0, count());
    }
    StoredRow stored;
    m_texts.set(stored.texts, 0, row.label);
    m_rows.insert(m_rows.begin() + index, stored);
    if (!m_extras.empty() || row.lParam != 0 || row.image != 0) {
        // m_rows already holds the new row here, so the older rows get their zero entries first: a
        // fourth row that brings the first item data makes 3 entries, then inserts its own.
        if (m_extras.empty())
            m_extras.resize(m_rows.size() - 1);
        m_extras.insert(m_extras.begin() + index, RowExtras{row.lParam, row.image});
    }
    // The focused row moves down before the new state is applied, since setState takes the focus
    // from whatever row m_focused names.
    if (m_focused >= index)
        ++m_focused;
    // The record went in with state 0, so setState sees the selected bit as a change and counts
    // it.
    if (row.state != 0)
        setState(index, row.state, ~0u);
    return index;
}

bool ListModel::deleteRow(int index)
{
    if (!valid(index))
        return false;
    // Counted while the row's bits can still be read.
    if (state(index, LVIS_SELECTED))
        --m_selectedCount;
    if (m_focused == index) {
        m_focused = -1;
    } else if (m_focused > index) {
        --m_focused;
    }
    m_texts.release(m_rows[static_cast<size_t>(index)].texts);
    m_rows.erase(m_rows.begin() + index);
    if (!m_extras.empty())
        m_extras.erase(m_extras.begin() + index);
    return true;
}

void ListModel::deleteAll()
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<StoredRow>().swap(m_rows);
    std::vector<RowExtras>().swap(m_extras);
    m_texts.clear();
    m_focused = -1;
    m_selectedCount = 0;
    // What the rows' vectors and shared texts left free in the heap goes
    // back to the system too, not only the text chunks.
    malloc_trim(0);
}

// The index isn't checked; callers pass a valid row.
ListRow ListModel::row(int index) const
{
    ListRow row;
    row.state = m_rows[static_cast<size_t>(index)].state;
    if (!m_extras.empty()) {
        row.lParam = m_extras[static_cast<size_t>(index)].lParam;
        row.image = m_extras[static_cast<size_t>(index)].image;
    }
    return row;
}

ListModel::RowExtras& ListModel::extrasOf(int index)
{
    // Entries for all rows appear at once, zeroed, as a missing entry reads as 0 anyway.
    if (m_extras.empty())
        m_extras.resize(m_rows.size());
    return m_extras[static_cast<size_t>(index)];
}

void ListModel::setImage(int index, int image)
{
    // Setting 0 while no row has extras needs no entry.
    if (image != 0 || !m_extras.empty())
        extrasOf(index).image = image;
}

void ListModel::setParam(int index, LPARAM lParam)
{
    if (lParam != 0 || !m_extras.empty())
        extrasOf(index).lParam = lParam;
}

std::string ListModel::text(int index, int subItem) const
{
    if (!valid(index))
        return {};
    return m_texts.get(m_rows[static_cast<size_t>(index)].texts, subItem);
}

void ListModel::text(int index, int subItem, std::string& out) const
{
    if (!valid(index)) {
        out.clear();
        return;
    }
    m_texts.get(m_rows[static_cast<size_t>(index)].texts, subItem, out);
}

bool ListModel::setText(int index, int subItem, std::string_view text)
{
    if (!valid(index))
        return false;
    return m_texts.set(m_rows[static_cast<size_t>(index)].texts, subItem, text);
}

// Bits outside the mask stay: old 3, state 0 and mask 2 leave 1, and as bit 2 is LVIS_SELECTED the
// count drops by one.
UINT ListModel::setState(int index, UINT state, UINT mask)
{
    StoredRow& row = m_rows[static_cast<size_t>(index)];
    const UINT old = row.state;
    row.state = (old & ~mask) | (state & mask);
    if ((old ^ row.state) & LVIS_SELECTED)
        m_selectedCount += (row.state & LVIS_SELECTED) ? 1 : -1;
    if (row.state & LVIS_FOCUSED) {
        if (m_focused != index && valid(m_focused))
            m_rows[static_cast<size_t>(m_focused)].state &= ~LVIS_FOCUSED;
        m_focused = index;
    } else if (m_focused == index) {
        m_focused = -1;
    }
    return old;
}

int ListModel::nextItem(int start, UINT flags) const
{
    const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    const int step = (flags & LVNI_ABOVE) ? -1 : 1;
    if ((wanted & LVNI_SELECTED) && m_selectedCount == 0)
        return -1;
    if (wanted == LVNI_FOCUSED) {
        // The one focused row is known, so it is checked against the start: with focus on 5, a
        // search down from 4 finds it, from 5 gives -1.
        return m_focused >= 0 && (step > 0 ? m_focused > start : (start < 0 || m_focused < start)) ? m_focused : -1;
    }
    // The start row itself is skipped; a negative start means the first row, or the last when
    // going up.
    int i = start < 0 ? (step > 0 ? 0 : count() - 1) : start + step;
    for (; i >= 0 && i < count(); i += step) {
        if (state(i, wanted) == wanted)
            return i;
    }
    return -1;
}

void ListModel::sort(PFNLVCOMPARE compare, LPARAM sortData)
{
    if (compare == nullptr)
        return;
    // Sorts indexes rather than rows, so that one permutation can be applied to both vectors.
    std::vector<size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    auto param = [&](size_t i) { return m_extras.empty() ? LPARAM{0} : m_extras[i].lParam; };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return compare(param(a), param(b), sortData) < 0; });
    std::vector<StoredRow> rows;
    rows.reserve(m_rows.size());
    for (size_t i : order)
        rows.push_back(m_rows[i]);
    m_rows = std::move(rows);
    if (!m_extras.empty()) {
        std::vector<RowExtras> extras;
        extras.reserve(m_extras.size());
        for (size_t i : order)
            extras.push_back(m_extras[i]);
        m_extras = std::move(extras);
    }
    // The state bits moved with their rows, but the focused index still names the old position.
    recount();
}

void ListModel::recount()
{
    m_focused = -1;
    m_selectedCount = 0;
    for (int i = 0; i < count(); ++i) {
        if (state(i, LVIS_SELECTED))
            ++m_selectedCount;
        if (state(i, LVIS_FOCUSED))
            m_focused = i;
    }
}

size_t ListModel::rowBytes() const
{
    // Counts capacity, not size, so room reserved by growth is included.
    return m_rows.capacity() * sizeof(StoredRow) + m_extras.capacity() * sizeof(RowExtras) + m_texts.bytesHeld();
}

} // namespace zx::comctl32
