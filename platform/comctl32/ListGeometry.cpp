/*
 * Computes every position in a report list from the layout passed in, keeping no state of its own.
 * Vertically, a row is placed by its distance from topIndex; horizontally, columns add up from
 * -scrollX. The scroll limits and the row to scroll to come from the same sums, so drawing, hit
 * testing and scrolling agree as long as they are given the same layout.
 */
#include "platform/comctl32/ListGeometry.h"

#include <algorithm>

namespace zx::comctl32 {
namespace {

int RowsHeight(const ListLayout& l) { return std::max(0, l.clientHeight - l.headerHeight); }

// Rows above the top index get coordinates above the header's bottom edge: with a header and rows
// of 16, row 2 under a top index of 5 is at 16 - 48 = -32.
int RowTop(const ListLayout& l, int index) { return l.headerHeight + (index - l.topIndex) * l.rowHeight; }

int ColumnLeft(const ListLayout& l, int column)
{
    int x = -l.scrollX;
    for (int i = 0; i < column && i < static_cast<int>(l.columnWidths.size()); ++i)
        x += std::max(0, l.columnWidths[i]);
    return x;
}

int ColumnWidth(const ListLayout& l, int column)
{
    return column >= 0 && column < static_cast<int>(l.columnWidths.size()) ? std::max(0, l.columnWidths[column]) : 0;
}

} // namespace

int CountPerPage(const ListLayout& l) { return l.rowHeight > 0 ? RowsHeight(l) / l.rowHeight : 0; }

// Rounds up where CountPerPage rounds down: 84 pixels below the header with rows of 16 give 6 rows
// here and 5 there.
int VisibleRowCount(const ListLayout& l)
{
    return l.rowHeight > 0 ? (RowsHeight(l) + l.rowHeight - 1) / l.rowHeight : 0;
}

// ColumnLeft starts at -scrollX, so adding scrollX back leaves the plain sum of the widths.
int TotalColumnWidth(const ListLayout& l) { return ColumnLeft(l, static_cast<int>(l.columnWidths.size())) + l.scrollX; }

// A page counts as at least one row, so that in a window too low for a whole row the last row can
// still be scrolled to the top. With 20 rows and 5 per page the limit is 15.
int MaxTopIndex(const ListLayout& l) { return std::max(0, l.rowCount - std::max(1, CountPerPage(l))); }

int ClampTopIndex(const ListLayout& l, int top) { return std::clamp(top, 0, MaxTopIndex(l)); }

int MaxScrollX(const ListLayout& l) { return std::max(0, TotalColumnWidth(l) - l.clientWidth); }

// For an unknown code the result is false, but the top and bottom of `r` have been written by
// then.
bool ItemRect(const ListLayout& l, int index, int code, RECT& r)
{
    const int top = RowTop(l, index);
    const int left = -l.scrollX;
    const int labelRight = left + ColumnWidth(l, 0);
    const int iconLeft = left + l.stateImageWidth;
    const int iconRight = iconLeft + l.smallImageWidth;
    r.top = top;
    r.bottom = top + l.rowHeight;
    switch (code) {
    case LVIR_BOUNDS:
        r.left = left;
        r.right = left + TotalColumnWidth(l);
        return true;
    case LVIR_ICON:
        r.left = iconLeft;
        r.right = iconRight;
        return true;
    case LVIR_LABEL:
        r.left = iconRight;
        // If column 0 is narrower than its images, the label becomes empty instead of inverted: a
        // column of 10 with an icon ending at 16 gives 16 for both edges.
        r.right = std::max(iconRight, labelRight);
        return true;
    case LVIR_SELECTBOUNDS:
        r.left = iconLeft;
        r.right = std::max(iconRight, labelRight);
        return true;
    default:
        return false;
    }
}

bool SubItemRect(const ListLayout& l, int index, int column, int code, RECT& r)
{
    if (column == 0)
        return ItemRect(l, index, code == LVIR_BOUNDS ? LVIR_BOUNDS : code, r);
    if (column < 0 || column >= static_cast<int>(l.columnWidths.size()))
        return false;
    // `code` is not looked at for columns after the first, whose whole cell is returned.
    r.top = RowTop(l, index);
    r.bottom = r.top + l.rowHeight;
    r.left = ColumnLeft(l, column);
    r.right = r.left + ColumnWidth(l, column);
    return true;
}

HitResult HitTest(const ListLayout& l, POINT p, bool ownerDrawn)
{
    UINT outside = 0;
    if (p.y < 0)
        outside |= LVHT_ABOVE;
    if (p.y >= l.clientHeight)
        outside |= LVHT_BELOW;
    if (p.x < 0)
        outside |= LVHT_TOLEFT;
    if (p.x >= l.clientWidth)
        outside |= LVHT_TORIGHT;
    if (outside != 0)
        return {outside, -1, -1};
    // The row height is checked here because the next step divides by it.
    if (p.y < l.headerHeight || l.rowHeight <= 0)
        return {LVHT_NOWHERE, -1, -1};
    const int index = l.topIndex + (p.y - l.headerHeight) / l.rowHeight;
    if (index >= l.rowCount)
        return {LVHT_NOWHERE, -1, -1};
    // From here on x is measured from the left of the unscrolled columns, so it compares directly
    // with column and image widths.
    const int x = p.x + l.scrollX;
    if (x >= TotalColumnWidth(l))
        return {LVHT_NOWHERE, -1, -1};
    int column = 0;
    // The loop is sure to break, since x is below the total width. Zero-width columns are passed
    // over: with widths 50, 0 and 30, x = 50 falls in column 2.
    for (int right = 0; column < static_cast<int>(l.columnWidths.size()); ++column) {
        right += std::max(0, l.columnWidths[column]);
        if (x < right)
            break;
    }
    if (ownerDrawn)
        return {LVHT_ONITEM, index, column};
    if (column > 0)
        return {LVHT_ONITEMLABEL, index, column};
    if (x < l.stateImageWidth)
        return {LVHT_ONITEMSTATEICON, index, 0};
    if (x < l.stateImageWidth + l.smallImageWidth)
        return {LVHT_ONITEMICON, index, 0};
    return {LVHT_ONITEMLABEL, index, 0};
}

// Moves the list as little as possible. A row above becomes the top one, a row below becomes the
// last whole one on the page, and for a row in view or out of range the top index stays.
int TopIndexToShow(const ListLayout& l, int index, bool partialOk)
{
    if (index < 0 || index >= l.rowCount)
        return l.topIndex;
    if (index < l.topIndex)
        return ClampTopIndex(l, index);
    const int page = CountPerPage(l);
    const int visible = partialOk ? VisibleRowCount(l) : page;
    if (index < l.topIndex + visible)
        return l.topIndex;
    // With 5 rows per page, showing row 20 gives a top index of 16, so rows 16 to 20 are in view.
    return ClampTopIndex(l, index - std::max(1, page) + 1);
}

} // namespace zx::comctl32
