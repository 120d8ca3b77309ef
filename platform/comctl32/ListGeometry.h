#pragma once
// Where things are in a report list, as pure functions of its layout: the
// header on top, rows of equal height below it starting at the top index,
// columns side by side from the horizontal scroll offset. The vertical
// scroll bar is the window's, outside the client area.
#include <span>

#include "platform/comctl32/comctl32.h"

namespace zx::comctl32 {

struct ListLayout {
    int clientWidth = 0;
    int clientHeight = 0;
    int headerHeight = 16; // 0 without a header
    int rowHeight = 16;
    int stateImageWidth = 0; // 0 without a state image list
    int smallImageWidth = 0; // 0 without a small image list
    int scrollX = 0;
    int topIndex = 0;
    int rowCount = 0;
    std::span<const int> columnWidths; // in display order
};

// Rows that fit wholly below the header (0 when not even one does).
int CountPerPage(const ListLayout& layout);
// Rows at least partly visible.
int VisibleRowCount(const ListLayout& layout);
int TotalColumnWidth(const ListLayout& layout);
int MaxTopIndex(const ListLayout& layout);
int ClampTopIndex(const ListLayout& layout, int top);
int MaxScrollX(const ListLayout& layout);

// LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL or LVIR_SELECTBOUNDS of row `index`
// (which need not be visible); false for another code.
bool ItemRect(const ListLayout& layout, int index, int code, RECT& rect);
// The cell of column `column` in row `index`; column 0 is its label.
bool SubItemRect(const ListLayout& layout, int index, int column, int code, RECT& rect);

struct HitResult {
    UINT flags;
    int item;
    int column;
};
// With owner-drawn rows every point of a row's columns is LVHT_ONITEM.
HitResult HitTest(const ListLayout& layout, POINT point, bool ownerDrawn);

// The top index after LVM_ENSUREVISIBLE of `index`.
int TopIndexToShow(const ListLayout& layout, int index, bool partialOk);

} // namespace zx::comctl32
