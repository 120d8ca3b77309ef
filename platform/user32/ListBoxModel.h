#pragma once
// The state of a list box without a window: its items (text and data), the
// current item and the first item shown. One item at most is current; it
// is the selection.
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel32/WinTypes.h"

namespace zx::user32 {

class ListBoxModel {
public:
    struct Item {
        std::string text;
        LPARAM data = 0;
    };

    int count() const { return static_cast<int>(m_items.size()); }
    const Item* item(int index) const;
    int current() const { return m_current; }
    int top() const { return m_top; }

    // At index (-1 or past the end: at the end); the index it got. With
    // sorted, the place is among equals' end, compared without case.
    int insert(int index, std::string_view text, bool sorted);
    bool remove(int index);
    void clear();
    bool setData(int index, LPARAM data);

    // -1 selects nothing. False for an index out of range (then nothing is
    // selected either).
    bool select(int index);
    // The next item after `after` (wrapping) whose text begins with prefix,
    // without case; -1 when none.
    int find(std::string_view prefix, int after) const;

    // The first item shown so that `index` is in a page of `rows` items.
    void keepVisible(int index, int rows);
    void setTop(int index, int rows);

private:
    std::vector<Item> m_items;
    int m_current = -1;
    int m_top = 0;
};

// Where items are: rows of equal height from the top of the client area.
struct ListBoxGeometry {
    int itemHeight;
    int clientHeight;
    // Whole rows that fit, at least 1.
    int rowsPerPage() const;
    // The item at client y for a list whose first shown item is top; -1 below the items.
    int itemAt(int y, int top, int count) const;
};

// The first item shown after a scroll bar's request (WM_VSCROLL's code) in
// a list of `count` items with `rows` to a page: a line, a page, the ends,
// or for the thumb's codes the item it was dragged to. Always a top that
// leaves no page part-empty while items are hidden above; other codes keep
// `top` (within that).
int TopAfterScroll(int code, int top, int thumb, int rows, int count);
// After the wheel turned by `delta` (WHEEL_DELTA a notch, positive away
// from the user): three rows a notch.
int TopAfterWheel(int delta, int top, int rows, int count);

} // namespace zx::user32
