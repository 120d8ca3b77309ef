#pragma once
// The items of a header, without any window: a title, a width and a
// format each, in display order.
#include <string>
#include <vector>

#include "platform/comctl32/comctl32.h"

namespace zx::comctl32 {

// Widths are kept within 0..2^20 pixels, so that sums over many items never overflow.
constexpr int kMaxColumnWidth = 1 << 20;
inline int ClampColumnWidth(int cx) { return cx < 0 ? 0 : (cx > kMaxColumnWidth ? kMaxColumnWidth : cx); }

struct HeaderItem {
    std::string text;
    int width = 0;
    int fmt = HDF_LEFT;
    LPARAM lParam = 0;
};

class HeaderModel {
public:
    int count() const { return static_cast<int>(m_items.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    // Inserts at `index` clamped into 0..count(); returns the index used, or -1.
    int insert(int index, HeaderItem item);
    bool remove(int index);
    const HeaderItem* item(int index) const;
    HeaderItem* item(int index);
    // The widths in display order, as the geometry takes them.
    const std::vector<int>& widths() const { return m_widths; }
    // Sets an item's width (clamped); false for no such item.
    bool setWidth(int index, int width);

private:
    void rebuildWidths();

    std::vector<HeaderItem> m_items;
    std::vector<int> m_widths;
};

} // namespace zx::comctl32
