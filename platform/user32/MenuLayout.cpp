/*
 * Places the titles of a bar and the rows of a popup, and finds the entry that a point or a key
 * means. Both layouts give separators a rectangle too, so an index into the rectangles is also an
 * index into the items they were built from. The searches return that index or -1, which holds
 * only while items and rectangles come from the same list.
 */
#include "platform/user32/MenuLayout.h"

#include <algorithm>

namespace zx::user32 {

std::vector<RECT> LayOutMenuBar(const std::vector<MenuItem>& items, const MeasureText& measure, const MenuMetrics& m)
{
    std::vector<RECT> titles;
    int x = 0;
    for (const MenuItem& item : items) {
        int width = measure(MenuDisplayText(MenuLabelOf(item.text))) + 2 * m.charWidth;
        titles.push_back({x, 0, x + width, m.itemHeight});
        x += width;
    }
    return titles;
}

int MenuBarItemAt(const std::vector<RECT>& titles, POINT point)
{
    // Only x is tested, and a shared edge belongs to the title on its right.
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (point.x >= titles[i].left && point.x < titles[i].right)
            return static_cast<int>(i);
    return -1;
}

PopupLayout LayOutPopup(const std::vector<MenuItem>& items, const MeasureText& measure, const MenuMetrics& m)
{
    PopupLayout layout;
    layout.frame = m.frame;
    layout.frameOfGlyphs = m.frameOfGlyphs;
    layout.labelLeft = m.frame.cx + 2 * m.charWidth; // room for a check mark and a gap
    int labels = 0, keys = 0;
    for (const MenuItem& item : items) {
        if (item.flags & MF_SEPARATOR)
            continue;
        labels = std::max(labels, measure(MenuDisplayText(MenuLabelOf(item.text))));
        keys = std::max(keys, measure(MenuKeyLabelOf(item.text)));
    }
    const int keyGap = keys > 0 ? 2 * m.charWidth : 0;
    // With frame 3, character 8, labels 40 and keys 24 wide: labelLeft 19, keyRight 19 + 40 + 16 +
    // 24 = 99, rows end at 107, popup width 110.
    layout.keyRight = layout.labelLeft + labels + keyGap + keys;
    const int rowsRight = layout.keyRight + m.charWidth;
    int y = m.frame.cy;
    for (std::size_t i = 0; i < items.size(); ++i) {
        layout.rows.push_back({m.frame.cx, y, rowsRight, y + m.itemHeight});
        y += m.itemHeight;
    }
    layout.size = {rowsRight + m.frame.cx, y + m.frame.cy};
    return layout;
}

int PopupRowAt(const PopupLayout& layout, POINT point)
{
    for (std::size_t i = 0; i < layout.rows.size(); ++i)
        if (PtInRect(&layout.rows[i], point))
            return static_cast<int>(i);
    return -1;
}

POINT PlacePopup(POINT wanted, SIZE size, SIZE screen)
{
    POINT at = wanted;
    if (at.x + size.cx > screen.cx)
        at.x = screen.cx - size.cx;
    if (at.y + size.cy > screen.cy)
        at.y = screen.cy - size.cy;
    // A popup larger than the screen got a negative place above; its top left corner stays visible
    // instead.
    return {std::max<LONG>(0, at.x), std::max<LONG>(0, at.y)};
}

int NextSelectableRow(const std::vector<MenuItem>& items, int from, int step)
{
    const int count = static_cast<int>(items.size());
    if (count == 0)
        return -1;
    // With nothing selected, start just outside the list, so that the first step lands on row 0
    // going down or on the last row going up.
    int at = from < 0 ? (step > 0 ? -1 : count) : from;
    for (int tried = 0; tried < count; ++tried) {
        // Adding count keeps the remainder positive: of 4 rows, -1 becomes 3 and 4 becomes 0.
        at = ((at + step) % count + count) % count;
        if (!(items[static_cast<std::size_t>(at)].flags & MF_SEPARATOR))
            return at;
    }
    return -1;
}

std::vector<int> RowsWithAccessKey(const std::vector<MenuItem>& items, char key)
{
    std::vector<int> rows;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!(items[i].flags & MF_SEPARATOR) && MenuAccessKeyOf(items[i].text) == key)
            rows.push_back(static_cast<int>(i));
    return rows;
}

} // namespace zx::user32
