/*
 * Keeps a list box's items and works out which one is current and which is shown first, without
 * touching a window. The current item and the top are plain indexes into the item vector, so edits
 * that shift items must mend them too. The scroll functions compute a new top from numbers alone;
 * the caller hands it to setTop, which clamps it again.
 */
#include "platform/user32/ListBoxModel.h"

#include <algorithm>
#include <cctype>

#include "platform/user32/input.h"
#include "platform/user32/scrolling.h"

namespace zx::user32 {

namespace {

int CompareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast matters: tolower is undefined for negative values, which a plain char above
        // 0x7F may give.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The highest top still fills a page: 10 items with 4 rows allow 0 to 6. A list shorter than its
// page gets 0.
int ClampedTop(int top, int rows, int count) { return std::clamp(top, 0, std::max(count - std::max(rows, 1), 0)); }

} // namespace

const ListBoxModel::Item* ListBoxModel::item(int index) const
{
    return index >= 0 && index < count() ? &m_items[static_cast<std::size_t>(index)] : nullptr;
}

int ListBoxModel::insert(int index, std::string_view text, bool sorted)
{
    if (sorted) {
        // Stops at the first item strictly greater, so a new equal lands after the old ones. This
        // relies on the items being in order already.
        auto at = std::find_if(m_items.begin(), m_items.end(),
                               [&](const Item& item) { return CompareNoCase(text, item.text) < 0; });
        index = static_cast<int>(at - m_items.begin());
    } else if (index < 0 || index > count()) {
        index = count();
    }
    m_items.insert(m_items.begin() + index, Item{std::string(text), 0});
    // The same item stays current: with 2 current, an insert at 2 makes it 3. No selection (-1) is
    // below any index and stays.
    if (m_current >= index)
        ++m_current;
    return index;
}

bool ListBoxModel::remove(int index)
{
    if (item(index) == nullptr)
        return false;
    m_items.erase(m_items.begin() + index);
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
    // The page size isn't known here, so top is only kept on an existing item; setTop does the
    // rest.
    m_top = std::clamp(m_top, 0, std::max(count() - 1, 0));
    return true;
}

void ListBoxModel::clear()
{
    m_items.clear();
    m_current = -1;
    m_top = 0;
}

bool ListBoxModel::setData(int index, LPARAM data)
{
    if (item(index) == nullptr)
        return false;
    m_items[static_cast<std::size_t>(index)].data = data;
    return true;
}

bool ListBoxModel::select(int index)
{
    if (index < -1 || index >= count()) {
        m_current = -1;
        return false;
    }
    m_current = index;
    return true;
}

int ListBoxModel::find(std::string_view prefix, int after) const
{
    for (int step = 1; step <= count(); ++step) {
        // With 5 items and after 3, the order is 4, 0, 1, 2, 3, so the starting item is tried
        // last. An empty list never reaches the modulo.
        const int index = ((after < 0 ? -1 : after) + step) % count();
        const std::string& text = m_items[static_cast<std::size_t>(index)].text;
        if (text.size() >= prefix.size() && CompareNoCase(std::string_view(text).substr(0, prefix.size()), prefix) == 0)
            return index;
    }
    return -1;
}

void ListBoxModel::keepVisible(int index, int rows)
{
    rows = std::max(rows, 1);
    if (index < 0)
        return;
    // Moves top no further than needed: from top 0 with 4 rows, index 6 gives top 3.
    if (index < m_top)
        m_top = index;
    else if (index >= m_top + rows)
        m_top = index - rows + 1;
}

void ListBoxModel::setTop(int index, int rows) { m_top = ClampedTop(index, rows, count()); }

int TopAfterScroll(int code, int top, int thumb, int rows, int count)
{
    rows = std::max(rows, 1);
    switch (code) {
    case SB_LINEUP:
        return ClampedTop(top - 1, rows, count);
    case SB_LINEDOWN:
        return ClampedTop(top + 1, rows, count);
    case SB_PAGEUP:
        return ClampedTop(top - rows, rows, count);
    case SB_PAGEDOWN:
        return ClampedTop(top + rows, rows, count);
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return ClampedTop(count, rows, count);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return ClampedTop(thumb, rows, count);
    default:
        return ClampedTop(top, rows, count);
    }
}

int TopAfterWheel(int delta, int top, int rows, int count)
{
    constexpr int kRowsPerNotch = 3;
    // Multiplying first lets part of a notch count: a delta of 40 moves one row.
    return ClampedTop(top - delta * kRowsPerNotch / WHEEL_DELTA, rows, count);
}

int ListBoxGeometry::rowsPerPage() const { return std::max(1, clientHeight / std::max(itemHeight, 1)); }

int ListBoxGeometry::itemAt(int y, int top, int count) const
{
    if (y < 0)
        return -1;
    // A row cut off at the bottom can be hit too, though rowsPerPage leaves it out.
    const int index = top + y / std::max(itemHeight, 1);
    return index < count ? index : -1;
}

} // namespace zx::user32
